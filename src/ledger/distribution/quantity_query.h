#pragma once

// The query by which a row of the key table fetches its quantity or percentage. It is SQL that a user wrote, so it
// runs only as one read-only statement.

#include "platform/decimal.h"

#include <QString>

#include <optional>

namespace tavelmor {

struct ProgramContext;

/// The first value of the query's first row; 0 when it has none. Raises for a query that is no single read-only
/// statement, fails, or gives no number.
Decimal FetchQuantity(const QString& query);

/// The dialog in which the row's query is typed and tried. The text as confirmed, or nothing after a cancel.
std::optional<QString> AskQuantityQuery(const ProgramContext& context, int operation);

} // namespace tavelmor
