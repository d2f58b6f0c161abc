/*
 * Runs SQL text for the calling thread, choosing by the text between the thread's own connection
 * and that of the shared database. The readers of one row, one value or a list go through
 * `Select`, so they are routed alike. Transactions are levels on a connection, undone unless
 * committed, and by default on the thread's own. Named locks live inside such a transaction and
 * end with it, so a caller opens the transaction first. A query given as free text runs read-only
 * in a scope that is undone afterwards.
 */
#include "core/db/sql.h"

#include "core/db/connection.h"
#include "core/db/sql_scan.h"
#include "core/db/statement_text.h"
#include "platform/turkish_text.h"

namespace tavelmor {

namespace msg {
constexpr Message YalnizcaTekSelect{14820};
} // namespace msg
namespace {

/// On SQL Server the shared tables are a database of their own; elsewhere the company's connection sees them.
ConnectionPtr ConnectionFor(const QString& sql)
{
    ConnectionPtr connection = ThreadConnection();
    return RunsOnSharedDatabase(sql, connection->DBType()) ? SharedConnection(CompanyConnParam("KOVREL")) : connection;
}

} // namespace

qint64 Execute(const QString& sql, const Params& params)
{
    return ConnectionFor(sql)->Execute(sql, params);
}

DbRows Select(const QString& sql, const Params& params)
{
    return ConnectionFor(sql)->Select(sql, params);
}

DbStream SelectStream(const QString& sql, const Params& params)
{
    return ConnectionFor(sql)->SelectStream(sql, params);
}

DbRow SelectRow(const QString& sql, const Params& params)
{
    return Select(sql, params)[0];
}

Variant SelectValue(const QString& sql, const Params& params)
{
    return SelectRow(sql, params)[0];
}

QList<Variant> SelectValues(const QString& sql, const Params& params)
{
    QList<Variant> values;
    for (const DbRow& row : Select(sql, params))
        values.append(row[0]);
    return values;
}

QStringList SelectTexts(const QString& sql, const Params& params)
{
    QStringList texts;
    for (const DbRow& row : Select(sql, params))
        texts.append(row[0].AsString());
    return texts;
}

bool Exists(const QString& sql, const Params& params)
{
    const char* from = ThreadConnection()->DBType() == dtOracle ? " FROM DUAL" : "";
    // The line break before the closing parenthesis keeps a `--` comment at the end of `sql` from
    // swallowing it. Both texts go into one `arg` call, so a `%1` within `sql` stays as it is.
    return !Select(QString("SELECT 1%1 WHERE EXISTS (%2\n)").arg(from, sql), params).IsEmpty();
}

bool RelationExists(const QString& name)
{
    // A name that is not a valid SQL name counts as absent, without asking the server.
    if (!IsSQLName(name))
        return false;
    const char* sql = "SELECT 1 WHERE to_regclass(:name) IS NOT NULL";
    if (ThreadConnection()->DBType() == dtMsSQL)
        sql = "SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID(:name) AND type IN ('U', 'V', 'SN')";
    else if (ThreadConnection()->DBType() == dtOracle)
        sql =
            "SELECT 1 FROM USER_OBJECTS WHERE OBJECT_NAME = UPPER(:name) AND OBJECT_TYPE IN ('TABLE', 'VIEW', 'SYNONYM')";
    return Exists(sql, {{"name", name}});
}

DbRows SelectReadOnly(const QString& sql, const Params& params, int maxRows)
{
    const QString masked = MaskSQL(sql).trimmed();
    const QString keyword = FirstKeyword(sql);
    const qsizetype semicolon = masked.indexOf(';');
    // A semicolon may only be the last character: "SELECT 1;" has it at 8 of 9 characters and
    // passes, "SELECT 1; SELECT 2" has it at 8 of 18 and is refused.
    if ((keyword != "SELECT" && keyword != "WITH" && !masked.startsWith('(')) ||
        (semicolon >= 0 && semicolon + 1 < masked.size()))
        RaiseWarning(msg::YalnizcaTekSelect);

    const ConnectionPtr connection = ConnectionFor(sql);
    // The scope must be on the connection that runs the query, which may be the shared one, and
    // must open before it.
    const UserStatementScope scope(connection);
    if (maxRows < 0)
        return connection->Select(sql, params);

    // The text is masked again because `masked` was trimmed: its positions are off by any leading
    // blanks and would cut `sql` in the wrong place.
    const QString query = semicolon < 0 ? sql : sql.left(MaskSQL(sql).lastIndexOf(';'));
    return connection->Select(
        WithRowLimit(connection->DBType() == dtPostgreSQL ? "SELECT * FROM (" + query + "\n) AS Q" : query, maxRows,
                     connection->DBType()),
        params);
}

UserStatementScope::UserStatementScope() : UserStatementScope(ThreadConnection()) {}

UserStatementScope::UserStatementScope(ConnectionPtr connection) : undone_(connection)
{
    // Never committed: whatever the statement sets, or changes on a server that cannot forbid it, is undone, and the
    // role with it. The role is looked up by the server, from the schema that the connection searches first.
    if (connection->DBType() != dtPostgreSQL)
        return;
    connection->Execute("SET TRANSACTION READ ONLY");
    // The last argument, true, limits the role to this transaction.
    connection->Select("SELECT set_config('role', kovrel.reading_role(), true)");
}

void InsertRow(const QString& table, const Params& values)
{
    QStringList columns;
    for (const Param& value : values)
        columns << CheckedSQLName(value.Name);
    // The template holds the first colon and the join adds the others: columns A and B give "(A,
    // B) VALUES (:A, :B)".
    Execute(
        QString("INSERT INTO %1 (%2) VALUES (:%3)").arg(CheckedSQLName(table), columns.join(", "), columns.join(", :")),
        values);
}

qint64 NextSequenceValue(const QString& sequence)
{
    const TDataBaseType type = ThreadConnection()->DBType();
    const QString form = type == dtPostgreSQL ? "SELECT nextval('%1')"
                         : type == dtMsSQL    ? "SELECT NEXT VALUE FOR %1"
                                              : "SELECT %1.NEXTVAL FROM DUAL";
    // PostgreSQL takes the name inside a literal, hence the doubled quotes. A rollback does not
    // give a drawn number back, so gaps can occur.
    return SelectValue(form.arg(QString(CheckedSQLName(sequence)).replace('\'', "''"))).AsInt64();
}

Transaction::Transaction() : Transaction(ThreadConnection()) {}

Transaction::Transaction(ConnectionPtr connection)
    : connection_(std::move(connection)), level_(connection_->BeginLevel(true))
{
}

Transaction::~Transaction()
{
    // This also runs after `Commit`, and so relies on `RollBackLevel` leaving a level that has
    // ended alone.
    Rollback();
}

void Transaction::Commit()
{
    connection_->CommitLevel(level_);
}

void Transaction::Rollback() noexcept
{
    connection_->RollBackLevel(level_);
}

void Transaction::RollbackAndRethrow()
{
    Rollback();
    RethrowTellingALostServer(connection_);
}

bool InTransaction()
{
    return ThreadConnection()->InTransaction();
}

namespace {

/// A lock of `company`'s books, or of the connection's own where it is empty.
void LockOf(const QString& company, const QString& name)
{
    const ConnectionPtr connection = ThreadConnection();
    // Outside a transaction PostgreSQL would release the lock as soon as its own statement ended,
    // and it would protect nothing.
    if (!connection->InTransaction())
        throw EKovrelDataBaseException(QString("\"%1\" kilidi yalnızca bir işlem içinde alınabilir.").arg(name));
    if (connection->DBType() == dtMsSQL) {
        // An application lock belongs to the database, which holds every company: its name alone is whose it is.
        connection->Execute("EXEC sp_getapplock :name, 'Exclusive', 'Transaction', -1", {{"name", name}});
        return;
    }
    // A company's schema is its name, in lower case here and in upper case on Oracle, where it is the user.
    const char* sql =
        "SELECT pg_advisory_xact_lock(hashtextextended(COALESCE(:sirket, current_schema()) || '.' || :name, 0))";
    // The hash runs from 0 to 1073741822, within the lock numbers that DBMS_LOCK leaves to users.
    // Two names with one hash merely wait for each other.
    if (connection->DBType() == dtOracle)
        sql = R"(DECLARE granted INTEGER; BEGIN granted := DBMS_LOCK.REQUEST(
                 DBMS_UTILITY.GET_HASH_VALUE(COALESCE(UPPER(:sirket), USER) || '.' || :name, 0, 1073741823),
                 release_on_commit => TRUE); END;)";
    // An empty company is bound as NULL, so that COALESCE falls back to the connection's own
    // schema or user.
    connection->Execute(sql,
                        {{"sirket", company.isEmpty() ? Variant() : Variant(AsciiLower(company))}, {"name", name}});
}

} // namespace

void LockUntilTransactionEnds(const QString& name)
{
    LockOf({}, name);
}

void LockCompanyUntilTransactionEnds(const QString& company, const QString& name)
{
    LockOf(company, name);
}

void LockUntilTransactionEnds(const QStringList& names)
{
    // Outside a transaction the loop is taken too, so that `LockOf` raises its error at the first
    // name. Names are locked in the order given, not sorted: callers that lock {A, B} and {B, A}
    // can block each other.
    if (names.size() == 1 || ThreadConnection()->DBType() != dtPostgreSQL || !InTransaction()) {
        for (const QString& name : names)
            LockUntilTransactionEnds(name);
        return;
    }
    // Takes all the locks in one round trip; COUNT calls the function for each name and returns a
    // single row. The key must stay the same as in `LockOf`, or a lock taken here would not
    // exclude one taken singly.
    SelectValue(R"(SELECT COUNT(pg_advisory_xact_lock(hashtextextended(current_schema() || '.' || held, 0)))
                   FROM unnest(CAST(:names AS varchar[])) WITH ORDINALITY AS u (held, place))",
                {{"names", names}});
}

} // namespace tavelmor
