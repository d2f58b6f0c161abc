// Corrects by hand what the printed journal book carries over from a month.

#include "core/lib/local_calendar.h"
#include "core/lib/rights.h"
#include "core/session/modules.h"
#include "ledger/books/journal_numbering.h"
#include "ledger/books/journal_results.h"
#include "ledger/posting/e_ledger_lock.h"
#include "platform/dates.h"
#include "platform/errors.h"
#include "ui/controls/controls.h"
#include "ui/controls/period_edits.h"
#include "ui/forms/kov_form.h"
#include "ui/services/window_run.h"

#include <optional>

namespace tavelmor {

namespace {

namespace msg {
constexpr Message YevmiyeBilgiDegisikligi{79};
constexpr Message Ay{455};
constexpr Message AyKodu{529};
constexpr Message KumuleBorc{575};
constexpr Message KumuleAlacak{576};
constexpr Message YevmiyeNo{577};
constexpr Message BasimTarihi{1404};
constexpr Message YilKodu{1428};
constexpr Message DuzeltilmisBilgiDegisikligi{1515};
constexpr Message YilCokEski{1788};
} // namespace msg

/// Its rights and date lock hold for the adjusted book too.
constexpr int kJournalResultsProgram = 14;
/// The date lock counts a day before 1900 as no date at all, and would let any month of such a year through.
constexpr int kFirstYear = 1900;
constexpr Message kNumaralamaBekleniyor{14968};

} // namespace

class TTavHiz6Form : public TKovForm {
public:
    explicit TTavHiz6Form(const ProgramContext& context) : TKovForm(context), adjusted_(context.argument != "N")
    {
        SetCaption(adjusted_ ? msg::DuzeltilmisBilgiDegisikligi : msg::YevmiyeBilgiDegisikligi);
        Form{
            Field{msg::YilKodu, YilKodu},
            Field{msg::AyKodu, ay},
            Field{msg::KumuleBorc, borc},
            Field{msg::KumuleAlacak, alacak},
            Field{msg::YevmiyeNo, yevmiyeno},
            Field{msg::BasimTarihi, YevCekTar},
            OkCancel{"tamambtn", [this] { tamambtnClick(); }, "iptalbtn", [this] { run_.StopOrClose(); }},
            lblDurum,
        }
            .AttachTo(*this);
        YilKodu.OnExit += [this] {
            if (YilKodu.Text().isEmpty()) {
                YilKodu.SetFocus();
                return;
            }
            // Figures read for another year would stand under this one, and Tamam would store them over its row.
            if (shownYear_ && *shownYear_ != YilKodu.AsYearCode())
                ShowMonth();
        };
        ay.OnExit += [this] { ShowMonth(); };
    }

private:
    QString ColumnOf(const QString& figure) const { return ResultColumn(adjusted_, figure, ay.AsDBMonthCode()); }

    void ShowMonth()
    {
        // The month edit brings back the month before one outside the year, after this; there is nothing to show.
        if (!LocalizationConvert::IsFarsiMonth(ay.Text().trimmed()))
            return;
        shownYear_ = YilKodu.AsYearCode();
        const DbRow results = ReadResults(*shownYear_);
        if (!results) {
            ClearFigures();
            YevCekTar.SetValue(QDate());
            return;
        }
        borc.SetValue(results[ColumnOf("KUMULEB")].AsDecimal());
        alacak.SetValue(results[ColumnOf("KUMULEA")].AsDecimal());
        yevmiyeno.SetText(results[ColumnOf("YEVMIYE")].AsString());
        YevCekTar.SetValue(results[ColumnOf("YEVCEKTAR")].AsDate());
    }

    void ClearFigures()
    {
        for (TKovEdit* figure : {&borc, &alacak, &yevmiyeno})
            figure->SetText({});
    }

    void tamambtnClick()
    {
        if (run_.Running())
            return;
        if (YilKodu.AsYearCode() < kFirstYear) {
            YilKodu.SetFocus();
            RaiseWarning(msg::YilCokEski);
        }
        const QDate monthEnd = LastDayOfMonth(YilKodu.AsYearCode(), ay.AsDBMonthCode());
        if (!HakVeTarihKilidiKontrol(nmTavelmor, kJournalResultsProgram, Access::Add, monthEnd, false)) {
            ay.SetFocus();
            return;
        }
        // The entries of a produced e-ledger go on from the statutory book's end of its month and of those before it;
        // the adjusted book is in no e-ledger.
        if (!adjusted_ && !ELedgerLock().IsOpen(monthEnd)) {
            ay.SetFocus();
            RequireMonthOpen(monthEnd);
        }
        // It may wait for another station's numbering of the month or of the next, while the window answers and
        // İptal stops it.
        run_.Start({.subject = {msg::Ay.Text(), ay.Text()},
                    .run =
                        [this, year = YilKodu.AsYearCode(), month = ay.AsDBMonthCode(),
                         end = JournalPosition{yevmiyeno.AsInteger(), {borc.AsDecimal(), alacak.AsDecimal()}},
                         printedUpTo = YevCekTar.AsDate()] {
                            run_.Progress(kNumaralamaBekleniyor.Text());
                            CorrectMonthEnd(year, month, adjusted_, end, printedUpTo);
                        },
                    .stopped = WindowRun::Stopped,
                    .after =
                        [this](bool) {
                            YilKodu.SetFocus();
                            ClearFigures();
                        },
                    .failureSeparator = " Hata Mesajı "});
    }

    const bool adjusted_;
    /// The year whose figures the window shows, once a month has been read.
    std::optional<int> shownYear_;
    TKovrelYilKodu& YilKodu = Add<TKovrelYilKodu>("YilKodu");
    TKovrelAyKodu& ay = Add<TKovrelAyKodu>("ay");
    TKovEdit& borc = Add<TKovEdit>("borc", AmountEdit());
    TKovEdit& alacak = Add<TKovEdit>("alacak", AmountEdit());
    TKovEdit& yevmiyeno = Add<TKovEdit>("yevmiyeno", {.TypeOfField = taInteger});
    TDateEdit& YevCekTar = Add<TDateEdit>("YevCekTar");
    TLabel& lblDurum = Add<TLabel>("lblDurum");
    WindowRun run_{*this, lblDurum};
};
REGISTER_FORM(TTavHiz6Form);

} // namespace tavelmor
