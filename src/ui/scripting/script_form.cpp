/*
 * Wraps one code editor in a modal window: the constructor lays it out and fills it, and Script
 * reads the current text back whatever the modal result was, so the caller checks the result
 * first.
 */
#include "ui/scripting/script_form.h"

#include "platform/widgets/label.h"
#include "ui/controls/controls.h"
#include "ui/controls/memo.h"

namespace tavelmor {

TfrmKovScriptForm::TfrmKovScriptForm(const QString& script, const Caption& caption, const Caption& description)
    : edScript(Add<TMemo>("edScript", TMemo::Options{.Lines = 20, .Width = 90, .Code = true, .TabIndents = true}))
{
    if (!caption.IsEmpty())
        SetCaption(caption);
    Form{Add<TKovLabel>("lblAciklama", description), Grow{edScript}, OkCancel{[this] { Close(ModalResult::Ok); }}}
        .AttachTo(*this);
    edScript.SetText(script);
}

QString TfrmKovScriptForm::Script() const
{
    return edScript.Text();
}

} // namespace tavelmor
