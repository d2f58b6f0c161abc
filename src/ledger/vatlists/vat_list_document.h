#pragma once

// The list as one document, from which the workbook is laid out: a `Fatura` element per dated line, oldest first and
// by the other party's name, with the fields of the list kind.

#include "ledger/vatlists/vat_list.h"

namespace tavelmor {

/// The whole text, declaration included.
QString VatListDocument(TIndTip kind, QList<const VatListLine*> lines);

} // namespace tavelmor
