/*
 * Gives maintenance windows their shared parts: voucher number fields with link and lookup, a
 * branch choice, a progress line, and runs on the window's thread or in the background. A derived
 * window lays these parts out while it is being built, and the period callbacks it hands over are
 * asked only when a link or lookup is used. The branch choice then decides the SQL that
 * OwnBranchOnly adds to the window's queries. Both kinds of run report through one status line,
 * which Progress reaches from either thread.
 */
#include "ledger/maintenance/maintenance_dialog.h"

#include "core/db/sql.h"
#include "core/lib/local_calendar.h"
#include "core/session/session.h"
#include "ledger/posting/voucher_numbers.h"
#include "ledger/vouchers/numbers_wait.h"
#include "platform/errors.h"
#include "platform/message_box.h"
#include "ui/links/form_link.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QThread>

namespace tavelmor {

namespace {

namespace msg {
constexpr Message FisNo{651};
constexpr Message FisRehberi{652};
constexpr Message IslemTamamlandi{657};
constexpr Message Aciklama{541};
constexpr Message Aciklama3{1813};
constexpr Message SubelerDahil{1368};
constexpr Message Tahsil{702};
constexpr Message Tediye{703};
constexpr Message Mahsup{704};
constexpr Message Hepsi{705};
constexpr Message Acilis{1353};
constexpr Message Kapanis{1358};
constexpr Message IsletmelerDahil{1399};
} // namespace msg

// In the order of the first five items of the radio group in AddVoucherTypes, since ChosenTypes
// takes the item's index as the index here. The last item, for all types, has no entry.
constexpr VoucherType kTypes[] = {VoucherType::Journal, VoucherType::Receipt, VoucherType::Payment,
                                  VoucherType::Opening, VoucherType::Closing};

} // namespace

// The run object is given the status line, so StatusBarInfo must be declared before `run_` in the
// class: members are built in the order of their declaration, not of this list.
MaintenanceDialog::MaintenanceDialog(const ProgramContext& context)
    : TKovForm(context),
      SubeDahil(Add<TKovCheckBox>("SubeDahil", Session().HoldingMi() ? msg::IsletmelerDahil : msg::SubelerDahil)),
      StatusBarInfo(Add<StatusLine>("StatusBarInfo")),
      run_(*this, StatusBarInfo)
{
    SubeDahil.SetVisible(false);
}

LayoutItem MaintenanceDialog::BranchChoice()
{
    // Settled here, so the choice must be laid out before a query asks OwnBranchOnly. Where the
    // box is not offered, the query gets no branch condition at all.
    branchChoice_ = Session().SubeliTavelmor && Session().MerkezMi;
    SubeDahil.SetVisible(branchChoice_);
    return SubeDahil;
}

bool MaintenanceDialog::BranchesIncluded() const
{
    return branchChoice_ && SubeDahil.Checked();
}

QString MaintenanceDialog::OwnBranchOnly(const QString& column) const
{
    if (!branchChoice_ || BranchesIncluded())
        return {};
    // Continues a WHERE that already has a condition: for SUBE_KODU and branch 3 it gives " AND
    // SUBE_KODU = 3 ". The column becomes part of the SQL text, so it must be a name from the
    // code, not user input.
    return QString(" AND %1 = %2 ").arg(column).arg(Session().GetSubeKodu());
}

LayoutItem MaintenanceDialog::VoucherNumberField(const Caption& caption, TKovEdit& number,
                                                 std::function<Period()> period)
{
    return NumberField(PeriodNumberLabel(caption, number, period), number, PeriodLookup(period));
}

LayoutItem MaintenanceDialog::VoucherRangeField(const Caption& caption, TKovEdit& first, TKovEdit& last,
                                                std::function<Period()> period)
{
    TKovLabel& label = PeriodNumberLabel(caption, first, period);
    const LayoutItem firstLookup = PaddedNumberLookup(first, PeriodLookup(period));
    // The dash is the second number's label, so each end of the range has its own link.
    TKovLabel& dash = PeriodNumberLabel("-", last, period);
    const LayoutItem lastLookup = PaddedNumberLookup(last, PeriodLookup(period));
    return Field{label, first, firstLookup, dash, last, lastLookup};
}

TKovLabel& MaintenanceDialog::PeriodNumberLabel(const Caption& caption, TKovEdit& number,
                                                const std::function<Period()>& period)
{
    auto& label = Add<TKovLabel>(number.Name() + "_l", caption);
    label.SetKovFormLinkEnabled(true);
    label.OnKovlinkExecute += [&label, &number, period] {
        // Read at the click, so the link follows what the fields hold now. A period callback that
        // refuses its fields throws here, before the link is replaced.
        const Period of = period();
        const QString shown = number.Text();
        label.KovFormLink = [of, shown] {
            OpenLink(ActYevmiyeFis, {QString::number(of.year), QString::number(of.month), shown});
        };
    };
    return label;
}

TRehberBtn::RequestMaker MaintenanceDialog::PeriodLookup(const std::function<Period()>& period)
{
    return [period] {
        const Period of = period();
        return VoucherLookup("YIL_KODU = :yil AND AY_KODU = :ay", {{"yil", of.year}, {"ay", of.month}});
    };
}

LayoutItem MaintenanceDialog::VoucherNumberField(const Caption& caption, TKovEdit& number,
                                                 TRehberBtn::RequestMaker lookup, std::function<Period()> period)
{
    return NumberField(PeriodNumberLabel(caption, number, period), number, std::move(lookup));
}

LookupRequest MaintenanceDialog::VoucherLookup(const QString& restriction, const Params& params)
{
    return {.Table = "TAVMAS",
            .Columns = {{"MAS_FISNO", msg::FisNo}, {"MASACIK1", msg::Aciklama}, {"MASACIK3", msg::Aciklama3}},
            .Title = msg::FisRehberi,
            .Restriction = restriction,
            .Parameters = params};
}

LayoutItem MaintenanceDialog::NumberField(TKovLabel& label, TKovEdit& number, TRehberBtn::RequestMaker lookup)
{
    return Field{label, number, PaddedNumberLookup(number, std::move(lookup))};
}

LayoutItem MaintenanceDialog::PaddedNumberLookup(TKovEdit& number, TRehberBtn::RequestMaker lookup)
{
    // Each call adds another handler and keeps a reference to the edit, which must therefore live
    // as long as its own event.
    number.OnExit += [&number] { number.SetText(PaddedNumber(number.Text())); };
    return LookupButton{number, std::move(lookup)};
}

QDate MaintenanceDialog::DayOfMonth(const TKovrelYilKodu& year, const TKovrelAyKodu& month, bool last)
{
    const int y = year.AsTextYearCode();
    const int m = month.AsTextMonthCode();
    return LocalizationConvert::EnCodeToLocalDate(
        QString::number(y), QString::number(m),
        QString::number(last ? LocalizationConvert::GetLastDayOfMonth(y, m) : 1));
}

void MaintenanceDialog::RequireYear(TKovrelYilKodu& year)
{
    year.OnExit += [this, &year] {
        // Going to the cancel button is let through; otherwise an empty year would hold the user
        // in the field with no way out.
        if (ActiveControl() != Find<Control>("iptalbtn") && (year.Text().trimmed().isEmpty() || year.AsInteger() < 1))
            RefuseAt(year);
    };
}

TRadioGroup& MaintenanceDialog::AddVoucherTypes(const QString& name, int itemIndex)
{
    return Add<TRadioGroup>(name,
                            {.Caption = "Fiş Tipi",
                             .Items = {msg::Mahsup, msg::Tahsil, msg::Tediye, msg::Acilis, msg::Kapanis, msg::Hepsi},
                             .ItemIndex = itemIndex,
                             .Columns = 3});
}

QList<VoucherType> MaintenanceDialog::ChosenTypes(const TRadioGroup& types)
{
    // Item 1 gives receipts alone; item 5, or -1 when nothing is chosen, falls outside the table
    // and gives all five types.
    const int chosen = types.ItemIndex();
    if (chosen >= 0 && chosen < int(std::size(kTypes)))
        return {kTypes[chosen]};
    return QList<VoucherType>(std::begin(kTypes), std::end(kTypes));
}

LayoutItem MaintenanceDialog::ProgressLine()
{
    return StatusBarInfo;
}

void MaintenanceDialog::Progress(const QString& text)
{
    if (QThread::currentThread() != thread()) {
        run_.Progress(text);
        return;
    }
    StatusBarInfo.SetCaption(text);
    // Work on the window's own thread keeps the event loop from painting, so the text is drawn at
    // once.
    StatusBarInfo.repaint();
    CatchUp();
}

void MaintenanceDialog::CatchUp()
{
    // Clicks and keys stay queued, so the user cannot start a second action in the middle of the
    // work. Timers and posted calls still run, and the caller must bear them.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool MaintenanceDialog::RunLogged(const QStringList& subject, const std::function<void()>& run)
{
    return RunLogged(subject, run, [] { return Caption(msg::IslemTamamlandi); });
}

bool MaintenanceDialog::RunLogged(const QStringList& subject, const std::function<void()>& run,
                                  const std::function<Caption()>& done)
{
    // Clears the line also when the run leaves by an exception.
    const auto clear = qScopeGuard([this] { StatusBarInfo.SetCaption({}); });
    return WindowRun::RunHere({.subject = subject, .run = run, .done = done});
}

bool MaintenanceDialog::NumbersFreeOrAwait(Period period, std::function<void()> again)
{
    if (run_.Running())
        return false;
    {
        // Only a look: the numbers go again with this transaction.
        Transaction look;
        // True says only that the numbers were free at this moment; the caller must lock them in
        // its own transaction before writing. The block ends the look before the wait below
        // begins.
        if (LockVoucherNumbersIfFree(period))
            return true;
    }
    // A window that shows its progress line only while it waits.
    const bool hidden = StatusBarInfo.isHidden();
    StatusBarInfo.SetVisible(true);
    AwaitVoucherNumbers(run_, period, std::move(again), [this, hidden] { StatusBarInfo.SetVisible(!hidden); });
    return false;
}

void MaintenanceDialog::RunInBackground(BackgroundRun run)
{
    run_.Start(std::move(run));
}

bool MaintenanceDialog::Running() const
{
    return run_.Running();
}

void MaintenanceDialog::WaitForRun()
{
    run_.WaitFor();
}

void MaintenanceDialog::StopOrClose()
{
    run_.StopOrClose();
}

void MaintenanceDialog::OnWindowThread(const std::function<void()>& call)
{
    run_.OnWindowThread(call);
}

void MaintenanceDialog::PostToWindow(std::function<void()> call)
{
    run_.Post(std::move(call));
}

void MaintenanceDialog::AbortIfStopped()
{
    run_.AbortIfStopped();
}

void MaintenanceDialog::RefuseAt(TCustomEdit& edit)
{
    if (edit.Enabled()) {
        edit.SetFocus();
        edit.SelectAll();
    }
    // Leaves by an exception, and callers rely on it: they go on after RefuseAt as if the value
    // were valid, with no return of their own.
    Abort();
}

QString MaintenanceDialog::PaddedNumber(const QString& typed)
{
    const QString number = typed.trimmed();
    // Equal width makes text order follow number order: "9" sorts after "10", but not once both
    // have 15 characters. Empty stays empty, so a blank field does not become voucher zero, and a
    // longer number is not cut.
    return number.isEmpty() ? number : number.rightJustified(15, u'0');
}

} // namespace tavelmor
