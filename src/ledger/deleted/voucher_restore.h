#pragma once

// A journal voucher brought back from its image in the log of deleted documents.

#include "ledger/posting/voucher.h"

#include <QJsonObject>

namespace tavelmor {

/// The image of a deleted voucher, and the key it had.
struct DeletedVoucherImage {
    QJsonObject image;
    VoucherKey key;

    /// From the log row; nothing for a row without an image. Raises for one that cannot be read.
    static std::optional<DeletedVoucherImage> Load(int inckeyno);
};

/// The number to offer for it: its own while that is free, else the month's highest plus one.
QString ProposeRestoredNumber(const VoucherKey& deleted);

/// Writes the header and the lines of the image under `key`, in one transaction, whatever tables and statements the
/// image names. A line keeps its integration key only while its document exists and no other voucher carries it.
void RestoreVoucher(const QJsonObject& image, const VoucherKey& key);

/// Whether the document that posted a line with this integration key still exists.
bool SourceDocumentExists(const QString& key);

} // namespace tavelmor
