#pragma once

#include "platform/widgets/label.h"

namespace tavelmor {

/// A line that tells what a window's run is doing, as that it waits for another station. Its text never widens or
/// moves the window: a text longer than the window is wide is cut at its end, and told whole by its tip, and the line
/// keeps its one line of room while it is hidden, so that showing it moves nothing below it.
class StatusLine : public TLabel {
public:
    StatusLine();

    void SetCaption(const Caption& caption) override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    /// The text as the line draws it at its present width.
    QString ShownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tavelmor
