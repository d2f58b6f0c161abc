#pragma once

// The journal book's entries are numbered, and its totals carried, through the whole fiscal year. An entry is one
// voucher on one date. TAVARES remembers where each month ended.

#include "core/db/params.h"
#include "ledger/accounts/account_sums.h"
#include "platform/messages.h"
#include "reporting/parameters/conditions.h"

#include <functional>
#include <optional>

namespace tavelmor {

/// The lines that one run of the journal book covers.
struct JournalExtent {
    int year = 0;
    int month = 0;
    QDate first;
    QDate last;
    CodeRange vouchers;
    bool allBranches = true;
    bool adjusted = false; ///< In the company's currency; that book has numbers and results of its own.
    bool withZeros = false;

    QString AmountColumn() const;
    /// "FROM ... WHERE ..." of the lines F that the book prints and their vouchers M, whatever their date and number.
    QString PrintedLines(const QString& join = {}) const;
};

/// The condition that the vouchers `header` of the statutory books meet: an IFRS voucher, whose statutory amounts are
/// all zero, belongs to no statutory book, and a difference voucher to the book in the company's currency alone.
QString StatutoryVouchers(const QString& header);

/// Every voucher number of the session's branch, or of all branches.
CodeRange WholeVoucherRange(bool allBranches);

/// Where the book stands after an entry.
struct JournalPosition {
    int entry = 0;
    AccountTotals totals;
};

struct JournalStart {
    JournalPosition carried;
    QDate firstDate;
    /// The run begins amid its first day, at the first voucher of the range.
    bool FisNoKontrol = false;
    /// How many of the month's entries, in the order of their dates and vouchers, lie before the run's first.
    int counted = 0;
};

/// How a run that numbers the month holds it while it does: `take` holds it until the run ends, `release` lets it go
/// again before then.
struct MonthHold {
    std::function<void()> take;
    std::function<void()> release;
};

/// What the entries before the run leave to it. Nothing when the month was printed before and the user declines.
/// `prepare`, where given, runs once the user has answered and before the hold, as the e-ledger preparation that
/// numbers the month for the book, calling `held` once it holds the month: the run goes on from the month before as
/// it then stands. What the preparation stored of the month, whether or not it then failed, is the run's own, not a
/// printing to ask about; a printing of another station that it waited for is asked about once it has ended.
/// The hold, where given, is taken after that, and the month before is read again after it: a run that numbers the
/// month takes its locks there, so that it goes on from the end that month has once its numbering ends. A month that
/// another station printed meanwhile is let go again while the user is asked.
std::optional<JournalStart> CarryIn(const JournalExtent& extent, const MonthHold& hold = {},
                                    const std::function<void(const std::function<void()>& held)>& prepare = {});

/// Where the month before has no end stored while the fiscal year holds entries before this month, as when it was
/// neither printed officially nor prepared for the e-ledger: the notice that this month, which then goes on from
/// nothing, started at entry 1, and that the months before are to be numbered in order and this one again. Read
/// while the month is held; warn of it once the run has ended.
std::optional<Caption> EarlierMonthsNotNumbered(const JournalExtent& extent);
/// The same in the words of the e-ledger preparation, which numbers the statutory book.
std::optional<Caption> EarlierMonthsNotPrepared(JournalExtent extent);

/// Where the month before has its end stored, but holds vouchers without an entry number, as one entered into it
/// after it was printed or prepared for the e-ledger: the notice that those vouchers are in no entry of the book, which
/// went on from that end, and that the month before is to be numbered again, and this one after it. Read while the
/// month is held; warn of it once the run has ended.
std::optional<Caption> VouchersLeftOutBefore(const JournalExtent& extent);

/// An end of a run's voucher range, or its first day.
enum class RangeEnd { First, Last, FirstDay };

/// Whether the run would leave out an entry of the month from its first on, or print one that it counted before,
/// as a voucher range that starts or ends amid the month's vouchers may: stamped, its numbers would not be the
/// entries' own, and two vouchers would share one. The end of the range that must move: the last where an entry
/// after it is left out and nothing else is wrong, else the first.
std::optional<RangeEnd> SkipsOrRepeatsEntries(const JournalExtent& extent, const JournalStart& start);

/// Whether an entry that the carry-in counted before the run comes, in the book's `order` (before F.TARIH and
/// F.FISNO), after one that the run prints, as an ordinary voucher of the month's first day does after an opening
/// voucher of a later day when opening vouchers come first: the printed entries would take numbers that the month's
/// own order gives to others.
bool CountedAmidPrinted(const JournalExtent& extent, const JournalStart& start, const QString& order);

/// The sums of all lines of a day, printed or not.
AccountTotals DayTotals(const JournalExtent& extent, QDate day);
/// The sums of the fiscal year up to the run's last date; for books taken over amid the year, with the figures typed
/// in for the months kept elsewhere, which the month after the last of them carried in.
AccountTotals YearToDateTotals(const JournalExtent& extent);
/// The statement of those sums, as one row of the debit B and the credit A: for a statement that reads them with the
/// lines they sum, on the same snapshot of the books.
QString YearToDateSums(const JournalExtent& extent);

/// The entries to number: the lines F of `lines` ("FROM ... WHERE ...", with their vouchers M), in `order`, an entry
/// being one voucher on one date. A voucher whose lines carry two dates keeps the later entry's number.
struct JournalEntries {
    int year = 0;
    int month = 0;
    QString lines;
    Params params;
    /// Before F.TARIH and F.FISNO, which always end it.
    QString order;
    /// The number of the entry before the first, or before the entries of `earlier`.
    int before = 0;
    /// Where given, the lines ("FROM ... WHERE ...", with `params`) of the month's entries before those numbered,
    /// which the statement counts and leaves as they are: numbers on from them, a part of the month numbered before
    /// its earlier days leaves those days their own numbers.
    QString earlier;
    /// Where given, the lines ("FROM ... WHERE ...", with `params`) of the month's entries after those numbered. A
    /// voucher that has one of them keeps a higher number that it has: its later entry gave it, numbered before.
    QString later;
    /// The entries of `later` are ranked with those numbered and those of `earlier`, so that each numbered entry takes
    /// the number that a run of the whole month gives it, also where `order` puts an entry of a later day before one of
    /// an earlier day, as opening vouchers first and closing vouchers last do. Where not, a run numbers its entries on
    /// from those before them, as a book printed in parts does.
    bool laterRanked = false;
    /// The order of the lines of `earlier` and `later`, where their columns are not those of `lines`; else `order`.
    QString otherOrder;
    /// Where given, the lines ("FROM ... WHERE ...", with `params`) of the days and vouchers numbered whatever their
    /// amounts: a voucher among them of which no entry is numbered or ranked, as one whose amounts have all gone to 0,
    /// is in no entry of the book, and loses the number that a numbering before gave it, which an entry may take now.
    QString scope;
    /// IAS_RES_YEVM_NO for the book in the company's currency.
    QString column = "RES_YEVM_NO";
};

/// Where numbering ended: the last entry's number, of those numbered and those before them, and the latest date of the
/// entries numbered, which the month is numbered up to whatever the order of their numbers; with no entry, the number
/// of the last entry before them (of `before` and `earlier`) and no date.
struct NumberedEntries {
    int last = 0;
    QDate lastDate;
};

/// The terms of an update of TAVARES that store, as the month's totals, the fiscal year's sums up to the extent's last
/// date, as a whole run of the book stores them: for a numbering that stores where the month ends without printing
/// it, so that the book of the month after carries them in along with the month's last entry number.
QString YearToDateMonthTotals(const JournalExtent& extent);

/// Gives the vouchers their official entry numbers in one statement, whatever their count. Within a transaction.
NumberedEntries NumberJournalEntries(const JournalEntries& entries);

/// The last entry number that the month's results hold.
int StoredMonthEnd(int year, int month, bool adjusted);
/// Whether a run that numbers the month's entries up to `last` stores where the month ends: not where it stops before
/// the day of the last entry that the month was numbered up to, as a part of the month numbered again does. The end
/// stays the whole month's, which the month after goes on from.
bool StoresMonthEnd(int year, int month, bool adjusted, QDate last);
/// Where the month's last entry number moves from `storedEnd` to `newEnd` while the month after it is numbered on from
/// it already, the notice that asks the user to number the months after it again, in order: their entries no longer
/// follow on from this one's, and two would share a number or one would be missing. Nothing where none is numbered
/// yet, or the end stays. A numbering of the month after holds this month's own numbering lock while it numbers: a run
/// that holds that lock reads what it left. Warn of it once the run has ended, not while it holds the month.
std::optional<Caption> NextMonthsToNumberAgain(int year, int month, bool adjusted, int storedEnd, int newEnd);

/// Where a run numbered a part of the month again that ends on `partLast`, before the day that the month was numbered
/// up to, and its entries now end with `partEnd`: the notice that asks the user to number the rest of the month again,
/// from the day after the part to that day, where the rest's first stored number does not follow on from `partEnd`, as
/// once a voucher was added to the part or deleted from it, and two entries would share a number or one would be
/// missing. The rest's entries without a number, of days not numbered yet, count as the numbers they are to take. A
/// rest without numbered entries goes on from the month's stored end. `month` gives the month's lines ("FROM ...
/// WHERE ...", with their vouchers M and `params`), the order of their entries, as the numbering's, whether the
/// numbering ranks the whole month (`laterRanked`), and the column of their numbers; the days of the rest are chosen
/// here. Nothing where the part reaches the day that the month was
/// numbered up to. Read while the month is held; warn of it once the run has ended.
std::optional<Caption> RestOfMonthToNumberAgain(const JournalEntries& month, bool adjusted, QDate partLast,
                                                int partEnd);

/// Where a run numbered a part of the month that begins on `partFirst`, after the first day, whose entries go on after
/// `month.before`, the number that the month before ended with, and the entries of the days before the part: the
/// notice that asks the user to number those days again, from the month's first day to the day before the part, where
/// the stored numbers of their numbered entries no longer meet the part's first number, as once a voucher was added to
/// those days or deleted from them since they were numbered, and two entries would share a number or one would be
/// missing. Their entries without a number count as the numbers they are to take. Nothing where none of those days'
/// entries is numbered yet. `month` gives the month's lines as for `RestOfMonthToNumberAgain`. Read while the month is
/// held; warn of it once the run has ended.
std::optional<Caption> EarlierDaysToNumberAgain(const JournalEntries& month, QDate partFirst);

/// Stores by hand where the book stood at the end of the month, in the book in the company's currency where `adjusted`:
/// once a numbering of the month under way, or of the month after, which goes on from it, has ended, so that the
/// numbering does not store its own end over the one stored meanwhile, nor go on from an end that is gone. Refuses the
/// statutory book's end of a month whose e-ledger has been produced, or of one before it: the entries of the produced
/// months go on from it, and a book printed again would number them otherwise than their e-ledger holds them.
void CorrectMonthEnd(int year, int month, bool adjusted, const JournalPosition& end, QDate lastEntryDate);

/// Refuses the official statutory book of a month whose e-ledger has been produced, or of one before it: its stamp
/// would give the month's vouchers, and the end it stores the months after it, other entry numbers than their e-ledger
/// holds. Bound by the e-ledger of the session's branch, and by the one that each branch whose lines it prints produced
/// of its own. The adjusted book is in no e-ledger.
void RequireBookMonthOpen(const JournalExtent& extent);

/// Gives the vouchers their entry numbers and stores the month's results, where `StoresMonthEnd`: all of it or nothing.
/// Returns the month's last entry number as it then stands.
int StampJournal(const JournalExtent& extent, const JournalEntries& entries, const JournalPosition& end,
                 QDate lastEntryDate);

} // namespace tavelmor
