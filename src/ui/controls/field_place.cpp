/*
 * Describes a control by walking from it outward through its parents until a captioned box or a
 * page gives the place.
 */
#include "ui/controls/field_place.h"

#include "platform/messages.h"
#include "platform/widgets/containers.h"
#include "platform/widgets/pages.h"

namespace tavelmor {

namespace msg {
constexpr Message BolumdekiAlan{9751};
constexpr Message SayfadakiAlan{9752};
constexpr Message TekAlan{9753};
} // namespace msg

QString FieldCaption(const Control& control)
{
    const Control* label = control.CompanionLabel();
    // The accelerator mark is taken out, since in a message it would show as a stray character.
    return label ? WithoutAccelerator(label->GetCaption()).trimmed() : QString();
}

QString FieldPlace(const Control& control)
{
    QString caption = FieldCaption(control);
    if (caption.isEmpty())
        caption = control.Name();
    // The nearest box names whose field it is; a field outside any box is found by its page.
    for (const QWidget* parent = control.Widget().parentWidget(); parent; parent = parent->parentWidget()) {
        // A box without a caption is passed over. A page ends the search, so a box around the
        // whole page is not named.
        if (const auto* box = dynamic_cast<const TGroupBox*>(parent); box && !box->GetCaption().isEmpty())
            return msg::BolumdekiAlan.Format(WithoutAccelerator(box->GetCaption()), caption).Text();
        if (const auto* page = dynamic_cast<const TTabSheet*>(parent))
            return msg::SayfadakiAlan.Format(WithoutAccelerator(page->GetCaption()), caption).Text();
    }
    // Neither box nor page was met, so the caption or name stands alone.
    return msg::TekAlan.Format(caption).Text();
}

} // namespace tavelmor
