/*
 * Keeps a growing row of text panels in a status bar, one of which stretches. Panels are made on
 * demand by SetPanelText, which the other setters use to reach an index that does not exist yet.
 * Changing the wide panel lays the whole row out again. The layout direction follows the window
 * except on one named window, where it is held left to right.
 */
#include "ui/controls/status_bar.h"

#include "platform/widgets/focus.h"

#include <QEvent>
#include <QLabel>

namespace tavelmor {

namespace {

/// The commercial document window, whose layout is fixed.
bool OnFixedWindow(const QWidget& bar)
{
    return WindowNameOf(bar) == "TGnlFatFrm";
}

} // namespace

TKovStatusBar::TKovStatusBar() : Control(this)
{
    setSizeGripEnabled(false);
    SetPanelText(0, {});
}

QString TKovStatusBar::Text() const
{
    return PanelText(0);
}

void TKovStatusBar::SetText(const QString& text)
{
    SetPanelText(0, text);
}

QString TKovStatusBar::PanelText(int index) const
{
    return index >= 0 && index < std::ssize(panels_) ? panels_[index]->text() : QString();
}

void TKovStatusBar::SetPanelText(int index, const QString& text)
{
    // Writing panel 2 of an empty bar makes panels 0, 1 and 2. A negative index makes none, and
    // at() below throws.
    while (std::ssize(panels_) <= index) {
        auto* panel = new QLabel;
        panel->setTextFormat(Qt::PlainText);
        const bool wide = std::ssize(panels_) == wide_;
        // A long message is cut; it does not widen the window.
        if (wide)
            panel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        addWidget(panel, wide ? 1 : 0);
        panels_.push_back(panel);
    }
    panels_.at(index)->setText(text);
}

void TKovStatusBar::SetWidePanel(int index)
{
    // The panel must exist before Arrange gives it the stretch.
    if (std::ssize(panels_) <= index)
        SetPanelText(index, {});
    wide_ = index;
    Arrange();
}

void TKovStatusBar::FitPanelTo(int index, const QString& text)
{
    if (std::ssize(panels_) <= index)
        SetPanelText(index, {});
    QLabel* panel = panels_[index];
    panel->setMinimumWidth(panel->fontMetrics().horizontalAdvance(text) + 2 * panel->margin() + 4);
}

void TKovStatusBar::Arrange()
{
    // QStatusBar cannot change the stretch of a widget it holds, so the panels are taken out and
    // added again in the same order.
    for (QLabel* panel : panels_)
        removeWidget(panel);
    for (int i = 0; i < std::ssize(panels_); ++i) {
        QLabel* panel = panels_[i];
        panel->setSizePolicy(i == wide_ ? QSizePolicy::Ignored : QSizePolicy::Preferred, QSizePolicy::Preferred);
        addWidget(panel, i == wide_ ? 1 : 0);
        // removeWidget hides the widget it takes out.
        panel->show();
    }
}

void TKovStatusBar::FlipChildren()
{
    if (!OnFixedWindow(*this))
        setLayoutDirection(IsFlipped() ? Qt::LeftToRight : Qt::RightToLeft);
}

void TKovStatusBar::changeEvent(QEvent* event)
{
    QStatusBar::changeEvent(event);
    // The bar goes with its window when that is mirrored, unless the window is the fixed one.
    if (event->type() == QEvent::LayoutDirectionChange && isRightToLeft() &&
        !testAttribute(Qt::WA_SetLayoutDirection) && OnFixedWindow(*this))
        setLayoutDirection(Qt::LeftToRight);
}

bool TKovStatusBar::IsFlipped() const
{
    return isRightToLeft();
}

} // namespace tavelmor
