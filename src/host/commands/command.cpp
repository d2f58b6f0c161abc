/*
 * Picks a command from the program's arguments, checks its options, creates the Qt application it
 * needs and turns the outcome into an exit status. Commands enter a shared table through
 * RegisterCommand, and RunCommandLine looks them up there. The command with the empty name serves
 * when no known name is given, so it must be registered. Parsing, help and version come before the
 * application is made and so need no display.
 */
#include "host/commands/command.h"

#include "host/commands/command_failure.h"
#include "host/commands/terminal.h"
#include "host/host_error.h"
#include "platform/errors.h"
#include "platform/widgets/application.h"
#include "platform/widgets/ending_signals.h"

#include <QCommandLineParser>

#include <map>
#include <memory>
#include <unistd.h>

namespace tavelmor {
namespace {

constexpr int statusFailed = 1;
constexpr int statusMisused = 2;

std::map<QString, Command>& Commands()
{
    // Built on first use, so RegisterCommand objects in other source files can fill it during
    // static initialization, whatever their order.
    static std::map<QString, Command> commands;
    return commands;
}

QString HelpOf(const Command& command)
{
    constexpr int optionWidth = 32;
    // simplified() closes the double space that the empty command name would leave.
    QString text = QString("tavelmor %1 [SEÇENEKLER]").arg(command.name).simplified() + '\n';
    text += "  " + QString(command.summary).replace("\n", "\n  ") + '\n';
    for (const QCommandLineOption& option : command.options)
        text += ("    --" + option.names().first() + ' ' + option.valueName()).leftJustified(optionWidth - 1) + ' ' +
                option.description() + '\n';
    return text;
}

QString Help(const Command& asked)
{
    if (!asked.name.isEmpty())
        return HelpOf(asked);
    QString text = "Tavelmor: genel muhasebe\n\n";
    for (const auto& [name, command] : Commands())
        text += HelpOf(command) + '\n';
    return text + "tavelmor --help, tavelmor --version\n  Bu yardımı ya da sürümü yazar.\n\n"
                  "Defterler ve ayarlar TAVELMOR_HOME klasöründe, o verilmemişse ~/.local/share/tavelmor içinde durur.";
}

/// What is wrong with the arguments; empty when nothing is.
QString Parse(QCommandLineParser& parser, const Command& command, const QStringList& arguments)
{
    parser.addOptions(command.options);
    parser.addOptions({QCommandLineOption(QStringList{"help", "h"}), QCommandLineOption("version")});
    // Unlike process(), parse() returns on an error instead of ending the program, and it needs no
    // application object.
    if (!parser.parse(arguments)) {
        return parser.unknownOptionNames().isEmpty()
                   ? "Bir seçeneğin değeri eksik ya da fazla."
                   : QString("--%1 diye bir seçenek yok.").arg(parser.unknownOptionNames().first());
    }
    // The module reads its own switches, such as /DEBUG, and its Name=value settings from the same command line.
    for (const QString& word : parser.positionalArguments()) {
        if (!word.startsWith('/') && !word.contains('='))
            return QString("\"%1\" diye bir komut yok.").arg(word);
    }
    return {};
}

/// Without a display Qt prints several lines of its own and aborts.
void ExplainMissingDisplay(QtMsgType type, const QMessageLogContext&, const QString&)
{
    // Lesser messages are dropped while this handler is installed. On a fatal one _exit ends the
    // process at once, before Qt aborts, without running destructors.
    if (type != QtFatalMsg)
        return;
    PrintError("Ekrana bağlanılamadı. Tavelmor'u bir masaüstü oturumunda başlatın ya da DISPLAY değişkenini düzeltin. "
               "Ekran gerektirmeyen komutlar için: tavelmor --help");
    ::_exit(statusFailed);
}

// argc is taken by reference because Qt keeps that reference for as long as the application lives.
std::unique_ptr<QCoreApplication> MakeApplication(Command::Windows windows, int& argc, char** argv)
{
    if (windows == Command::Windows::None)
        return std::make_unique<QCoreApplication>(argc, argv);
    // Qt reads the variable while the application is constructed, so it must be set before that.
    if (windows == Command::Windows::Offscreen)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The handler covers the construction only, where a missing display shows itself; later
    // messages go to the usual one again.
    const QtMessageHandler usual = qInstallMessageHandler(ExplainMissingDisplay);
    auto application = std::make_unique<Application>(argc, argv);
    qInstallMessageHandler(usual);
    return application;
}

int Run(const Command& command, const CommandLine& line)
{
    try {
        command.run(line);
        return 0;
    } catch (const EAbort&) {
        // EAbort gives the failed status but prints nothing.
        return statusFailed;
    } catch (...) {
        // Started from a desktop icon, the program has no terminal that anybody reads.
        TellCommandFailure(std::current_exception(),
                           command.windows == Command::Windows::OnDisplay && !qEnvironmentVariableIsSet("TERM"));
        return statusFailed;
    }
}

} // namespace

bool CommandLine::Has(const QString& option) const
{
    return parser_.isSet(option);
}

QString CommandLine::Text(const QString& option) const
{
    if (!Has(option))
        throw HostError(QString("--%1 seçeneği gerekli. Ayrıntılar için: tavelmor --help").arg(option));
    return parser_.value(option);
}

QString CommandLine::Text(const QString& option, const QString& fallback) const
{
    return Has(option) ? Text(option) : fallback;
}

QStringList CommandLine::Texts(const QString& option) const
{
    return parser_.values(option);
}

int CommandLine::Number(const QString& option) const
{
    bool valid = false;
    // A missing option already raises in Text. A value such as "12a" leaves `valid` false.
    const int number = Text(option).toInt(&valid);
    if (!valid)
        throw HostError(QString("--%1 seçeneğine \"%2\" yerine bir sayı yazın.").arg(option, Text(option)));
    return number;
}

int CommandLine::Number(const QString& option, int fallback) const
{
    // The fallback stands in for an absent option only; a given value that is no number still
    // raises.
    return Has(option) ? Number(option) : fallback;
}

RegisterCommand::RegisterCommand(Command command)
{
    // Copied first, so that the key does not depend on a command being moved from. emplace keeps
    // the earlier command if a name is registered twice.
    const QString name = command.name;
    Commands().emplace(name, std::move(command));
}

int RunCommandLine(int argc, char** argv)
{
    QStringList arguments;
    for (int index = 0; index < argc; ++index)
        arguments << QString::fromUtf8(argv[index]);
    // Only the first word after the program's path can name a command. It is taken out of the
    // list, so Parse does not meet it as a stray word. An unknown word stays in and is refused
    // there.
    const bool named = arguments.size() > 1 && Commands().contains(arguments[1]);
    const Command& command = Commands().at(named ? arguments.takeAt(1) : QString());

    QCommandLineParser parser;
    if (const QString problem = Parse(parser, command, arguments); !problem.isEmpty()) {
        PrintError(problem + " Ayrıntılar için: tavelmor --help");
        return statusMisused;
    }
    if (parser.isSet("help") || parser.isSet("version")) {
        Print(parser.isSet("help") ? Help(command).trimmed() : "Tavelmor " + ProgramVersion());
        return 0;
    }

    QCoreApplication::setApplicationName("tavelmor");
    QCoreApplication::setApplicationVersion(ProgramVersion());
    // Kept in a variable so that the application outlives the command run below.
    const auto application = MakeApplication(command.windows, argc, argv);
    // A program with windows ends as its user ends it; one without them is stopped as any command is.
    if (command.windows == Command::Windows::OnDisplay)
        CloseWindowsOnEndingSignals();
    return Run(command, CommandLine(parser));
}

QString ProgramVersion()
{
    return TAVELMOR_VERSION;
}

} // namespace tavelmor
