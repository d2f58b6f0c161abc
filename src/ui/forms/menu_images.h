#pragma once

// The pictures of menu entries. menu_images.txt gives each entry a four-digit image code, and each code an icon.

#include <QIcon>
#include <QImage>
#include <QString>

namespace tavelmor {

/// Program -1 is the module itself, which `blankModuleEntries` treats as unlisted. An unlisted entry has
/// `defaultCode`, or else "0000".
QString GetImageKod(int module, int program, const QString& defaultCode = {}, bool blankModuleEntries = false);
/// A null icon for an unknown code.
QIcon MenuImage(const QString& imageCode);

/// The place of a desktop widget's picture, by its window class; 0 for an unknown one.
int GetWidgetImageIndex(const QString& className);
/// Turns the pixels of about that colour into a gradient that reaches `to` in the lower right corner.
QImage ConvertColorSmoothly(QImage image, QColor from, QColor to);

} // namespace tavelmor
