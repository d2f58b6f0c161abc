#include "core/lib/exception_engine.h"

namespace tavelmor {
namespace {

/// From the module's loading to its unloading, errors are shown its way.
const TKovExpEngine engine;

} // namespace
} // namespace tavelmor
