/*
 * Stands in for the user in front of the message boxes by installing itself as presenter and as
 * handler of missing messages. A notice waits in a queue until a test claims it, while a question
 * takes the next prepared answer. Boxes, where wanted, really open and close themselves, and the
 * showing flag keeps a second one from opening meanwhile. The free functions below judge and
 * describe the text of a notice.
 */
#include "support/message_log.h"

#include "platform/message_dialog.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QTimer>

#include <utility>

namespace tavelmor {
namespace {

QString NumberOf(Message message)
{
    // Number 12 reads 12 for the program's own module, -12 for the general one, and the module's
    // name, a slash and 12 for another.
    if (message.module == kOwnMessageModule)
        return QString::number(message.number);
    if (message.module == kGeneralMessageModule)
        return QString::number(-message.number);
    return QString("%1/%2").arg(message.module).arg(message.number);
}

} // namespace

MessageLog::MessageLog(std::function<void(const QString&)> fail)
    : fail_(std::move(fail)),
      previous_(SetMessagePresenter(this)),
      previousMissing_(SetMissingMessageHandler([this](Message message) {
          fail_(QString("messages/tr/%1.tsv lacks message %2").arg(message.module).arg(message.number));
      }))
{
}

MessageLog::~MessageLog()
{
    // Each log puts back what it found, so nested logs must end in the reverse order of their
    // start.
    SetMissingMessageHandler(previousMissing_);
    SetMessagePresenter(previous_);
}

bool MessageLog::Told(const Caption& expected)
{
    // Only the oldest notice is compared: a match further back does not count, so a test claims
    // notices in the order they came.
    if (unclaimed.isEmpty() || !NoticeHolds(unclaimed.first(), expected))
        return false;
    unclaimed.removeFirst();
    return true;
}

Answer MessageLog::Present(const Notice& notice)
{
    // A notice is recorded before its box: what runs in the box's loop sees it already.
    if (!notice.IsQuestion()) {
        unclaimed << notice;
        if (boxes && !showing_)
            ShowBox(notice);
        return Answer::Ok;
    }
    if (boxes && !showing_)
        ShowBox(notice);
    questions << notice;
    // The step is taken out before it runs, so a question that the step itself asks does not start
    // it again. Such an inner question takes its answer first.
    if (whileAsked)
        std::exchange(whileAsked, {})();
    if (answers.isEmpty()) {
        // The failure is reported and the asking code still gets an answer, so that it can go on
        // to its end.
        fail_("a question has no answer: " + Describe(notice));
        return Answer::No;
    }
    ++answered;
    return answers.takeFirst();
}

void MessageLog::ShowBox(const Notice& notice)
{
    // Stays set through the event turns after the box too, so a notice told there opens no box of
    // its own.
    const QScopedValueRollback showing(showing_, true);
    MessageDialog box(notice);
    // The timer fires in the box's own loop, when the box is already open.
    QTimer::singleShot(0, &box, [this, &box] {
        if (!pictures.isEmpty() && !box.grab().save(pictures.takeFirst()))
            fail_("cannot write the picture of the box");
        box.accept();
    });
    box.Run();
    // The window under the box takes the keyboard back, and whatever that starts runs, before the answer is given.
    for (int turn = 0; turn < 5; ++turn)
        QCoreApplication::processEvents();
}

bool NoticeHolds(const Notice& notice, const Caption& expected)
{
    // Number 0 marks a caption that is plain text; it is looked for with runs of white space made
    // equal on both sides.
    if (expected.Source().number != 0)
        return notice.Holds(expected.Source());
    return notice.text.simplified().contains(expected.Text().simplified());
}

QString Describe(const Notice& notice)
{
    QString text = '"' + notice.text.simplified() + '"';
    if (notice.source.number != 0)
        text += " (" + NumberOf(notice.source) + ')';
    if (!notice.details.isEmpty())
        text += '\n' + notice.details;
    return text;
}

bool IsRaw(const QString& text)
{
    // The server's and its client library's words, the standard library's, Qt's, and the fallback of an error that
    // was never put into the program's words.
    static const QRegularExpression raw(
        R"((\bPG-\d)|(\bERROR:)|(FATAL)|(SQLSTATE)|(QPSQL)|(PGRES)|(\bsyntax error\b)|(violates)|(invalid input)|)"
        R"((out of range)|(value too long)|(duplicate key)|(relation ")|(column ")|(\bstd::)|(bad_alloc)|(Unable to)|)"
        R"((Beklenmeyen bir hata)|(\bQSql)|(\bnull\b))",
        QRegularExpression::CaseInsensitiveOption);
    // One hit anywhere is enough. As whole words count, "NULL" is raw but "nullable" is not.
    return raw.match(text).hasMatch();
}

bool ShowsStatement(const Notice& notice)
{
    // A marker counts only at the start of the text or after white space, and in exactly this
    // case.
    static const QRegularExpression statement(R"((^|\s)((SQL|DBQuery) : |STATEMENT:))");
    return statement.match(notice.text).hasMatch() || statement.match(notice.details).hasMatch();
}

} // namespace tavelmor
