#pragma once

#include "declarations/framework/sample/xxx_1.h"
#include "declarations/framework/version_descriptor.h"

namespace tavelmor {

/// The sample declaration's first version as far as its file goes: the head, with the marker of nothing to declare.
inline VersionDescriptor SampleHead()
{
    VersionDescriptor descriptor;
    descriptor.tipi = TBeyannameTipi::btXXX;
    descriptor.surum = "1";
    descriptor.xml = XXX_1().xml;
    return descriptor;
}

} // namespace tavelmor
