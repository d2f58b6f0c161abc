#pragma once

#include "platform/decimal.h"

#include <QDate>
#include <QString>

namespace tavelmor {

// A cell's number format is a spreadsheet format code, so that it goes into files as it stands.

inline constexpr char kDateFormat[] = "dd.mm.yyyy";

/// "#,##0.00" for two decimals, or "#,##0.##" when trailing zeros are left out.
QString GroupedNumberFormat(int decimals, bool padWithZeros = true);
bool IsDateFormat(const QString& code);

/// A code without digits ("", "General", "@") shows all the decimals that the number has, ungrouped.
QString ShownNumber(Decimal number, const QString& code);
QString ShownDate(QDate date, const QString& code);

} // namespace tavelmor
