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
};

} // namespace tavelmor
