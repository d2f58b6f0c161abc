#include "ledger/bforms/bform_excel.h"

#include "core/db/sql.h"
#include "core/session/custom_parameters.h"
#include "core/session/session.h"
#include "support/company_fixture.h"
#include "support/printers.h"
#include "support/workbook_text.h"
#include "ui/excel/sheet_reader.h"
#include "ui/workbook/excel_writer.h"

#include <QTemporaryDir>

namespace tavelmor {
namespace {

class BFormWorkbook : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        Sql(R"(INSERT INTO TBLBFORMMAS (MVERGINUMARASI, BFORMULIMIT) VALUES ('9876543210', 5000);
               INSERT INTO TBLCASABIT (CARI_KOD, CARI_ISIM, VERGI_NUMARASI, ULKE_KODU)
                   VALUES ('320-ALFA', 'Alfa Ltd', '1234567890', 'TR'), ('320-BETA', 'Beta', '5555555555', 'TR');
               INSERT INTO TBLFATUIRS (FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, GENELTOPLAM, KDV, BFORM)
                   VALUES ('2', 'A1', '320-ALFA', '2025-03-03', 3540, 540, 'E'),
                          ('2', 'A2', '320-ALFA', '2025-03-20', 3540, 540.44, 'E'),
                          ('2', 'B1', '320-BETA', '2025-03-04', 2360, 360, 'E'))");
        options.from = {2025, 3, 1};
        options.to = {2025, 3, 31};
        GatherBForms(options, BFormEngineKind::Documents);
    }

    /// The sheet's name and its rows from the header on, their empty cells left out.
    QString Rows(const QString& path, int sheet)
    {
        const SheetValues values = ReadWorkbook(path).at(sheet - 1);
        return (QStringList{values.name} + SheetRowTexts(values)).join("; ");
    }

    /// The purchases' workbook of the documents, built into `writer`, at its sheet of index `sheet`.
    const Worksheet& PurchasesSheet(TExcelWriter& writer, int sheet)
    {
        BuildBFormWorkbook(writer, options, BFormEngineKind::Documents, TBFormType::bftPurchase);
        writer.ChangeActiveSheet(sheet);
        return writer.Sheet();
    }

    BFormOptions options;
    QTemporaryDir folder;
};

TEST_F(BFormWorkbook, RowsAndDocumentsAboveAndBelowTheLimit)
{
    const QString path = folder.filePath("ba.xlsx");
    BuildBFormWorkbook(options, BFormEngineKind::Documents, TBFormType::bftPurchase, path, false);
    // The amounts of the rows were cut when they were gathered; those of the documents are whole.
    EXPECT_EQ(Rows(path, 1), "B Formu Raporu; 1|320-ALFA|Alfa Ltd|TR|Türkiye|1234567890|2|5999|2|5999|1; "
                             "Toplam|2|5999|2; Diğer Mal ve Hizmet Toplamı|2000; Genel Toplam|7999|5999");
    EXPECT_EQ(Rows(path, 2), "Belge Detayları; 1|320-ALFA|Alfa Ltd|FATURA|A1|TR|TR|Türkiye|1234567890|3000|1|45719; "
                             "2|320-ALFA|Alfa Ltd|FATURA|A2|TR|TR|Türkiye|1234567890|2999,56|1|45736; Toplam|5999,56");
    EXPECT_EQ(
        Rows(path, 3),
        "Limit Altı Belge Detayları; 1|320-BETA|Beta|FATURA|B1|TR|TR|Türkiye|5555555555|2000|1|45720; Toplam|2000");
}

// The counterparties' figures are whole numbers as filed, the documents' amounts grouped with two decimals; every cell
// is in Arial, and the totals stand right in bold.
TEST_F(BFormWorkbook, FiguresAreShownAsTheFormFilesThem)
{
    TExcelWriter writer;
    const Worksheet& rows = PurchasesSheet(writer, 1);
    EXPECT_EQ(rows.FormattedTextRC(5, 10), "5999");
    EXPECT_EQ(rows.FormattedTextRC(7, 10), "2000");
    EXPECT_EQ(rows.GetCellFormat(5, 4).FontName, "Arial");
    EXPECT_EQ(rows.GetCellFormat(5, 4).FontSize, 9);
    EXPECT_TRUE(rows.GetCellFormat(6, 10).FontBold);
    EXPECT_EQ(rows.GetCellFormat(6, 10).AlignHorizontal, HAlign::Right);
    EXPECT_FALSE(rows.GetCellFormat(5, 10).FontBold);

    writer.ChangeActiveSheet(2);
    const Worksheet& documents = writer.Sheet();
    EXPECT_EQ(documents.FormattedTextRC(6, 12), "2.999,56");
    EXPECT_TRUE(documents.GetCellFormat(7, 11).FontBold);
    EXPECT_EQ(documents.GetCellFormat(4, 6).FontSize, 10);
}

// With the parameter of five decimals the documents' amounts show them, grouped as the user reads them; they are
// still numbers, which the sheet's total sums, also in the saved file.
TEST_F(BFormWorkbook, FiveDecimalsShowTheAmountsGroupedAndTheTotalSumsThem)
{
    Sql("UPDATE TBLFATUIRS SET GENELTOPLAM = 4734.56 WHERE FATIRS_NO = 'A2'");
    GatherBForms(options, BFormEngineKind::Documents);
    Session().GetCustomParams().AddPrgItem("TAVELMOR", "RAPORONDALIK");
    TExcelWriter writer;
    const Worksheet& documents = PurchasesSheet(writer, 2);
    EXPECT_EQ(documents.FormattedTextRC(6, 12), "4.194,12000");
    EXPECT_EQ(documents.FormattedTextRC(5, 12), "3.000,00000");
    EXPECT_EQ(documents.KindRC(6, 12), CellKind::Number);
    EXPECT_EQ(documents.NumberRC(7, 12), 7194.12_d);

    const QString path = folder.filePath("ba.xlsx");
    BuildBFormWorkbook(options, BFormEngineKind::Documents, TBFormType::bftPurchase, path, false);
    EXPECT_EQ(Rows(path, 2), "Belge Detayları; 1|320-ALFA|Alfa Ltd|FATURA|A1|TR|TR|Türkiye|1234567890|3000|1|45719; "
                             "2|320-ALFA|Alfa Ltd|FATURA|A2|TR|TR|Türkiye|1234567890|4194,12|1|45736; Toplam|7194,12");
}

} // namespace
} // namespace tavelmor
