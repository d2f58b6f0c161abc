#pragma once

// What a user keeps of a grid between sessions, in KOVRELREGISTRY.

#include <QString>

#include <functional>

class QMenu;

namespace tavelmor {

/// "<company>_<grid>_<user>_<product>_<module>_<program>": the end of every key of a grid's settings.
QString GridSettingScope(const QString& gridName);

/// Empty when nothing is stored, or there is no session.
QString ReadGridSetting(const QString& key);
void WriteGridSetting(const QString& key, const QString& text);
/// Under every registry key.
void DeleteGridSetting(const QString& key);

/// The "Görünüm Ayarları" submenu.
void AddLayoutMenu(QMenu& menu, std::function<void()> save, std::function<void()> reset);

} // namespace tavelmor
