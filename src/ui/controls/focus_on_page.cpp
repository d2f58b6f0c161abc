#include "ui/controls/focus_on_page.h"

#include "platform/errors.h"
#include "platform/message_box.h"
#include "platform/widgets/pages.h"

namespace tavelmor {

void FocusOnItsPage(Control& control)
{
    for (QWidget* parent = control.Widget().parentWidget(); parent; parent = parent->parentWidget()) {
        if (auto* page = dynamic_cast<TTabSheet*>(parent))
            page->PageControl()->SetActivePage(*page);
    }
    control.SetFocus();
}

void AbortAt(Control& control)
{
    FocusOnItsPage(control);
    Abort();
}

void RefuseAt(Control& control, const Caption& why)
{
    Warn(why);
    AbortAt(control);
}

} // namespace tavelmor
