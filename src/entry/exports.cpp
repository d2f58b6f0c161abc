#include "core/session/module_exports.h"

#include "core/lib/menu_rights.h"
#include "core/session/host.h"
#include "core/session/modules.h"
#include "core/session/session.h"
#include "entry/main_data_module.h"
#include "ledger/vouchers/voucher_form.h"
#include "ledger/vouchers/voucher_guards.h"
#include "ledger/vuk431/e_record_director.h"
#include "platform/errors.h"
#include "ui/forms/base_form.h"
#include "ui/forms/unattended_report.h"

#include <QScopeGuard>
#include <QScopedValueRollback>

namespace tavelmor {

namespace {

namespace msg {
constexpr Message ProgramYetkisiYok{-304};
}

constexpr int userDefinedModule = 5000;
constexpr int accountCardProgram = 2;

TTavMainForm* ExistingMainForm()
{
    return dynamic_cast<TTavMainForm*>(TBasGFrmDM::Current());
}

TTavMainForm& Enter(TBasisClass* session, int module)
{
    AttachSession(session);
    Session().SetModulNo(module);
    // It keeps itself as the thread's current one, until ModulKapat.
    return ExistingMainForm() ? *ExistingMainForm() : *new TTavMainForm;
}

} // namespace

void InitDll(TBasisClass* session, int module)
{
    Enter(session, module);
}

int GetProgramList(TBasisClass* session, int module)
{
    AttachSession(session);
    return SaveProgramList(TTavMainForm(true).TuzoMenu, module);
}

void ProgramCalistir(TBasisClass* session, int module, int program, bool userDefined)
{
    // A program of another module, which this one does not hold, only tells so: the open window's saves go on under
    // its own module's rights.
    const auto restoreNumbers = qScopeGuard(&RestoreActiveWindowNumbers);
    Enter(session, module).MenuProgramCalistir(userDefined ? userDefinedModule : module, program);
}

void RaporCalistir(TBasisClass* session, int module, int program, int draft, int kind, const QString& fileName,
                   QString& result)
{
    if (kind < int(ReportOutput::Xls) || kind > int(ReportOutput::NavigatorReport))
        RaiseWarning(QString("Bilinmeyen rapor çıktısı türü: %1").arg(kind));
    const auto restoreNumbers = qScopeGuard(&RestoreActiveWindowNumbers);
    TTavMainForm& main = Enter(session, module);
    const QScopedValueRollback noScripts(Session().ScriptSystemActive, false);
    const QScopedValueRollback reportMode(main.FromRaporCalistir, true);
    // Nobody could close the windows of this run, since nobody sees them.
    const auto closeWindows = qScopeGuard([&main] {
        for (TBasisKovForm* window : main.OpenFormList()) {
            if (window->IsRaporModu())
                Guarded([window] { window->Close(); });
        }
    });
    // A program that the user may not run is refused in the words of the right, as from a window's button.
    if (auto* report = dynamic_cast<IReportDraftForm*>(OpenProgram(program, module))) {
        RaporTaslagiCalistir(*report, draft, ReportOutput(kind), fileName);
        result = fileName;
    }
}

void ModulKapat()
{
    delete ExistingMainForm();
}

void ModulCalistir() {}

bool KovrelDLLCanUnLoad()
{
    return true;
}

bool CheckVUK431ThreadRunning()
{
    return VUK431ThreadsRunning();
}

void OpenVoucherEntryFrm(const QString& integrationKey)
{
    if (auto* window = OpenProgram<TTavYevForm>(kVoucherProgram))
        window->OpenPostingOf(integrationKey);
}

void SabitKartAc(const QString& accountCode, TBasGFrmDM* owner)
{
    auto* main = owner ? dynamic_cast<TTavMainForm*>(owner) : ExistingMainForm();
    if (main && FindProgramMenuItem(main->TuzoMenu, {nmTavelmor, accountCardProgram}))
        main->RunProgram(accountCardProgram, accountCode);
}

void GetActiveProgramList(QString* list)
{
    list->clear();
    TTavMainForm* main = ExistingMainForm();
    if (!main)
        return;
    // The programs of the records, operations and reports menus; the user-defined programs are the host's own.
    for (const char* menu : {"Kayit_Mi", "Islemler_Mi", "StandartRaporlar_Mi"}) {
        main->TuzoMenu.Find(menu)->ForEach([list](const ProgramMenuItem& item) {
            if (item.Enabled && item.Visible && GetMenuItemProgramLevel(item.Name) == 2)
                *list += item.Caption + "=" + item.Name + "\r\n";
        });
    }
}

void OpenModulProgram(const QString& itemName)
{
    TTavMainForm* main = ExistingMainForm();
    const ProgramMenuItem* item = main ? main->TuzoMenu.Find(itemName) : nullptr;
    if (!item)
        RaiseWarning(QString(itemName + " programı için geçersiz nesne tipi kullanıldı"));
    // A submenu that carries a program is enabled by any of its items; the right is that of the program's own item.
    const bool submenuProgram = item->OnClick && !item->Items.empty();
    if (!item->Visible || !item->Enabled ||
        (submenuProgram && !FindProgramMenuItem(*item, ParseMenuItemName(item->Name))))
        RaiseWarning(QString(msg::ProgramYetkisiYok.Text() + "\r\n\r\n" + item->Caption));
    if (!item->OnClick)
        RaiseWarning(QString(item->Caption + " program menüsü çalıştırılamadı"));
    std::function(item->OnClick)();
    if (QWidget* window = GetMainformHandle())
        window->raise();
}

void CloseActiveModulForm()
{
    if (QWidget* window = GetMainformHandle())
        window->close();
}

QWidget* GetMainformHandle()
{
    return Host().MainWindow();
}

void DoNotShowMainForm()
{
    if (QWidget* window = GetMainformHandle())
        window->hide();
}

} // namespace tavelmor
