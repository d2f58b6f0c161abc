#pragma once

// The dialogs that the voucher window opens on its voucher. All are modal.

#include "ledger/posting/voucher.h"

namespace tavelmor {

class TBasisKovForm;

/// The month-to-month transfer, with this voucher as its fixed source.
void ShowVoucherCopy(TBasisKovForm& owner, const VoucherKey& source, QDate date);

/// Lets the user put the lines into another order, and renumbers them. True when a number changed.
bool ShowLineOrdering(TBasisKovForm& owner, const VoucherKey& key);

/// Everything that the document with this GUID has posted. True when the user deleted a posting.
bool ShowVoucherHistory(TBasisKovForm& owner, const QString& guid, QDate date);

/// What the grid does not show of a stored line.
void ShowLineDetail(TBasisKovForm& owner, const VoucherKey& key, int line);

} // namespace tavelmor
