#pragma once

// One journal voucher from a text file of fixed-width lines:
//
//     DETAY
//     name of the import
//     number of detail lines
//     detail lines: month, second description, account, date YYYYMMDD, B or A, description, amount, quantity,
//     reference, currency type and amount, company currency type and amount
//
// The voucher is written only when every line is sound; else each fault of each line becomes a line of the error file.

#include "ledger/posting/voucher.h"

#include <QStringList>

#include <functional>
#include <vector>

namespace tavelmor {

struct VoucherFile {
    /// Line 2, trimmed: the voucher's description, and the end of every line's integration key.
    QString name;
    /// The sound lines, in the order of the file; their month is that of the file.
    std::vector<TavFis_rec> lines;
    QStringList errors;
};

/// Called between the lines and steps of a long run; it stops the run by raising.
using BetweenSteps = std::function<void()>;

/// Checks every detail line of the file's lines.
VoucherFile ParseVoucherFile(const QStringList& fileLines, const BetweenSteps& betweenLines = {});

/// Writes the header under the month's next number and the lines in bulk, in one transaction. Lines are numbered from 0
/// in the order of the file; one without any amount keeps its number but is not written. What `betweenSteps` raises
/// rolls the transaction back.
VoucherKey WriteVoucherFile(VoucherFile file, const BetweenSteps& betweenSteps = {});

} // namespace tavelmor
