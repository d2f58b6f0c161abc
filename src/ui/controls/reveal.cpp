/*
 * Activates the tab pages that enclose a control, from the innermost outwards, and only then
 * focuses it; AbortAt does so before it calls Abort.
 */
#include "ui/controls/reveal.h"

#include "platform/errors.h"
#include "platform/widgets/pages.h"

namespace tavelmor {

void Reveal(Control& control)
{
    for (QWidget* parent = control.Widget().parentWidget(); parent; parent = parent->parentWidget()) {
        if (auto* page = dynamic_cast<TTabSheet*>(parent))
            page->PageControl()->SetActivePage(*page);
    }
    control.SetFocus();
}

void AbortAt(Control& control)
{
    Reveal(control);
    Abort();
}

} // namespace tavelmor
