#pragma once

#include "core/lib/lookup.h"
#include "reporting/parameters/criteria.h"

namespace tavelmor {

/// The columns of a table or view, all or the named ones, with the captions by position; a column whose caption is
/// empty or missing is left out, unless there are no captions at all. `alias` is the table's name in the statement.
QList<ReportField> FieldsOf(const QString& table, const QStringList& columns, const QList<Caption>& captions,
                            const QString& alias = {});
/// By its column or its caption; -1 when there is none.
int FieldCalled(const QList<ReportField>& fields, const QString& name);
/// The list of the values that the field holds.
LookupRequest ValueLookup(const ReportField& field, bool multipleChoice = false);

} // namespace tavelmor
