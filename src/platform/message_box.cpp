/*
 * Turns a caption into a notice and gets an answer to it on the application thread. The short
 * helpers go through `MesajGoster`, which fills a `Notice` for `PresentNotice`; that runs
 * `PresentHere` on the right thread and carries the answer back. The presenter and the
 * application's help file are shared by the whole process.
 */
#include "platform/message_box.h"

#include "platform/application_thread.h"
#include "platform/errors.h"
#include "platform/hook.h"
#include "platform/message_dialog.h"

#include <QApplication>

#include <atomic>
#include <cstdio>

namespace tavelmor {
namespace {

std::atomic<MessagePresenter*> presenter = nullptr;
Hook<QString> applicationHelpFile;

Answer PresentHere(const Notice& notice)
{
    // Read once into a local, so that a replacement between the test and the call cannot make the
    // pointer null.
    if (MessagePresenter* chosen = presenter)
        return chosen->Present(notice);
    // The cast also gives null for an application object without widgets, or for none at all.
    if (dynamic_cast<QApplication*>(QCoreApplication::instance()))
        return MessageDialog(notice).Run();
    std::fprintf(stderr, "%s\n", qUtf8Printable(notice.text));
    // `Ask` takes this for a no, so `AskOrAbort` aborts when nobody can be asked.
    return Answer::None;
}

} // namespace

Answer MesajGoster(const Caption& text, MessageKind kind, const QString& helpFile)
{
    return PresentNotice({.text = text.Text(),
                          .kind = kind,
                          .source = text.Source(),
                          .helpFile = kind == MessageKind::WithHelp ? helpFile : applicationHelpFile.Get()});
}

bool Ask(const Caption& question)
{
    return MesajGoster(question, MessageKind::YesNo) == Answer::Yes;
}

void AskOrAbort(const Caption& question)
{
    if (!Ask(question))
        Abort();
}

void Tell(const Caption& text)
{
    MesajGoster(text, MessageKind::Information);
}

void Warn(const Caption& text)
{
    MesajGoster(text, MessageKind::Warning);
}

void TellAndAbort(const Caption& text, MessageKind kind)
{
    MesajGoster(text, kind);
    Abort();
}

bool Notice::IsQuestion() const
{
    return kind == MessageKind::Question || kind == MessageKind::YesNo;
}

bool Notice::Holds(Message message) const
{
    return source == message || message.OccursIn(text);
}

MessagePresenter::~MessagePresenter() = default;

MessagePresenter* SetMessagePresenter(MessagePresenter* replacement)
{
    return presenter.exchange(replacement);
}

Answer PresentNotice(const Notice& notice)
{
    Answer answer = Answer::None;
    // The lambda writes into this frame, so the call must not return before it has run.
    RunOnApplicationThread([&] { answer = PresentHere(notice); });
    return answer;
}

void SetApplicationHelpFile(const QString& path)
{
    applicationHelpFile.Set(path);
}

} // namespace tavelmor
