#pragma once

// The rows of the withholding and premium-service declaration that its first version holds and every later one
// patches: the form's 22 grids with their columns as the form names them, and its fields. The grids' lists of codes
// are the base editions; a version binds its own through `BindEditions` (muhsgk_versions.h).

#include "declarations/framework/version_descriptor.h"

namespace tavelmor {

RowList<GridRow> MuhSgkGrids();
RowList<FieldRow> MuhSgkFields();

} // namespace tavelmor
