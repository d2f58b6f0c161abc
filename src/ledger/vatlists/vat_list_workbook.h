#pragma once

// The workbook of a VAT list, laid out from the list document alone: a title, a header, a row per document and the
// totals, in the deductible list's layout or the reduced-rate sales list's.

#include <QString>

namespace tavelmor {

class TExcelWriter;

struct VatListWorkbookLayout {
    bool deductible = true;
    /// The deductible layout shows the tax office, and the journal voucher and account of each document.
    bool vergiDaire = false;
    bool tavBilgi = true;
};

void BuildVatListWorkbook(TExcelWriter& writer, const QString& document, const VatListWorkbookLayout& layout);

} // namespace tavelmor
