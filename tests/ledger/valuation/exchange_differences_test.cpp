#include "core/db/sql.h"
#include "ledger/valuation/exchange_differences.h"
#include "reporting/result/report_writer.h"
#include "support/ledger_fixture.h"
#include "support/other_station.h"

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

} // namespace
} // namespace tavelmor
