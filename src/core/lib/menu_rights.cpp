/*
 * Enables menu items by the user's rights, taking module and program numbers from the items'
 * object names. MenuHaklariniUygula walks a menu from the bottom up: leaves ask for their right by
 * name, and a menu follows from its children. Program items also depend on the menus above them,
 * because the operations menu asks for more than the query right.
 */
#include "core/lib/menu_rights.h"

#include "core/lib/rights.h"
#include "platform/errors.h"

#include <QAction>
#include <QMenu>

#include <algorithm>

namespace tavelmor {
namespace {

int NumberIn(const QString& name, const QString& part)
{
    bool valid = false;
    const int number = part.toInt(&valid);
    if (!valid)
        throw EConvertError(QString("%1 menü adındaki '%2' bir tam sayı değil.").arg(name, part));
    return number;
}

bool LeafAllowed(const QAction& item)
{
    const QString name = item.objectName();
    switch (GetMenuItemProgramLevel(name)) {
    case 1: return GetKullaniciProgramHakki(GetMenuItemModulNo(name), -1) != 0;
    case 2:
        return ProgramMenuHakkiVarMi(GetMenuItemModulNo(name), GetMenuItemProgramNo(name), IslemlerMenusundeMi(item));
    default: return true;
    }
}

} // namespace

int GetMenuItemProgramLevel(const QString& name)
{
    // "Menu__12__4" splits into three parts and gives 2; further separators still count as 2.
    return name.startsWith("S3RRAPOR") ? 0 : static_cast<int>(std::min<qsizetype>(name.split("__").size() - 1, 2));
}

int GetMenuItemModulNo(const QString& name)
{
    return NumberIn(name, name.section("__", 1, 1));
}

int GetMenuItemProgramNo(const QString& name)
{
    return NumberIn(name, name.section(u'_', -1));
}

bool ProgramMenuHakkiVarMi(int modul, int program, bool underOperations)
{
    // Under operations the query bit is masked out, so some other right has to remain.
    return GetKullaniciProgramHakki(modul, program) & (underOperations ? rightAll & ~rightQuery : rightAll);
}

bool IslemlerMenusundeMi(const QAction& item)
{
    return std::ranges::any_of(item.associatedObjects(), [&](QObject* container) {
        // A menu counts its own action among those it is associated with.
        const auto* menu = dynamic_cast<const QMenu*>(container);
        // Skipping the item's own menu keeps the recursion from looping on itself.
        if (!menu || menu->menuAction() == &item)
            return false;
        return (menu->objectName() + menu->menuAction()->objectName()).contains("Islemler_Mi") ||
               IslemlerMenusundeMi(*menu->menuAction());
    });
}

void MenuHaklariniUygula(QAction& item)
{
    const QMenu* menu = QMenu::menuInAction(&item);
    // A menu without entries is judged by its own name, like a leaf.
    if (!menu || menu->actions().isEmpty()) {
        item.setEnabled(LeafAllowed(item));
        return;
    }
    bool any = false;
    // No early exit: each child has to be set, even once one is enabled.
    for (QAction* child : menu->actions()) {
        MenuHaklariniUygula(*child);
        any |= child->isEnabled() && !child->isSeparator();
    }
    item.setEnabled(any);
}

void ProgramMenuHakkiUygula(int modul, int program, QAction& item)
{
    item.setEnabled(ProgramMenuHakkiVarMi(modul, program, IslemlerMenusundeMi(item)));
}

} // namespace tavelmor
