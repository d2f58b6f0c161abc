#include "ui/controls/caption_room.h"

#include <QWidget>

#include <algorithm>
#include <iterator>

namespace tavelmor {

void KeepRoomForCaptions(Control& control, std::initializer_list<Caption> captions)
{
    QWidget& widget = control.Widget();
    int widest = 0;
    // Measured as the control itself draws each, in its own font and with its own margins.
    for (auto caption = std::rbegin(captions); caption != std::rend(captions); ++caption) {
        control.SetCaption(*caption);
        widest = std::max(widest, widget.sizeHint().width());
    }
    widget.setMinimumWidth(widest);
}

} // namespace tavelmor
