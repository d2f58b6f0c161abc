#pragma once

#include "host/administration.h"
#include "host/commands/command.h"
#include "host/database/books_server.h"

namespace tavelmor {

/// The books, opened for a command.
struct CommandBooks {
    /// That of --sirket, or the only one there is.
    QString ChosenCompany(const CommandLine& line);

    /// The private cluster belongs to whoever can open its folder. A shared server is open to the whole office, so
    /// there the administrator that --onaylayan names must give a password before the company is changed.
    void RequireAuthority(const CommandLine& line, const QString& company);
    /// The same before a new company is founded, by an administrator of any company; the first needs nobody.
    void RequireAuthorityForNewCompany(const CommandLine& line);

    BooksServer server;
    AdminConnection connection{server.Address()};
    Administration administration{connection};
};

QCommandLineOption CompanyOption();
QCommandLineOption AuthorityOption();

} // namespace tavelmor
