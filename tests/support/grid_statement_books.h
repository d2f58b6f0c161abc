#pragma once

#include <QString>

namespace tavelmor {

/// Statements that book one voucher of 2025's `month` with two sales lines of `amount` on 600-01-001, and store
/// `statement` as the grid statement of `grid` in declaration 000000000000001.
QString SalesLinesUnderGridStatement(int month, int amount, const QString& grid, const QString& statement);

} // namespace tavelmor
