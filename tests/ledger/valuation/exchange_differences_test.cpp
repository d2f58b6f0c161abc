#include "core/db/sql.h"
#include "ledger/valuation/exchange_differences.h"
#include "reporting/result/report_writer.h"
#include "support/ledger_fixture.h"
#include "support/other_station.h"

#include <optional>

namespace tavelmor {
namespace {

class ExchangeDifferencesTest : public LedgerTest {
protected:
    void SetUp() override
    {
        LedgerTest::SetUp();
        // 100 dollars booked at 30 are worth 3.200 at 32.
        Configure(R"(
            UPDATE TBLPARAM SET MH_HES_ENT = 'E';
            INSERT INTO kovrel.KUR VALUES (1, 'Dolar', 1);
            INSERT INTO DOVIZ (SIRA, TARIH, DOV_ALIS, DOV_SATIS) VALUES (1, '2025-03-31', 32, 33);
            INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO) VALUES (2025, 3, '000000000000001');
            INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR, DOVIZTIP, DOVIZTUT)
            VALUES (2025, 3, '000000000000001', 1, '120-01-001', '2025-03-10', '1', 3000, 1, 100),
                   (2025, 3, '000000000000001', 2, '600-01-001', '2025-03-10', '2', 3000, 0, 0))");
    }

    static void Post()
    {
        ReportWriter report;
        WriteExchangeDifferences({.gainAccount = "679-01-001", .lossAccount = "689-01-001", .rateDate = {2025, 3, 31}},
                                 report);
    }
};

TEST_F(ExchangeDifferencesTest, TwoStationsPostingAtOnceBookTheDifferenceOnce)
{
    Transaction first;
    Post();
    OtherStation second(database, &Post);
    EXPECT_TRUE(second.Waited());
    first.Commit();
    EXPECT_EQ(second.Finish(), "");
    EXPECT_EQ(Sql("SELECT HES_KOD, BA, trim_scale(TUTAR) FROM TBLTAVFIS WHERE FISNO <> '000000000000001' ORDER BY 1"),
              "120-01-001|1|200; 679-01-001|2|200");
}

/// What a posting has to tell, of a currency without a rate or of the integration off, is told once the posting is
/// committed, as the window tells it: another station that posts while the user reads it goes through at once,
/// instead of waiting on the answer.
TEST_F(ExchangeDifferencesTest, WhatAPostingTellsHoldsNoOtherStation)
{
    struct PostingMeanwhile : MessagePresenter {
        explicit PostingMeanwhile(TestDatabase& database) : database(database) {}
        Answer Present(const Notice& notice) override
        {
            told << notice.text;
            if (!other)
                other.emplace(database, [] {
                    Transaction posting;
                    LockUntilTransactionEnds("KUR FARKI");
                    posting.Commit();
                });
            return Answer::Ok;
        }
        TestDatabase& database;
        QStringList told;
        std::optional<OtherStation> other;
    };
    const struct {
        const char* setting;
        const char* undone;
        const char* told;
    } cases[] = {
        {R"(INSERT INTO kovrel.KUR VALUES (2, 'Avro', 1);
            INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR, DOVIZTIP, DOVIZTUT)
            VALUES (2025, 3, '000000000000001', 3, '102-01-001', '2025-03-10', '1', 3500, 2, 100),
                   (2025, 3, '000000000000001', 4, '600-01-001', '2025-03-10', '2', 3500, 0, 0))",
         "DELETE FROM TBLTAVFIS WHERE FISNO <> '000000000000001' OR SIRA > 2", "kuru bulunmayan 2 numaralı"},
        {"UPDATE TBLPARAM SET MH_HES_ENT = 'H'", "UPDATE TBLPARAM SET MH_HES_ENT = 'E'", "entegrasyonu) kapalı"},
    };
    for (const auto& given : cases) {
        SCOPED_TRACE(given.told);
        Configure(given.setting);
        PostingMeanwhile presenter(database);
        MessagePresenter* const previous = SetMessagePresenter(&presenter);
        ReportWriter report;
        for (const QString& note : WriteExchangeDifferences(
                 {.gainAccount = "679-01-001", .lossAccount = "689-01-001", .rateDate = {2025, 3, 31}}, report))
            Tell(note);
        SetMessagePresenter(previous);
        ASSERT_EQ(presenter.told.size(), 1) << presenter.told.join('\n').toStdString();
        EXPECT_TRUE(presenter.told[0].contains(given.told)) << presenter.told[0].toStdString();
        ASSERT_TRUE(presenter.other);
        EXPECT_FALSE(presenter.other->Waited());
        EXPECT_EQ(presenter.other->Finish(), "");
        Configure(given.undone);
    }
}

/// A posting while a removal of the differences is under way waits for it, and books the difference again once the
/// removal has gone through, instead of finding it still booked.
TEST_F(ExchangeDifferencesTest, APostingDuringARemovalWaitsAndBooksTheDifferenceAgain)
{
    Post();
    Transaction removal;
    EXPECT_EQ(KurFarkiKayitlariniSil({}).lines, 2);
    OtherStation posting(database, &Post);
    EXPECT_TRUE(posting.Waited());
    removal.Commit();
    EXPECT_EQ(posting.Finish(), "");
    EXPECT_EQ(Sql("SELECT HES_KOD, BA, trim_scale(TUTAR) FROM TBLTAVFIS WHERE FISNO <> '000000000000001' ORDER BY 1"),
              "120-01-001|1|200; 679-01-001|2|200");
}

/// A second posting that waits for the first one's, stopped as it waits: it ends at once and books nothing.
TEST_F(ExchangeDifferencesTest, AStopOfAPostingThatWaitsForAnotherEndsItAtOnce)
{
    Transaction first;
    Post();
    const StoppedRun stopped = StopWhileWaiting(database, &Post, [&] { first.Rollback(); });
    EXPECT_TRUE(stopped.ended) << stopped.milliseconds << " ms";
    EXPECT_TRUE(stopped.aborted);
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TBLTAVFIS WHERE FISNO <> '000000000000001'"), "0");
}

/// A posting stopped, or whose connection the server ends, at any moment of it books every difference or none.
TEST_F(ExchangeDifferencesTest, APostingEndedAtAnyMomentBooksEveryDifferenceOrNone)
{
    int line = 2;
    for (const char* account : {"100-01-001", "102-01-001", "153-01-001", "191-01-001", "320-01-001"}) {
        Sql(QString(R"(INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR, DOVIZTIP,
                       DOVIZTUT) VALUES (2025, 3, '000000000000001', %1, '%2', '2025-03-10', '1', 3000, 1, 100),
                       (2025, 3, '000000000000001', %3, '600-01-001', '2025-03-10', '2', 3000, 0, 0))")
                .arg(++line)
                .arg(account)
                .arg(++line));
    }
    const auto booked = [&] {
        return Sql("SELECT COUNT(*), COALESCE(trim_scale(SUM(TUTAR)), 0) FROM TBLTAVFIS WHERE FISNO <> "
                   "'000000000000001'");
    };
    const auto undo = [&] {
        Sql("DELETE FROM TBLTAVMAS WHERE MAS_FISNO <> '000000000000001'; DELETE FROM TBLTAVAGEC");
    };
    const QList<int> moments = MomentsOfRun(&Post);
    ASSERT_EQ(booked(), "12|2400");
    for (const RunEnd end : {RunEnd::Stop, RunEnd::LostServer}) {
        for (const int delay : moments) {
            undo();
            ASSERT_EQ(booked(), "0|0");
            const EndedRun ended = EndRunAt(database, end, delay, &Post);
            const std::string at = std::to_string(int(end)) + " after " + std::to_string(delay) + " ms: ";
            EXPECT_EQ(UnsoundEnd(end, ended), "") << at;
            const QString after = booked();
            EXPECT_TRUE(after == "0|0" || after == "12|2400") << at << after.toStdString();
        }
    }
}

} // namespace
} // namespace tavelmor
