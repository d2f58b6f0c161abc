#pragma once

// The dialogs that the voucher window opens on its voucher. All are modal.

#include "ledger/posting/voucher.h"

#include <functional>

namespace tavelmor {

class TBasisKovForm;

/// The month-to-month transfer, with this voucher as its fixed source.
void ShowVoucherCopy(TBasisKovForm& owner, const VoucherKey& source, QDate date);

/// Lets the user put the lines into another order, and renumbers them. True when a number changed. `requireAsRead`
/// refuses, by raising, where the key no longer names the voucher that the caller read.
bool ShowLineOrdering(TBasisKovForm& owner, const VoucherKey& key, const std::function<void()>& requireAsRead = {});

/// Everything that the document with this GUID has posted. True when the user deleted a posting.
bool ShowVoucherHistory(TBasisKovForm& owner, const QString& guid, QDate date);

/// What the grid does not show of a stored line.
void ShowLineDetail(TBasisKovForm& owner, const VoucherKey& key, int line);

} // namespace tavelmor
