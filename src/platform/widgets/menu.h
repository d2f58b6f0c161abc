#pragma once

#include "platform/event.h"
#include "platform/widgets/component.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

#include <functional>
#include <vector>

namespace tavelmor {

/// One command or menu item, as a row of a list:
///
///     {"FisBasim", 1290, [this] { Print(); }, "document-print", "Ctrl+P"}
///
/// An empty row `{}` is a separator; a row with `Items` opens a submenu.
struct MenuEntry {
    QString Name = {};
    tavelmor::Caption Caption = {};
    std::function<void()> Run = {};
    QString Icon = {};
    QString Shortcut = {};
    std::vector<MenuEntry> Items = {};
};

/// A named command, which menus and tool bars show. Its shortcut works anywhere in its owner's window.
class TAction : public QAction, public Component {
public:
    explicit TAction(const Caption& caption = {}, std::function<void()> run = {}, const QString& icon = {},
                     const QString& shortcut = {});

    QString GetCaption() const override;
    void SetCaption(const Caption& caption) override;
    QString Hint() const override;
    void SetHint(const Caption& hint) override;
    bool Enabled() const override;
    void SetEnabled(bool enabled) override;
    bool Visible() const override;
    void SetVisible(bool visible) override;
    bool Checked() const;
    /// Shows a check mark, which from then on each click toggles before `OnExecute` fires.
    void SetChecked(bool checked);
    void Click() override;

    Event<> OnExecute;
    /// Before a click from code, which opens no menu: the item's menu brings its items up to date.
    Event<> OnPrepare;

protected:
    void Loaded() override;
};

using TMenuItem = TAction;

/// A menu that a control offers on a right click (`Control::SetPopupMenu`) or that code pops up.
/// Its items belong to the menu's owner, and are found there by name.
class TPopupMenu : public QMenu, public Component {
public:
    using Options = std::vector<MenuEntry>;

    explicit TPopupMenu(std::vector<MenuEntry> entries = {});
    ~TPopupMenu() override;

    void AddItems(const std::vector<MenuEntry>& entries);
    TAction& AddItem(const MenuEntry& entry);
    /// Shows an action that exists already.
    void AddItem(TAction& action);
    /// The item of that name; an unknown name is an error.
    TAction& Item(const QString& name) const;
    /// Removes all items, and destroys those that the menu made.
    void Clear();
    void Popup(const QPoint& globalPosition);

    /// Just before the menu opens: the place to enable and hide items.
    Event<> OnPopup;
    Event<> OnClose;

protected:
    void Loaded() override;

private:
    TAction& AddEntry(QMenu& menu, const MenuEntry& entry);

    std::vector<MenuEntry> pending_;
    std::vector<QPointer<QAction>> items_;
};

using TKovPopupMenu = TPopupMenu;

} // namespace tavelmor
