#pragma once

// The versions of the monthly VAT return. Version 37's descriptor is the first; each later one is the one before it
// with rows added, dropped or renamed.
//
// A column's sum target that names no field ("clTevUyglnmynIslmlrMatrah") is a sum that the window keeps under the
// column's name for its arithmetic only.

#include "declarations/framework/version_descriptor.h"

namespace tavelmor {

VersionDescriptor Kdv1_37();

} // namespace tavelmor
