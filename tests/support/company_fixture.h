#pragma once

#include "host/administration.h"
#include "support/message_log.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace tavelmor {

class TBasisClass;
class TKovrelBaseDbConnection;

/// A test in a fresh company, logged in as its administrator: see `FoundTestCompany`.
/// A question without an answer, a notice that `messages.Told` did not claim, or a missing message fails the test.
class CompanyTest : public testing::Test {
protected:
    CompanyTest();
    ~CompanyTest() override;
    void SetUp() override;

    /// Replaces the session by a new one, which also reads changed parameters and rights.
    TBasisClass& LoginAs(const QString& user = firstAdministrator, int branch = headOfficeBranch,
                         const QString& company = testCompany);
    /// From now on the session, and those of later logins, reach the test's server by `server` (a relay to it).
    TBasisClass& LoginThrough(const ConnectionSettings& server);
    /// A user without rights: `Books().Grant(AddUser("AYSE"), 4, rightQuery)`.
    UserKey AddUser(const QString& name, int branch = headOfficeBranch);
    /// Adds companies, branches, rights and date locks.
    Administration Books();

    /// Runs statements on a connection beside the module's, with the session's variables, and gives "a|b; c|d".
    QString Sql(const QString& statements);
    /// Runs the statements, and logs in again so that changed parameters count.
    void Configure(const QString& statements);
    void SetSpecialParameter(const QString& section, const QString& name, const QString& value = "0");
    /// The text of what `action` raises; empty when it raises nothing.
    static QString Refusal(const std::function<void()>& action);
    /// Lets users' own statements read tables that a test made ("MAL, RAFLAR"), as the schema does its views.
    void LetUsersRead(const QString& tables);
    /// A connection to the test company through the ODBC driver, which serves the other servers.
    std::shared_ptr<TKovrelBaseDbConnection> OdbcConnection();

    TestDatabase database;
    MessageLog messages;

private:
    std::unique_ptr<TBasisClass> session_;
    std::optional<ConnectionSettings> server_;
};

} // namespace tavelmor
