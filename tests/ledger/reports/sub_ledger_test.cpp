#include "core/db/sql.h"
#include "ledger/reports/sub_ledger.h"
#include "reporting/result/report_writer.h"
#include "support/ledger_fixture.h"
#include "support/other_station.h"
#include "support/workbook_text.h"

namespace tavelmor {
namespace {

class SubLedgerTest : public LedgerTest {};

// Another station moves a February voucher into March while the sub-ledger of March is written: the report reads the
// books as they stood when it began, where it counted the voucher both in what the cash account brought forward and
// among March's lines, and ended on twice its amount.
TEST_F(SubLedgerTest, AVoucherMovedMeanwhileIsCountedOnce)
{
    Sql(R"(INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO) VALUES (2025, 2, '000000000000001');
           INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR) VALUES
             (2025, 2, '000000000000001', 1, '100-01-001', '2025-02-20', '1', 100),
             (2025, 2, '000000000000001', 2, '600-01-001', '2025-02-20', '2', 100))");
    Transaction other;
    // What the accounts bring forward is read without the vouchers' headers; their lines are read with them.
    Execute("LOCK TABLE TBLTAVMAS IN ACCESS EXCLUSIVE MODE");
    Execute(R"(DELETE FROM TBLTAVMAS WHERE AY_KODU = 2;
               INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO) VALUES (2025, 3, '000000000000001');
               INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR) VALUES
                 (2025, 3, '000000000000001', 1, '100-01-001', '2025-03-05', '1', 100),
                 (2025, 3, '000000000000001', 2, '600-01-001', '2025-03-05', '2', 100))");
    SubLedgerOptions options;
    options.selection.from = {2025, 3, 1};
    options.selection.to = {2025, 3, 31};
    options.selection.accounts = {"100", "100"};
    options.withIdleAccounts = true;
    ReportWriter report;
    OtherStation subLedger(database, [&] { WriteSubLedger(options, report); });
    EXPECT_TRUE(subLedger.Waited());
    other.Commit();
    EXPECT_EQ(subLedger.Finish(), "");
    const QString rows = WrittenRowTexts(report.Book.Sheet(1)).join("; ");
    EXPECT_TRUE(rows.contains("100-01-001|Kasa|100,00|0,00")) << rows.toStdString();
    EXPECT_FALSE(rows.contains("05.03.2025")) << rows.toStdString();
    EXPECT_TRUE(rows.contains("Bakiye|100,00|0,00")) << rows.toStdString();
}

} // namespace
} // namespace tavelmor
