#include "ui/forms/kov_form.h"

#include "ui/forms/lookup_keys.h"

namespace tavelmor {

TKovForm::TKovForm(const ProgramContext& context) : TBasisKovForm(context) {}

void TKovForm::PreviewKey(KeyStroke& key)
{
    TBasisKovForm::PreviewKey(key);
    RunLookupKeys(*this, key);
}

TFormChild::TFormChild(const ProgramContext& context) : TKovForm(context) {}

} // namespace tavelmor
