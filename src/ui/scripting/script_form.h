#pragma once

#include "ui/forms/kov_form.h"

namespace tavelmor {

class TMemo;

/// Edits one stored script: `TfrmKovScriptForm editor(text, caption, description); if (editor.ShowModal() ==
/// ModalResult::Ok) Store(editor.Script());`. The script is kept as it is typed; nothing here runs it.
class TfrmKovScriptForm : public TKovForm {
public:
    TfrmKovScriptForm(const QString& script, const Caption& caption, const Caption& description);

    /// What the editor holds.
    QString Script() const;

private:
    TMemo& edScript;
};

} // namespace tavelmor
