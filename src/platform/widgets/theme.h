#pragma once

#include <QColor>
#include <QFont>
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

/// The font of what is printed or saved as a page. Its letters stand apart, as they were measured: Turkish writes
/// "fi" and "fl" as two letters, and a ligature would leave "ﬁ" in the text that readers of a PDF copy and search.
QFont PrintedFont(const QString& family);

/// The colours that mean something, for what the palette has no role for.
enum class Tone { Accent, Error, Warning, Success, Muted, Border, Band };
QColor ThemeColor(Tone tone);

} // namespace tavelmor
