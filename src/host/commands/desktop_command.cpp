#include "host/commands/command_books.h"
#include "host/windows/first_run_dialog.h"
#include "host/windows/login_dialog.h"
#include "host/windows/main_window.h"
#include "platform/errors.h"
#include "platform/settings.h"

#include <QApplication>
#include <QTimer>

namespace tavelmor {
namespace {

bool HasCompanies(const ConnectionSettings& server)
{
    AdminConnection connection(server);
    return !Administration(connection).Companies().isEmpty();
}

/// A company or branch that was asked for by name must not silently become the first of the list.
void CheckNamedBooks(const CommandLine& line, const ConnectionSettings& server, const UserKey& user)
{
    if (!line.Has("sirket"))
        return;
    AdminConnection connection(server);
    Administration(connection).RequireBranch(user.company, line.Has("sube") ? user.branch : headOfficeBranch);
}

/// Open windows reconnect by themselves, and keep what was typed, once the server is back. A server that cannot be
/// started is reported once.
void WatchServer(QTimer& timer, const BooksServer& server)
{
    QObject::connect(&timer, &QTimer::timeout, [&timer, &server] {
        timer.stop();
        Guarded([&] {
            server.Revive();
            timer.start();
        });
    });
    timer.start(std::chrono::seconds(1));
}

/// The one who logged in last, unless the command line names another.
UserKey Suggestion(const CommandLine& line)
{
    const Settings settings = Settings::User();
    return {line.Text("sirket", settings.Read("Giris/Sirket").AsString()).toUpper(),
            line.Number("sube", int(settings.Read("Giris/Sube", headOfficeBranch).AsInteger())),
            line.Text("kullanici", settings.Read("Giris/Kullanici").AsString())};
}

void Remember(const UserKey& user)
{
    Settings settings = Settings::User();
    settings.Write("Giris/Sirket", user.company);
    settings.Write("Giris/Sube", user.branch);
    settings.Write("Giris/Kullanici", user.name);
}

void RunDesktop(const CommandLine& line)
{
    QApplication::setWindowIcon(QIcon(":/host/windows/tavelmor.svg"));
    UserKey suggestion = Suggestion(line);
    const BooksServer server;
    QTimer watch;
    WatchServer(watch, server);
    if (!HasCompanies(server.Address())) {
        FirstRunDialog firstRun(server.Address());
        if (firstRun.exec() != QDialog::Accepted)
            Abort();
        suggestion = firstRun.Administrator();
    } else {
        CheckNamedBooks(line, server.Address(), suggestion);
    }

    MainWindow desktop;
    LoginDialog login(server.Address(), suggestion, [&](const UserKey& user) {
        Remember(user);
        desktop.LogIn(server.Address(), user);
    });
    if (login.exec() != QDialog::Accepted)
        Abort();
    desktop.showMaximized();
    desktop.activateWindow();
    QApplication::exec();
}

const RegisterCommand desktop{{
    .summary = "Programı açar. İlk çalıştırmada şirketi ve yöneticisini sorar.",
    .options = {{"sirket", "giriş penceresinde önerilecek şirket", "KOD"},
                {"sube", "önerilecek şube", "NO"},
                {"kullanici", "önerilecek kullanıcı", "AD"}},
    .run = RunDesktop,
    .windows = Command::Windows::OnDisplay,
}};

} // namespace
} // namespace tavelmor
