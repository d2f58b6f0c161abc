#pragma once

#include "host/database/admin_connection.h"

#include <memory>

namespace tavelmor {

class PrivateCluster;

/// The company whose schema every test database has.
inline constexpr auto testCompany = "DENEME";

/// The throw-away server of the tests, kept running for as long as this process lives. Its folder is
/// TAVELMOR_TEST_CLUSTER, or else one that all the user's work trees share.
PrivateCluster& TestCluster();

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

private:
    ConnectionSettings settings_;
    std::unique_ptr<AdminConnection> admin_;
};

/// Rows as tests write them: "a|b; c|d". NULL is empty.
QString RowsText(const TextRows& rows);

} // namespace tavelmor
