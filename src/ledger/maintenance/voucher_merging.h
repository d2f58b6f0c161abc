#pragma once

#include "ledger/posting/voucher.h"

#include <QList>

#include <functional>

#include <optional>

namespace tavelmor {

/// The vouchers of one type whose lines of one day go into new vouchers of that day.
struct VoucherMerge {
    VoucherType type = VoucherType::Journal;
    QDate day;
    /// Moves the lines, and deletes the vouchers that are left without any; otherwise copies them.
    bool deleteOld = false;
    /// The merged numbers go into MASACIK2 instead of MASACIK1.
    bool intoDescription2 = false;
    /// One new voucher for each of these branches, of the branch's lines in whichever voucher. Without any, the
    /// vouchers of the number range go into one.
    QList<int> branches;
    QString firstNumber;
    QString lastNumber;
    /// The branch of a session that may see only its own vouchers.
    std::optional<int> ownBranch;
    /// Before each voucher whose lines are copied.
    std::function<void(const VoucherKey&)> copying = {};
    /// After the commit, each voucher that stayed as it was, where moving its lines would have deleted or changed one
    /// that the official journal book printed or that is locked against the user.
    std::function<void(const VoucherKey&)> kept = {};
};

/// A new voucher holds at most this many lines; the next ones go into a further voucher.
inline constexpr int kMergedLinesPerVoucher = 32000;

/// Copies each line with all its columns and its document row, the vouchers in the order of their numbers and the
/// lines of each in their order. A new voucher takes whole old vouchers, so that each balances as they do: the next
/// old voucher that would take it past `kMergedLinesPerVoucher` lines begins a further one, numbered from 1. IFRS and
/// statutory vouchers go into new vouchers of their own ledger. A voucher is not merged with itself unless it is to be
/// moved or its day has others outside the range; one printed in the journal book or locked against the user is not
/// moved. All in one transaction; returns the new vouchers.
QList<VoucherKey> MergeVouchers(const VoucherMerge& merge);

/// The old numbers, each followed by a blank and one more between two, within the 50 characters of a description.
QString MergedNumbersText(const QStringList& numbers);

} // namespace tavelmor
