#include "core/db/driver.h"

#include "core/db/copy_text.h"
#include "core/db/postgres_connecting.h"

#include "platform/turkish_text.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QScopeGuard>
#include <QThread>

#include <fcntl.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <limits>
#include <map>
#include <mutex>
#include <thread>

namespace tavelmor {
namespace {

enum TypeOid : Oid {
    oidUnknown = 0,
    oidBool = 16,
    oidBytea = 17,
    oidInt8 = 20,
    oidInt2 = 21,
    oidInt4 = 23,
    oidOid = 26,
    oidFloat4 = 700,
    oidFloat8 = 701,
    oidChar = 1042,
    oidVarchar = 1043,
    oidDate = 1082,
    oidTime = 1083,
    oidTimestamp = 1114,
    oidTimestampTz = 1184,
    oidNumeric = 1700,
};

/// A type modifier counts the four bytes of a value's header.
constexpr int kModifierOffset = 4;
constexpr qint64 kCopyChunk = 256 * 1024;
/// An abandoned result is read to its end unless it proves longer than this; then it is cancelled.
constexpr int kRowsWorthDraining = 5000;
constexpr int kConnectSeconds = 15;
/// A server over the network that has gone (a cable pulled, its machine frozen) answers nothing, and says nothing of
/// it: the system's keepalive finds it out after so many seconds of silence and so many probes so many seconds apart,
/// and a statement whose bytes the server does not acknowledge fails after `kUnacknowledgedSeconds` (rows being copied
/// in excepted); all in less than a minute, where the system's own defaults wait for hours. The request that stops a
/// statement takes them too.
constexpr int kKeepaliveIdleSeconds = 20;
constexpr int kKeepaliveIntervalSeconds = 10;
constexpr int kKeepaliveProbes = 3;
constexpr int kUnacknowledgedSeconds = 50;
/// A server that answers takes in a stop at once. One that has not within this time is taken to be out of reach, and
/// the statement that it was to stop is given up by closing the connection on this side.
constexpr auto kCancelWait = std::chrono::seconds(5);

using Result = std::unique_ptr<PGresult, decltype([](PGresult* result) { PQclear(result); })>;

/// What this process last heard of a server: whether it has left a stop's request unanswered since it last answered.
/// A window's thread then gives the server no more than a stop's wait for a statement or a connection, instead of the
/// system's limits, since a server out of reach would hold the window, which answers nobody meanwhile, for most of a
/// minute; a statement of a worker is waited for as ever, for a stop ends it. The mark goes when the server answers any
/// connection or the request, and in any case once the system's own limits would have found the server out.
class ServerReach {
public:
    static std::shared_ptr<ServerReach> Of(const ConnectionSettings& server)
    {
        static std::mutex lock;
        static std::map<QString, std::shared_ptr<ServerReach>> servers;
        const std::lock_guard guard(lock);
        std::shared_ptr<ServerReach>& reach = servers[server.host + u':' + QString::number(server.port)];
        if (!reach)
            reach = std::make_shared<ServerReach>();
        return reach;
    }

    /// A stop's request, sent at `sent`, has had no answer within its wait. A connection made since it was sent shows
    /// the network carrying again: the request, sent while it was gone, may get through only long after it is back.
    void Unanswered(std::chrono::steady_clock::time_point sent)
    {
        const std::lock_guard guard(lock_);
        if (connectedAt_ < Micros(sent))
            unansweredSince_ = Now();
    }
    void Answered() { unansweredSince_ = 0; }
    /// A connection to the server has just been made.
    void Connected()
    {
        const std::lock_guard guard(lock_);
        connectedAt_ = Now();
        unansweredSince_ = 0;
    }
    bool Silent() const
    {
        const qint64 since = unansweredSince_;
        return since != 0 && Now() - since < qint64{kUnacknowledgedSeconds} * 1'000'000;
    }
    /// Whether the server has left a stop unanswered since `moment`, of the steady clock, and has not answered since.
    bool SilentSince(std::chrono::steady_clock::time_point moment) const
    {
        return Silent() && unansweredSince_ >= Micros(moment);
    }
    /// Whether the server is silent to the calling thread, as a window's.
    bool HoldsWindow() const
    {
        return Silent() && QCoreApplication::instance() &&
               QThread::currentThread() == QCoreApplication::instance()->thread();
    }

private:
    /// In microseconds: a statement begun as the server is marked is told apart from one that was under way.
    static qint64 Micros(std::chrono::steady_clock::time_point moment)
    {
        return std::chrono::duration_cast<std::chrono::microseconds>(moment.time_since_epoch()).count();
    }
    static qint64 Now() { return Micros(std::chrono::steady_clock::now()); }

    std::mutex lock_;
    std::atomic<qint64> unansweredSince_ = 0;
    qint64 connectedAt_ = 0;
};

DbColumn Describe(const PGresult* result, int column)
{
    const int modifier = PQfmod(result, column) - kModifierOffset;
    const auto as = [&](TFieldType type, int size = 0) {
        return DescribeColumn(QString::fromUtf8(PQfname(result, column)), column, type, size);
    };
    switch (PQftype(result, column)) {
    case oidBool: return as(ftBoolean);
    case oidBytea: return as(ftBlob);
    case oidInt2: return as(ftSmallint);
    case oidInt4: return as(ftInteger);
    case oidInt8:
    case oidOid: return as(ftLargeint);
    case oidFloat4:
    case oidFloat8: return as(ftFloat);
    case oidNumeric: return as(modifier < 0 ? ftFloat : ExactNumberType(modifier >> 16, modifier & 0xffff));
    case oidDate: return as(ftDate);
    case oidTime: return as(ftTime);
    case oidTimestamp:
    case oidTimestampTz: return as(ftDateTime);
    case oidChar:
    case oidVarchar: return as(ftString, std::max(modifier, 0));
    default: return as(ftString);
    }
}

std::shared_ptr<const DbColumns> DescribeAll(const PGresult* result)
{
    std::vector<DbColumn> columns;
    for (int column = 0; column < PQnfields(result); ++column)
        columns.push_back(Describe(result, column));
    return std::make_shared<DbColumns>(std::move(columns));
}

Variant Decode(const PGresult* result, int row, int column, TFieldType type)
{
    if (PQgetisnull(result, row, column))
        return {};
    QByteArrayView text(PQgetvalue(result, row, column), PQgetlength(result, row, column));
    if (type == ftBlob)
        return QByteArray::fromHex(text.sliced(2).toByteArray());
    // The padding of char(n) means nothing to the server, and so must not to us.
    while (type == ftString && text.endsWith(' ') && PQftype(result, column) == oidChar)
        text.chop(1);
    return DecodeDbText(text, type);
}

void AppendRows(DbBlock& block, const PGresult* result)
{
    const DbColumns& columns = *block.columns;
    const int rows = PQntuples(result);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0, count = columns.Count(); column < count; ++column)
            block.values.push_back(Decode(result, row, column, columns[column].DataType));
    }
    block.rowCount += rows;
}

/// A value goes with the type that its literal would have; a text, like a quoted literal, has none.
Oid TypeOf(const Variant& value)
{
    switch (value.GetType()) {
    case Variant::Type::Bool: return oidBool;
    case Variant::Type::Integer: return std::in_range<qint32>(value.AsInt64()) ? oidInt4 : oidInt8;
    case Variant::Type::Decimal:
    case Variant::Type::Double: return oidNumeric;
    case Variant::Type::Date: return oidDate;
    case Variant::Type::DateTime: return oidTimestamp;
    case Variant::Type::Bytes: return oidBytea;
    default: return oidUnknown;
    }
}

QByteArray ClientText(QString text)
{
    return text.remove(QChar::Null).toUtf8();
}

/// The client library's options of a connection, kept for a connection of the same login that asks whether the
/// server answers.
struct ConnectOptions {
    std::vector<QByteArray> texts;
    std::vector<const char*> keys, values;
};

/// What a stop needs of a connection, which outlives it while a stop is under way: the request that stops its
/// statement on the server, and the statement that is under way.
struct CancelTarget {
    std::mutex lock;
    std::condition_variable answered;
    std::shared_ptr<PGcancel> request;
    /// A duplicate of the connection's socket while it is open, by which a stop that goes unanswered closes the
    /// connection on this side. The client library closes its own number when it finds the connection lost, and that
    /// number may then go to any socket or file opened since: the duplicate's cannot, while it stays open.
    int socket = -1;
    /// Counts the statements sent; `running` is that of the one under way, 0 between two.
    quint64 sent = 0;
    quint64 running = 0;
    /// When the statement under way was begun.
    std::chrono::steady_clock::time_point started;
    /// Whether the statement under way may be given up: a COMMIT that was cut off might still have been done.
    bool mayGiveUp = false;
    /// A stop's request is on its way to the server: one at a time; and whether the last one reached it. A request
    /// for a connection since closed counts no more: `generation` counts the connections.
    quint64 generation = 0;
    bool requesting = false;
    bool reached = true;
    /// Until when the request on its way is waited for: a server silent for longer is taken to be out of reach.
    std::chrono::steady_clock::time_point requestDeadline;
    /// The statement whose stop is waited for, to be given up unless the server answers in time.
    quint64 watched = 0;
    /// A connection is being made, and a stop has asked to give it up.
    bool connecting = false;
    bool connectGivenUp = false;
    /// Of the server that the connection is made to, and how.
    std::shared_ptr<ServerReach> reach;
    std::shared_ptr<const ConnectOptions> options;
    /// The statement that this side gave up by closing the connection, and whether for a stop.
    quint64 givenUp = 0;
    bool givenUpForStop = false;
};

/// Connects anew, within a stop's wait, while `statement` is under way: a server that answers is no longer silent.
void AskWhetherAnswers(CancelTarget& target, quint64 statement, ServerReach& reach, const ConnectOptions& options)
{
    bool timedOut = false;
    PGconn* asking = ConnectStepByStep(options.keys.data(), options.values.data(),
                                       int(std::chrono::seconds(kCancelWait).count()), timedOut, [&] {
                                           const std::lock_guard lock(target.lock);
                                           return target.running != statement;
                                       });
    if (PQstatus(asking) == CONNECTION_OK)
        reach.Connected();
    PQfinish(asking);
}

class PostgresDriver : public DbDriver {
public:
    ~PostgresDriver() override { Close(); }

    Placeholders PlaceholderStyle() const override { return Placeholders::Numbered; }
    void Connect(const TConnParam& login) override;
    void Disconnect() noexcept override { Close(); }
    bool Connected() const override { return PQstatus(connection_) == CONNECTION_OK; }
    bool PasswordChecked() const override { return Connected() && PQconnectionUsedPassword(connection_) == 1; }
    bool Reusable() noexcept override
    {
        // An idle connection has nothing to read, unless the server has ended it, or has told it something.
        pollfd socket{.fd = PQsocket(connection_), .events = POLLIN, .revents = 0};
        return Connected() && PQtransactionStatus(connection_) == PQTRANS_IDLE && socket.fd >= 0 &&
               ::poll(&socket, 1, 0) == 0;
    }
    bool EndedByServer() noexcept override
    {
        if (!Connected())
            return false;
        // A server that ends a connection may say why before it closes it. Reading takes in a notice as well: only a
        // closed socket ends the connection.
        for (int read = 0; read < 4; ++read) {
            pollfd socket{.fd = PQsocket(connection_), .events = POLLIN, .revents = 0};
            if (socket.fd < 0 || ::poll(&socket, 1, 0) <= 0)
                return false;
            if ((socket.revents & (POLLHUP | POLLERR)) != 0 || !PQconsumeInput(connection_) || !Connected())
                return true;
        }
        return false;
    }
    qint64 Execute(const BoundStatement& statement) override { return Execute(statement, true); }
    DbRows Select(const BoundStatement& statement) override;
    std::unique_ptr<DbCursor> Open(const BoundStatement& statement) override;
    void CopyIn(const QString& table, const QStringList& columns, QIODevice& rows) override;
    void SelectLines(const BoundStatement& statement, qsizetype chunk,
                     const std::function<void(QByteArray)>& taken) override;
    void CopyOut(const QString& query, QByteArray& lines) override;
    void Begin() override { Execute({"BEGIN"}, true, false); }
    void Commit() override;
    void Rollback() override { Execute({"ROLLBACK"}); }
    /// Returns at once: the request goes to the server from a thread of its own (the client library's connects to the
    /// server anew, and waits for its answer).
    void Cancel() noexcept override;

private:
    class Cursor;

    void Close() noexcept;
    /// `forEffect`: the statement may change what the server keeps.
    qint64 Execute(const BoundStatement& statement, bool mayGiveUp, bool forEffect = true);
    /// Exactly one statement.
    void Send(const BoundStatement& statement);
    /// A statement is under way from now on, until `Ended`. It waits for a stop's request that is on its way, which
    /// would otherwise reach the server during this statement instead of the one it was meant for.
    void Started(bool mayGiveUp = true);
    /// Of a brief statement, or one that the window's thread began while the server had left a stop unanswered.
    void WatchForAnswer();
    void Ended() noexcept;
    /// Reads all that the server still has to say, and returns the last result.
    Result Finish();
    void Check(const PGresult* result);
    [[noreturn]] void Fail(const PGresult* result = nullptr);
    [[noreturn]] void FailToConnect(bool timedOut);

    /// The code of a statement's failure once its connection has gone.
    QString LostState() const;

    PGconn* connection_ = nullptr;
    const std::shared_ptr<CancelTarget> target_ = std::make_shared<CancelTarget>();
    /// Of the statement under way, or the last: whether it was sent for what it does rather than for rows, and within
    /// a transaction.
    bool forEffect_ = false;
    bool inTransaction_ = false;
    /// Of the statement under way: it is the COMMIT of a transaction, and has gone to the server whole.
    bool committing_ = false;
    bool sent_ = false;
    bool brief_ = false;
};

class PostgresDriver::Cursor : public DbCursor {
public:
    Cursor(PostgresDriver& driver, bool mayCancel) : driver_(driver), mayCancel_(mayCancel) {}

    ~Cursor() override
    {
        for (int rows = 0; !finished_ && Result(PQgetResult(driver_.connection_)); ++rows) {
            if (rows == kRowsWorthDraining && mayCancel_)
                driver_.Cancel();
        }
        driver_.Ended();
    }

    DbRows Fetch(int maxRows) override
    {
        auto block = std::make_shared<DbBlock>(DbBlock{columns_});
        while (!finished_ && block->rowCount != maxRows) {
            const Result result(PQgetResult(driver_.connection_));
            if (PQresultStatus(result.get()) != PGRES_SINGLE_TUPLE) {
                finished_ = true;
                driver_.Check(result.get());
                driver_.Finish();
            }
            if (!columns_)
                block->columns = columns_ = DescribeAll(result.get());
            AppendRows(*block, result.get());
        }
        return DbRows(std::move(block));
    }

    /// Appends rows to `lines` in the lines of copy_text.h, each value as the server wrote it, until they hold
    /// `atLeast` bytes or the rows end; whether rows are left.
    bool AppendLines(QByteArray& lines, qsizetype atLeast)
    {
        std::string line;
        while (!finished_ && lines.size() < atLeast) {
            const Result result(PQgetResult(driver_.connection_));
            if (PQresultStatus(result.get()) != PGRES_SINGLE_TUPLE) {
                finished_ = true;
                driver_.Check(result.get());
                driver_.Finish();
                break;
            }
            line.clear();
            for (int column = 0, count = PQnfields(result.get()); column < count; ++column) {
                if (column > 0)
                    line += '\t';
                if (PQgetisnull(result.get(), 0, column))
                    line += "\\N";
                else
                    AppendCopyText(line, {PQgetvalue(result.get(), 0, column), PQgetlength(result.get(), 0, column)});
            }
            line += '\n';
            lines.append(line.data(), qsizetype(line.size()));
        }
        return !finished_;
    }

private:
    PostgresDriver& driver_;
    std::shared_ptr<const DbColumns> columns_;
    bool mayCancel_;
    bool finished_ = false;
};

void PostgresDriver::Connect(const TConnParam& login)
{
    Close();
    const ConnectionSettings& server = login.Server;
    const std::pair<const char*, QByteArray> options[] = {
        {"host", server.host.toUtf8()},
        {"port", server.port > 0 ? QByteArray::number(server.port) : QByteArray()},
        {"dbname", server.database.toUtf8()},
        {"user", server.user.toUtf8()},
        {"password", server.password.toUtf8()},
        {"sslmode", SslModeOf(server).toUtf8()},
        {"sslrootcert", server.sslRootCert.toUtf8()},
        {"application_name", login.APPName.toUtf8()},
        {"client_encoding", "UTF8"},
        {"connect_timeout", QByteArray::number(kConnectSeconds)},
        {"keepalives", "1"},
        {"keepalives_idle", QByteArray::number(kKeepaliveIdleSeconds)},
        {"keepalives_interval", QByteArray::number(kKeepaliveIntervalSeconds)},
        {"keepalives_count", QByteArray::number(kKeepaliveProbes)},
        {"tcp_user_timeout", QByteArray::number(kUnacknowledgedSeconds * 1000)},
    };
    auto kept = std::make_shared<ConnectOptions>();
    for (const auto& [key, value] : options)
        kept->texts.push_back(value);
    for (size_t option = 0; option < std::size(options); ++option) {
        kept->keys.push_back(options[option].first);
        kept->values.push_back(kept->texts[option].constData());
    }
    kept->keys.push_back(nullptr);
    kept->values.push_back(nullptr);

    const std::shared_ptr<ServerReach> reach = ServerReach::Of(server);
    {
        const std::lock_guard lock(target_->lock);
        target_->connecting = true;
        target_->connectGivenUp = false;
        target_->reach = reach;
        target_->options = kept;
    }
    const auto given = [this] {
        const std::lock_guard lock(target_->lock);
        return target_->connectGivenUp;
    };
    const int seconds = reach->HoldsWindow() ? int(std::chrono::seconds(kCancelWait).count()) : kConnectSeconds;
    bool timedOut = false;
    connection_ = ConnectStepByStep(kept->keys.data(), kept->values.data(), seconds, timedOut, given);
    {
        const std::lock_guard lock(target_->lock);
        target_->connecting = false;
    }
    if (given()) {
        Close();
        throw EKovrelADOLayerException({"PG-57014: Bağlantı kurulurken işlem durduruldu.", "57014"});
    }
    if (!Connected())
        FailToConnect(timedOut);
    reach->Connected();
    PQsetNoticeProcessor(
        connection_, [](void*, const char*) {}, nullptr);
    const std::lock_guard lock(target_->lock);
    target_->request.reset(PQgetCancel(connection_), PQfreeCancel);
    target_->socket = ::fcntl(PQsocket(connection_), F_DUPFD_CLOEXEC, 0);
}

void PostgresDriver::FailToConnect(bool timedOut)
{
    const QString text =
        timedOut ? QString("timeout expired") : QString::fromUtf8(PQerrorMessage(connection_)).trimmed();
    const QString state = ConnectionFailureState(text);
    throw EKovrelADOLayerException({QString("PG-%1: %2").arg(state, text), state});
}

void PostgresDriver::Close() noexcept
{
    {
        // A stop given up later must not close a socket that has become another's.
        const std::lock_guard lock(target_->lock);
        target_->request.reset();
        if (target_->socket >= 0)
            ::close(std::exchange(target_->socket, -1));
        target_->running = 0;
        ++target_->generation;
        target_->requesting = false;
        target_->answered.notify_all();
    }
    PQfinish(std::exchange(connection_, nullptr));
}

qint64 PostgresDriver::Execute(const BoundStatement& statement, bool mayGiveUp, bool forEffect)
{
    forEffect_ = forEffect && !statement.SettingsOnly;
    brief_ = statement.Brief;
    if (!statement.Values.isEmpty()) {
        Send(statement);
    } else {
        Started(mayGiveUp);
        if (!PQsendQuery(connection_, ClientText(statement.Text).constData()))
            Fail();
        sent_ = true;
    }
    return QByteArray(PQcmdTuples(Finish().get())).toLongLong();
}

DbRows PostgresDriver::Select(const BoundStatement& statement)
{
    forEffect_ = !OnlyReads(statement.Text);
    brief_ = false;
    Send(statement);
    const Result result = Finish();
    auto block = std::make_shared<DbBlock>(DbBlock{DescribeAll(result.get())});
    block->values.reserve(size_t(PQntuples(result.get())) * PQnfields(result.get()));
    AppendRows(*block, result.get());
    return DbRows(std::move(block));
}

std::unique_ptr<DbCursor> PostgresDriver::Open(const BoundStatement& statement)
{
    // Cancelling would spoil a transaction, and undo a statement that writes.
    forEffect_ = !OnlyReads(statement.Text);
    brief_ = false;
    const bool mayCancel = PQtransactionStatus(connection_) == PQTRANS_IDLE && BeginsAsRead(statement.Text);
    Send(statement);
    PQsetSingleRowMode(connection_);
    return std::make_unique<Cursor>(*this, mayCancel);
}

void PostgresDriver::SelectLines(const BoundStatement& statement, qsizetype chunk,
                                 const std::function<void(QByteArray)>& taken)
{
    // The rows are not taken apart into values and written out again: the server's text is the line's.
    const std::unique_ptr<DbCursor> cursor = Open(statement);
    QByteArray lines;
    while (static_cast<Cursor&>(*cursor).AppendLines(lines, chunk))
        taken(std::exchange(lines, {}));
    taken(std::move(lines));
}

void PostgresDriver::CopyIn(const QString& table, const QStringList& columns, QIODevice& rows)
{
    // By the simple protocol: under the extended one a failure before the end of the rows made the server take the
    // next statement's Sync for the end of its recovery, and every later result answered the statement before it.
    forEffect_ = true;
    brief_ = false;
    Started();
    if (!PQsendQuery(connection_,
                     ClientText(QString("COPY %1 (%2) FROM STDIN").arg(table, columns.join(", "))).constData()))
        Fail();
    sent_ = true;
    if (const Result start(PQgetResult(connection_)); PQresultStatus(start.get()) != PGRES_COPY_IN)
        Fail(start.get());
    // The server takes the rows only as fast as it stores them, and none at all while a row waits (for a lock, a slow
    // trigger): the system would take a server that keeps its window closed so long for one gone, and end the
    // connection. Until the server has answered the rows, only a stop gives them up.
    const auto unacknowledged = [this](int milliseconds) {
        if (const int socket = PQsocket(connection_); socket >= 0)
            ::setsockopt(socket, IPPROTO_TCP, TCP_USER_TIMEOUT, &milliseconds, sizeof milliseconds);
    };
    unacknowledged(0);
    const auto restore = qScopeGuard([&] { unacknowledged(kUnacknowledgedSeconds * 1000); });
    QByteArray chunk;
    do
        chunk = rows.read(kCopyChunk);
    while (!chunk.isEmpty() && PQputCopyData(connection_, chunk.constData(), int(chunk.size())) == 1);
    PQputCopyEnd(connection_, rows.atEnd() ? nullptr : "the rows could not be read");
    Finish();
}

void PostgresDriver::CopyOut(const QString& query, QByteArray& lines)
{
    // The server writes each value as its bulk load reads it back: no row is taken apart and written again here.
    forEffect_ = false;
    brief_ = false;
    Started();
    if (!PQsendQuery(connection_, ClientText(QString("COPY (%1) TO STDOUT").arg(query)).constData()))
        Fail();
    sent_ = true;
    if (const Result start(PQgetResult(connection_)); PQresultStatus(start.get()) != PGRES_COPY_OUT)
        Fail(start.get());
    char* chunk = nullptr;
    int size = 0;
    while ((size = PQgetCopyData(connection_, &chunk, 0)) > 0) {
        lines.append(chunk, size);
        PQfreemem(chunk);
    }
    if (size == -2)
        Fail();
    // A failure, a stop among them, comes as the result after the rows.
    Finish();
}

void PostgresDriver::Commit()
{
    // The server answers the COMMIT of a failed transaction with a quiet rollback.
    const bool failed = PQtransactionStatus(connection_) == PQTRANS_INERROR;
    committing_ = !failed;
    const auto committed = qScopeGuard([this] { committing_ = false; });
    Execute({"COMMIT"}, false);
    if (failed)
        throw EKovrelADOLayerException(
            {"PG-25P02: İşlemin bir adımı başarısız olduğu için tümü geri alındı.", "25P02"});
}

void PostgresDriver::Cancel() noexcept
{
    const std::shared_ptr<CancelTarget> target = target_;
    const std::lock_guard lock(target->lock);
    // A server out of reach may keep a connection that is being made waiting for its whole time: it is given up.
    if (target->connecting)
        target->connectGivenUp = true;
    if (!target->request)
        return;
    try {
        if (!target->requesting) {
            std::thread([target, request = target->request, generation = target->generation, reach = target->reach] {
                char ignored[256];
                const bool reached = PQcancel(request.get(), ignored, sizeof ignored);
                const std::lock_guard lock(target->lock);
                // Whatever the answer, the network carries one again.
                if (reach)
                    reach->Answered();
                if (target->generation != generation)
                    return;
                target->requesting = false;
                target->reached = reached;
                target->answered.notify_all();
            }).detach();
            target->requesting = true;
            target->requestDeadline = std::chrono::steady_clock::now() + kCancelWait;
        }
        const quint64 statement = target->running;
        if (statement == 0 || !target->mayGiveUp || target->watched == statement)
            return;
        // Closing the socket on this side ends the wait of the statement's thread at once, and the server ends the
        // statement once it learns of it; a transaction that was under way is never committed.
        const auto giveUp = [](CancelTarget& target, quint64 statement) {
            target.givenUp = statement;
            target.givenUpForStop = true;
            ::shutdown(target.socket, SHUT_RDWR);
        };
        // A server that has left another stop unanswered while this statement was under way is out of reach: a run's
        // other statements, which it stops only once its own has been given up, are given up at once rather than
        // after a wait of their own. One begun since may have been sent once the network was back.
        if (target->reach && target->reach->SilentSince(target->started) && target->socket >= 0) {
            target->watched = statement;
            return giveUp(*target, statement);
        }
        std::thread([target, statement, giveUp] {
            std::unique_lock lock(target->lock);
            const bool answered = target->answered.wait_until(
                lock, target->requestDeadline, [&] { return !target->requesting || target->running != statement; });
            if (target->running != statement || target->socket < 0 || (answered && target->reached))
                return;
            // Marked first: the statement's thread may go on at once to stop the run's other statements.
            if (!answered && target->reach)
                target->reach->Unanswered(target->requestDeadline - kCancelWait);
            giveUp(*target, statement);
        }).detach();
        target->watched = statement;
    } catch (const std::system_error&) {
        // No thread to be had: the statement runs on, as it would have without the stop.
    }
}

void PostgresDriver::Started(bool mayGiveUp)
{
    std::unique_lock lock(target_->lock);
    const bool answered =
        target_->answered.wait_until(lock, target_->requestDeadline, [this] { return !target_->requesting; });
    target_->running = ++target_->sent;
    target_->started = std::chrono::steady_clock::now();
    target_->mayGiveUp = mayGiveUp;
    inTransaction_ = PQtransactionStatus(connection_) != PQTRANS_IDLE;
    sent_ = false;
    // The server has not heard of a stop within the wait, which counts from the request: it is out of reach, and the
    // statement (the ROLLBACK that follows a stop between two statements) is given up at once instead of after a wait
    // of its own.
    if (!mayGiveUp || target_->socket < 0)
        return;
    if (!answered) {
        if (target_->reach)
            target_->reach->Unanswered(target_->requestDeadline - kCancelWait);
        ::shutdown(target_->socket, SHUT_RDWR);
    } else if (brief_ || (target_->reach && target_->reach->HoldsWindow())) {
        WatchForAnswer();
    }
}

void PostgresDriver::WatchForAnswer()
{
    // The statement is given up as a stop's would be unless the server answers it in time, or, for one of the
    // window's thread, answers any connection meanwhile.
    try {
        std::thread([target = target_, statement = target_->running, brief = brief_, reach = target_->reach,
                     options = target_->options, deadline = std::chrono::steady_clock::now() + kCancelWait] {
            // Nothing else may reach the server meanwhile, and the stop's own request may get through only long after
            // the network is back: a connection of its own asks, so that a statement that merely takes longer than
            // the wait is not given up once the server answers again.
            if (!brief && reach && options)
                AskWhetherAnswers(*target, statement, *reach, *options);
            std::unique_lock lock(target->lock);
            target->answered.wait_until(lock, deadline, [&] { return target->running != statement; });
            if (target->running != statement || target->socket < 0 || !(brief || target->reach->Silent()))
                return;
            target->givenUp = statement;
            target->givenUpForStop = false;
            ::shutdown(target->socket, SHUT_RDWR);
        }).detach();
    } catch (const std::system_error&) {
        // No thread to be had: the statement is waited for as any other.
    }
}

void PostgresDriver::Ended() noexcept
{
    const std::lock_guard lock(target_->lock);
    target_->running = 0;
    // A connection still sound after its statement has had the server's answer.
    if (Connected() && target_->reach)
        target_->reach->Answered();
    // Once the client library has closed a lost connection's socket, the duplicate alone would keep it open.
    if (PQsocket(connection_) < 0 && target_->socket >= 0)
        ::close(std::exchange(target_->socket, -1));
    target_->answered.notify_all();
}

void PostgresDriver::Send(const BoundStatement& statement)
{
    const qsizetype count = statement.Values.size();
    std::vector<QByteArray> buffers(count);
    std::vector<const char*> values(count);
    std::vector<Oid> types(count);
    std::vector<int> lengths(count), binary(count);
    for (qsizetype i = 0; i < count; ++i) {
        const Variant& value = statement.Values[i];
        if (value.IsNull())
            continue;
        types[i] = TypeOf(value);
        binary[i] = types[i] == oidBytea;
        buffers[i] = binary[i] ? value.AsBytes() : ClientText(value.AsInvariantString());
        values[i] = buffers[i].constData();
        // The client library counts a value's bytes in an int: a longer one would go cut short, without a word. The
        // server takes no value of 1 GB or more in any case.
        if (buffers[i].size() > std::numeric_limits<int>::max())
            throw EKovrelADOLayerException(
                {QString("PG-54000: %1 baytlık bir değer sunucuya gönderilemez.").arg(buffers[i].size()), "54000"});
        lengths[i] = int(buffers[i].size());
    }
    Started();
    if (!PQsendQueryParams(connection_, ClientText(statement.Text).constData(), int(count), types.data(), values.data(),
                           lengths.data(), binary.data(), 0))
        Fail();
    sent_ = true;
}

Result PostgresDriver::Finish()
{
    Result last;
    while (Result result{PQgetResult(connection_)}) {
        Check(result.get());
        last = std::move(result);
    }
    Ended();
    return last;
}

void PostgresDriver::Check(const PGresult* result)
{
    switch (PQresultStatus(result)) {
    case PGRES_EMPTY_QUERY:
    case PGRES_COMMAND_OK:
    case PGRES_TUPLES_OK: return;
    case PGRES_COPY_IN:
    case PGRES_COPY_OUT:
    case PGRES_COPY_BOTH:
        Close();
        throw EKovrelADOLayerException({"PG-0A000: COPY komutu bu yolla çalıştırılamaz.", "0A000"});
    default: Fail(result);
    }
}

void PostgresDriver::Fail(const PGresult* result)
{
    const auto field = [result](int code) { return QString::fromUtf8(PQresultErrorField(result, code)); };
    QString state = field(PG_DIAG_SQLSTATE);
    QString text = field(PG_DIAG_MESSAGE_PRIMARY);
    if (text.isEmpty())
        text = QString::fromUtf8(PQerrorMessage(connection_)).trimmed();
    if (const QString detail = field(PG_DIAG_MESSAGE_DETAIL); !detail.isEmpty())
        text += '\n' + detail;

    while (Connected() && Result(PQgetResult(connection_))) {
    }
    Ended();
    // A server that has gone away can leave the connection looking sound, with an error of no code, until it is read
    // once more. Else the next statement would fail again instead of connecting anew.
    if (state.isEmpty() && Connected())
        PQconsumeInput(connection_);
    if (!Connected())
        state = LostState();
    throw EKovrelADOLayerException({QString("PG-%1: %2").arg(state, text), state});
}

QString PostgresDriver::LostState() const
{
    // The server goes on with a statement that it has been sent, and commits one that writes outside a transaction,
    // or a transaction's COMMIT, whatever this side has closed meanwhile or the network or the server has cut: this
    // side cannot tell whether it was done before the connection went.
    if (sent_ && ((forEffect_ && !inTransaction_) || committing_))
        return kOutcomeUnknown;
    const std::lock_guard lock(target_->lock);
    if (target_->givenUp == 0 || target_->givenUp != target_->sent)
        return "08006";
    // Nothing of it can be kept: a stop given up so has stopped it as surely as the server would have.
    return target_->givenUpForStop ? "57014" : "08006";
}

} // namespace

std::unique_ptr<DbDriver> CreatePostgresDriver()
{
    return std::make_unique<PostgresDriver>();
}

} // namespace tavelmor
