#include "ui/forms/kov_form.h"

#include "core/session/host.h"
#include "ui/forms/form_extensions.h"

namespace tavelmor {

TKovForm::TKovForm(const ProgramContext& context) : TBasisKovForm(context) {}

void TKovForm::PreviewKey(KeyStroke& key)
{
    TBasisKovForm::PreviewKey(key);
    if (key.Handled || key.Modifiers.testFlag(Qt::AltModifier))
        return;
    if (!key.Modifiers.testFlag(Qt::ControlModifier)) {
        if (key.Key == Qt::Key_F2)
            LookUpAccount(key);
    } else if (key.Key == Qt::Key_B) {
        LookUpSubCode(key);
    } else if (key.Key == Qt::Key_R) {
        ChooseReferenceCode();
    } else if (key.Key == Qt::Key_T) {
        Host().EntegreTarihi();
    }
}

void TKovForm::LookUpAccount(KeyStroke& key)
{
    const QString active = ActiveControl() ? ActiveControl()->ClassName() : QString();
    // That grid has a lookup of its own on the key.
    if (active == "TDataStrGrid")
        return;
    key.Handled = true;
    RehberValueYaz(FormCommandHandler::Run(FormCommand::AccountLookup, *this));
}

void TKovForm::LookUpSubCode(KeyStroke& key)
{
    const QString code = ActiveControl() ? ActiveControl()->Text().trimmed() : QString();
    if (code.isEmpty())
        return;
    key.Handled = true;
    const QString chosen = FormCommandHandler::Run(FormCommand::SubCodeLookup, *this, code).trimmed();
    RehberValueYaz(chosen.isEmpty() ? code : chosen);
}

TFormChild::TFormChild(const ProgramContext& context) : TKovForm(context) {}

} // namespace tavelmor
