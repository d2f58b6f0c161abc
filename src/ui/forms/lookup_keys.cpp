#include "ui/forms/lookup_keys.h"

#include "core/lib/desktop.h"
#include "core/lib/lookup.h"
#include "core/session/host.h"
#include "platform/table/table_view.h"
#include "ui/controls/lookup_button.h"
#include "ui/controls/lookup_ex_button.h"
#include "ui/forms/base_form.h"
#include "ui/forms/form_extensions.h"

namespace tavelmor {
namespace {

constexpr char kNoAccountLookup[] = "tavelmorTakesNoAccountCode";

/// Whether the grid's current cell, which is the one being edited while its editor is open, has a button that
/// chooses its value, or is a list of its own, which F2 drops down.
bool CurrentCellHasLookup(const TableView& grid)
{
    const int column = grid.CurrentColumn();
    const int record = grid.CurrentRecord();
    if (column < 0 || record < 0)
        return false;
    const TableColumn& shown = grid.ColumnAt(column);
    return shown.LookupButton() >= 0 || (shown.Type == CellType::Choice && grid.CanEditCell(column, record));
}

/// Whether the control lies within a part of the window that takes no account's code from the accounts' list.
bool TakesNoAccountCode(const Control* control)
{
    for (const QWidget* widget = control ? &control->Widget() : nullptr; widget; widget = widget->parentWidget()) {
        if (widget->property(kNoAccountLookup).toBool())
            return true;
    }
    return false;
}

/// The shown button that chooses the control's value from a list of its own, if the window has one.
TKovSpeedButton* OwnLookupButton(const TBasisKovForm& window, const Control* control)
{
    if (control == nullptr)
        return nullptr;
    for (Component* component : window.AllComponents()) {
        TKovSpeedButton* button = nullptr;
        if (auto* lookup = dynamic_cast<TRehberBtn*>(component); lookup && lookup->LUCustomEdit == control)
            button = lookup;
        else if (auto* lists = dynamic_cast<TKovLookupEx*>(component); lists && lists->LUCustomEdit == control)
            button = lists;
        if (button && button->Visible())
            return button;
    }
    return nullptr;
}

void LookUpAccount(TBasisKovForm& window, KeyStroke& key)
{
    const Control* activeControl = window.ActiveControl();
    // A field with a list of its own opens that list, as its button does: the accounts' list would write an account's
    // code into an invoice number, a title or a project code.
    if (TKovSpeedButton* button = OwnLookupButton(window, activeControl)) {
        key.Handled = true;
        if (button->isEnabled())
            button->Click();
        return;
    }
    const QString active = activeControl ? activeControl->ClassName() : QString();
    // That grid has a lookup of its own on the key; so has a cell whose button chooses its value, which F2 presses,
    // and a cell that is a list.
    // A cell whose buttons do other work (a declaration's parameter buttons) takes the accounts' code as any field.
    const auto* grid = dynamic_cast<const TableView*>(activeControl);
    if (active == "TDataStrGrid" || (grid && CurrentCellHasLookup(*grid)))
        return;
    key.Handled = true;
    // Where the code would go nowhere, the key does nothing rather than open a list whose choice is lost.
    if (TakesNoAccountCode(activeControl))
        return;
    const QString chosen = LookupResultText() = FormCommandHandler::Run(FormCommand::AccountLookup, window);
    // The spreadsheet import writes into its preview; elsewhere the plain grid takes no code from the lookup, while
    // the grids built on it do.
    if (window.ClassName() == "TfrmKovExcelImport")
        window.RehberValueYaz(chosen.trimmed());
    else if (active != "TStrGrid")
        window.RehberValueYaz(chosen);
}

void LookUpSubCode(TBasisKovForm& window, KeyStroke& key)
{
    const QString code = window.ActiveControl() ? window.ActiveControl()->Text().trimmed() : QString();
    if (code.isEmpty())
        return;
    key.Handled = true;
    {
        const BusyCursor busy;
        FormCommandHandler::Run(FormCommand::SubCodeLookup, window, code);
    }
    // The lookup only shows the sub-codes; the code comes back without its blanks.
    window.RehberValueYaz(code);
}

} // namespace

void TakeNoAccountCode(QWidget& widget)
{
    widget.setProperty(kNoAccountLookup, true);
}

void RunLookupKeys(TBasisKovForm& window, KeyStroke& key)
{
    if (key.Handled || key.Modifiers.testFlag(Qt::AltModifier))
        return;
    if (!key.Modifiers.testFlag(Qt::ControlModifier)) {
        if (key.Key == Qt::Key_F2)
            LookUpAccount(window, key);
    } else if (key.Key == Qt::Key_B) {
        LookUpSubCode(window, key);
    } else if (key.Key == Qt::Key_R) {
        window.ChooseReferenceCode();
    } else if (key.Key == Qt::Key_T) {
        Host().EntegreTarihi();
    }
}

} // namespace tavelmor
