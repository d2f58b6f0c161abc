/*
 * Shows captions and plain text, and keeps a group of labels equally wide. The group shares one
 * list of raw pointers, which a label joins when aligned and leaves when destroyed. A new caption,
 * weight or visibility invalidates every member's geometry, and the next size hint takes the
 * widest width.
 */
#include "platform/widgets/label.h"

#include <utility>

namespace tavelmor {

TLabel::TLabel(const Caption& caption) : Control(this)
{
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    TLabel::SetCaption(caption);
}

TLabel::~TLabel()
{
    // Peers dereference the list's pointers, so a destroyed label must not stay in it.
    if (aligned_)
        std::erase(*aligned_, this);
}

QString TLabel::GetCaption() const
{
    return text();
}

void TLabel::SetCaption(const Caption& caption)
{
    setText(TakeCaption(caption));
    Realign();
}

QString TLabel::Text() const
{
    // Only with a buddy does QLabel treat an ampersand as an accelerator mark.
    return buddy() ? WithoutAccelerator(text()) : text();
}

void TLabel::SetVisible(bool visible)
{
    Control::SetVisible(visible);
    Realign();
}

void TLabel::SetBold(bool bold)
{
    QFont changed = font();
    changed.setBold(bold);
    setFont(changed);
    Realign();
}

void TLabel::SetTone(Tone tone)
{
    QPalette changed = palette();
    // The Disabled colour group is left alone, so the tone does not reach a disabled label.
    changed.setColor(QPalette::Active, QPalette::WindowText, ThemeColor(tone));
    changed.setColor(QPalette::Inactive, QPalette::WindowText, ThemeColor(tone));
    setPalette(changed);
}

void TLabel::SetWordWrap(bool wrap)
{
    setSizePolicy(wrap ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Preferred);
    setWordWrap(wrap);
}

void TLabel::AlignWith(const AlignedLabels& labels)
{
    if (aligned_)
        std::erase(*aligned_, this);
    aligned_ = labels;
    aligned_->push_back(this);
    Realign();
}

QSize TLabel::sizeHint() const
{
    QSize size = QLabel::sizeHint();
    // The layout keeps the sizes that it asked its labels for until a label says that its own have changed; the others
    // of the column take this one's width, so they must say so too.
    if (const int previous = std::exchange(ownWidth_, size.width());
        aligned_ && previous >= 0 && previous != size.width()) {
        for (TLabel* other : *aligned_) {
            if (other != this)
                other->updateGeometry();
        }
    }
    if (aligned_) {
        // The qualified call measures each peer alone; the override would recurse. Own 40 with
        // visible peers 60 and 90 gives 90.
        for (const TLabel* other : *aligned_) {
            if (other->Visible())
                size.rwidth() = std::max(size.width(), other->QLabel::sizeHint().width());
        }
    }
    return size;
}

QSize TLabel::minimumSizeHint() const
{
    // Keeps a tight layout from squeezing an aligned label below the shared width.
    return aligned_ ? sizeHint() : QLabel::minimumSizeHint();
}

void TLabel::Realign()
{
    if (aligned_) {
        for (TLabel* label : *aligned_)
            label->updateGeometry();
    }
}

} // namespace tavelmor
