// Replaces one reference code by another wherever the company stores it.

#include "core/db/internal_log.h"
#include "core/db/sql.h"
#include "ledger/accounts/reference_hierarchy.h"
#include "platform/errors.h"
#include "platform/message_box.h"
#include "ui/controls/controls.h"
#include "ui/controls/link_label.h"
#include "ui/forms/kov_form.h"
#include "ui/links/form_link.h"

namespace tavelmor {

namespace {

namespace msg {
constexpr Message GrupKodu{537};
constexpr Message GrupIsmi{538};
constexpr Message ReferansRehberi{650};
constexpr Message IslemTamamlandi{657};
constexpr Message IslemTamamlanamadi{668};
constexpr Message DegistirilsinMi{1322};
constexpr Message DegisiklikBasladi{1323};
constexpr Message YeniKod{1324};
constexpr Message DegisiklikBitti{1325};
constexpr Message Donusturuluyor{1327};
} // namespace msg

struct ReferenceColumn {
    const char* table;
    const char* column;
};

constexpr ReferenceColumn kReferenceColumns[] = {
    {"AFATUPRM", "REFKOD"},  {"SFATUPRM", "REFKOD"},      {"STHAR", "S_YEDEK1"},        {"SIPATRA", "S_YEDEK1"},
    {"DEKOTRA", "REFERANS"}, {"DAGITIM", "KAYNAKREFKOD"}, {"DAGITIM", "DAGITIMREFKOD"}, {"DAGITIM", "ALACAKREFKOD"},
    {"MALIANAG", "REFKOD"},  {"TAVAGEC", "TAVREFKOD"},    {"TAVFIS", "REF_KOD"},        {"PROJE", "REF_KOD"},
};

/// In every year, branch and business unit. A module that the company lacks has nothing to change.
void ReplaceReference(const ReferenceColumn& place, const QString& from, const QString& to)
{
    const QString table = QString("TBL") + place.table;
    if (!Exists("SELECT 1 FROM pg_attribute WHERE attrelid = to_regclass(:tablo) AND attname = lower(:alan)",
                {{"tablo", table}, {"alan", place.column}}))
        return;
    Execute(QString("UPDATE %1 SET %2 = :yeni WHERE %2 = :eski").arg(table, place.column),
            {{"yeni", to}, {"eski", from}});
}

} // namespace

class TRefDegisForm : public TKovForm {
public:
    explicit TRefDegisForm(const ProgramContext& context) : TKovForm(context)
    {
        SetCaption("Referans Kodu Değişikliği");
        const LookupRequest references{.Table = FViewNameRef,
                                       .Columns = {{"GRUP_KOD", msg::GrupKodu}, {"GRUP_ISIM", msg::GrupIsmi}},
                                       .Title = msg::ReferansRehberi};
        Form{
            Field{ERefKod_L, ERefKod, LookupButton{ERefKod, references}},
            Field{YRefKod_L, YRefKod, LookupButton{YRefKod, references}},
            sbInfo,
            OkCancel{"tamambtn", [this] { tamambtnClick(); }, "iptalbtn"},
        }
            .AttachTo(*this);
        LinkLabel(ERefKod_L, ActReferans, {&ERefKod});
        LinkLabel(YRefKod_L, ActReferans, {&YRefKod});
        for (TKovEdit* code : {&ERefKod, &YRefKod}) {
            code->OnExit += [this, code] {
                if (ActiveControl() != Find<Control>("iptalbtn") && !IsDefined(*code))
                    code->SetFocus();
            };
        }
    }

private:
    bool IsDefined(const TKovEdit& code) const
    {
        return Exists("SELECT 1 FROM " + FViewNameRef + " WHERE GRUP_KOD = :kod", {{"kod", code.Text()}});
    }

    void tamambtnClick()
    {
        for (TKovEdit* code : {&ERefKod, &YRefKod}) {
            if (!IsDefined(*code)) {
                code->SetFocus();
                return;
            }
        }
        if (!Ask(msg::DegistirilsinMi)) {
            ERefKod.SetFocus();
            return;
        }
        Log(msg::DegisiklikBasladi);
        try {
            ReplaceEverywhere();
        } catch (const EAbort&) {
            throw;
        } catch (const Exception& error) {
            // Nothing was changed: the window stays, and the user may try again.
            WriteInternalLog("Tavelmor", msg::IslemTamamlanamadi.Text());
            Tell(msg::IslemTamamlanamadi.Text() + "\n" + error.Message);
            return;
        }
        Log(msg::DegisiklikBitti);
        Tell(msg::IslemTamamlandi);
        Close(ModalResult::Ok);
    }

    void ReplaceEverywhere()
    {
        const auto clearInfo = qScopeGuard([this] { sbInfo.SetCaption({}); });
        Transaction transaction;
        for (const ReferenceColumn& place : kReferenceColumns) {
            sbInfo.SetCaption(QString(place.table) + " " + msg::Donusturuluyor.Text());
            sbInfo.repaint();
            ReplaceReference(place, ERefKod.Text(), YRefKod.Text());
        }
        transaction.Commit();
    }

    void Log(Message stage) const
    {
        WriteInternalLog("Tavelmor",
                         QStringList{stage.Text(), ERefKod.Text(), msg::YeniKod.Text(), YRefKod.Text()}.join(u' '));
    }

    const QString FViewNameRef = ReferenceViewName();
    TKovLabel& ERefKod_L = Add<TKovLabel>("ERefKod_L", "Eski Referans Kodu");
    TKovEdit& ERefKod = Add<TKovEdit>("ERefKod", {.MaxLength = 15});
    TKovLabel& YRefKod_L = Add<TKovLabel>("YRefKod_L", "Yeni Referans Kodu");
    TKovEdit& YRefKod = Add<TKovEdit>("YRefKod", {.MaxLength = 15});
    TLabel& sbInfo = Add<TLabel>("sbInfo");
};
REGISTER_FORM(TRefDegisForm);

} // namespace tavelmor
