#pragma once

// The engine of the monthly VAT return: the record-level work of the base engine, and the return's own code lists
// (rates, withholding shares, deduction, exemption, refund and withholding kinds, free zones, units, documents,
// identities and payments) beside the shared ones. The lists are resource files, read once per process.

#include "declarations/framework/catalogue_engine.h"

namespace tavelmor {

/// The shared lists first, then the return's by their exact names; a name with a version's suffix
/// ("indirimNedenleri45") is its own edition, filed under that name.
class TKDV1BeyannamesiEngine : public TCatalogueBeyannameEngine {
public:
    explicit TKDV1BeyannamesiEngine(const QString& beyannameNo);
};

/// The names of the return's code lists, in the order of their catalogue.
QStringList Kdv1RehberAdlari();
/// The codes of one of the return's own lists, in the order of its file; empty for a name it lacks.
QStringList Kdv1RehberKodlari(const QString& name);

} // namespace tavelmor
