#include "ui/controls/focus_on_page.h"

#include "platform/errors.h"
#include "platform/message_box.h"
#include "platform/widgets/pages.h"
#include "ui/controls/fold_headers.h"

namespace tavelmor {

namespace {

/// Unfolds the area, if a header beside it has folded it away; the user's own choice of folding stays as it was kept.
void UnfoldArea(QWidget& area)
{
    if (!area.isHidden() || !area.parentWidget())
        return;
    // The bands declare no meta-object of their own, so Qt's search by type would take every widget for one.
    for (QObject* child : area.parentWidget()->children()) {
        if (auto* header = dynamic_cast<TFoldHeader*>(child); header && &header->OwnedPanel().Widget() == &area)
            return header->SetIsPnlExpand(true);
    }
}

} // namespace

void FocusOnItsPage(Control& control)
{
    for (QWidget* parent = control.Widget().parentWidget(); parent; parent = parent->parentWidget()) {
        if (auto* page = dynamic_cast<TTabSheet*>(parent))
            page->PageControl()->SetActivePage(*page);
        UnfoldArea(*parent);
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
