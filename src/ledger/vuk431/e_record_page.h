#pragma once

// The result page of a kind: documents with a button that opens their lines, or a table of stock records. Texts from
// the books are escaped.

#include "ledger/vuk431/e_records.h"
#include "platform/number_display.h"

namespace tavelmor {

/// Recipes and their serial numbers have none.
bool HasResultPage(TVUK431DetayKayitTipi kind);
/// Empty for the kinds without a page (recipes and their serial numbers). Raises when an invoice line's quantity
/// text is no number.
QString VUK431ResultPage(const TVUK431FilterData& filter, TVUK431DetayKayitTipi kind, const EKayitPool& pool,
                         const TNDSVal& decimals);

} // namespace tavelmor
