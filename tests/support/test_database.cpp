#include "support/test_database.h"

#include "support/own_sockets.h"

#include "core/session/session.h"
#include "host/administration.h"
#include "host/database/file_lock.h"
#include "host/database/private_cluster.h"
#include "host/database/schema.h"
#include "platform/clock.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace tavelmor {
namespace {

constexpr int secondsUntilStale = 20 * 60;

std::optional<PrivateCluster> cluster;
PrivateCluster::Durability durability = PrivateCluster::Durability::ThrowAway;

QString ClusterFolder()
{
    // Not below TMPDIR, which a test may point at a folder that it removes. A variable set but empty counts as unset:
    // else the cluster would be made in the current folder, and that folder handed to the server's user.
    const QString chosen = qEnvironmentVariable("TAVELMOR_TEST_CLUSTER");
    return chosen.isEmpty() ? QString("/tmp/tavelmor-tests-%1").arg(::geteuid()) : chosen;
}

/// Held shared while the template is cloned, and alone while it is built or dropped. Its time is the last use.
QString LockPath(const QString& templateName)
{
    return ClusterFolder() + '/' + templateName + ".lock";
}

QStringList Databases(AdminConnection& server, const QString& pattern)
{
    QStringList names;
    for (const QStringList& row : server.Execute("SELECT datname FROM pg_database WHERE datname LIKE $1", {pattern}))
        names << row[0];
    return names;
}

void DropDatabase(AdminConnection& server, const QString& database)
{
    server.Execute("DROP DATABASE IF EXISTS " + database + " WITH (FORCE)");
}

/// Databases are named for the process that owns them, so those of a crashed test can be told.
QString NewDatabaseName()
{
    static std::atomic<int> count;
    return QString("test_%1_%2").arg(::getpid()).arg(++count);
}

void DropLeftovers(AdminConnection& server)
{
    for (const QString& name : Databases(server, "test\\_%")) {
        if (::kill(name.section('_', 1, 1).toInt(), 0) != 0 && errno == ESRCH)
            DropDatabase(server, name);
    }
    for (const QString& name : Databases(server, "template\\_%")) {
        FileLock lock(LockPath(name));
        if (lock.TryLock(FileLock::Mode::Exclusive) &&
            QFileInfo(LockPath(name)).lastModified().secsTo(QDateTime::currentDateTime()) > secondsUntilStale)
            DropDatabase(server, name);
    }
}

void BuildTemplate(AdminConnection& server, const Schema& schema, const QString& name)
{
    DropLeftovers(server);

    // It gets its name only when it is whole.
    const ConnectionSettings draft = TestCluster().Address(NewDatabaseName());
    DropDatabase(server, draft.database);
    TestCluster().PrepareDatabase(draft.database);
    {
        AdminConnection connection(draft);
        schema.Upgrade(connection);
        schema.AddCompany(connection, testCompany);
    }
    server.Execute("ALTER DATABASE " + draft.database + " RENAME TO " + name);
}

/// The server keeps its logins for every database: the first test to need the payroll's makes it.
void AddPayrollLogin(AdminConnection& server)
{
    if (!server.Value("SELECT 1 FROM pg_roles WHERE rolname = $1", {testPayrollLogin}).isNull())
        return;
    // Tests side by side may make it at once.
    server.Execute(QString("DO $$ BEGIN CREATE ROLE %1 LOGIN IN ROLE %2; EXCEPTION WHEN duplicate_object OR "
                           "unique_violation THEN NULL; END $$")
                       .arg(AdminConnection::QuotedIdentifier(testPayrollLogin), TestCluster().Address().user));
}

void CloneTemplate(const QString& database)
{
    static const Schema schema;
    const QString name = "template_" + schema.Hash().left(16);
    AdminConnection server(TestCluster().ServerAddress());

    FileLock lock(LockPath(name), FileLock::Mode::Shared);
    ::futimens(lock.Descriptor(), nullptr);
    if (Databases(server, name).isEmpty()) {
        lock.Lock(FileLock::Mode::Exclusive);
        if (Databases(server, name).isEmpty())
            BuildTemplate(server, schema, name);
        lock.Lock(FileLock::Mode::Shared);
    }
    DropDatabase(server, database);
    server.Execute("CREATE DATABASE " + database + " OWNER " + TestCluster().Address().user + " TEMPLATE " + name +
                   " STRATEGY FILE_COPY");
    AddPayrollLogin(server);
}

} // namespace

PrivateCluster& TestCluster()
{
    if (!cluster)
        cluster.emplace(ClusterFolder(), durability);
    return *cluster;
}

void ReleaseTestCluster()
{
    cluster.reset();
}

void UseDurableTestCluster()
{
    durability = PrivateCluster::Durability::Books;
}

TestDatabase::TestDatabase() : settings_(TestCluster().Address(NewDatabaseName()))
{
    CloneTemplate(settings_.database);
}

TestDatabase::~TestDatabase()
{
    admin_.reset();
    Drop();
}

std::shared_ptr<void> TestDatabase::RefuseFurtherConnections()
{
    const QString name = Admin().Value("SELECT current_database()");
    const QString quoted = AdminConnection::QuotedIdentifier(name);
    // A connection closed a moment ago still counts on the server until its session has ended, and would leave room
    // for one more. Every session of the database is this process's, so once there are no more of them than it holds
    // open, those that are left are the open ones.
    const auto sessions = [&] {
        return Admin()
            .Value("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = $1 AND backend_type = 'client backend'",
                   {name})
            .toInt();
    };
    const QByteArray socket = [] {
        AdminConnection server(TestCluster().ServerAddress());
        return QFile::encodeName(QString("%1/.s.PGSQL.%2")
                                     .arg(server.Value("SHOW unix_socket_directories").section(',', 0, 0).trimmed(),
                                          server.Value("SHOW port")));
    }();
    int count = sessions();
    for (const QDeadlineTimer deadline(10'000);
         count > int(ConnectionsOf(OwnSocketsToPath(socket)).size()) && !deadline.hasExpired(); count = sessions())
        QThread::msleep(2);
    Admin().Execute(QString("ALTER DATABASE %1 CONNECTION LIMIT %2").arg(quoted).arg(count));
    return std::shared_ptr<void>(nullptr, [this, quoted](void*) {
        Admin().Execute(QString("ALTER DATABASE %1 CONNECTION LIMIT -1").arg(quoted));
    });
}

void TestDatabase::Drop() const
{
    try {
        AdminConnection server(TestCluster().ServerAddress());
        DropDatabase(server, settings_.database);
    } catch (const HostError& error) {
        qWarning("%s", error.what());
    }
}

AdminConnection& TestDatabase::Admin()
{
    if (!admin_) {
        admin_ = std::make_unique<AdminConnection>(settings_);
        admin_->Execute(QString("SET search_path = %1, kovrel").arg(testCompany));
    }
    return *admin_;
}

AdminConnection& TestDatabase::AsSession()
{
    AdminConnection& connection = Admin();
    connection.Execute("SET search_path = " + AdminConnection::QuotedIdentifier(Session().GetSirket().toLower()) +
                       ", kovrel");
    Session().SetSessionVariablesPostgreSQLServer([&](const QString& sql) { connection.Execute(sql); });
    return connection;
}

void FoundTestCompany(TestDatabase& database)
{
    SetToday(QDate(2025, 3, 15));
    Administration(database.Admin()).RegisterCompany({testCompany, "Deneme Ticaret A.Ş.", 2025});
}

QString RowsText(const TextRows& rows)
{
    QStringList lines;
    for (const QStringList& cells : rows)
        lines << cells.join('|');
    return lines.join("; ");
}

void AddPasswordLogin(const QString& name, const QString& password)
{
    AdminConnection server(TestCluster().ServerAddress());
    // Held until the connection ends: tests side by side must not write the server's rules at once.
    server.Execute("SELECT pg_advisory_lock(hashtext('tavelmor test logins'))");
    const QString role = AdminConnection::QuotedIdentifier(name);
    if (server.Value("SELECT 1 FROM pg_roles WHERE rolname = $1", {name}).isNull())
        server.Execute(QString("CREATE ROLE %1 LOGIN IN ROLE %2").arg(role, TestCluster().Address().user));
    server.Execute(server.Value("SELECT format('ALTER ROLE %I PASSWORD %L', $1::text, $2::text)", {name, password}));

    // The login's own rule comes before the one that lets every login in.
    // The server names its file by a path of its own process.
    const QString path = ClusterFolder() + "/data/" + QFileInfo(server.Value("SHOW hba_file")).fileName();
    // Written in place, so that it stays the server's user's file.
    QFile rules(path);
    if (!rules.open(QIODevice::ReadWrite))
        throw HostError(path + " açılamadı.");
    const QByteArray text = rules.readAll();
    const QByteArray rule = ("local all " + role + " scram-sha-256\n").toUtf8();
    if (text.contains(rule))
        return;
    if (!rules.seek(0) || rules.write(rule + text) != rule.size() + text.size() || !rules.flush())
        throw HostError(path + " yazılamadı.");
    rules.close();
    server.Execute("SELECT pg_reload_conf()");
    // The server reads its rules again a moment later.
    ConnectionSettings wrong = TestCluster().Address();
    wrong.user = name;
    wrong.password = password + "?";
    for (const QDeadlineTimer deadline(10'000); !deadline.hasExpired(); QThread::msleep(20)) {
        try {
            const AdminConnection attempt(wrong);
        } catch (const HostError&) {
            return;
        }
    }
    throw HostError(name + " kullanıcısının şifresi sorulmuyor.");
}

} // namespace tavelmor
