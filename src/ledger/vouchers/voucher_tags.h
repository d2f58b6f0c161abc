#pragma once

// The tags that users give a voucher in the voucher windows are kept under its key. They leave with the voucher, go
// with its image among the deleted documents, and come back with it under the number it is restored to.

#include "ledger/posting/voucher.h"

#include <QJsonArray>

namespace tavelmor {

/// The key of a voucher's image that holds its tags.
inline constexpr const char* kVoucherTagsKey = "Etiketler";

/// Each use of a tag on the voucher: its text, the program that gave it, and the tables and views of its reports.
QJsonArray VoucherTagsImage(const VoucherKey& key);
/// Gives the voucher the tags of an image; those it has already stay as they are.
void GiveVoucherTags(const VoucherKey& key, const QJsonArray& tags);
/// Takes the tags off the vouchers; a tag that no other record uses goes with its last use.
void DeleteVoucherTags(const QList<VoucherKey>& keys);

} // namespace tavelmor
