#pragma once

// The statements of the VAT summary, one for each source over the whole period, grouped by the summary's groups.

#include "ledger/vat/vat_summary.h"

#include <QStringList>

namespace tavelmor {

/// Where a restriction's text stands. "ASIL" names the other lines of a receipt in the receipt statements.
struct ReceiptRestrictions {
    QString general;        ///< on DEKOTRA
    QString generalOfBase;  ///< the same on ASIL
    QString generalOfOther; ///< the same on DIGER
    QString ofVat;          ///< on ASIL: the lines that hold a receipt's VAT
    QStringList grouping;   ///< DEKOTRA columns that make one receipt
};

/// Reads the session's unit's restrictions of cash records and receipts. Without them it asks whether to go on, and
/// then takes a receipt to be a series and number; the summary of the cash records alone goes on without asking.
QString CashRestriction(bool askWhenMissing = true);
ReceiptRestrictions ReadReceiptRestrictions();

/// The statements' parts that differ between the summary and its documents.
struct SourceSql {
    const VatSummaryOptions& options;

    /// "[T.PROJE_KODU,] T.SUBE_KODU" for the select list, the branch a constant when branches are cumulated and an
    /// empty project none.
    QString Keys(const QString& table) const;
    /// The same for GROUP BY and ORDER BY, followed by a comma when not empty.
    QString KeyOrder(const QString& table) const;
    /// " AND " the project range, when one is given.
    QString ProjectRange(const QString& table) const;

    QString GroupRows() const;
    QString SubTotals(bool documents) const;
    QString Lines(bool returns, bool documents) const;
    QString Cash(bool documents, const QString& restriction) const;
    QString Receipts(bool documents, const ReceiptRestrictions& restrictions) const;
};

inline constexpr int kCumulatedBranch = -9999;

} // namespace tavelmor
