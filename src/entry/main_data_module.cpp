/*
 * Builds the module's program menu and starts its programs from the program table. The settings
 * are reloaded first, because the gates read them; items with table entries then get their click
 * handler, the gates are applied, and the generated menus come last. A click ends in `RunProgram`,
 * which opens the window of the first entry whose condition holds.
 */
#include "entry/main_data_module.h"

#include "core/lib/accounting_settings.h"
#include "core/session/modules.h"
#include "core/session/session.h"
#include "entry/menu_gates.h"
#include "entry/program_conditions.h"
#include "entry/program_table.h"
#include "platform/errors.h"
#include "ui/forms/form_registry.h"

#include <QScopeGuard>

namespace tavelmor {

TTavMainForm::TTavMainForm(bool onlyForMenu) : TBasGFrmDM(nmTavelmor, onlyForMenu)
{
    Name = "TavMainForm";
    ReloadTavSettings();
    TuzoMenu.Items = DesignedMenu();
    TuzoMenu.ForEach([this](ProgramMenuItem& item) {
        const int program = ParseMenuItemName(item.Name).program;
        if (ProgramEntries(program).isEmpty())
            return;
        captions_[program] = item.Caption;
        item.OnClick = [this, program] { return RunProgram(program); };
    });
    ApplyMenuGates(TuzoMenu);
    // The parameters button may what the parameters' own item may.
    const ProgramMenuItem& parameters = *TuzoMenu.Find("ParametreKaytlar1__12__1");
    parbtn = {.Item = parameters.Name, .Caption = parameters.Caption, .Enabled = parameters.Enabled};
    AddGeneratedMenus(TuzoMenu, KovrelModul());
}

ProgramContext TTavMainForm::ContextOfProgram(int program) const
{
    const QList<ProgramEntry> entries = ProgramEntries(program);
    ProgramContext context = entries.isEmpty() ? TBasGFrmDM::ContextOfProgram(program) : entries.first().context;
    context.caption = captions_.value(program);
    return context;
}

void RestoreActiveWindowNumbers()
{
    if (const TBasisKovForm* active = TBasisKovForm::Active())
        active->SetLocalMPNoToGlobal();
}

TBasisKovForm* TTavMainForm::RunProgram(int program, const QString& argument) const
{
    const auto restoreNumbers = qScopeGuard(&RestoreActiveWindowNumbers);
    // The entry is a copy, so the caption and argument set below never reach the table.
    for (ProgramEntry entry : ProgramEntries(program)) {
        // Set before the condition is tested, since right checks go by the session's numbers.
        Session().SetModulNo(entry.context.module);
        Session().SetProgramNo(entry.context.program);
        // An entry without a window is passed over before its condition is tested, so it puts no
        // question to the user.
        if (entry.window.isEmpty() || !ConditionHolds(entry.condition, program))
            continue;
        entry.context.caption = captions_.value(program);
        if (!argument.isEmpty())
            entry.context.argument = argument;
        const ProgramRegistration* registration = ProgramRegistration::Find(entry.window);
        if (!registration)
            RaiseUnavailable(entry.context.caption);
        return registration->Run(entry.context, entry.modal);
    }
    // No entry applied, so callers must expect null.
    return nullptr;
}

} // namespace tavelmor
