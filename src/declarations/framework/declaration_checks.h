#pragma once

// The check rows of a version's descriptor, run over a declaration's fields and grids before its file is written.
// The first broken row stops the writing with its message; a row's check needs no window, only what it reads.

#include "declarations/framework/version_descriptor.h"

#include <optional>

namespace tavelmor {

class DeclarationSource;

/// A broken check: its message, formatted with the row's number from 1 where the check is one of a grid's rows, the
/// control to lead the user to, and that row from 0 (-1 for a field).
struct CheckFailure {
    Caption message;
    QString focus;
    int row = -1;
};

/// The first row of `checks` that the declaration breaks, in their order; none when it keeps them all. A target of
/// the form "grid.column" is checked in every row of the grid, a field once.
///
/// Required: filled. Length: the trimmed text has `minimum` to `maximum` characters (no upper bound when `maximum` is
/// 0); an empty one is left to Required. IdentityPair: exactly one of the citizen's number (`target`, 11 digits) and
/// the tax number (`other`, 10 digits). UniqueColumn: no filled value twice. ColumnComparison: `target` stands in
/// `comparison` to `other`, as amounts, where both are filled. SumEqualsField: the column's amounts add up to the
/// field's. PeriodRange: a filled date lies within the declaration's period.
std::optional<CheckFailure> FirstBrokenCheck(const DeclarationSource& source, const RowList<CheckRow>& checks);

} // namespace tavelmor
