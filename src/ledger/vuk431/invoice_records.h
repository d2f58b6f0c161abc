#pragma once

#include "ledger/vuk431/e_records.h"

namespace tavelmor {

/// The most ranges of document dates, each on a connection of its own, that the invoices of a period are read in at
/// once; kinds gathered at once share them.
inline constexpr int kInvoiceDateRanges = 8;

/// The sales or purchase invoices of the period, one document per invoice and journal voucher with one line per stock
/// movement, after the group's restrictions. Amounts are taken as the invoice holds them. The import and export kinds
/// read the invoices that name a foreign-trade file, with the file's customs declaration, the counterparty's country,
/// the bank of the payment and each movement's tariff number and weights. The period is read in as many as `ranges`
/// ranges of document dates at once, on connections that share one snapshot of the books.
void GatherInvoices(const TVUK431FilterData& filter, TVUK431DetayKayitTipi kind, EKayitPool& pool,
                    int ranges = kInvoiceDateRanges);

/// How many connections a gathering of one invoice kind works on: its worker's own, and those of its readers.
int InvoiceGatheringConnections();

} // namespace tavelmor
