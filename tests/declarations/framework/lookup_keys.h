#pragma once

#include "declarations/framework/lookup_table.h"

#include <QStringList>

namespace tavelmor {

/// The codes of a lookup table's rows, in the order the table holds them.
inline QStringList Keys(const TBynRehber& table)
{
    QStringList keys;
    for (const QStringList* row : table.Rows.List())
        keys << row->value(0);
    return keys;
}

/// The codes of a lookup table's rows in the order its picker lists them.
inline QStringList PickerOrder(const TBynRehber& table)
{
    QStringList keys;
    for (const QStringList* row : table.SortRowList())
        keys << row->value(0);
    return keys;
}

} // namespace tavelmor
