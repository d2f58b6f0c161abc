#pragma once

// The engine of the withholding VAT return: the record-level work of the base engine, and the return's own code lists
// beside the shared ones (kinds of payment, of operations withheld in full, in part, optionally in full and on
// imports, contents of a payment, kinds of invoice, and the operations of the sellers' report with their shares).
// The VAT rates and the shares of a partial withholding are the lists of the monthly VAT return.

#include "declarations/framework/catalogue_engine.h"

namespace tavelmor {

class TKDV2BeyannamesiEngine : public TCatalogueBeyannameEngine {
public:
    explicit TKDV2BeyannamesiEngine(const QString& beyannameNo);
};

/// The share of the VAT that an operation of the sellers' report withholds, as its list gives it: "--" for an
/// operation withheld in full, "9/10" for one withheld in part. Empty for a code the list lacks and for the catch-all
/// 250, whose share the user chooses.
QString Kdv2BeklenenTevkifatOrani(const QString& islemTuru);

} // namespace tavelmor
