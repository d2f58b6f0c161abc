#pragma once

#include "declarations/framework/version_descriptor.h"

namespace tavelmor {

/// The sample declaration's first version as far as its file goes: the head, with the marker of nothing to declare.
inline VersionDescriptor SampleHead()
{
    VersionDescriptor descriptor;
    descriptor.tipi = TBeyannameTipi::btXXX;
    descriptor.surum = "1";
    descriptor.xml = {
        {.path = "beyanimYok", .source = "chkBeyanEdilecekBilgimYok", .presence = Presence::IfChecked},
        {.path = "genel/mukellef/vergiNo", .source = "="},
        {.path = "@kodVer", .source = "$kodVer"},
        {.path = "@paraBirimi", .source = "$paraBirimi"},
    };
    return descriptor;
}

} // namespace tavelmor
