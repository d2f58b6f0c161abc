#pragma once

#include <QString>

class QAction;

namespace tavelmor {

// The name of a program's menu item ends in "__<module>__<program>"; that of a whole module in "__<module>".

/// 2 for the name of a program, 1 for that of a module, 0 for any other.
int GetMenuItemProgramLevel(const QString& name);
int GetMenuItemModulNo(const QString& name);
int GetMenuItemProgramNo(const QString& name);

/// Whether the user may open a program. Under the operations menu the query right alone is not enough.
bool ProgramMenuHakkiVarMi(int modul, int program, bool underOperations);

/// Whether the name of a menu above the item holds "Islemler_Mi".
bool IslemlerMenusundeMi(const QAction& item);
/// Enables the item, and all below it, by their object names; a menu is enabled when something in it is.
void MenuHaklariniUygula(QAction& item);
void ProgramMenuHakkiUygula(int modul, int program, QAction& item);

} // namespace tavelmor
