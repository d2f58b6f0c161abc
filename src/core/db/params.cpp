/*
 * Builds a parameter that holds one value.
 */
#include "core/db/params.h"

namespace tavelmor {

// IsList stays false and Items empty.
Param::Param(QString name, Variant value) : Name(std::move(name)), Value(std::move(value)) {}

} // namespace tavelmor
