#include "core/db/sql.h"
#include "core/session/core_thread.h"
#include "ledger/books/journal_book.h"
#include "ledger/books/journal_numbering.h"
#include "ledger/books/journal_results.h"
#include "ledger/eledger/e_ledger_preparation.h"
#include "reporting/result/report_writer.h"
#include "support/ledger_fixture.h"
#include "support/other_station.h"

#include <QDeadlineTimer>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>

namespace tavelmor {
namespace {

/// Columns 3 to 5 (label, debit, credit) of the rows that carry a debit, as the book shows them.
QStringList TotalsShown(ReportWriter& report)
{
    const Worksheet& sheet = report.Book.Sheet(1);
    QStringList rows;
    for (int row = 1; row <= sheet.LastRow(); ++row) {
        if (!sheet.FormattedTextRC(row, 4).isEmpty())
            rows << sheet.FormattedTextRC(row, 3).trimmed() + "|" + sheet.FormattedTextRC(row, 4) + "|" +
                        sheet.FormattedTextRC(row, 5);
    }
    return rows;
}

/// How a part of March is printed, beyond its days.
struct MarchPart {
    bool allBranches = true;
    bool withZeros = false;
    QStringList toldBefore;
    bool adjusted = false;
};

class OfficialJournalBook : public LedgerTest {
protected:
    /// A voucher of March 2025 from sales to cash of `amount` on `day`, of the type given and, where given, of
    /// `branch`, else of the session's.
    void BookMarchVoucher(const QString& number, int day, int amount, const QString& type = "M",
                          std::optional<int> branch = {})
    {
        Sql(QString(R"(INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO, FISTIP) VALUES (2025, 3, '%1', '%4');
                       INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR, SUBE_KODU)
                       VALUES (2025, 3, '%1', 1, '100-01-001', make_date(2025, 3, %2), '1', %3, %5),
                              (2025, 3, '%1', 2, '600-01-001', make_date(2025, 3, %2), '2', %3, %5))")
                .arg(number)
                .arg(day)
                .arg(amount)
                .arg(type, branch ? QString::number(*branch) : QString("DEFAULT")));
    }

    /// Prints the days of March 2025 from `firstDay` to `lastDay` officially: the rows that carry a debit.
    static QStringList PrintMarchDays(int firstDay, int lastDay, const MarchPart& part = {})
    {
        ReportWriter report;
        WriteJournalBook({.extent = {.year = 2025,
                                     .month = 3,
                                     .first = QDate(2025, 3, firstDay),
                                     .last = QDate(2025, 3, lastDay),
                                     .vouchers = WholeVoucherRange(part.allBranches),
                                     .allBranches = part.allBranches,
                                     .adjusted = part.adjusted,
                                     .withZeros = part.withZeros},
                          .official = true,
                          .toldBefore = part.toldBefore},
                         report);
        return TotalsShown(report);
    }

    /// The same where those days may have been printed before: the question whether to print them again is answered
    /// yes, and forgotten.
    void PrintMarchDaysAgain(int firstDay, int lastDay, const QStringList& toldBefore = {})
    {
        messages.AnswerNext(Answer::Yes);
        PrintMarchDays(firstDay, lastDay, {.toldBefore = toldBefore});
        messages.questions.clear();
    }

    /// The days numbered again by the official book, by the e-ledger preparation and by the company's procedure, each
    /// under its name.
    std::vector<std::pair<const char*, std::function<void()>>> NumberingsOfMarchDays(int firstDay, int lastDay)
    {
        return {{"the book", [=, this] { PrintMarchDaysAgain(firstDay, lastDay); }},
                {"the preparation", [=] { PrepareELedgerDays(3, firstDay, lastDay); }},
                {"the procedure", [=, this] {
                     SetSpecialParameter("EDEFTER", "RESYEVMIYE_PROSEDURU_KULLANILSIN");
                     PrepareELedgerDays(3, firstDay, lastDay);
                 }}};
    }
};

/// A renumbering of the month that is under way when the official book is printed is waited for: the book reads the
/// vouchers where they moved, and stamps each entry's number on the voucher that it printed under it.
TEST_F(OfficialJournalBook, WaitsForARenumberingOfTheMonthAndStampsTheVouchersWhereTheyMoved)
{
    for (const auto& [number, day] :
         {std::pair{"000000000000001", 20}, {"000000000000002", 5}, {"000000000000003", 10}})
        BookMarchVoucher(number, day, 100);
    const std::unique_ptr<OtherStation> book = RenumberMarchMeanwhile([] {
        ReportWriter report;
        PrintMarchOfficially(report);
    });
    ASSERT_TRUE(book);
    EXPECT_TRUE(book->Waited());
    EXPECT_EQ(book->Finish(), "");
    EXPECT_EQ(JournalNumbers(),
              "000000000000001|1|2025-03-05; 000000000000002|2|2025-03-10; 000000000000003|3|2025-03-20");
    EXPECT_EQ(Sql("SELECT YEVMIYE03 FROM TAVARES"), "3");
}

/// The official book of March finds the year without its row of results while another station's e-ledger preparation
/// of February, the year's first, is giving it one: the book waits for that row, and numbers on from February's end.
TEST_F(OfficialJournalBook, NumbersOnFromTheMonthBeforeWhoseRowAnotherStationGivesTheYearMeanwhile)
{
    BookEntries({{2, "000000000000001"}, {2, "000000000000002"}, {3, "000000000000001"}});
    ASSERT_EQ(Sql("SELECT COUNT(*) FROM TBLTAVARES"), "0");
    // The preparation's numbers wait, once it has given the year its row.
    EXPECT_EQ(RunTwoBehindALock(
                  database, "LOCK TABLE TBLTAVMAS IN SHARE MODE", [] { PrepareELedger(2); },
                  [] {
                      ReportWriter report;
                      PrintMarchOfficially(report);
                  }),
              "");
    EXPECT_EQ(Sql("SELECT AY_KODU, MAS_FISNO, RES_YEVM_NO FROM TAVMAS ORDER BY 1, 2"),
              "2|000000000000001|1; 2|000000000000002|2; 3|000000000000001|3");
    EXPECT_EQ(Sql("SELECT COUNT(*), MAX(YEVMIYE02), MAX(YEVMIYE03) FROM TBLTAVARES"), "1|2|3");
}

/// Once the year has its row of journal results, the official book of a month and the e-ledger preparation of the month
/// next to it, under way at once, number on from each other, whichever of them numbers the earlier month: the later
/// month reads the earlier's end once the earlier's run has ended.
TEST_F(OfficialJournalBook, AndThePreparationOfTheMonthNextToItNumberOnFromEachOther)
{
    BookEntries({{3, "000000000000001"}, {3, "000000000000002"}, {4, "000000000000001"}});
    const auto print = [](int month) {
        ReportWriter report;
        PrintOfficially(month, report);
    };
    const struct {
        const char* name;
        std::function<void()> earlier;
        std::function<void()> later;
    } cases[] = {{"the book of April beside the preparation of March", [] { PrepareELedger(3); }, [&] { print(4); }},
                 {"the preparation of April beside the book of March", [&] { print(3); }, [] { PrepareELedger(4); }}};
    for (const auto& [name, earlier, later] : cases) {
        SCOPED_TRACE(name);
        Sql(R"(DELETE FROM TBLTAVARES; INSERT INTO TBLTAVARES (YIL_KODU, SUBE_KODU) VALUES (2025, 0);
               UPDATE TBLTAVMAS SET RES_YEVM_NO = 0)");
        // March's run waits to write its numbers, April's then starts.
        EXPECT_EQ(RunTwoBehindALock(database, "LOCK TABLE TBLTAVMAS IN SHARE MODE", earlier, later), "");
        EXPECT_EQ(Sql("SELECT AY_KODU, MAS_FISNO, RES_YEVM_NO FROM TAVMAS ORDER BY 1, 2"),
                  "3|000000000000001|1; 3|000000000000002|2; 4|000000000000001|3");
        EXPECT_EQ(Sql("SELECT YEVMIYE03, YEVMIYE04 FROM TAVARES"), "2|3");
    }
}

/// A month's end corrected by hand while the official book of that month is under way waits for the book, and is not
/// stored over by the end that the book stamps after it.
TEST_F(OfficialJournalBook, AMonthsEndCorrectedMeanwhileWaitsForTheBookAndStays)
{
    BookEntries({{3, "000000000000001"}, {3, "000000000000002"}});
    Sql("INSERT INTO TBLTAVARES (YIL_KODU, SUBE_KODU) VALUES (2025, 0)");
    // The book waits to stamp its numbers.
    EXPECT_EQ(RunTwoBehindALock(
                  database, "LOCK TABLE TBLTAVMAS IN SHARE MODE",
                  [] {
                      ReportWriter report;
                      PrintMarchOfficially(report);
                  },
                  [] {
                      CorrectMonthEnd(2025, 3, false, {40, {Decimal(999), Decimal(998)}}, QDate(2025, 3, 31));
                  }),
              "");
    EXPECT_EQ(Sql("SELECT string_agg(RES_YEVM_NO::text, ',' ORDER BY MAS_FISNO) FROM TAVMAS"), "1,2");
    EXPECT_EQ(Sql("SELECT KUMULEB03, KUMULEA03, YEVMIYE03, YEVCEKTAR03 FROM TAVARES"), "999|998|40|2025-03-31");
}

/// A month numbered again after the month after it was numbered on from its end: where the end stays, nothing is told;
/// where it moves, both writers of the numbers number the month anew and tell the user to number the months after it
/// again, which then go on from the new end. So too where the month after was numbered by another station while this
/// one waited for it.
TEST_F(OfficialJournalBook, AndThePreparationTellWhereTheNextMonthNoLongerGoesOnFromTheEnd)
{
    BookEntries({{3, "000000000000001"}, {3, "000000000000002"}, {4, "000000000000001"}});
    PrepareELedger(3);
    PrepareELedger(4);
    PrepareELedger(3);
    EXPECT_TRUE(messages.unclaimed.isEmpty());
    const QString numbers = "SELECT AY_KODU, MAS_FISNO, RES_YEVM_NO FROM TAVMAS ORDER BY 1, 2";
    const QString ends = "SELECT YEVMIYE03, YEVMIYE04 FROM TAVARES";

    BookEntries({{3, "000000000000003"}});
    const struct {
        const char* name;
        std::function<void()> run;
    } writers[] = {{"the preparation", [] { PrepareELedger(3); }}, {"the official book", [this] {
                                                                        messages.AnswerNext(Answer::Yes);
                                                                        ReportWriter report;
                                                                        PrintMarchOfficially(report);
                                                                    }}};
    for (const auto& [name, run] : writers) {
        SCOPED_TRACE(name);
        Sql("UPDATE TAVARES SET YEVMIYE03 = 2; UPDATE TAVMAS SET RES_YEVM_NO = 0 WHERE MAS_FISNO = '000000000000003'");
        run();
        EXPECT_TRUE(messages.Told(Message{14491}.Format("Nisan", 2, 3)));
        EXPECT_EQ(Sql(numbers), "3|000000000000001|1; 3|000000000000002|2; 3|000000000000003|3; 4|000000000000001|3");
        EXPECT_EQ(Sql(ends), "3|3");
    }
    messages.questions.clear();
    PrepareELedger(4);
    EXPECT_EQ(Sql(numbers), "3|000000000000001|1; 3|000000000000002|2; 3|000000000000003|3; 4|000000000000001|4");
    EXPECT_EQ(Sql(ends), "3|4");

    // April is numbered again while March waits for it, and goes on from March's end as it was.
    BookEntries({{3, "000000000000004"}});
    Sql("UPDATE TAVARES SET YEVMIYE04 = 0");
    {
        std::unique_ptr<OtherStation> april;
        {
            Transaction transaction;
            Execute("LOCK TABLE TBLTAVMAS IN SHARE MODE");
            april = std::make_unique<OtherStation>(database, [] { PrepareELedger(4); });
            ASSERT_TRUE(april->Waited());
            transaction.Commit();
        }
        PrepareELedger(3);
        EXPECT_EQ(april->Finish(), "");
    }
    EXPECT_TRUE(messages.Told(Message{14491}.Format("Nisan", 3, 4)));
    // April, numbered first, went on from March without its fourth voucher.
    EXPECT_TRUE(messages.Told(Message{14852}.Format("Mart", 1, "Mart")));
    EXPECT_EQ(Sql(ends), "4|4");
}

/// A part of March printed officially, once March and April were printed whole, leaves March's stored end, its totals
/// and its last printed day as the whole month left them, which April goes on from: nothing moves and nothing is told,
/// and a later print of the rest is asked about as a print again. A first print in parts stores where each part ends.
TEST_F(OfficialJournalBook, APartOfAMonthPrintedAgainLeavesTheMonthsEnd)
{
    for (const auto& [number, day] : {std::pair{"000000000000001", 5}, {"000000000000002", 20}})
        BookMarchVoucher(number, day, day);
    BookEntries({{4, "000000000000001"}});
    const QString march = "SELECT YEVMIYE03, KUMULEB03, YEVCEKTAR03 FROM TAVARES";

    PrintMarchDays(1, 15);
    EXPECT_EQ(Sql(march), "1|5|2025-03-05");
    PrintMarchDays(16, 31);
    EXPECT_EQ(Sql(march), "2|25|2025-03-20");
    {
        ReportWriter report;
        PrintOfficially(4, report);
    }
    // The days up to the 15th, with and without an entry.
    for (const int lastDay : {15, 3}) {
        SCOPED_TRACE(lastDay);
        messages.AnswerNext(Answer::Yes);
        PrintMarchDays(1, lastDay);
        ASSERT_EQ(messages.questions.size(), 1);
        EXPECT_TRUE(messages.questions.takeFirst().Holds(Message{786}));
        EXPECT_EQ(Sql(march), "2|25|2025-03-20");
        EXPECT_EQ(Sql("SELECT AY_KODU, MAS_FISNO, RES_YEVM_NO FROM TAVMAS ORDER BY 1, 2"),
                  "3|000000000000001|1; 3|000000000000002|2; 4|000000000000001|3");
    }
    messages.AnswerNext(Answer::No);
    PrintMarchDays(16, 31);
    ASSERT_EQ(messages.questions.size(), 1);
    EXPECT_TRUE(messages.questions.takeFirst().Holds(Message{786}));

    // So does the e-ledger preparation of part of March, as the book runs it for the days that it prints.
    PrepareELedgerDays(3, 1, 15);
    EXPECT_EQ(Sql(march), "2|25|2025-03-20");
}

/// A part of March printed again once a voucher was added to it or deleted from it since March was printed whole no
/// longer meets the days after it, whose vouchers keep their numbers: the user is told to print those days again, which
/// then go on from the part, and move March's end, which April goes on from. So is the e-ledger preparation of the
/// part. A part that meets the rest is told nothing.
TEST_F(OfficialJournalBook, APartPrintedAgainThatNoLongerMeetsTheRestOfTheMonthTellsItsDays)
{
    const auto toldOfTheRest = [this](int oldEnd, int newEnd) {
        ExpectToldOnce(Message{14492}.Format("16.03.2025", "20.03.2025", oldEnd, newEnd));
    };
    const QString numbers = "SELECT AY_KODU, MAS_FISNO, RES_YEVM_NO FROM TAVMAS ORDER BY 1, 2";
    const QString march = "SELECT YEVMIYE03, YEVCEKTAR03 FROM TAVARES";
    BookMarchVoucher("000000000000001", 5, 10);
    BookMarchVoucher("000000000000002", 20, 10);
    BookEntries({{4, "000000000000001"}});
    PrintMarchDaysAgain(1, 31);
    {
        ReportWriter report;
        PrintOfficially(4, report);
    }
    ASSERT_EQ(Sql(numbers), "3|000000000000001|1; 3|000000000000002|2; 4|000000000000001|3");

    // A voucher added on the 10th: the part ends with 2, which the 20th's voucher holds.
    BookMarchVoucher("000000000000003", 10, 10);
    PrintMarchDaysAgain(1, 15);
    toldOfTheRest(1, 2);
    EXPECT_EQ(Sql(numbers), "3|000000000000001|1; 3|000000000000002|2; 3|000000000000003|2; 4|000000000000001|3");
    EXPECT_EQ(Sql(march), "2|2025-03-20");
    // The rest printed again goes on from the part; April no longer goes on from March.
    PrintMarchDaysAgain(16, 31);
    EXPECT_TRUE(messages.Told(Message{14491}.Format("Nisan", 2, 3)));
    EXPECT_EQ(Sql(numbers), "3|000000000000001|1; 3|000000000000002|3; 3|000000000000003|2; 4|000000000000001|3");
    EXPECT_EQ(Sql(march), "3|2025-03-20");
    PrintMarchDaysAgain(1, 15);
    EXPECT_TRUE(messages.unclaimed.isEmpty());

    // The voucher of the 5th deleted: the part ends with 1, the rest begins at 3.
    Sql(R"(DELETE FROM TBLTAVFIS WHERE AY_KODU = 3 AND FISNO = '000000000000001';
           DELETE FROM TBLTAVMAS WHERE AY_KODU = 3 AND MAS_FISNO = '000000000000001')");
    PrintMarchDaysAgain(1, 15);
    toldOfTheRest(2, 1);
    EXPECT_EQ(Sql(numbers), "3|000000000000002|3; 3|000000000000003|1; 4|000000000000001|3");
    PrepareELedgerDays(3, 1, 15);
    toldOfTheRest(2, 1);
    EXPECT_EQ(Sql(march), "3|2025-03-20");
}

/// A later part of March printed again once a voucher was deleted from the days before it since they were printed no
/// longer meets their stored numbers: the user is told to print those days again. The book that its own e-ledger
/// preparation of those days ran before, which told it already, does not tell it again.
TEST_F(OfficialJournalBook, ALaterPartPrintedAgainThatNoLongerMeetsTheDaysBeforeItTellsThemOnce)
{
    for (const auto& [number, day] :
         {std::pair{"000000000000001", 5}, {"000000000000002", 10}, {"000000000000003", 20}})
        BookMarchVoucher(number, day, 10);
    const Caption told = Message{14497}.Format("01.03.2025", "15.03.2025", 2, 1);
    const QString numbers = "SELECT MAS_FISNO, RES_YEVM_NO FROM TAVMAS ORDER BY 1";
    PrintMarchDaysAgain(1, 31);
    ASSERT_EQ(Sql(numbers), "000000000000001|1; 000000000000002|2; 000000000000003|3");

    Sql("DELETE FROM TBLTAVFIS WHERE FISNO = '000000000000001'; DELETE FROM TBLTAVMAS WHERE MAS_FISNO = '000000000000001'");
    PrintMarchDaysAgain(16, 31);
    ExpectToldOnce(told);
    EXPECT_EQ(Sql(numbers), "000000000000002|2; 000000000000003|2");

    PrepareELedgerDays(3, 16, 31);
    ExpectToldOnce(told);
    PrintMarchDaysAgain(16, 31, {told.Text()});
    EXPECT_TRUE(messages.unclaimed.isEmpty());

    // The days before it printed again meet it, and it says nothing more.
    PrintMarchDaysAgain(1, 31);
    EXPECT_TRUE(messages.unclaimed.isEmpty());
    EXPECT_EQ(Sql(numbers), "000000000000002|1; 000000000000003|2");
}

/// The adjusted book's parts that no longer meet the rest of the month or the days before tell of the days as the
/// statutory book's do, but ask for them to be printed with adjusted values alone: the e-ledger's preparation numbers
/// the statutory book.
TEST_F(OfficialJournalBook, TheAdjustedBooksPartsAskForTheirDaysToBePrintedWithAdjustedValues)
{
    const auto printAgain = [this](int firstDay, int lastDay) {
        Sql("UPDATE TBLTAVFIS SET FIRMADOVTUT = TUTAR");
        messages.AnswerNext(Answer::Yes);
        PrintMarchDays(firstDay, lastDay, {.adjusted = true});
        messages.questions.clear();
    };
    const QString numbers = "SELECT MAS_FISNO, IAS_RES_YEVM_NO FROM TAVMAS ORDER BY 1";
    BookMarchVoucher("000000000000001", 5, 10);
    BookMarchVoucher("000000000000002", 20, 10);
    printAgain(1, 31);

    // A voucher added on the 10th: the part ends with 2, which the 20th's voucher holds.
    BookMarchVoucher("000000000000003", 10, 10);
    printAgain(1, 15);
    ExpectToldOnce(Message{15040}.Format("16.03.2025", "20.03.2025", 1, 2));
    printAgain(16, 31);
    ASSERT_EQ(Sql(numbers), "000000000000001|1; 000000000000002|3; 000000000000003|2");

    // The voucher of the 5th deleted: the days before the 16th end with 2, the rest goes on from 1.
    Sql("DELETE FROM TBLTAVFIS WHERE FISNO = '000000000000001'; DELETE FROM TBLTAVMAS WHERE MAS_FISNO = '000000000000001'");
    printAgain(16, 31);
    ExpectToldOnce(Message{15041}.Format("01.03.2025", "15.03.2025", 2, 1));
    EXPECT_EQ(Sql("SELECT YEVMIYE03 FROM TAVARES"), "0");
}

/// A voucher of only negative lines is an entry of the book but not of the e-ledger: where one of them numbers the days
/// after it and the other the days up to it, the numbers of the two parts no longer meet, and the user is told so.
TEST_F(OfficialJournalBook, AVoucherOfNegativeLinesAloneSetsTheBookAndTheELedgerApartAndIsTold)
{
    for (const auto& [number, day, amount] :
         {std::tuple{"000000000000001", 5, 10}, {"000000000000002", 10, -10}, {"000000000000003", 20, 10}})
        BookMarchVoucher(number, day, amount);
    const QString numbers = "SELECT MAS_FISNO, RES_YEVM_NO FROM TAVMAS ORDER BY 1";
    const auto told = [this](int goesOnFrom, int partEnd) {
        ExpectToldOnce(Message{14492}.Format("16.03.2025", "20.03.2025", goesOnFrom, partEnd));
    };
    PrepareELedgerDays(3, 16, 31);
    PrintMarchDaysAgain(1, 15);
    told(1, 2);
    EXPECT_EQ(Sql(numbers), "000000000000001|1; 000000000000002|2; 000000000000003|2");

    Sql("UPDATE TBLTAVMAS SET RES_YEVM_NO = 0; UPDATE TBLTAVARES SET YEVMIYE03 = 0, YEVCEKTAR03 = NULL");
    PrintMarchDaysAgain(16, 31);
    PrepareELedgerDays(3, 1, 15);
    told(2, 1);
    EXPECT_EQ(Sql(numbers), "000000000000001|1; 000000000000002|0; 000000000000003|3");
}

/// A voucher whose amounts have all gone to 0 is in no entry of a book that leaves zeros out, nor of the e-ledger: the
/// month numbered again gives its number to the entry after it, and the voucher keeps none, whether the book, the
/// preparation or the company's procedure numbers it. A book that prints zeros numbers it as an entry.
TEST_F(OfficialJournalBook, AVoucherWhoseAmountsAllWentToZeroKeepsNoNumber)
{
    for (const auto& [number, day] :
         {std::pair{"000000000000001", 5}, {"000000000000002", 10}, {"000000000000003", 20}})
        BookMarchVoucher(number, day, 10);
    const QString numbers = "SELECT string_agg(COALESCE(RES_YEVM_NO, 0)::text, ' ' ORDER BY MAS_FISNO) FROM TAVMAS";
    PrintMarchDays(1, 31);
    EXPECT_EQ(Sql(numbers), "1 2 3");
    Sql("UPDATE TBLTAVFIS SET TUTAR = 0 WHERE FISNO = '000000000000002'");
    for (const auto& [name, numberMonth] : NumberingsOfMarchDays(1, 31)) {
        SCOPED_TRACE(name);
        Sql("UPDATE TBLTAVMAS SET RES_YEVM_NO = MAS_FISNO::int");
        numberMonth();
        EXPECT_EQ(Sql(numbers), "1 0 2");
    }
    messages.AnswerNext(Answer::Yes);
    PrintMarchDays(1, 31, {.withZeros = true});
    EXPECT_EQ(Sql(numbers), "1 2 3");
}

/// A voucher whose entry lies on a day before the days numbered again keeps its number, whatever zero lines it holds on
/// those days: its entry stands in the book before them.
TEST_F(OfficialJournalBook, AVoucherOfAnEarlierDayKeepsItsNumberWhenItsZeroLinesAreNumberedAgain)
{
    for (const auto& [number, day] :
         {std::pair{"000000000000001", 5}, {"000000000000002", 10}, {"000000000000003", 20}})
        BookMarchVoucher(number, day, 10);
    Sql(R"(INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR)
           VALUES (2025, 3, '000000000000001', 3, '100-01-001', make_date(2025, 3, 15), '1', 0),
                  (2025, 3, '000000000000001', 4, '600-01-001', make_date(2025, 3, 15), '2', 0))");
    const QString numbers = "SELECT string_agg(COALESCE(RES_YEVM_NO, 0)::text, ' ' ORDER BY MAS_FISNO) FROM TAVMAS";
    PrintMarchDays(1, 31);
    EXPECT_EQ(Sql(numbers), "1 2 3");
    for (const auto& [name, numberMonth] : NumberingsOfMarchDays(11, 31)) {
        SCOPED_TRACE(name);
        numberMonth();
        EXPECT_EQ(Sql(numbers), "1 2 3");
        Sql("UPDATE TBLTAVMAS SET RES_YEVM_NO = MAS_FISNO::int");
    }
}

/// With opening vouchers first and closing vouchers last, the month is printed up to its latest date, though its
/// closing voucher, printed last, is dated before another entry: the days after that voucher printed again are asked
/// about as a print again.
TEST_F(OfficialJournalBook, WithOpeningsFirstTheMonthIsPrintedUpToItsLatestDate)
{
    SetSpecialParameter("EDEFTER", "ACILIS_KAPANIS_SIRALI", "1");
    for (const auto& [number, day, type] :
         {std::tuple{"000000000000001", 5, "M"}, {"000000000000002", 10, "K"}, {"000000000000003", 20, "M"}})
        BookMarchVoucher(number, day, 10, type);
    PrintMarchDays(1, 31);
    EXPECT_EQ(Sql("SELECT MAS_FISNO, RES_YEVM_NO FROM TAVMAS ORDER BY 1"),
              "000000000000001|1; 000000000000002|3; 000000000000003|2");
    EXPECT_EQ(Sql("SELECT YEVMIYE03, YEVCEKTAR03 FROM TAVARES"), "3|2025-03-20");
    messages.AnswerNext(Answer::No);
    PrintMarchDays(16, 31);
    EXPECT_EQ(messages.questions.size(), 1);
    EXPECT_EQ(Sql("SELECT MAS_FISNO, RES_YEVM_NO FROM TAVMAS ORDER BY 1"),
              "000000000000001|1; 000000000000002|3; 000000000000003|2");
}

/// The days from the 16th printed officially before those up to the 15th go on from the month's entries before them,
/// also where the year has no numbered month yet; the earlier days then printed take the numbers between and leave
/// the month's end, which April goes on from.
TEST_F(OfficialJournalBook, ALaterPartPrintedFirstLeavesTheNumbersOfTheEarlierDaysFree)
{
    for (const auto& [number, day] :
         {std::pair{"000000000000001", 5}, {"000000000000002", 12}, {"000000000000003", 20}})
        BookMarchVoucher(number, day, day);
    BookEntries({{4, "000000000000001"}});
    const QString numbers = "SELECT AY_KODU, MAS_FISNO, RES_YEVM_NO FROM TAVMAS ORDER BY 1, 2";
    const QString march = "SELECT YEVMIYE03, KUMULEB03, YEVCEKTAR03 FROM TAVARES";
    const struct {
        const char* name;
        const char* results;
        QString laterPart, wholeMonth, end, april;
    } cases[] = {{"the year's first print", "", "3|000000000000001|0; 3|000000000000002|0; 3|000000000000003|3",
                  "3|000000000000001|1; 3|000000000000002|2; 3|000000000000003|3", "3|37|2025-03-20",
                  "4|000000000000001|4"},
                 {"on from February", "INSERT INTO TBLTAVARES (YIL_KODU, SUBE_KODU, YEVMIYE02) VALUES (2025, 0, 57)",
                  "3|000000000000001|0; 3|000000000000002|0; 3|000000000000003|60",
                  "3|000000000000001|58; 3|000000000000002|59; 3|000000000000003|60", "60|37|2025-03-20",
                  "4|000000000000001|61"}};
    for (const auto& [name, results, laterPart, wholeMonth, end, april] : cases) {
        SCOPED_TRACE(name);
        Sql(QString("DELETE FROM TBLTAVARES; UPDATE TBLTAVMAS SET RES_YEVM_NO = 0; %1").arg(results));
        // The days before the part are carried into it.
        EXPECT_TRUE(PrintMarchDays(16, 31).contains("Nakli Yekûn|17,00|17,00"));
        EXPECT_EQ(Sql(numbers + " LIMIT 3"), laterPart);
        EXPECT_EQ(Sql(march), end);
        messages.AnswerNext(Answer::Yes);
        PrintMarchDays(1, 15);
        ASSERT_EQ(messages.questions.size(), 1);
        EXPECT_TRUE(messages.questions.takeFirst().Holds(Message{786}));
        EXPECT_EQ(Sql(numbers + " LIMIT 3"), wholeMonth);
        EXPECT_EQ(Sql(march), end);
        {
            ReportWriter report;
            PrintOfficially(4, report);
        }
        EXPECT_EQ(Sql(numbers + " OFFSET 3"), april);
    }
}

/// March of the session's branch printed officially in three parts, the last first: each part carries in what the days
/// before it print, lines of no amount as the book prints them, reversed lines with their sign, another branch's lines
/// not at all, and takes the numbers after theirs; the earlier parts end on the totals that the later carried in, and
/// April goes on from the month's end.
TEST_F(OfficialJournalBook, AMonthPrintedInPartsLastFirstCarriesInWhatTheEarlierDaysPrint)
{
    Sql(R"(INSERT INTO TBLSUBELER (SUBE_KODU, ISLETME_KODU, UNVAN) VALUES (1, 1, 'Şube 1') ON CONFLICT DO NOTHING;
           INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO, FISTIP) VALUES (2025, 4, '000000000000001', 'M');
           INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR)
           VALUES (2025, 4, '000000000000001', 1, '100-01-001', '2025-04-02', '1', 1))");
    for (const auto& [number, day, amount, branch] : {std::tuple{"000000000000001", 5, 10, 0},
                                                      {"000000000000002", 8, 0, 0},
                                                      {"000000000000003", 10, -4, 0},
                                                      {"000010000000001", 12, 50, 1},
                                                      {"000000000000004", 14, 7, 0},
                                                      {"000000000000005", 25, 20, 0}})
        BookMarchVoucher(number, day, amount, "M", branch);
    const struct {
        const char* name;
        bool withZeros;
        const char* results;
        const char *toThe10th, *toThe20th, *numbers, *april;
    } cases[] = {
        {"the year's first print", false, "", "6,00|6,00", "13,00|13,00", "1 0 2 3 4 0", "5"},
        {"with the lines of no amount", true, "", "6,00|6,00", "13,00|13,00", "1 2 3 4 5 0", "6"},
        {"on from February", false,
         // A voucher of February, as the month's stored results number and sum it.
         R"(INSERT INTO TBLTAVARES (YIL_KODU, SUBE_KODU, YEVMIYE02, KUMULEB02, KUMULEA02) VALUES (2025, 0, 7, 90, 90);
            INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO, FISTIP, RES_YEVM_NO)
            VALUES (2025, 2, '000000000000001', 'M', 7);
            INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR)
            VALUES (2025, 2, '000000000000001', 1, '100-01-001', '2025-02-10', '1', 90),
                   (2025, 2, '000000000000001', 2, '600-01-001', '2025-02-10', '2', 90))",
         "96,00|96,00", "103,00|103,00", "8 0 9 10 11 0", "12"}};
    for (const auto& [name, withZeros, results, toThe10th, toThe20th, numbers, april] : cases) {
        SCOPED_TRACE(name);
        Sql(QString("DELETE FROM TBLTAVFIS WHERE AY_KODU = 2; DELETE FROM TBLTAVMAS WHERE AY_KODU = 2;"
                    "DELETE FROM TBLTAVARES; UPDATE TBLTAVMAS SET RES_YEVM_NO = 0; %1")
                .arg(results));
        const auto printMarch = [&](int firstDay, int lastDay) {
            return PrintMarchDays(firstDay, lastDay, {.allBranches = false, .withZeros = withZeros});
        };
        const QString carried = "Nakli Yekûn|";
        EXPECT_TRUE(printMarch(21, 31).contains(carried + toThe20th));
        // The totals that a part ends on, its last row.
        for (const auto& [firstDay, lastDay, in, out] :
             {std::tuple{1, 10, QString(), toThe10th}, {11, 20, carried + toThe10th, toThe20th}}) {
            messages.AnswerNext(Answer::Yes);
            const QStringList shown = printMarch(firstDay, lastDay);
            ASSERT_EQ(messages.questions.size(), 1);
            EXPECT_TRUE(messages.questions.takeFirst().Holds(Message{786}));
            ASSERT_FALSE(shown.isEmpty());
            EXPECT_TRUE(in.isEmpty() || shown.contains(in)) << firstDay;
            EXPECT_EQ(shown.last().section(u'|', 1), out) << firstDay;
        }
        EXPECT_EQ(Sql("SELECT string_agg(RES_YEVM_NO::text, ' ' ORDER BY MAS_FISNO) FROM TAVMAS WHERE AY_KODU = 3"),
                  numbers);
        {
            ReportWriter report;
            PrintOfficially(4, report);
        }
        // The book of every branch goes on from the head office's March, which left the branch's voucher out.
        ExpectToldOnce(Message{14852}.Format("Mart", 1, "Mart"));
        EXPECT_EQ(Sql("SELECT RES_YEVM_NO FROM TAVMAS WHERE AY_KODU = 4"), april);
    }
}

/// A voucher whose lines carry the 8th and the 14th keeps the number of its later entry, which the days from the 11th
/// printed first gave it, when the days up to the 10th are printed after them.
TEST_F(OfficialJournalBook, AVoucherOfTwoDatesKeepsItsLaterEntryWhenItsEarlierDaysArePrintedLast)
{
    Sql(R"(INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO, FISTIP)
           VALUES (2025, 3, '000000000000001', 'M'), (2025, 3, '000000000000002', 'M');
           INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR)
           VALUES (2025, 3, '000000000000001', 1, '100-01-001', '2025-03-08', '1', 5),
                  (2025, 3, '000000000000001', 2, '600-01-001', '2025-03-14', '2', 5),
                  (2025, 3, '000000000000002', 1, '100-01-001', '2025-03-20', '1', 1),
                  (2025, 3, '000000000000002', 2, '600-01-001', '2025-03-20', '2', 1))");
    BookEntries({{4, "000000000000001"}});
    const QString numbers = "SELECT string_agg(RES_YEVM_NO::text, ' ' ORDER BY AY_KODU, MAS_FISNO) FROM TAVMAS";
    PrintMarchDays(11, 31);
    EXPECT_EQ(Sql(numbers), "2 3 0");
    messages.AnswerNext(Answer::Yes);
    PrintMarchDays(1, 10);
    ASSERT_EQ(messages.questions.size(), 1);
    EXPECT_TRUE(messages.questions.takeFirst().Holds(Message{786}));
    EXPECT_EQ(Sql(numbers), "2 3 0");
    {
        ReportWriter report;
        PrintOfficially(4, report);
    }
    EXPECT_EQ(Sql(numbers), "2 3 4");
}

/// Another station prints March officially while this one waits to: the month was not printed when this one began,
/// so nobody asked its user whether to print it again. It is asked once the other has stamped the month, and stamps
/// only on a yes; a no prints nothing.
TEST_F(OfficialJournalBook, AsksWhetherToPrintAgainAMonthThatAnotherStationPrintedWhileItWaited)
{
    BookEntries({{3, "000000000000001"}, {3, "000000000000002"}});
    for (const Answer answer : {Answer::No, Answer::Yes}) {
        SCOPED_TRACE(answer == Answer::Yes ? "yes" : "no");
        Sql("DELETE FROM TBLTAVARES; UPDATE TBLTAVMAS SET RES_YEVM_NO = 0");
        std::atomic<bool> holding = false;
        std::atomic<bool> waited = false;
        TCoreThread other([&] {
            Transaction transaction;
            LockUntilTransactionEnds(JournalNumberingLocks(2025, 3, false));
            holding = true;
            waited = WaitForLockWaiters(database);
            ReportWriter report;
            PrintMarchOfficially(report);
            // This station's stamp is told apart from the other's.
            Execute("UPDATE TAVMAS SET RES_YEVM_NO = RES_YEVM_NO + 10");
            transaction.Commit();
        });
        other.start();
        for (const QDeadlineTimer deadline(10'000); !holding && !deadline.hasExpired();)
            QThread::msleep(5);
        ASSERT_TRUE(holding);
        messages.AnswerNext(answer);
        ReportWriter report;
        PrintMarchOfficially(report);
        EXPECT_NO_THROW(other.Join());
        EXPECT_TRUE(waited);
        ASSERT_EQ(messages.questions.size(), 1);
        EXPECT_TRUE(messages.questions.takeFirst().Holds(Message{786}));
        EXPECT_EQ(TotalsShown(report).isEmpty(), answer == Answer::No);
        EXPECT_EQ(Sql("SELECT string_agg(RES_YEVM_NO::text, ',' ORDER BY MAS_FISNO) FROM TAVMAS"),
                  answer == Answer::Yes ? "1,2" : "11,12");
    }
}

/// The official book of March with Hazırlık Çalıştırılsın beside another station's official book of March, each with
/// the month held while it waits to number it: whichever waited for the other, both end. Where this station's
/// preparation waited for the other's print or preparation of a March that was not printed when it began, its user is
/// asked once the preparation has ended, and a no prints nothing; where the other waited, its user is asked.
TEST_F(OfficialJournalBook, WithThePreparationAsksOfAMonthThatAnotherStationPrintedWhileThePreparationWaited)
{
    BookEntries({{3, "000000000000001"}, {3, "000000000000002"}});
    const auto prepared = [](ReportWriter& report) {
        WriteJournalBook({.extent = {.year = 2025,
                                     .month = 3,
                                     .first = QDate(2025, 3, 1),
                                     .last = QDate(2025, 3, 31),
                                     .vouchers = WholeVoucherRange(true)},
                          .official = true},
                         report, [](QStringList&, const std::function<void()>& held) {
                             TEDefterManager preparation;
                             preparation.EDefterParamData = {.Ay = 3,
                                                             .Yil = 2025,
                                                             .SubelerDahil = true,
                                                             .BasTarih = QDate(2025, 3, 1),
                                                             .BitTarih = QDate(2025, 3, 31)};
                             preparation.OnMonthHeld = held;
                             preparation.ProcessHazirlik();
                         });
    };
    const struct {
        const char* name;
        bool preparedFirst, otherPrepares;
        Answer answer;
        bool printed;
    } cases[] = {{"the preparation waits for the other's book", false, false, Answer::No, false},
                 {"the preparation waits for the other's book with its preparation", false, true, Answer::No, false},
                 {"the other's book waits for the preparation", true, false, Answer::Yes, true}};
    for (const auto& [name, preparedFirst, otherPrepares, answer, printed] : cases) {
        SCOPED_TRACE(name);
        Sql("DELETE FROM TBLTAVARES; UPDATE TBLTAVMAS SET RES_YEVM_NO = 0");
        messages.AnswerNext(answer);
        QStringList shown;
        const std::function<void()> here = [&] {
            ReportWriter report;
            prepared(report);
            shown = TotalsShown(report);
        };
        const std::function<void()> other = [&] {
            ReportWriter report;
            otherPrepares ? prepared(report) : PrintMarchOfficially(report);
        };
        // The first waits to number the month, holding it; the second waits for the month.
        EXPECT_EQ(RunTwoBehindALock(database, "LOCK TABLE TBLTAVMAS IN SHARE MODE", preparedFirst ? here : other,
                                    preparedFirst ? other : here),
                  "");
        ASSERT_EQ(messages.questions.size(), 1);
        EXPECT_TRUE(messages.questions.takeFirst().Holds(Message{786}));
        EXPECT_EQ(shown.isEmpty(), !printed);
        EXPECT_EQ(Sql("SELECT string_agg(RES_YEVM_NO::text, ',' ORDER BY MAS_FISNO) FROM TAVMAS"), "1,2");
        EXPECT_EQ(Sql("SELECT YEVMIYE03 FROM TAVARES"), "2");
    }
}

/// A line that another station changes again and again while the official book prints the month: the year's totals
/// that the book prints and stores under the lines are the sums of the lines as it printed them.
TEST_F(OfficialJournalBook, StoresTheTotalsOfTheLinesThatItPrintedWhileAnotherStationWrites)
{
    Sql(R"(INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO, FISTIP)
           SELECT 2025, 3, lpad(n::text, 15, '0'), 'M' FROM generate_series(1, 150) n;
           INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR)
           SELECT 2025, 3, lpad(n::text, 15, '0'), s, CASE s WHEN 1 THEN '100-01-001' ELSE '600-01-001' END,
                  '2025-03-10', s::text, 100
           FROM generate_series(1, 150) n, generate_series(1, 2) s)");
    std::atomic<bool> printing = true;
    std::atomic<int> changes = 0;
    TCoreThread station([&] {
        while (printing) {
            Execute(R"(UPDATE TBLTAVFIS SET TUTAR = TUTAR + 1
                       WHERE YIL_KODU = 2025 AND AY_KODU = 3 AND FISNO = '000000000000075' AND SIRA = 1)");
            ++changes;
        }
    });
    station.start();
    while (changes == 0)
        QThread::msleep(1);
    ReportWriter report;
    PrintMarchOfficially(report);
    printing = false;
    station.wait();

    // One day of lines in the year's only month: its total is the year's.
    const QStringList totals = TotalsShown(report);
    const auto day = std::ranges::find_if(totals, [](const QString& row) { return row.startsWith("Gün Toplamı|"); });
    ASSERT_NE(day, totals.end());
    ASSERT_FALSE(totals.isEmpty());
    EXPECT_EQ(day->section('|', 1), totals.last().section('|', 1));
    const auto amount = [](QString shown) { return shown.remove('.').replace(',', '.'); };
    EXPECT_EQ(Sql(QString("SELECT KUMULEB03 = %1 AND KUMULEA03 = %2 FROM TAVARES")
                      .arg(amount(day->section('|', 1, 1)), amount(day->section('|', 2, 2)))),
              "t");
}

/// A voucher whose lines carry three dates, beside vouchers of one date: the official book prints an entry for each of
/// its dates, numbered on without a gap, and the e-ledger preparation, in its own numbering and in the company's
/// procedure, gives every voucher the number that the book stamped and ends the month where the book does; each line
/// takes its place among the month's lines by date.
TEST_F(OfficialJournalBook, AndThePreparationNumberAVoucherOfSeveralDatesAlike)
{
    BookMarchVoucher("000000000000001", 2, 10);
    BookMarchVoucher("000000000000002", 3, 20);
    BookMarchVoucher("000000000000003", 5, 30);
    BookMarchVoucher("000000000000004", 7, 40);
    Sql(R"(INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR)
           VALUES (2025, 3, '000000000000002', 3, '100-01-001', '2025-03-04', '1', 5),
                  (2025, 3, '000000000000002', 4, '600-01-001', '2025-03-04', '2', 5),
                  (2025, 3, '000000000000002', 5, '100-01-001', '2025-03-06', '1', 6),
                  (2025, 3, '000000000000002', 6, '600-01-001', '2025-03-06', '2', 6))");
    const QString numbers = "SELECT MAS_FISNO, RES_YEVM_NO FROM TAVMAS ORDER BY 1";
    const QString end = "SELECT YEVMIYE03, YEVCEKTAR03 FROM TAVARES";

    ReportWriter report;
    PrintMarchOfficially(report);
    const Worksheet& sheet = report.Book.Sheet(1);
    QStringList entries;
    for (int row = 1; row <= sheet.LastRow(); ++row) {
        if (sheet.FormattedTextRC(row, 2).startsWith("--------"))
            entries << sheet.FormattedTextRC(row, 1) + " " + sheet.FormattedTextRC(row, 2).mid(9, 5) + " " +
                           sheet.FormattedTextRC(row, 3).right(1);
    }
    EXPECT_EQ(entries.join(", "), "1 02.03 1, 2 03.03 2, 3 04.03 2, 4 05.03 3, 5 06.03 2, 6 07.03 4");
    const QString stamped = Sql(numbers);
    const QString stampedEnd = Sql(end);
    EXPECT_EQ(stampedEnd, "6|2025-03-07");

    for (const bool byProcedure : {false, true}) {
        SCOPED_TRACE(byProcedure ? "by the procedure" : "in code");
        Sql("DELETE FROM TBLTAVARES; UPDATE TBLTAVMAS SET RES_YEVM_NO = 0; DELETE FROM TBLTAVFISEK");
        if (byProcedure)
            SetSpecialParameter("EDEFTER", "RESYEVMIYE_PROSEDURU_KULLANILSIN");
        TEDefterManager preparation;
        preparation.EDefterParamData = {
            .Ay = 3, .Yil = 2025, .SubelerDahil = true, .BasTarih = QDate(2025, 3, 1), .BitTarih = QDate(2025, 3, 31)};
        preparation.SelectedDocTypes = {prepEntKeysiz};
        preparation.ProcessHazirlik();
        EXPECT_EQ(Sql(numbers), stamped);
        EXPECT_EQ(Sql(end), stampedEnd);
        EXPECT_EQ(Sql("SELECT string_agg(AYSIRA::text, ' ' ORDER BY TAVFISNO, TAVSIRA) FROM TAVFISEK"),
                  "1 2 3 4 5 6 9 10 7 8 11 12");
    }
    EXPECT_TRUE(messages.unclaimed.isEmpty());
}

/// A month prepared for the e-ledger stores the year's totals that the official book of the same days stores, in code
/// and by the procedure: with opening vouchers first and closing vouchers last, a branch's own book, and a part of the
/// month.
TEST_F(OfficialJournalBook, APreparedMonthStoresTheTotalsOfItsOfficialPrint)
{
    BookAFebruaryVoucher();
    for (const auto& [number, day, amount, type, branch] : {std::tuple{"000000000000001", 3, 10, "A", 0},
                                                            {"000000000000002", 20, 25, "M", 0},
                                                            {"000010000000001", 12, 50, "M", 1},
                                                            {"000000000000003", 9, 5, "K", 0}})
        BookMarchVoucher(number, day, amount, type, branch);
    const QString march = "SELECT SUBE_KODU, YEVCEKTAR03, KUMULEB03, KUMULEA03 FROM TAVARES ORDER BY 1";
    const struct {
        const char* name;
        bool openingsFirst, ownBooks;
        int lastDay;
        QString stored;
    } cases[] = {{"the whole month", false, false, 31, "0|2025-03-20|140|140"},
                 {"a branch's own book", false, true, 31, "0|2025-03-20|140|140"},
                 {"a part of the month", false, false, 10, "0|2025-03-09|115|115"},
                 {"openings first", true, false, 31, "0|2025-03-20|140|140"},
                 {"a part of the month, openings first", true, false, 10, "0|2025-03-09|115|115"}};
    for (const bool byProcedure : {false, true}) {
        for (const auto& [name, openingsFirst, ownBooks, lastDay, stored] : cases) {
            SCOPED_TRACE(QString("%1, %2").arg(name, byProcedure ? "by the procedure" : "in code").toStdString());
            Configure("DELETE FROM kovrel.PRGOZELPRM WHERE GRUPKOD = 'EDEFTER'");
            if (byProcedure)
                SetSpecialParameter("EDEFTER", "RESYEVMIYE_PROSEDURU_KULLANILSIN");
            if (openingsFirst)
                SetSpecialParameter("EDEFTER", "ACILIS_KAPANIS_SIRALI", "1");
            Session().SubeliTavelmor = ownBooks;
            const QString reset = "DELETE FROM TBLTAVARES; INSERT INTO TBLTAVARES (YIL_KODU, SUBE_KODU, YEVMIYE02, "
                                  "KUMULEB02, KUMULEA02) VALUES (2025, 0, 1, 100, 100); UPDATE TBLTAVMAS SET "
                                  "RES_YEVM_NO = 0 WHERE AY_KODU = 3";
            Sql(reset);
            PrintMarchDays(1, lastDay, {.allBranches = !ownBooks});
            EXPECT_EQ(Sql(march), stored);
            Sql(reset);
            PrepareELedgerDays(3, 1, lastDay, !ownBooks);
            EXPECT_EQ(Sql(march), stored);
            messages.unclaimed.clear();
        }
    }
}

/// Books taken over in March end the month on the figures typed in for the month before, kept elsewhere, and the lines
/// since, in the statutory set and in the adjusted one alike; a month typed with its entry number alone carries nothing
/// in, and the year's totals take no earlier month's figures past it.
TEST_F(OfficialJournalBook, BooksTakenOverEndTheMonthOnTheFiguresOfTheMonthThatTheyCarryIn)
{
    BookMarchVoucher("000000000000001", 3, 62);
    Sql("UPDATE TBLTAVFIS SET FIRMADOVTUT = 70");
    const struct {
        const char* name;
        const char* typed;
        bool adjusted;
        QString totals;
    } cases[] = {
        {"the statutory set", "YEVMIYE02, KUMULEB02, KUMULEA02) VALUES (2025, 0, 45, 250, 250", false, "312|312"},
        {"the adjusted set", "IASYEVMIYE02, IASKUMULEB02, IASKUMULEA02) VALUES (2025, 0, 45, 900, 900", true,
         "970|970"},
        {"February's entry number alone",
         "YEVMIYE01, KUMULEB01, KUMULEA01, YEVMIYE02) VALUES (2025, 0, 20, 100, 100, 45", false, "62|62"},
        {"nothing typed", "YEVMIYE01) VALUES (2025, 0, 0", false, "62|62"}};
    for (const auto& [name, typed, adjusted, totals] : cases) {
        SCOPED_TRACE(name);
        Sql(QString("DELETE FROM TBLTAVARES; INSERT INTO TBLTAVARES (YIL_KODU, SUBE_KODU, %1)").arg(typed));
        const AccountTotals sums = YearToDateTotals(
            {.year = 2025, .month = 3, .first = QDate(2025, 3, 1), .last = QDate(2025, 3, 31), .adjusted = adjusted});
        EXPECT_EQ(sums.debit.ToString(0) + "|" + sums.credit.ToString(0), totals);
    }
}

/// The official statutory book of a month whose e-ledger has been produced, or of one before it, is refused with
/// nothing stamped or stored: the month would number on from an end typed since, and its vouchers would no longer
/// carry the numbers that its e-ledger holds. The month after it, the book that is not official and the adjusted book,
/// which no e-ledger holds, are printed still.
TEST_F(OfficialJournalBook, RefusesAMonthWhoseELedgerIsProducedOrOneBeforeIt)
{
    BookEntries({{1, "000000000000001"}, {2, "000000000000002"}, {3, "000000000000003"}});
    Sql("UPDATE TBLTAVFIS SET FIRMADOVTUT = TUTAR");
    const auto print = [](int month, bool official, bool adjusted) {
        ReportWriter report;
        const QDate first(2025, month, 1);
        WriteJournalBook({.extent = {.year = 2025,
                                     .month = month,
                                     .first = first,
                                     .last = first.addMonths(1).addDays(-1),
                                     .vouchers = WholeVoucherRange(true),
                                     .adjusted = adjusted},
                          .official = official},
                         report);
    };
    for (const int month : {1, 2, 3})
        print(month, true, false);
    CloseELedger({2025, 2});
    // January's end as it was typed in before its e-ledger's lock was switched on.
    Sql("UPDATE TBLTAVARES SET YEVMIYE01 = 10");
    for (const int month : {1, 2})
        EXPECT_EQ(Refusal([&] { print(month, true, false); }), Message(-6231).Text()) << month;
    messages.AnswerNext(Answer::Yes);
    print(2, false, false);
    messages.AnswerNext(Answer::Yes);
    print(3, true, false);
    for (const int month : {1, 2})
        print(month, true, true);
    messages.questions.clear();
    EXPECT_EQ(Sql("SELECT MAS_FISNO, RES_YEVM_NO, IAS_RES_YEVM_NO FROM TBLTAVMAS ORDER BY 1"),
              "000000000000001|1|1; 000000000000002|2|2; 000000000000003|3|0");
    EXPECT_EQ(Sql("SELECT YEVMIYE01, YEVMIYE02, YEVMIYE03, IASYEVMIYE02 FROM TBLTAVARES"), "10|2|3|2");
}

/// A month produced while the official book waits for another station's work on its vouchers is refused once the wait
/// is over, with nothing stamped.
TEST_F(OfficialJournalBook, RefusesAMonthWhoseELedgerIsProducedWhileItWaits)
{
    BookEntries({{3, "000000000000001"}});
    EXPECT_EQ(ProduceWhileWaiting({2025, 3},
                                  [] {
                                      ReportWriter report;
                                      PrintMarchOfficially(report);
                                  }),
              Message(-6231).Text());
    EXPECT_EQ(Sql("SELECT COALESCE(MAX(RES_YEVM_NO), 0), (SELECT COALESCE(MAX(YEVMIYE03), 0) FROM TBLTAVARES) "
                  "FROM TBLTAVMAS"),
              "0|0");
}

/// Where branches keep their own books, the head office's book of every branch is bound by the e-ledger that a branch
/// whose lines it prints produced of its own; its book of its own lines is not.
TEST_F(OfficialJournalBook, OfEveryBranchRefusesAMonthThatABranchProducedOfItsOwn)
{
    BookMarchVoucher("000000000000001", 10, 100);
    BookMarchVoucher("000010000000001", 12, 100, "M", 1);
    CloseBranchELedger(1, {2025, 3});
    EXPECT_EQ(Refusal([] { PrintMarchDays(1, 31); }), Message(-6231).Text());
    EXPECT_EQ(Sql("SELECT COALESCE(MAX(RES_YEVM_NO), 0) FROM TBLTAVMAS"), "0");
    PrintMarchDays(1, 31, {.allBranches = false});
    EXPECT_EQ(Sql("SELECT MAS_FISNO, COALESCE(RES_YEVM_NO, 0) FROM TBLTAVMAS ORDER BY 1"),
              "000000000000001|1; 000010000000001|0");
}

} // namespace
} // namespace tavelmor
