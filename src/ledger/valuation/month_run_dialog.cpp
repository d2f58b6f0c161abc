/*
 * Provides the common window for runs that take a year, a month and a voucher date within that
 * month, along with helpers for their messages and field checks. Exit handlers check each field as
 * the user moves on, and CheckedDate repeats the checks in full. Start then wraps the caller's
 * function, which returns the number of vouchers written, and AdjustmentDone turns that count into
 * the closing message. A caller should take its date from CheckedDate before calling Start, which
 * checks no fields itself.
 */
#include "ledger/valuation/month_run_dialog.h"

#include "ledger/posting/voucher_numbers.h"
#include "ledger/valuation/adjustment_vouchers.h"
#include "ledger/valuation/month_span.h"
#include "platform/clock.h"
#include "platform/dates.h"
#include "platform/errors.h"
#include "platform/message_box.h"
#include "ui/controls/focus_on_page.h"

#include <memory>

namespace tavelmor {

namespace {

namespace msg {
constexpr Message YilKodu{1428};
constexpr Message FisGeriAlindi{1724};
} // namespace msg

} // namespace

// The year field and status bar are created here because their names come from the caller.
MonthRunDialog::MonthRunDialog(const ProgramContext& context, const Caption& caption, Names names, int year)
    : TKovForm(context),
      YilKodu(Add<TKovEdit>(names.year, {.TypeOfField = taInteger, .MaxLength = 4})),
      status_(Add<TKovStatusBar>(names.status)),
      run_(*this, [this](const QString& text) { status_.SetText(text); })
{
    SetCaption(caption);
    Form{
        Field{msg::YilKodu, YilKodu},
        Field{"Ay", Ay},
        Field{"Fiş Tarihi", Tarih},
        OkCancel{"Okbtn", [this] { OkbtnClick(); }, "Iptbtn", [this] { run_.StopOrClose(); }},
        status_,
    }
        .AttachTo(*this);
    const QDate today = Today();
    YilKodu.SetText(QString::number(year));
    Ay.SetText(QString::number(today.month()).rightJustified(2, u'0'));
    Tarih.SetValue(LastDayOfMonth(today));
    // Leaving for Cancel checks nothing.
    const auto leavingForCancel = [this] { return ActiveControl() == Find<Control>("Iptbtn"); };
    YilKodu.OnExit += [this, leavingForCancel] {
        if (!leavingForCancel() && !IsValuationYear(Year()))
            RefuseAt(YilKodu, YearRefused());
    };
    Ay.OnExit += [this, leavingForCancel] {
        if (leavingForCancel())
            return;
        Ay.SetText(AyKoduDuzelt(Ay.Text()));
        if (Ay.Text().trimmed().isEmpty())
            RefuseAt(Ay, MonthRefused());
        // Moves the date to the new month's last day, replacing a date typed earlier; with an
        // unusable year or month the date stays.
        if (IsValuationYear(Year()) && Month() >= 1 && Month() <= 12) {
            Tarih.SetValue(LastDayOfMonth(Year(), Month()));
        }
    };
    // An invalid or blank date passes here and is stopped only in CheckedDate.
    Tarih.OnExit += [this, leavingForCancel] {
        if (!leavingForCancel() && Tarih.AsDate().isValid() && !InMonth(Tarih.AsDate()))
            RefuseAt(Tarih, DateOutsideMonth(Year(), Month()));
    };
}

int MonthRunDialog::Year() const
{
    return YilKodu.Text().trimmed().toInt();
}

int MonthRunDialog::Month() const
{
    return Ay.Text().trimmed().toInt();
}

// A blank year or month reads as 0, and no valid date matches a month of 0.
bool MonthRunDialog::InMonth(QDate date) const
{
    return date.isValid() && date.year() == Year() && date.month() == Month();
}

// Year and month come first, since InMonth compares the date with those two fields. The permission
// check comes last and so sees only a date inside the chosen month.
QDate MonthRunDialog::CheckedDate(const AdjustmentKind& kind)
{
    CheckedYear(YilKodu);
    CheckedMonth(Ay);
    const QDate date = Tarih.AsDate();
    if (!date.isValid())
        AbortAt(Tarih);
    if (!InMonth(date))
        RefuseAt(Tarih, DateOutsideMonth(Year(), Month()));
    // The right, the date lock and the e-ledger say themselves why they refuse.
    if (!AdjustmentAllowed(kind, date))
        AbortAt(Tarih);
    return date;
}

void MonthRunDialog::Start(QStringList subject, std::function<std::size_t()> run)
{
    if (run_.Running())
        return;
    // Held by both callbacks, because the count is set by .run and read by .done after Start's own
    // locals may be gone.
    const auto written = std::make_shared<std::size_t>(0);
    run_.Start({.subject = std::move(subject),
                .run = [run = std::move(run), written] { *written = run(); },
                .done = [written] { return AdjustmentDone(*written); },
                .stopped = msg::FisGeriAlindi});
}

// A count of 3 gives the plain done message; 0 adds a sentence saying that no balance needed
// adjusting, so an empty run can be told from one that wrote vouchers.
Caption AdjustmentDone(std::size_t vouchers)
{
    if (vouchers > 0)
        return WindowRun::Done;
    return Caption(WindowRun::Done.Text() + "\n" + "Düzeltilecek bakiye bulunmadı; bu çalıştırma fiş yazmadı.",
                   WindowRun::Done);
}

void MonthRunDialog::Progress(const QString& text)
{
    run_.Progress(text);
}

// With the subject "01", "03" the start and done stages read as their text followed by "01 03";
// other stages keep their text alone. The subject is moved into the returned function, which
// therefore depends on nothing of the caller's.
std::function<QString(Message stage)> LogWithMonths(QStringList subject)
{
    return [subject = std::move(subject)](Message stage) {
        if (stage == WindowRun::Started || stage == WindowRun::Done)
            return (QStringList{stage.Text()} + subject).join(u' ');
        return stage.Text();
    };
}

// The handler keeps references to window and edit, so both must live as long as it can fire. The
// window's Cancel button must be named Iptbtn, or leaving for it would be checked too.
void KeepFocusUnless(TKovForm& window, TCustomEdit& edit, std::function<bool()> accept, std::function<Caption()> why)
{
    edit.OnExit += [&window, &edit, accept = std::move(accept), why = std::move(why)] {
        // accept is not called at all on the way to Cancel; otherwise it runs anew at each exit
        // and judges the current text.
        if (window.ActiveControl() != window.Find<Control>("Iptbtn") && !accept()) {
            Warn(why());
            edit.SetFocus();
            edit.SelectAll();
        }
    };
}

} // namespace tavelmor
