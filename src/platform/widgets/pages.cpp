/*
 * Builds a page control on QTabWidget whose tabs can wrap into several rows and whose page turns
 * can be refused. Each sheet keeps its own caption, icon and visibility, and UpdateTab copies them
 * to the tab once the sheet is in a control. Turns by the user, from clicks, mnemonics, typed
 * input or Ctrl+Tab, go through SelectPage, which moves the focus and fires OnChanging and
 * OnChange; turns by code go through SetActivePage, which fires neither. The event filter on the
 * tab bar keeps Qt from turning pages by itself.
 */
#include "platform/widgets/pages.h"

#include "platform/widgets/focus.h"
#include "platform/widgets/guarded.h"
#include "platform/widgets/theme.h"

#include <QKeyEvent>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QTabBar>

namespace tavelmor {

namespace {

/// The tab bar of a page control. In one row it is Qt's own; with several rows it lays out, paints and finds the
/// tabs itself, as Qt's bar knows only one row.
class TabRows : public QTabBar {
public:
    void SetMultiLine(bool multiLine)
    {
        multiLine_ = multiLine;
        setUsesScrollButtons(!multiLine);
        if (multiLine)
            setElideMode(Qt::ElideNone);
        Relayout();
    }

    bool MultiLine() const { return multiLine_; }

    /// The tab under the point, or -1.
    int TabAt(const QPoint& position) const
    {
        if (!multiLine_)
            return tabAt(position);
        // Hidden tabs have an empty rectangle, which contains no point, so they are never hit.
        const QList<QRect> rects = Layout(width());
        for (int index = 0; index < rects.size(); ++index) {
            if (rects[index].contains(position))
                return index;
        }
        return -1;
    }

    QRect Rect(int index) const
    {
        if (index < 0 || index >= count() || !isTabVisible(index))
            return {};
        return multiLine_ ? Layout(width())[index] : tabRect(index);
    }

    bool ShowsAll() const
    {
        for (int index = 0; index < count(); ++index) {
            const QRect tab = Rect(index);
            // In one row a scrolled tab starts below 0 or ends past the bar. right() is the last
            // pixel inside: in a bar 300 wide, a tab at 200 that is 100 wide ends at 299 and still
            // counts as whole.
            if (isTabVisible(index) && (tab.left() < 0 || tab.right() >= width()))
                return false;
        }
        return true;
    }

    QSize sizeHint() const override
    {
        if (!multiLine_)
            return QTabBar::sizeHint();
        // The rows are laid out for Room() and not for width(), since the bar's own width follows
        // from this hint.
        const QList<QRect> rects = Layout(Room());
        QRect all;
        for (const QRect& rect : rects)
            all |= rect;
        return all.size();
    }

    QSize minimumSizeHint() const override
    {
        if (!multiLine_)
            return QTabBar::minimumSizeHint();
        // The size of the largest single tab is enough, as the bar can shrink until each row holds
        // one tab.
        QSize widest;
        for (int index = 0; index < count(); ++index) {
            if (isTabVisible(index))
                widest = widest.expandedTo(tabSizeHint(index));
        }
        return widest;
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        if (!multiLine_)
            return QTabBar::paintEvent(event);
        QStylePainter painter(this);
        const QList<QRect> rects = Layout(width());
        // The tab in front last, as it overlaps its neighbours.
        for (int index = 0; index < count(); ++index) {
            if (index != currentIndex() && rects[index].isValid())
                PaintTab(painter, index, rects);
        }
        if (currentIndex() >= 0 && rects.value(currentIndex()).isValid())
            PaintTab(painter, currentIndex(), rects);
    }

    void resizeEvent(QResizeEvent* event) override
    {
        QTabBar::resizeEvent(event);
        Relayout();
    }

    void tabLayoutChange() override
    {
        QTabBar::tabLayoutChange();
        Relayout();
    }

    bool event(QEvent* event) override
    {
        const bool handled = QTabBar::event(event);
        // PaintTab works out the hovered tab from the cursor's position and the wrapped layout, so
        // the whole bar is repainted as the cursor moves.
        if (multiLine_ && (event->type() == QEvent::HoverMove || event->type() == QEvent::HoverLeave))
            update();
        return handled;
    }

private:
    /// The width that the rows may fill: the page control's, or before it is shown that of its widest page on
    /// offer, which is what Qt sizes the control by.
    int Room() const
    {
        const auto* tabs = qobject_cast<const QTabWidget*>(parentWidget());
        if (!tabs)
            return width();
        if (tabs->isVisible())
            return tabs->width();
        int widest = 0;
        for (int index = 0; index < tabs->count(); ++index) {
            if (isTabVisible(index))
                widest = std::max(widest, tabs->widget(index)->sizeHint().width());
        }
        return widest;
    }

    /// Each tab's place, an empty one for a hidden tab. Tabs fill a row before the next begins; the row of the
    /// current tab comes last, next to the pages, as on a card index.
    QList<QRect> Layout(int room) const
    {
        // With a room of 250 and five tabs of 100, the rows are {0,1}, {2,3} and {4}. If tab 0 is
        // current, its row moves to the end and the order becomes {2,3}, {4}, {0,1}; at a height
        // of 30 their tops are 0, 30 and 60.
        QList<QList<int>> rows(1);
        int used = 0;
        for (int index = 0; index < count(); ++index) {
            if (!isTabVisible(index))
                continue;
            const int wide = tabSizeHint(index).width();
            // The test for used > 0 lets a tab wider than the room take a row alone, without an
            // empty row before it.
            if (used > 0 && used + wide > room) {
                rows.append(QList<int>());
                used = 0;
            }
            rows.back().append(index);
            used += wide;
        }
        // The rotation moves just this row to the end and keeps the order of the others. Without a
        // current tab the rows stay as they are.
        const auto current =
            std::ranges::find_if(rows, [this](const QList<int>& row) { return row.contains(currentIndex()); });
        if (current != rows.end())
            std::rotate(current, current + 1, rows.end());

        QList<QRect> rects(count());
        int top = 0;
        for (const QList<int>& row : rows) {
            int left = 0, high = 0;
            for (const int index : row) {
                const QSize size = tabSizeHint(index);
                rects[index] = QRect(QPoint(left, top), size);
                left += size.width();
                high = std::max(high, size.height());
            }
            top += high;
        }
        return rects;
    }

    void PaintTab(QStylePainter& painter, int index, const QList<QRect>& rects) const
    {
        QStyleOptionTab option;
        initStyleOption(&option, index);
        option.rect = rects[index];
        option.text = tabText(index);
        // Each row begins and ends as a row of its own.
        const auto sameRow = [&](int other) {
            return other >= 0 && other < count() && rects[other].isValid() && rects[other].top() == option.rect.top();
        };
        // Neighbours are the nearest tabs on show, so hidden ones are stepped over. In the
        // five-tab example of Layout, tab 2 has tab 1 before it, but at top 60 and not 0, so tab 2
        // is drawn as the beginning of its row.
        int before = index - 1, after = index + 1;
        while (before >= 0 && !rects[before].isValid())
            --before;
        while (after < count() && !rects[after].isValid())
            ++after;
        const bool first = !sameRow(before), last = !sameRow(after);
        option.position = first && last ? QStyleOptionTab::OnlyOneTab
                          : first       ? QStyleOptionTab::Beginning
                          : last        ? QStyleOptionTab::End
                                        : QStyleOptionTab::Middle;
        option.selectedPosition = sameRow(before) && before == currentIndex() ? QStyleOptionTab::PreviousIsSelected
                                  : sameRow(after) && after == currentIndex() ? QStyleOptionTab::NextIsSelected
                                                                              : QStyleOptionTab::NotAdjacent;
        const bool hovered = underMouse() && option.rect.contains(mapFromGlobal(QCursor::pos()));
        option.state.setFlag(QStyle::State_MouseOver, hovered);
        painter.drawControl(QStyle::CE_TabBarTab, option);
    }

    /// The page control gives the bar the height of its rows.
    void Relayout()
    {
        const int rows = multiLine_ ? RowCount() : 1;
        // A new layout is asked for only when the number of rows changes. Resizing leads here as
        // well, so asking each time could make one resize set off the next.
        if (rows != rows_) {
            rows_ = rows;
            updateGeometry();
            if (QWidget* tabs = parentWidget())
                tabs->updateGeometry();
        }
        update();
    }

    int RowCount() const
    {
        // Tabs of one row share their top, so the distinct tops count the rows. With no tab on
        // show the count is still 1, the value rows_ starts from.
        QSet<int> tops;
        for (const QRect& rect : Layout(Room()))
            if (rect.isValid())
                tops.insert(rect.top());
        return std::max<int>(1, int(tops.size()));
    }

    bool multiLine_ = false;
    int rows_ = 1;
};

TabRows& RowsOf(const QTabWidget& control)
{
    // The cast holds because the constructor of TPageControl installs a TabRows; the control
    // passed in must be a TPageControl.
    return static_cast<TabRows&>(*control.tabBar());
}

} // namespace

TTabSheet::TTabSheet(const Caption& caption) : Control(this), caption_(TakeCaption(caption)) {}

TPageControl* TTabSheet::PageControl() const
{
    // The page lies in the page control's stack.
    const QWidget* stack = parentWidget();
    auto* control = dynamic_cast<TPageControl*>(Control::Of(stack ? stack->parentWidget() : nullptr));
    // A widget taken out of a QTabWidget keeps the stack as its parent, so the parent alone does
    // not prove that this is still one of the pages.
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

// Does nothing until the sheet is in a page control; AddPage calls it again then, so values set
// earlier are not lost.
void TTabSheet::UpdateTab()
{
    TPageControl* control = PageControl();
    if (!control)
        return;
    const int index = control->indexOf(this);
    control->setTabText(index, caption_);
    control->setTabIcon(index, icon_);
    // A disabled page only has its tab text muted; it is SelectPage that declines to turn to it.
    // An invalid QColor gives the tab its default colour back.
    control->tabBar()->setTabTextColor(index, Enabled() ? QColor() : ThemeColor(Tone::Muted));
    if (control->isTabVisible(index) != tabVisible_)
        control->setTabVisible(index, tabVisible_);
    // When the page in front is not on offer, one that is takes its place. This goes the way of
    // code, so OnChanging and OnChange stay silent.
    if (tabVisible_ && !control->ActivePage()->Visible())
        control->SetActivePage(*this);
}

TPageControl::TPageControl() : Control(this)
{
    // Qt wants the tab bar set before any page is added, and the lines below must reach the new
    // bar, not the one it replaces.
    setTabBar(new TabRows);
    setFocusPolicy(Qt::NoFocus);
    tabBar()->setFocusPolicy(Qt::NoFocus);
    // QTabWidget hands its focus to the tab bar through a proxy. Removing it lets the page control
    // take the focus itself when SelectPage asks for that.
    setFocusProxy(nullptr);
    tabBar()->installEventFilter(this);
    // currentChanged comes for turns by the user and by code alike, which is why OnShow fires for
    // both.
    OnSignal(this, &QTabWidget::currentChanged, [this] {
        if (TTabSheet* page = ActivePage())
            page->OnShow();
    });
}

void TPageControl::AddPage(TTabSheet& page, int index)
{
    // A page that is already here is not inserted again and keeps its place; only its tab is
    // brought up to date.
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
    // This has to be worked out before the turn, while currentWidget() is still the page that may
    // hold the active control.
    const bool hidesFocus = active && &page != currentWidget() && currentWidget()->isAncestorOf(&active->Widget());
    setCurrentWidget(&page);
    // The control is left with the next move, which the caller usually makes itself.
    if (hidesFocus) {
        RunLater(this, [this] {
            FocusScope* later = FocusScope::Of(this);
            // By now the caller may have moved the focus to a control that can hold it, and then
            // nothing is done. The scope is looked up afresh, as things may have changed since the
            // call.
            if (later && later->ActiveControl() && !later->ActiveControl()->CanFocus())
                later->SelectFirst(currentWidget());
        });
    }
}

// The order matters: the focus moves to the page control first, so that the active control is left
// and can object, then OnChanging may refuse, then the page turns and OnChange fires. Only after
// that does the focus enter the new page. Without a focus scope the focus steps drop out and the
// events still fire.
bool TPageControl::SelectPage(TTabSheet& page)
{
    if (&page == ActivePage())
        return true;
    FocusScope* scope = FocusScope::Of(this);
    // The pointer is guarded because a handler of OnChanging may destroy the control that had the
    // focus.
    const QPointer<QWidget> from = scope && scope->ActiveControl() ? &scope->ActiveControl()->Widget() : nullptr;
    if (!page.Enabled() || (scope && !SetFocus()))
        return false;

    bool allowed = true;
    const auto giveFocusBack = [&] {
        // The focus goes back only if it still rests here; a handler that moved it elsewhere has
        // the last word.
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
    // currentWidget() is asked again rather than using page, since a handler of OnChange may have
    // turned to another one.
    if (scope && Focused())
        scope->SelectFirst(currentWidget());
    return true;
}

bool TPageControl::HasPageAhead(bool forward) const
{
    const int step = forward ? 1 : -1;
    for (int index = currentIndex() + step; index >= 0 && index < count(); index += step) {
        if (TTabSheet* page = PageAt(index); page && page->Visible() && page->Enabled())
            return true;
    }
    return false;
}

bool TPageControl::TurnPages(QWidget& from, bool forward)
{
    TPageControl* turning = nullptr;
    // Climbs from the control to its window and stops at the first page control with a page ahead.
    // If an inner one stands on its last page and the outer on page 1 of 3, the outer turns. If
    // none has a page ahead, turning is left at the outermost, and SelectNextPage takes it round
    // to its first. Controls with hidden tabs are passed over.
    for (QWidget* widget = &from; widget; widget = widget->isWindow() ? nullptr : widget->parentWidget()) {
        auto* pages = dynamic_cast<TPageControl*>(widget);
        if (!pages || pages->tabBar()->isHidden())
            continue;
        turning = pages;
        if (pages->HasPageAhead(forward))
            break;
    }
    if (!turning)
        return false;
    Guarded([&] {
        if (turning->SelectNextPage(forward))
            turning->EnterPagesWithin(forward);
    });
    // True even when the turn was refused, so that the key counts as used.
    return true;
}

void TPageControl::EnterPagesWithin(bool forward)
{
    // Each turn can put the keyboard into a different control, with other page controls around it,
    // so the chain is gathered anew after every turn. A refused turn ends the loop.
    for (bool turned = true; turned;) {
        turned = false;
        const FocusScope* scope = FocusScope::Of(this);
        QWidget* focus = scope && scope->ActiveControl() ? &scope->ActiveControl()->Widget() : nullptr;
        if (!focus || !isAncestorOf(focus))
            return;
        QList<TPageControl*> within;
        for (QWidget* widget = focus->parentWidget(); widget && widget != this; widget = widget->parentWidget()) {
            if (auto* pages = dynamic_cast<TPageControl*>(widget); pages && !pages->tabBar()->isHidden())
                within.prepend(pages);
        }
        // The outermost comes first, because turning it decides which inner ones hold the
        // keyboard.
        for (TPageControl* pages : within) {
            // A control with no page behind it, seen in the direction of travel, is already at its
            // start. Going forward with three pages and the last in front, page 0 is selected, and
            // the next round skips this control.
            if (!pages->HasPageAhead(!forward))
                continue;
            for (int step = 0; step < pages->count(); ++step) {
                TTabSheet* page = pages->PageAt(forward ? step : pages->count() - 1 - step);
                if (page && page->Visible() && page->Enabled()) {
                    turned = pages->SelectPage(*page);
                    break;
                }
            }
            break;
        }
    }
}

bool TPageControl::SelectNextPage(bool forward)
{
    for (int step = 1; step < count(); ++step) {
        // Going back adds count() - step, which keeps the sum from turning negative: with 4 pages
        // and page 0 in front, the first try is (0 + 3) % 4 = 3. The page in front is never tried,
        // and a refusal ends the search without trying further pages.
        TTabSheet* page = PageAt((currentIndex() + (forward ? step : count() - step)) % count());
        if (page && page->Visible() && page->Enabled())
            return SelectPage(*page);
    }
    return false;
}

void TPageControl::SetTabsVisible(bool visible)
{
    tabBar()->setVisible(visible);
    // Document mode leaves out the frame around the pages, which would otherwise remain without
    // its tabs.
    setDocumentMode(!visible);
}

void TPageControl::SetMultiLine(bool multiLine)
{
    RowsOf(*this).SetMultiLine(multiLine);
}

bool TPageControl::MultiLine() const
{
    return RowsOf(*this).MultiLine();
}

bool TPageControl::ShowsAllTabs() const
{
    return tabBar()->isHidden() || RowsOf(*this).ShowsAll();
}

QRect TPageControl::TabRect(int index) const
{
    return RowsOf(*this).Rect(index);
}

int TPageControl::TabAt(const QPoint& position) const
{
    return RowsOf(*this).TabAt(position);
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
    // Unlike SetText, typed input cannot reach a hidden page and can be turned down by OnChanging.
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
    // The second press of a quick pair arrives as a double click, so both types are handled, or
    // Qt's bar would turn the page itself.
    case QEvent::MouseButtonDblClick: index = TabAt(static_cast<QMouseEvent*>(event)->pos()); break;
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
    // Presses and mnemonics are swallowed even when no page was hit or the turn was refused, as
    // passing them on would let Qt turn the page without OnChanging.
    return true;
}

void TPageControl::keyPressEvent(QKeyEvent* event)
{
    const KeyStroke key(*event);
    // TurnPages stands last so that it runs for Ctrl+Tab alone. Any other key, or a turn that
    // found no page control with tabs, is ignored and so passes on to the parent widget.
    if (key.Key != Qt::Key_Tab || !key.Modifiers.testFlag(Qt::ControlModifier) ||
        !TurnPages(*this, !key.Modifiers.testFlag(Qt::ShiftModifier)))
        event->ignore();
}

TTabSheet& TPageControl::PageCalled(const QString& caption) const
{
    // Hidden tabs are listed too, so that a position in the list is also the index of the page.
    QStringList captions;
    for (int index = 0; index < count(); ++index)
        captions << tabText(index);
    TTabSheet* page = PageAt(IndexOfChoice(captions, caption));
    // RefuseInput must not return here, as the page is dereferenced next.
    if (!page)
        RefuseInput(caption);
    return *page;
}

} // namespace tavelmor
