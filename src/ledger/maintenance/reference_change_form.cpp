// Replaces one reference code by another wherever the company stores it.

#include "core/db/sql.h"
#include "ledger/accounts/reference_hierarchy.h"
#include "platform/errors.h"
#include "platform/message_box.h"
#include "ui/controls/controls.h"
#include "ui/controls/link_label.h"
#include "ui/forms/kov_form.h"
#include "ui/links/form_link.h"
#include "ui/services/window_run.h"

namespace tavelmor {

namespace {

namespace msg {
constexpr Message GrupKodu{537};
constexpr Message GrupIsmi{538};
constexpr Message ReferansRehberi{650};
constexpr Message DegistirilsinMi{1322};
constexpr Message DegisiklikBasladi{1323};
constexpr Message YeniKod{1324};
constexpr Message DegisiklikBitti{1325};
constexpr Message Donusturuluyor{1327};
constexpr Message DegisiklikDurduruldu{1725};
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
            OkCancel{"tamambtn", [this] { tamambtnClick(); }, "iptalbtn", [this] { CancelClick(); }},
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

    /// The change is made on a thread of its own, in one transaction: the window answers, and `iptalbtn` or closing the
    /// window stops it, which undoes it whole. A failure changes nothing: the window stays, and the user may try again.
    void tamambtnClick()
    {
        if (run_.Running())
            return;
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
        const QString from = ERefKod.Text();
        const QString to = YRefKod.Text();
        run_.Start({.run = [this, from, to] { Change(from, to); },
                    .stopped = msg::DegisiklikDurduruldu,
                    .after =
                        [this](bool worked) {
                            if (worked)
                                Close(ModalResult::Ok);
                        },
                    .logLine =
                        [from, to](Message stage) {
                            if (stage != WindowRun::Started && stage != WindowRun::Done)
                                return stage.Text();
                            const Message words =
                                stage == WindowRun::Started ? msg::DegisiklikBasladi : msg::DegisiklikBitti;
                            return QStringList{words.Text(), from, msg::YeniKod.Text(), to}.join(u' ');
                        }});
    }

    void Change(const QString& from, const QString& to)
    {
        Transaction transaction;
        for (const ReferenceColumn& place : kReferenceColumns) {
            run_.Progress(QString(place.table) + " " + msg::Donusturuluyor.Text());
            ReplaceReference(place, from, to);
        }
        transaction.Commit();
    }

    void CancelClick() { run_.StopOrClose(); }

    const QString FViewNameRef = ReferenceViewName();
    TKovLabel& ERefKod_L = Add<TKovLabel>("ERefKod_L", "Eski Referans Kodu");
    TKovEdit& ERefKod = Add<TKovEdit>("ERefKod", {.MaxLength = 15});
    TKovLabel& YRefKod_L = Add<TKovLabel>("YRefKod_L", "Yeni Referans Kodu");
    TKovEdit& YRefKod = Add<TKovEdit>("YRefKod", {.MaxLength = 15});
    TLabel& sbInfo = Add<TLabel>("sbInfo");
    WindowRun run_{*this, sbInfo};
};
REGISTER_FORM(TRefDegisForm);

} // namespace tavelmor
