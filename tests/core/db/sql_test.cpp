/*
 * Exercises the SQL layer against a live PostgreSQL server: parameters, values, nested
 * transactions, bulk loads, streams, lost connections, stops, user-written SQL and named locks.
 * The SqlTest cases run once over libpq and once over ODBC. Select, Execute and their relatives go
 * through the calling thread's current connection, which a ConnectionScope replaces for its
 * lifetime, while the fixture's Sql works in a session of its own and so sees committed work. A
 * worker thread has its own connection, so lock tests put the competing transaction on one; stop
 * tests take the ConnectionPtr first and cancel it from another thread.
 */
#include "core/db/sql.h"

#include "core/db/bounded_lock.h"
#include "core/db/bulk_writer.h"
#include "core/db/connection.h"
#include "core/db/copy_text.h"
#include "core/db/read_only_scope.h"
#include "core/lib/environment.h"
#include "core/session/core_thread.h"
#include "core/session/session.h"
#include "platform/turkish_text.h"
#include "support/company_fixture.h"
#include "support/printers.h"

#include <gmock/gmock.h>

#include <QBuffer>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <chrono>
#include <cstring>
#include <future>
#include <limits>
#include <optional>

namespace tavelmor {
namespace {

// Holds what some layer could take for syntax: quotes, a $1 placeholder, the \N that stands for
// null in COPY text, a :x that looks like a named parameter, and the tab, carriage return and line
// feed that COPY must escape.
const QString kOddText = "Şirket'in \"$1\" #0 %\\N {a,b}\t:x\r\n";

/// Each test runs on both drivers.
class SqlTest : public CompanyTest, public testing::WithParamInterface<const char*> {
protected:
    // The table is made through Sql, which commits it in another session, so it is there for
    // whichever driver the test then works with.
    void SetUp() override
    {
        // The base comes first: the company and its connections must exist before a table can be
        // made in it or a scope opened on it.
        CompanyTest::SetUp();
        Sql(R"(CREATE TABLE T (ID integer PRIMARY KEY, UST integer REFERENCES T, METIN text, TUTAR numeric(28, 8),
                               GUN date, AN timestamp, VERI bytea))");
        // From here the thread's statements go over ODBC until the fixture is destroyed; for libpq
        // the scope stays empty and the thread keeps its usual connection.
        if (UsesOdbc())
            scope_.emplace(OdbcConnection());
    }

    // Comparing with a QString compares the text; two const char pointers would compare addresses.
    bool UsesOdbc() const { return GetParam() == QString("odbc"); }
    static void Add(int id) { InsertRow("T", {{"ID", id}}); }
    // Reads through Sql's session, so rows of a transaction still open on the test's connection
    // are missing from the answer. Rows are joined by "; ", as in "1; 3; 6".
    QString Ids() { return Sql("SELECT ID FROM T ORDER BY ID"); }

private:
    // Being a member of the derived class, it is destroyed before the base fixture, so the thread
    // has its former connection back by then.
    std::optional<ConnectionScope> scope_;
};

// The driver's name ends the test's name, so a failure tells which driver it came from.
INSTANTIATE_TEST_SUITE_P(Drivers, SqlTest, testing::Values("libpq", "odbc"),
                         [](const auto& info) { return std::string(info.param); });

TEST_P(SqlTest, ValuesComeBackAsTheyWentByStatementAndInBulk)
{
    // The order differs from that of the table, where UST comes second, so a value that was
    // matched by position instead of by name would end up in the wrong column.
    const QStringList columns = {"ID", "METIN", "TUTAR", "GUN", "AN", "VERI", "UST"};
    // The number fills numeric(28, 8) with 20 digits before the point and 8 after it. The byte
    // array needs its length of 4 spelled out, because its first byte is a zero that would end a C
    // string. The closing {} is a null.
    std::vector<Variant> values = {1,
                                   kOddText + QString(9000, u'ğ'),
                                   -12345678901234567890.12345678_d,
                                   QDate(2025, 12, 31),
                                   QDateTime({2025, 3, 30}, {3, 30, 5, 250}),
                                   QByteArray("\0\\\t\xff", 4),
                                   {}};
    Params params;
    for (int i = 0; i < columns.size(); ++i)
        params.append({columns[i], values[i]});
    // Row 1 goes in by a statement and row 2 by the bulk writer, with the same values but for the
    // ID, so one loop can check both ways.
    InsertRow("T", params);
    BulkWriter writer("T", columns);
    values[0] = 2;
    writer.Add(values);
    EXPECT_EQ(writer.Finish(), 1);

    // Two columns are called metin here, and a lookup by name must give the first, the text, not
    // the 1. The last column has no name and is found by its position: 7 of the table, then the 1,
    // then this one, hence COLUMN9.
    const DbRows rows = Select("SELECT *, 1 AS metin, 2 FROM T");
    ASSERT_EQ(rows.Count(), 2);
    for (const DbRow& row : rows) {
        // Starts at 1 because the ID is where the two rows differ. The lower-case names show that
        // lookup ignores case.
        for (int i = 1; i < columns.size(); ++i)
            EXPECT_EQ(row[columns[i].toLower()], values[i]) << columns[i].toStdString();
        EXPECT_EQ(row["COLUMN9"], 2);
    }
    EXPECT_THROW(rows[0]["YOK"], EDatabaseError);
    // A query without rows gives a null value and raises nothing.
    EXPECT_TRUE(SelectValue("SELECT DUMMY FROM DUAL WHERE 1 = 0").IsNull());
}

TEST_P(SqlTest, ParametersAreFoundOutsideLiteralsAndMayBeLists)
{
    InsertRow("T", {{"ID", 1}, {"METIN", kOddText}});
    InsertRow("T", {{"ID", 2}, {"METIN", ":id"}});
    // One real parameter stands among four lookalikes: the cast's double colon, :a in a block
    // comment, ':id' in a literal and :b behind the apostrophe of a line comment. It is written
    // :ID but bound as id. Row 2 matches, as its text is literally ":id".
    EXPECT_EQ(SelectValue("SELECT ID::bigint /* :a */ FROM T WHERE METIN = ':id' AND ID = :ID -- it's :b", {{"id", 2}}),
              2);
    // A parameter without a value is refused instead of being sent as null.
    EXPECT_THROW(Select("SELECT :a, :b", {{"a", 1}}), EKovrelDataBaseException);

    const auto ids = [](const QString& condition, const Param& list) {
        return SelectTexts("SELECT ID FROM T WHERE " + condition + " ORDER BY ID", {list}).join(' ');
    };
    // The text "NULL" in a list is an ordinary string, so row 1 alone matches, by its odd text.
    EXPECT_EQ(ids("METIN IN (:x)", {"x", QStringList{kOddText, "NULL"}}), "1");
    EXPECT_EQ(ids("ID not in ( :x )", {"x", std::vector{1, 3}}), "2");
    // An empty list would be a syntax error if written out as (). It has to act as the empty set:
    // IN finds no row, and NOT IN below finds both.
    EXPECT_EQ(ids("ID IN (:x)", {"x", std::vector<int>()}), "");
    EXPECT_EQ(ids("ID NOT IN (:x)", {"x", std::vector<int>()}), "1 2");
    EXPECT_TRUE(Exists("SELECT * FROM MUGRUP WHERE GRUP_KOD = :kod", {{"kod", "10"}}));
    EXPECT_EQ(Execute("DELETE FROM T WHERE ID > :id", {{"id", 0}}), 2);
}

TEST_P(SqlTest, ErrorsHaveTheirKinds)
{
    Add(1);
    // The same key twice and a reference to the absent row 9 are both constraint failures, but
    // callers can catch them apart by type.
    EXPECT_THROW(Add(1), EDuplicateKeyError);
    EXPECT_THROW(InsertRow("T", {{"ID", 2}, {"UST", 9}}), EForeignKeyError);
    try {
        Execute("DO $$ BEGIN RAISE EXCEPTION 'Stok yetersiz: %', 5; END $$");
        FAIL();
    } catch (const EANSDBError& error) {
        // Compares the beginning alone, so text may follow the server's message; the 5 shows that
        // the placeholder of RAISE was filled in.
        EXPECT_TRUE(error.Message.startsWith("Stok yetersiz: 5")) << error.what();
    }
    try {
        Select("SELECT * FROM YOK");
        FAIL();
    } catch (const EKovDataBaseError& error) {
        EXPECT_TRUE(ExceptionIsDBErrorKind(error, DbErrorKind::TableMissing));
    }
}

TEST_P(SqlTest, TransactionsNest)
{
    {
        Transaction outer;
        Add(1);
        // The second Add(1) breaks the key, and the exception leaves the inner block before a
        // commit. That undoes row 2 alone, and the outer transaction stays usable.
        EXPECT_THROW(
            {
                Transaction inner;
                Add(2);
                Add(1);
            },
            EDuplicateKeyError);
        // Two begins are matched by two commits, so the rollback after them finds no begin of its
        // own left. It must leave the outer Transaction and row 3 alone, as the final "1; 3; 6"
        // shows.
        DBBeginTrans();
        DBBeginTrans();
        Add(3);
        DBCommitTrans();
        DBCommitTrans();
        DBRollBackTrans();
        // Rows 1 and 3 are written but not committed, so the other session still sees an empty
        // table.
        EXPECT_EQ(Ids(), "");
        outer.Commit();
    }
    {
        // Leaving the block without Commit rolls back, so row 4 is gone.
        Transaction abandoned;
        Add(4);
    }
    DBBeginTrans();
    Add(5);
    DBRollBackTrans();
    // Outside a transaction a statement stands by itself, so row 6 is committed at once, whereas
    // row 5 went with the rollback above.
    Add(6);
    EXPECT_EQ(Ids(), "1; 3; 6");
}

// A bulk load's line holds each value as the server reads it, whatever its type.
TEST(CopyLine, HoldsEachTypeAsTheServerReadsIt)
{
    QByteArray line;
    AppendCopyLine(line, std::vector<Variant>{{},
                                              std::numeric_limits<qint64>::min(),
                                              0,
                                              42,
                                              -1234.5_d,
                                              0.25,
                                              true,
                                              QDate(2025, 12, 31),
                                              QDateTime({2025, 3, 30}, {3, 30, 5, 250}),
                                              QDateTime({2025, 3, 30}, {23, 0}),
                                              QString("Şu\ta\\b\nc"),
                                              QByteArray("\0\xff", 2)});
    // In the line itself a null is \N, while a tab, a line feed and a backslash inside a text
    // become \t, \n and a doubled backslash. Bytes are written as hex after \x, whose backslash is
    // doubled as well. A time without milliseconds gets no fraction, and a line feed ends the
    // line.
    EXPECT_EQ(QString::fromUtf8(line), "\\N\t-9223372036854775808\t0\t42\t-1234.5\t0.25\ttrue\t2025-12-31\t"
                                       "2025-03-30 03:30:05.250\t2025-03-30 23:00:00\tŞu\\ta\\\\b\\nc\t\\\\x00ff\n");
}

TEST_P(SqlTest, AQuerysRowsCopiedOutLoadBackAsTheyWere)
{
    InsertRow("T", {{"ID", 1},
                    {"METIN", kOddText + QString(9000, u'ğ')},
                    {"TUTAR", -12345678901234567890.12345678_d},
                    {"GUN", QDate(2025, 12, 31)},
                    {"AN", QDateTime({2025, 3, 30}, {3, 30, 5, 250})},
                    {"VERI", QByteArray("\0\\\t\xff", 4)}});
    InsertRow("T", {{"ID", 2}, {"UST", 1}, {"METIN", ""}});
    // Adding 10 to the ID lets the copies 11 and 12 go into the same table without breaking its
    // key. UST is left as it is, so the copy of row 2 still refers to row 1.
    constexpr auto copied = "SELECT ID + 10, METIN, TUTAR, GUN, AN, VERI, UST FROM T";
    QByteArray lines;
    ThreadConnection()->CopyOut(copied, lines);
    QBuffer device(&lines);
    device.open(QIODevice::ReadOnly);
    ThreadConnection()->CopyIn("T", {"ID", "METIN", "TUTAR", "GUN", "AN", "VERI", "UST"}, device);
    EXPECT_EQ(Ids(), "1; 2; 11; 12");
    // EXCEPT leaves the originals that have no equal copy, so 0 means that both came back
    // unchanged. Unlike =, it treats two nulls as equal, and it still tells an empty METIN from a
    // null one.
    EXPECT_EQ(Sql(QString("SELECT COUNT(*) FROM (%1 WHERE ID < 10 EXCEPT SELECT ID, METIN, TUTAR, GUN, AN, VERI, UST "
                          "FROM T WHERE ID > 10) D")
                      .arg(copied)),
              "0");

    // A query that fails on the server fails here, and the connection goes on in step.
    EXPECT_THROW(ThreadConnection()->CopyOut("SELECT 1 / (ID - 2) FROM T", lines), EKovDataBaseError);
    // Had something of the failed copy been left unread on the connection, this statement would
    // get the wrong answer or an error instead of 1 + 1.
    EXPECT_EQ(SelectValue("SELECT CAST(:n AS integer) + 1, 2", {{"n", 1}}), 2);
}

// The rows of a query with its values bound, handed on in pieces as they come, are the lines of copy_text.h that
// their values make, whatever the size of the pieces, and load back as they were.
TEST_P(SqlTest, AQuerysRowsHandedOnAsLinesAreTheLinesOfTheirValues)
{
    // The text ends in a backslash, right before the tab that separates columns; left unescaped,
    // it would swallow the separator and shift the values after it.
    InsertRow("T", {{"ID", 1},
                    {"METIN", kOddText + QString(9000, u'ğ') + "\x01\\"},
                    {"TUTAR", -12345678901234567890.12345678_d},
                    {"GUN", QDate(2025, 12, 31)},
                    {"AN", QDateTime({2025, 3, 30}, {3, 30, 5, 250})}});
    InsertRow("T", {{"ID", 2}, {"UST", 1}, {"METIN", ""}});
    InsertRow("T", {{"ID", 3}, {"METIN", "Çağrı"}});
    // The one value 10 is bound in two places: as what is added to the ID, giving 11 to 13, and as
    // the bound that picks rows 1 to 3. Each column is cast to text, so both ways of reading start
    // from the server's own spelling.
    const QString texts = "SELECT CAST(ID + :more AS text), METIN, CAST(TUTAR AS text), CAST(GUN AS text), "
                          "CAST(AN AS text), CAST(UST AS text) FROM T WHERE ID < :more ORDER BY ID";
    const Params params{{"more", 10}};
    QByteArray expected;
    for (const DbRow& row : Select(texts, params)) {
        std::vector<Variant> values;
        for (int column = 0; column < 6; ++column)
            values.push_back(row[column]);
        AppendCopyLine(expected, values);
    }
    // A size of 1 is passed by each line, so three rows give at least three pieces. A size of
    // 1048576 is more than the lines together, so the rest must still be handed on at the end.
    for (const qsizetype chunk : {qsizetype(1), qsizetype(100), qsizetype(1) << 20}) {
        QByteArray lines;
        int pieces = 0;
        ThreadConnection()->SelectLines(texts, params, chunk, [&](const QByteArray& piece) {
            lines += piece;
            ++pieces;
        });
        EXPECT_EQ(lines, expected) << chunk;
        EXPECT_GE(pieces, chunk == 1 ? 3 : 1) << chunk;
    }
    // Loads the expected lines, which the loop has shown to equal those handed on in pieces.
    QBuffer device(&expected);
    device.open(QIODevice::ReadOnly);
    ThreadConnection()->CopyIn("T", {"ID", "METIN", "TUTAR", "GUN", "AN", "UST"}, device);
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM (SELECT ID + 10, METIN, TUTAR, GUN, AN, UST FROM T WHERE ID < 10 EXCEPT "
                  "SELECT ID, METIN, TUTAR, GUN, AN, UST FROM T WHERE ID > 10) D"),
              "0");

    // A query that fails on the server fails here, and the connection goes on in step.
    EXPECT_THROW(ThreadConnection()->SelectLines("SELECT CAST(1 / (ID - :two) AS text) FROM T", {{"two", 2}}, 1,
                                                 [](const QByteArray&) {}),
                 EKovDataBaseError);
    EXPECT_EQ(SelectValue("SELECT CAST(:n AS integer) + 1, 2", {{"n", 1}}), 2);
}

TEST_P(SqlTest, ABulkLoadIsWholeOrNothing)
{
    // Loads 2499 rows of 2000 characters, about 5 MB, and then one row with a null text whose key
    // the caller chooses. With 1 the clash comes at the very last row, when the rest has already
    // been added.
    const auto load = [](int lastId) {
        BulkWriter writer("T", {"ID", "METIN"});
        for (int id = 1; id < 2500; ++id)
            writer.Add({id, QString(2000, 'x')});
        writer.Add({lastId, {}});
        writer.Finish();
    };
    EXPECT_THROW(load(1), EDuplicateKeyError);
    EXPECT_EQ(Ids(), "");
    load(2500);
    // 2499 texts of 2000 characters make 4998000; the last row counts in COUNT(*) but adds nothing
    // to the sum, its text being null.
    EXPECT_EQ(Sql("SELECT COUNT(*), SUM(length(METIN)) FROM T"), "2500|4998000");
}

TEST_P(SqlTest, ABulkLoadWhoseTemporaryFileCannotBeWrittenIsToldInTheProgramsWords)
{
    // A file where the temporary folder should be.
    const QTemporaryDir folder;
    const QString notFolder = folder.filePath("gecici");
    WriteFileBytes(notFolder, "x");
    // The variable belongs to the whole process, so its value is kept here and set again below,
    // before later tests need temporary files.
    const QByteArray temporary = qgetenv("TMPDIR");
    qputenv("TMPDIR", notFolder.toUtf8());
    try {
        BulkWriter writer("T", {"ID", "METIN"});
        // There is no Finish here: the rows are too many for the writer to hold in memory, so the
        // error has to come while they are being added.
        for (int id = 1; id < 2500; ++id)
            writer.Add({id, QString(2000, 'x')});
        ADD_FAILURE() << "spilled";
    } catch (const EFileError& error) {
        // The user is told which path is at fault, and the technical part is kept apart in
        // Details.
        EXPECT_TRUE(error.Message.contains(notFolder) && error.Message.contains("klasör")) << qPrintable(error.Message);
        EXPECT_FALSE(error.Details.isEmpty());
    }
    qputenv("TMPDIR", temporary);
    EXPECT_EQ(Ids(), "");
}

TEST_P(SqlTest, AFailedBulkLoadLeavesTheConnectionInStep)
{
    // A statement trigger refuses the load as a whole, whatever its rows, so the server's error
    // can arrive while the client is still sending them.
    Sql(R"(CREATE FUNCTION pg_temp.refuse() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'refused'; END $$;
           CREATE TRIGGER refuse BEFORE INSERT ON T FOR EACH STATEMENT EXECUTE FUNCTION pg_temp.refuse())");
    // How far the sending has got when the refusal arrives can differ from one attempt to the
    // next, so the same connection goes through it 30 times.
    for (int attempt = 1; attempt <= 30; ++attempt) {
        BulkWriter writer("T", {"ID", "METIN"});
        for (int id = 1; id < 200; ++id)
            writer.Add({id, QString(100, 'x')});
        EXPECT_THROW(writer.Finish(), EKovDataBaseError);
        // Each answer belongs to its own statement.
        ASSERT_EQ(SelectValue("SELECT CAST(:n AS integer) + 1, 2", {{"n", attempt}}), attempt + 1);
    }
}

TEST_P(SqlTest, AStreamGivesWayToOtherStatements)
{
    qint64 sum = 0;
    // At row 1500 the loop runs an INSERT on the connection that is still streaming. The rest of
    // the rows must come all the same, none lost or repeated, which the sum of 1 to 5000,
    // 12502500, confirms.
    for (const DbRow& row : SelectStream("SELECT n FROM generate_series(1, 5000) n")) {
        sum += row["N"].AsInteger();
        if (row[0] == 1500)
            Add(1);
    }
    EXPECT_EQ(sum, 5000 * 5001 / 2);

    // The stream is dropped after one row of 200000, and the next statement must not trip over
    // those left unread.
    EXPECT_EQ(SelectStream("SELECT generate_series(1, 200000)").Next()[0], 1);
    Add(2);
    EXPECT_EQ(Ids(), "1; 2");
}

TEST_P(SqlTest, ALostConnectionIsReportedAndReplacedOutsideATransaction)
{
    // Asks for the process number on the test's own connection and ends that process from Sql's
    // session. Waiting up to 5000 ms for it to be gone makes sure that the next statement meets a
    // dead connection.
    const auto cut = [&] {
        Sql("SELECT pg_terminate_backend(" + SelectValue("SELECT pg_backend_pid()").AsString() + ", 5000)");
    };
    {
        Transaction transaction;
        Add(1);
        cut();
        // Inside the transaction no new connection may step in: row 1 was lost with the old one,
        // and going on would commit half of the work. So later statements and the Commit fail too.
        EXPECT_THROW(Add(2), EConnectionError);
        EXPECT_THROW(Add(3), EConnectionError);
        EXPECT_THROW(transaction.Commit(), EConnectionError);
    }
    // With the transaction over, the next statement connects by itself, and row 4 is the one row
    // there.
    Add(4);
    EXPECT_EQ(Ids(), "4");
    // The new connection has been given the session's values again, or the branch could not be
    // read from it.
    EXPECT_EQ(SelectValue("SELECT session_branch()"), 0);
}

/// A transaction's COMMIT, or a write outside a transaction, whose connection goes while the server has it may have
/// been done there: it is told as of unknown outcome, not as one to try again. A write cut within a transaction is
/// undone with it, and may be tried again.
TEST_P(SqlTest, AWriteCutWithItsConnectionIsToldAsOfUnknownOutcomeWhereItMayHaveBeenDone)
{
    // The function ends its own server process, and the sleep keeps it inside the statement until
    // that takes effect. For ID 1 the trigger is deferred and fires during COMMIT; for a higher ID
    // it fires within the INSERT itself.
    Sql(R"(CREATE FUNCTION cut() RETURNS trigger LANGUAGE plpgsql AS $$
               BEGIN PERFORM pg_terminate_backend(pg_backend_pid()); PERFORM pg_sleep(5); RETURN NULL; END $$;
           CREATE CONSTRAINT TRIGGER cut_at_commit AFTER INSERT ON T DEFERRABLE INITIALLY DEFERRED
               FOR EACH ROW WHEN (NEW.ID = 1) EXECUTE FUNCTION cut();
           CREATE TRIGGER cut_at_once AFTER INSERT ON T FOR EACH ROW WHEN (NEW.ID > 1) EXECUTE FUNCTION cut())");
    // Gives the message of a connection error, or "done" if the work went through; an error of
    // another type passes on and fails the test.
    const auto told = [](const std::function<void()>& work) -> std::string {
        try {
            work();
        } catch (const EConnectionError& error) {
            return error.Message.toStdString();
        }
        return "done";
    };
    const std::string unknown = "işlemin sunucuda yapılıp yapılmadığı bilinmiyor";
    const std::string retry = "Veritabanı sunucusuyla bağlantı kurulamadı ya da kesildi";

    // Add(1) succeeds and the cut falls into the COMMIT, so the client cannot know whether the
    // server finished it.
    EXPECT_THAT(told([] {
                    Transaction transaction;
                    Add(1);
                    transaction.Commit();
                }),
                testing::HasSubstr(unknown));
    // The cut falls into the INSERT while the transaction is open. Without a COMMIT nothing can
    // have been kept, so trying again is harmless.
    EXPECT_THAT(told([] {
                    Transaction transaction;
                    Add(2);
                }),
                testing::StartsWith(retry));
    // Outside a transaction the INSERT commits itself, so a cut during it leaves the same doubt as
    // a cut COMMIT.
    EXPECT_THAT(told([] { Add(3); }), testing::HasSubstr(unknown));
    // Nothing was done after all, and the next statement connects anew.
    EXPECT_EQ(Ids(), "");
}

TEST_P(SqlTest, AnotherThreadCancelsAStatement)
{
    // Taken here because ThreadConnection gives the connection of the thread that calls it; asked
    // for inside the canceller, it would be another one.
    const ConnectionPtr connection = ThreadConnection();
    std::atomic<bool> done = false;
    // A single stop could come before the query has started and be lost, so it is repeated every
    // 50 ms until the query has ended.
    const auto canceller = std::async(std::launch::async, [&] {
        for (; !done; QThread::msleep(50))
            connection->Cancel();
    });
    EXPECT_THROW(Select("SELECT pg_sleep(20)"), EStatementCancelled);
    done = true;
    // The canceller must have finished before the next statement, or a late stop could hit that
    // one.
    canceller.wait();
    Add(1);
}

TEST_P(SqlTest, AStopThatFindsARunBetweenTwoStatementsEndsItAtItsNextOneAndNothingAfterIt)
{
    const ConnectionPtr connection = ThreadConnection();
    // The stop comes from another thread but is waited for, so it is over before the next
    // statement begins and finds nothing running.
    const auto stop = [&] { std::async(std::launch::async, [&] { connection->Cancel(); }).wait(); };
    // Reads on the test's own connection and so sees rows not yet committed, unlike Ids().
    const auto ownIds = [] { return SelectTexts("SELECT ID FROM T ORDER BY ID").join("; "); };
    {
        // While a ConnectionRun lives, a stop that finds no statement running is kept and raised
        // at the next one.
        const ConnectionRun run(connection);
        Transaction transaction;
        Add(1);
        stop();
        EXPECT_THROW(Add(2), EStatementCancelled);
        // Raised once: the run may still tidy up on its connection, and later stops end only running statements.
        Add(3);
        stop();
        EXPECT_EQ(ownIds(), "1; 3");
    }
    EXPECT_EQ(ownIds(), "");
    {
        // A run that reads a stream stops at its next rows from the server.
        const ConnectionRun run(connection);
        DbStream numbers = SelectStream("SELECT generate_series(1, 5000)");
        int read = 1;
        EXPECT_EQ(numbers.Next()[0], 1);
        stop();
        const auto readRest = [&] {
            while (numbers.Next())
                ++read;
        };
        EXPECT_THROW(readRest(), EStatementCancelled);
        // Rows arrive 1000 at a time. The first batch was at the client before the stop, so it is
        // still read to its end, and the error comes on asking the server for row 1001.
        EXPECT_EQ(read, 1000);
    }
    {
        // A stop after the run's last statement does not outlast the run.
        const ConnectionRun run(connection);
        Add(4);
        stop();
    }
    Add(5);
    // Nor does a stop that finds nothing running fail the connection's next work.
    stop();
    Add(6);
    // Row 4 was written before its run was stopped, and neither that stop nor the one outside a
    // run touched rows 5 and 6.
    EXPECT_EQ(ownIds(), "4; 5; 6");
}

TEST_P(SqlTest, AStopOutsideARunEndsAStreamAsAStopOrLeavesItAlone)
{
    const ConnectionPtr connection = ThreadConnection();
    // No ConnectionRun is open here, so the stop is not kept for later; what becomes of the stream
    // depends on the driver.
    DbStream numbers = SelectStream("SELECT generate_series(1, 5000)");
    int read = 1;
    EXPECT_EQ(numbers.Next()[0], 1);
    std::async(std::launch::async, [&] { connection->Cancel(); }).wait();
    const auto readRest = [&] {
        while (numbers.Next())
            ++read;
    };
    // The rows are at the client already; the ODBC driver closes a cursor that a stop finds between two fetches.
    if (UsesOdbc()) {
        EXPECT_THROW(readRest(), EStatementCancelled);
    } else {
        readRest();
        EXPECT_EQ(read, 5000);
    }
    // Whichever way the stream ended, the connection takes further work.
    Add(1);
    EXPECT_EQ(Ids(), "1");
}

using PostgresTest = CompanyTest;

TEST_F(PostgresTest, AValueLongerThanTheClientLibraryCountsIsRefusedNotCutShort)
{
    // 4 GB and four bytes, of which only the first page is ever written to: the client library took four bytes of it.
    QByteArray huge((qsizetype(1) << 32) + 4, Qt::Uninitialized);
    // The size is 4294967300 bytes. Cut to 32 bits that is 4, so without the refusal these four
    // bytes would be stored as if they were the whole file.
    std::memcpy(huge.data(), "%PDF", 4);
    Execute("CREATE TEMPORARY TABLE DOSYA (BILGI bytea)");
    EXPECT_THROW(Execute("INSERT INTO DOSYA (BILGI) VALUES (:bilgi)", {{"bilgi", huge}}), EKovDataBaseError);
    EXPECT_EQ(SelectValue("SELECT COUNT(*) FROM DOSYA").AsInteger(), 0);
}

TEST_F(PostgresTest, AFailedTransactionDoesNotPassForCommitted)
{
    Transaction transaction;
    Execute("DELETE FROM MUGRUP");
    EXPECT_THROW(Select("SELECT 1 / 0"), EKovDataBaseError);
    // After a failed statement PostgreSQL answers COMMIT by rolling back, and reports no error.
    // Commit has to notice this and raise, or the caller would take the DELETE for done.
    EXPECT_THROW(transaction.Commit(), EKovDataBaseError);
    EXPECT_FALSE(InTransaction());
    EXPECT_TRUE(Exists("SELECT * FROM MUGRUP"));
}

// Work left for after a caller's unit runs once that commits, never for a part of it rolled back, and at once outside
// any; what it raises is not the commit's failure.
TEST_F(PostgresTest, WorkLeftForTheCommitRunsOnceTheOutermostUnitCommits)
{
    QStringList ran;
    // Leaves work that notes its name, and adds " within" if a transaction is open when it runs.
    // As no expected text has that suffix, the work must run after the commit is complete.
    // "failing" notes its name first and then raises.
    const auto leave = [&](const QString& name) {
        // The name is copied because the work can run long after this call has returned; the list
        // is referred to and outlives it.
        ThreadConnection()->AfterCommit([&ran, name] {
            ran << name + (InTransaction() ? " within" : "");
            if (name == "failing")
                Select("SELECT 1 / 0");
        });
    };
    leave("alone");
    EXPECT_EQ(ran.join(", "), "alone");
    {
        Transaction outer;
        leave("outer");
        {
            Transaction kept;
            leave("failing");
            // Committing a nested unit runs nothing yet: its work passes to the outer one, which
            // may still be rolled back.
            kept.Commit();
        }
        {
            Transaction undone;
            leave("undone");
            undone.Rollback();
        }
        leave("later");
        EXPECT_EQ(ran.join(", "), "alone");
        outer.Commit();
    }
    // The work runs in the order in which it was left. The division by zero in "failing" neither
    // comes out of Commit nor keeps "later" from running.
    EXPECT_EQ(ran.join(", "), "alone, outer, failing, later");
    {
        Transaction rolledBack;
        leave("rolled back");
    }
    // An empty transaction on the same connection shows that work of the rolled-back one was
    // dropped, not put off until the next commit.
    Transaction next;
    next.Commit();
    EXPECT_EQ(ran.join(", "), "alone, outer, failing, later");

    // Of the work left under one name, the first that stands runs, once.
    ran.clear();
    {
        Transaction outer;
        {
            Transaction undone;
            // Its unit is rolled back, so it gives the name "count" free again. Then "first" takes
            // the name and "second" is passed over.
            ThreadConnection()->AfterCommit([&] { ran << "undone"; }, "count");
            undone.Rollback();
        }
        for (const QString name : {"first", "second"})
            ThreadConnection()->AfterCommit([&ran, name] { ran << name; }, "count");
        ThreadConnection()->AfterCommit([&] { ran << "unnamed"; });
        outer.Commit();
    }
    EXPECT_EQ(ran.join(", "), "first, unnamed");
}

TEST_F(PostgresTest, AStopOfARunReachesTheConnectionOfAnotherCompanysScope)
{
    Books().AddCompany({.name = "DIGER", .title = "Diğer Ticaret", .year = 2025});
    const ConnectionPtr connection = ThreadConnection();
    const auto stop = [&] { std::async(std::launch::async, [&] { connection->Cancel(); }).wait(); };
    {
        // A stop while the other company's statement runs ends it, once.
        const ConnectionRun run(connection);
        // The thread now works on another connection, but the stops still go to the one that the
        // run was opened on, and have to be passed on to the statement running in this scope.
        const ConnectionScope other("DIGER");
        std::atomic<bool> done = false;
        const auto canceller = std::async(std::launch::async, [&] {
            for (; !done; QThread::msleep(50))
                connection->Cancel();
        });
        QElapsedTimer taken;
        taken.start();
        EXPECT_THROW(Select("SELECT pg_sleep(20)"), EStatementCancelled);
        // Far below the 20 seconds of the sleep, so it was the stop that ended the statement.
        EXPECT_LT(taken.elapsed(), 10000);
        done = true;
        canceller.wait();
        EXPECT_EQ(SelectValue("SELECT current_schema()"), "diger");
    }
    EXPECT_EQ(SelectValue("SELECT current_schema()"), QString(testCompany).toLower());
    {
        // One that finds the run between two statements ends the next, also in a scope that nests in another.
        const ConnectionRun run(connection);
        const ConnectionScope other("DIGER");
        // The stop comes before the two inner scopes are opened, yet it must be raised in the
        // innermost. Being raised once, it lets the following statement through.
        stop();
        const ConnectionScope own(connection);
        const ConnectionScope again("DIGER");
        EXPECT_THROW(Select("SELECT 1"), EStatementCancelled);
        EXPECT_EQ(SelectValue("SELECT 2"), 2);
    }
    EXPECT_EQ(SelectValue("SELECT 3"), 3);
}

TEST_F(PostgresTest, UsersSqlCanChangeNothing)
{
    const Variant groups = SelectValue("SELECT COUNT(*) FROM MUGRUP");
    Transaction transaction;
    // Tries a plain write, a write behind a harmless statement, ending the caller's transaction, a
    // SELECT that makes a table, a write inside WITH, and an unknown column. As they share one
    // transaction, each failure must also leave it usable for the next.
    for (const char* sql :
         {"DELETE FROM MUGRUP", "SELECT 1; DELETE FROM MUGRUP", "COMMIT", "SELECT * INTO KOPYA FROM MUGRUP",
          "WITH d AS (DELETE FROM MUGRUP RETURNING 1) SELECT * FROM d", "SELECT YOK"})
        EXPECT_THROW(SelectReadOnly(sql), Exception) << sql;
    // It is a SELECT in form but would change the session's branch for good, so looking at the
    // first word of a statement is not enough.
    EXPECT_THROW(SelectReadOnly("SELECT set_config('KOVCONTEXT.V$SUBE_KODU', '9', false)"), EKovDataBaseError);
    // A semicolon in a literal or at the end does not make a second statement. The last argument
    // limits the rows, here to 3.
    EXPECT_EQ(SelectReadOnly("select ';' from MUGRUP; -- son", {}, 3).Count(), 3);
    EXPECT_EQ(SelectValue("SELECT session_branch()"), 0);
    // Deletes as many groups as were counted at the start: nothing was lost before, and the
    // caller's transaction can still write.
    EXPECT_EQ(Execute("DELETE FROM MUGRUP"), groups);
}

// In the first statement the outer comment closes after SELECT 1, so what remains is the DELETE. A
// reader that closed it at the first end mark would see a SELECT and let it through.
TEST_F(PostgresTest, StatementsAreReadWithBlockCommentsNestedAsTheServerNestsThem)
{
    // What follows an inner comment's end is still comment, and what follows the outer one's is not.
    EXPECT_THROW(SelectReadOnly("/* x /* y */ SELECT 1 */ DELETE FROM MUGRUP"), EKovrelWarning);
    EXPECT_EQ(SelectReadOnly("SELECT 2 /* a /* b */ ; */", {}, 1)[0][0], 2);
    EXPECT_EQ(SelectValue("SELECT :id /* /*/ :yok */ :yok */ + 1", {{"id", 2}}), 3);
    // The slash of an inner comment's end opens nothing.
    EXPECT_EQ(SelectValue("SELECT 1 /* a /* b */* :yok */ + :id", {{"id", 2}}), 3);
}

TEST_F(PostgresTest, UsersSqlReadsTheSessionsCompanyThroughItsViewsAlone)
{
    Books().AddCompany({.name = "DIGER", .title = "Diğer Ticaret", .year = 2025});
    // Covers a table and a view of another company, two of the own company's tables under its
    // views, a server function that reads files, and a table of the shared schema.
    for (const char* sql : {"SELECT SIFRE_HASH FROM diger.TBLKULLANP", "SELECT KULLANICI_ISIM FROM diger.KULLANP",
                            "SELECT SIFRE_HASH FROM TBLKULLANP", "SELECT * FROM TBLMUGRUP",
                            "SELECT pg_read_file('/etc/passwd')", "SELECT * FROM kovrel.KOVRELREGISTRY"})
        EXPECT_THROW(SelectReadOnly(sql), EKovDataBaseError) << sql;

    // Whatever a user may name reads, and shows the session's rows: every view of the company, and the shared tables.
    Execute("INSERT INTO MUGRUP (GRUP_KOD, GRUP_ISIM, ISLETME_KODU) VALUES ('98', 'Deneme', -1)");
    EXPECT_EQ(SelectReadOnly("SELECT GRUP_ISIM FROM MUGRUP WHERE GRUP_KOD = '98'")[0][0], "Deneme");
    const QStringList readable = SelectTexts(R"(SELECT c.oid::regclass::text FROM pg_class c
                                                WHERE c.relnamespace IN (current_schema()::regnamespace,
                                                                         'kovrel'::regnamespace)
                                                  AND (c.relkind = 'v' OR c.relname IN ('tblsubeler', 'sirketler30',
                                                                                        'doviz', 'kur')))");
    // Guards the loop below, which would pass without checking anything if the query found no
    // names.
    ASSERT_GT(readable.size(), 100);
    for (const QString& name : readable)
        EXPECT_NO_THROW(SelectReadOnly("SELECT * FROM " + name, {}, 1)) << qUtf8Printable(name);

    // The connection's own role comes back, inside a transaction too.
    const Variant owner = SelectValue("SELECT current_user");
    // User SQL runs under another role than the connection's own.
    EXPECT_NE(SelectReadOnly("SELECT current_user")[0][0], owner);
    const Transaction transaction;
    EXPECT_THROW(SelectReadOnly("SELECT * FROM TBLMUGRUP"), EKovDataBaseError);
    // The role must be restored after a failed statement too, or the caller's next read of a table
    // would be refused.
    EXPECT_EQ(SelectValue("SELECT current_user"), owner);
    EXPECT_TRUE(Exists("SELECT * FROM TBLMUGRUP"));
}

/// An object that the company made after its books were loaded is read with the books' own rights, which the reading
/// role lacks for it, and writes nothing: a function of it that inserts is refused, and the caller's unit goes on.
TEST_F(PostgresTest, AReadOnlyScopeReadsTheCompanysLaterObjectsAndChangesNothing)
{
    Execute(R"(CREATE VIEW SONRADAN AS SELECT GRUP_KOD FROM TBLMUGRUP;
               CREATE FUNCTION grup_ekle() RETURNS integer LANGUAGE sql
                 AS 'INSERT INTO TBLMUGRUP (GRUP_KOD, GRUP_ISIM, ISLETME_KODU) VALUES (''97'', ''Yeni'', -1) RETURNING 1')");
    const Variant groups = SelectValue("SELECT COUNT(*) FROM TBLMUGRUP");
    Transaction transaction;
    {
        // The scope covers the thread's connection for this block, so an ordinary SelectValue
        // inside it is read-only without being told so.
        const ReadOnlyScope scope;
        EXPECT_EQ(SelectValue("SELECT COUNT(*) FROM SONRADAN"), groups);
    }
    try {
        const ReadOnlyScope scope;
        SelectValue("SELECT grup_ekle()");
        ADD_FAILURE() << "the insert was not refused";
    } catch (const EKovDataBaseError& error) {
        // Comparing the state keeps another server error, such as a missing function, from passing
        // for the refusal.
        EXPECT_EQ(error.Failure.State, "25006");
    }
    EXPECT_EQ(SelectValue("SELECT COUNT(*) FROM TBLMUGRUP"), groups);
    // The same function succeeds once the scope has ended, in the same transaction: the right to
    // write is back.
    EXPECT_EQ(SelectValue("SELECT grup_ekle()"), 1);
}

TEST_F(PostgresTest, UsersSqlCannotWidenItsOwnBranch)
{
    // A row of branch 0, read from branch 1 by a statement that would make itself the holding or the head office.
    Books().AddBranch(testCompany, {.code = 1, .title = "Ankara"});
    Execute("DELETE FROM TBLLOGPARAM; INSERT INTO TBLLOGPARAM (SUBE_KODU, LOGTUTULSUN) VALUES (0, '1')");
    LoginAs(firstAdministrator, 1);
    // Shows that the row is hidden from branch 1 to begin with; otherwise the refusals below would
    // prove nothing.
    ASSERT_EQ(SelectReadOnly("SELECT COUNT(*) FROM LOGPARAM")[0][0], 0);
    // Both statements change a session value and count the rows in one go, so checking the values
    // after the statement would come too late.
    for (const char* sql : {"SELECT set_config('KOVCONTEXT.V$HOLDINGMI', '1', true), (SELECT COUNT(*) FROM LOGPARAM)",
                            "SELECT (SELECT set_config('KOVCONTEXT.V$SUBE_KODU', '0', true)), (SELECT COUNT(*) "
                            "FROM LOGPARAM)"})
        EXPECT_THROW(SelectReadOnly(sql), EKovDataBaseError) << sql;
    EXPECT_EQ(SelectValue("SELECT session_branch()"), 1);
    EXPECT_EQ(SelectValue("SELECT COUNT(*) FROM LOGPARAM"), 0);
}

TEST_F(PostgresTest, ChangedSessionVariablesArriveEvenAfterARollback)
{
    {
        Transaction transaction;
        Session().Isletme_Kodu = 7;
        Session().VariablesChanged();
        // The new unit reaches the server with this statement, inside the transaction. The
        // rollback then takes the server's setting back, so it must be sent again before the read
        // below.
        EXPECT_EQ(SelectValue("SELECT session_unit()"), 7);
    }
    EXPECT_EQ(SelectValue("SELECT session_unit()"), 7);
}

TEST_F(PostgresTest, ANamedLockMakesAWorkerWaitForTheTransaction)
{
    // Without a transaction there would be no end at which to release the lock, so the call is
    // refused.
    EXPECT_THROW(LockUntilTransactionEnds("FISNO"), EKovrelDataBaseException);
    Transaction transaction;
    LockUntilTransactionEnds("FISNO");
    Execute("DELETE FROM MUGRUP");

    // Starts as true, so a worker that never got to its query would fail the last check.
    bool sawGroups = true;
    TCoreThread worker([&] {
        const Transaction own;
        LockUntilTransactionEnds("FISNO");
        sawGroups = Exists("SELECT * FROM MUGRUP");
    });
    worker.start();
    // Still running after 200 ms means that the worker is held up at the lock.
    EXPECT_FALSE(worker.wait(200));
    transaction.Commit();
    worker.Join();
    // The worker's query starts after the commit that released the lock, so it finds the groups
    // deleted.
    EXPECT_FALSE(sawGroups);
}

TEST_F(PostgresTest, ANamedLockTakenWithinALimitGivesUpOnceItIsUp)
{
    using std::chrono::milliseconds;
    // An optional, so that the test can end the transaction midway with reset(), which rolls it
    // back.
    std::optional<Transaction> transaction(std::in_place);
    ASSERT_TRUE(LockUntilTransactionEndsWithin("FISNO", milliseconds(0)));
    // The transaction's own lock is its own still; another transaction gives up on it, and takes another name.
    EXPECT_TRUE(LockUntilTransactionEndsWithin("FISNO", milliseconds(0)));
    // Tries the lock in a transaction on another thread. That transaction has ended when the call
    // returns, so a lock it got is free again.
    const auto elsewhere = [](const QString& name, milliseconds wait) {
        bool got = true;
        TCoreThread worker([&] {
            const Transaction own;
            got = LockUntilTransactionEndsWithin(name, wait);
        });
        worker.start();
        worker.Join();
        return got;
    };
    EXPECT_FALSE(elsewhere("FISNO", milliseconds(0)));
    EXPECT_TRUE(elsewhere("YEVMIYE", milliseconds(0)));
    // One that waits gets it once the holder ends within the limit.
    bool got = false;
    TCoreThread waiter([&] {
        const Transaction own;
        got = LockUntilTransactionEndsWithin("FISNO", milliseconds(10000));
    });
    waiter.start();
    EXPECT_FALSE(waiter.wait(200));
    // A rollback frees the lock just as a commit would.
    transaction.reset();
    waiter.Join();
    EXPECT_TRUE(got);
    EXPECT_TRUE(elsewhere("FISNO", milliseconds(0)));
}

TEST_F(PostgresTest, ANamedLockTakenInTurnComesBeforeThoseThatQueuedLaterAndGivesUpOnceItsLimitIsUp)
{
    using std::chrono::milliseconds;
    std::optional<Transaction> transaction(std::in_place);
    LockUntilTransactionEnds("FISNO");
    // Given up, the transaction goes on without the lock, under the limit on waits that it had.
    QString limitAfter;
    bool got = true;
    TCoreThread late([&] {
        Transaction own;
        QElapsedTimer clock;
        clock.start();
        got = LockInTurnUntilTransactionEndsWithin("FISNO", milliseconds(200));
        // The limit is 200 ms; the lower bound leaves some room for inexact timers while still
        // showing that it waited.
        EXPECT_GE(clock.elapsed(), 150);
        limitAfter = SelectValue("SELECT current_setting('lock_timeout')").AsString();
        // The commit shows that giving up on the lock did not leave the transaction failed.
        own.Commit();
    });
    late.start();
    late.Join();
    EXPECT_FALSE(got);
    EXPECT_EQ(limitAfter, "0");

    // One that waits in turn gets the lock before one that began to wait after it, and keeps it until its end.
    std::atomic<int> turn = 0;
    int inTurn = 0;
    int queuedLater = 0;
    TCoreThread first([&] {
        Transaction own;
        got = LockInTurnUntilTransactionEndsWithin("FISNO", milliseconds(10000));
        // Counted while the lock is held, so the numbers give the order in which the two got it.
        inTurn = ++turn;
        limitAfter = SelectValue("SELECT current_setting('lock_timeout')").AsString();
        // Keeps the lock a while longer, so that if it did not last until the commit, the second
        // worker would get in early.
        QThread::msleep(300);
        own.Commit();
    });
    first.start();
    // Gives the first worker time to be waiting before the second starts; without the pause the
    // order of the queue would be left to chance.
    QThread::msleep(300);
    TCoreThread second([&] {
        const Transaction own;
        LockUntilTransactionEnds("FISNO");
        queuedLater = ++turn;
    });
    second.start();
    QThread::msleep(300);
    transaction.reset();
    first.Join();
    second.Join();
    EXPECT_TRUE(got);
    EXPECT_EQ(inTurn, 1);
    EXPECT_EQ(queuedLater, 2);
    // The earlier limit on waits is put back when the lock was obtained as well, not just after
    // giving up.
    EXPECT_EQ(limitAfter, "0");
}

TEST_F(PostgresTest, AWorkerGoesOnWithTheLastOnesConnectionUnlessItWasStoppedOrHasGone)
{
    // Runs one worker to its end and returns the process number of its server connection. Equal
    // numbers from two calls mean that the second worker took over the first one's connection.
    const auto serverOfWorker = [](const std::function<void()>& more = {}) {
        QString process;
        TCoreThread worker([&] {
            process = SelectValue("SELECT pg_backend_pid()").AsString();
            if (more)
                more();
        });
        worker.start();
        worker.Join();
        return process;
    };
    const QString first = serverOfWorker([] { Execute("CREATE TEMPORARY TABLE LEFTOVER (ID integer)"); });
    bool leftOver = true;
    EXPECT_EQ(serverOfWorker([&] { leftOver = Exists("SELECT 1 FROM pg_tables WHERE tablename = 'leftover'"); }),
              first);
    // The connection was handed on, but the temporary table of the worker before was not.
    EXPECT_FALSE(leftOver);

    // The worker stops its own connection while nothing runs on it. That stop could still strike
    // later, so the connection is not passed on.
    const QString stopped = serverOfWorker([] { ThreadConnection()->Cancel(); });
    EXPECT_NE(serverOfWorker(), stopped);

    const QString ended = serverOfWorker();
    // Ends the connection while it waits for its next worker, which must get a new one instead of
    // an error.
    Sql("SELECT pg_terminate_backend(" + ended + ", 10000)");
    EXPECT_NE(serverOfWorker(), ended);
}

TEST_F(PostgresTest, OnlyADebugRunTracesTheStatementsThatSucceeded)
{
    Select("SELECT 'sessiz'");
    SetDebugMode(true);
    // Turns tracing off even if something below throws, so that later tests do not run with it.
    const auto quiet = qScopeGuard([] { SetDebugMode(false); });
    testing::internal::CaptureStderr();
    Select("SELECT :a AS izli", {{"a", 5}});
    Execute("CREATE TEMPORARY TABLE IZ (A integer)");
    EXPECT_THROW(Select("SELECT 1 / 0 AS bozuk"), EKovDataBaseError);
    SetDebugMode(false);
    Select("SELECT 'sonra'");
    const QString trace = QString::fromStdString(testing::internal::GetCapturedStderr());

    // The memory figure may be negative, and the seconds may have a point or a comma. The
    // statement appears as it was written, with :a and not its value 5.
    for (const char* line : {R"(KSQL : \[Mem-KB\]-?\d+ \[Dur-s\]\d+([.,]\d+)?\n\[SQL\]SELECT :a AS izli\n)",
                             R"(KSQL : \[Mem-KB\]-?\d+ \[Dur-s\][\d.,]+\n\[Exec\]CREATE TEMPORARY TABLE IZ)"})
        EXPECT_TRUE(QRegularExpression(line).match(trace).hasMatch()) << line << "\n" << trace.toStdString();
    // One failed while tracing was on; the other two succeeded, but before it was turned on and
    // after it was turned off.
    for (const char* absent : {"bozuk", "sessiz", "sonra"})
        EXPECT_FALSE(trace.contains(absent)) << absent;
}

} // namespace
} // namespace tavelmor
