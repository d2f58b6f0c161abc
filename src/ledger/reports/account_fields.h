#pragma once

#include "reporting/parameters/criteria.h"

namespace tavelmor {

/// The eight numbers and eight texts of the account card, for a restriction list. `alias` is MUPLANEK's in the
/// statement.
QList<ReportField> AccountExtraFields(const QString& alias);

} // namespace tavelmor
