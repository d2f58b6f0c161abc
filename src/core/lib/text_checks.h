#pragma once

#include <QString>

namespace tavelmor::TTavUtilsOprLib {

/// Whether it holds one of "0" to "9".
bool AtLeastOneNumeric(const QString& text);
/// Whether it holds nothing but A to Z and a to z; the Turkish letters do not count.
bool IsOnlyLetter(const QString& text);
/// Whether it reads as a number.
bool IsOnlyNumeric(const QString& text);

} // namespace tavelmor::TTavUtilsOprLib
