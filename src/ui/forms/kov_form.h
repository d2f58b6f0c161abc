#pragma once

// All that a window's source needs besides its controls: the bases, the layout builder and the registry.

#include "platform/widgets/layout.h"
#include "ui/forms/base_form.h"
#include "ui/forms/form_registry.h"

namespace tavelmor {

/// The base of dialogs. It adds the lookup keys: F2, Ctrl+B, Ctrl+R and Ctrl+T (`RunLookupKeys`).
class TKovForm : public TBasisKovForm {
public:
    explicit TKovForm(const ProgramContext& context = {});

protected:
    void PreviewKey(KeyStroke& key) override;
};

/// The base of program windows, which stay open beside others in the host's window area.
class TFormChild : public TKovForm {
public:
    explicit TFormChild(const ProgramContext& context = {});

protected:
    /// Call first on leaving a record's code: a stored row being changed is saved before the code typed over its own
    /// shows another row or begins a new one, which would drop the change. The code typed names the row to go to, not
    /// a new code for this one. A save refused stays on the row. False when the code left is the changed row's own:
    /// the row is not looked for again, which would show it as stored; a row that holds no change is.
    bool SaveChangedRow(TXQuery& query, const QString& codeField, Control& codeEdit);
    /// Call next: a new row that the code `begun` began, and that was typed into, is saved under that code before
    /// `code`, typed over it, shows another row or begins one, which would else take the other code and keep what was
    /// typed for the one row as the other's. `own` names the fields that beginning the row set; a row with nothing
    /// else typed into it is not kept.
    void SaveBegunRow(TXQuery& query, const QString& codeField, const QString& begun, const QString& code,
                      const QStringList& own);
    /// As `SaveBegunRow`, naming instead the fields that the user types: every other is the row's own, as are the
    /// columns that a save refused has stamped into it. The focus stays where the user has gone on to from the code,
    /// where saving would put it back.
    void SaveTypedBegunRow(TXQuery& query, const QString& codeField, const QString& begun, const QString& code,
                           const QStringList& typed);
};

} // namespace tavelmor
