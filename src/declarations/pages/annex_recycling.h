#pragma once

#include "platform/decimal.h"

#include <QDate>
#include <QString>

namespace tavelmor::pages {

class AnnexCells;

// The recycling contribution's annexes fetched from the contribution lines of the period's invoices: a row for each
// product group (and legal basis), their item and packaging lines added up. Each replaces the rows and tells whether
// anything came; when nothing did, the rows stay as they are.

/// Goods made and sold here: the collected lines of documents of kind 1 and 2 of the period's invoices. Columns:
/// the group, its deposit mark, its unit contribution ("1,5 KR/kg"), the quantity that the contribution stands for
/// and the contribution.
bool FetchDomesticGekap(QDate start, QDate end, AnnexCells& cells);
/// Imported goods: the collected lines of import documents of the period's import purchase invoices, as the domestic.
bool FetchImportedGekap(QDate start, QDate end, AnnexCells& cells);
/// Goods whose contribution is not collected: the basis, the group, its unit contribution, the quantity and what it
/// would have been.
bool FetchNotCollectedGekap(QDate start, QDate end, AnnexCells& cells);

/// A unit contribution as the contribution cells read it back: "1,5 KR/adet".
QString UnitContributionText(Decimal amount, const QString& priceUnit, const QString& measure);

/// Whether the product group is under the deposit scheme, so that no contribution is worked out for it.
bool IsUnderDepositScheme(const QString& product);

} // namespace tavelmor::pages
