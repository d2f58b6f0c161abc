#include "core/db/sql.h"
#include "ledger/statements/balance_sheet.h"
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

} // namespace
} // namespace tavelmor
