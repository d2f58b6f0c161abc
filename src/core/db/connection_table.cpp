// Which connection a thread uses. A connection serves one thread at a time, so each keeps its own table; one that a
// worker or a reader has ended with, or that was opened ahead, waits idle, for a minute, for the next thread of its
// login.

#include "core/db/db_errors.h"
#include "core/db/driver.h"
#include "core/session/session.h"
#include "platform/turkish_text.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <ranges>
#include <thread>

namespace tavelmor {
namespace {

constexpr int kMaxConnections = 256;

std::atomic<int> sharedConnections;

constexpr int kMaxIdle = 4;
constexpr auto kIdleFor = std::chrono::seconds(60);

/// A worker's new connection costs a server process whose caches are cold, which is most of a short report's time, so
/// the next worker of the same login goes on with the last one's.
class IdleConnections {
public:
    void Keep(ConnectionPtr connection)
    {
        // What is given back to the server is closed once the lock is let go: a server slow to answer would hold up
        // every other thread's hand-over meanwhile.
        std::vector<ConnectionPtr> closed;
        const std::lock_guard lock(mutex_);
        closed = Forget(kIdleFor);
        if (idle_.size() < Limit()) {
            idle_.push_back({std::chrono::steady_clock::now(), std::move(connection)});
            CloseWhenDue();
        }
    }

    void Reserve(int count)
    {
        const std::lock_guard lock(mutex_);
        reserved_ += count;
    }

    void Release(int count)
    {
        std::vector<ConnectionPtr> closed;
        {
            const std::lock_guard lock(mutex_);
            reserved_ -= count;
            // The longest idle go first; they are closed once the lock is let go.
            const auto kept = idle_.end() - qsizetype(std::min(idle_.size(), Limit()));
            for (auto entry = idle_.begin(); entry != kept; ++entry)
                closed.push_back(std::move(entry->second));
            idle_.erase(idle_.begin(), kept);
        }
    }

    ConnectionPtr Take(const TConnParam& login)
    {
        std::vector<ConnectionPtr> closed;
        const std::lock_guard lock(mutex_);
        closed = Forget(kIdleFor);
        for (auto entry = idle_.rbegin(); entry != idle_.rend(); ++entry) {
            if (entry->second->Login() == login) {
                ConnectionPtr connection = std::move(entry->second);
                idle_.erase(std::next(entry).base());
                if (connection->Reusable())
                    return connection;
                closed.push_back(std::move(connection));
                break;
            }
        }
        return {};
    }

    void Clear()
    {
        std::vector<ConnectionPtr> closed;
        const std::lock_guard lock(mutex_);
        closed = Forget(std::chrono::seconds(0));
    }

private:
    /// Those that the open windows' runs are about to take may wait beside the usual few, and no more.
    size_t Limit() const { return size_t(std::max(kMaxIdle, reserved_)); }

    /// Takes out those idle for so long; the caller closes them after letting the lock go (a vector declared before
    /// the lock is destroyed after it).
    [[nodiscard]] std::vector<ConnectionPtr> Forget(std::chrono::steady_clock::duration longerThan)
    {
        std::vector<ConnectionPtr> forgotten;
        const auto now = std::chrono::steady_clock::now();
        for (auto& [since, connection] : idle_) {
            if (now - since >= longerThan)
                forgotten.push_back(std::move(connection));
        }
        std::erase_if(idle_, [](const auto& entry) { return !entry.second; });
        return forgotten;
    }

    /// A connection that no worker took for its while is given back to the server even if none comes, for each holds
    /// one of the server's places for stations. A thread of its own closes them while any wait.
    void CloseWhenDue()
    {
        if (std::exchange(closing_, true))
            return;
        std::thread([this] {
            std::unique_lock lock(mutex_);
            while (!idle_.empty()) {
                const auto oldest = std::ranges::min(idle_ | std::views::keys);
                lock.unlock();
                std::this_thread::sleep_until(oldest + kIdleFor);
                lock.lock();
                std::vector<ConnectionPtr> closed = Forget(kIdleFor);
                lock.unlock();
                closed.clear();
                lock.lock();
            }
            closing_ = false;
        }).detach();
    }

    std::mutex mutex_;
    std::vector<std::pair<std::chrono::steady_clock::time_point, ConnectionPtr>> idle_;
    int reserved_ = 0;
    /// Whether the thread that closes them runs.
    bool closing_ = false;
};

/// Never destroyed: threads end after the statics of the library are gone.
IdleConnections& Idle()
{
    static auto* idle = new IdleConnections;
    return *idle;
}

struct ThreadConnections {
    std::vector<std::weak_ptr<TKovrelBaseDbConnection>> table;
    /// The session's is kept even while no query holds it, or each short form would connect anew.
    ConnectionPtr session;
    /// The login of `session` as the session gave it, before the password rule.
    TConnParam sessionKey;
    /// That of the innermost `ConnectionScope`.
    ConnectionPtr scoped;
};

thread_local ThreadConnections connections;

std::unique_ptr<DbDriver> DriverFor(const ConnectionSettings& server)
{
    return server.type == dtPostgreSQL && !server.host.contains('=') ? CreatePostgresDriver() : CreateOdbcDriver();
}

bool SameLogin(const TConnParam& a, const TConnParam& b)
{
    // On Oracle the user decides the company.
    return a.Server == b.Server && a.APPName == b.APPName &&
           (a.Server.type == dtOracle || SameText(a.DBName, b.DBName));
}

TConnParam SessionKey()
{
    const TBasisClass& session = Session();
    return {session.Connection(), session.GetSirket(), session.GetApplicationId()};
}

TConnParam WithComputedPassword(TConnParam login)
{
    login.Server.password = Session().CalcDBPassword(login.Server.user, login.Server.password);
    return login;
}

bool OnConnection(const ConnectionPtr& given, void (TKovrelBaseDbConnection::*call)())
{
    if (!given && !connections.scoped && !HasSession())
        return false;
    ((given ? given : ThreadConnection()).get()->*call)();
    return true;
}

} // namespace

TConnParam FillLoggedConnParam()
{
    return WithComputedPassword(SessionKey());
}

ConnectionPtr CreateDBXConnection(const TConnParam& login)
{
    return std::make_shared<TKovrelBaseDbConnection>(login, DriverFor(login.Server));
}

ConnectionPtr FindDataBaseFromLogged(const TConnParam& login)
{
    std::erase_if(connections.table, [](const auto& entry) { return entry.expired(); });
    for (const auto& entry : connections.table) {
        if (ConnectionPtr connection = entry.lock(); connection && SameLogin(connection->Login(), login))
            return connection;
    }
    return {};
}

ConnectionPtr SharedConnection(const TConnParam& login)
{
    if (ConnectionPtr known = FindDataBaseFromLogged(login))
        return known;
    if (ConnectionPtr idle = Idle().Take(login)) {
        connections.table.push_back(idle);
        return idle;
    }
    const bool full = ++sharedConnections > kMaxConnections;
    const ConnectionPtr connection(new TKovrelBaseDbConnection(login, DriverFor(login.Server)), [](auto* released) {
        delete released;
        --sharedConnections;
    });
    if (full)
        throw EKovDataBaseError("Total database count exceeded");
    connections.table.push_back(connection);
    return connection;
}

ConnectionPtr ThreadConnection()
{
    if (connections.scoped)
        return connections.scoped;
    if (const TConnParam key = SessionKey(); !connections.session || key != connections.sessionKey) {
        connections.session = SharedConnection(WithComputedPassword(key));
        connections.sessionKey = key;
    }
    return connections.session;
}

void HandOverConnection(ConnectionPtr connection)
{
    if (connection && connection.use_count() == 1 && connection->HandOver())
        Idle().Keep(std::move(connection));
}

void ReserveIdleConnections(int count)
{
    Idle().Reserve(count);
}

void ReleaseIdleConnections(int count)
{
    Idle().Release(count);
}

void HandOverThreadConnection()
{
    HandOverConnection(std::move(connections.session));
    connections.session.reset();
}

void ReleaseThreadConnection()
{
    Idle().Clear();
    connections.session.reset();
}

ConnectionScope::ConnectionScope(ConnectionPtr connection)
    : previous_(std::exchange(connections.scoped, std::move(connection)))
{
    // A stop of the thread's work, a worker's or a window's run, reaches what the work runs in the scope.
    if (connections.scoped)
        connections.scoped->ShareStopsOf(previous_ ? previous_ : connections.session);
}

ConnectionScope::ConnectionScope(const QString& company) : ConnectionScope(SharedConnection(CompanyConnParam(company)))
{
}

ConnectionScope::~ConnectionScope()
{
    if (connections.scoped)
        connections.scoped->EndSharedStops();
    connections.scoped = std::move(previous_);
}

TConnParam CompanyConnParam(const QString& company)
{
    TConnParam login = SessionKey();
    login.DBName = company;
    if (login.Server.type == dtOracle)
        login.Server.user = company;
    return WithComputedPassword(login);
}

bool DBBeginTrans(const ConnectionPtr& connection)
{
    return OnConnection(connection, &TKovrelBaseDbConnection::BeginTrans);
}

bool DBCommitTrans(const ConnectionPtr& connection)
{
    return OnConnection(connection, &TKovrelBaseDbConnection::CommitTrans);
}

bool DBRollBackTrans(const ConnectionPtr& connection)
{
    return OnConnection(connection, &TKovrelBaseDbConnection::RollBackTrans);
}

void DBRollBackTransAndRethrow()
{
    if (!DBRollBackTrans())
        throw;
    RethrowTellingALostServer(ThreadConnection());
}

void RethrowTellingALostServer(const ConnectionPtr& connection)
{
    const std::exception_ptr failure = std::current_exception();
    // A rollback that cannot reach the server closes the connection, which the server's end undoes as surely.
    if (!connection || connection->Connected())
        std::rethrow_exception(failure);
    try {
        std::rethrow_exception(failure);
    } catch (const EConnectionError&) {
        throw;
    } catch (const EAbort&) {
        // Told already, or asked for by the user.
        throw;
    } catch (const Exception& error) {
        RaiseConnectionLost(error.Message);
    } catch (const std::exception& error) {
        RaiseConnectionLost(QString::fromUtf8(error.what()));
    }
}

} // namespace tavelmor
