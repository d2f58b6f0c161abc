/*
 * Gathers one month of documents into the form's rows and checks those rows, and the XML file and
 * workbook made from them, against figures worked out by hand. The fixture stores the parameters,
 * accounts and documents and sets the period; a test then gathers with one engine, which fills the
 * rows in the database. The XML writer and the workbook builder work from these rows, so gathering
 * has to come first, and a change made by SQL in between shows in what they write. The tests share
 * the same documents, so one changed amount moves the expected rows, sheets and totals of several
 * tests.
 */
#include "ledger/bforms/bform_excel.h"
#include "ledger/bforms/bform_gathering.h"
#include "ledger/bforms/bform_xml.h"
#include "platform/turkish_text.h"

#include "core/db/sql.h"
#include "support/company_fixture.h"
#include "support/printers.h"
#include "support/workbook_text.h"
#include "ui/excel/sheet_reader.h"

#include <QTemporaryDir>

namespace tavelmor {
namespace {

// A distributor's March, worked out by hand: some twenty invoices with a dozen counterparties, two accounts of one tax
// number, a foreign seller and buyer, a return, a cancelled invoice, an April one, a purchase booked on a voucher alone
// and a sundry sale. Limit 5.000; an amount is the invoice's total less its VAT.
//   Ba: Alfa Ltd 3.000 + 3.500 = 6.500 (2); Alfa Ltd İzmir, the same tax number, 2.000; Beta 4.999,99, a kuruş
//       under; Gama AŞ 6.000 (its cancelled G2 and April's G3 not counted); Lieferant GmbH (Germany) 7.000; Delta's
//       voucher GD 7 5.500; Epsilon 2.500 + 2.500 = 5.000, at the limit; Eta's return R1 1.000.
//   Bs: Zeta 10.000 + 5.000 = 15.000 (2); Eta 3.000 + 2.000 = 5.000 (2); Acheteur SA (France) 8.750; Teta 4.000;
//       a sale of 1.000 to the sundry account.
class BFormMonth : public CompanyTest {
protected:
    // Nothing is gathered here, so each test picks its engine and can still change or add
    // documents before it gathers.
    void SetUp() override
    {
        CompanyTest::SetUp();
        // FTIRSIP '2' puts a document on the purchase side and '1' on the sale side, so the return
        // R1 is a purchase although its account is a customer's. GENELTOPLAM includes KDV: B1 is
        // 5.899,99 - 900 = 4.999,99, one kuruş short of BFORMULIMIT. G2 is marked 'Y' in
        // UPDATE_KODU; counted, its 10.000 would raise Gama from 6.000 to 16.000. The two foreign
        // accounts have no tax number, which lets the tests see what the form fills in.
        Sql(R"(INSERT INTO TBLBFORMMAS (MVERGIDAIRESI, MVERGINUMARASI, MSOYADI, MADI, MTELNO, HSVTIPI, HVERGINUMARASI,
                                       HSOYADI, HADI, OVERGINUMARASI, OSOYADI, OADI, OEPOSTA, BFORMULIMIT)
               VALUES ('034250', '9876543210', 'Çağ Ticaret', 'Şükrü', '5551234', 'K', '9876543210', 'Çağ Ticaret',
                       'Şükrü', '1111111112', 'Işık', 'Ayşe', 'ayse@isik.example', 5000);
               INSERT INTO TBLCASABIT (CARI_KOD, CARI_ISIM, VERGI_NUMARASI, VERGI_DAIRESI, ULKE_KODU)
               VALUES ('320-ALFA', 'Alfa Ltd', '1234567890', 'Kadıköy', 'TR'),
                      ('320-ALFA2', 'Alfa Ltd İzmir', '1234567890', 'Kadıköy', 'TR'),
                      ('320-BETA', 'Beta', '2000000002', NULL, 'TR'), ('320-GAMA', 'Gama AŞ', '3000000003', NULL, 'TR'),
                      ('320-DE', 'Lieferant GmbH', NULL, NULL, 'DE'), ('320-DELTA', 'Delta', '6000000006', NULL, 'TR'),
                      ('320-EPS', 'Epsilon', '7000000007', NULL, 'TR'), ('120-ZETA', 'Zeta', '5000000005', NULL, 'TR'),
                      ('120-ETA', 'Eta', '8000000008', 'Beşiktaş', 'TR'), ('120-FR', 'Acheteur SA', NULL, NULL, 'FR'),
                      ('120-TETA', 'Teta', '9000000009', NULL, 'TR'), ('000000000000000', 'Muhtelif', NULL, NULL, 'TR');
               INSERT INTO TBLCASABITEK (CARI_KOD) SELECT CARI_KOD FROM TBLCASABIT;
               INSERT INTO TBLFATUIRS (FTIRSIP, TIPI, FATIRS_NO, CARI_KODU, TARIH, GENELTOPLAM, KDV, UPDATE_KODU, BFORM)
               VALUES ('2', 1, 'A1', '320-ALFA', '2025-03-03', 3540, 540, NULL, 'E'),
                      ('2', 1, 'A2', '320-ALFA', '2025-03-17', 4130, 630, NULL, 'E'),
                      ('2', 1, 'A3', '320-ALFA2', '2025-03-11', 2360, 360, NULL, 'E'),
                      ('2', 1, 'B1', '320-BETA', '2025-03-05', 5899.99, 900, NULL, 'E'),
                      ('2', 1, 'G1', '320-GAMA', '2025-03-06', 7080, 1080, NULL, 'E'),
                      ('2', 1, 'G2', '320-GAMA', '2025-03-20', 11800, 1800, 'Y', 'E'),
                      ('2', 1, 'G3', '320-GAMA', '2025-04-02', 5900, 900, NULL, 'E'),
                      ('2', 1, 'Y1', '320-DE', '2025-03-07', 7000, 0, NULL, 'E'),
                      ('2', 1, 'E1', '320-EPS', '2025-03-12', 2950, 450, NULL, 'E'),
                      ('2', 1, 'E2', '320-EPS', '2025-03-26', 2950, 450, NULL, 'E'),
                      ('2', 4, 'R1', '120-ETA', '2025-03-19', 1180, 180, NULL, 'E'),
                      ('1', 1, 'S1', '120-ZETA', '2025-03-10', 11800, 1800, NULL, 'E'),
                      ('1', 1, 'S2', '120-ZETA', '2025-03-28', 5900, 900, NULL, 'E'),
                      ('1', 1, 'S3', '120-ETA', '2025-03-04', 3540, 540, NULL, 'E'),
                      ('1', 1, 'S4', '120-ETA', '2025-03-21', 2360, 360, NULL, 'E'),
                      ('1', 1, 'X1', '120-FR', '2025-03-13', 8750, 0, NULL, 'E'),
                      ('1', 1, 'S5', '120-TETA', '2025-03-18', 4720, 720, NULL, 'E'),
                      ('1', 1, 'M1', '000000000000000', '2025-03-14', 1180, 180, NULL, 'E');
               INSERT INTO TBLDEKOMAS (SERI_NO, DEKONT_NO, DEGISTI) VALUES ('GD', 7, 0);
               INSERT INTO TBLDEKOTRA (SERI_NO, DEKONT_NO, FISNO, TARIH, B_A, TUTAR, YEDEK1, BFORMCARI_KODU)
               VALUES ('GD', 7, 'F7', '2025-03-14', 'B', 5500, 'E', '320-DELTA'))");
        // Ending on the 31st leaves out G3 of 2 April, whose 5.000 would otherwise raise Gama to
        // 11.000 in two documents.
        options.from = {2025, 3, 1};
        options.to = {2025, 3, 31};
    }

    /// A side's rows, the gathered ones by number and then the markers.
    QString Rows(const QString& side)
    {
        // False sorts before true, which puts the positive numbers first, and abs puts marker -1
        // before -2. Both pairs of count and amount are read, BELGESAYISI with TUTAR and I_YEDEK4
        // with F_YEDEK4, because a correction by hand may touch only the second pair. F_YEDEK1
        // shows the amount with its kuruş.
        return Sql("SELECT SIRANO, UNVAN, ULKEKODU, VERGINUMARASI, BELGESAYISI, TUTAR, F_YEDEK1, CARI_KOD, I_YEDEK4, "
                   "F_YEDEK4 FROM BFORMU WHERE ALISSATIS = '" +
                   side + "' ORDER BY SIRANO < 0, abs(SIRANO)");
    }

    /// The sheet's name and its rows below the header, their empty cells left out.
    QString Sheet(const QString& path, int sheet)
    {
        // Callers count the sheets from 1 and the list counts from 0. Because empty cells are left
        // out, a document of an account without a tax office gives a shorter text: the date of Y1
        // follows straight after the 1, where A1 has Kadıköy in between.
        const SheetValues values = ReadWorkbook(path).at(sheet - 1);
        return (QStringList{values.name} + SheetRowTexts(values)).join("; ");
    }

    // Writes one side's workbook and joins the texts of its three sheets: the form's rows, the
    // documents behind them and the documents below the limit. It does not gather, so the first
    // sheet shows the rows as the last gathering and any later change by hand left them.
    QString Workbook(BFormEngineKind kind, TBFormType type)
    {
        // The name is the same on each call, so a workbook has to be read back before the next one
        // is written.
        const QString path = folder.filePath("form.xlsx");
        BuildBFormWorkbook(options, kind, type, path, false);
        // The first sheet adds up whole amounts and the third exact ones. For the purchases
        // gathered by account, the part below the limit is 2.000 + 4.999 + 1.000 = 7.999 on the
        // first sheet and 7.999,99 on the third.
        return Sheet(path, 1) + "\n" + Sheet(path, 2) + "\n" + Sheet(path, 3);
    }

    // Gathering and the workbook are given this same object, so both work on the same period.
    BFormOptions options;
    // Deleted with its contents when the fixture object goes; each test has an object of its own.
    QTemporaryDir folder;
};

// Takes the rows through a whole cycle: gathered, corrected, written as XML, listed and gathered
// again. The files have to be checked while the correction stands, since the last gathering
// replaces the corrected row.
TEST_F(BFormMonth, RowsCorrectedByHandAreFiledAndListed)
{
    GatherBForms(options, BFormEngineKind::Documents);
    // A gathered row starts with equal pairs, 2|6500 and 2|6500 for Alfa Ltd. A marker repeats its
    // own number as the title, has -1 for country, tax number and count, and leaves the second
    // pair empty; its TUTAR drops the kuruş, 4999 beside 4999.99 for Beta. Epsilon's 5.000 earns a
    // row, so the limit itself counts as reached. The foreign seller without a tax number is given
    // 1111111111.
    EXPECT_EQ(Rows("A"), "1|Alfa Ltd|TR|1234567890|2|6500|6500|320-ALFA|2|6500; "
                         "2|Delta|TR|6000000006|1|5500|5500|320-DELTA|1|5500; "
                         "3|Epsilon|TR|7000000007|2|5000|5000|320-EPS|2|5000; "
                         "4|Gama AŞ|TR|3000000003|1|6000|6000|320-GAMA|1|6000; "
                         "5|Lieferant GmbH|DE|1111111111|1|7000|7000|320-DE|1|7000; "
                         "-1|-1|-1|-1|-1|2000|2000|320-ALFA2||; -2|-2|-1|-1|-1|4999|4999.99|320-BETA||; "
                         "-3|-3|-1|-1|-1|1000|1000|120-ETA||");
    // Eta's return stands among the purchases and is not taken off its sales: 3.000 + 2.000 stays
    // 5.000 and reaches the limit, where 4.000 would have become a marker. A foreign buyer is
    // given 2222222222, not the number of a foreign seller.
    EXPECT_EQ(Rows("S"), "1|Acheteur SA|FR|2222222222|1|8750|8750|120-FR|1|8750; "
                         "2|Eta|TR|8000000008|2|5000|5000|120-ETA|2|5000; "
                         "3|Zeta|TR|5000000005|2|15000|15000|120-ZETA|2|15000; "
                         "-1|-1|-1|-1|-1|1000|1000|000000000000000||; -2|-2|-1|-1|-1|4000|4000|120-TETA||");

    // Gama's count corrected to 2 by hand, and the various sellers typed as the sixth row: 4 documents, 9.000.
    Sql(R"(UPDATE TBLBFORMU SET I_YEDEK4 = 2 WHERE CARI_KOD = '320-GAMA';
           INSERT INTO TBLBFORMU (ALISSATIS, SIRANO, UNVAN, ULKEKODU, VERGINUMARASI, BELGESAYISI, TUTAR, I_YEDEK4,
                                  F_YEDEK4)
           VALUES ('A', 6, 'Muhtelif', 'TR', '3333333333', 4, 9000, 4, 9000))");

    // Ba: 6.500 + 5.500 + 5.000 + 6.000 + 7.000 + 9.000 = 39.000.
    const auto item = [](int number, const QString& title, const QString& country, const QString& taxNumber, int count,
                         int amount) {
        // Each arg call fills the lowest places still open: the number takes %1, the three texts
        // %2 to %4 together, then the count %5 and the amount %6. The calls must keep this order.
        return QString("            <ba>\n"
                       "                <siraNo>%1</siraNo>\n"
                       "                <unvan>%2</unvan>\n"
                       "                <ulke>%3</ulke>\n"
                       "                <vkno>%4</vkno>\n"
                       "                <belgeSayisi>%5</belgeSayisi>\n"
                       "                <malHizmetBedeli>%6</malHizmetBedeli>\n"
                       "            </ba>\n")
            .arg(number)
            .arg(title, country, taxNumber)
            .arg(count)
            .arg(amount);
    };
    // Builds the block of one party, of which the form has three with the same fields. The element
    // may carry an attribute, as in hsv sifat="kendisi".
    const auto party = [](const QString& element, const QString& number, const QString& surname, const QString& name,
                          const QString& mail, const QString& telephone) {
        // The place %6 stands at the start of its line without indentation, so an empty telephone
        // leaves no blank line behind. The closing tag takes only the part of the element before
        // its first space, hsv for the one with an attribute.
        return QString("        <%1>\n"
                       "            <vergiNo>%2</vergiNo>\n"
                       "            <soyadi>%3</soyadi>\n"
                       "            <adi>%4</adi>\n"
                       "            <tcKimlikNo></tcKimlikNo>\n"
                       "            <ticSicilNo></ticSicilNo>\n"
                       "            <eposta>%5</eposta>\n"
                       "            <alanKodu></alanKodu>\n%6"
                       "        </%7>\n")
            .arg(element, number, surname, name, mail,
                 telephone.isEmpty() ? QString() : "            <telNo>" + telephone + "</telNo>\n",
                 element.section(' ', 0, 0));
    };
    // Shared by both forms, as the taxpayer, the period and the parties are the same. Its one open
    // place, %1, is the form's code, which is filled in later for each file.
    const QString header = "<?xml version=\"1.0\" encoding=\"ISO-8859-9\"?>\n"
                           "<beyanname kodVer=\"%1\" paraBirimi=\"TL\">\n"
                           "    <genel>\n"
                           "        <idari>\n"
                           "            <vdKodu>034250</vdKodu>\n"
                           "            <donem>\n"
                           "                <tip>aylik</tip>\n"
                           "                <yil>2025</yil>\n"
                           "                <ay>3</ay>\n"
                           "            </donem>\n"
                           "        </idari>\n" +
                           party("mukellef", "9876543210", "Çağ Ticaret", "Şükrü", "", "5551234") +
                           party("hsv sifat=\"kendisi\"", "9876543210", "Çağ Ticaret", "Şükrü", "", "") +
                           party("duzenleyen", "1111111112", "Işık", "Ayşe", "ayse@isik.example", "") +
                           "    </genel>\n"
                           "    <ozel>\n";
    // Puts a whole expected file together from the header, the rows and the total. The sum is
    // passed in and not added up from the rows, so it stays an independent check on the writer's
    // total.
    const auto file = [&](const char* code, const QString& list, const QString& total, const QString& items, int sum) {
        // The later arg calls apply only to the closing piece, so the text of the rows is not
        // searched for places. There %2 occurs twice and is filled both times, and the sum goes to
        // %3.
        return header.arg(code) + QString("        <%1>\n").arg(list) + items +
               QString("        </%1>\n"
                       "        <%2>%3</%2>\n"
                       "    </ozel>\n"
                       "</beyanname>\n")
                   .arg(list, total)
                   .arg(sum);
    };
    // Gama is written with the corrected count of 2, so the file takes its count from I_YEDEK4, as
    // BELGESAYISI still holds 1. The sixth row was typed as Muhtelif, but with the number
    // 3333333333 it is written under the long title for various sellers.
    const QString purchases =
        file("FORMBA_8", "alisBildirimi", "toplamAlimBedeli",
             item(1, "Alfa Ltd", "TR", "1234567890", 2, 6500) + item(2, "Delta", "TR", "6000000006", 1, 5500) +
                 item(3, "Epsilon", "TR", "7000000007", 2, 5000) + item(4, "Gama AŞ", "TR", "3000000003", 2, 6000) +
                 item(5, "Lieferant GmbH", "DE", "1111111111", 1, 7000) +
                 item(6, "Muhtelif Satıcılar (7143 sayılı Kanun Madde 6/1)", "TR", "3333333333", 4, 9000),
             39000);
    // The whole file is compared as ISO-8859-9 bytes, so indentation, the order of the elements
    // and the encoding all count.
    EXPECT_EQ(TBFormXml(TBFormType::bftPurchase, {2025, 3, 1}, "TL").Process(), InLatin5(purchases));
    // Bs: 8.750 + 5.000 + 15.000 = 28.750.
    QString sales =
        file("FORMBS_8", "satisBildirimi", "toplamSatisBedeli",
             item(1, "Acheteur SA", "FR", "2222222222", 1, 8750) + item(2, "Eta", "TR", "8000000008", 2, 5000) +
                 item(3, "Zeta", "TR", "5000000005", 2, 15000),
             28750);
    // The item helper writes purchase elements, so they are renamed for the sales. With its
    // closing bracket the searched text does not match the start of beyanname.
    sales.replace("<ba>", "<bs>").replace("</ba>", "</bs>");
    EXPECT_EQ(TBFormXml(TBFormType::bftSale, {2025, 3, 1}, "TL").Process(), InLatin5(sales));

    // The lists: the rows with the corrected count, the documents of the rows above the limit and those below it.
    // Dates are the sheet's serial days, 45717 the 1st of March.
    EXPECT_EQ(Workbook(BFormEngineKind::Documents, TBFormType::bftPurchase),
              "B Formu Raporu; 1|320-ALFA|Alfa Ltd|TR|Türkiye|1234567890|2|6500|2|6500|1; "
              "2|320-DELTA|Delta|TR|Türkiye|6000000006|1|5500|1|5500|1; "
              "3|320-EPS|Epsilon|TR|Türkiye|7000000007|2|5000|2|5000|1; "
              "4|320-GAMA|Gama AŞ|TR|Türkiye|3000000003|1|6000|2|6000|1; "
              "5|320-DE|Lieferant GmbH|DE|Almanya|1111111111|1|7000|1|7000|1; "
              "6|Muhtelif Satıcılar (7143 sayılı Kanun Madde 6/1)|TR|Türkiye|3333333333|4|9000|4|9000|1; "
              "Toplam|11|39000|12; Diğer Mal ve Hizmet Toplamı|7999; Genel Toplam|46999|39000\n"
              "Belge Detayları; 1|320-DE|Lieferant GmbH|FATURA|Y1|DE|DE|Almanya|1111111111|7000|1|45723; "
              "2|320-ALFA|Alfa Ltd|FATURA|A1|TR|TR|Türkiye|1234567890|3000|1|Kadıköy|45719; "
              "3|320-ALFA|Alfa Ltd|FATURA|A2|TR|TR|Türkiye|1234567890|3500|1|Kadıköy|45733; "
              "4|320-GAMA|Gama AŞ|FATURA|G1|TR|TR|Türkiye|3000000003|6000|1|45722; "
              "5|320-DELTA|Delta|DEKONT|DEK.NO:7 SERİ NO:GD FİŞNO:F7|TR|TR|Türkiye|6000000006|5500|1|45730; "
              "6|320-EPS|Epsilon|FATURA|E1|TR|TR|Türkiye|7000000007|2500|1|45728; "
              "7|320-EPS|Epsilon|FATURA|E2|TR|TR|Türkiye|7000000007|2500|1|45742; Toplam|30000\n"
              "Limit Altı Belge Detayları; "
              "1|320-ALFA2|Alfa Ltd İzmir|FATURA|A3|TR|TR|Türkiye|1234567890|2000|1|Kadıköy|45727; "
              "2|320-BETA|Beta|FATURA|B1|TR|TR|Türkiye|2000000002|4999,99|1|45721; "
              "3|120-ETA|Eta|FATURA|R1|TR|TR|Türkiye|8000000008|1000|1|Beşiktaş|45735; Toplam|7999,99");
    // The first sheet's totals are 1 + 2 + 2 = 5 documents and 28.750, with the markers' 1.000 +
    // 4.000 = 5.000 on top making 33.750. The documents follow the tax numbers and not the titles,
    // so Zeta comes before Eta here and after it among the rows. The sundry sale keeps its account
    // code, but MUHTELIF stands in for its title, country, tax number and tax office.
    EXPECT_EQ(Workbook(BFormEngineKind::Documents, TBFormType::bftSale),
              "B Formu Raporu; 1|120-FR|Acheteur SA|FR|Fransa|2222222222|1|8750|1|8750|1; "
              "2|120-ETA|Eta|TR|Türkiye|8000000008|2|5000|2|5000|1; "
              "3|120-ZETA|Zeta|TR|Türkiye|5000000005|2|15000|2|15000|1; "
              "Toplam|5|28750|5; Diğer Mal ve Hizmet Toplamı|5000; Genel Toplam|33750|28750\n"
              "Belge Detayları; 1|120-FR|Acheteur SA|FATURA|X1|FR|FR|Fransa|2222222222|8750|1|45729; "
              "2|120-ZETA|Zeta|FATURA|S1|TR|TR|Türkiye|5000000005|10000|1|45726; "
              "3|120-ZETA|Zeta|FATURA|S2|TR|TR|Türkiye|5000000005|5000|1|45744; "
              "4|120-ETA|Eta|FATURA|S3|TR|TR|Türkiye|8000000008|3000|1|Beşiktaş|45720; "
              "5|120-ETA|Eta|FATURA|S4|TR|TR|Türkiye|8000000008|2000|1|Beşiktaş|45737; Toplam|28750\n"
              "Limit Altı Belge Detayları; 1|000000000000000|MUHTELIF|FATURA|M1|MUHTELIF|MUHTELIF|MUHTELIF|MUHTELIF|"
              "1000|1|MUHTELIF|45730; 2|120-TETA|Teta|FATURA|S5|TR|TR|Türkiye|9000000009|4000|1|45734; Toplam|5000");

    // Gathered again, keeping the typed row: the gathered rows follow it, and Gama's count is the documents' again.
    GatherBForms(options, BFormEngineKind::Documents);
    // What survives a gathering is the row without a CARI_KOD. Numbering goes on from the highest
    // number kept, here 6, so the five gathered rows take 7 to 11.
    EXPECT_EQ(Sql("SELECT SIRANO, UNVAN, I_YEDEK4, F_YEDEK4 FROM BFORMU WHERE ALISSATIS = 'A' AND SIRANO > 0 "
                  "ORDER BY SIRANO"),
              "6|Muhtelif|4|9000; 7|Alfa Ltd|2|6500; 8|Delta|1|5500; 9|Epsilon|2|5000; 10|Gama AŞ|1|6000; "
              "11|Lieferant GmbH|1|7000");
}

// Merged by tax number, Alfa Ltd's two accounts are one seller of 8.500 in three documents, under the title and code
// of its last account; a marker, of a seller or a sundry sale, keeps its amount as gathered.
TEST_F(BFormMonth, AccountsOfOneTaxNumberMerged)
{
    // Gives the sundry sale a half lira, 1.180,5 - 180 = 1.000,5, to tell the whole amount of a
    // marker from its exact one.
    Sql("UPDATE TBLFATUIRS SET GENELTOPLAM = 1180.5 WHERE FATIRS_NO = 'M1'");
    // The parameter has to be set before the engine is asked for, since its presence is what makes
    // the choice fall on merging.
    SetSpecialParameter("TAVELMOR", "BFORMCARIKODKIRILIMYAPMA");
    ASSERT_EQ(ChooseBFormEngine(), BFormEngineKind::MergedByTaxNumber);
    GatherBForms(options, BFormEngineKind::MergedByTaxNumber);
    // Alfa Ltd's 6.500 in two documents and the 2.000 of its İzmir account make 8.500 in three.
    // That 2.000 was a marker when each account stood alone; now it is part of the row, and Beta
    // moves up to -1.
    EXPECT_EQ(Rows("A"), "1|Alfa Ltd İzmir|TR|1234567890|3|8500|8500|320-ALFA2|3|8500; "
                         "2|Delta|TR|6000000006|1|5500|5500|320-DELTA|1|5500; "
                         "3|Epsilon|TR|7000000007|2|5000|5000|320-EPS|2|5000; "
                         "4|Gama AŞ|TR|3000000003|1|6000|6000|320-GAMA|1|6000; "
                         "5|Lieferant GmbH|DE|1111111111|1|7000|7000|320-DE|1|7000; "
                         "-1|-1|-1|-1|-1|4999|4999.99|320-BETA||; -2|-2|-1|-1|-1|1000|1000|120-ETA||");
    // No two buyers share a tax number, so merging leaves these rows as they were; only the sundry
    // marker differs, with 1000 in TUTAR and 1000.5 in F_YEDEK1.
    EXPECT_EQ(Rows("S"), "1|Acheteur SA|FR|2222222222|1|8750|8750|120-FR|1|8750; "
                         "2|Eta|TR|8000000008|2|5000|5000|120-ETA|2|5000; "
                         "3|Zeta|TR|5000000005|2|15000|15000|120-ZETA|2|15000; "
                         "-1|-1|-1|-1|-1|1000|1000.5|000000000000000||; -2|-2|-1|-1|-1|4000|4000|120-TETA||");
    // A row typed for Delta, whose documents are gathered too, keeps the count and amount typed.
    Sql(R"(INSERT INTO TBLBFORMU (ALISSATIS, SIRANO, UNVAN, ULKEKODU, VERGINUMARASI, BELGESAYISI, TUTAR, I_YEDEK4,
                                  F_YEDEK4)
           VALUES ('A', 9, 'Delta', 'TR', '6000000006', 2, 8000, 2, 8000))");
    GatherBForms(options, BFormEngineKind::MergedByTaxNumber);
    // The typed row is not merged with the gathered one in spite of the equal tax number, so Delta
    // has two rows. The typed one keeps number 9, Alfa takes 10 and the gathered Delta 11.
    EXPECT_EQ(Sql("SELECT SIRANO, CARI_KOD, I_YEDEK4, F_YEDEK4 FROM BFORMU WHERE VERGINUMARASI = '6000000006' "
                  "ORDER BY SIRANO"),
              "9||2|8000; 11|320-DELTA|1|5500");
    // Removes the typed row, the only one here without a CARI_KOD, so that the next gathering
    // numbers from 1 again and the workbook shows Delta once.
    Sql("DELETE FROM TBLBFORMU WHERE CARI_KOD IS NULL");
    GatherBForms(options, BFormEngineKind::MergedByTaxNumber);
    // The row lists the documents of both accounts; below the limit, the markers' documents.
    EXPECT_EQ(Workbook(BFormEngineKind::MergedByTaxNumber, TBFormType::bftPurchase),
              "B Formu Raporu; 1|320-ALFA2|Alfa Ltd İzmir|TR|Türkiye|1234567890|3|8500|3|8500|1; "
              "2|320-DELTA|Delta|TR|Türkiye|6000000006|1|5500|1|5500|1; "
              "3|320-EPS|Epsilon|TR|Türkiye|7000000007|2|5000|2|5000|1; "
              "4|320-GAMA|Gama AŞ|TR|Türkiye|3000000003|1|6000|1|6000|1; "
              "5|320-DE|Lieferant GmbH|DE|Almanya|1111111111|1|7000|1|7000|1; "
              "Toplam|8|32000|8; Diğer Mal ve Hizmet Toplamı|5999; Genel Toplam|37999|32000\n"
              "Belge Detayları; 1|320-DE|Lieferant GmbH|FATURA|Y1|DE|DE|Almanya|1111111111|7000|1|45723; "
              "2|320-ALFA|Alfa Ltd|FATURA|A1|TR|TR|Türkiye|1234567890|3000|1|Kadıköy|45719; "
              "3|320-ALFA|Alfa Ltd|FATURA|A2|TR|TR|Türkiye|1234567890|3500|1|Kadıköy|45733; "
              "4|320-ALFA2|Alfa Ltd İzmir|FATURA|A3|TR|TR|Türkiye|1234567890|2000|1|Kadıköy|45727; "
              "5|320-GAMA|Gama AŞ|FATURA|G1|TR|TR|Türkiye|3000000003|6000|1|45722; "
              "6|320-DELTA|Delta|DEKONT|DEK.NO:7 SERİ NO:GD FİŞNO:F7|TR|TR|Türkiye|6000000006|5500|1|45730; "
              "7|320-EPS|Epsilon|FATURA|E1|TR|TR|Türkiye|7000000007|2500|1|45728; "
              "8|320-EPS|Epsilon|FATURA|E2|TR|TR|Türkiye|7000000007|2500|1|45742; Toplam|32000\n"
              "Limit Altı Belge Detayları; 1|320-BETA|Beta|FATURA|B1|TR|TR|Türkiye|2000000002|4999,99|1|45721; "
              "2|120-ETA|Eta|FATURA|R1|TR|TR|Türkiye|8000000008|1000|1|Beşiktaş|45735; Toplam|5999,99");
}

// On the journal lines, Alfa Ltd's J-1 of two lines is one purchase of 6.000; Alfa Ltd İzmir's J-2 of 1.000 stays
// below; Zeta's J-3 is a sale of 7.000. The commercial documents are not read.
TEST_F(BFormMonth, JournalLines)
{
    // BA '1' makes a line a purchase and '2' a sale, BFORMCARIKODU names the other party and
    // BFORMBELGENO the document. The two lines of J-1, 2.500 and 3.500, are each below the limit,
    // so Alfa Ltd gets its row only if they are added up.
    Sql(R"(INSERT INTO TBLMUPLAN (HESAP_KODU, AGM, HS_ADI) VALUES ('770', 'M', 'Genel Yönetim Giderleri'),
               ('600', 'M', 'Yurt İçi Satışlar');
           INSERT INTO TAVMAS (YIL_KODU, AY_KODU, MAS_FISNO) VALUES (2025, 3, '1');
           INSERT INTO TAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR, BFORMCARIKODU, BFORMBELGENO,
                               YEDEK8)
           VALUES (2025, 3, '1', 1, '770', '2025-03-20', '1', 2500, '320-ALFA', 'J-1', 'E'),
                  (2025, 3, '1', 2, '770', '2025-03-20', '1', 3500, '320-ALFA', 'J-1', 'E'),
                  (2025, 3, '1', 3, '770', '2025-03-21', '1', 1000, '320-ALFA2', 'J-2', 'E'),
                  (2025, 3, '1', 4, '600', '2025-03-22', '2', 7000, '120-ZETA', 'J-3', 'E'))");
    GatherBForms(options, BFormEngineKind::JournalLines);
    // J-1 counts as one document although it has two lines, hence the count of 1 beside 2.500 +
    // 3.500 = 6.000. Alfa Ltd İzmir has the same tax number but stays a marker of its own, as this
    // engine does not merge accounts.
    EXPECT_EQ(Rows("A"), "1|Alfa Ltd|TR|1234567890|1|6000|6000|320-ALFA|1|6000; "
                         "-1|-1|-1|-1|-1|1000|1000|320-ALFA2||");
    // The only sale reaches the limit, so this side has no marker.
    EXPECT_EQ(Rows("S"), "1|Zeta|TR|5000000005|1|7000|7000|120-ZETA|1|7000");
    // A document from the journal shows TAVELMOR where an invoice shows FATURA and a voucher
    // DEKONT. J-1 is listed once with its full 6.000, and the grand total is 6.000 + 1.000 =
    // 7.000.
    EXPECT_EQ(Workbook(BFormEngineKind::JournalLines, TBFormType::bftPurchase),
              "B Formu Raporu; 1|320-ALFA|Alfa Ltd|TR|Türkiye|1234567890|1|6000|1|6000|1; Toplam|1|6000|1; "
              "Diğer Mal ve Hizmet Toplamı|1000; Genel Toplam|7000|6000\n"
              "Belge Detayları; 1|320-ALFA|Alfa Ltd|TAVELMOR|J-1|TR|TR|Türkiye|1234567890|6000|1|Kadıköy|45736; "
              "Toplam|6000\n"
              "Limit Altı Belge Detayları; "
              "1|320-ALFA2|Alfa Ltd İzmir|TAVELMOR|J-2|TR|TR|Türkiye|1234567890|1000|1|Kadıköy|45737; Toplam|1000");
}

} // namespace
} // namespace tavelmor
