#include "host/database/private_cluster.h"

#include "host/database/file_lock.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace tavelmor {
namespace {

using namespace std::chrono_literals;

// Who holds which lock: whoever starts or stops the server; every user of it, shared; the server's own processes.
constexpr auto controlLockName = "control.lock";
constexpr auto usersLockName = "users.lock";
constexpr auto serverLockName = "server.lock";

constexpr auto superuser = "tavelmor";
/// Owns the books and does all their work, users' statements through a reading role of each company (db/ground).
constexpr auto workingRole = "tavelmor_defter";
constexpr int newVersion = 15;
constexpr int longestSocketFolder = 90;
constexpr auto recoveryLimit = 5min;
constexpr auto stopLimit = 1min;

// The descriptors that the server inherits.
constexpr int inheritedFolder = 3;
constexpr int inheritedLock = 4;

struct Account {
    uid_t user;
    gid_t group;
};

/// PostgreSQL refuses to run as root.
std::optional<Account> ServerAccount()
{
    if (::geteuid() != 0)
        return std::nullopt;
    if (const passwd* entry = ::getpwnam("postgres"))
        return Account{entry->pw_uid, entry->pw_gid};
    throw HostError("Sistemde 'postgres' kullanıcısı yok. PostgreSQL'i kurun: apt-get install postgresql");
}

QString ReadText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

/// Data files can only be read by the major version that wrote them.
QString ServerProgram(const QString& name, int version)
{
    const QString path = QString("/usr/lib/postgresql/%1/bin/%2").arg(version).arg(name);
    if (!QFile::exists(path))
        throw HostError(QString("PostgreSQL %1 bulunamadı. Kurmak için: apt-get install postgresql-%1").arg(version));
    return path;
}

/// A name for an open folder that is short, and needs no right to the folders above it.
QString ThroughDescriptor(int descriptor, const QString& folder)
{
    return QFile::exists("/proc/self/fd") ? QString("/proc/self/fd/%1").arg(descriptor) : folder;
}

int OpenOwnFolder(const QString& folder)
{
    QDir().mkpath(folder);
    const int descriptor = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const Account owner = ServerAccount().value_or(Account{::geteuid(), ::getegid()});
    struct stat status {};
    const bool ours = descriptor >= 0 && ::fstat(descriptor, &status) == 0 &&
                      (status.st_uid == ::geteuid() || status.st_uid == owner.user);
    if (ours && ::fchown(descriptor, owner.user, owner.group) == 0 && ::fchmod(descriptor, 0700) == 0)
        return descriptor;

    ::close(descriptor);
    throw HostError(QString("%1 klasörü kullanılamıyor: oluşturulamadı ya da başka bir kullanıcıya ait. "
                            "TAVELMOR_HOME ile yazabildiğiniz bir klasör gösterin.")
                        .arg(folder));
}

/// A server works in its data folder, which tells it from another program that has been given its process number.
bool HasLiveServer(const QString& dataFolder)
{
    const int process = ReadText(dataFolder + "/postmaster.pid").section('\n', 0, 0).toInt();
    return QFileInfo(QString("/proc/%1/cwd").arg(std::abs(process))).canonicalFilePath() ==
           QFileInfo(dataFolder).canonicalFilePath();
}

enum class Wait { UntilDone, No };

/// Runs a server program in a session of its own, with its output in server.log. Only the folder and the lock are
/// inherited, so that a server which outlives us keeps nobody's pipe open.
bool Spawn(const QStringList& command, int folder, int lock, Wait wait)
{
    std::vector<QByteArray> texts;
    std::vector<char*> arguments;
    for (const QString& argument : command)
        arguments.push_back(texts.emplace_back(QFile::encodeName(argument)).data());
    arguments.push_back(nullptr);
    const std::array<const char*, 3> environment{"LC_ALL=C.UTF-8", "PATH=/usr/bin:/bin", nullptr};
    const std::optional<Account> account = ServerAccount();

    const pid_t child = ::fork();
    if (child == 0) {
        ::setsid();
        if (wait == Wait::No && ::fork() != 0)
            ::_exit(0);
        constexpr int outOfTheWay = 10;
        folder = ::fcntl(folder, F_DUPFD, outOfTheWay);
        lock = ::fcntl(lock, F_DUPFD, outOfTheWay);
        if (account && (::setgroups(0, nullptr) != 0 || ::setgid(account->group) != 0 || ::setuid(account->user) != 0))
            ::_exit(1);
        ::dup2(::open("/dev/null", O_RDONLY), STDIN_FILENO);
        ::dup2(::openat(folder, "server.log", O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0600), STDOUT_FILENO);
        ::dup2(STDOUT_FILENO, STDERR_FILENO);
        ::dup2(folder, inheritedFolder);
        ::dup2(lock, inheritedLock);
        ::closefrom(inheritedLock + 1);
        if (::chdir("/") == 0)
            ::execve(arguments[0], arguments.data(), const_cast<char* const*>(environment.data()));
        ::_exit(1);
    }

    int status = -1;
    while (child > 0 && ::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return status == 0;
}

QStringList ServerSettings(PrivateCluster::Durability durability)
{
    // Compiling a plan costs more than any statement of ours gains from it. Loading the schema of several companies
    // in one transaction locks every table of them. A failed statement may hold a user's data, so it is not logged.
    QStringList settings{"listen_addresses=", "unix_socket_permissions=0700",  "dynamic_shared_memory_type=mmap",
                         "jit=off",           "max_locks_per_transaction=512", "log_min_error_statement=panic",
                         "work_mem=32MB",     "log_error_verbosity=terse",     "log_checkpoints=off"};
    if (durability == PrivateCluster::Durability::Books)
        return settings << "fsync=on"
                        << "shared_buffers=256MB"
                        << "max_connections=100";
    return settings << "fsync=off"
                    << "synchronous_commit=off"
                    << "full_page_writes=off"
                    << "wal_level=minimal"
                    << "max_wal_senders=0"
                    << "autovacuum=off"
                    << "max_connections=300";
}

} // namespace

PrivateCluster::PrivateCluster(const QString& folder, Durability durability)
    : folder_(QDir(folder).absolutePath()),
      durability_(durability),
      folderDescriptor_(new int(OpenOwnFolder(folder_)), [](const int* descriptor) {
          ::close(*descriptor);
          delete descriptor;
      })
{
    const FileLock control(Path(controlLockName), FileLock::Mode::Exclusive);
    try {
        EnsureRunning();
    } catch (const HostError&) {
        if (durability_ == Durability::Books)
            throw;
        QDir(Path("data")).removeRecursively();
        EnsureRunning();
    }
    usersLock_ = std::make_unique<FileLock>(Path(usersLockName), FileLock::Mode::Shared);
}

PrivateCluster::~PrivateCluster()
{
    try {
        const FileLock control(Path(controlLockName), FileLock::Mode::Exclusive);
        if (usersLock_->TryLock(FileLock::Mode::Exclusive))
            Stop();
        usersLock_.reset();
    } catch (const HostError& error) {
        qWarning("%s", error.what());
    }
}

ConnectionSettings PrivateCluster::Address(const QString& database) const
{
    ConnectionSettings address = ServerAddress(database);
    address.user = workingRole;
    return address;
}

ConnectionSettings PrivateCluster::ServerAddress(const QString& database) const
{
    // A socket's path is limited in length, and a comma would make it a list of hosts.
    const bool usable = QFile::encodeName(folder_).size() <= longestSocketFolder && !folder_.contains(',');
    return {.host = usable ? folder_ : ThroughDescriptor(*folderDescriptor_, folder_),
            .port = 5432,
            .database = database,
            .user = superuser,
            .password = {}};
}

void PrivateCluster::PrepareDatabase(const QString& database) const
{
    AdminConnection server(ServerAddress());
    // Held until the connection ends: two programs that start together must not make the role or database twice.
    server.Execute("SELECT pg_advisory_lock(hashtext('tavelmor database'))");
    // It makes the reading roles of the companies that it adds; it may not read the server's files, nor bypass rights.
    server.Execute(QString(R"(DO $$ BEGIN
                                  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = '%1') THEN
                                      CREATE ROLE %1 LOGIN CREATEROLE;
                                  END IF;
                              END $$)")
                       .arg(workingRole));
    const QString name = AdminConnection::QuotedIdentifier(database);
    const QString owner =
        server.Value("SELECT pg_get_userbyid(datdba) FROM pg_database WHERE datname = $1", {database});
    if (owner.isEmpty())
        server.Execute(QString("CREATE DATABASE %1 OWNER %2 TEMPLATE template0 ENCODING 'UTF8' LOCALE 'C.UTF-8'")
                           .arg(name, workingRole));
    else if (owner != workingRole)
        server.Execute(QString("ALTER DATABASE %1 OWNER TO %2").arg(name, workingRole));

    AdminConnection books(ServerAddress(database));
    // The scoped views show what the session's variables say; a user's own statement, under a company's reading
    // role, must not set them to another branch or to the holding. Nor may it take the locks by which the stations of
    // every company wait for each other: one that its session holds would outlive the statement, and them wait.
    books.Execute(QString(R"(REVOKE EXECUTE ON FUNCTION pg_catalog.set_config(text, text, boolean) FROM PUBLIC;
                             GRANT EXECUTE ON FUNCTION pg_catalog.set_config(text, text, boolean) TO %1;
                             DO $$
                             DECLARE
                                 item record;
                             BEGIN
                                 FOR item IN SELECT oid::regprocedure AS name FROM pg_proc
                                             WHERE pronamespace = 'pg_catalog'::regnamespace
                                               AND proname LIKE 'pg\_%advisory\_%' LOOP
                                     EXECUTE format('REVOKE EXECUTE ON FUNCTION %s FROM PUBLIC', item.name);
                                     EXECUTE format('GRANT EXECUTE ON FUNCTION %s TO %1', item.name);
                                 END LOOP;
                             END $$)")
                      .arg(workingRole));
    // An earlier build did the work as the superuser, which owns what it made. Owned sequences go with their tables.
    books.Execute(QString(R"(
        DO $$
        DECLARE
            item record;
        BEGIN
            FOR item IN SELECT n.nspname FROM pg_namespace n
                        WHERE n.nspowner = current_user::regrole AND n.nspname !~ '^pg_'
                          AND n.nspname NOT IN ('information_schema', 'public') LOOP
                EXECUTE format('ALTER SCHEMA %I OWNER TO %1', item.nspname);
            END LOOP;
            FOR item IN SELECT c.oid::regclass AS name,
                               CASE c.relkind WHEN 'v' THEN 'VIEW' WHEN 'm' THEN 'MATERIALIZED VIEW'
                                              WHEN 'S' THEN 'SEQUENCE' ELSE 'TABLE' END AS kind
                        FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
                        WHERE c.relowner = current_user::regrole AND c.relkind IN ('r', 'p', 'v', 'm', 'S')
                          AND n.nspname !~ '^pg_' AND n.nspname <> 'information_schema'
                          AND NOT EXISTS (SELECT 1 FROM pg_depend d
                                          WHERE d.classid = 'pg_class'::regclass AND d.objid = c.oid
                                            AND d.refclassid = 'pg_class'::regclass AND d.deptype IN ('a', 'i')) LOOP
                EXECUTE format('ALTER %s %s OWNER TO %1', item.kind, item.name);
            END LOOP;
            FOR item IN SELECT p.oid::regprocedure AS name FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace
                        WHERE p.proowner = current_user::regrole AND n.nspname !~ '^pg_'
                          AND n.nspname <> 'information_schema' LOOP
                EXECUTE format('ALTER ROUTINE %s OWNER TO %1', item.name);
            END LOOP;
        END $$)")
                      .arg(workingRole));
}

void PrivateCluster::Revive()
{
    // Whoever holds the control lock is about to start the server anyway.
    FileLock control(Path(controlLockName));
    if (!control.TryLock(FileLock::Mode::Exclusive))
        return;
    const bool dead = FileLock(Path(serverLockName)).TryLock(FileLock::Mode::Exclusive);
    if (dead)
        EnsureRunning();
}

void PrivateCluster::EnsureRunning()
{
    const QDeadlineTimer deadline(recoveryLimit);
    bool started = false;
    while (!AdminConnection::Answers(ServerAddress())) {
        // While any server process lives, it is starting, recovering or ending: wait for it.
        if (FileLock serverLock(Path(serverLockName)); serverLock.TryLock(FileLock::Mode::Exclusive)) {
            if (started)
                throw HostError(Failure("başlatılamadı"));
            Start(serverLock);
            started = true;
        }
        if (deadline.hasExpired())
            throw HostError(Failure("yanıt vermiyor"));
        QThread::msleep(5);
    }
}

void PrivateCluster::Initialise()
{
    // Made under another name, so that an interrupted first run leaves no half cluster to be taken for a whole one.
    QDir(Path("data.new")).removeRecursively();
    QStringList command{ServerProgram("initdb", newVersion),
                        "--pgdata=" + ThroughDescriptor(inheritedFolder, folder_) + "/data.new",
                        QString("--username=") + superuser,
                        "--auth-local=trust",
                        "--auth-host=reject",
                        "--encoding=UTF8",
                        "--locale=C.UTF-8"};
    command << (durability_ == Durability::Books ? "--data-checksums" : "--no-sync");
    if (!Spawn(command, *folderDescriptor_, *folderDescriptor_, Wait::UntilDone) ||
        !QDir(folder_).rename("data.new", "data"))
        throw HostError(Failure("oluşturulamadı"));
    ::fsync(*folderDescriptor_);
}

void PrivateCluster::Start(FileLock& serverLock)
{
    if (!QFile::exists(Path("data")))
        Initialise();
    const int version = ReadText(Path("data/PG_VERSION")).toInt();
    if (version == 0)
        throw HostError(QString("%1 bir veritabanı klasörü değil ya da bozulmuş. Yedeğinizi geri yükleyin veya "
                                "TAVELMOR_HOME ile başka bir klasör gösterin.")
                            .arg(Path("data")));

    // Two servers on the same files would destroy them.
    if (HasLiveServer(Path("data")))
        throw HostError(QString("%1 klasörünü elle başlatılmış başka bir PostgreSQL sunucusu kullanıyor. O sunucuyu "
                                "durdurup yeniden deneyin.")
                            .arg(Path("data")));

    // No server of ours lives, yet after a restart of the machine its process number may belong to another program.
    QFile::remove(Path("data/postmaster.pid"));
    QFile::remove(Path(".s.PGSQL.5432.lock"));

    const QString folder = ThroughDescriptor(inheritedFolder, folder_);
    QStringList command{ServerProgram("postgres", version), "-D", folder + "/data", "-k", folder};
    for (const QString& setting : ServerSettings(durability_))
        command << "-c" << setting;
    if (!Spawn(command, *folderDescriptor_, serverLock.Descriptor(), Wait::No))
        throw HostError(Failure("başlatılamadı"));
}

void PrivateCluster::Stop()
{
    FileLock serverLock(Path(serverLockName));
    const pid_t server = ReadText(Path("data/postmaster.pid")).section('\n', 0, 0).toInt();
    if (server <= 0 || serverLock.TryLock(FileLock::Mode::Exclusive))
        return;

    ::kill(server, SIGINT); // The "fast" shutdown: ends the sessions, then writes a checkpoint.
    const QDeadlineTimer deadline(stopLimit);
    while (!serverLock.TryLock(FileLock::Mode::Exclusive) && !deadline.hasExpired())
        QThread::msleep(5);
}

QString PrivateCluster::Path(const QString& name) const
{
    return folder_ + '/' + name;
}

QString PrivateCluster::Failure(const QString& what) const
{
    const QStringList log = ReadText(Path("server.log")).split('\n', Qt::SkipEmptyParts);
    return QString("Veritabanı %1. Diskte yer olduğunu denetleyin; ayrıntılar %2 dosyasındadır.\n%3")
        .arg(what, Path("server.log"), log.mid(std::max<qsizetype>(0, log.size() - 2)).join('\n'));
}

} // namespace tavelmor
