#pragma once

// What the dialogs that rewrite many vouchers share: the branch choice, the voucher number fields, a progress line, and
// one way to log a run and tell how it went.

#include "ledger/posting/voucher.h"
#include "ui/controls/controls.h"
#include "ui/controls/status_line.h"
#include "ui/forms/kov_form.h"
#include "ui/services/window_run.h"

#include <functional>

namespace tavelmor {

class MaintenanceDialog : public TKovForm {
public:
    /// Returns once a run or a wait that goes has ended and its end has been handled, as tests need.
    void WaitForRun();

protected:
    explicit MaintenanceDialog(const ProgramContext& context);

    /// `SubeDahil`, for a window that offers it: only a head office whose branches keep their own books may choose
    /// whether a run takes their vouchers too; where the books are shared, the session sees every branch anyway.
    LayoutItem BranchChoice();
    bool BranchesIncluded() const;
    /// " AND <column> = <branch>" while a head office with branch books works on its own branch only; else empty.
    /// Views already keep a branch's own books to itself.
    QString OwnBranchOnly(const QString& column) const;

    /// A voucher number of the period that `period` gives: made 15 digits long when it is left, with a lookup over the
    /// period's vouchers, and a label that opens the voucher.
    LayoutItem VoucherNumberField(const Caption& caption, TKovEdit& number, std::function<Period()> period);
    /// The same over the vouchers that `lookup` offers; the label opens the voucher of that number and period.
    LayoutItem VoucherNumberField(const Caption& caption, TKovEdit& number, TRehberBtn::RequestMaker lookup,
                                  std::function<Period()> period);
    /// A range of voucher numbers of that period as one field: the caption, the first number with its lookup, "-", the
    /// last with its lookup. Each end pads and opens its voucher as `VoucherNumberField` does; the "-" opens the last.
    LayoutItem VoucherRangeField(const Caption& caption, TKovEdit& first, TKovEdit& last,
                                 std::function<Period()> period);
    /// The vouchers that a number lookup offers.
    static LookupRequest VoucherLookup(const QString& restriction, const Params& params);
    /// A year edit that cannot be left without a year.
    void RequireYear(TKovrelYilKodu& year);
    /// The first or the last day of the month typed, in the year typed beside it: a month edit by itself keeps the year
    /// of the day it was given, today's.
    static QDate DayOfMonth(const TKovrelYilKodu& year, const TKovrelAyKodu& month, bool last);

    /// "Fiş Tipi": the five voucher types, then all of them.
    TRadioGroup& AddVoucherTypes(const QString& name, int itemIndex);
    /// The types that the choice stands for, all of them in the order "MTEAK" for the last item.
    static QList<VoucherType> ChosenTypes(const TRadioGroup& types);

    /// The line under the fields that says where a run is.
    LayoutItem ProgressLine();
    void Progress(const QString& text);
    /// Lets the window repaint in the middle of a run; keys and clicks wait until it ends.
    static void CatchUp();

    /// Logs the subject under "İşlem başladı", runs, logs and tells that it is done, or that it failed and why.
    /// Returns whether it worked. An abort (a silent refusal) is neither logged nor told.
    bool RunLogged(const QStringList& subject, const std::function<void()>& run);
    /// The same with a text of its own for a run that worked.
    bool RunLogged(const QStringList& subject, const std::function<void()>& run, const std::function<Caption()>& done);

    /// Whether no other station works on the period's voucher numbers, as a renumbering or a voucher's save does. Where
    /// one does, the window waits for that work beside it, saying so, and calls `again` once it has ended;
    /// `StopOrClose` stops the wait. For a short run that holds the numbers on the window's thread, which would
    /// otherwise stand still, without a word, for as long as the other station works.
    bool NumbersFreeOrAwait(Period period, std::function<void()> again);

    /// A run on a thread of its own, logged and told as `RunLogged` does, while the window answers (see `WindowRun`).
    using BackgroundRun = WindowRun::Job;
    /// Starts the run and returns at once. `Stop` (for the cancel button) and closing the window stop it within a
    /// second. A window closed during the run goes once the run has ended.
    void RunInBackground(BackgroundRun run);
    bool Running() const;
    /// For the cancel button: stops a run that goes, else closes the window.
    void StopOrClose();
    /// For the run: the call on the window's thread, as a check that may ask or tell.
    void OnWindowThread(const std::function<void()>& call);
    /// For the run: the call on the window's thread when it comes to it, without waiting (see `WindowRun::Post`).
    void PostToWindow(std::function<void()> call);
    /// For the run, between its steps: raises `EAbort` once the run is stopped.
    void AbortIfStopped();

    /// Puts the focus on the edit, with its text selected, and stops without a word.
    [[noreturn]] static void RefuseAt(TCustomEdit& edit);
    /// The typed number with zeros on its left, up to 15 digits; an empty text stays empty.
    static QString PaddedNumber(const QString& typed);

    TKovCheckBox& SubeDahil;
    StatusLine& StatusBarInfo;

private:
    LayoutItem NumberField(TKovLabel& label, TKovEdit& number, TRehberBtn::RequestMaker lookup);
    /// A label that opens the voucher of the number in the period that `period` gives at the moment of the click.
    TKovLabel& PeriodNumberLabel(const Caption& caption, TKovEdit& number, const std::function<Period()>& period);
    static TRehberBtn::RequestMaker PeriodLookup(const std::function<Period()>& period);
    /// The number's lookup button; leaving the number pads it.
    static LayoutItem PaddedNumberLookup(TKovEdit& number, TRehberBtn::RequestMaker lookup);

    bool branchChoice_ = false;
    WindowRun run_;
};

} // namespace tavelmor
