#include "ledger/reports/classic_voucher_list.h"
#include "reporting/result/report_writer.h"
#include "support/ledger_fixture.h"
#include "support/workbook_text.h"
#include "ui/workbook/cell_format.h"

namespace tavelmor {
namespace {

class ClassicMarch : public LedgerTest {
protected:
    void SetUp() override
    {
        LedgerTest::SetUp();
        Books().AddBranch(testCompany, {.code = 1});
        Configure(R"(
            INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO, FISTIP, SUBE_KODU, MASACIK2) VALUES
              (2025, 3, '000000000000001', 'M', 0, 'Satış'), (2025, 3, '000000000000002', 'T', 1, 'Tahsilat'),
              (2025, 3, '000000000000003', 'M', 0, 'İptal'), (2025, 3, '000000000000004', 'M', 0, 'Döviz');
            INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, SUBE_KODU, HES_KOD, TARIH, BA, TUTAR, ACIKLAMA,
                                   DOVIZTIP, DOVIZTUT) VALUES
              (2025, 3, '000000000000001', 1, 0, '120-01-001', '2025-03-05', '1', 1200, 'Satış', 0, 0),
              (2025, 3, '000000000000001', 2, 0, '391-01-001', '2025-03-05', '2', 200, 'Satış', 0, 0),
              (2025, 3, '000000000000001', 3, 0, '600-01-001', '2025-03-05', '2', 1000, 'Satış', 0, 0),
              (2025, 3, '000000000000002', 1, 1, '100-01-001', '2025-03-05', '1', 500, 'Tahsil', 0, 0),
              (2025, 3, '000000000000002', 2, 1, '120-01-001', '2025-03-05', '2', 500, 'Tahsil', 0, 0),
              (2025, 3, '000000000000003', 1, 0, '632-01-001', '2025-03-10', '1', 9999, 'İptal', 0, 0),
              (2025, 3, '000000000000003', 2, 0, '100-01-001', '2025-03-10', '2', 9999, 'İptal', 0, 0),
              (2025, 3, '000000000000004', 1, 0, '102-01-001', '2025-03-20', '1', 3600, 'Döviz', 1, 100),
              (2025, 3, '000000000000004', 2, 0, '120-01-001', '2025-03-20', '2', 3600, 'Döviz', 1, 100);
            DELETE FROM TBLTAVMAS WHERE AY_KODU = 3 AND MAS_FISNO = '000000000000003')");
    }

    QStringList Run(const ClassicVoucherListOptions& options)
    {
        report = std::make_unique<ReportWriter>();
        WriteClassicVoucherList(options, *report);
        return WrittenRowTexts(report->Book.Sheet(1));
    }

    std::unique_ptr<ReportWriter> report;
    ClassicVoucherListOptions options{
        .range = ClassicVoucherListOptions::Range::Date, .from = {2025, 3, 1}, .to = {2025, 3, 31}};
};

TEST_F(ClassicMarch, BranchesAndACurrencyVoucherPrintEachOnItsPageWithoutTheCancelledOne)
{
    // Voucher 3 was cancelled, its lines with it. Currency amounts: the debit's as it is, the credit's negative; the
    // parent accounts and the totals carry none.
    options.currency = true;
    const QStringList rows = Run(options);
    EXPECT_EQ(rows.join("; "),
              "Fiş No|000000000000001|Tipi : Mahsup; Tarih|05.03.2025|Resmi Defter No: 0     Satış|Şube Kodu : 0; "
              "Hesap Kodu|Hesap Adı|Açıklama|Borç Tutarı|Alacak Tutarı|Döviz Tipi|Döviz İsmi|Döviz Tutarı; "
              "120|Alıcılar|1.200,00|0,00|0|0,00; 120-01-001|Alıcılar|Satış|1.200,00|0,00|0|0,00; "
              "  391|  Hesaplanan KDV|0,00|200,00|0|0,00; "
              "  391-01-001|  Hesaplanan KDV|Satış|0,00|200,00|0|0,00; "
              "  600|  Yurt İçi Satışlar|0,00|1.000,00|0|0,00; "
              "  600-01-001|  Yurt İçi Satışlar|Satış|0,00|1.000,00|0|0,00; Toplam|1.200,00|1.200,00; "
              "Fiş No|000000000000002|Tipi : Tahsil; Tarih|05.03.2025|Resmi Defter No: 0     Tahsilat|Şube Kodu : 1; "
              "Hesap Kodu|Hesap Adı|Açıklama|Borç Tutarı|Alacak Tutarı|Döviz Tipi|Döviz İsmi|Döviz Tutarı; "
              "100|Kasa|500,00|0,00|0|0,00; 100-01-001|Kasa|Tahsil|500,00|0,00|0|0,00; "
              "  120|  Alıcılar|0,00|500,00|0|0,00;   120-01-001|  Alıcılar|Tahsil|0,00|500,00|0|0,00; "
              "Toplam|500,00|500,00; "
              "Fiş No|000000000000004|Tipi : Mahsup; Tarih|20.03.2025|Resmi Defter No: 0     Döviz|Şube Kodu : 0; "
              "Hesap Kodu|Hesap Adı|Açıklama|Borç Tutarı|Alacak Tutarı|Döviz Tipi|Döviz İsmi|Döviz Tutarı; "
              "102|Bankalar|3.600,00|0,00|0|0,00; 102-01-001|Bankalar|Döviz|3.600,00|0,00|1|100,00; "
              "  120|  Alıcılar|0,00|3.600,00|0|0,00;   120-01-001|  Alıcılar|Döviz|0,00|3.600,00|1|-100,00; "
              "Toplam|3.600,00|3.600,00");
    // Each voucher after the first starts a page: 11 rows of the first, 9 of the second, each with its empty row.
    EXPECT_EQ(report->Book.Sheet(1).RowPageBreaks(), (std::set<int>{12, 21}));
    // Unscaled, as asked: a sheet scaled to fit would lose these breaks in a spreadsheet program.
    EXPECT_FALSE(report->Book.Page.PrintScaleFitToPage);

    // A page for each date: the two vouchers of the 5th share one.
    options.pagePerVoucher = false;
    options.pagePerDate = true;
    Run(options);
    EXPECT_EQ(report->Book.Sheet(1).RowPageBreaks(), std::set<int>{21});
}

TEST_F(ClassicMarch, ALengthOfAccountNamesCutsTheNamesButNotTheVoucherNumberAbove)
{
    // The header's voucher number stands in the names' column: cut to five characters it would read 00000.
    options.from = options.to = {2025, 3, 20};
    options.name.length = 5;
    const QStringList rows = Run(options);
    EXPECT_EQ(
        rows.join("; "),
        "Fiş No|000000000000004|Tipi : Mahsup; Tarih|20.03.2025|Resmi Defter No: 0     Döviz|Şube Kodu : 0; "
        "Hesap Kodu|Hesap|Açıklama|Borç Tutarı|Alacak Tutarı; 102|Banka|3.600,00|0,00; "
        "102-01-001|Banka|Döviz|3.600,00|0,00;   120|  Alı|0,00|3.600,00;   120-01-001|  Alı|Döviz|0,00|3.600,00; "
        "Toplam|3.600,00|3.600,00");
}

TEST_F(ClassicMarch, LengthsOfCodesAndNamesLeaveTheSignaturesWhileTheDescriptionsLengthCutsTheApprover)
{
    // The preparer and the checker stand in the codes' and names' columns, but are no codes or names: cut to three
    // and four characters, "Ayşe Yılmaz" would read "Ayş". The approver shares the descriptions' length.
    options.from = options.to = {2025, 3, 20};
    options.code.length = 3;
    options.name.length = 4;
    options.description.length = 5;
    options.signatures = {"Ayşe Yılmaz", "Can Demir", "Ece Kaya"};
    const QStringList rows = Run(options);
    ASSERT_GE(rows.size(), 3);
    EXPECT_EQ(rows.mid(rows.size() - 3).join("; "),
              "Topla|3.600,00|3.600,00; Hazırlayan İsim|Kont. Eden İsim|Onayl; Ayşe Yılmaz|Can Demir|Ece K");
}

TEST_F(ClassicMarch, TheCompanyCurrencyTotalShowsTheDecimalsOfCurrencyAmounts)
{
    // Lines in the company currency's two decimals, the total in the four of currency amounts: 120,50 less 100,25.
    Configure("UPDATE TBLTAVFIS SET FIRMADOVTUT = CASE BA WHEN '1' THEN 120.5 ELSE 100.25 END "
              "WHERE FISNO = '000000000000004'");
    options.from = options.to = {2025, 3, 20};
    options.companyCurrency = true;
    report = std::make_unique<ReportWriter>();
    report->Layout.Numbers.places[ndstFirmaDovTut] = 2;
    report->Layout.Numbers.places[ndstDovTutar] = 4;
    WriteClassicVoucherList(options, *report);
    const Worksheet& sheet = report->Book.Sheet(1);
    const QStringList rows = WrittenRowTexts(sheet);
    EXPECT_EQ(rows.mid(3).join("; "),
              "102|Bankalar|3.600,00|0,00|0|120,50; 102-01-001|Bankalar|Döviz|3.600,00|0,00|0|120,50; "
              "  120|  Alıcılar|0,00|3.600,00|0|-100,25; "
              "  120-01-001|  Alıcılar|Döviz|0,00|3.600,00|0|-100,25; "
              "Toplam|3.600,00|3.600,00|20,2500");
    // Code, name, description, debit, credit, then the company currency's code, name and amount.
    const int total = 8;
    ASSERT_EQ(sheet.TextRC(total, 3), "Toplam");
    EXPECT_EQ(sheet.GetCellFormat(total, 8).NumberFormat, "#,##0.0000");
    EXPECT_EQ(sheet.GetCellFormat(total - 1, 8).NumberFormat, "#,##0.00");
}

TEST_F(ClassicMarch, ABranchThatIsNoHeadOfficeListsItsOwnVouchersWithoutNamingTheBranch)
{
    LoginAs(firstAdministrator, 1);
    options.lines.allBranches = false;
    const QStringList rows = Run(options);
    EXPECT_EQ(rows.join("; "),
              "Fiş No|000000000000002|Tipi : Tahsil; Tarih|05.03.2025|Resmi Defter No: 0     Tahsilat; "
              "Hesap Kodu|Hesap Adı|Açıklama|Borç Tutarı|Alacak Tutarı; 100|Kasa|500,00|0,00; "
              "100-01-001|Kasa|Tahsil|500,00|0,00;   120|  Alıcılar|0,00|500,00; "
              "  120-01-001|  Alıcılar|Tahsil|0,00|500,00; Toplam|500,00|500,00");
}

TEST_F(ClassicMarch, AParentAccountSumsItsSideOfTheVoucherWhateverTheLinesTransactionTypeOrBranch)
{
    Configure(R"(
        INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO, FISTIP, SUBE_KODU) VALUES (2025, 3, '000000000000005', 'E', 0);
        INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, SUBE_KODU, HES_KOD, TARIH, BA, TUTAR, ACIKLAMA,
                               ISLEMTIPI) VALUES
          (2025, 3, '000000000000005', 1, 0, '632-01-001', '2025-03-25', '1', 100, 'Gider', 'GDR'),
          (2025, 3, '000000000000005', 2, 1, '632-01-001', '2025-03-25', '1', 50, 'Kırtasiye', 'KRT'),
          (2025, 3, '000000000000005', 3, 0, '100-01-001', '2025-03-25', '2', 150, 'Ödeme', 'GDR'))");
    options.from = options.to = {2025, 3, 25};
    options.groupAccounts = true;
    // The stationery's 50 is no line of the list, neither as another transaction type nor as another branch's, yet
    // 632 and 632-01 hold it: 150 on the debit side, as 100 on the credit side.
    const auto listed = [&] {
        QStringList rows = Run(options).mid(3);
        return rows.join("; ");
    };
    const QString expected = "632|Genel Yönetim Giderleri|150,00|0,00; 632-01|Genel Yönetim Giderleri|150,00|0,00; "
                             "632-01-001|Genel Yönetim Giderleri|Gider|100,00|0,00; "
                             "  100|  Kasa|0,00|150,00;   100-01|  Kasa|0,00|150,00; "
                             "  100-01-001|  Kasa|Ödeme|0,00|150,00; Toplam|100,00|150,00";
    options.transactionTypes = "GDR";
    EXPECT_EQ(listed(), expected);
    options.transactionTypes = {};
    options.lines.allBranches = false;
    EXPECT_EQ(listed(), expected);
}

} // namespace
} // namespace tavelmor
