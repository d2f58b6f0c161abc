#pragma once

#include <QString>

namespace tavelmor {

class TBasisKovForm;

/// What a window is opened for. The menu fills it from the program table; a dialog takes the default, `{}`, and so
/// belongs to the program that is running.
struct ProgramContext {
    /// -1 stands for the session's current number.
    int module = -1;
    int program = -1;
    /// The window that this one goes with; null for the main data module.
    TBasisKovForm* owner = nullptr;
    /// The window's caption, unless it sets its own.
    QString caption = {};
    /// The key of a report's saved criteria and drafts.
    QString reportId = {};
    /// Tells apart the programs that share a window: "700" or "600" for the reflection vouchers.
    QString argument = {};
    /// The module whose messages caption the window's controls; -1 for the window's own.
    int messageModule = -1;
    /// The form designer may customise the window.
    bool designer = false;
};

} // namespace tavelmor
