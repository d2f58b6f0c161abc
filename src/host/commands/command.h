#pragma once

#include <QCommandLineOption>
#include <QList>
#include <QString>

#include <functional>

class QCommandLineParser;

namespace tavelmor {

/// The options that a command was given. A missing or malformed one raises a HostError that names it.
class CommandLine {
public:
    explicit CommandLine(const QCommandLineParser& parser) : parser_(parser) {}

    bool Has(const QString& option) const;
    QString Text(const QString& option) const;
    QString Text(const QString& option, const QString& fallback) const;
    QStringList Texts(const QString& option) const;
    int Number(const QString& option) const;
    int Number(const QString& option, int fallback) const;

private:
    const QCommandLineParser& parser_;
};

/// What `tavelmor NAME` does. A file adds one with `const RegisterCommand name{{...}};`.
struct Command {
    enum class Windows { None, Offscreen, OnDisplay };

    QString name; ///< Empty for what the program does without a command.
    QString summary;
    QList<QCommandLineOption> options;
    /// Ends the program with status 0, or with 1 and the text of what it raises.
    std::function<void(const CommandLine&)> run;
    Windows windows = Windows::None;
};

struct RegisterCommand {
    explicit RegisterCommand(Command command);
};

/// The whole program; gives its exit status.
int RunCommandLine(int argc, char** argv);

QString ProgramVersion();

} // namespace tavelmor
