#pragma once

// The short forms: statements on the calling thread's connection to the session's company. See docs/guide/database.md.

#include "core/db/db_errors.h"
#include "core/db/params.h"
#include "core/db/rows.h"

#include <QStringList>

#include <memory>

namespace tavelmor {

class TKovrelBaseDbConnection;
using ConnectionPtr = std::shared_ptr<TKovrelBaseDbConnection>;

/// Returns the number of rows changed. Without parameters the text may hold several statements.
qint64 Execute(const QString& sql, const Params& params = {});

/// `for (const DbRow& row : Select(sql, params)) row["TUTAR"].AsDecimal();` Also for `INSERT ... RETURNING`.
DbRows Select(const QString& sql, const Params& params = {});
/// The same loop for a result too long to hold.
DbStream SelectStream(const QString& sql, const Params& params = {});
/// The first row: `if (const DbRow row = SelectRow(...))`.
DbRow SelectRow(const QString& sql, const Params& params = {});
/// The first column of the first row; null when there is no row.
Variant SelectValue(const QString& sql, const Params& params = {});
/// The first column of every row.
QList<Variant> SelectValues(const QString& sql, const Params& params = {});
QStringList SelectTexts(const QString& sql, const Params& params = {});
/// Whether the SELECT has a row.
bool Exists(const QString& sql, const Params& params = {});
/// Whether a statement of this thread's connection finds a table or view by that bare name, as the catalogue says:
/// a failure's text, in the server's language, cannot tell which object is missing.
bool RelationExists(const QString& name);

/// For SQL that a user wrote, or a stored row holds: exactly one query, run in a `UserStatementScope`, so that it can
/// change nothing and read only what the session may, and whose failure leaves an open transaction usable. `maxRows`
/// -1 reads all.
DbRows SelectReadOnly(const QString& sql, const Params& params = {}, int maxRows = -1);

/// Inserts one row whose columns are the parameters' names.
void InsertRow(const QString& table, const Params& values);
/// The next number of a sequence (`TBLxxx_SEQ`).
qint64 NextSequenceValue(const QString& sequence);

/// A unit of work that is rolled back unless `Commit` is reached. Inside another it is a savepoint, which is also how
/// code goes on after a statement that may fail.
class Transaction {
public:
    Transaction();
    explicit Transaction(ConnectionPtr connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    /// Raises when a statement of the unit failed, even one whose error was caught.
    void Commit();
    void Rollback() noexcept;
    /// For a handler of a failure within the unit: rolls it back and raises the failure again. Where the rollback finds
    /// that the server has gone meanwhile, as when it stops just after answering the check that refused, the lost
    /// connection is raised instead, the failure's words in its details.
    [[noreturn]] void RollbackAndRethrow();

private:
    ConnectionPtr connection_;
    qint64 level_;
};

/// Runs `work` as one unit of work, committed at its end. A failure rolls it back and is raised again; where the
/// rollback finds that the server has gone meanwhile, as when it stopped just after answering the check that refused,
/// the lost connection is raised instead, the failure's words in its details: the user learns that the connection is
/// gone, not only that the step was refused.
template <typename Work>
void AsOneUnit(Work&& work)
{
    Transaction transaction;
    try {
        work();
        transaction.Commit();
    } catch (...) {
        transaction.RollbackAndRethrow();
    }
}

bool InTransaction();

/// While it lives, statements on the connection run as a user's own: in a unit that is never committed, read only,
/// and on PostgreSQL under the reading role of the connection's company, which sees that company through its scoped
/// views and the shared tables, and nothing else: no base table, no other company, no file of the server. Everything
/// that runs what a user or a stored row wrote goes through `SelectReadOnly`, or holds one of these around its query.
class UserStatementScope {
public:
    explicit UserStatementScope(ConnectionPtr connection);
    UserStatementScope();

private:
    Transaction undone_;
};

/// Waits until no other transaction of this company holds the named lock, and holds it until the outermost
/// transaction ends. Raises outside a transaction.
void LockUntilTransactionEnds(const QString& name);
/// The same for each name in turn, on PostgreSQL by one statement.
void LockUntilTransactionEnds(const QStringList& names);
/// The same for a lock of `company`'s books, whichever company the connection works in, as where one company writes
/// into another's tables: a station of that company that takes the lock of `name` meets it too.
void LockCompanyUntilTransactionEnds(const QString& company, const QString& name);

/// The connection that the forms above use on this thread. Keep it to `Cancel` its statement from another thread.
ConnectionPtr ThreadConnection();

/// While it lives, this thread's short forms, and queries that take the session's login, use another connection.
class ConnectionScope {
public:
    explicit ConnectionScope(ConnectionPtr connection);
    /// Another company, with the session's login. It is a connection of its own, outside this one's transaction; to
    /// stay inside, name the other company's tables with `GetDBTableName`.
    explicit ConnectionScope(const QString& company);
    ~ConnectionScope();
    ConnectionScope(const ConnectionScope&) = delete;
    ConnectionScope& operator=(const ConnectionScope&) = delete;

private:
    ConnectionPtr previous_;
};

/// How many statements this process has sent: tests compare it before and after.
qint64 StatementCount();

} // namespace tavelmor
