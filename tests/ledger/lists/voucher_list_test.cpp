#include "ledger/lists/voucher_list.h"
#include "reporting/result/report_writer.h"
#include "support/ledger_fixture.h"
#include "support/workbook_text.h"

namespace tavelmor {
namespace {

class VoucherListCurrencies : public LedgerTest {
protected:
    void SetUp() override
    {
        LedgerTest::SetUp();
        // Dollars and euros typed to three places, as an import brings them: each side rounds the other way.
        Configure(R"(
            INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO, FISTIP) VALUES (2025, 6, '000000000000003', 'M');
            INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR, DOVIZTIP, DOVIZTUT,
                                   FIRMADOVTIP, FIRMADOVTUT) VALUES
              (2025, 6, '000000000000003', 1, '102-01-001', '2025-06-10', '1', 3450, 1, 100.006, 2, 90.004),
              (2025, 6, '000000000000003', 2, '320-01-001', '2025-06-10', '2', 3450, 1, 99.994, 2, 89.996))");
    }

    /// Each currency amount column's values, line by line, as the workbook holds them.
    static QStringList CurrencyAmounts(const Worksheet& sheet)
    {
        QStringList values;
        for (int col = 1; col <= sheet.LastCol(); ++col) {
            if (!sheet.TextRC(1, col).endsWith("Döviz Tutarı"))
                continue;
            QStringList column{sheet.TextRC(1, col)};
            for (int row = 2; row <= 3; ++row)
                column << sheet.NumberRC(row, col).ToString();
            values << column.join(' ');
        }
        return values;
    }
};

TEST_F(VoucherListCurrencies, AreHeldRoundedToTheReportsPlacesWithTheCreditsNegative)
{
    // A workbook that adds the column up gets what it shows: 100,01 - 99,99, not 100,006 - 99,994.
    VoucherListOptions options{
        .dateColumn = "TARIH", .from = {2025, 6, 1}, .to = {2025, 6, 30}, .nameColumn = "HS_ADI"};
    options.currency = options.companyCurrency = true;
    ReportWriter report;
    WriteVoucherList(options, report);
    EXPECT_EQ(CurrencyAmounts(report.Book.Sheet(1)),
              (QStringList{"Döviz Tutarı 100.01 -99.99", "Firma Döviz Tutarı 90 -90"}));

    // To the places that the report is set to.
    ReportWriter placed;
    placed.Layout.Numbers.places[ndstDovTutar] = 3;
    placed.Layout.Numbers.places[ndstFirmaDovTut] = 1;
    WriteVoucherList(options, placed);
    EXPECT_EQ(CurrencyAmounts(placed.Book.Sheet(1)),
              (QStringList{"Döviz Tutarı 100.006 -99.994", "Firma Döviz Tutarı 90 -90"}));
}

TEST_F(LedgerTest, VoucherListTotalsAVoucherUnroundedWhereTheReportRoundsItsSums)
{
    // An import's three debits of 33,336 and a credit of 100,008: the voucher balances, at 100,01 on either side,
    // while the grand total adds up the rounded cells, 3 x 33,34.
    Configure(R"(
        INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO, FISTIP) VALUES (2025, 6, '000000000000001', 'M');
        INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR) VALUES
          (2025, 6, '000000000000001', 1, '770-01-001', '2025-06-05', '1', 33.336),
          (2025, 6, '000000000000001', 2, '770-01-001', '2025-06-05', '1', 33.336),
          (2025, 6, '000000000000001', 3, '770-01-001', '2025-06-05', '1', 33.336),
          (2025, 6, '000000000000001', 4, '100-01-001', '2025-06-05', '2', 100.008))");
    const VoucherListOptions options{
        .dateColumn = "TARIH", .from = {2025, 6, 1}, .to = {2025, 6, 30}, .nameColumn = "HS_ADI"};
    ReportWriter report;
    report.Layout.RoundSums = true;
    WriteVoucherList(options, report);
    const QStringList rows = WrittenRowTexts(report.Book.Sheet(1));
    EXPECT_EQ(rows.mid(rows.size() - 2), (QStringList{"Toplam|100,01|100,01", "Genel Toplam|100,02|100,01"}));
}

} // namespace
} // namespace tavelmor
