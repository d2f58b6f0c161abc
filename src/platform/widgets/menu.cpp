/*
 * Turns rows of MenuEntry into named actions and shows them as a popup menu. Rows given to the
 * constructor wait in pending_ until Loaded, when the owner is there to adopt the items and lend
 * its root widget as parent. AddEntry then makes each item and calls itself for submenus, so
 * items_ ends up as one flat list of every level.
 */
#include "platform/widgets/menu.h"

#include "platform/turkish_text.h"
#include "platform/widgets/guarded.h"
#include "platform/widgets/theme.h"

namespace tavelmor {

TAction::TAction(const Caption& caption, std::function<void()> run, const QString& icon, const QString& shortcut)
{
    setText(TakeCaption(caption));
    if (!icon.isEmpty())
        setIcon(ThemeIcon(icon));
    setShortcut(QKeySequence(shortcut, QKeySequence::PortableText));
    // Several windows share one top-level widget, and each has its own shortcuts.
    setShortcutContext(Qt::WidgetWithChildrenShortcut);
    setShortcutVisibleInContextMenu(true);
    if (run)
        OnExecute += std::move(run);
    OnSignal(this, &QAction::triggered, [this] { OnExecute(); });
}

QString TAction::GetCaption() const
{
    return text();
}

void TAction::SetCaption(const Caption& caption)
{
    setText(TakeCaption(caption));
}

QString TAction::Hint() const
{
    return toolTip();
}

void TAction::SetHint(const Caption& hint)
{
    setToolTip(WithoutAccelerator(hint.Text()));
}

bool TAction::Enabled() const
{
    return isEnabled();
}

void TAction::SetEnabled(bool enabled)
{
    setEnabled(enabled);
}

bool TAction::Visible() const
{
    return isVisible();
}

void TAction::SetVisible(bool visible)
{
    setVisible(visible);
}

bool TAction::Checked() const
{
    return isChecked();
}

void TAction::SetChecked(bool checked)
{
    // A QAction starts out not checkable, so this comes first for the mark to show.
    setCheckable(true);
    setChecked(checked);
}

void TAction::Click()
{
    // toggle() emits toggled but not triggered, so OnExecute fires once, from the call below, and
    // its handlers already see the new state.
    if (isCheckable())
        toggle();
    OnExecute();
}

void TAction::Loaded()
{
    if (QWidget* root = Owner()->RootWidget(); root && !shortcut().isEmpty())
        root->addAction(this);
}

TPopupMenu::TPopupMenu(std::vector<MenuEntry> entries) : pending_(std::move(entries))
{
    OnSignal(this, &QMenu::aboutToShow, [this] { OnPopup(); });
    OnSignal(this, &QMenu::aboutToHide, [this] { OnClose(); });
}

TPopupMenu::~TPopupMenu()
{
    // OnPopup and OnClose are destroyed before the QMenu base is, and a signal from the base must
    // no longer reach them.
    blockSignals(true);
}

void TPopupMenu::Loaded()
{
    // The flags are passed along because setParent without them would turn the popup into a plain
    // child widget.
    setParent(Owner()->RootWidget(), windowFlags());
    AddItems(std::exchange(pending_, {}));
}

void TPopupMenu::AddItems(const std::vector<MenuEntry>& entries)
{
    for (const MenuEntry& entry : entries)
        AddEntry(*this, entry);
}

TAction& TPopupMenu::AddItem(const MenuEntry& entry)
{
    return AddEntry(*this, entry);
}

void TPopupMenu::AddItem(TAction& action)
{
    addAction(&action);
}

TAction& TPopupMenu::AddEntry(QMenu& menu, const MenuEntry& entry)
{
    auto* item = new TAction(entry.Caption, entry.Run, entry.Icon, entry.Shortcut);
    if (Owner())
        Owner()->Adopt(item, entry.Name);
    item->setObjectName(entry.Name);
    item->setParent(this);
    item->setSeparator(entry.Caption.IsEmpty());
    item->OnPrepare += [this] { OnPopup(); };
    items_.emplace_back(item);
    menu.addAction(item);
    if (!entry.Items.empty()) {
        auto* submenu = new QMenu(this);
        item->setMenu(submenu);
        // setMenu does not take ownership, so the submenu has to be told to go when its item does.
        connect(item, &QObject::destroyed, submenu, &QObject::deleteLater);
        for (const MenuEntry& inner : entry.Items)
            AddEntry(*submenu, inner);
    }
    return *item;
}

TAction& TPopupMenu::Item(const QString& name) const
{
    // Items deleted elsewhere read as null and are skipped; of two with the same name the first
    // added is returned.
    for (const QPointer<QAction>& item : items_) {
        if (item && SameText(item->objectName(), name))
            return static_cast<TAction&>(*item);
    }
    throw Exception(QString("%1 menüsünde %2 adında bir öğe yok.").arg(Name(), name));
}

void TPopupMenu::Clear()
{
    // Nested items are in the list too; an entry whose item is already gone is null, and deleting
    // null does nothing.
    for (const QPointer<QAction>& item : std::exchange(items_, {}))
        delete item;
    clear();
}

void TPopupMenu::Popup(const QPoint& globalPosition)
{
    popup(globalPosition);
}

} // namespace tavelmor
