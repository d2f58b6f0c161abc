#pragma once

#include <QString>

namespace tavelmor {

/// "Mahsup" for a stored "M"; empty for a letter that is no type.
QString VoucherTypeName(const QString& fistip);

} // namespace tavelmor
