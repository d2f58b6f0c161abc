#pragma once

// What ties any window to the rest of the suite: links to its record, its log, scheduled tasks, the form designer
// and the single sign-on.

#include "ui/links/form_link.h"

#include <QJsonObject>

#include <optional>

namespace tavelmor {

class Control;
class TBasisKovForm;

/// The link that opens the window at its current record. With `toClipboard` a valid one is put there as
/// "kovrelapp://...", and the user is told.
TKovFormLink GenerateLink(TBasisKovForm& window, bool toClipboard);
/// Opens the log report of the current record.
void LogAc(TBasisKovForm& window);
/// The same for a window that shows the records of another program.
void LogAc(TBasisKovForm& window, int module, int program);

/// A window whose work can be scheduled derives from this too.
class IKovrelScheduleTask {
public:
    virtual ~IKovrelScheduleTask() = default;
};

struct TaskScheduler {
    static constexpr const char* kServiceName = "Zamanlanmış görevler";
    virtual ~TaskScheduler() = default;
    /// True when the user has stored the task.
    virtual bool AddTask(TBasisKovForm& window, const QJsonObject& task) = 0;
};

bool isSchedulerForm(const TBasisKovForm& window);
/// Hands the task to the scheduler, and closes the window when it was taken. Nothing for other windows.
void GenerateSchedulerTask(TBasisKovForm& window, const QJsonObject& task);

struct FormDesigns {
    static constexpr const char* kServiceName = "Form tasarımı";
    virtual ~FormDesigns() = default;
    /// Nothing when the window's design does not mention the control.
    virtual std::optional<bool> DesignedEnabled(const TBasisKovForm& window, const QString& control) = 0;
};

/// The state that a control should get: `active`, unless the user's design of the window says otherwise.
bool SetKovrelVCLEnabled(const TBasisKovForm& window, const Control& control, bool active);

/// When the single sign-on no longer knows the user, says so, closes the window and returns false.
bool CheckUserSessionActive(TBasisKovForm& window);

} // namespace tavelmor
