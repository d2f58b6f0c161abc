#include "core/db/sql.h"
#include "core/lib/rights.h"
#include "ledger/eledger/journal_detail.h"
#include "ledger/posting/e_ledger_lock.h"
#include "platform/errors.h"
#include "support/ledger_fixture.h"

namespace tavelmor {
namespace {

class JournalDetail : public LedgerTest {
protected:
    void SetUp() override
    {
        LedgerTest::SetUp();
        Sql(R"(INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO, FISTIP)
               VALUES (2025, 3, '000000000000001', 'M'), (2025, 3, '000000000000002', 'M');
               INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR, ACIKLAMA)
               SELECT 2025, 3, MAS_FISNO, 1, '100-01-001',
                      CASE MAS_FISNO WHEN '000000000000001' THEN DATE '2025-03-04' ELSE DATE '2025-03-10' END, '1', 100,
                      'Satış'
               FROM TBLTAVMAS)");
    }

    static JournalDetailLine Line(const QString& fisNo, QDate date)
    {
        return {.fisNo = fisNo, .sira = 1, .tarih = date, .aciklama = "Düzeltildi"};
    }

    /// The month's lines as the grid lists them, with the versions it read.
    static std::vector<JournalDetailLine> Listed()
    {
        const JournalDetailQuery query = JournalDetailStatement(
            {.AyKodu = "3", .BasTrh = QDate(2025, 3, 1), .BitTrh = QDate(2025, 3, 31), .YilKodu = "2025"});
        std::vector<JournalDetailLine> lines;
        for (const DbRow& row : Select(query.sql, query.params)) {
            lines.push_back(Line(row["FISNO"].AsString(), row["TARIH"].AsDate()));
            lines.back().version = row["VERSION"].AsInt64();
        }
        return lines;
    }
};

// The grid keeps such lines as they are; whoever saves them otherwise is refused all the same, and nothing is written.
TEST_F(JournalDetail, LinesOutsideTheUsersDateLockAreRefused)
{
    const UserKey user = AddUser("AYSE");
    Books().Grant(user, kJournalDetailProgram, rightAll);
    Books().SetDateLock(user, {QDate(2025, 3, 1), QDate(2025, 3, 5)}, kJournalDetailProgram);
    LoginAs("AYSE");
    EXPECT_TRUE(JournalDetailRefusal(QDate(2025, 3, 4)).isEmpty());
    try {
        SaveJournalDetails(2025, 3,
                           {Line("000000000000001", QDate(2025, 3, 4)), Line("000000000000002", QDate(2025, 3, 10))});
        ADD_FAILURE() << "saved";
    } catch (const EKovrelWarning& refused) {
        EXPECT_TRUE(refused.Message.startsWith("000000000000002 numaralı fişin 1. satırı: "))
            << refused.Message.toStdString();
        EXPECT_TRUE(refused.Message.contains("10.03.2025")) << refused.Message.toStdString();
    }
    EXPECT_EQ(Sql("SELECT FISNO, ACIKLAMA FROM TAVFIS ORDER BY 1"), "000000000000001|Satış; 000000000000002|Satış");

    SaveJournalDetails(2025, 3, {Line("000000000000001", QDate(2025, 3, 4))});
    EXPECT_EQ(Sql("SELECT FISNO, ACIKLAMA FROM TAVFIS ORDER BY 1"),
              "000000000000001|Düzeltildi; 000000000000002|Satış");
}

// A voucher locked against the user keeps its lines, administrator or not.
TEST_F(JournalDetail, LinesOfAVoucherLockedAgainstTheUserAreRefused)
{
    LoginAs();
    Sql(R"(INSERT INTO TBLLOCKEDDATAMAS (MODUL_NO, PROGRAM_NO, KEYDATA) VALUES (12, 4, '2025#$$#3#$$#000000000000002'))");
    EXPECT_TRUE(Refusal([] {
                    SaveJournalDetails(
                        2025, 3,
                        {Line("000000000000001", QDate(2025, 3, 4)), Line("000000000000002", QDate(2025, 3, 10))});
                }).startsWith("000000000000002 numaralı fiş: "));
    EXPECT_EQ(Sql("SELECT FISNO, ACIKLAMA FROM TAVFIS ORDER BY 1"), "000000000000001|Satış; 000000000000002|Satış");
}

/// The same for a voucher that another station locked while the save waited for the month's numbers.
TEST_F(JournalDetail, LinesOfAVoucherLockedWhileTheSaveWaitedAreRefused)
{
    LoginAs();
    QString refusal;
    EXPECT_TRUE(WorkWhileHereWaiting(
        {2025, 3},
        [&refusal] {
            refusal = Refusal([] { SaveJournalDetails(2025, 3, {Line("000000000000002", QDate(2025, 3, 10))}); });
        },
        [] {
            Execute("INSERT INTO TBLLOCKEDDATAMAS (MODUL_NO, PROGRAM_NO, KEYDATA) "
                    "VALUES (12, 4, '2025#$$#3#$$#000000000000002')");
        }));
    EXPECT_TRUE(refusal.startsWith("000000000000002 numaralı fiş: ")) << refusal.toStdString();
    EXPECT_EQ(Sql("SELECT FISNO, ACIKLAMA FROM TAVFIS ORDER BY 1"), "000000000000001|Satış; 000000000000002|Satış");
}

/// A head office that corrects its branches' lines is bound by the e-ledger that a branch produced of its own.
TEST_F(JournalDetail, ABranchLineIsBoundByTheELedgerOfItsBranch)
{
    LoginAs();
    CloseBranchELedger(3, {2025, 3});
    Sql("UPDATE TBLTAVFIS SET SUBE_KODU = 3 WHERE FISNO = '000000000000002'");
    JournalDetailLine own = Line("000000000000001", QDate(2025, 3, 4));
    own.belgeTarihi = QDate(2025, 3, 4);
    EXPECT_EQ(Refusal([&own] {
                  SaveJournalDetails(2025, 3, {own, Line("000000000000002", QDate(2025, 3, 10))});
              }),
              ClosedPeriodText(QDate(2025, 3, 10)).Text());
    EXPECT_EQ(Sql("SELECT FISNO, ACIKLAMA FROM TAVFIS ORDER BY 1"), "000000000000001|Satış; 000000000000002|Satış");

    // The head office's own line, and its document of that month, are not the branch's.
    SaveJournalDetails(2025, 3, {own});
    EXPECT_EQ(Sql("SELECT FISNO, ACIKLAMA FROM TAVFIS ORDER BY 1"),
              "000000000000001|Düzeltildi; 000000000000002|Satış");
}

/// A save that waits for the month's numbers while the month's e-ledger is produced is refused once it holds them.
TEST_F(JournalDetail, ASaveIsRefusedInAMonthProducedWhileItWaitedForItsNumbers)
{
    const QString refusal = ProduceWhileWaiting(
        {2025, 3}, [] { SaveJournalDetails(2025, 3, {Line("000000000000001", QDate(2025, 3, 4))}); });
    EXPECT_EQ(refusal, ClosedPeriodText({2025, 3, 4}).Text());
    EXPECT_EQ(Sql("SELECT FISNO, ACIKLAMA FROM TAVFIS ORDER BY 1"), "000000000000001|Satış; 000000000000002|Satış");
}

/// The production rewrites the month's lines, so the line read is no longer as it was: the month's refusal comes first,
/// for listing the lines again would not help.
TEST_F(JournalDetail, AMonthProducedWhileTheSaveWaitedIsToldBeforeTheLineItRewrote)
{
    JournalDetailLine line = Line("000000000000001", QDate(2025, 3, 4));
    line.version = -1;
    const QString refusal = ProduceWhileWaiting({2025, 3}, [line] { SaveJournalDetails(2025, 3, {line}); });
    EXPECT_EQ(refusal, ClosedPeriodText({2025, 3, 4}).Text());
}

/// A month's lines corrected at once are saved with as many statements as one line is.
TEST_F(JournalDetail, TheSaveSendsNoMoreStatementsForMoreLines)
{
    LoginAs();
    Sql(R"(INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO, FISTIP)
           SELECT 2025, 3, lpad(n::text, 15, '0'), 'M' FROM generate_series(3, 300) n;
           INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR, ACIKLAMA)
           SELECT 2025, 3, MAS_FISNO, 1, '100-01-001', DATE '2025-03-04', '1', 100, 'Satış' FROM TBLTAVMAS
           WHERE MAS_FISNO > '000000000000002')");
    const auto statements = [](const std::vector<JournalDetailLine>& lines) {
        const qint64 before = StatementCount();
        SaveJournalDetails(2025, 3, lines);
        return StatementCount() - before;
    };
    std::vector<JournalDetailLine> lines;
    for (int n = 1; n <= 300; ++n) {
        lines.push_back(Line(QString::number(n).rightJustified(15, u'0'), QDate(2025, 3, 4)));
        lines.back().belgeNo = "B-" + QString::number(n);
    }
    // The first save reads the settings that the others find read.
    statements({lines.front()});
    const qint64 ofOne = statements({lines.front()});
    EXPECT_EQ(statements(lines), ofOne);
    EXPECT_EQ(Sql("SELECT COUNT(*), COUNT(DISTINCT BELGE_NO), MIN(ISLEM_TIPI) FROM TAVFISEK"), "300|300|1");
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TAVFIS WHERE ACIKLAMA = 'Düzeltildi'"), "300");
}

// A line without a document row gets one only where it was given a document; one whose row is emptied keeps it empty.
TEST_F(JournalDetail, ALineGetsADocumentRowOnlyWhereItWasGivenADocument)
{
    LoginAs();
    Sql("INSERT INTO TBLTAVFISEK (TAVYIL_KODU, TAVAY_KODU, TAVFISNO, TAVSIRA, BELGE_TIPI, BELGE_NO) "
        "VALUES (2025, 3, '000000000000002', 1, 'Fatura', 'F-1')");
    std::vector<JournalDetailLine> lines = Listed();
    ASSERT_EQ(lines.size(), 2U);
    SaveJournalDetails(2025, 3, lines);
    EXPECT_EQ(Sql("SELECT TAVFISNO, BELGE_TIPI, BELGE_NO FROM TBLTAVFISEK ORDER BY 1"), "000000000000002||");
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TAVFIS WHERE ACIKLAMA = 'Düzeltildi'"), "2");

    lines = Listed();
    lines[0].belgeTarihi = QDate(2025, 3, 4);
    SaveJournalDetails(2025, 3, lines);
    EXPECT_EQ(Sql("SELECT TAVFISNO, TARIH, ISLEM_TIPI FROM TBLTAVFISEK ORDER BY 1"),
              "000000000000001|2025-03-04|1; 000000000000002||0");
}

/// A listed line that another station deleted, or whose document row it wrote, since refuses the save, which names the
/// first such line in the grid's order and writes nothing.
TEST_F(JournalDetail, ALineDeletedOrWhoseDocumentWasWrittenSinceItWasListedRefusesTheSave)
{
    LoginAs();
    Sql("INSERT INTO TBLTAVFISEK (TAVYIL_KODU, TAVAY_KODU, TAVFISNO, TAVSIRA, BELGE_NO) "
        "VALUES (2025, 3, '000000000000002', 1, 'A')");
    const char* const document = "UPDATE TBLTAVFISEK SET BELGE_NO = BELGE_NO || 'B'";
    for (const auto& [meanwhile, named] :
         {std::pair{QString(document), "000000000000002"},
          std::pair{QString(document) + "; DELETE FROM TBLTAVFIS WHERE FISNO = '000000000000001'",
                    "000000000000001"}}) {
        std::vector<JournalDetailLine> lines = Listed();
        for (JournalDetailLine& line : lines)
            line.belgeNo = "Düzeltildi";
        ASSERT_EQ(lines.size(), 2U);
        Sql(meanwhile);
        EXPECT_TRUE(Refusal([&lines] {
                        SaveJournalDetails(2025, 3, lines);
                    }).startsWith(QString("%1 numaralı fişin 1. satırı, listelendikten sonra").arg(named)))
            << meanwhile.toStdString();
        EXPECT_EQ(Sql("SELECT COUNT(*) FROM TAVFIS WHERE ACIKLAMA = 'Düzeltildi'"), "0");
        EXPECT_EQ(Sql("SELECT COUNT(*) FROM TAVFISEK WHERE BELGE_NO = 'Düzeltildi'"), "0");
    }
}

/// Two stations that save one listed line at once: the one that waited for the other is refused as the line changed
/// since, and the other's correction stands.
TEST_F(JournalDetail, OfTwoStationsSavingOneLineAtOnceTheOneThatWaitedIsRefused)
{
    LoginAs();
    JournalDetailLine here = Listed().front(), there = here;
    here.aciklama = "Burada";
    there.aciklama = "Orada";
    QString refusal;
    EXPECT_TRUE(WorkWhileHereWaiting(
        {2025, 3}, [&] { refusal = Refusal([&] { SaveJournalDetails(2025, 3, {here}); }); },
        [&] { SaveJournalDetails(2025, 3, {there}); }));
    EXPECT_TRUE(refusal.startsWith("000000000000001 numaralı fişin 1. satırı, listelendikten sonra"))
        << refusal.toStdString();
    EXPECT_EQ(Sql("SELECT FISNO, ACIKLAMA FROM TAVFIS ORDER BY 1"), "000000000000001|Orada; 000000000000002|Satış");
}

} // namespace
} // namespace tavelmor
