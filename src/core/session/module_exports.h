#pragma once

// What libtavelmor.so exports. The module defines them; a host, which does not link the module, resolves each by name,
// `decltype(&InitDll)`, and calls it on its main thread. What a program raises leaves the call.

#include <QString>

class QWidget;

namespace tavelmor {

class TBasGFrmDM;
class TBasisClass;

extern "C" {

/// Attaches the host's session to the thread, and makes the main data module unless there is one.
void InitDll(TBasisClass* session, int module);

/// Stores the menu, as this user may see it, where `LoadProgramList` (ui/forms/program_menu.h) finds it. Returns 1.
int GetProgramList(TBasisClass* session, int module);

/// Runs a program of the menu, or with `userDefined` one of the user-defined programs. A modal one has ended by then.
void ProgramCalistir(TBasisClass* session, int module, int program, bool userDefined);

/// Runs a report with a saved draft, showing nothing, and writes it to `fileName`; `kind` is a `ReportOutput`.
/// `result` receives the file name, and is left alone when the program is no report or does not open.
void RaporCalistir(TBasisClass* session, int module, int program, int draft, int kind, const QString& fileName,
                   QString& result);

/// Frees the main data module, and with it all windows. The session must still be there.
void ModulKapat();

/// Part of every module's interface; this one has nothing to run apart from its programs.
void ModulCalistir();

bool KovrelDLLCanUnLoad();

/// Whether a worker that gathers the VUK 431 electronic records still runs. Attaches no session and takes no lock.
bool CheckVUK431ThreadRunning();

/// Opens the account card, on the account when a code is given. `owner` may be null.
void SabitKartAc(const QString& accountCode, TBasGFrmDM* owner);

/// Opens voucher entry at the latest posting of the document with that integration key.
void OpenVoucherEntryFrm(const QString& integrationKey);

// For a host that uses the module's menu and main window as they are.

/// A line "caption=name" for each program that the user may run.
void GetActiveProgramList(QString* list);
/// Runs the menu item of that name.
void OpenModulProgram(const QString& itemName);
void CloseActiveModulForm();
/// Null when there is no main window.
QWidget* GetMainformHandle();
void DoNotShowMainForm();

} // extern "C"

} // namespace tavelmor
