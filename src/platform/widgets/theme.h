#pragma once

#include <QColor>
#include <QIcon>
#include <QString>
#include <QStringList>

namespace tavelmor {

/// Sets style, palette, font, icons and Qt's Turkish texts, the same on every desktop and offscreen; with the switch
/// NOTHEME among the arguments, the platform's style and palette stay. `Application` calls it; a second call does
/// nothing.
void ApplyTheme(const QStringList& arguments);

/// An icon of the theme by its freedesktop name, such as "document-save".
QIcon ThemeIcon(const QString& name);

/// The colours that mean something, for what the palette has no role for.
enum class Tone { Accent, Error, Warning, Success, Muted, Border, Band };
QColor ThemeColor(Tone tone);

} // namespace tavelmor
