#pragma once

// The versions of the monthly VAT return. Version 37's descriptor is the first; each later one is the one before it
// with rows added, dropped or renamed.
//
// A column's sum target that names no field ("clTevUyglnmynIslmlrMatrah") is a sum that the window keeps under the
// column's name for its arithmetic only.

#include "declarations/framework/declaration_data.h"
#include "declarations/framework/version_descriptor.h"

namespace tavelmor {

class TBasisKovForm;
struct ProgramContext;

VersionDescriptor Kdv1_37();
/// Version 37 with the annex of VAT paid as the responsible party (deduction 109).
VersionDescriptor Kdv1_38();
/// Version 38 under its own code.
VersionDescriptor Kdv1_39();
/// Version 39 with the special base, the deductions carried forward and the other ones, the partial withholding's
/// refunds, an invoice's kind and its series and number in the annexes, and the sellers' investment annex.
VersionDescriptor Kdv1_40();
/// Version 40 with a kind of notification for each special-base row, and those rows in the file.
VersionDescriptor Kdv1_41();
/// Version 41 with the special base's codes up to 1014, its deduction taken from the amount, and a description of
/// each other transaction in the file.
VersionDescriptor Kdv1_42();
/// Version 42 with the tax number of the financial leasing company in the sellers' investment annex.
VersionDescriptor Kdv1_43();
/// Version 43 with the annex of the invoices taken out of the VAT carried from the previous period and a document
/// number for each payment of the 109 annex; sent to the gateway.
VersionDescriptor Kdv1_44();
/// Version 44 with the kind of deduction of each row of this period's deductible VAT by rate.
VersionDescriptor Kdv1_45();

/// The window of the return in the version that its data names.
TBasisKovForm* OpenKdv1(const ProgramContext& context, TBeyannameBaseData data);

} // namespace tavelmor
