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

} // namespace tavelmor
