#include "declarations/framework/version_descriptor.h"

namespace tavelmor {

void RaiseDescriptorKey(const QString& key)
{
    // A fault of a version's table, found when the table is first built: the key says which row.
    throw EDescriptorKey(key);
}

VersionDescriptor VersionDescriptor::Next(const QString& next) const
{
    VersionDescriptor descriptor = *this;
    descriptor.surum = next;
    return descriptor;
}

QString VersionDescriptor::KodVer() const
{
    const QString prefix = BeyannameTipiBilgisi(tipi).kodVerOnEki;
    return prefix.isEmpty() ? QString() : prefix + "_" + surum;
}

} // namespace tavelmor
