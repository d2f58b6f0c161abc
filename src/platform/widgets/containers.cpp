/*
 * Passes the enabled state of panels and group boxes on to the controls directly on them, and
 * marks these two and the frame as containers.
 */
#include "platform/widgets/containers.h"

namespace tavelmor {
namespace {

void EnableChildren(const QWidget& parent, bool enabled)
{
    // A nested panel or group box passes the state further through its own `SetEnabled`; controls
    // below a plain widget are not reached.
    for (const QWidget* child : parent.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (Control* control = Control::Of(child))
            control->SetEnabled(enabled);
    }
}

} // namespace

TPanel::TPanel() : Control(this) {}

void TPanel::SetEnabled(bool enabled)
{
    Control::SetEnabled(enabled);
    EnableChildren(*this, enabled);
}

bool TPanel::IsContainer() const
{
    return true;
}

TGroupBox::TGroupBox(const Caption& caption) : Control(this)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setTitle(TakeCaption(caption));
}

QString TGroupBox::GetCaption() const
{
    return title();
}

void TGroupBox::SetCaption(const Caption& caption)
{
    setTitle(TakeCaption(caption));
}

void TGroupBox::SetEnabled(bool enabled)
{
    Control::SetEnabled(enabled);
    EnableChildren(*this, enabled);
}

bool TGroupBox::IsContainer() const
{
    return true;
}

// Bases are destroyed in reverse order, so `ComponentOwner` deletes the frame's components while
// its widget still exists.
TFrame::TFrame() : Control(this), ComponentOwner(this) {}

bool TFrame::IsContainer() const
{
    return true;
}

} // namespace tavelmor
