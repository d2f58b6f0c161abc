#include "host/commands/command_books.h"
#include "host/windows/first_run_dialog.h"
#include "host/windows/login_dialog.h"
#include "host/windows/main_window.h"
#include "platform/errors.h"
#include "platform/settings.h"

#include <QApplication>

namespace tavelmor {
namespace {

bool HasCompanies(const ConnectionSettings& server)
{
    AdminConnection connection(server);
    return !Administration(connection).Companies().isEmpty();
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
    if (!HasCompanies(server.Address())) {
        FirstRunDialog firstRun(server.Address());
        if (firstRun.exec() != QDialog::Accepted)
            Abort();
        suggestion = firstRun.Administrator();
    }

    MainWindow desktop;
    LoginDialog login(server.Address(), suggestion, [&](const UserKey& user) {
        Remember(user);
        desktop.LogIn(server.Address(), user);
    });
    if (login.exec() != QDialog::Accepted)
        Abort();
    desktop.showMaximized();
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
