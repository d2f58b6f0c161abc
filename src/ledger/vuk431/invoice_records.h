#pragma once

#include "ledger/vuk431/e_records.h"

namespace tavelmor {

/// The sales or purchase invoices of the period, one document per invoice and journal voucher with one line per stock
/// movement, after the group's restrictions. Amounts are taken as the invoice holds them.
void GatherInvoices(const TVUK431FilterData& filter, TVUK431DetayKayitTipi kind, EKayitPool& pool);

} // namespace tavelmor
