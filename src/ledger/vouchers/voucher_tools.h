#pragma once

// The dialogs that the voucher window opens on its voucher. All are modal.

#include "ledger/posting/voucher.h"

#include <QList>

#include <optional>

namespace tavelmor {

class TBasisKovForm;

/// The month-to-month transfer, with this voucher as its fixed source.
void ShowVoucherCopy(TBasisKovForm& owner, const VoucherKey& source, QDate date);

/// Lets the user put the lines into another order: their present numbers in the new order, for `RenumberLines`, or
/// nothing where the user kept the order. `start`: an order chosen before and not stored, in which the lines come at
/// first where they are still just those lines, to be saved as they stand.
std::optional<QList<int>> AskLineOrder(TBasisKovForm& owner, const VoucherKey& key, const QList<int>& start = {});

/// Everything that the document with this GUID has posted. True when the user deleted a posting.
bool ShowVoucherHistory(TBasisKovForm& owner, const QString& guid, QDate date);

/// What the grid does not show of a stored line.
void ShowLineDetail(TBasisKovForm& owner, const VoucherKey& key, int line);

} // namespace tavelmor
