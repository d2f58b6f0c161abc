/*
 * A label that reacts to the mouse: `event` underlines an enabled link under the pointer and turns
 * a left click into `Click`, which fires the events in order.
 */
#include "ui/controls/link_label.h"

#include "platform/errors.h"

#include <QMouseEvent>

namespace tavelmor {

TKovLabel::TKovLabel(const Caption& caption) : TLabel(caption) {}

bool TKovLabel::KovFormLinkEnabled() const
{
    return link_;
}

void TKovLabel::SetKovFormLinkEnabled(bool enabled)
{
    link_ = enabled;
    setCursor(enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (enabled)
        SetTone(Tone::Accent);
    else
        setPalette({});
}

void TKovLabel::Click()
{
    OnClick();
    if (!link_ || !OnKovlinkExecute)
        return;
    OnKovlinkExecute();
    if (KovFormLink)
        KovFormLink();
}

bool TKovLabel::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::Leave: {
        QFont changed = font();
        // Leaving removes the underline even if the link was switched off meanwhile.
        changed.setUnderline(link_ && isEnabled() && event->type() == QEvent::Enter);
        setFont(changed);
        break;
    }
    case QEvent::MouseButtonPress: return isEnabled();
    case QEvent::MouseButtonRelease:
        // The button must come up inside the label, so the user can still drag off it to call the
        // click off.
        if (const auto* mouse = static_cast<QMouseEvent*>(event);
            isEnabled() && mouse->button() == Qt::LeftButton && rect().contains(mouse->pos()))
            Guarded([this] { Click(); });
        return true;
    default: break;
    }
    return TLabel::event(event);
}

} // namespace tavelmor
