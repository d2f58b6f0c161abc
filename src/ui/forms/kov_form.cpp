#include "ui/forms/kov_form.h"

#include "core/lib/desktop.h"
#include "core/lib/lookup.h"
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
    const QString chosen = LookupResultText() = FormCommandHandler::Run(FormCommand::AccountLookup, *this);
    // The spreadsheet import writes into its preview; elsewhere the plain grid takes no code from the lookup, while
    // the grids built on it do.
    if (ClassName() == "TfrmKovExcelImport")
        RehberValueYaz(chosen.trimmed());
    else if (active != "TStrGrid")
        RehberValueYaz(chosen);
}

void TKovForm::LookUpSubCode(KeyStroke& key)
{
    const QString code = ActiveControl() ? ActiveControl()->Text().trimmed() : QString();
    if (code.isEmpty())
        return;
    key.Handled = true;
    {
        const BusyCursor busy;
        FormCommandHandler::Run(FormCommand::SubCodeLookup, *this, code);
    }
    // The lookup only shows the sub-codes; the code comes back without its blanks.
    RehberValueYaz(code);
}

TFormChild::TFormChild(const ProgramContext& context) : TKovForm(context) {}

} // namespace tavelmor
