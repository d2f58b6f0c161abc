/*
 * Turns a compiler's type name into a short class name by demangling it and cutting text away.
 */
#include "platform/class_name.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace tavelmor {

QString ClassNameOf(const std::type_info& type)
{
    const std::unique_ptr<char, void (*)(void*)> full(abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr),
                                                      std::free);
    QString name = QString::fromLatin1(full.get());
    name.remove("tavelmor::");
    if (name.startsWith("Named<"))
        name = name.section('<', 1).section(',', 0, 0);
    // Template arguments go first, so that a "::" inside them is not taken for the class's own.
    return name.section('<', 0, 0).section("::", -1);
}

} // namespace tavelmor
