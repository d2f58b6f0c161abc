#include "platform/widgets/focus.h"

#include "platform/widgets/guarded.h"
#include "platform/widgets/menu.h"
#include "platform/widgets/mnemonics.h"
#include "platform/widgets/pages.h"
#include "platform/widgets/tab_order.h"
#include "platform/widgets/user_input.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>

namespace tavelmor {
namespace {

QHash<const QWidget*, FocusScope*>& ScopesByRoot()
{
    static auto* scopes = new QHash<const QWidget*, FocusScope*>;
    return *scopes;
}

bool Contains(const QWidget& outer, const QWidget* inner)
{
    return &outer == inner || outer.isAncestorOf(inner);
}

// The captioned box that `widget` opens: the box whose heading stands above it within Qt's margin.
const QWidget* HeadedBoxOpenedBy(const QWidget& widget, const QWidget& content, int margin)
{
    for (const QWidget* level = widget.parentWidget(); level && level != &content; level = level->parentWidget()) {
        if (widget.mapTo(level, QPoint()).y() > margin)
            return nullptr;
        if (const auto* box = qobject_cast<const QGroupBox*>(level); box && !box->title().isEmpty())
            return box;
    }
    return nullptr;
}

void ScrollIntoView(QWidget& widget)
{
    // Qt's own margin around what it scrolls into view.
    constexpr int kMargin = 50;
    // The scroll is worked out where the control comes to stand, not where a page just shown has it before its
    // layout's passes: one may ask for another, as a grid that fits its columns to its width grows to the height of
    // titles broken into lines, and moves what stands below it.
    constexpr int kLayoutPasses = 4;
    const auto inArea = [&widget] {
        for (const QWidget* level = widget.parentWidget(); level; level = level->parentWidget()) {
            if (qobject_cast<const QScrollArea*>(level))
                return true;
        }
        return false;
    };
    if (!inArea())
        return;
    const QPointer<QWidget> alive = &widget;
    for (int pass = 0; pass < kLayoutPasses && alive; ++pass)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (!alive)
        return;
    for (QWidget* level = widget.parentWidget(); level; level = level->parentWidget()) {
        auto* area = dynamic_cast<QScrollArea*>(level);
        if (!area)
            continue;
        area->ensureWidgetVisible(&widget, kMargin, kMargin);
        QWidget* content = area->widget();
        if (!content || !content->isAncestorOf(&widget))
            continue;
        // A control taller than the area, as a grid of many rows, shows from its top, where its caption and titles
        // stand, rather than from its middle, which is where the area would put it. One that fits, though not with the
        // margins, stays where the area puts it, whole in sight, unless that hides the heading of the box it opens:
        // then the box shows from its heading, the heading and the control's top before the control's foot.
        QScrollBar& bar = *area->verticalScrollBar();
        const int top = widget.mapTo(content, QPoint()).y();
        if (widget.height() > area->viewport()->height()) {
            bar.setValue(top - kMargin);
        } else if (const QWidget* box = HeadedBoxOpenedBy(widget, *content, kMargin)) {
            if (const int heading = box->mapTo(content, QPoint()).y(); heading < bar.value())
                bar.setValue(heading);
        }
    }
}

bool PressDefaultButton(const QWidget& window)
{
    for (QWidget* stop : FocusStops(window)) {
        if (auto* button = dynamic_cast<QPushButton*>(stop); button && button->isDefault() && CanTakeFocus(*button)) {
            button->click();
            return true;
        }
    }
    return false;
}

/// The key of the last key press that the application saw.
int& LastKeyPressed()
{
    static int key = 0;
    return key;
}

} // namespace

/// Sees the application's input before the widgets do, and hands it to the scope that it falls in.
class FocusScope::Watcher : public QObject {
public:
    static void Install()
    {
        static QPointer<Watcher> watcher;
        if (!watcher) {
            watcher = new Watcher;
            watcher->setParent(qApp);
            qApp->installEventFilter(watcher);
        }
    }

    bool eventFilter(QObject* object, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::ContextMenu:
        case QEvent::ShortcutOverride:
        case QEvent::FocusIn: break;
        default: return false;
        }
        if (event->type() == QEvent::KeyPress)
            LastKeyPressed() = static_cast<QKeyEvent*>(event)->key();
        auto* widget = object->isWidgetType() ? static_cast<QWidget*>(object) : nullptr;
        FocusScope* scope = Of(widget);
        if (!scope)
            return false;
        // An input whose handler failed goes no further.
        bool consumed = true;
        Guarded([&] { consumed = Dispatch(*scope, *widget, *event); });
        return consumed;
    }

private:
    static bool Dispatch(FocusScope& scope, QWidget& widget, QEvent& event)
    {
        switch (event.type()) {
        case QEvent::KeyPress: {
            // A key that its widget ignores comes by again for each parent.
            const QWidget* first = scope.root_->focusWidget();
            if (&widget != (first && first->isEnabled() ? first : scope.root_))
                return false;
            return scope.HandleKey(static_cast<QKeyEvent&>(event));
        }
        case QEvent::MouseButtonPress: return scope.HandleMousePress(widget, static_cast<QMouseEvent&>(event));
        case QEvent::MouseButtonDblClick:
            return scope.HandleMousePress(widget, static_cast<QMouseEvent&>(event)) || DoubleClick(scope, widget);
        case QEvent::ContextMenu: return ShowPopupMenu(scope, widget, static_cast<QContextMenuEvent&>(event));
        case QEvent::ShortcutOverride: {
            // The window's own mnemonics go before the shortcuts of the window around it, such as its main menu's: the
            // key then comes as a press, and the press finds them.
            auto& key = static_cast<QKeyEvent&>(event);
            if (!MnemonicTarget(*scope.root_, key))
                return false;
            key.accept();
            return true;
        }
        default: scope.FollowKeyboardFocusLater(); return false;
        }
    }

    static bool DoubleClick(FocusScope& scope, QWidget& widget)
    {
        // Item views know better where a double click fell, and fire the event themselves.
        Control* control = Control::Of(&widget);
        if (!control || !control->OnDblClick || &widget == scope.root_)
            return false;
        control->OnDblClick();
        return true;
    }

    static bool ShowPopupMenu(FocusScope& scope, QWidget& widget, const QContextMenuEvent& event)
    {
        Control* control = Control::Of(scope.StopAt(&widget));
        if (!control || !control->PopupMenu() || !widget.isEnabled())
            return false;
        control->PopupMenu()->Popup(event.globalPos());
        return true;
    }
};

FocusScope::FocusScope(QWidget* root) : root_(root), entered_(root)
{
    ScopesByRoot().insert(root, this);
    Watcher::Install();
}

FocusScope::~FocusScope()
{
    ScopesByRoot().remove(root_);
}

FocusScope* FocusScope::Of(const QWidget* widget)
{
    for (; widget; widget = widget->isWindow() ? nullptr : widget->parentWidget()) {
        if (FocusScope* scope = ScopesByRoot().value(widget))
            return scope;
    }
    return nullptr;
}

QWidget& FocusScope::ScopeWidget() const
{
    return *root_;
}

Control* FocusScope::ActiveControl() const
{
    return Control::Of(active_);
}

bool FocusScope::MoveFocusTo(QWidget& target, Qt::FocusReason reason)
{
    if (!CanTakeFocus(target))
        return false;
    if (active_ == &target && entered_ == &target) {
        HandKeyboardTo(target, reason);
        return true;
    }
    const QPointer<QWidget> to = &target;
    // An exit handler may switch off the very control that the focus was going to.
    Move(target, reason, [&] { return to && CanTakeFocus(*to) ? to.data() : StopAfter(to, true); });
    return to && active_ == to;
}

bool FocusScope::ClickFocusTo(QWidget& target, Qt::FocusReason reason)
{
    const QPointer<QWidget> to = &target;
    // The walk ends, as it must, once the focus comes back to a control it has been in. A target whose own enter
    // sends the focus on has been reached, and is not entered twice.
    std::vector<QPointer<QWidget>> passed{active_};
    for (int move = moves_ + 1; !MoveFocusTo(*to, reason); move = moves_ + 1) {
        if (!to || divertedExit_ != move || std::ranges::find(passed, active_) != passed.end())
            return false;
        passed.push_back(active_);
    }
    return true;
}

bool FocusScope::Move(QWidget& target, Qt::FocusReason reason, const std::function<QWidget*()>& retarget)
{
    const QPointer<QWidget> from = active_;
    const int move = ++moves_;
    ++moving_;
    const auto done = qScopeGuard([this] { --moving_; });
    active_ = &target;
    if (!RunExits(&target, move))
        return false;
    const QPointer<QWidget> to = active_ = retarget();
    if (!to || !RunExits(to, move))
        return false;
    HandKeyboardTo(*to, reason);
    if (!RunEnters(*to, move))
        return false;
    OnFocusChanged(Control::Of(from), Control::Of(to));
    return true;
}

bool FocusScope::RunExits(const QWidget* target, int move)
{
    const QPointer<const QWidget> to = target;
    if (!entered_ || !Contains(*root_, entered_))
        entered_ = root_;
    while (entered_ && entered_ != root_ && !Contains(*entered_, to)) {
        const QPointer<QWidget> leaving = entered_;
        entered_ = leaving->parentWidget();
        try {
            if (Control* control = Control::Of(leaving))
                control->DoExit();
        } catch (...) {
            if (move == moves_ && leaving && CanTakeFocus(*leaving)) {
                active_ = entered_ = leaving;
                HandKeyboardTo(*leaving, Qt::TabFocusReason);
            }
            throw;
        }
        if (move != moves_) {
            divertedExit_ = move;
            return false;
        }
    }
    return true;
}

bool FocusScope::RunEnters(QWidget& target, int move)
{
    std::vector<QPointer<QWidget>> path;
    for (QWidget* level = &target; level && level != entered_ && level != root_; level = level->parentWidget())
        path.insert(path.begin(), level);
    for (const QPointer<QWidget>& level : path) {
        entered_ = level;
        if (Control* control = Control::Of(level))
            control->DoEnter();
        if (move != moves_)
            return false;
    }
    return true;
}

void FocusScope::HandKeyboardTo(QWidget& widget, Qt::FocusReason reason)
{
    Control* control = Control::Of(&widget);
    const QWidget* holder = root_->focusWidget();
    // A part of the control, such as the editor of a grid's cell, keeps the keyboard.
    if (holder && holder->hasFocus() && StopAt(root_->focusWidget()) == &widget)
        return;
    if (control)
        control->TakeKeyboard(reason);
    else
        widget.setFocus(reason);
    ScrollIntoView(widget);
}

QWidget* FocusScope::StopAfter(const QWidget* start, bool forward) const
{
    std::vector<QWidget*> stops = FocusStops(*root_);
    if (!forward)
        std::ranges::reverse(stops);
    // From a container, the way leads on to what it holds.
    auto next = std::ranges::find_if(stops, [start](QWidget* stop) { return start && Contains(*start, stop); });
    if (next != stops.end() && *next == start)
        ++next;
    std::rotate(stops.begin(), next, stops.end());
    const auto found = std::ranges::find_if(
        stops, [forward](const QWidget* stop) { return IsTabStop(*stop) && (forward || StopsGoingBack(*stop)); });
    return found == stops.end() ? nullptr : *found;
}

bool FocusScope::SelectNext(bool forward)
{
    const QPointer<QWidget> from = active_;
    QWidget* target = StopAfter(from, forward);
    if (!target || target == from)
        return CommitActiveControl();
    // Leaving a field often enables the one after it, so the next stop is settled only after the exit.
    bool left = false;
    const bool arrived = Move(*target, forward ? Qt::TabFocusReason : Qt::BacktabFocusReason, [&] {
        left = true;
        return StopAfter(from, forward);
    });
    return arrived || left || active_ != from;
}

bool FocusScope::SelectFirst(QWidget* container)
{
    for (QWidget* stop : FocusStops(container ? *container : *root_)) {
        if (IsTabStop(*stop))
            return MoveFocusTo(*stop, Qt::TabFocusReason);
    }
    return false;
}

void FocusScope::EnsureFocus()
{
    if (!active_)
        SelectFirst();
}

bool FocusScope::CommitActiveControl()
{
    const QPointer<QWidget> widget = active_;
    Control* control = ActiveControl();
    if (!control || moving_ > 0 || entered_ != widget)
        return true;
    const int move = ++moves_;
    ++moving_;
    const auto done = qScopeGuard([this] { --moving_; });
    // With no control taking the focus, a handler that calls for it again counts as a new move: that is its refusal.
    active_ = nullptr;
    if (!RunExits(widget->parentWidget(), move))
        return active_ != widget;
    active_ = entered_ = widget;
    return true;
}

QWidget* FocusScope::StopAt(QWidget* widget) const
{
    QWidget* stop = widget;
    for (QWidget* level = widget; level && level != root_; level = level->parentWidget()) {
        if (const Control* control = Control::Of(level); control && !control->IsContainer())
            stop = level;
    }
    return stop;
}

void FocusScope::FollowKeyboardFocus()
{
    QWidget* stop = StopAt(root_->focusWidget());
    if (moving_ > 0 || !stop || stop == root_ || stop == active_)
        return;
    if (!active_)
        SelectFirst();
    else
        MoveFocusTo(*stop);
}

void FocusScope::FollowKeyboardFocusLater()
{
    // Qt moved its focus by itself, for an accelerator or because a widget went away. Handlers open dialogs, which
    // they must not do in the middle of Qt's own focus change.
    if (moving_ > 0)
        return;
    RunLater(root_, [root = root_] {
        // Closing a window inside another hands Qt's focus on within it once more: the user has left the window,
        // and its field is not left again, to be refused as it was before.
        if (FocusScope* scope = Of(root); scope && root->isVisible())
            scope->FollowKeyboardFocus();
    });
}

void FocusScope::AskForMenu(QWidget& widget)
{
    // As the right button asks for it, where the text cursor or the current item stands, else at the widget's corner.
    const QRect cursor = widget.inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const QPoint at = cursor.isValid() ? cursor.center() : QPoint();
    QContextMenuEvent event(QContextMenuEvent::Keyboard, at, widget.mapToGlobal(at));
    QApplication::sendEvent(&widget, &event);
}

bool FocusScope::HandleKey(const QKeyEvent& event)
{
    const QPointer<QWidget> alive = root_;
    FollowKeyboardFocus();
    KeyStroke key(event);
    PreviewKey(key);
    if (key.Handled || !alive)
        return true;

    if (Control* control = ActiveControl()) {
        control->OnKeyDown(key);
        if (!key.Handled && alive && control == ActiveControl())
            control->KeyDown(key);
        if (key.Handled || !alive)
            return true;
    }
    if (key.Is(Qt::Key_Menu) || key.Is(Qt::Key_F10, Qt::ShiftModifier)) {
        AskForMenu(QApplication::focusWidget() && root_->isAncestorOf(QApplication::focusWidget())
                       ? *QApplication::focusWidget()
                       : *root_);
        return true;
    }
    // Alt and a letter is never typed: it reaches what the letter marks, or nothing.
    if (!MnemonicKey(event).isNull()) {
        if (QWidget* target = MnemonicTarget(*root_, event))
            PressMnemonic(*target);
        return true;
    }
    if (Control* control = ActiveControl(); control && control->WantsKey(key))
        return false;
    if (IgnoresDialogKeys() && !(key.Modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
        for (const int dialogKey : {Qt::Key_Tab, Qt::Key_Return, Qt::Key_Escape}) {
            if (key.Key == dialogKey)
                return true;
        }
        // An arrow is a dialog key only on a button, which Qt would leave by it; a grid moves between its cells by
        // the arrows, an edit its caret and a choice of options its option.
        const auto* button = qobject_cast<const QAbstractButton*>(QApplication::focusWidget());
        const bool arrow =
            key.Key == Qt::Key_Left || key.Key == Qt::Key_Right || key.Key == Qt::Key_Up || key.Key == Qt::Key_Down;
        if (arrow && button && !button->autoExclusive())
            return true;
    }

    if (key.Is(Qt::Key_Return)) {
        if (auto* button = dynamic_cast<QAbstractButton*>(active_.data()); button && !button->isCheckable()) {
            button->click();
            return true;
        }
        if (!EnterMovesOn())
            return PressDefaultButton(*root_);
    } else if (!key.Is(Qt::Key_Tab) && !key.Is(Qt::Key_Tab, Qt::ShiftModifier)) {
        return false;
    }
    SelectNext(!key.Modifiers.testFlag(Qt::ShiftModifier));
    return true;
}

void FocusScope::PressMnemonic(QWidget& target)
{
    // As a click would: a button or a page takes the focus from the active control first; a label's control is entered.
    if (qobject_cast<QAbstractButton*>(&target) || dynamic_cast<TTabSheet*>(Control::Of(&target))) {
        if (Control* control = Control::Of(&target))
            ClickComponent(*control);
        else
            static_cast<QAbstractButton&>(target).click();
        return;
    }
    if (QWidget* stop = StopAt(&target))
        MoveFocusTo(*stop, Qt::ShortcutFocusReason);
}

bool FocusScope::HandleMousePress(QWidget& receiver, const QMouseEvent& event)
{
    QWidget* stop = StopAt(&receiver);
    const Control* control = Control::Of(stop);
    const bool takesFocus = (stop->focusPolicy() & Qt::ClickFocus) || stop->focusProxy();
    if (stop == root_ || stop == active_ || !takesFocus || !stop->isEnabled() || (control && control->IsContainer()))
        return false;
    // A click is lost only to an exit that refused: one that sent the focus on leaves the press to its control.
    if (!ClickFocusTo(*stop))
        return true;
    // A handler showed a dialog, and the button went up meanwhile: the press alone would leave the widget stuck.
    return event.spontaneous() && !(QGuiApplication::mouseButtons() & event.button());
}

void FocusScope::PreviewKey(KeyStroke&) {}

bool FocusScope::IgnoresDialogKeys() const
{
    return false;
}

bool FocusScope::EnterMovesOn() const
{
    return true;
}

bool ControlHeldAlone()
{
    return QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier) && LastKeyPressed() == Qt::Key_Control;
}

bool CanTakeFocus(const QWidget& widget)
{
    const FocusScope* scope = FocusScope::Of(&widget);
    const QWidget* root = scope ? &scope->ScopeWidget() : widget.window();
    for (const QWidget* level = &widget; level != root; level = level->parentWidget()) {
        const bool hidden = level->isHidden() && level->testAttribute(Qt::WA_WState_ExplicitShowHide);
        if (hidden || level->testAttribute(Qt::WA_ForceDisabled))
            return false;
    }
    return true;
}

QString WindowNameOf(const QWidget& widget)
{
    const FocusScope* scope = FocusScope::Of(&widget);
    return (scope ? &scope->ScopeWidget() : widget.window())->objectName();
}

} // namespace tavelmor
