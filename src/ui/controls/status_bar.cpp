#include "ui/controls/status_bar.h"

#include "platform/widgets/focus.h"

#include <QLabel>

namespace tavelmor {

TKovStatusBar::TKovStatusBar() : Control(this)
{
    setSizeGripEnabled(false);
    setLayoutDirection(Qt::LeftToRight);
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
    while (std::ssize(panels_) <= index) {
        auto* panel = new QLabel;
        panel->setTextFormat(Qt::PlainText);
        // A long message is cut; it does not widen the window.
        if (panels_.empty())
            panel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        addWidget(panel, panels_.empty() ? 1 : 0);
        panels_.push_back(panel);
    }
    panels_.at(index)->setText(text);
}

void TKovStatusBar::FlipChildren()
{
    if (WindowNameOf(*this) != "TGnlFatFrm")
        setLayoutDirection(IsFlipped() ? Qt::LeftToRight : Qt::RightToLeft);
}

bool TKovStatusBar::IsFlipped() const
{
    return isRightToLeft();
}

} // namespace tavelmor
