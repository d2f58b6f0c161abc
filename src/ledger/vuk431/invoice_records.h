#pragma once

#include "ledger/vuk431/e_records.h"

namespace tavelmor {

/// The sales or purchase invoices of the period, one document per invoice and journal voucher with one line per stock
/// movement, after the group's restrictions. Amounts are taken as the invoice holds them. The import and export kinds
/// read the invoices that name a foreign-trade file, with the file's customs declaration, the counterparty's country,
/// the bank of the payment and each movement's tariff number and weights.
void GatherInvoices(const TVUK431FilterData& filter, TVUK431DetayKayitTipi kind, EKayitPool& pool);

} // namespace tavelmor
