#pragma once

#include "platform/message_box.h"

#include <QDialog>

class QDialogButtonBox;

namespace tavelmor {

/// The window of a message box. Its text is never read as markup, since it often quotes what somebody typed.
class MessageDialog : public QDialog {
public:
    explicit MessageDialog(const Notice& notice);

    /// Shows it modally. Escape, or closing the window, gives the answer that does least.
    Answer Run();

private:
    void AddAnswer(const QString& caption, Answer answer);
    void AddHelp(const QString& helpFile);
    QWidget* AddDetails(const QString& details);

    QDialogButtonBox* buttons_;
    Answer answer_ = Answer::None;
};

} // namespace tavelmor
