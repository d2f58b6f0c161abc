#pragma once

#include "ui/forms/program_context.h"
#include "ui/forms/program_menu.h"

#include <QList>

namespace tavelmor {

/// One line of programs.txt.
struct ProgramEntry {
    int program = 0;
    /// The registered name of its window or routine; empty for a program that opens nothing.
    QString window;
    bool modal = false;
    QString condition;
    ProgramContext context;
};

/// The lines of one program, in their order.
QList<ProgramEntry> ProgramEntries(int program);

/// The items of menu.txt with their captions, before rights and parameters have their say, and without handlers.
std::vector<ProgramMenuItem> DesignedMenu();

} // namespace tavelmor
