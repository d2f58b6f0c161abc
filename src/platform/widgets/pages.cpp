#include "platform/widgets/pages.h"

#include "platform/widgets/focus.h"
#include "platform/widgets/guarded.h"
#include "platform/widgets/theme.h"

#include <QKeyEvent>
#include <QTabBar>

namespace tavelmor {

TTabSheet::TTabSheet(const Caption& caption) : Control(this), caption_(TakeCaption(caption)) {}

TPageControl* TTabSheet::PageControl() const
{
    // The page lies in the page control's stack.
    const QWidget* stack = parentWidget();
    auto* control = dynamic_cast<TPageControl*>(Control::Of(stack ? stack->parentWidget() : nullptr));
    return control && control->indexOf(this) >= 0 ? control : nullptr;
}

QString TTabSheet::GetCaption() const
{
    return caption_;
}

void TTabSheet::SetCaption(const Caption& caption)
{
    caption_ = TakeCaption(caption);
    UpdateTab();
}

bool TTabSheet::Visible() const
{
    return tabVisible_;
}

void TTabSheet::SetVisible(bool visible)
{
    tabVisible_ = visible;
    UpdateTab();
}

void TTabSheet::SetEnabled(bool enabled)
{
    Control::SetEnabled(enabled);
    UpdateTab();
}

void TTabSheet::Click()
{
    if (TPageControl* control = PageControl())
        control->SelectPage(*this);
}

bool TTabSheet::IsContainer() const
{
    return true;
}

void TTabSheet::SetIcon(const QIcon& icon)
{
    icon_ = icon;
    UpdateTab();
}

void TTabSheet::UpdateTab()
{
    TPageControl* control = PageControl();
    if (!control)
        return;
    const int index = control->indexOf(this);
    control->setTabText(index, caption_);
    control->setTabIcon(index, icon_);
    control->tabBar()->setTabTextColor(index, Enabled() ? QColor() : ThemeColor(Tone::Muted));
    if (control->isTabVisible(index) != tabVisible_)
        control->setTabVisible(index, tabVisible_);
    if (tabVisible_ && !control->ActivePage()->Visible())
        control->SetActivePage(*this);
}

TPageControl::TPageControl() : Control(this)
{
    setFocusPolicy(Qt::NoFocus);
    tabBar()->setFocusPolicy(Qt::NoFocus);
    setFocusProxy(nullptr);
    tabBar()->installEventFilter(this);
    OnSignal(this, &QTabWidget::currentChanged, [this] {
        if (TTabSheet* page = ActivePage())
            page->OnShow();
    });
}

void TPageControl::AddPage(TTabSheet& page, int index)
{
    if (indexOf(&page) < 0)
        insertTab(index, &page, page.GetCaption());
    page.UpdateTab();
}

int TPageControl::PageCount() const
{
    return count();
}

TTabSheet* TPageControl::PageAt(int index) const
{
    return dynamic_cast<TTabSheet*>(Control::Of(widget(index)));
}

TTabSheet* TPageControl::ActivePage() const
{
    return PageAt(currentIndex());
}

int TPageControl::ActivePageIndex() const
{
    return currentIndex();
}

void TPageControl::SetActivePage(TTabSheet& page)
{
    const FocusScope* scope = FocusScope::Of(this);
    const Control* active = scope ? scope->ActiveControl() : nullptr;
    const bool hidesFocus = active && &page != currentWidget() && currentWidget()->isAncestorOf(&active->Widget());
    setCurrentWidget(&page);
    // The control is left with the next move, which the caller usually makes itself.
    if (hidesFocus) {
        RunLater(this, [this] {
            FocusScope* later = FocusScope::Of(this);
            if (later && later->ActiveControl() && !later->ActiveControl()->CanFocus())
                later->SelectFirst(currentWidget());
        });
    }
}

bool TPageControl::SelectPage(TTabSheet& page)
{
    if (&page == ActivePage())
        return true;
    FocusScope* scope = FocusScope::Of(this);
    const QPointer<QWidget> from = scope && scope->ActiveControl() ? &scope->ActiveControl()->Widget() : nullptr;
    if (!page.Enabled() || (scope && !SetFocus()))
        return false;

    bool allowed = true;
    const auto giveFocusBack = [&] {
        if (from && Focused())
            scope->MoveFocusTo(*from);
    };
    try {
        OnChanging(allowed);
    } catch (...) {
        giveFocusBack();
        throw;
    }
    if (!allowed) {
        giveFocusBack();
        return false;
    }
    setCurrentWidget(&page);
    OnChange();
    if (scope && Focused())
        scope->SelectFirst(currentWidget());
    return true;
}

bool TPageControl::SelectNextPage(bool forward)
{
    for (int step = 1; step < count(); ++step) {
        TTabSheet* page = PageAt((currentIndex() + (forward ? step : count() - step)) % count());
        if (page && page->Visible() && page->Enabled())
            return SelectPage(*page);
    }
    return false;
}

void TPageControl::SetTabsVisible(bool visible)
{
    tabBar()->setVisible(visible);
    setDocumentMode(!visible);
}

QString TPageControl::Text() const
{
    return ActivePage() ? ActivePage()->Text() : QString();
}

void TPageControl::SetText(const QString& caption)
{
    SetActivePage(PageCalled(caption));
}

void TPageControl::Input(const QString& caption)
{
    TTabSheet& page = PageCalled(caption);
    if (!page.Visible())
        RefuseInput(caption);
    SelectPage(page);
}

bool TPageControl::IsContainer() const
{
    return true;
}

bool TPageControl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != tabBar())
        return QTabWidget::eventFilter(watched, event);
    int index = -1;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: index = tabBar()->tabAt(static_cast<QMouseEvent*>(event)->pos()); break;
    case QEvent::Shortcut:
        for (int tab = 0; tab < count(); ++tab) {
            if (QKeySequence::mnemonic(tabText(tab)) == static_cast<QShortcutEvent*>(event)->key())
                index = tab;
        }
        break;
    default: return false;
    }
    if (TTabSheet* page = PageAt(index); page && isEnabled())
        Guarded([&] { SelectPage(*page); });
    return true;
}

void TPageControl::keyPressEvent(QKeyEvent* event)
{
    const KeyStroke key(*event);
    if (key.Key == Qt::Key_Tab && key.Modifiers.testFlag(Qt::ControlModifier) && !tabBar()->isHidden())
        Guarded([&] { SelectNextPage(!key.Modifiers.testFlag(Qt::ShiftModifier)); });
    else
        event->ignore();
}

TTabSheet& TPageControl::PageCalled(const QString& caption) const
{
    QStringList captions;
    for (int index = 0; index < count(); ++index)
        captions << tabText(index);
    TTabSheet* page = PageAt(IndexOfChoice(captions, caption));
    if (!page)
        RefuseInput(caption);
    return *page;
}

} // namespace tavelmor
