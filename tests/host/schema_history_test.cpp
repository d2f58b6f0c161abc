// Books that earlier builds of main made, from their own files in the project's history, brought up to date by
// today's files. The loader's rules on made-up files are in database_test.cpp.

#include "host/database/schema.h"
#include "support/test_database.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gmock/gmock.h>

namespace tavelmor {
namespace {

/// The first build that kept the sample books with report drafts and the kept balances' first form, one that also had
/// the declarations' register, the e-ledger and the VAT lists, and one of the day before.
constexpr const char* earlierBuilds[] = {"e2fb0709", "c0f293dd", "63bc322b"};

/// The schema files and sample books of `commit`, written below `folder`; false where the history is not at hand.
bool CheckOut(const QString& commit, const QString& folder)
{
    QProcess git;
    git.setStandardOutputFile(folder + "/files.tar");
    git.start("git", {"archive", commit, "db", "src/host/sample"});
    if (!git.waitForFinished(60'000) || git.exitStatus() != QProcess::NormalExit || git.exitCode() != 0)
        return false;
    return QProcess::execute("tar", {"-xf", folder + "/files.tar", "-C", folder}) == 0;
}

/// One statement that gives a row's checksum for every row of every table of kovrel and the company, as the tables
/// stand now: their columns by name, numbers by value, so that a column given a scale reads the same. A column that
/// goes later fails the statement. The loaders' records are left out: an upgrade changes them.
QString EveryRow(AdminConnection& connection)
{
    QStringList parts;
    for (const QStringList& table : connection.Execute(R"(
            SELECT format('%I.%I', n.nspname, c.relname),
                   string_agg(CASE WHEN a.atttypid = 'numeric'::regtype THEN format('trim_scale(%I)', a.attname)
                                   ELSE quote_ident(a.attname) END, ', ' ORDER BY a.attnum)
            FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
            JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped
            WHERE c.relkind = 'r' AND n.nspname IN ('kovrel', 'deneme')
              AND c.relname NOT IN ('loaded_schemas', 'loaded_schema')
            GROUP BY 1 ORDER BY 1)")) {
        parts << QString("SELECT '%1' AS name, md5(ROW(%2)::text) AS sum FROM %1").arg(table[0], table[1]);
    }
    return parts.join("\nUNION ALL ");
}

/// Every column of the tables of kovrel and of the company, with its type and width as the server states them.
QString Columns()
{
    return R"(SELECT c.table_schema, c.table_name, c.column_name, c.data_type, c.character_maximum_length,
                     c.numeric_precision, c.numeric_scale
              FROM information_schema.columns c
              JOIN information_schema.tables t USING (table_schema, table_name)
              WHERE t.table_type = 'BASE TABLE' AND c.table_schema IN ('kovrel', 'deneme'))";
}

/// The company of the tests with the sample books, as that build's first run made them.
void FoundWithSampleBooks(AdminConnection& connection, const QString& files)
{
    const Schema schema(files + "/db");
    schema.Upgrade(connection);
    schema.AddCompany(connection, testCompany);
    connection.InTransaction([&] {
        connection.Execute("INSERT INTO kovrel.SIRKETLER30 (SIRKET, UNVAN, SIRKETYILI) VALUES ($1, $1, 2025)",
                           {testCompany});
        UseCompanyInTransaction(connection, testCompany);
        connection.Execute(R"(SELECT set_config('tavelmor.year', '2025', true),
                                     set_config('KOVCONTEXT.V$ISLETME_KODU', '1', true),
                                     set_config('KOVCONTEXT.V$SUBE_KODU', '0', true),
                                     set_config('KOVCONTEXT.V$MERKEZMI', '1', true),
                                     set_config('KOVCONTEXT.V$HOLDINGMI', '0', true),
                                     set_config('KOVCONTEXT.V$TAVKULTIPI', '0', true),
                                     set_config('KOVCONTEXT.V$KOVUSERID', '1', true))");
        for (const QFileInfo& file :
             QDir(files + "/src/host/sample").entryInfoList({"*.sql"}, QDir::Files, QDir::Name)) {
            QFile text(file.filePath());
            ASSERT_TRUE(text.open(QIODevice::ReadOnly));
            RunSqlFile(connection, file.fileName(), QString::fromUtf8(text.readAll()));
        }
    });
}

TEST(SchemaHistory, TodaysFilesKeepEveryRowOfTheBooksThatEarlierBuildsMade)
{
    for (const QString commit : earlierBuilds) {
        SCOPED_TRACE(commit.toStdString());
        const QTemporaryDir files;
        if (!CheckOut(commit, files.path()))
            GTEST_SKIP() << "the project's history is not at hand";

        TestDatabase database;
        AdminConnection& connection = database.Admin();
        connection.Execute("CREATE TEMPORARY TABLE fresh AS " + Columns());
        connection.Execute("DROP SCHEMA deneme, kovrel CASCADE");
        FoundWithSampleBooks(connection, files.path());
        ASSERT_NE(connection.Value("SELECT COUNT(*) FROM deneme.TBLTAVFIS"), "0");

        // Held by a connection of its own, beside the one that upgrades.
        AdminConnection keeper(database.Settings());
        const QString rows = EveryRow(keeper);
        keeper.Execute("CREATE TEMPORARY TABLE kept AS " + rows);
        Schema().Upgrade(connection);
        const QString lost = RowsText(keeper.Execute("SELECT name, COUNT(*) FROM (SELECT * FROM kept EXCEPT ALL (" +
                                                     rows + ")) lost GROUP BY name ORDER BY name"));
        EXPECT_EQ(lost.toStdString(), "");
        EXPECT_TRUE(Schema().IsLoaded(connection));
        // A column that today's files made wider, or of another type, is so in the books made before too.
        EXPECT_EQ(RowsText(connection.Execute("SELECT * FROM fresh EXCEPT (" + Columns() + ") ORDER BY 1, 2, 3"))
                      .toStdString(),
                  "");
        // What a statistics object of today's files keeps is there at once, not only when the server next happens to
        // analyse books that may change little.
        EXPECT_EQ(connection
                      .Value("SELECT string_agg(s.stxname, ' ' ORDER BY s.stxname) FROM pg_statistic_ext s "
                             "WHERE s.stxnamespace = 'deneme'::regnamespace AND NOT EXISTS (SELECT 1 FROM "
                             "pg_stats_ext e WHERE e.schemaname = 'deneme' AND e.statistics_name = s.stxname)")
                      .toStdString(),
                  "");
    }
}

} // namespace
} // namespace tavelmor
