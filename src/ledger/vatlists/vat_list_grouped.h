#pragma once

// The marking and grouped-list engine of the VAT lists' document sources (journal lines, cash movements, receipt
// lines). A fetch first decides, for every document of the range that is not decided yet, whether it counts for the
// lists; then it lists the counted documents of the list's side, one list line for each group of them, with sums
// over the whole group. A source is a row of data: its tables, its marks, its sums and how a listed row becomes a
// line. The number of statements does not depend on the number of documents.

#include "ledger/vatlists/vat_list.h"

#include <QSet>

namespace tavelmor {

/// One marking statement: the documents of the range whose `column` is still null take `rule`, when it decides.
struct VatListMarking {
    const char* table; ///< TBLTAVFIS
    QString column;    ///< INDKDV
    /// An expression giving the mark, or null for a document that stays undecided.
    QString rule;
};

/// A sum over the lines of a group. `{general}` and `{vat}` stand for the stored general and VAT-amount restrictions
/// over the group's lines (true where none is stored), `{side}` for the list's side and `{oppositeVat}` for a line of
/// the other side that the stored VAT-amount restriction picks (false where none is stored), all of them over `ASIL`.
struct VatListGroupSum {
    const char* name;
    QString expression;
};

struct VatListGroupedSource {
    VatSource source;
    /// The table as the lists read it, scoped to the session (TAVFIS, KASA, DEKOTRA); its lines are `T` when listed
    /// and `ASIL` when summed.
    const char* table;
    const char* counterparty; ///< the column of the counterparty's account
    const char* side;         ///< the column of the side
    const char* deductibleSide;
    const char* reducedRateSide;
    /// What tells one line from another: a group of its own when the parameters name no grouping columns.
    QStringList lineKey;
    /// What a group of the parameters' grouping columns never spans: where documents of one number are told apart by
    /// it, as branches number their receipts each for itself.
    QStringList apart = {};
    QList<VatListMarking> markings;
    /// Further conditions of a listed line, over `T` (:bas, :bit, :donem, :sinir and :tip are bound).
    const char* listed;
    QList<VatListGroupSum> sums;
    /// The extension row of a listed line, as `EK`.
    const char* extension;
    /// Further columns of the listed row: the line's own and those of further joins.
    const char* columns;
    const char* joins = "";
    /// A further condition over the listed row and its group's sums `S`.
    const char* filter = "true";
    /// The condition that the group's VAT makes when only lines with VAT count.
    QString withVat;
    /// Sets what is the source's own of a line: its keys, its amounts, its journal voucher.
    void (*fill)(VatListLine& line, const DbRow& row, const VatListRequest& request, const VatListOptions& options);
};

/// The columns of the source's table that hold texts, upper-cased.
QSet<QString> GroupTextColumns(const VatListGroupedSource& source);

/// A text of a group as the list compares it, without the case of its ASCII letters; no text compares as an empty
/// one.
QString CaseBlindGroupValue(const QString& expression);

/// The source's stored general restriction for the list of `kind` over the summed lines `ASIL`: true where none is
/// stored, as `{general}` stands in its sums.
QString GeneralRestrictionOfSums(const VatListGroupedSource& source, TIndTip kind);

/// Marks the source's documents of the range, then lists them by the source's row of parameters.
QList<VatListLine> FetchGroupedLines(const VatListGroupedSource& source, const VatListRequest& request,
                                     const VatListOptions& options);

/// The withholding columns of a purchase dated on or after the limit date: its withholding, what was paid up to the
/// period, what is recorded as paid in the period and what later periods paid. With `tevkifatTutarGetir`, a document
/// of the period of which nothing is paid yet, in no period, is offered as paid in full, and marked changed.
void SetWithholding(VatListLine& line, Decimal withheld, Decimal paidSoFar, Decimal recorded, Decimal paidLater,
                    const VatListRequest& request, const VatListOptions& options);

/// A line without withholding of its own, dated on or after the limit date, deducts its VAT whole in the period.
void SetDeductedTotals(VatListLine& line);

/// Whether a reversal has cancelled the posting of the journal line `alias`: a reversing line of the same document
/// and posting that came after it. Ordered by it, the lines of a posting that stands come first, also where an
/// earlier one of the same key, cancelled by reversal, numbers its postings as high. A text, for the sources' own.
#define VAT_LIST_REVERSED_POSTING(alias)                                                                               \
    "EXISTS (SELECT 1 FROM TAVFIS R WHERE R.ENTEGREFKEY = " alias ".ENTEGREFKEY AND (R.GUID = " alias ".GUID "         \
    "OR R.GUID IS NULL AND " alias ".GUID IS NULL) AND R.KAYITSEKLI = 'T' "                                            \
    "AND COALESCE(R.ISLEMSIRANO, 0) > COALESCE(" alias ".ISLEMSIRANO, 0))"

/// The head of an account code: 320 of 320-01-001; empty for a code without "-".
QString AccountHead(const QString& code);

} // namespace tavelmor
