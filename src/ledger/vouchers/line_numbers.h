#pragma once

// The numbers of a voucher's lines. A line takes its document row along to its new number.

#include "ledger/posting/voucher.h"

#include <QList>
#include <QStringList>

#include <functional>
#include <optional>

namespace tavelmor {

/// Keeps other stations from numbering or deleting the voucher's lines until the caller's transaction ends.
void LockVoucherLines(const VoucherKey& key);
/// The same for many vouchers, in the order of the list, with one statement on PostgreSQL.
void LockVoucherLines(const QList<VoucherKey>& keys);
/// Holds the voucher's header until the caller's transaction ends, and returns whether there is one. Take it before
/// `LockVoucherLines`: renumbering and merging hold the headers that they move while they take the lines of each.
bool LockVoucherHeader(const VoucherKey& key);
/// The same without waiting: nothing where another station holds the header, and the caller holds nothing of it then.
std::optional<bool> LockVoucherHeaderIfFree(const VoucherKey& key);
/// As `LockVoucherLines` without waiting: false, with nothing taken, where another station holds the lines.
bool LockVoucherLinesIfFree(const VoucherKey& key);

/// Moves line `number` and those after it on by one.
void MakeRoomForLine(const VoucherKey& key, int number);

/// Numbers the lines 1, 2, 3... in the order in which `order` lists their present numbers, all or nothing, and returns
/// whether any number changed. A line that the session does not see, which `order` does not list, keeps its place
/// among the others. Raises a warning unless `order` names each line that the session sees once, or where the month's
/// e-ledger has been produced. Holds the month's numbers.
/// `requireAsRead`, where given, runs first, and the lines are locked after it, as a deletion locks them after the
/// header: it raises where the key no longer names the voucher that the caller read.
/// `numbered`, where given, takes the former numbers of all the voucher's lines in their new order, those that the
/// session does not see among them: the line at index i now has number i + 1.
bool RenumberLines(const VoucherKey& key, const QList<int>& order, const std::function<void()>& requireAsRead = {},
                   QList<int>* numbered = nullptr);

/// Numbers the lines of each of these vouchers of the period 1, 2, 3... in the order of `orderBy`, a list of the lines'
/// columns that ends in SIRA, all or nothing, with the same few statements however many the vouchers are. Holds the
/// period's numbers, and refuses a period whose e-ledger has been produced, by the session's branch or by a branch
/// whose lines it would move.
void OrderLines(Period period, const QStringList& numbers, const QString& orderBy);

} // namespace tavelmor
