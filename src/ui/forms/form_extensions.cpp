/*
 * Lets other code take part in windows without the windows knowing it. Listeners and command
 * handlers enter themselves in a list when they are constructed and leave it when destroyed.
 * `Tell` calls the listeners of one stage in the order of registration, while `Run` picks a single
 * handler for a command and raises if there is none.
 */
#include "ui/forms/form_extensions.h"

#include "platform/errors.h"

#include <algorithm>
#include <vector>

namespace tavelmor {

namespace {

// One list for each type, built at first use: objects at namespace scope register from several
// source files, whose order of initialisation is not fixed. It is also destroyed after the objects
// that registered in it.
template <class T>
std::vector<const T*>& Registered()
{
    static std::vector<const T*> all;
    return all;
}

// Names the function in the error that `Run` raises when a command has no handler.
Caption NameOf(FormCommand command)
{
    switch (command) {
    case FormCommand::RecordLog: return -1648;
    case FormCommand::RecordTags:
    case FormCommand::WindowTags: return -6133;
    case FormCommand::RecordLink: return "Kayıt bağlantısı";
    case FormCommand::RecordLock: return -6197;
    case FormCommand::DataImport: return -6148;
    case FormCommand::Visuals: return -6514;
    case FormCommand::FormDesigner:
    case FormCommand::ApplyFormDesign: return -2444;
    case FormCommand::ScriptDesigner: return -2443;
    case FormCommand::CashDesk: return "Kasa seçimi";
    case FormCommand::PrintList: return -1968;
    case FormCommand::SmartCode: return "Akıllı kod üretme";
    case FormCommand::MasterCard: return "Sabit kart açma";
    case FormCommand::RecordDetail: return "Kayıt ayrıntısı";
    case FormCommand::BarcodeReader: return "Karekod ve barkod okuyucu";
    case FormCommand::TestFile: return "Sınama dosyası";
    case FormCommand::AccountLookup: return "Hesap rehberi";
    case FormCommand::SubCodeLookup: return "Alt kod rehberi";
    case FormCommand::ReferenceCodeLookup: return "Referans kodu rehberi";
    case FormCommand::CurrencyLookup: return "Döviz rehberi";
    case FormCommand::SpecialLookup: return "Özel rehber";
    }
    return {};
}

} // namespace

FormListener::FormListener(FormStage stage, std::function<void(TBasisKovForm&)> listener)
    : stage_(stage), listener_(std::move(listener))
{
    Registered<FormListener>().push_back(this);
}

FormListener::~FormListener()
{
    std::erase(Registered<FormListener>(), this);
}

void FormListener::Tell(FormStage stage, TBasisKovForm& window)
{
    // Runs over a copy, since a listener that registers another one would otherwise change the
    // list during the loop.
    for (const FormListener* each : std::vector(Registered<FormListener>())) {
        if (each->stage_ == stage)
            each->listener_(window);
    }
}

FormCommandHandler::FormCommandHandler(FormCommand command, Handler handler)
    : command_(command), handler_(std::move(handler))
{
    Registered<FormCommandHandler>().push_back(this);
}

// Wraps a handler without argument or result; `Run` then returns an empty text.
FormCommandHandler::FormCommandHandler(FormCommand command, std::function<void(TBasisKovForm&)> handler)
    : FormCommandHandler(command, Handler([run = std::move(handler)](TBasisKovForm& window, const QString&) {
                             run(window);
                             return QString();
                         }))
{
}

FormCommandHandler::~FormCommandHandler()
{
    // An older handler of the same command, if there is one, answers again from here on.
    std::erase(Registered<FormCommandHandler>(), this);
}

const FormCommandHandler* FormCommandHandler::Find(FormCommand command)
{
    const auto& all = Registered<FormCommandHandler>();
    // Searched from the end: with A and then B registered for one command, B is found.
    const auto found =
        std::find_if(all.rbegin(), all.rend(), [&](const auto* each) { return each->command_ == command; });
    return found == all.rend() ? nullptr : *found;
}

bool FormCommandHandler::Exists(FormCommand command)
{
    return Find(command) != nullptr;
}

QString FormCommandHandler::Run(FormCommand command, TBasisKovForm& window, const QString& argument)
{
    if (const FormCommandHandler* found = Find(command))
        return found->handler_(window, argument);
    RaiseUnavailable(NameOf(command));
}

} // namespace tavelmor
