#pragma once

// The columns that users add to a query grid: each a query that gives one value for a row.

#include "core/db/params.h"
#include "platform/number_display.h"

#include <vector>

namespace tavelmor {

class TKovrelGrid2;

struct TGridColumnExt {
    QString DataFieldName() const;
    /// The item of the select list. Raises unless the query stays within its brackets.
    QString ColSQL() const;

    int Inckeyno = -1;
    QString Caption, FieldName, Query;
    TNDSType NdsType = ndstNone;
    int ColWidth = 0;
};

using TGridColumnExtList = std::vector<TGridColumnExt>;

/// The definitions that hold for this grid in the session's branch.
TGridColumnExtList FillGridExtColumns(const QString& gridControlName);
/// The statement with the columns at the end of its select list.
QString WithUserColumns(const QString& sql, const TGridColumnExtList& columns);
/// The window in which a grid's columns are defined, and tried against its statement.
void ShowColumnWizard(TKovrelGrid2& grid, const QString& originalSql);

} // namespace tavelmor
