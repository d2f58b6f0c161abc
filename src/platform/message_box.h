#pragma once

#include "platform/messages.h"

#include <QString>

namespace tavelmor {

enum class MessageKind {
    Question = 1, ///< Yes, No, Cancel.
    Information = 2,
    YesNo = 4,
    Error = 16,
    Warning = 32,
    Remark = 64,
    WithHelp = 100, ///< Information, with the caller's help file in place of the application's.
};

enum class Answer { None = -1, Ok = 1, Cancel = 2, Yes = 6, No = 7 };

/// Shows a message box and waits for its answer. From a worker the box is shown by the main thread, which must
/// therefore not be blocked waiting for that worker.
Answer MesajGoster(const Caption& text, MessageKind kind = MessageKind::Information, const QString& helpFile = {});

/// A yes-or-no question; true for yes.
bool Ask(const Caption& question);
/// Aborts silently unless the answer is yes.
void AskOrAbort(const Caption& question);
void Tell(const Caption& text);
void Warn(const Caption& text);
/// Shows the text, then aborts silently.
[[noreturn]] void TellAndAbort(const Caption& text, MessageKind kind = MessageKind::Information);

/// One message box.
struct Notice {
    QString text;
    MessageKind kind = MessageKind::Information;
    /// Number 0 for plain text.
    Message source = {};
    /// Technical lines of an error, shown on request.
    QString details = {};
    QString helpFile = {};

    bool IsQuestion() const;
    /// Whether the text was made from that message, or has it as a part.
    bool Holds(Message message) const;
};

/// Whatever shows message boxes: dialogs by default (standard error without a QApplication), a script in tests.
class MessagePresenter {
public:
    virtual ~MessagePresenter();
    /// Always called on the main thread.
    virtual Answer Present(const Notice& notice) = 0;
};

/// Returns the previous presenter. Null stands for the default; the caller keeps ownership.
MessagePresenter* SetMessagePresenter(MessagePresenter* presenter);
/// Hands a notice to the presenter, from any thread.
Answer PresentNotice(const Notice& notice);
/// The help file that boxes of every kind but `WithHelp` offer. None by default.
void SetApplicationHelpFile(const QString& path);

} // namespace tavelmor
