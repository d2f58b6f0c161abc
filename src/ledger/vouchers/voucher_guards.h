#pragma once

// Who may add to, change or delete a voucher. Every window asks here, so that no path lacks a guard.

#include "core/lib/rights.h"
#include "ledger/posting/voucher.h"
#include "ledger/vouchers/voucher_totals.h"
#include "platform/messages.h"

#include <optional>

namespace tavelmor {

/// The program whose rights, date locks and document locks count for vouchers, whichever one is running.
inline constexpr int kVoucherProgram = 4;
inline constexpr int kIfrsVoucherProgram = 275;

/// In the order in which they are asked.
enum class VoucherGuard { DocumentLock, Right, PostedDocument, ELedger, StockTransfer, LinkedDocument };

struct VoucherRefusal {
    VoucherGuard guard;
    Caption reason;
};

/// What somebody is about to do.
struct VoucherChange {
    VoucherKey key;
    Access access = Access::Change;
    /// The one stored line concerned. Without it, adding concerns a new line, and the rest the whole voucher.
    std::optional<int> line = {};
    /// By default the date of the voucher's first line; deleting the whole voucher, that of each of its lines.
    QDate date = {};
    /// Where the caller knows it; else it is read. An IFRS voucher's locks are also those of the IFRS window, the
    /// e-ledger does not bind it and its documents do not protect it.
    std::optional<Ledger> ledger = {};
};

/// The first guard that stands in the way, if any. Shows nothing, so a worker may ask too.
std::optional<VoucherRefusal> CheckVoucherChange(const VoucherChange& change);
/// The same for a window: tells the user why, and aborts.
void RequireVoucherChange(const VoucherChange& change);
/// The document lock alone, told as `RequireVoucherChange` tells it: the cancel button asks it before its question,
/// and the other guards after the answer.
void RequireVoucherUnlocked(const VoucherChange& change);
/// The document lock, and the rights and days, told as `RequireVoucherChange` tells them: the IFRS window's cancel
/// button asks them before its question, and the other guards after the answer.
void RequireVoucherRights(const VoucherChange& change);
/// The same without telling: for a run that lists what it left.
std::optional<VoucherRefusal> LockRefusal(const VoucherChange& change);
/// The guard of the e-ledger alone, for a line of that date in a voucher of `ledger`: a window that waited for the
/// month's numbers asks it again once it holds them. The e-ledger binds the statutory books alone, whichever window is
/// the active one. The session's e-ledger binds, and so does that of each branch whose lines are changed: a head office
/// that changes a branch's line is bound by the e-ledger that the branch produced of its own.
std::optional<VoucherRefusal> ELedgerRefusal(Ledger ledger, QDate date, const QList<int>& lineBranches = {});
/// The branches of the stored lines that the change concerns, hidden from the session or not: where branches keep their
/// own books, a voucher may hold lines of another branch than its own, and each is bound by the e-ledger of its branch.
/// A new line is the session's, and without branches or the e-ledger's lock there are none to ask about.
QList<int> LineBranches(const VoucherChange& change);

/// Of the vouchers, those locked against the user for that access, administrator or not: one statement for any
/// number of them. The IFRS voucher window keeps the locks that it places under its own program, and so an IFRS
/// voucher may be locked under either.
QList<VoucherKey> LockedVouchers(const QList<VoucherKey>& keys, Access access, Ledger ledger = Ledger::Statutory);
/// The key under which the voucher is locked: year, month and number.
QStringList VoucherKeyData(const VoucherKey& key);
/// Of the first line; invalid without one.
QDate VoucherDate(const VoucherKey& key);
/// The days of the voucher's lines, each once, the earliest first.
QList<QDate> VoucherLineDates(const VoucherKey& key);
/// The same, also of another branch's lines that the session does not see: those that go wherever the voucher goes.
QList<QDate> AllVoucherLineDates(const VoucherKey& key);
/// The books of a stored voucher, by its header's mark, also where the session does not see it; a voucher without a
/// header is a statutory one.
Ledger VoucherLedger(const VoucherKey& key);
/// Whether the parameters protect vouchers that documents posted, and this is one.
bool IsLinkedVoucher(const VoucherKey& key);
/// Whether the user may do this to such a voucher all the same.
bool MayTouchLinkedVouchers(Access access);

} // namespace tavelmor
