#pragma once

#include "platform/decimal.h"

#include <QDate>
#include <QString>

#include <optional>

namespace tavelmor {

// A cell's number format is a spreadsheet format code, so that it goes into files as it stands.

inline constexpr char kDateFormat[] = "dd.mm.yyyy";

/// "#,##0.00" for two decimals, or "#,##0.##" when trailing zeros are left out.
QString GroupedNumberFormat(int decimals, bool padWithZeros = true);
bool IsDateFormat(const QString& code);

/// A code without digits ("", "General", "@") shows all the decimals that the number has, ungrouped.
QString ShownNumber(Decimal number, const QString& code);
QString ShownDate(QDate date, const QString& code);

/// The number of a text typed or copied into a cell, as the program writes numbers: a point stands only between the
/// thousands of its whole part, so that "1234.5" or "1.5", as a workbook of another language copies them, is none.
std::optional<Decimal> TypedNumber(const QString& text);

} // namespace tavelmor
