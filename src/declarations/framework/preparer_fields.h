#pragma once

// The fields of the group "Beyannameyi Düzenleyen" that the VAT returns and the withholding declarations add to the
// page of who prepared a declaration: the preparer's numbers, names, trade registry number, e-mail and phone, each
// with a fixed value, a script or a statement as its parameter.

#include "declarations/framework/version_descriptor.h"

namespace tavelmor {

/// The rows in their order on the page ("txtBynDuz..."), in the section `section` of the preparer's page.
QList<FieldRow> PreparerFieldRows(const QString& section);
/// Adds what the families that check the group ask of it: a preparer's identity number, names and phone.
void AddPreparerRequiredRows(RowList<RequiredRow>& required);

} // namespace tavelmor
