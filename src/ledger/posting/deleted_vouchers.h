#pragma once

// A deleted voucher leaves its image in SILINENKAYITLAR, from which it can be brought back.

#include "ledger/posting/voucher.h"

#include <QJsonObject>

namespace tavelmor {

class TXQuery;

/// The header's current row, what the two queries are set to, and no lines yet.
QJsonObject FisJsonHazirla(const TXQuery& header, const TXQuery& lines);
/// Appends the current line.
void FisKalemJsonEkle(QJsonObject& image, const TXQuery& lines);
/// The key of a line of the image that holds the line's document row, where it has one.
inline constexpr const char* kDocumentRowKey = "TavFisEk";

/// A voucher, and what the list of deleted documents shows of it.
struct VoucherImage {
    VoucherKey key;
    QDate date;
    QString type;
    QString description;
    Decimal debit;
    Decimal credit;
    QJsonObject json;

    /// Of the voucher as it is stored now.
    static VoucherImage Read(const VoucherKey& key);
};

bool DeletedVouchersAreKept();
/// Within the caller's transaction, so that a deletion that is rolled back leaves no entry.
void SilinenKayitLogla(const VoucherImage& voucher);

} // namespace tavelmor
