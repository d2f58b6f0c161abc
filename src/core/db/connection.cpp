/*
 * Carries the statements of one database connection, which reopens itself when needed. `Run` is
 * the common path: it refuses work after a stop, makes the connection ready, sends, and turns a
 * driver's failure into the program's error. Making ready lets an open cursor read its remaining
 * rows, reconnects outside a transaction and brings the session's variables up to date.
 * Transactions form a stack whose first level is the real one and whose inner levels are
 * savepoints. `Cancel` works beside a running statement, so the state of a stop is guarded by
 * `runLock_`.
 */
#include "core/db/connection.h"

#include "core/db/sql_scan.h"
#include "core/db/statement_text.h"
#include "core/lib/environment.h"
#include "core/lib/sql_text.h"
#include "core/lib/trace.h"
#include "core/session/session.h"
#include "platform/turkish_text.h"

#include <QElapsedTimer>
#include <QScopedValueRollback>

#include <atomic>

namespace tavelmor {
namespace {

// Shared by the connections of all threads. `Run` counts a statement before sending it, so failed
// ones are included; those given straight to the driver, such as opening settings, are not.
std::atomic<qint64> statementCount;

QString ParamsToString(const Params& params)
{
    QString text;
    // Of a list only the number of its items is written, so three items appear as "(3)".
    for (const Param& param : params)
        text += (param.IsList ? QString("(%1)").arg(param.Items.size()) : SQLQuotedStr(param.Value.AsString())) + '\n';
    return text;
}

/// Writes a statement that succeeded to the debug trace, with the memory and time it took.
class StatementTrace {
public:
    StatementTrace()
    {
        // The timer is started only in debug or profiler mode, and `Write` takes a timer that
        // never started as the sign to do nothing.
        if (!IsDebugMode() && !IsProfilerMode())
            return;
        memory_ = GetProcessMemoryUsage();
        timer_.start();
    }

    void Write(const char* tag, const QString& sql, const Params& params) const
    {
        if (!timer_.isValid())
            return;
        // The memory difference is signed, as a statement may leave the process smaller than
        // before. Elapsed milliseconds are shown in seconds: 1500 becomes 1.5.
        const QString cost = QString("[Mem-KB]%1 [Dur-s]%2\n")
                                 .arg((qint64(GetProcessMemoryUsage()) - memory_) / 1024)
                                 .arg(Variant(Decimal(timer_.elapsed()) / 1000).AsString());
        WriteDebugInfo("KSQL", cost + tag + sql, ParamsToString(params));
    }

private:
    QElapsedTimer timer_;
    qint64 memory_ = 0;
};

/// The settings on which the drivers' reading and the literals of the SQL helpers rely.
QStringList OpeningStatements(const TConnParam& login)
{
    if (login.Server.type == dtOracle)
        return {"ALTER SESSION SET NLS_DATE_FORMAT = 'YYYY-MM-DD HH24:MI:SS' NLS_NUMERIC_CHARACTERS = '.,'"};
    // Makes a statement wait for a lock without a time limit.
    if (login.Server.type != dtPostgreSQL)
        return {"SET LOCK_TIMEOUT -1"};
    // The company's schema is searched before the common one: FIRMA1 gives "firma1", kovrel. It is
    // quoted, so it must already be in lower case, and a quote within it is doubled.
    const QString company = AsciiLower(login.DBName).replace('"', "\"\"");
    // Compiling a plan takes longer than any of our statements gains from it.
    return {QString("SET search_path = %1kovrel; SET DateStyle = 'ISO, DMY'; SET standard_conforming_strings = on; "
                    "SET bytea_output = hex; SET jit = off")
                .arg(company.isEmpty() ? QString() : '"' + company + "\", ")};
}

QString RowSecurityStatement(const TBasisClass& session)
{
    const bool applies = session.GetDBType() == dtMsSQL && !session.GetAdminKullanici() &&
                         session.GetUrunTipi() != ptPayroll &&
                         QStringView(u"13").contains(session.IleriGuvenlikSistemi);
    // The empty text means that nothing is to be set, and `FollowSession` skips it.
    if (!applies)
        return {};
    const auto set = [](const char* key, const QString& value) {
        return QString(" exec sp_set_session_context '%1', %2").arg(key, SQLQuotedStr(value));
    };
    return "BEGIN" + set("KOVREL_USER_ID", QString::number(session.GetKullaniciNo())) +
           set("KOVREL_GROUP_ID", QString::number(session.GetKullaniciGrupNo())) +
           set("KOVREL_BRANCH_ID", session.GetValue()) + " END;";
}

QString SavepointName(qint64 level)
{
    // Built from the level's number, which is not used again on this connection, so nested
    // savepoints have different names.
    return QString("LEVEL_%1").arg(level);
}

} // namespace

/// A driver's cursor that gives way: when the connection is needed for something else, it takes in the rest.
class TKovrelBaseDbConnection::Cursor : public DbCursor {
public:
    Cursor(ConnectionPtr connection, std::unique_ptr<DbCursor> source, QString sql, QString queryName)
        : connection_(std::move(connection)),
          source_(std::move(source)),
          sql_(std::move(sql)),
          queryName_(std::move(queryName))
    {
        // `Run` made any earlier cursor give way before this one was opened, so no other cursor is
        // replaced here.
        connection_->streaming_ = this;
    }

    ~Cursor() override { Release(); }

    DbRows Fetch(int maxRows) override
    {
        // While the driver's cursor is open, rows come from it in portions. After `GiveWay` the
        // rest is handed out once, whole and regardless of `maxRows`; the next call then returns
        // no rows, which marks the end.
        if (source_)
            return Read(maxRows, true);
        // Rows that were never read must not look like the end of the result.
        if (failure_)
            std::rethrow_exception(failure_);
        return std::exchange(rest_, {});
    }

    void GiveWay() noexcept
    {
        // Reads whatever is left. An error must not hit the statement that needs the connection:
        // `Read` has kept it, and the next `Fetch` raises it to the reader of these rows.
        try {
            rest_ = Read(-1, false);
        } catch (...) {
        }
        Release();
    }

private:
    /// A stop of the run ends a read of its rows, but not the one that makes way for the next statement.
    DbRows Read(int maxRows, bool stoppable)
    {
        try {
            if (stoppable)
                connection_->RefuseIfStopped();
            // The inner block turns the driver's failure into the program's error first, so that
            // the outer one keeps the error a caller expects, and `Fetch` can raise it again.
            try {
                return source_->Fetch(maxRows);
            } catch (const EKovrelADOLayerException& error) {
                connection_->Fail(error.Failure, sql_, queryName_);
            }
        } catch (...) {
            failure_ = std::current_exception();
            Release();
            throw;
        }
    }

    void Release()
    {
        // The driver's cursor is closed before the connection is marked as free. The comparison
        // spares a newer cursor that has registered itself since.
        source_.reset();
        if (connection_->streaming_ == this)
            connection_->streaming_ = nullptr;
    }

    // Keeps the connection alive as long as the stream. Members are destroyed in reverse order, so
    // the driver's cursor goes before the connection does.
    ConnectionPtr connection_;
    std::unique_ptr<DbCursor> source_;
    QString sql_;
    QString queryName_;
    DbRows rest_;
    std::exception_ptr failure_;
};

TKovrelBaseDbConnection::TKovrelBaseDbConnection(TConnParam login, std::unique_ptr<DbDriver> driver)
    : login_(std::move(login)), driver_(std::move(driver))
{
}

TKovrelBaseDbConnection::~TKovrelBaseDbConnection() = default;

bool TKovrelBaseDbConnection::Connected() const
{
    return driver_->Connected();
}

bool TKovrelBaseDbConnection::Reusable()
{
    // A stop that reaches the server late must not end another thread's statement.
    return !everCancelled_ && !InTransaction() && !streaming_ && driver_->Reusable();
}

bool TKovrelBaseDbConnection::HandOver() noexcept
{
    if (!Reusable())
        return false;
    try {
        // The next thread starts as on a new connection: without the tables that this one left behind.
        // A server that has gone from the network would hold the thread that ends, and those that wait for it.
        driver_->Execute({.Text = DBType() == dtPostgreSQL ? "DISCARD TEMP" : "", .Brief = true});
        // Asked once more, since the statement just sent may have shown that the connection no
        // longer works.
        return driver_->Reusable();
    } catch (...) {
        return false;
    }
}

bool TKovrelBaseDbConnection::PasswordChecked() const
{
    return driver_->Connected() && driver_->PasswordChecked();
}

void TKovrelBaseDbConnection::Connect()
{
    // A query goes through `Run`, so this opens the connection and also shows that the server
    // answers. Oracle is given a table to select from.
    Select(DBType() == dtOracle ? "SELECT 'OPENFORTESTCONNECTION' FROM DUAL" : "SELECT 'OPENFORTESTCONNECTION'");
}

void TKovrelBaseDbConnection::Open()
{
    try {
        // Opens without a statement of the caller, so no pending stop is looked at and nothing is
        // counted.
        MakeReady();
    } catch (const EKovrelADOLayerException& error) {
        Fail(error.Failure, {}, {});
    }
}

qint64 TKovrelBaseDbConnection::Execute(const QString& sql, const Params& params, const QString& queryName)
{
    // Started before `Run`, so the traced time includes a reconnect or the reading in of an open
    // cursor.
    const StatementTrace trace;
    qint64 changed = 0;
    Run(sql, queryName, [&] { changed = driver_->Execute(Bind(sql, params)); });
    trace.Write("[Exec]", sql, params);
    return changed;
}

bool TKovrelBaseDbConnection::ExecuteBriefly(const QString& sql)
{
    // A connection that is not open is not opened for this: the result is false and nothing is
    // sent.
    if (!Connected())
        return false;
    const StatementTrace trace;
    Run(sql, {}, [&] {
        BoundStatement statement = Bind(sql, {});
        statement.Brief = true;
        driver_->Execute(statement);
    });
    trace.Write("[Exec]", sql, {});
    return true;
}

DbRows TKovrelBaseDbConnection::Select(const QString& sql, const Params& params, const QString& queryName)
{
    const StatementTrace trace;
    DbRows rows;
    Run(sql, queryName, [&] { rows = driver_->Select(Bind(sql, params)); });
    trace.Write("[SQL]", sql, params);
    return rows;
}

DbStream TKovrelBaseDbConnection::SelectStream(const QString& sql, const Params& params, const QString& queryName)
{
    const StatementTrace trace;
    std::unique_ptr<DbCursor> source;
    Run(sql, queryName, [&] { source = driver_->Open(Bind(sql, params)); });
    // The cursor shares ownership of the connection, which must therefore be held by a shared
    // pointer. The trace covers the opening, not the later fetches.
    DbStream stream(std::make_unique<Cursor>(shared_from_this(), std::move(source), sql, queryName));
    trace.Write("[SQL]", sql, params);
    return stream;
}

void TKovrelBaseDbConnection::CopyIn(const QString& table, const QStringList& columns, QIODevice& rows)
{
    // Table and columns become part of a statement as names, which cannot be bound as parameters.
    // The text given to `Run` below serves error messages alone.
    for (const QString& name : columns + QStringList{table})
        CheckedSQLName(name);
    Run("COPY " + table, {}, [&] { driver_->CopyIn(table, columns, rows); });
}

void TKovrelBaseDbConnection::CopyOut(const QString& query, QByteArray& lines)
{
    const StatementTrace trace;
    Run(query, {}, [&] { driver_->CopyOut(Bind(query, {}).Text, lines); });
    trace.Write("[SQL]", query, {});
}

void TKovrelBaseDbConnection::SelectLines(const QString& sql, const Params& params, qsizetype chunk,
                                          const std::function<void(QByteArray)>& taken)
{
    const StatementTrace trace;
    Run(sql, {}, [&] { driver_->SelectLines(Bind(sql, params), chunk, taken); });
    trace.Write("[SQL]", sql, params);
}

const QHash<QString, ColumnFacts>& TKovrelBaseDbConnection::TableFacts(const QString& table)
{
    // Kept for the life of this object under the upper-case name, an empty result too. Changes
    // made to the table after the first look are not seen.
    const QString key = AsciiUpper(table);
    if (const auto known = tableFacts_.find(key); known != tableFacts_.end())
        return known->second;

    QString sql;
    if (DBType() == dtPostgreSQL) {
        // For a view the facts come from the table behind it, "tbl" and the view's name in the
        // same schema: tavfis leads to tbltavfis. Without such a table the object itself is used.
        // The sequence is found through what the column's default depends on.
        sql = R"(SELECT a.attname, a.attnotnull, s.relname IS NOT NULL OR a.attidentity <> '', s.relname
                 FROM pg_class t
                 JOIN pg_attribute a ON a.attnum > 0 AND NOT a.attisdropped AND a.attrelid = COALESCE(
                     (SELECT b.oid FROM pg_class b
                      WHERE t.relkind = 'v' AND b.relnamespace = t.relnamespace AND b.relname = 'tbl' || t.relname), t.oid)
                 LEFT JOIN pg_attrdef v ON v.adrelid = a.attrelid AND v.adnum = a.attnum
                 LEFT JOIN (pg_depend d JOIN pg_class s ON s.oid = d.refobjid AND s.relkind = 'S')
                     ON d.classid = CAST('pg_attrdef' AS regclass) AND d.objid = v.oid
                 WHERE t.oid = to_regclass(:name))";
    } else if (DBType() == dtMsSQL) {
        sql = "SELECT name, 1 - is_nullable, is_identity, NULL FROM sys.columns WHERE object_id = OBJECT_ID(:name)";
    } else {
        sql = R"(SELECT COLUMN_NAME, CASE NULLABLE WHEN 'N' THEN 1 ELSE 0 END, 0, NULL FROM USER_TAB_COLUMNS
                 WHERE TABLE_NAME = UPPER(:name))";
    }
    QHash<QString, ColumnFacts> facts;
    // A text that is no SQL name gets empty facts without a query. Column names are stored in
    // upper case, and lookups must use that form.
    if (IsSQLName(table)) {
        for (const DbRow& row : Select(sql, {{"name", table}}))
            facts[AsciiUpper(row[0].AsString())] = {row[1].AsBool(), row[2].AsBool(), AsciiUpper(row[3].AsString())};
    }
    return tableFacts_[key] = facts;
}

void TKovrelBaseDbConnection::Cancel()
{
    // Strong pointers are gathered under the lock and used after it is released, so that no other
    // connection's lock is taken while this one is held.
    std::vector<ConnectionPtr> sharing;
    {
        // Kept before the driver is asked, which finds nothing to stop between two statements.
        const std::lock_guard lock(runLock_);
        if (runs_ > 0 && runStop_ == RunStop::None)
            runStop_ = RunStop::Pending;
        for (const std::weak_ptr<TKovrelBaseDbConnection>& other : sharing_) {
            if (ConnectionPtr connection = other.lock())
                sharing.push_back(std::move(connection));
        }
    }
    // Set before the driver is asked, so that the working thread, when its statement fails,
    // already finds that a stop was meant.
    cancelled_ = true;
    everCancelled_ = true;
    ++cancels_;
    driver_->Cancel();
    // The work may be running its statement on another company's connection meanwhile.
    for (const ConnectionPtr& connection : sharing)
        connection->Cancel();
}

void TKovrelBaseDbConnection::ShareStopsOf(const ConnectionPtr& outer)
{
    // Scopes may nest: the first one makes the link, later ones are just counted. `EndSharedStops`
    // must follow once for each call.
    if (scopes_++ > 0 || !outer)
        return;
    // Links to the owner at the top, not to the neighbour: if B shares the stops of A, then C
    // opened within B is listed with A as well. A connection is not linked to itself.
    ConnectionPtr owner = outer->stopsOf_ ? outer->stopsOf_ : outer;
    if (owner.get() == this)
        return;
    const std::lock_guard lock(owner->runLock_);
    owner->sharing_.push_back(weak_from_this());
    stopsOf_ = std::move(owner);
}

void TKovrelBaseDbConnection::EndSharedStops() noexcept
{
    if (--scopes_ > 0 || !stopsOf_)
        return;
    {
        const std::lock_guard lock(stopsOf_->runLock_);
        // Also clears entries whose connections are gone, since the list holds weak pointers.
        std::erase_if(stopsOf_->sharing_, [this](const std::weak_ptr<TKovrelBaseDbConnection>& other) {
            const ConnectionPtr connection = other.lock();
            return !connection || connection.get() == this;
        });
    }
    stopsOf_.reset();
}

void TKovrelBaseDbConnection::BeginTrans()
{
    // A repeated call on an open unscoped level begins nothing, so one `CommitTrans` ends it. On
    // top of a scoped level a new one is begun.
    if (levels_.empty() || levels_.back().scoped)
        BeginLevel(false);
}

void TKovrelBaseDbConnection::CommitTrans()
{
    // Acts only where the innermost level is unscoped, so this pair cannot end a scoped
    // transaction from within.
    if (!levels_.empty() && !levels_.back().scoped)
        CommitLevel(levels_.back().id);
}

void TKovrelBaseDbConnection::RollBackTrans() noexcept
{
    if (!levels_.empty() && !levels_.back().scoped)
        RollBackLevel(levels_.back().id);
}

void TKovrelBaseDbConnection::Run(const QString& sql, const QString& queryName, const std::function<void()>& send)
{
    // The order matters: a pending stop is raised before the connection is touched, and a failure
    // to reconnect is reported with the statement that needed it. The mark of an earlier stop is
    // cleared just before sending.
    RefuseIfStopped();
    try {
        MakeReady();
        cancelled_ = false;
        ++statementCount;
        send();
    } catch (const EKovrelADOLayerException& error) {
        Fail(error.Failure, sql, queryName);
    }
}

void TKovrelBaseDbConnection::Fail(const DbFailure& failure, const QString& sql, const QString& queryName)
{
    // A stop may reach the server after the statement that it was meant for has ended, and end the next one.
    const bool cancelled = cancelled_.exchange(false) || everCancelled_;
    // These states are PostgreSQL's and ODBC's codes for a cancelled statement. Without a stop on
    // this connection they are reported like any other failure. Either way this method does not
    // return.
    if (cancelled && (failure.State == "57014" || failure.State == "HY008")) {
        // The stop is raised once, whichever connection the work was on.
        for (TKovrelBaseDbConnection* stopped : {this, stopsOf_.get()}) {
            if (!stopped)
                continue;
            // A stop still marked as pending would be raised a second time by the next statement,
            // so it is marked as raised here and on the connection whose stops are shared.
            const std::lock_guard lock(stopped->runLock_);
            if (stopped->runStop_ == RunStop::Pending)
                stopped->runStop_ = RunStop::Raised;
        }
        throw EStatementCancelled();
    }
    RaiseDBError(failure, sql, queryName);
}

void TKovrelBaseDbConnection::RefuseIfStopped()
{
    // The shared owner is asked first, before the own lock is taken, so the two locks are not held
    // together.
    if (stopsOf_)
        stopsOf_->RefuseIfStopped();
    const std::lock_guard lock(runLock_);
    if (runStop_ != RunStop::Pending)
        return;
    // One pending stop is raised once. The statements that follow, such as those that clean up,
    // may run again.
    runStop_ = RunStop::Raised;
    throw EStatementCancelled();
}

void TKovrelBaseDbConnection::BeginRun()
{
    const std::lock_guard lock(runLock_);
    // Runs are counted because they may overlap; the state of a stop is cleared when the last one
    // ends.
    ++runs_;
}

void TKovrelBaseDbConnection::EndRun()
{
    const std::lock_guard lock(runLock_);
    // Nor does one that the run did not come to outlast it: the connection's next work is not the run's.
    if (--runs_ == 0)
        runStop_ = RunStop::None;
}

BoundStatement TKovrelBaseDbConnection::Bind(const QString& sql, const Params& params) const
{
    return BindParams(sql, params, driver_->PlaceholderStyle(), DBType());
}

void TKovrelBaseDbConnection::MakeReady()
{
    // Comes first, as the steps below may use the connection or close it, and the rows not yet
    // read would be lost.
    if (streaming_)
        streaming_->GiveWay();
    // The server went away while the connection was idle, and may be back: nothing was under way, so a new
    // connection serves the statement just as well.
    if (!InTransaction() && driver_->EndedByServer())
        driver_->Disconnect();
    if (!driver_->Connected()) {
        // Half of a unit of work must not go on over a new connection.
        if (InTransaction())
            throw EKovrelADOLayerException({"Bağlantı bir işlem sürerken kesildi.", "08003", 0, DBType()});
        // A new server session knows none of the variables, so `FollowSession` has to send them
        // again.
        stamp_.reset();
        driver_->Connect(login_);
        // With its settings half made the connection must not stay open: the next call would find
        // it connected and skip them.
        try {
            for (const QString& statement : OpeningStatements(login_))
                driver_->Execute({.Text = statement, .SettingsOnly = true});
        } catch (...) {
            driver_->Disconnect();
            throw;
        }
    }
    FollowSession();
}

void TKovrelBaseDbConnection::FollowSession()
{
    const TBasisClass* session = CurrentSession();
    // Setting the variables may itself run statements on this connection; the flag keeps that from
    // starting the same work again.
    if (!session || preparing_)
        return;
    // Application number and variables' stamp together tell whose values the server holds. While
    // they are unchanged, a statement costs no extra sending.
    const std::pair stamp(session->GetApplicationId(), session->VariablesStamp());
    if (stamp_ == stamp)
        return;

    const QScopedValueRollback preparing(preparing_, true);
    // The session keeps errors to itself, but a connection with another login's variables must not be used.
    std::exception_ptr failure;
    const auto send = [&](const QString& sql, const Params& params = {}) {
        try {
            if (sql.isEmpty())
                return;
            BoundStatement statement = Bind(sql, params);
            statement.SettingsOnly = true;
            driver_->Execute(statement);
        } catch (...) {
            failure = std::current_exception();
        }
    };
    if (DBType() == dtPostgreSQL) {
        session->SetSessionVariablesPostgreSQLServer(send);
    } else {
        const TBasisClass::InitInstructions instructions = session->GetSessInitPckInstructionSet();
        Params params;
        for (const auto& [name, value] : instructions.parameters)
            params.append({name, value});
        send(instructions.text, params);
        send(RowSecurityStatement(*session));
    }
    // Raised before the stamp is stored, so the next statement tries again instead of relying on
    // variables that were not set.
    if (failure)
        std::rethrow_exception(failure);
    stamp_ = stamp;
    stampedInTransaction_ = InTransaction();
}

qint64 TKovrelBaseDbConnection::BeginLevel(bool scoped)
{
    const qint64 id = ++lastLevelId_;
    if (levels_.empty()) {
        Run("BEGIN", {}, [&] { driver_->Begin(); });
        // `Run` brought the variables up to date before BEGIN, so a rollback does not take them
        // back.
        stampedInTransaction_ = false;
    } else {
        Execute((DBType() == dtMsSQL ? "SAVE TRANSACTION " : "SAVEPOINT ") + SavepointName(id));
    }
    // Added only once the server has accepted the level, so a failed begin leaves nothing to roll
    // back.
    levels_.push_back({id, scoped});
    return id;
}

void TKovrelBaseDbConnection::CommitLevel(qint64 id)
{
    // Looked up anew at each use, as a position held across a statement could have become invalid.
    const auto position = [&] { return std::ranges::find(levels_, id, &Level::id); };
    if (position() == levels_.end())
        throw EKovrelDataBaseException("Sona ermiş bir veritabanı işlemi onaylanamaz.");
    try {
        // Only the outermost level commits. An inner one releases its savepoint on PostgreSQL; on
        // the other servers it simply stays until the transaction ends.
        if (position() == levels_.begin())
            Run("COMMIT", {}, [&] { driver_->Commit(); });
        else if (DBType() == dtPostgreSQL)
            Execute("RELEASE SAVEPOINT " + SavepointName(id));
    } catch (...) {
        // A level that could not be committed is undone at once, and the caller still gets the
        // error of the commit.
        RollBackLevel(id);
        throw;
    }
    // Levels begun inside this one and still open end with it. Actions left for the commit wait
    // until no level remains.
    levels_.erase(position(), levels_.end());
    if (!levels_.empty())
        return;
    QStringList ran;
    // The list is emptied before the actions run, so one that begins a transaction of its own
    // starts with a fresh list. Of several actions with the same name the first runs; those
    // without a name all run.
    for (LeftForCommit& left : std::exchange(afterCommit_, {})) {
        if (!left.name.isEmpty()) {
            if (ran.contains(left.name))
                continue;
            ran << left.name;
        }
        try {
            left.action();
        } catch (const Exception&) {
            // The unit is committed: what follows it is not its outcome.
        }
    }
}

void TKovrelBaseDbConnection::AfterCommit(std::function<void()> action, const QString& name)
{
    // Outside a transaction there is nothing to wait for. The action runs at once, and its errors
    // reach the caller, unlike those after a commit.
    if (levels_.empty())
        return action();
    afterCommit_.push_back({levels_.back().id, name, std::move(action)});
}

void TKovrelBaseDbConnection::RollBackLevel(qint64 id) noexcept
{
    const auto level = std::ranges::find(levels_, id, &Level::id);
    // A level that has already ended is ignored, so this may be called after a commit.
    if (level == levels_.end())
        return;
    // Removed before the server is asked, so the stack is right even if that fails. Whether it is
    // empty now also tells a full rollback from one to a savepoint.
    levels_.erase(level, levels_.end());
    // Levels are numbered as they begin, so that those within the one rolled back come after it.
    std::erase_if(afterCommit_, [id](const LeftForCommit& each) { return each.level >= id; });
    // Variables that were set inside a transaction go back with it.
    if (stampedInTransaction_)
        stamp_.reset();
    if (streaming_)
        streaming_->GiveWay();
    // With the connection gone, the server undoes the open transaction by itself.
    if (!driver_->Connected())
        return;
    // These statements go straight to the driver, not through `Run`, where a pending stop could
    // refuse the rollback. PostgreSQL keeps a savepoint after rolling back to it, so it is
    // released as well.
    try {
        const QString name = SavepointName(id);
        if (levels_.empty())
            driver_->Rollback();
        else if (DBType() == dtPostgreSQL)
            driver_->Execute({QString("ROLLBACK TO SAVEPOINT %1; RELEASE SAVEPOINT %1").arg(name)});
        else
            driver_->Execute({(DBType() == dtMsSQL ? "ROLLBACK TRANSACTION " : "ROLLBACK TO SAVEPOINT ") + name});
    } catch (const Exception&) {
        // The one sure way left to undo the work.
        driver_->Disconnect();
    }
}

ConnectionRun::ConnectionRun(ConnectionPtr connection) : connection_(std::move(connection))
{
    // While this object lives, a stop that arrives between two statements is remembered and raised
    // at the next one. Outside such a run `Cancel` reaches just the statement under way.
    connection_->BeginRun();
}

ConnectionRun::~ConnectionRun()
{
    connection_->EndRun();
}

qint64 StatementCount()
{
    return statementCount;
}

} // namespace tavelmor
