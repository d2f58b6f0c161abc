/*
 * Finds the company a command works on and, on a shared server, has an administrator give a
 * password before the command changes the books, through members that open in order: server,
 * connection, administration.
 */
#include "host/commands/command_books.h"

#include "host/commands/terminal.h"
#include "platform/turkish_text.h"

namespace tavelmor {
namespace {

HostError NotAnAdministrator(const QString& name)
{
    return HostError(QString("%1 yönetici değil. --onaylayan ile bir yönetici gösterin.").arg(name));
}

} // namespace

QString CommandBooks::ChosenCompany(const CommandLine& line)
{
    const QList<Company> companies = administration.Companies();
    if (companies.isEmpty())
        throw HostError("Henüz bir şirket yok. Önce 'tavelmor init' ile bir şirket açın.");
    // With a single company the option may be left out; with two or more a missing option raises,
    // so no command picks one by itself.
    return AsciiUpper(companies.size() == 1 ? line.Text("sirket", companies.first().name) : line.Text("sirket"));
}

void CommandBooks::RequireAuthority(const CommandLine& line, const QString& company)
{
    if (!server.IsShared())
        return;
    const UserKey approver{company, headOfficeBranch, line.Text("onaylayan", firstAdministrator)};
    // The password comes first, so only someone who knows it learns whether that name is an
    // administrator.
    administration.CheckPassword(approver, ReadPassword(approver.name + " şifresi"));
    if (!administration.IsAdministrator(approver))
        throw NotAnAdministrator(approver.name);
}

void CommandBooks::RequireAuthorityForNewCompany(const CommandLine& line)
{
    if (!server.IsShared() || administration.Companies().isEmpty())
        return;
    const QString approver = line.Text("onaylayan", firstAdministrator);
    if (!administration.IsAdministratorOfAnyCompany(approver, ReadPassword(approver + " şifresi")))
        throw NotAnAdministrator(approver);
}

QCommandLineOption CompanyOption()
{
    return {"sirket", "şirketin kodu; tek şirket varsa gerekmez", "KOD"};
}

QCommandLineOption AuthorityOption()
{
    return {"onaylayan", "ortak sunucuda önce şifresi sorulan yönetici (ADMIN)", "AD"};
}

} // namespace tavelmor
