#pragma once

// The fields of the chart of accounts that reports over accounts offer on their restriction and sort pages: the
// account's own columns, then a year's balances of it.

#include "reporting/parameters/criteria.h"

#include <QString>

namespace tavelmor {

/// The view whose columns the fields are, under the captions 1100 to 1162.
inline constexpr const char* kChartFieldsView = "MUPLANSUBEOTR";
inline constexpr int kFirstChartField = 1100;
inline constexpr int kLastChartField = 1162;
/// The fields before this one are the chart's own; the rest are a year's balances, this one that year.
inline constexpr int kFirstBalanceField = 14;
inline constexpr int kYearField = kFirstBalanceField;

/// The chart under the name `name`, as the criteria's fields read it: MUPLAN itself, or, where a restriction or a sort
/// level names a balance, each account with the balances of the year that a restriction names, else of the working
/// year. Where the other branches are not included, they are the session's own branch's, with the lines of no
/// particular branch.
QString ChartFieldSource(const Criteria& criteria, bool allBranches, const QString& name);

} // namespace tavelmor
