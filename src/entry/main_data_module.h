#pragma once

#include "ui/forms/data_module.h"

#include <QHash>

namespace tavelmor {

/// The accounting module's main data module: it reads the module's parameters, and builds and runs the program menu.
/// The menu is settled here; changed rights and parameters show in the next one that is made.
class TTavMainForm : public TBasGFrmDM {
public:
    explicit TTavMainForm(bool onlyForMenu = false);

    ProgramContext ContextOfProgram(int program) const override;
    /// What a click on the program's item does. An `argument` replaces that of the program table.
    TBasisKovForm* RunProgram(int program, const QString& argument = {}) const;

private:
    QHash<int, QString> captions_;
};

/// Rights are checked against the session's numbers: those of a program while it starts, then again those of the
/// active window, whatever module the program was of and whether or not it opened a window.
void RestoreActiveWindowNumbers();

} // namespace tavelmor
