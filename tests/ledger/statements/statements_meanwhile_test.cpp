#include "core/db/sql.h"
#include "ledger/statements/balance_sheet.h"
#include "ledger/statements/cost_of_sales.h"
#include "ledger/statements/income_statement.h"
#include "reporting/result/report_writer.h"
#include "support/ledger_fixture.h"
#include "support/other_station.h"
#include "support/workbook_text.h"

#include <functional>

namespace tavelmor {
namespace {

class StatementsMeanwhileTest : public LedgerTest {};

// Another station books a closing voucher in March while a statement of March that leaves closing vouchers out is
// written: the statement reads the books as they stood when it began, where it took the closing voucher's lines off
// sums that did not hold them yet, and showed the cash, the capital and the sales twice over.
TEST_F(StatementsMeanwhileTest, AClosingVoucherBookedMeanwhileIsLeftOutOnce)
{
    struct Case {
        const char* statement;
        const char* counter; ///< The account that the voucher credits, and the closing voucher debits.
        std::function<void(ReportWriter&)> write;
        const char* row;
    };
    const StatementPeriod march = StatementPeriod::Month(2025, 3, true);
    const Case cases[] = {
        {"balance sheet", "500-01-001",
         [&](ReportWriter& report) {
             BalanceSheetOptions options;
             options.period = march;
             options.AyKapanisFisHaric = true;
             WriteBalanceSheet(options, report);
         },
         "AKTİF (VARLIKLAR) TOPLAMI|0,00|100,00|PASİF (KAYNAKLAR) TOPLAMI|0,00|100,00"},
        {"income statement", "600-01-001",
         [&](ReportWriter& report) {
             IncomeStatementOptions options;
             options.period = march;
             options.AyKapanisFisHaric = true;
             WriteIncomeStatement(options, report);
         },
         "DÖNEM NET KÂRI VEYA ZARARI|0,00|100,00"},
    };
    for (const Case& each : cases) {
        Sql(QString(R"(DELETE FROM TBLTAVMAS;
                       INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO, FISTIP) VALUES (2025, 3, '000000000000001', 'M');
                       INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR) VALUES
                         (2025, 3, '000000000000001', 1, '100-01-001', '2025-03-10', '1', 100),
                         (2025, 3, '000000000000001', 2, '%1', '2025-03-10', '2', 100))")
                .arg(each.counter));
        Transaction other;
        Execute("LOCK TABLE TBLTAVMAS IN ACCESS EXCLUSIVE MODE");
        Execute(QString(R"(INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO, FISTIP)
                             VALUES (2025, 3, '000000000000002', 'K');
                           INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR) VALUES
                             (2025, 3, '000000000000002', 1, '%1', '2025-03-31', '1', 100),
                             (2025, 3, '000000000000002', 2, '100-01-001', '2025-03-31', '2', 100))")
                    .arg(each.counter));
        ReportWriter report;
        OtherStation statement(database, [&] { each.write(report); });
        EXPECT_TRUE(statement.Waited()) << each.statement;
        other.Commit();
        EXPECT_EQ(statement.Finish(), "") << each.statement;
        const QStringList rows = WrittenRowTexts(report.Book.Sheet(1));
        EXPECT_TRUE(rows.contains(each.row)) << each.statement << ": " << rows.join("; ").toStdString();
    }
}

// Another station takes the year's closing voucher away while the cost of sales statement of December is written: the
// statement reads the books as they stood when it began, where it took the stock that the voucher closed off sums
// that still held the voucher, found nothing of it left to take off, and showed no stock at the year's end.
TEST_F(StatementsMeanwhileTest, AClosingVoucherTakenAwayMeanwhileStillLeavesItsStock)
{
    Sql(R"(INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO) VALUES (2025, 1, '000000000000001'), (2025, 2, '1'),
             (2025, 12, '9');
           INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR) VALUES
             (2025, 1, '000000000000001', 1, '153-01-001', '2025-01-01', '1', 500),
             (2025, 2, '1', 1, '153-01-001', '2025-02-03', '1', 800),
             (2025, 2, '1', 2, '153-01-001', '2025-02-03', '2', 900),
             (2025, 12, '9', 1, '153-01-001', '2025-12-31', '2', 400))");
    CostOfSalesOptions options;
    options.period = StatementPeriod::Month(2025, 12, true);
    options.openingVoucher = "000000000000001";
    options.closingVoucher = "9";
    options.purchases.current = Decimal(800);
    Transaction other;
    // The balances that the statement reads first are kept apart from the lines, which the closing voucher's sums read.
    Execute("LOCK TABLE TBLTAVFIS IN ACCESS EXCLUSIVE MODE");
    Execute("DELETE FROM TBLTAVMAS WHERE AY_KODU = 12");
    ReportWriter report;
    OtherStation statement(database, [&] { WriteCostOfSales(options, report); });
    EXPECT_TRUE(statement.Waited());
    other.Commit();
    EXPECT_EQ(statement.Finish(), "");
    const QString all = WrittenRowTexts(report.Book.Sheet(1)).join("; ");
    EXPECT_TRUE(all.contains("3. Dönem Sonu Ticari Mallar Stoku (-)|400,00")) << all.toStdString();
    EXPECT_TRUE(all.contains("SATIŞLARIN MALİYETİ (I + II + III)|900,00")) << all.toStdString();
}

} // namespace
} // namespace tavelmor
