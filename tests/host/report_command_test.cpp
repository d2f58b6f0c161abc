/*
 * Runs the report command in a process of its own and checks its exit status, what it printed and
 * the file it left. The fixture writes the command's settings into a temporary folder and adds
 * four accounts; each test then saves a draft in this process, through the draft engine, and
 * passes its number on the command line. The two processes meet only in the database and that
 * folder. Where a test makes the server refuse a statement, it drops the policy or constraint
 * right after the run, before the checks, so that a failed ASSERT cannot leave it behind.
 */
#include "core/session/session.h"
#include "host/administration.h"
#include "reporting/drafts/report_draft_engine.h"
#include "support/command_line.h"
#include "support/company_fixture.h"
#include "ui/excel/sheet_reader.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace tavelmor {
namespace {

constexpr auto kChartListKey = "3.0_6E1892C6-9BC0-4D46-A18F-8E0B430190AF";
/// What the parameter window stores: accounts 100 to 120, the highest first.
constexpr auto kCriteria = R"({"controls":{"hesapTuru":"0","SubeDahil":"on","Cikti.SayfaNo":"on"},
    "criteria":{"order":[{"descending":true,"field":"HESAP_KODU","subtotal":false}],
                "restrictions":[{"field":"HESAP_KODU","not":false,"or":false,"type":5,"values":["100","120"]}]}})";

/// `tavelmor rapor` in another process, on this test's database.
class ReportCommand : public CompanyTest {
protected:
    void SetUp() override
    {
        // The base comes first: the lines below work on the company it prepares.
        CompanyTest::SetUp();
        const ConnectionSettings& server = database.Settings();
        // The last two values go in through one arg() call, which fills both marks in a single
        // pass, so a percent sign in the database's name is not taken for the user's mark.
        WriteFile("settings.ini", QString("[Sunucu]\nAdres=%1\nPort=%2\nVeritabani=%3\nKullanici=%4\n")
                                      .arg(server.host)
                                      .arg(server.port)
                                      .arg(server.database, server.user)
                                      .toUtf8());
        WriteFile("secrets.ini", QString("[Sunucu]\nSifre=%1\n").arg(server.password).toUtf8());
        // The same password that Run sends unless told otherwise, there with the line end of a
        // typed line.
        Books().SetPassword({testCompany, headOfficeBranch, "ADMIN"}, "gizli");
        // One arg() fills both marks, so account 100 is named "Hesap 100". Account 153 is there to
        // be left out by the criteria.
        for (const char* account : {"100", "102", "120", "153"})
            Sql(QString("INSERT INTO TBLMUPLAN (HESAP_KODU, AGM, HS_BLKZ, CALIS_TIP, HS_ADI) "
                        "VALUES ('%1', 'A', 'A', 'B', 'Hesap %1')")
                    .arg(account));
    }

    // A failed ASSERT leaves only this function: the test is marked as failed, but its caller goes
    // on.
    void WriteFile(const QString& name, const QByteArray& text)
    {
        QFile file(home.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Narrowed to the owner while the file is still empty, since secrets.ini holds the
        // server's password.
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        file.write(text);
    }

    /// The status, and what it said.
    std::pair<int, QString> Run(const QString& arguments, const QByteArray& password = "gizli\n")
    {
        // splitCommand cuts at spaces, so a path put into the arguments without quotes must not
        // contain one.
        const auto [status, output] = RunCommandLine(
            home.path(), QStringList{"rapor", "--sirket", testCompany} + QProcess::splitCommand(arguments), password);
        return {status, output};
    }

    /// Saved by the session's user, as the window saves it.
    int SaveDraft(TRaporTaslakYetkilendirmeTipi kind)
    {
        auto draft = std::make_unique<TRaporTaslakBilgi>();
        draft->RapForDataRapno = kChartListKey;
        draft->RapForDataAciklama = "Alacaklara kadar";
        draft->ModulNo = 12;
        // The number that the runs give as --program and that AYSE's rights are granted on.
        draft->ProgramNo = 100;
        draft->YetkilendirmeTipi = kind;
        draft->SetRapForDataOnSorgu(kCriteria);
        TRaporTaslakEngine engine;
        EXPECT_TRUE(engine.RaporTaslakBilgiKaydet(std::move(draft)).Ok());
        // The engine took the draft over, so its number is read from the engine's list. Each test
        // saves one draft, and takes the first entry.
        return engine.UserRaporTaslakBilgiList.at(0)->RapForDataSirano;
    }

    // Every test has its own fixture and so its own folder, removed with its files when the test
    // ends.
    QTemporaryDir home;
};

TEST_F(ReportCommand, RunsAPrivateDraftForItsOwnerOnly)
{
    const int draft = SaveDraft(TRaporTaslakYetkilendirmeTipi::tytBanaOzel);
    const auto run = [&](const QString& name) {
        return Run(
            QString("--kullanici ADMIN --program 100 --taslak %1 --dosya %2").arg(draft).arg(home.filePath(name)));
    };
    // The same rows in every kind of file; the kind follows the extension. A line's first cell is its code.
    const QStringList accounts{"100", "102", "120", "153"};
    // Keeps the cells that are exactly one of the four codes, in the file's order, so titles,
    // headings and page numbers drop out.
    const auto codesOf = [&](const QStringList& firstCells) {
        QStringList codes;
        for (const QString& cell : firstCells)
            if (accounts.contains(cell.trimmed()))
                codes << cell.trimmed();
        return codes;
    };
    // The criteria keep 100 to 120, highest first: 153 falls outside the range.
    const QStringList expected{"120", "102", "100"};
    QStringList firstCells;
    ASSERT_EQ(run("liste.csv").first, 0);
    QFile csv(home.filePath("liste.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    // Cuts at either separator and then drops the quotes: "120";"Hesap 120" gives 120.
    for (const QByteArray& line : csv.readAll().split('\n'))
        firstCells << QString::fromUtf8(line).section(';', 0, 0).section(',', 0, 0).remove('"');
    EXPECT_EQ(codesOf(firstCells), expected) << firstCells.join('|').toStdString();

    const auto [written, wrote] = run("liste.xlsx");
    ASSERT_EQ(written, 0) << wrote.toStdString();
    firstCells.clear();
    // value(0) gives an empty sheet or cell where there is none, so an empty workbook fails the
    // comparison below instead of stopping the test program.
    for (const QList<Variant>& row : ReadWorkbook(home.filePath("liste.xlsx")).value(0).rows)
        firstCells << row.value(0).AsString();
    EXPECT_EQ(codesOf(firstCells), expected) << firstCells.join('|').toStdString();

    const auto [printed, said] = run("liste.pdf");
    ASSERT_EQ(printed, 0) << said.toStdString();
    QProcess text;
    // With -layout a row of the table stays one line of text, and "-" sends it to standard output.
    // The test fails where pdftotext cannot be started.
    text.start("pdftotext", {"-layout", home.filePath("liste.pdf"), "-"});
    ASSERT_TRUE(text.waitForFinished());
    firstCells.clear();
    // Runs of spaces become one before the cut, so "  120   Hesap 120" gives 120.
    for (const QString& line : QString::fromUtf8(text.readAllStandardOutput()).split('\n'))
        firstCells << line.simplified().section(' ', 0, 0);
    EXPECT_EQ(codesOf(firstCells), expected) << firstCells.join('|').toStdString();

    // Another user is not given the draft, and the run fails.
    Books().AddUser({testCompany, headOfficeBranch, "AYSE"});
    // AYSE may run the program, so the refusal can come only from the draft being private to
    // ADMIN.
    Books().Grant({testCompany, headOfficeBranch, "AYSE"}, 100, rightAll);
    Books().SetPassword({testCompany, headOfficeBranch, "AYSE"}, "gizli");
    const auto [refused, refusal] =
        Run(QString("--kullanici AYSE --program 100 --taslak %1 --dosya %2").arg(draft).arg(home.filePath("a.xlsx")));
    EXPECT_EQ(refused, 1);
    EXPECT_TRUE(refusal.contains("Taslak bulunamadı")) << refusal.toStdString();
    EXPECT_FALSE(QFile::exists(home.filePath("a.xlsx")));

    const auto [wrongPassword, told] =
        Run(QString("--kullanici ADMIN --program 100 --taslak %1 --dosya %2").arg(draft).arg(home.filePath("b.xlsx")),
            "yanlis\n");
    EXPECT_EQ(wrongPassword, 1) << told.toStdString();
}

TEST_F(ReportCommand, TellsARunThatTheServerRefusedInTheProgramsWordsWithTheServersAfterThem)
{
    const int draft = SaveDraft(TRaporTaslakYetkilendirmeTipi::tytTumKullanicilar);
    // The policy below calls this for the rows that a query reads, so reading the accounts raises
    // SQLSTATE 40001 in the command's process.
    Sql("CREATE FUNCTION sunucu_reddi() RETURNS boolean LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION USING "
        "ERRCODE = '40001', MESSAGE = 'could not serialize access due to concurrent update'; END $$");
    Sql("ALTER TABLE TBLMUPLAN ENABLE ROW LEVEL SECURITY");
    // Row security passes over a table's owner unless it is forced.
    Sql("ALTER TABLE TBLMUPLAN FORCE ROW LEVEL SECURITY");
    Sql("CREATE POLICY sunucu_reddi ON TBLMUPLAN USING (sunucu_reddi())");
    const auto [status, said] =
        Run(QString("--kullanici ADMIN --program 100 --taslak %1 --dosya %2").arg(draft).arg(home.filePath("a.xlsx")));
    Sql("DROP POLICY sunucu_reddi ON TBLMUPLAN");
    Sql("ALTER TABLE TBLMUPLAN NO FORCE ROW LEVEL SECURITY");
    Sql("ALTER TABLE TBLMUPLAN DISABLE ROW LEVEL SECURITY");
    EXPECT_EQ(status, 1);
    // Without the trim, the closing line end would make the last line empty, and the server's
    // words would not be found in it.
    const QStringList lines = said.trimmed().split('\n');
    ASSERT_GE(lines.size(), 2) << said.toStdString();
    EXPECT_TRUE(lines.first().startsWith(Message(14587).Text())) << said.toStdString();
    EXPECT_TRUE(lines.last().contains("PG-40001: could not serialize access")) << said.toStdString();
    EXPECT_FALSE(QFile::exists(home.filePath("a.xlsx")));
}

TEST_F(ReportCommand, PrintsAWarningsDetailsAfterItAsAnErrorsAre)
{
    const int draft = SaveDraft(TRaporTaslakYetkilendirmeTipi::tytTumKullanicilar);
    ASSERT_TRUE(QDir(home.path()).mkdir("sonuclar"));
    Sql(QString("UPDATE TBLPARAM SET RAPORSONUCLARI = 'E', RAPORSAYISI = 1, RAPORKAYITYOLU = '%1'")
            .arg(home.filePath("sonuclar")));
    // The result is written, but its row is refused: a warning, whose reason is the server's.
    Sql("ALTER TABLE TBLRAPORSONUC ADD CONSTRAINT rapor_sonucu_denetimi CHECK (INCKEYNO < 0)");
    // A kept result whose INCKEYNO is zero or more breaks the constraint. The report's own file is
    // not touched by that, so the run still ends with 0.
    const auto [status, said] =
        Run(QString("--kullanici ADMIN --program 100 --taslak %1 --dosya %2").arg(draft).arg(home.filePath("a.xlsx")));
    Sql("ALTER TABLE TBLRAPORSONUC DROP CONSTRAINT rapor_sonucu_denetimi");
    EXPECT_EQ(status, 0) << said.toStdString();
    const QStringList lines = said.split('\n');
    const auto warning = std::ranges::find_if(lines, [](const QString& line) { return Message(-6606).OccursIn(line); });
    ASSERT_NE(warning, lines.end()) << said.toStdString();
    // The details are read from the line after the warning, so that line must exist before
    // warning[1] is used.
    ASSERT_NE(warning + 1, lines.end()) << said.toStdString();
    EXPECT_TRUE(warning[1].contains("rapor_sonucu_denetimi")) << said.toStdString();
    EXPECT_TRUE(QFile::exists(home.filePath("a.xlsx")));
}

TEST_F(ReportCommand, RefusesADraftOfAProgramTheUserMayNotRunInTheWordsOfTheRight)
{
    // The draft is open to all users, and AYSE's right is on program 3, not 100: only the missing
    // right can refuse this run.
    const int draft = SaveDraft(TRaporTaslakYetkilendirmeTipi::tytTumKullanicilar);
    Books().AddUser({testCompany, headOfficeBranch, "AYSE"});
    Books().Grant({testCompany, headOfficeBranch, "AYSE"}, 3, rightAll);
    Books().SetPassword({testCompany, headOfficeBranch, "AYSE"}, "gizli");
    const auto [refused, refusal] =
        Run(QString("--kullanici AYSE --program 100 --taslak %1 --dosya %2").arg(draft).arg(home.filePath("a.xlsx")));
    EXPECT_EQ(refused, 1);
    EXPECT_TRUE(refusal.contains("yetkiniz yok")) << refusal.toStdString();
    EXPECT_FALSE(refusal.contains("MenuItem")) << refusal.toStdString();
    // The refusal says why, alone.
    EXPECT_FALSE(refusal.contains("rapor yazılmadı")) << refusal.toStdString();
    EXPECT_FALSE(QFile::exists(home.filePath("a.xlsx")));
}

} // namespace
} // namespace tavelmor
