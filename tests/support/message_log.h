#pragma once

#include "platform/message_box.h"

#include <QList>
#include <QStringList>

#include <functional>

namespace tavelmor {

/// Takes the place of the message boxes while it lives: keeps notices until they are claimed, and answers questions.
class MessageLog : public MessagePresenter {
public:
    /// `fail` hears of a question that has no answer, and of a message that the catalogue lacks.
    explicit MessageLog(std::function<void(const QString&)> fail);
    ~MessageLog() override;
    MessageLog(const MessageLog&) = delete;
    MessageLog& operator=(const MessageLog&) = delete;

    /// Answers are used in the order given.
    void AnswerNext(Answer answer) { answers << answer; }
    /// Claims the oldest notice if it holds that message, or that text.
    bool Told(const Caption& expected);

    Answer Present(const Notice& notice) override;

    QList<Notice> unclaimed;
    QList<Notice> questions;
    QList<Answer> answers;
    /// How many answers questions have taken so far.
    int answered = 0;
    /// Runs once, as the next question is asked and before it is answered: what another station does while the box
    /// stands open.
    std::function<void()> whileAsked;
    /// Each notice and question is also shown as a box that holds the keyboard until it closes by itself, as a user's
    /// would; a notice that comes while one is open is only kept.
    bool boxes = false;
    /// Where the next boxes leave a picture of themselves as they open, in turn.
    QStringList pictures;
    /// A box is open, or the window under it has only just taken the keyboard back: the code that showed the box has
    /// not gone on yet, and nobody could type.
    bool Showing() const { return showing_; }

private:
    void ShowBox(const Notice& notice);

    std::function<void(const QString&)> fail_;
    bool showing_ = false;
    MessagePresenter* previous_;
    std::function<void(Message)> previousMissing_;
};

/// By number where `expected` is a message, else as a part of the text.
bool NoticeHolds(const Notice& notice, const Caption& expected);
/// The text on one line, with its number and its details, for a test's report.
QString Describe(const Notice& notice);
/// A text that shows a database's or a program's own error, not one written for the user.
bool IsRaw(const QString& text);
/// Whether the notice shows a statement, in its line or its folded details: statements belong to the trace only.
bool ShowsStatement(const Notice& notice);

} // namespace tavelmor
