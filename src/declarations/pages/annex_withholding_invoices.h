#pragma once

#include <QDate>

namespace tavelmor::pages {

class AnnexCells;

/// Fills a partial VAT withholding annex with the period's invoices of the session's branch whose second sub-total
/// holds the withheld VAT: purchases for the annex of withholdings made, sales for the annex of withholdings
/// suffered. Each invoice takes its ratio from its withholding code, else from the invoice parameters; tells whether
/// any invoice was found. Without the withholding sub-total or invoices the rows stay as they are.
bool FetchWithholdingInvoices(bool purchase, QDate start, QDate end, AnnexCells& cells);

/// Fills the producer-receipt annex with the period's receipts, one row each; without any, one empty row.
void FetchProducerReceipts(QDate start, QDate end, AnnexCells& cells);

} // namespace tavelmor::pages
