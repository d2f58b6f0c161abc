#pragma once

#include "host/database/admin_connection.h"

#include <memory>

namespace tavelmor {

class PrivateCluster;

/// The company whose schema every test database has.
inline constexpr auto testCompany = "DENEME";
/// The login with which the payroll books that tests stand in are read: a login of the tests' server, a member of the
/// books' own role, let in without a password as the server lets every login of the machine in.
inline constexpr auto testPayrollLogin = "BORDRO";

/// The throw-away server of the tests, kept running for as long as this process lives. Its folder is
/// TAVELMOR_TEST_CLUSTER, or else one that all the user's work trees share.
PrivateCluster& TestCluster();
/// For a process that is about to end without running destructors.
void ReleaseTestCluster();
/// Before the first use: the server keeps what was committed, as the product's does, so that times are those of real
/// books. For measurements, in a folder of their own.
void UseDurableTestCluster();

/// A database of its own for one test, with the shared schema and that of `testCompany`, and no rows but theirs.
/// It is cloned from a template that is built once for each content of db/, and is dropped with the object.
class TestDatabase {
public:
    TestDatabase();
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    const ConnectionSettings& Settings() const { return settings_; }

    /// A connection beside the module's, which sees the company's tables and has no session variables.
    AdminConnection& Admin();
    /// The same connection, moved to the company of the calling thread's session and given its variables.
    AdminConnection& AsSession();

    /// Ends every connection to it, and drops it ahead of time. Safe from any thread.
    void Drop() const;
    /// Lets the server take no connection beyond those open now, until what it gives goes.
    std::shared_ptr<void> RefuseFurtherConnections();

private:
    ConnectionSettings settings_;
    std::unique_ptr<AdminConnection> admin_;
};

/// Makes `testCompany` a company of the year 2025 with branch 0 as its head office and the administrator ADMIN, and
/// sets the clock to 15 March 2025.
void FoundTestCompany(TestDatabase& database);

/// Rows as tests write them: "a|b; c|d". NULL is empty.
QString RowsText(const TextRows& rows);

/// A login of the tests' server, a member of the books' own role, for which the server asks its password as a shared
/// server asks for its logins': the server lets every other login of the machine in without one.
void AddPasswordLogin(const QString& name, const QString& password);

} // namespace tavelmor
