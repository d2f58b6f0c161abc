#include "ledger/vatlists/vat_list_document.h"
#include "ledger/vatlists/vat_list_workbook.h"

#include "support/printers.h"
#include "ui/workbook/excel_writer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

namespace tavelmor {
namespace {

QList<VatListLine> ThreeLines()
{
    QList<VatListLine> lines(3);
    for (int index = 0; index < 3; ++index) {
        TIndKDVRec& rec = lines[index].rec;
        rec.AlisTarihi = QDate(2025, 3, index + 1);
        rec.SaticiUnvan = QString("Satıcı %1").arg(index + 1);
        rec.KDVMatrah = Decimal(1000 * (index + 1));
        rec.KDV = Decimal(200 * (index + 1));
        rec.KDVOran = Decimal(8);
        rec.TavFisNo = "12";
        rec.TavHesapKodu = "153";
    }
    lines[1].rec.KDVMatrah = *Decimal::Parse("1234.5");
    return lines;
}

/// Saved into a folder of its own: another run of the tests, maybe another user's, may write the same name at once.
void ExpectSaved(TExcelWriter& writer, const QString& name)
{
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    EXPECT_TRUE(writer.SaveAs(QDir(folder.path()).filePath(name))) << writer.LastError().toStdString();
}

TEST(VatListWorkbook, DeductibleLayoutWithTotalsUnderTheDetails)
{
    const QList<VatListLine> lines = ThreeLines();
    TExcelWriter writer;
    BuildVatListWorkbook(writer, VatListDocument(itBorc, {&lines[0], &lines[1], &lines[2]}),
                         {.deductible = true, .vergiDaire = false, .tavBilgi = true});
    const Worksheet& sheet = writer.Sheet();
    EXPECT_EQ(sheet.TextRC(2, 8), "İNDİRİLECEK KDV LİSTESİ");
    EXPECT_EQ(sheet.TextRC(4, 2), "Sıra No");
    EXPECT_EQ(sheet.TextRC(5, 2), "1");
    EXPECT_EQ(sheet.DateRC(5, 3), QDate(2025, 3, 1));
    EXPECT_EQ(sheet.NumberRC(6, 10), *Decimal::Parse("1234.5"));
    // Amounts are grouped with two decimals; the period is a whole number.
    EXPECT_EQ(sheet.FormattedTextRC(6, 10), "1.234,50");
    EXPECT_EQ(sheet.FormattedTextRC(6, 11), "400,00");
    // Without the tax office the journal voucher and account are R and S.
    EXPECT_EQ(sheet.TextRC(4, 18), "Tavelmor Fiş No");
    EXPECT_EQ(sheet.TextRC(7, 19), "153");
    EXPECT_EQ(sheet.TextRC(8, 9), "TOPLAM");
    EXPECT_EQ(sheet.FormulaRC(8, 10), "=SUM(J5:J7)");
    EXPECT_EQ(sheet.FormulaRC(8, 11), "=SUM(K5:K7)");

    ExpectSaved(writer, "indirilecek_kdv_listesi.xlsx");
}

// A purchase and a cash payment of March as the window lists them, with the tax office: every field of a line has its
// column, the texts trimmed and cut to the list's widths, the amounts as numbers, and the totals add the lines.
TEST(VatListWorkbook, DeductibleLayoutWithTheTaxOfficeHoldsEveryFieldOfALine)
{
    QList<VatListLine> lines(2);
    TIndKDVRec& purchase = lines[0].rec;
    purchase.AlisTarihi = QDate(2025, 3, 3);
    purchase.FtSeri = "ABCD";
    purchase.FtFisNo = "00000000000001";
    purchase.SaticiUnvan = "Alfa Ltd";
    purchase.SaticiVKNo = " 1234567890 ";
    purchase.MalCins = "Vida,Somun";
    purchase.MalMiktar = "10,00 ADT, 2,50 KG";
    purchase.KDVMatrah = *Decimal::Parse("223.46");
    purchase.KDV = *Decimal::Parse("44.69");
    purchase.GGBNo = "GGB-1";
    purchase.KDVDonem = "202503";
    purchase.AraciVKNo = "9876543210";
    purchase.TevOlmIndKdvTut = Decimal(200);
    purchase.Beyan2OdenKdvTut = Decimal(200);
    purchase.TopIndKdvTut = Decimal(400);
    purchase.VergiDaire = "Kadıköy";
    purchase.TavFisNo = "0000007";
    purchase.TavHesapKodu = "153";
    TIndKDVRec& payment = lines[1].rec;
    payment.AlisTarihi = QDate(2025, 3, 9);
    payment.FtFisNo = "M-5";
    payment.SaticiUnvan = "Ayşe Kaya";
    payment.SaticiVKNo = "12345678901";
    payment.KDVMatrah = *Decimal::Parse("83.34");
    payment.KDV = *Decimal::Parse("16.67");
    payment.TopIndKdvTut = *Decimal::Parse("16.67");

    TExcelWriter writer;
    BuildVatListWorkbook(writer, VatListDocument(itBorc, {&lines[1], &lines[0]}),
                         {.deductible = true, .vergiDaire = true, .tavBilgi = true});
    const Worksheet& sheet = writer.Sheet();
    const QStringList texts{
        "1",       "",        "ABC",    "00000000000001", "Alfa Ltd", "1234567890", "Vida,Somun", "10,00 ADT, 2,50 KG",
        "223,46",  "44,69",   "200,00", "200,00",         "400,00",   "GGB-1",      "202503",     "9876543210",
        "Kadıköy", "0000007", "153"};
    for (int column = 2; column <= 20; ++column) {
        if (column != 3)
            EXPECT_EQ(sheet.FormattedTextRC(5, column), texts[column - 2]) << "column " << column;
    }
    EXPECT_EQ(sheet.DateRC(5, 3), QDate(2025, 3, 3));
    EXPECT_EQ(sheet.NumberRC(5, 16), Decimal(202503));
    EXPECT_EQ(sheet.TextRC(4, 18), "Vergi Dairesi");
    EXPECT_EQ(sheet.TextRC(4, 19), "Tavelmor Fiş No");
    EXPECT_EQ(sheet.TextRC(4, 20), "Tavelmor Hesap Kodu");
    // The second line in date order; its empty amounts are zeros.
    EXPECT_EQ(sheet.TextRC(6, 5), "M-5");
    EXPECT_EQ(sheet.FormattedTextRC(6, 12), "0,00");
    EXPECT_EQ(sheet.TextRC(6, 18), "");
    EXPECT_EQ(sheet.FormulaRC(7, 10), "=SUM(J5:J6)");
    EXPECT_EQ(sheet.FormulaRC(7, 11), "=SUM(K5:K6)");
    EXPECT_EQ(sheet.TextRC(7, 12), "");
}

// A text cut to its field's width keeps a character outside the basic plane whole; a control character that the list's
// document cannot hold is left out of its cell, and the fields after it are all written.
TEST(VatListWorkbook, TextsAreCutWholeAndControlCharactersLeftOut)
{
    QList<VatListLine> lines(1);
    TIndKDVRec& rec = lines[0].rec;
    rec.AlisTarihi = QDate(2025, 3, 3);
    rec.FtSeri = "A\U0001F600BC";
    rec.SaticiUnvan = QString(99, u'ş') + "\U0001F600 Ltd";
    rec.MalCins = "Vida\x01 Somun";
    rec.MalMiktar = "10 ADT";
    TExcelWriter writer;
    BuildVatListWorkbook(writer, VatListDocument(itBorc, {&lines[0]}),
                         {.deductible = true, .vergiDaire = false, .tavBilgi = false});
    EXPECT_EQ(writer.Sheet().TextRC(5, 4), "A\U0001F600B");
    EXPECT_EQ(writer.Sheet().TextRC(5, 6), QString(99, u'ş') + "\U0001F600");
    EXPECT_EQ(writer.Sheet().TextRC(5, 8), "Vida Somun");
    EXPECT_EQ(writer.Sheet().TextRC(5, 9), "10 ADT");
}

TEST(VatListWorkbook, ReducedRateLayoutHasTwoHeaderRows)
{
    const QList<VatListLine> lines = ThreeLines();
    TExcelWriter writer;
    BuildVatListWorkbook(writer, VatListDocument(itAlacak, {&lines[0], &lines[1], &lines[2]}), {.deductible = false});
    const Worksheet& sheet = writer.Sheet();
    EXPECT_EQ(sheet.TextRC(3, 12), "KDVsi");
    EXPECT_EQ(sheet.TextRC(3, 13), "İade işlem Türü");
    EXPECT_EQ(sheet.TextRC(3, 15), "Satışı Yapılan Taşınmaza Ait");
    EXPECT_EQ(sheet.TextRC(4, 16), "Tapu Kayıt Yevmiye Numarası");
    EXPECT_EQ(sheet.NumberRC(5, 11), Decimal(8));
    EXPECT_EQ(sheet.FormulaRC(8, 10), "=SUM(J5:J7)");
    EXPECT_EQ(sheet.FormulaRC(8, 12), "=SUM(L5:L7)");
    // The rates are whole numbers, but their total has the amount format.
    EXPECT_EQ(sheet.FormattedTextRC(5, 11), "8");
    EXPECT_EQ(sheet.FormulaRC(8, 11), "=SUM(K5:K7)");
    EXPECT_EQ(sheet.FormattedTextRC(8, 11), "24,00");
    EXPECT_EQ(sheet.FormattedTextRC(6, 10), "1.234,50");
    ExpectSaved(writer, "indirimli_satis_listesi.xlsx");
}

} // namespace
} // namespace tavelmor
