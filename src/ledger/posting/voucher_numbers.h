#pragma once

#include "ledger/posting/voucher.h"
#include "platform/messages.h"

#include <chrono>
#include <functional>

namespace tavelmor {

/// How a branch's vouchers are numbered. A number always has 15 digits.
struct NumberScheme {
    /// The branch, which leads the number in five digits where the scheme has a prefix.
    int prefix = 0;
    /// Counts on from the highest number of that branch's own vouchers.
    bool ownVouchersOnly = false;
    /// Prefix and a counter of ten digits; else one counter for the whole month.
    bool prefixed = false;
    /// Prefix, month, day and a counter of six digits, whatever the other flags say.
    bool dayBased = false;
    /// A month's first number has the prefix even in the plain scheme.
    bool startsAtPrefix = false;

    /// What the parameters ask for, in the session's branch or in another.
    static NumberScheme Current();
    static NumberScheme OfBranch(int branch);
};

/// Whether a typed voucher number holds digits alone, as every window that takes one asks: a number of other signs
/// would stop the drawing of its month's next numbers.
bool IsVoucherNumberText(const QString& typed);

/// The next number of the period, which no other station can draw until the caller's transaction ends: insert the
/// header within it. Raises outside a transaction. `date` is the voucher's, and matters to day-based numbers only.
QString DrawVoucherNumber(Period period, QDate date, const NumberScheme& scheme = NumberScheme::Current());
/// The same number without the lock, to show as a suggestion. No branch holds it yet.
QString GetNextMasFisNo(Period period, QDate date, const NumberScheme& scheme = NumberScheme::Current());
/// The lock of `DrawVoucherNumber`, for whoever takes a given number or renumbers. Take several in the order of time.
void LockVoucherNumbers(Period period);
/// The same where no other transaction holds it, at once on PostgreSQL: false, with nothing taken, where another
/// station's work on the period's numbers goes on, so that a window can wait for it beside its work.
bool LockVoucherNumbersIfFree(Period period);
/// The same, waiting at most `wait` in turn with the others that wait for them: for a window that waits for them
/// beside its work and then must not lose them to the stations that queued meanwhile.
bool LockVoucherNumbersInTurnWithin(Period period, std::chrono::milliseconds wait);
/// What such a window says while it waits.
inline constexpr Message kVoucherNumbersAwaited{14532};
/// `LockVoucherNumbers` for a run whose window tells what it does: where another station holds them, `say` hears
/// `awaited` while the run waits, which speaks of the window's own month. Returns whether it waited, so that the run
/// can say what it does once the wait has ended.
bool LockVoucherNumbersSaying(Period period, const std::function<void(const QString&)>& say,
                              const Caption& awaited = kVoucherNumbersAwaited);
/// What it says where the step that waited no longer applies once the wait has ended, as a line left meanwhile.
inline constexpr Message kVoucherNumbersStepLeft{14533};
/// Holds the period's vouchers as they stand until the caller's transaction ends, for a run that numbers or documents
/// what it read of them: its numbers first, then each voucher in the order of the numbers, as renumbering takes them.
/// Nobody draws, moves, merges or cancels one of them meanwhile; their lines may still change. The locks `first` are
/// taken before the numbers, in the same statement.
void HoldVouchersOfPeriod(Period period, const QStringList& first = {});
/// Whether any branch has the voucher, be it hidden from the session or not.
bool VoucherExists(const VoucherKey& key);
/// The first number from `number` on that no branch's voucher of the month holds: all branches share a month's
/// numbers, so the one after a branch's own highest may be another's.
qint64 FirstFreeFrom(Period period, qint64 number);
/// What tells one voucher from another under the same number: what a move keeps of its header, and its lines in sum.
/// A step asked for a voucher by its number compares it once it holds the month's numbers, for another station may
/// have renumbered the month or changed the voucher meanwhile.
QString VoucherAsSeen(const VoucherKey& key);

/// Raises `EConvertError` for a text that is no number, or a negative one.
qint64 FisNoSayiya(const QString& number);
QString SayidanFisNo(qint64 value);
QString FisNoArttir(const QString& number, int step = 1);
/// Whether the number starts with the session's branch; always true unless numbers are kept `perBranch`.
bool FisNoSubeKontrol(const QString& number, bool perBranch);

/// A typed month in two digits; today's month for anything else.
QString AyKoduDuzelt(const QString& text);
int OncekiAy(int month);
/// "YIL_KODU = 2025" or "YIL_KODU IN (2024,2025)". `column` is the program's own SQL.
QString YilKoduKosulu(const QString& column, QDate start, QDate end);
bool FarkliYilMi(QDate a, QDate b);

} // namespace tavelmor
