#pragma once

// The pictures of menu entries. menu_images.txt gives each entry a four-digit image code, and each code an icon.

#include <QIcon>
#include <QString>

namespace tavelmor {

/// Program -1 is the module itself, which `blankModuleEntries` treats as unlisted. An unlisted entry has
/// `defaultCode`, or else "0000".
QString GetImageKod(int module, int program, const QString& defaultCode = {}, bool blankModuleEntries = false);
/// A null icon for an unknown code.
QIcon MenuImage(const QString& imageCode);

} // namespace tavelmor
