#pragma once

#include "core/db/sql.h"

#include <QHash>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <optional>

class QIODevice;

namespace tavelmor {

class DbDriver;
struct BoundStatement;

/// A login. Connections of one thread with equal values are one connection.
struct TConnParam {
    /// Other than on PostgreSQL, a host that holds a "=" is a whole ODBC connection string.
    ConnectionSettings Server;
    /// The company. On PostgreSQL it is a schema, searched before the shared schema `kovrel`.
    QString DBName;
    QString APPName = {};

    friend bool operator==(const TConnParam&, const TConnParam&) = default;
};

/// What the catalogue knows of a table's column.
struct ColumnFacts {
    bool NotNull = false;
    bool AutoIncrement = false;
    /// The sequence that its default draws from, in upper case.
    QString Sequence;
};

/// One physical connection, used by one thread. It connects on its first statement, and again after it was lost.
/// Whenever the thread has a session, the connection carries that session's variables.
class TKovrelBaseDbConnection : public std::enable_shared_from_this<TKovrelBaseDbConnection> {
public:
    /// Use `CreateDBXConnection` or `SharedConnection`.
    TKovrelBaseDbConnection(TConnParam login, std::unique_ptr<DbDriver> driver);
    ~TKovrelBaseDbConnection();

    const TConnParam& Login() const { return login_; }
    TDataBaseType DBType() const { return login_.Server.type; }
    bool Connected() const;
    /// Connects now, to learn whether that works.
    void Connect();
    /// Whether the server asked for the login's password when it let this connection in; false while not connected.
    /// A server that lets every login of the machine in, as the private cluster does, asks for none.
    bool PasswordChecked() const;
    /// Connects where it is not connected, with the session's variables, but sends no statement: for a connection
    /// opened ahead of its work.
    void Open();

    /// As the short forms of sql.h. `queryName` shows in the text of an error.
    qint64 Execute(const QString& sql, const Params& params = {}, const QString& queryName = {});
    DbRows Select(const QString& sql, const Params& params = {}, const QString& queryName = {});
    DbStream SelectStream(const QString& sql, const Params& params = {}, const QString& queryName = {});
    /// For a statement whose outcome nobody waits for, such as a login's leaving its registration as the program ends:
    /// sent only on a connection that is open, since one made anew for it would take all the time that a server may
    /// take to connect, and given up as on a lost connection unless the server answers within the few seconds that a
    /// stop is waited for. False where the connection was not open.
    bool ExecuteBriefly(const QString& sql);
    /// Loads rows in the text form that `BulkWriter` writes.
    void CopyIn(const QString& table, const QStringList& columns, QIODevice& rows);
    /// Appends the rows of a query without parameters to `lines`, in the text form that `CopyIn` loads.
    void CopyOut(const QString& query, QByteArray& lines);
    /// Hands the rows of a query to `taken` as they come, in the text form that `CopyIn` loads, some `chunk` bytes of
    /// them at a time and the rest at the end. For a query of texts, which every server's library hands on alike.
    void SelectLines(const QString& sql, const Params& params, qsizetype chunk,
                     const std::function<void(QByteArray)>& taken);
    /// The columns of a table, or of the table behind its view, by their upper-case names. Read once.
    const QHash<QString, ColumnFacts>& TableFacts(const QString& table);

    /// Stops the running statement, which raises `EStatementCancelled`; within a `ConnectionRun`, where none runs, the
    /// run's next statement raises it instead. The one call that any thread may make.
    void Cancel();
    /// How often `Cancel` was called: work that waits between its statements, for other connections, sees a stop by it.
    qint64 Cancels() const { return cancels_; }

    bool InTransaction() const { return !levels_.empty(); }
    /// Runs the action once the transaction that is open commits, or at once where none is: for work that must not
    /// hold or wait inside a caller's unit. An action of a unit rolled back is forgotten; one that fails after the
    /// commit does not make the commit fail. Of actions left under the same `name`, as a count asked for by each
    /// voucher of a run that writes many, the first that stands runs alone.
    void AfterCommit(std::function<void()> action, const QString& name = {});
    /// Whether a thread that begins may take over the connection of one that has ended.
    bool Reusable();
    /// Makes the connection ready for that, when it is reusable at all. For the thread that ends.
    bool HandOver() noexcept;
    /// These three do not nest: a second begin does nothing, and the first commit or rollback ends the unit. They
    /// never end a `Transaction` around them.
    void BeginTrans();
    void CommitTrans();
    void RollBackTrans() noexcept;

private:
    friend class Transaction;
    friend class ConnectionRun;
    friend class ConnectionScope;
    class Cursor;
    /// What became of a stop within a run: none yet, one that no statement has raised yet, one raised.
    enum class RunStop { None, Pending, Raised };
    struct Level {
        qint64 id;
        bool scoped;
    };

    void Run(const QString& sql, const QString& queryName, const std::function<void()>& send);
    void BeginRun();
    void EndRun();
    /// Raises `EStatementCancelled` for a stop of the run that no statement has raised yet.
    void RefuseIfStopped();
    /// While a `ConnectionScope` puts this connection in the place of `outer` on its thread, a stop of `outer` (or of
    /// the connection whose stops `outer` shares) is this one's too: the thread's work goes on here. Scopes nest.
    void ShareStopsOf(const ConnectionPtr& outer);
    void EndSharedStops() noexcept;
    [[noreturn]] void Fail(const DbFailure& failure, const QString& sql, const QString& queryName);
    BoundStatement Bind(const QString& sql, const Params& params) const;
    void MakeReady();
    void FollowSession();
    qint64 BeginLevel(bool scoped);
    void CommitLevel(qint64 id);
    void RollBackLevel(qint64 id) noexcept;

    TConnParam login_;
    std::unique_ptr<DbDriver> driver_;
    std::vector<Level> levels_;
    struct LeftForCommit {
        /// The level that it was given in.
        qint64 level;
        QString name;
        std::function<void()> action;
    };
    std::vector<LeftForCommit> afterCommit_;
    qint64 lastLevelId_ = 0;
    /// The session, and the state of it, whose variables the connection carries.
    std::optional<std::pair<QString, quint64>> stamp_;
    bool stampedInTransaction_ = false;
    bool preparing_ = false;
    Cursor* streaming_ = nullptr;
    std::atomic<bool> cancelled_ = false;
    std::atomic<bool> everCancelled_ = false;
    std::atomic<qint64> cancels_ = 0;
    /// The runs under way, and their stop.
    std::mutex runLock_;
    int runs_ = 0;
    RunStop runStop_ = RunStop::None;
    /// The connections in scope on this one's thread, which its stops reach.
    std::vector<std::weak_ptr<TKovrelBaseDbConnection>> sharing_;
    /// The connection whose stops this one shares, and how many scopes of this one are open. Of this one's thread.
    ConnectionPtr stopsOf_;
    int scopes_ = 0;
    std::map<QString, QHash<QString, ColumnFacts>> tableFacts_;
};

/// A run of work on a connection, which another thread may stop by `Cancel`: from its start to its end, a stop that
/// finds no statement under way (the run reads rows, works out, waits for the window) ends the run at its next
/// statement, or its next rows. The stop raises `EStatementCancelled` once, so that the run may undo its work. A stop
/// outside every run only ends the statement that it finds, and leaves the connection's later work alone. Made and
/// ended on the thread that runs the work; runs may nest.
class ConnectionRun {
public:
    explicit ConnectionRun(ConnectionPtr connection);
    ~ConnectionRun();
    ConnectionRun(const ConnectionRun&) = delete;
    ConnectionRun& operator=(const ConnectionRun&) = delete;

private:
    ConnectionPtr connection_;
};

/// The login of the calling thread's session; raises when the thread has none.
TConnParam FillLoggedConnParam();
/// That login, for another company.
TConnParam CompanyConnParam(const QString& company);

/// A private connection, outside the connection table.
ConnectionPtr CreateDBXConnection(const TConnParam& login);
/// This thread's connection for the login, made when there is none. It closes when its last holder lets go.
ConnectionPtr SharedConnection(const TConnParam& login);
/// The same, but null when this thread has none.
ConnectionPtr FindDataBaseFromLogged(const TConnParam& login);
/// Lets go of the session's connection, which a thread otherwise keeps until it ends: at logout.
void ReleaseThreadConnection();
/// For a worker that ends: its session's connection, when nobody else holds it, waits idle for the next worker.
void HandOverThreadConnection();
/// The same for a connection of the worker's own, which waits for the next worker of its login.
void HandOverConnection(ConnectionPtr connection);
/// While a window's run is about to take `count` connections at once, as many of them may wait idle; beyond the usual
/// few, those idle longest close once the window lets go.
void ReserveIdleConnections(int count);
void ReleaseIdleConnections(int count);

/// `BeginTrans` and its two ends, on the given connection or else this thread's. False when there is none.
/// They serve a unit of work that spans several events of a window; everything else uses `Transaction`.
bool DBBeginTrans(const ConnectionPtr& connection = {});
bool DBCommitTrans(const ConnectionPtr& connection = {});
bool DBRollBackTrans(const ConnectionPtr& connection = {});
/// For a handler of a failure in this thread's unit of work: rolls it back and raises the failure again. Where the
/// rollback finds that the server has gone meanwhile, as when it stops just after answering the check that refused,
/// the lost connection is raised instead, the failure's words in its details: the user is told that the server went,
/// not only why the work was refused.
[[noreturn]] void DBRollBackTransAndRethrow();
/// For a handler of a failure of a unit of work on `connection` that it has just rolled back: raises the failure again,
/// or, where the rollback found that the server had gone meanwhile, the lost connection, the failure's words in its
/// details.
[[noreturn]] void RethrowTellingALostServer(const ConnectionPtr& connection);

} // namespace tavelmor
