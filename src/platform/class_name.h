#pragma once

#include <QString>

#include <typeinfo>

namespace tavelmor {

/// The name of a class without its namespace, such as "TKovEdit". A `Named<T>` is called as its T.
QString ClassNameOf(const std::type_info& type);

} // namespace tavelmor
