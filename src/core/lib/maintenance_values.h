#pragma once

// What the engines of maintenance work orders share.

#include "platform/variant.h"

namespace tavelmor {

/// The key of the status that a new work order gets; 0 when none is marked.
int VarsayilanBakimDurumu();
/// 0 for null.
double VarToSayi(const Variant& value);
/// 01.01.1900 (`EmptyDate`) for null or an empty text.
QDateTime VarToTarih(const Variant& value);
/// The text as an SQL literal; a blank one becomes the server's empty text.
QString MetinSQLDegeri(const QString& text);

} // namespace tavelmor
