/*
 * Checks the database side of the host against real PostgreSQL servers: how a private one in a
 * folder is started, shared, revived and stopped, how SQL files are loaded into the shared schema
 * and the companies' own, and how a refused connection is worded. Loading rests on a recorded hash
 * of the files: after a changed record or a lost right IsLoaded must say no, and Upgrade must
 * bring up what is behind. Two tests bring small SQL files and count the loads; the others run the
 * program's own files on a database set back to an older state.
 */
#include "host/database/private_cluster.h"
#include "host/database/schema.h"
#include "support/test_database.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gmock/gmock.h>

#include <csignal>

namespace tavelmor {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;
using testing::ThrowsMessage;

// Makes the folders on the way first: the path up to its last slash, as "h/data" for
// "h/data/PG_VERSION". A file that is there is replaced.
void Write(const QString& path, const QByteArray& text)
{
    QDir().mkpath(path.section('/', 0, -2));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// The first line of postmaster.pid is the server's process number. Without the file the answer is
// 0, which the tests read as "no server".
pid_t ServerProcess(const QString& folder)
{
    QFile file(folder + "/data/postmaster.pid");
    return file.open(QIODevice::ReadOnly) ? file.readLine().trimmed().toInt() : 0;
}

TEST(PrivateCluster, IsSharedSurvivesACrashAndStopsWithItsLastUser)
{
    // Closed to other users, and too long for a socket's name.
    const QTemporaryDir home;
    // The part below the temporary folder takes 115 bytes by itself, while Linux allows 108 for a
    // socket's path. The apostrophe, comma and space test the quoting of the path as well.
    const QString folder = home.filePath("Şirket'in, " + QString(100, 'x') + "/db");
    {
        PrivateCluster first(folder);
        {
            // Joins the server that `first` started. Its end at the close of this block must leave
            // the server running, as the next query needs it.
            const PrivateCluster second(folder);
            AdminConnection(second.ServerAddress()).Execute("CREATE TABLE kept AS SELECT 42");
        }
        EXPECT_EQ(AdminConnection(first.ServerAddress()).Value("SHOW fsync"), "on");
        EXPECT_FALSE(QFile::permissions(folder) & (QFile::ReadGroup | QFile::ExeGroup | QFile::ExeOther));

        // A process number of 0 would make kill signal the test's own process group.
        ASSERT_GT(ServerProcess(folder), 0);
        ::kill(ServerProcess(folder), SIGKILL);
        // The killed server left its postmaster.pid behind. A new user must see that it is stale,
        // start the server again and find the committed table.
        const PrivateCluster afterCrash(folder);
        EXPECT_EQ(AdminConnection(afterCrash.ServerAddress()).Value("SELECT * FROM kept"), "42");

        // A user that is still running takes the server up too, as soon as its last process has gone.
        const pid_t second = ServerProcess(folder);
        // With the server alive this must change nothing, so the process number stays the same.
        first.Revive();
        ASSERT_EQ(ServerProcess(folder), second);
        ::kill(second, SIGKILL);
        // The file keeps the killed server's number until a new server writes its own. Processes
        // of the old one may outlive it for a moment, so Revive is tried again until the number
        // changes.
        for (const QDeadlineTimer deadline(30'000); ServerProcess(folder) == second && !deadline.hasExpired();) {
            QThread::msleep(20);
            first.Revive();
        }
        EXPECT_EQ(AdminConnection(first.ServerAddress()).Value("SELECT * FROM kept"), "42");
    }
    // Both users are gone at the end of the block, and the last of them must have stopped the
    // server in order, which removes the file.
    EXPECT_EQ(ServerProcess(folder), 0);
}

TEST(PrivateCluster, LeavesAForeignFolderAlone)
{
    const QTemporaryDir home;
    // A data folder without PG_VERSION is no database of PostgreSQL's, so it must be refused and
    // its content left as it was.
    Write(home.filePath("data/letter.txt"), "mine");
    EXPECT_THAT([&] { PrivateCluster{home.path()}; }, ThrowsMessage<HostError>(HasSubstr("TAVELMOR_HOME")));
    EXPECT_TRUE(QFile::exists(home.filePath("data/letter.txt")));
}

TEST(PrivateCluster, DoesNotStartOnFilesThatAnotherServerUses)
{
    const QTemporaryDir home;
    Write(home.filePath("data/PG_VERSION"), "15");
    // Stands in for a foreign server: cat lives as long as its input is open, and it works in the
    // data folder, as a PostgreSQL server does. Its number in postmaster.pid therefore belongs to
    // a live process.
    QProcess other;
    other.setWorkingDirectory(home.filePath("data"));
    other.start("cat");
    ASSERT_TRUE(other.waitForStarted());
    Write(home.filePath("data/postmaster.pid"), QByteArray::number(other.processId()) + "\n");

    EXPECT_THAT([&] { PrivateCluster{home.path()}; }, ThrowsMessage<HostError>(HasSubstr("başka bir PostgreSQL")));
    // Removing the file would take away the lock that keeps two servers off the same data.
    EXPECT_TRUE(QFile::exists(home.filePath("data/postmaster.pid")));
    other.closeWriteChannel();
    other.waitForFinished();
}

TEST(PrivateCluster, HandsBooksThatTheSuperuserMadeToAnOrdinaryRoleThatOwnsThem)
{
    // As an earlier build left them: the superuser made and owned everything.
    const QTemporaryDir home;
    const PrivateCluster cluster(home.path(), PrivateCluster::Durability::ThrowAway);
    AdminConnection(cluster.ServerAddress()).Execute("CREATE DATABASE eski");
    // One object of each kind that must change hands. The serial column brings a sequence tied to
    // its table, whose owner PostgreSQL does not let change apart from the table's; TBLA_SEQ
    // stands alone.
    AdminConnection(cluster.ServerAddress("eski"))
        .Execute(R"(CREATE SCHEMA kovrel; CREATE TABLE kovrel.TBLA (NO serial, AD varchar);
                    CREATE SEQUENCE kovrel.TBLA_SEQ; CREATE VIEW kovrel.A AS SELECT * FROM kovrel.TBLA;
                    CREATE FUNCTION kovrel.f() RETURNS int LANGUAGE sql RETURN 1;
                    CREATE PROCEDURE kovrel.p() LANGUAGE sql BEGIN ATOMIC SELECT 1; END)");

    // The second call must find nothing that stops it, and "yeni" does not exist yet, so the call
    // has to create it.
    cluster.PrepareDatabase("eski");
    cluster.PrepareDatabase("eski");
    cluster.PrepareDatabase("yeni");
    for (const char* database : {"eski", "yeni"}) {
        AdminConnection books(cluster.Address(database));
        EXPECT_EQ(books.Value("SELECT rolsuper::text FROM pg_roles WHERE rolname = current_user"), "false");
        EXPECT_EQ(books.Value("SELECT pg_get_userbyid(datdba) FROM pg_database WHERE datname = current_database()"),
                  cluster.Address().user);
        // Reading the server's files is denied to an ordinary role, which shows that the
        // connection has no superuser's powers.
        EXPECT_THAT([&] { books.Execute("SELECT pg_read_file('/etc/passwd')"); },
                    ThrowsMessage<SqlError>(HasSubstr("permission denied")));
        books.Execute("CREATE SCHEMA IF NOT EXISTS kovrel");
    }
    AdminConnection books(cluster.Address("eski"));
    // ALTER, CREATE OR REPLACE and DROP are open only to an object's owner or a superuser, so
    // these statements fail on anything that was not handed over.
    books.Execute(R"(ALTER TABLE kovrel.TBLA ADD COLUMN YENI int; INSERT INTO kovrel.A (AD) VALUES ('x');
                     SELECT nextval('kovrel.TBLA_SEQ'); CREATE OR REPLACE VIEW kovrel.A AS SELECT * FROM kovrel.TBLA;
                     CREATE OR REPLACE FUNCTION kovrel.f() RETURNS int LANGUAGE sql RETURN 2; CALL kovrel.p();
                     DROP SCHEMA kovrel CASCADE)");
}

TEST(Schema, UpgradesEveryCompanyInOneTransactionAndOnlyOnce)
{
    TestDatabase database;
    AdminConnection& connection = database.Admin();
    // Removes the test company and the shared schema, so that the small files below start from
    // nothing.
    connection.Execute("DROP SCHEMA deneme, kovrel CASCADE");

    const QTemporaryDir files;
    // A ".shared.sql" file runs once for a load of the shared schema, the other files once for
    // each company. The sequence thus counts the shared loads.
    Write(files.filePath("b/50_runs.shared.sql"), "CREATE SEQUENCE IF NOT EXISTS runs; SELECT nextval('runs');");
    Write(files.filePath("b/10_table.sql"), "CREATE TABLE IF NOT EXISTS t (a int);");
    Schema(files.path()).Upgrade(connection);
    Schema(files.path()).AddCompany(connection, "BIR");
    Schema(files.path()).AddCompany(connection, "IKI");
    connection.Execute("INSERT INTO bir.t VALUES (1); INSERT INTO iki.t VALUES (2)");
    Schema(files.path()).Upgrade(connection);
    // Adding companies and upgrading with unchanged files ran the shared file no further; another
    // run would show 2.
    EXPECT_EQ(connection.Value("SELECT last_value FROM runs"), "1");

    Write(files.filePath("a/20_column.sql"), "ALTER TABLE t ADD COLUMN IF NOT EXISTS b int DEFAULT 7;");
    // Runs after 20_column.sql and fails on its second line, which the error must name.
    Write(files.filePath("a/30_broken.sql"), "SELECT 1;\nSELECT missing;");
    EXPECT_THAT([&] { Schema(files.path()).Upgrade(connection); },
                ThrowsMessage<HostError>(HasSubstr("db/a/30_broken.sql:2")));
    // One column only: the column that 20_column.sql had added went back with the failed
    // transaction. Had it stayed, the row would read "1|7".
    EXPECT_EQ(RowsText(connection.Execute("SELECT * FROM bir.t")), "1");

    QFile::remove(files.filePath("a/30_broken.sql"));
    Schema(files.path()).Upgrade(connection);
    EXPECT_EQ(RowsText(connection.Execute("SELECT * FROM bir.t UNION ALL SELECT * FROM iki.t")), "1|7; 2|7");
}

TEST(Schema, LoadsACompanyRestoredFromAnOlderBackupAndNoOther)
{
    TestDatabase database;
    AdminConnection& connection = database.Admin();
    connection.Execute("DROP SCHEMA deneme, kovrel CASCADE");

    // Every load of kovrel takes a number, every load of a company adds a row.
    const QTemporaryDir files;
    Write(files.filePath("b/50_runs.shared.sql"), "CREATE SEQUENCE IF NOT EXISTS runs; SELECT nextval('runs');");
    Write(files.filePath("b/10_loads.sql"), "CREATE TABLE IF NOT EXISTS loads (a int); INSERT INTO loads VALUES (1);");
    Schema(files.path()).Upgrade(connection);
    for (const QString company : {"BIR", "IKI", "UC"})
        Schema(files.path()).AddCompany(connection, company);
    // SET search_path FROM CURRENT fixes the company's schema in the function, so that bir.total()
    // counts bir.loads whoever calls it.
    Write(files.filePath("b/20_total.sql"),
          "CREATE OR REPLACE FUNCTION total() RETURNS bigint "
          "LANGUAGE sql SET search_path FROM CURRENT AS 'SELECT count(*) FROM loads';");
    const Schema schema(files.path());
    schema.Upgrade(connection);
    const auto loads = [&] {
        return RowsText(
            connection.Execute("SELECT last_value, bir.total(), iki.total(), (SELECT count(*) FROM uc.loads)"
                               " FROM runs"));
    };
    // The shared schema was loaded by the two upgrades, and each company once when it was added
    // and once for the new file.
    ASSERT_EQ(loads(), "2|2|2|2");
    ASSERT_TRUE(schema.IsLoaded(connection));

    // As the earlier files left it: its function missing, its record another build's. Kovrel knows nothing of that.
    connection.Execute("DROP FUNCTION bir.total(); UPDATE bir.loaded_schema SET hash = 'earlier'");
    EXPECT_FALSE(schema.IsLoaded(connection));
    schema.Upgrade(connection);
    // Only the second number rises, from 2 to 3: BIR was loaded again, and the shared schema and
    // the other companies were not.
    EXPECT_EQ(loads(), "2|3|2|2");
    EXPECT_TRUE(schema.IsLoaded(connection));

    // Restored from a backup that predates the companies' own records, its record is missing altogether.
    connection.Execute("DROP TABLE iki.loaded_schema");
    // The first call loads IKI and writes its record anew; the second must find that record and
    // add no row.
    schema.Upgrade(connection);
    schema.Upgrade(connection);
    EXPECT_EQ(loads(), "2|3|3|2");

    // A company whose schema is gone leaves kovrel alone.
    connection.Execute("DROP SCHEMA uc CASCADE");
    Write(files.filePath("b/30_more.sql"), "CREATE TABLE IF NOT EXISTS more (a int);");
    Schema(files.path()).Upgrade(connection);
    // The new file causes a third shared load. The dropped company must neither stop it nor be
    // made again, so the table appears in two schemas.
    EXPECT_EQ(connection.Value("SELECT last_value FROM runs"), "3");
    EXPECT_EQ(connection.Value("SELECT string_agg(schemaname, ',' ORDER BY schemaname) FROM pg_tables"
                               " WHERE tablename = 'more'"),
              "bir,iki");
    EXPECT_TRUE(Schema(files.path()).IsLoaded(connection));
}

TEST(Schema, EveryFileOfOursCanRunAgain)
{
    // On a database that an earlier build made, which kept the record of every company in kovrel alone.
    TestDatabase database;
    // The database already holds what the files make. With the records out of date, the upgrade
    // runs each of them a second time over its own results.
    database.Admin().Execute("DROP TABLE deneme.loaded_schema; UPDATE loaded_schemas SET hash = 'earlier'");
    EXPECT_FALSE(Schema().IsLoaded(database.Admin()));
    Schema().Upgrade(database.Admin());
    EXPECT_EQ(database.Admin().Value("SELECT DISTINCT hash FROM loaded_schemas"), Schema().Hash());
    EXPECT_EQ(database.Admin().Value("SELECT hash FROM deneme.loaded_schema"), Schema().Hash());
    EXPECT_TRUE(Schema().IsLoaded(database.Admin()));
}

TEST(Schema, GivesBackTheReadingRightsOfACompanyRestoredWithoutThem)
{
    TestDatabase database;
    AdminConnection& admin = database.Admin();
    admin.Execute("REVOKE ALL ON SCHEMA deneme FROM " +
                  AdminConnection::QuotedIdentifier(admin.Value("SELECT reading_role()")));
    // The recorded hash still fits the files, so the check must look at the rights as well.
    EXPECT_FALSE(Schema().IsLoaded(admin));
    Schema().Upgrade(admin);
    EXPECT_TRUE(Schema().IsLoaded(admin));
    // The last argument, true, limits the role to this transaction. The rollback below brings back
    // the old role and also ends the failed state that the refused query leaves.
    admin.Execute("BEGIN; SELECT set_config('role', reading_role(), true)");
    // The reading role may use the view but not the table under it. This query has to come first,
    // as the refusal stops further ones in the transaction.
    EXPECT_EQ(admin.Value("SELECT COUNT(*) FROM MUGRUP"), "0");
    EXPECT_THAT([&] { admin.Execute("SELECT COUNT(*) FROM TBLMUGRUP"); },
                ThrowsMessage<SqlError>(HasSubstr("permission denied")));
    admin.Execute("ROLLBACK");
}

TEST(Schema, WidensTheTransferNumberOfVoucherHeadersThatAnEarlierBuildMade)
{
    TestDatabase database;
    AdminConnection& admin = database.Admin();
    // The views go first because PostgreSQL does not change the type of a column that a view uses.
    // They are then made again over the narrow column, and the altered hash makes the upgrade run.
    admin.Execute("DROP VIEW deneme.tavmas, deneme.temptavmas;"
                  "ALTER TABLE deneme.tbltavmas ALTER COLUMN yedek8 TYPE varchar(1);"
                  "CREATE VIEW deneme.tavmas AS SELECT * FROM deneme.tbltavmas;"
                  "CREATE VIEW deneme.temptavmas AS SELECT * FROM deneme.tbltavmas LIMIT 0;"
                  "INSERT INTO deneme.tbltavmas (YIL_KODU, AY_KODU, MAS_FISNO, SUBE_KODU, YEDEK8) VALUES"
                  " (2025, 3, '000000000000001', 0, '7'), (2025, 3, '000000000000002', 0, ' ');"
                  "UPDATE loaded_schema SET hash = 'earlier'");
    Schema().Upgrade(admin);
    admin.Execute("INSERT INTO deneme.tbltavmas (YIL_KODU, AY_KODU, MAS_FISNO, SUBE_KODU, YEDEK8)"
                  " VALUES (2025, 3, '000000000000003', 0, '12')");
    // The text '7' became the number 7, the blank became null, and 12, too long for the old column
    // of one character, now fits.
    EXPECT_EQ(RowsText(admin.Execute("SELECT MAS_FISNO, YEDEK8 FROM deneme.tbltavmas ORDER BY 1")),
              "000000000000001|7; 000000000000002|; 000000000000003|12");
    // A view keeps the column types it was made with, so this shows that the upgrade made it
    // again.
    EXPECT_EQ(admin.Value("SELECT data_type FROM information_schema.columns WHERE table_schema = 'deneme'"
                          " AND table_name = 'tavmas' AND column_name = 'yedek8'"),
              "integer");
}

TEST(AdminConnection, TellsAServerAtItsLimitApartFromOneThatCannotBeReached)
{
    TestDatabase database;
    {
        // Holds the server at its limit to the end of this block; the connection after it must
        // succeed again.
        const auto full = database.RefuseFurtherConnections();
        // The user is told of the limit in words, without PostgreSQL's code 53300 for too many
        // connections.
        EXPECT_THAT([&] { AdminConnection{database.Settings()}; },
                    ThrowsMessage<HostError>(AllOf(HasSubstr("bağlantı sınırına ulaştığı"), Not(HasSubstr("53300")))));
    }
    EXPECT_EQ(AdminConnection(database.Settings()).Value("SELECT 1"), "1");

    ConnectionSettings wrongUser = database.Settings();
    // The server answers but knows no such role. The message then gives the general advice with
    // the server's own words, and does not speak of the limit.
    wrongUser.user = "kimse_degil";
    EXPECT_THAT([&] { AdminConnection{wrongUser}; },
                ThrowsMessage<HostError>(AllOf(HasSubstr("Sunucunun çalıştığını"),
                                               HasSubstr("FATAL: role \"kimse_degil\" does not exist"),
                                               Not(HasSubstr("bağlantı sınırına")))));
}

} // namespace
} // namespace tavelmor
