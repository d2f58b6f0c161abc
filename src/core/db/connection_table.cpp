// Which connection a thread uses. No connection ever passes to another thread, so each keeps its own table.

#include "core/db/driver.h"
#include "core/session/session.h"
#include "platform/turkish_text.h"

namespace tavelmor {
namespace {

constexpr int kMaxConnections = 256;

std::atomic<int> sharedConnections;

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

void ReleaseThreadConnection()
{
    connections.session.reset();
}

ConnectionScope::ConnectionScope(ConnectionPtr connection)
    : previous_(std::exchange(connections.scoped, std::move(connection)))
{
}

ConnectionScope::ConnectionScope(const QString& company) : ConnectionScope(SharedConnection(CompanyConnParam(company)))
{
}

ConnectionScope::~ConnectionScope()
{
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

} // namespace tavelmor
