// Replaces one reference code by another wherever the company stores it.

#include "core/db/spare_columns.h"
#include "core/db/sql.h"
#include "core/lib/rights.h"
#include "core/session/modules.h"
#include "core/session/session.h"
#include "ledger/accounts/reference_hierarchy.h"
#include "ledger/maintenance/lines_kept.h"
#include "ledger/posting/e_ledger_lock.h"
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
constexpr Message DegismeyecekSatirlar{1326};
} // namespace msg

constexpr int kReferenceChangeProgram = 30;

struct ReferenceColumn {
    const char* table;
    const char* column;
};

constexpr ReferenceColumn kReferenceColumns[] = {
    {"AFATUPRM", "REFKOD"},
    {"SFATUPRM", "REFKOD"},
    {"STHAR", spare::sthar::ReferansKodu},
    {"SIPATRA", spare::sthar::ReferansKodu},
    {"DEKOTRA", "REFERANS"},
    {"DAGITIM", "KAYNAKREFKOD"},
    {"DAGITIM", "DAGITIMREFKOD"},
    {"DAGITIM", "ALACAKREFKOD"},
    {"MALIANAG", "REFKOD"},
    {"TAVAGEC", "TAVREFKOD"},
    {"TAVFIS", "REF_KOD"},
    {"PROJE", "REF_KOD"},
};

/// The journal lines, as `F`, that the change leaves: those the user may not change, and those of a month whose
/// e-ledger has been produced, which no writer changes. Each branch whose lines hold the code is closed up to the last
/// month of its own e-ledger or of one of all branches, by the voucher's month and by the line's day.
struct LinesLeft {
    LineRights rights;
    QString condition;
    Params params;

    static LinesLeft Of(const QString& from, const LineRights& rights)
    {
        LinesLeft left{rights, LinesKeptCondition(), LinesKeptParams(rights) + Params{{"eski", from}}};
        const QList<Variant> branches =
            SelectValues("SELECT DISTINCT SUBE_KODU FROM TAVFIS WHERE REF_KOD = :eski", {{"eski", from}});
        for (qsizetype i = 0; i < branches.size(); ++i) {
            const std::optional<Period> last = ELedgerLock(branches[i].AsInteger()).LastClosed();
            if (!last)
                continue;
            const QString n = QString::number(i);
            left.condition +=
                QString(" OR (F.SUBE_KODU = :kapalisube%1 AND (F.YIL_KODU * 100 + F.AY_KODU <= :kapaliay%1"
                        " OR COALESCE(F.TARIH < :acikgun%1, false)))")
                    .arg(n);
            left.params += Params{{"kapalisube" + n, branches[i]},
                                  {"kapaliay" + n, last->year * 100 + last->month},
                                  {"acikgun" + n, QDate(last->year, last->month, 1).addMonths(1)}};
        }
        left.condition = "(" + left.condition + ")";
        return left;
    }
};

/// How many journal lines that hold the code the change leaves as they are.
qint64 LinesKept(const LinesLeft& left)
{
    return SelectValue("SELECT COUNT(*) FROM TAVFIS F WHERE F.REF_KOD = :eski AND " + left.condition, left.params)
        .AsInt64();
}

/// In what the session's books show: its branch, or at the head office all those of its business unit. A module that
/// the company lacks has nothing to change.
void ReplaceReference(const ReferenceColumn& place, const QString& from, const QString& to, const LinesLeft& left)
{
    if (!Exists("SELECT 1 FROM pg_attribute WHERE attrelid = to_regclass(:tablo) AND attname = lower(:alan)",
                {{"tablo", place.table}, {"alan", place.column}}))
        return;
    if (QString(place.table) == "TAVFIS") {
        Execute("UPDATE TAVFIS F SET REF_KOD = :yeni WHERE F.REF_KOD = :eski AND NOT " + left.condition,
                left.params + Params{{"yeni", to}});
        return;
    }
    Execute(QString("UPDATE %1 SET %2 = :yeni WHERE %2 = :eski").arg(place.table, place.column),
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
        const LinesLeft left = LinesLeft::Of(from, LineRights::OfSession(kReferenceChangeProgram));
        if (const qint64 kept = LinesKept(left); kept > 0 && !Ask(msg::DegismeyecekSatirlar.Format(kept))) {
            ERefKod.SetFocus();
            return;
        }
        run_.Start({.run = [this, from, to, rights = left.rights] { Change(from, to, rights); },
                    .stopped = msg::DegisiklikDurduruldu,
                    .after = WindowRun::ClosingOnceWorked(*this),
                    .logLine =
                        [from, to](Message stage) {
                            if (stage != WindowRun::Started && stage != WindowRun::Done)
                                return stage.Text();
                            const Message words =
                                stage == WindowRun::Started ? msg::DegisiklikBasladi : msg::DegisiklikBitti;
                            return QStringList{words.Text(), from, msg::YeniKod.Text(), to}.join(u' ');
                        }});
    }

    void Change(const QString& from, const QString& to, const LineRights& rights)
    {
        Transaction transaction;
        // The e-ledger's lock is read again once the months of the lines are held: another station may have produced
        // one since the question, or do it while the change waits for the month.
        HoldMonthsOfLines(" WHERE F.REF_KOD = :eski AND NOT " + LinesKeptCondition(),
                          LinesKeptParams(rights) + Params{{"eski", from}});
        const LinesLeft left = LinesLeft::Of(from, rights);
        for (const ReferenceColumn& place : kReferenceColumns) {
            run_.Progress(QString(place.table) + " " + msg::Donusturuluyor.Text());
            ReplaceReference(place, from, to, left);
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
