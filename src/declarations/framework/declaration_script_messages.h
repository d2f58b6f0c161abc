#pragma once

// What a script asks of the open declaration window it runs on: to write and to read cells of the window's grids, and
// the balances of accounts over the declaration's period. A grid is named by its component name, rows and columns
// count from 1.

#include "platform/decimal.h"
#include "platform/variant.h"

#include <QString>
#include <QStringList>

namespace tavelmor {

class TFrmBeyannameBase;

/// Writes the text into the cell, as its column takes it, when the window next handles its events: the script goes on
/// at once, so that a read of the same cell straight after still finds the old value. Records are appended up to
/// `row`. A name that is no grid of the window changes nothing; a text the column cannot take is shown as an error.
void ScriptGridDegerYaz(TFrmBeyannameBase& form, const QString& grid, int row, int column, const QString& value);
/// The cell's value, an empty one its column type's default; null when there is no such grid, record or column.
Variant ScriptGridDegerOku(TFrmBeyannameBase& form, const QString& grid, int row, int column);
/// The sum of the codes' figures over the declaration's period, as the account lines of a field parameter compute
/// them (`donemTipi` and `bakiyeTipi` are their ordinals), without its sign. A kind outside their lists raises.
Decimal ScriptTavelmorHesapBakiye(TFrmBeyannameBase& form, const QStringList& hesapKodlari, int donemTipi,
                                  int bakiyeTipi);

} // namespace tavelmor
