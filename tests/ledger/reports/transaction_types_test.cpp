/*
 * Runs the sub-ledger and the classic voucher list over the same booked lines with the same
 * transaction types, and compares the totals they end on. Each helper writes one report for
 * February and reduces it to its last row with text. A type text that lets through too much or too
 * little therefore shows up as a different sum.
 */
#include "core/db/list_condition.h"
#include "ledger/reports/classic_voucher_list.h"
#include "ledger/reports/sub_ledger.h"
#include "reporting/result/report_writer.h"
#include "support/ledger_fixture.h"

namespace tavelmor {
namespace {

/// Both ledger reports take one transaction type as typed, or the lookup's multiple choice; nothing else reaches SQL.
class TransactionTypes : public LedgerTest {
protected:
    // The three lines differ in type and amount but share voucher, account and date, so only the
    // type can separate them. The amounts 1, 2 and 4 give every combination its own sum: 5 can
    // only be SAT with IAD.
    void SetUp() override
    {
        LedgerTest::SetUp();
        Configure(
            R"(INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO, FISTIP) VALUES (2025, 2, '000000000000001', 'M');
            INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR, ISLEMTIPI)
            VALUES (2025, 2, '000000000000001', 1, '120-01-001', '2025-02-10', '1', 1, 'SAT'),
                   (2025, 2, '000000000000001', 2, '120-01-001', '2025-02-10', '1', 2, 'ALS'),
                   (2025, 2, '000000000000001', 3, '120-01-001', '2025-02-10', '1', 4, 'IAD'))");
    }

    /// The last row that has a text, its empty cells left out.
    static QString LastRow(ReportWriter& report)
    {
        const Worksheet& sheet = report.Book.Sheet(1);
        // Goes upwards, as the sheet may end in rows without text. A report with no text at all
        // gives an empty string.
        for (int row = sheet.LastRow(); row >= 1; --row) {
            QStringList cells;
            for (int col = 1; col <= sheet.LastColOfRow(row); ++col) {
                if (const QString text = sheet.FormattedTextRC(row, col); !text.isEmpty())
                    cells << text;
            }
            if (!cells.isEmpty())
                return cells.join('|');
        }
        return {};
    }

    static QString SubLedger(const QString& types)
    {
        SubLedgerOptions options{.selection = {.from = {2025, 2, 1}, .to = {2025, 2, 28}, .transactionTypes = types},
                                 .monthTotals = false};
        ReportWriter report;
        WriteSubLedger(options, report);
        return LastRow(report);
    }

    static QString VoucherList(const QString& types)
    {
        const ClassicVoucherListOptions options{.range = ClassicVoucherListOptions::Range::Date,
                                                .from = {2025, 2, 1},
                                                .to = {2025, 2, 28},
                                                .transactionTypes = types};
        ReportWriter report;
        WriteClassicVoucherList(options, report);
        return LastRow(report);
    }
};

TEST_F(TransactionTypes, AreOneCodeOrTheChosenList)
{
    const std::pair<QString, QString> cases[] = {
        {"", "7,00|0,00"},
        {"ALS", "2,00|0,00"},
        {LineBracketedList({"SAT", "IAD"}), "5,00|0,00"},
        // Typed texts that only look like a list or a condition are one code, which no line has.
        {"\r('SAT') OR (1=1)\r", ""},
        {"x') OR ('1'='1", ""},
    };
    for (const auto& [types, total] : cases) {
        EXPECT_EQ(SubLedger(types), total) << types.toStdString();
        // The list labels its total row, while the sub-ledger's last row holds the amounts alone.
        // An empty total expects a report without any text, not a total of zero.
        EXPECT_EQ(VoucherList(types), total.isEmpty() ? "" : "Toplam|" + total) << types.toStdString();
    }
}

} // namespace
} // namespace tavelmor
