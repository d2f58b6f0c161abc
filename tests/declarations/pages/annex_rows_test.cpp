#include "core/db/sql.h"
#include "declarations/pages/annex_income_statement.h"
#include "declarations/pages/annex_plastic_bags.h"
#include "declarations/pages/annex_rows.h"
#include "declarations/pages/annex_rules.h"
#include "declarations/pages/annex_withholding_invoices.h"
#include "support/company_fixture.h"
#include "support/other_station.h"
#include "support/printers.h"

#include <gtest/gtest.h>

namespace tavelmor::pages {
namespace {

class AnnexRowsTest : public CompanyTest {
protected:
    const StoredKey key{"2025103", "KdvByn", u'S', {}};
    const AnnexDefinition annex{"Ek12",
                                "7440 Sayılı Kanunun (6/2-a) Maddesi Kapsamındaki İşlemler",
                                {},
                                {{"7440SK_Matrah", "Matrah", adDbl},
                                 {"7440SK_Adet", "Adet", adInt},
                                 {"7440SK_Not", "Not", adStr},
                                 {"7440SK_Vergi", "Vergi", adDbl, true}}};

    /// The one row that the plastic-bag annex fetches for March: its month, count and contribution; none when the
    /// fetch brings no row or more than one.
    QStringList FetchMarchBags(AnnexSheet& sheet)
    {
        LoginAs();
        if (!FetchPlasticBagQuantities(QDate(2025, 3, 1), QDate(2025, 3, 31), sheet) || sheet.RowCount() != 2)
            return {};
        return {sheet.Cell(5, 1), sheet.Cell(6, 1), sheet.Cell(7, 1)};
    }
};

TEST_F(AnnexRowsTest, StoresTheRowsThatHoldAValueWithoutGapsAndReadsThemBackWithTheirSign)
{
    AnnexSheet sheet(4, 5);
    sheet.SetCell(1, 2, "-1.500,25");
    sheet.SetCell(2, 2, "1.200");
    sheet.SetCell(1, 3, "0.0"); // no value
    sheet.SetCell(4, 3, "99");  // only the last column: not stored
    sheet.SetCell(3, 4, "not");
    SaveAnnexRows(key, annex, sheet, {{"OdemeSekli7440", "2"}});
    EXPECT_EQ(Sql("SELECT ALANADI, ALANDEGER, L_YEDEK1 FROM TBLBEYANBASIM WHERE DUZELTMEYAPANKUL = 'Ek12' "
                  "ORDER BY L_YEDEK1, INCKEYNO"),
              "OdemeSekli7440|2|1; 7440SK_Matrah#1|-1500.25|1; 7440SK_Adet#1|1200|1; 7440SK_Not#1||1; "
              "7440SK_Vergi#1||1; 7440SK_Matrah#2||2; 7440SK_Adet#2|0|2; 7440SK_Not#2|not|2; 7440SK_Vergi#2||2");

    const AnnexRows read = LoadAnnexRows(key, annex);
    EXPECT_EQ(read.sheet.RowCount(), 3);
    EXPECT_EQ(read.sheet.Cell(1, 1), "-1500,25");
    EXPECT_EQ(read.sheet.Cell(2, 1), "1200");
    EXPECT_EQ(read.sheet.Cell(3, 2), "not");
    // An amount left empty comes back empty, an "Int" as 0.
    EXPECT_EQ(read.sheet.Cell(4, 1), "");
    EXPECT_EQ(read.sheet.Cell(2, 2), "0");
    EXPECT_EQ(read.sheet.Cell(0, 2), "2");
    ASSERT_EQ(read.header.size(), 1);
    EXPECT_EQ(read.header[0].value, "2");
    EXPECT_EQ(AnnexTotal(key, "Ek12", "%7440SK_Matrah%").ToString(), "-1500.25");

    // Saving again replaces the rows; another unit's and another tax office's rows stay as they are.
    Sql("INSERT INTO TBLBEYANBASIM (BEYANKOD, KAYNAKADI, KAYITTIP, ALANADI, ALANDEGER, ISLETME_KODU, L_YEDEK1, "
        "DUZELTMEYAPANKUL, VDKOD) VALUES ('2025103', 'KdvByn', 'S', '7440SK_Matrah#1', '7', session_unit() + 1, 1, "
        "'Ek12', ''), ('2025103', 'KdvByn', 'S', '7440SK_Matrah#1', '8', session_unit(), 1, 'Ek12', '034')");
    AnnexSheet one(4, 2);
    one.SetCell(1, 1, "10");
    SaveAnnexRows(key, annex, one, {});
    EXPECT_EQ(Sql("SELECT ALANDEGER FROM TBLBEYANBASIM WHERE ALANADI LIKE '7440SK_Matrah%' ORDER BY 1"), "10.0; 7; 8");
}

TEST_F(AnnexRowsTest, KeepsNoRowThatHoldsOnlyWhatTheAnnexWorksOut)
{
    // The athletes' annex works out the tax withheld (column 7) and the tax to refund (the last, column 9) of every
    // row, 0 in one that the user added and never typed into.
    QList<AnnexColumn> columns;
    for (int c = 1; c <= 9; ++c)
        columns << AnnexColumn{QString("S%1").arg(c), QString::number(c), c >= 5 ? adDbl : adStr, c == 7 || c == 9};
    const AnnexDefinition athletes{
        "Ek4",
        "G.V.K. Geçici 72. Madde Kapsamında Yapılan Gelir Vergisi Tevkifat Tutarlarına İlişkin Bildirim",
        {},
        columns};
    AnnexSheet sheet(9, 4);
    sheet.SetCell(1, 1, "12345678901");
    sheet.SetCell(5, 1, "10.000");
    sheet.SetCell(6, 1, "15");
    sheet.SetCell(8, 3, "200"); // the tax paid, typed: a row to keep
    CalculateAnnexCells(athletes, sheet);
    ASSERT_EQ(sheet.Cell(7, 2), "0");
    SaveAnnexRows(key, athletes, sheet, {});
    EXPECT_EQ(Sql("SELECT ALANADI, ALANDEGER FROM TBLBEYANBASIM WHERE DUZELTMEYAPANKUL = 'Ek4' AND "
                  "(ALANADI LIKE 'S7#%' OR ALANADI LIKE 'S8#%') ORDER BY L_YEDEK1, INCKEYNO"),
              "S7#1|1500.0; S8#1|; S7#2|0.0; S8#2|200.0");
}

/// Two stations save one annex at once: the later save replaces the rows of the earlier, which it waited for, instead
/// of leaving both stations' rows, and the page's figures counting both.
TEST_F(AnnexRowsTest, TwoStationsSavingOneAnnexAtOnceLeaveTheRowsOfOne)
{
    AnnexSheet read(4, 3);
    read.SetCell(1, 1, "100");
    read.SetCell(1, 2, "200");
    SaveAnnexRows(key, annex, read, {});
    AnnexSheet here(4, 2);
    here.SetCell(1, 1, "10");
    AnnexSheet there(4, 2);
    there.SetCell(1, 1, "20");
    Transaction saving;
    SaveAnnexRows(key, annex, here, {});
    OtherStation other(database, [&] { SaveAnnexRows(key, annex, there, {}); });
    EXPECT_TRUE(other.Waited());
    saving.Commit();
    EXPECT_EQ(other.Finish(), "");
    EXPECT_EQ(Sql("SELECT ALANADI, ALANDEGER FROM TBLBEYANBASIM WHERE DUZELTMEYAPANKUL = 'Ek12' AND ALANADI LIKE "
                  "'7440SK_Matrah%'"),
              "7440SK_Matrah#1|20.0");
}

/// An annex longer than one statement can bind is stored whole, in inserts whose progress the window shows.
TEST_F(AnnexRowsTest, StoresALongAnnexInSeveralInsertsAndTellsHowFarTheyCame)
{
    constexpr int rows = 10000;
    AnnexSheet sheet(4, rows + 1);
    for (int r = 1; r <= rows; ++r)
        sheet.SetCell(1, r, QString::number(r));
    sheet.SetCell(1, 2, ""); // an empty row is skipped, and still counted
    sheet.SetCell(1, 3, "");
    QList<int> reached;
    SaveAnnexRows(key, annex, sheet, {{"OdemeSekli7440", "1"}}, [&](int row, int of) {
        EXPECT_EQ(of, rows);
        reached << row;
    });
    EXPECT_EQ(Sql("SELECT COUNT(*), MAX(L_YEDEK1) FROM TBLBEYANBASIM WHERE DUZELTMEYAPANKUL = 'Ek12'"),
              QString("%1|%2").arg(1 + (rows - 2) * 4).arg(rows - 2));
    EXPECT_EQ(AnnexTotal(key, "Ek12", "%7440SK_Matrah%").ToString(), QString::number(rows * (rows + 1) / 2 - 5));
    ASSERT_GT(reached.size(), 1);
    EXPECT_TRUE(std::ranges::is_sorted(reached));
    EXPECT_EQ(reached.last(), rows);
}

TEST_F(AnnexRowsTest, LeavesGapsOfStoredRowNumbersAsEmptyRows)
{
    Sql(R"(INSERT INTO TBLBEYANBASIM (BEYANKOD, KAYNAKADI, KAYITTIP, ALANADI, ALANDEGER, ISLETME_KODU, L_YEDEK1,
                                      DUZELTMEYAPANKUL) VALUES
             ('2025103', 'KdvByn', 'S', '7440SK_Matrah#1', '1', session_unit(), 1, 'Ek12'),
             ('2025103', 'KdvByn', 'S', '7440SK_Matrah#2', '2', session_unit(), 2, 'Ek12'),
             ('2025103', 'KdvByn', 'S', '7440SK_Matrah#5', '5', session_unit(), 5, 'Ek12'),
             ('2025103', 'KdvByn', 'S', 'Bilinmeyen#1', 'x', session_unit(), 1, 'Ek12'))");
    const AnnexRows read = LoadAnnexRows(key, annex);
    EXPECT_EQ(read.sheet.RowCount(), 6);
    EXPECT_EQ(read.sheet.Cell(1, 5), "5");
    EXPECT_EQ(read.sheet.Cell(1, 3), "");
}

TEST_F(AnnexRowsTest, RefusesTheFirstCellThatItsColumnOrAnnexDoesNotAllow)
{
    AnnexSheet sheet(4, 3);
    sheet.SetCell(2, 1, "1.200"); // grouped, a whole number
    sheet.SetCell(1, 2, "12,5");
    sheet.SetCell(2, 2, "12,5");
    std::optional<AnnexProblem> problem = CheckAnnexRows(annex, sheet);
    ASSERT_TRUE(problem);
    EXPECT_EQ(std::pair(problem->col, problem->row), std::pair(2, 2));
    EXPECT_TRUE(problem->text.startsWith("Aktif hücredeki değer düzeltilmeli.\r\n")) << problem->text.toStdString();
    sheet.SetCell(2, 2, "");
    sheet.SetCell(1, 1, "abc");
    problem = CheckAnnexRows(annex, sheet);
    ASSERT_TRUE(problem);
    EXPECT_EQ(std::pair(problem->col, problem->row), std::pair(1, 1));
    // An amount of a workbook in another language, its grouping mark after the decimal one, is no amount here; one
    // grouped as the program writes it is.
    sheet.SetCell(1, 1, "1,000.50");
    problem = CheckAnnexRows(annex, sheet);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->text, "Aktif hücredeki değer düzeltilmeli.\r\n1,000.50 bir sayı değil.");
    sheet.SetCell(1, 1, "1.000,50");
    EXPECT_FALSE(CheckAnnexRows(annex, sheet));
    // Nor is one whose point stands where the program's form has no grouping mark, as "1234.56", which the marks
    // dropped would store as 123.456, or a count of "1.5", which would be 15.
    for (const auto& [col, text, kind] : {std::tuple(1, "1234.56", "sayı"), std::tuple(1, "1.5", "sayı"),
                                          std::tuple(1, "12.34.567", "sayı"), std::tuple(2, "1.5", "tam sayı")}) {
        sheet.SetCell(col, 1, text);
        problem = CheckAnnexRows(annex, sheet);
        ASSERT_TRUE(problem) << text;
        EXPECT_EQ(problem->text, QString("Aktif hücredeki değer düzeltilmeli.\r\n%1 bir %2 değil.").arg(text, kind))
            << text;
        sheet.SetCell(col, 1, "");
    }
    sheet.SetCell(1, 1, "-1.234.567,5");
    sheet.SetCell(2, 1, "12.345");
    EXPECT_FALSE(CheckAnnexRows(annex, sheet));
    // A text is kept up to 4.000 characters, Turkish letters as one each; a longer one is told before the database
    // would refuse it in its own words.
    sheet.SetCell(3, 1, QString(4000, u'Ş'));
    EXPECT_FALSE(CheckAnnexRows(annex, sheet));
    sheet.SetCell(3, 1, QString(4001, u'a'));
    problem = CheckAnnexRows(annex, sheet);
    ASSERT_TRUE(problem);
    EXPECT_EQ(std::pair(problem->col, problem->row), std::pair(3, 1));
    EXPECT_EQ(problem->text, "Aktif hücredeki değer düzeltilmeli.\r\nBu alana en fazla 4000 karakter girilebilir.");
    sheet.SetCell(3, 1, "");
    sheet.SetCell(1, 1, "");
    sheet.SetCell(2, 1, "");
    EXPECT_FALSE(CheckAnnexRows(annex, sheet));

    const AnnexDefinition bags{"Ek9",
                               "Plastik Poşete Ait Bilgiler",
                               {},
                               {{"a", "a", adStr}, {"b", "b", adStr}, {"c", "c", adStr}, {"d", "d", adDbl}}};
    AnnexSheet bag(4, 2);
    bag.SetCell(1, 1, "TR");
    bag.SetCell(3, 1, "123456789");
    problem = CheckAnnexRows(bags, bag);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->text,
              "1. satırda Plastik Poşet Temin Edilen Kişinin TCKN/VKN Firmanın Vergi Numarası geçerli değildir.");
    bag.SetCell(3, 1, "1234567890");
    EXPECT_FALSE(CheckAnnexRows(bags, bag));
    // An emptied annex keeps one empty row, which is not stored and so not checked.
    EXPECT_FALSE(CheckAnnexRows(bags, AnnexSheet(4, 2)));

    // The write-off total of the workplaces of the income tax's article 80, a text column, must be an amount.
    QList<AnnexColumn> nine;
    for (int c = 1; c <= 9; ++c)
        nine << AnnexColumn{QString("W%1").arg(c), QString::number(c), adStr};
    const AnnexDefinition workplaces{
        "Ek18", "G.V.K. 80-Bildirim Kapsamında Bulunan İşyerlerine İlişkin Bilgiler", {}, nine};
    AnnexSheet workplace(9, 2);
    workplace.SetCell(2, 1, "S-1");
    workplace.SetCell(9, 1, "abc");
    problem = CheckAnnexRows(workplaces, workplace);
    ASSERT_TRUE(problem);
    EXPECT_EQ(std::pair(problem->col, problem->row), std::pair(9, 1));
    EXPECT_EQ(problem->text, "Terkin Edilecek Tutar Toplamı alanı ondalık sayısal değer olmalıdır.");
    workplace.SetCell(9, 1, "1.500,50");
    EXPECT_FALSE(CheckAnnexRows(workplaces, workplace));

    // Every column but the last is required of a row that holds something; an identity number is whole and long
    // enough.
    struct Case {
        const char* caption;
        QMap<int, QString> row;
        QString message;
    };
    const Case cases[] = {
        {"Yenilenmiş Cep Telefonu Satışlarına İlişkin Bildirim",
         {{1, "1"}},
         "Sütun 2 alanı boş geçilemez, zorunludur."},
        // A row that holds only its last column is kept, and so asked to be complete.
        {"Yenilenmiş Cep Telefonu Satışlarına İlişkin Bildirim",
         {{19, "5"}},
         "Sütun 1 alanı boş geçilemez, zorunludur."},
        {"İSTEĞE BAĞLI TAM TEVKİFAT UYGULANAN İŞLEMLERE AİT BİLDİRİM",
         {{1, "1234567890,5"}},
         "Satıcının T.C. Kimlik Numarası alanı ondalık sayısal değer olmalıdır."},
        {"İSTEĞE BAĞLI TAM TEVKİFAT UYGULANAN İŞLEMLERE AİT BİLDİRİM",
         {{1, "123"}},
         "Satıcının T.C. Kimlik Numarası alanı 11 haneli olmalıdır."},
        // An identity number is digits alone: a sign or an exponent makes a number of it, yet no identity number.
        {"İSTEĞE BAĞLI TAM TEVKİFAT UYGULANAN İŞLEMLERE AİT BİLDİRİM",
         {{1, "+1234567890"}},
         "Satıcının T.C. Kimlik Numarası alanı ondalık sayısal değer olmalıdır."},
        {"İSTEĞE BAĞLI TAM TEVKİFAT UYGULANAN İŞLEMLERE AİT BİLDİRİM",
         {{1, "12345678901"}, {2, "-123456789"}},
         "Satıcının Vergi Kimlik Numarası alanı ondalık sayısal değer olmalıdır."},
        {"İsteğe Bağlı Tam Tevkifat Uygulaması Kapsamındaki İşlemlere Ait Bildirim",
         {{1, "1234567e10"}},
         "Alıcının T.C. Kimlik Numarası alanı ondalık sayısal değer olmalıdır."},
        {"İsteğe Bağlı Tam Tevkifat Uygulaması Kapsamındaki İşlemlere Ait Bildirim",
         {{1, "01234567890"}, {2, "0123456789"}},
         ""},
        {"İsteğe Bağlı Tam Tevkifat Uygulaması Kapsamındaki İşlemlere Ait Bildirim",
         {{1, "12345678901"}, {2, "12"}},
         "Alıcının Vergi Kimlik Numarası alanı 10 haneli olmalıdır."},
        {"Tam ve Kısmi İstisnalara İlişkin Bildirim", {{4, "x"}}, ""},
        {"Tam ve Kısmi İstisnalara İlişkin Bildirim", {{6, "x"}}, "Sütun 1 alanı boş geçilemez, zorunludur."},
        {"Tam Tevkifat Kapsamında İthalat İşlemlerine İlişkin Bilgiler", {}, ""},
        {"Tam Tevkifat Kapsamında İthalat İşlemlerine İlişkin Bilgiler",
         {{1, "1"}, {2, "x"}, {4, "y"}},
         "Sütun 3 alanı boş geçilemez, zorunludur."},
    };
    for (const Case& test : cases) {
        AnnexDefinition annex{"Ek", test.caption, {}, {}};
        AnnexSheet cells(19, 2);
        for (int c = 1; c <= 19; ++c) {
            annex.columns << AnnexColumn{QString("c%1").arg(c), QString("Sütun %1").arg(c), adStr};
            cells.SetCell(c, 0, QString("Sütun %1").arg(c));
        }
        for (auto cell = test.row.cbegin(); cell != test.row.cend(); ++cell)
            cells.SetCell(cell.key(), 1, cell.value());
        const std::optional<AnnexProblem> found = CheckAnnexRows(annex, cells);
        EXPECT_EQ(found ? found->text : QString(), test.message) << test.caption;
    }
}

TEST(AnnexPickLists, AColumnsListShowsTheCodeListsColumnsItsRowNames)
{
    using Columns = QList<std::pair<QString, QString>>;
    const Columns usual;
    const Columns group{{"KOD", "Kod"}, {"ACIKLAMA", "Grup"}};
    const struct {
        QString caption;
        int col;
        QString list;
        Columns columns;
    } cases[] = {
        {"Tam ve Kısmi İstisnalara İlişkin Bildirim",
         1,
         "tvkiIstisnaTuru",
         {{"KOD", "Kod"}, {"ACIKLAMA", "Açıklama"}, {"CYEDEK1", "Madde"}}},
        {"Tam ve Kısmi İstisnalara İlişkin Bildirim", 2, "tvkiBolge", usual},
        {"Tam ve Kısmi İstisnalara İlişkin Bildirim", 5, "tvkiTabiOlduguOran", {{"KOD", "Oran"}}},
        {"Sınai Mülkiyet Haklarında İstisna Tablosu", 1, "patentModelBelge", group},
        {"Sınai Mülkiyet Haklarında İstisna Tablosu", 5, "sinaiIstisnaKazancTurleri", group},
        {"Gelir Geçici Beyanname için Sınai Mülkiyet Haklarında İstisna Tablosu", 1, "patentModelBelge", usual},
        {"G.V.K. 4691-Bildirim Kapsamında Bulunan İşyerlerine İlişkin Bilgiler",
         2,
         "vergidairesi",
         {{"KOD", "Kod"}, {"ACIKLAMA", "Açıklama"}, {"CYEDEK1", "Il"}}},
    };
    for (const auto& c : cases) {
        const std::optional<AnnexPickList> pick = PickListOf(c.caption, {}, {}, c.col);
        ASSERT_TRUE(pick) << c.caption.toStdString() << " " << c.col;
        EXPECT_EQ(pick->list, c.list);
        EXPECT_EQ(pick->columns, c.columns) << c.caption.toStdString() << " " << c.col;
    }
    EXPECT_FALSE(PickListOf("Tam ve Kısmi İstisnalara İlişkin Bildirim", {}, {}, 3));
}

TEST(AnnexChecks, TheResponsibleVatAndTheMinimumWageExemptionsKeepToTheirRules)
{
    EXPECT_EQ(FirstYearOfPeriod("2024/01-2024/03"), 2024);
    EXPECT_EQ(FirstYearOfPeriod("2023.12-2024.02"), 2023);
    EXPECT_EQ(FirstYearOfPeriod("2024/01 - 2024/03"), std::nullopt);
    EXPECT_EQ(FirstYearOfPeriod("2024/1a-2024/03"), std::nullopt);
    EXPECT_EQ(MinimumWageCeiling("DV", 2024, 7)->ToString(), "197.38");
    EXPECT_EQ(MinimumWageCeiling("GV", 2025, 7)->ToString(), "4257.57");
    EXPECT_EQ(MinimumWageCeiling("GV", 2026, 13)->ToString(), "4211.33");
    EXPECT_EQ(MinimumWageCeiling("GV", 2019, 0)->ToString(), "638.01");
    EXPECT_EQ(MinimumWageCeiling("GV", 2024, 13), std::nullopt);
    EXPECT_EQ(MinimumWageCeiling("DV", 2025, 0), std::nullopt);
    EXPECT_EQ(MinimumWageCeiling("GV", 2027, 3)->ToString(), "4211.33");
    EXPECT_EQ(MinimumWageCeiling("DV", 2027, 0)->ToString(), "250.7");

    struct Case {
        const char* caption;
        QMap<int, QString> row;
        bool cleared;
        QString message;
    };
    const char* const responsible = "109-Sorumlu Sıfatıyla Ödenen KDV'ye İlişkin Bildirim";
    const QString offsetRow = "12345678901234567890";
    const Case cases[] = {
        {responsible,
         {{2, "2023/12-2024/01"}, {3, "x"}, {4, "5"}},
         false,
         "2024 Ocak ayından önce bir dönem seçilemez."},
        {responsible,
         {{2, "2024/01 - 2024/02"}},
         false,
         "Dönem formatı yanlıştır. Lütfen `YYYY/AA - YYYY/AA` olarak, "
         "örneğin `2024/01-2024/02` şeklinde giriniz."},
        {responsible,
         {{1, "1"}, {4, "5"}},
         false,
         "`Sorumlu Sıfatıyla Ödenen KDV`nin Ödeme Tarihi / Mahsup Dilekçesinin "
         "Tarihi / Belge Tamamlanma Tarihi` alanı zorunlu bir alandır."},
        {responsible, {{1, "1"}}, true, ""},
        {responsible,
         {{1, "3"}, {5, "x"}, {7, "123"}},
         true,
         "`Mahsuben Ödeme ise İade Talep Dosya No` alanı 20 haneli bir değer olmalıdır."},
        {responsible, {{1, "3"}, {3, "x"}, {4, "5"}, {5, "x"}, {6, "2024/01-2024/02"}, {7, offsetRow}}, false, ""},
        {"SGK Bildirimleri",
         {{32, "1.000"}, {33, "1.001"}},
         false,
         "SİGORTALI ÇALIŞAN BİLGİLERİ tablosunun 1 nolu satırında Asgari Ücret İstisna Gelir Vergisi tutarı;Hesaplanan "
         "Gelir Vergisi tutarı 3.315,7’den küçükse en fazla  Hesaplanan Gelir Vergisi Tutarı  kadar girilebilir."},
        {"SGK Bildirimleri", {{32, "5.000"}, {33, "3.315,70"}, {35, "197,38"}}, false, ""},
        {"SGK Bildirimleri",
         {{35, "197,39"}},
         false,
         "SIGORTALI ÇALIŞAN BİLGİLERİ tablosunun 1 nolu satırında Asgari Ücret İstisna Damga Vergisi tutarı 197,38 den "
         "büyük girilemez."},
    };
    for (const Case& test : cases) {
        AnnexDefinition annex{"Ek", test.caption, {}, {}};
        AnnexSheet cells(36, 2);
        for (int c = 1; c <= 36; ++c)
            annex.columns << AnnexColumn{QString("c%1").arg(c), QString("Sütun %1").arg(c), adStr};
        for (auto cell = test.row.cbegin(); cell != test.row.cend(); ++cell)
            cells.SetCell(cell.key(), 1, cell.value());
        const std::optional<AnnexProblem> found = CheckAnnexRows(annex, cells, {2025, 3, test.cleared});
        EXPECT_EQ(found ? found->text : QString(), test.message)
            << test.caption << " " << test.row.first().toStdString();
    }
}

TEST_F(AnnexRowsTest, TheIncomeStatementTakesEachMainAccountsBalanceOfThePeriod)
{
    Sql(R"(INSERT INTO TBLMUPLAN (HESAP_KODU, AGM, HS_BLKZ, CALIS_TIP, HS_GRKOD, HS_ADI) VALUES
             ('600', 'A', 'G', 'A', '60', 'Yurt içi satışlar'), ('600-01', 'M', 'G', 'A', '60', 'Satış'),
             ('610', 'A', 'G', 'B', '61', 'Satıştan iadeler'), ('610-01', 'M', 'G', 'B', '61', 'İade'),
             ('100', 'A', 'A', 'B', '10', 'Kasa'), ('100-01', 'M', 'A', 'B', '10', 'TL');
           INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO, FISTIP, SUBE_KODU)
             VALUES (2025, 2, '1', 'M', 0), (2025, 3, '2', 'K', 0), (2025, 4, '3', 'M', 0);
           INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR, SUBE_KODU) VALUES
             (2025, 2, '1', 1, '600-01', '2025-02-10', '2', 1000, 0), (2025, 2, '1', 2, '100-01', '2025-02-10', '1', 1000, 0),
             (2025, 2, '1', 3, '600-01', '2025-02-11', '1', 100, 0), (2025, 2, '1', 4, '100-01', '2025-02-11', '2', 100, 0),
             (2025, 2, '1', 5, '610-01', '2025-02-12', '1', 50, 0), (2025, 2, '1', 6, '100-01', '2025-02-12', '2', 50, 0),
             (2025, 3, '2', 1, '600-01', '2025-03-31', '1', 900, 0), (2025, 3, '2', 2, '610-01', '2025-03-31', '2', 50, 0),
             (2025, 3, '2', 3, '100-01', '2025-03-31', '2', 850, 0),
             (2025, 4, '3', 1, '600-01', '2025-04-10', '2', 7, 0), (2025, 4, '3', 2, '100-01', '2025-04-10', '1', 7, 0))");
    // The closing voucher of March brings both to zero: left out, the balances of the period show again, each
    // credit less debit as without a closing.
    QMap<int, Decimal> amounts = IncomeStatementAmounts({.year = 2025, .month = 3, .withoutClosing = true});
    EXPECT_EQ(amounts.value(2), Decimal(900));
    EXPECT_EQ(amounts.value(6), Decimal(-50));
    amounts = IncomeStatementAmounts({.year = 2025, .month = 3, .allBranches = true});
    EXPECT_EQ(amounts.value(2), Decimal());
    amounts = IncomeStatementAmounts({.year = 2025, .month = 2});
    EXPECT_EQ(amounts.value(2), Decimal(900));

    AnnexSheet sheet(3, 54);
    WriteIncomeStatement(amounts, sheet);
    EXPECT_EQ(sheet.Cell(3, 2), "900");
    EXPECT_EQ(sheet.Cell(3, 6), "50");
    EXPECT_TRUE(IncomeStatementAmounts({.year = 2024, .month = 3}).isEmpty());

    // The first quarter on the statement's lines, as the annex shows them from its code list.
    const AnnexDefinition statement{
        "Ek6",
        "Gelir Geçici Beyanname için Gelir Tablosu",
        {},
        {{"Kod", "Kod", adStr}, {"Aciklama", "Açıklama", adStr}, {"Tutar", "Tutar", adDbl}}};
    AnnexRows lines = LoadAnnexRows({"20252010203", "GeciciByn", u'S', {}}, statement);
    ASSERT_EQ(lines.sheet.RowCount(), 54);
    // Without the closing voucher: 600 credited 1,000 and debited 100, 610 debited 50.
    WriteIncomeStatement(IncomeStatementAmounts({.year = 2025, .month = 3, .withoutClosing = true}), lines.sheet);
    CalculateAnnexCells(statement, lines.sheet);
    QStringList shown;
    for (int r = 1; r < lines.sheet.RowCount(); ++r) {
        if (!lines.sheet.Cell(3, r).isEmpty() && lines.sheet.Cell(3, r) != "0")
            shown << lines.sheet.Cell(1, r) + "=" + lines.sheet.Cell(3, r);
    }
    EXPECT_EQ(shown.join(" "),
              "5001=900 5002=900 5005=50 5006=50 5009=850 5015=850 5020=850 5042=850 5050=850 5052=850");
}

TEST_F(AnnexRowsTest, EachWithholdingInvoiceTakesItsOwnCodesRatioOrElseTheParameters)
{
    Sql(R"(INSERT INTO TBLSFATUPRM (SUBE_KODU, FAT_ALTM2_TANIM, TEVKIFATORANIPAY, TEVKIFATORANIPAYDA)
             VALUES (0, 'TEVKİFAT', 7, 10);
           INSERT INTO TBLTEVKIFATKOD (SUBE_KODU, OZELKOD, PAY, PAYDA, I_YEDEK3) VALUES (-1, 'A', 5, 10, '601');
           INSERT INTO PRGOZELPRM (SIRKET_KODU, GRUPKOD, ANAHTAR, DEGER)
             VALUES ('DENEME', 'TAVELMOR', 'KDVBEYAN_TEVKIFATUZERINDENKDV', 'E');
           INSERT INTO TBLFATUIRS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, CARI_ISIM, TARIH, BRUTTUTAR, KDV, FAT_ALTM2, KOD2)
             VALUES (0, '1', 'F1', '120-01', 'Alıcı A.Ş.', '2025-03-05', 1000, 200, -100, 'A'),
                    (0, '1', 'F2', '120-02', 'Beta Ltd.', '2025-03-06', 500, 100, -70, NULL),
                    (0, '1', 'F3', '120-02', 'Beta Ltd.', '2025-03-07', 500, 100, 0, NULL),
                    (0, '1', 'F4', '120-02', 'Beta Ltd.', '2025-04-07', 500, 100, -70, NULL))");
    LoginAs();
    AnnexSheet sheet(11, 2);
    ASSERT_TRUE(FetchWithholdingInvoices(false, QDate(2025, 3, 1), QDate(2025, 3, 31), sheet));
    ASSERT_EQ(sheet.RowCount(), 3);
    const auto row = [&](int r) {
        QStringList cells;
        for (const int c : {3, 5, 6, 7, 9, 10, 11})
            cells << sheet.Cell(c, r);
        return cells.join(u'|');
    };
    EXPECT_EQ(row(1), "Alıcı A.Ş.|F1|601|1.000,00|200,00|5/10|100,00");
    // The second has no code: the parameters' ratio, not the first invoice's.
    EXPECT_EQ(row(2), "Beta Ltd.|F2||500,00|100,00|7/10|70,00");
    // Without the withholding sub-total nothing comes.
    Sql("UPDATE TBLSFATUPRM SET FAT_ALTM2_TANIM = 'İSKONTO'");
    EXPECT_FALSE(FetchWithholdingInvoices(false, QDate(2025, 3, 1), QDate(2025, 3, 31), sheet));
}

TEST_F(AnnexRowsTest, AReturnIsNoneOfTheWithholdingInvoices)
{
    // March's sale and purchase with a withholding, and a return of each that carries the withholding it returns.
    Sql(R"(INSERT INTO TBLSFATUPRM (SUBE_KODU, FAT_ALTM2_TANIM, TEVKIFATORANIPAY, TEVKIFATORANIPAYDA)
             VALUES (0, 'TEVKİFAT', 9, 10);
           INSERT INTO TBLAFATUPRM (SUBE_KODU, FAT_ALTM2_TANIM, TEVKIFATORANIPAY, TEVKIFATORANIPAYDA)
             VALUES (0, 'TEVKİFAT', 9, 10);
           INSERT INTO TBLFATUIRS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, CARI_ISIM, TARIH, TIPI, BRUTTUTAR, KDV, FAT_ALTM2)
             VALUES (0, '1', 'S1', '120-01', 'Alıcı A.Ş.', '2025-03-05', 1, 1000, 200, -180),
                    (0, '2', 'R1', '120-01', 'Alıcı A.Ş.', '2025-03-20', 4, 500, 100, -90),
                    (0, '2', 'A1', '320-01', 'Satıcı Ltd.', '2025-03-06', 2, 2000, 400, -360),
                    (0, '1', 'R2', '320-01', 'Satıcı Ltd.', '2025-03-21', 5, 100, 20, -18))");
    AnnexSheet sheet(11, 2);
    ASSERT_TRUE(FetchWithholdingInvoices(false, QDate(2025, 3, 1), QDate(2025, 3, 31), sheet));
    EXPECT_EQ(sheet.RowCount(), 2);
    EXPECT_EQ(sheet.Cell(5, 1), "S1");
    ASSERT_TRUE(FetchWithholdingInvoices(true, QDate(2025, 3, 1), QDate(2025, 3, 31), sheet));
    EXPECT_EQ(sheet.RowCount(), 2);
    EXPECT_EQ(sheet.Cell(10, 1), "360,00");
}

TEST_F(AnnexRowsTest, AWithholdingInvoiceTakesNoLinesOfAnotherBranchsInvoiceOfItsNumber)
{
    // The head office and its branch 1 both numbered a sale to the same customer F1: branch 1's line, withholding
    // and rate are its own invoice's. A line of branch 2, which has no invoice F1, stays the invoice's, as a dispatch
    // note's does.
    Sql(R"(INSERT INTO TBLSUBELER (SUBE_KODU, ISLETME_KODU, UNVAN) VALUES (1, 1, 'Şube'), (2, 1, 'Depo');
           INSERT INTO TBLSFATUPRM (SUBE_KODU, FAT_ALTM2_TANIM, TEVKIFATORANIPAY, TEVKIFATORANIPAYDA)
             VALUES (0, 'TEVKİFAT', 9, 10);
           INSERT INTO PRGOZELPRM (SIRKET_KODU, GRUPKOD, ANAHTAR, DEGER)
             VALUES ('DENEME', 'TAVELMOR', 'KDVBEYAN_TEVKIFATUZERINDENKDV', 'E');
           INSERT INTO TBLFATUIRS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, CARI_ISIM, TARIH, BRUTTUTAR, KDV, FAT_ALTM2)
             VALUES (0, '1', 'F1', '120-01', 'Alıcı A.Ş.', '2025-03-05', 1300, 200, -99),
                    (1, '1', 'F1', '120-01', 'Alıcı A.Ş.', '2025-03-08', 3000, 600, -300);
           INSERT INTO TBLSTHAR (INCKEYNO, SUBE_KODU, STOK_KODU, FISNO, STHAR_FTIRSIP, STHAR_ACIKLAMA, STHAR_NF,
                                 STHAR_GCMIK, STHAR_KDV)
             VALUES (9101, 0, 'S', 'F1', '1', '120-01', 1000, 1, 10), (9102, 1, 'S', 'F1', '1', '120-01', 3000, 1, 20),
                    (9103, 2, 'S', 'F1', '1', '120-01', 300, 1, 10);
           INSERT INTO TBLKALEMDETAY (REFINCKEYNO, TABLOTIPI, STHAR_TEVKIFAT, F_YEDEK1, F_YEDEK2)
             VALUES (9101, '1', -90, 9, 10), (9102, '1', -300, 5, 10), (9103, '1', 0, 0, 0))");
    LoginAs();
    AnnexSheet sheet(11, 2);
    ASSERT_TRUE(FetchWithholdingInvoices(false, QDate(2025, 3, 1), QDate(2025, 3, 31), sheet));
    ASSERT_EQ(sheet.RowCount(), 2);
    // The base 1.300 less the line of 300 without a withholding; 90 withheld at 9/10 stand for VAT of 100.
    QStringList cells;
    for (const int c : {5, 7, 8, 9, 10, 11})
        cells << sheet.Cell(c, 1);
    EXPECT_EQ(cells.join(u'|'), "F1|1.000,00|10|100,00|9/10|90,00");
}

TEST_F(AnnexRowsTest, AWithholdingAtTheFootAloneIsOfTheWholeInvoiceThoughEachLineHasADetail)
{
    // M1, a purchase of 12,500 less a discount of 500, has its 1,200 withheld at its foot alone; both its lines carry
    // a detail without a withholding, as an exemption or a dispatch leaves one. Its base is its net 12,000, as without
    // details, where taking out every line left 12,000 - 12,500. M2 withholds on one line of two: the other leaves.
    Sql(R"(INSERT INTO TBLAFATUPRM (SUBE_KODU, FAT_ALTM2_TANIM, TEVKIFATORANIPAY, TEVKIFATORANIPAYDA)
             VALUES (0, 'TEVKİFAT', 5, 10);
           INSERT INTO TBLFATUIRS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, CARI_ISIM, TARIH, BRUTTUTAR, GEN_ISK1T, KDV,
                                   FAT_ALTM2)
             VALUES (0, '2', 'M1', '320-01', 'Satıcı Ltd.', '2025-03-20', 12500, 500, 2400, -1200),
                    (0, '2', 'M2', '320-01', 'Satıcı Ltd.', '2025-03-21', 3000, 0, 600, -200);
           INSERT INTO TBLSTHAR (INCKEYNO, SUBE_KODU, STOK_KODU, FISNO, STHAR_FTIRSIP, STHAR_ACIKLAMA, STHAR_NF,
                                 STHAR_GCMIK, STHAR_KDV)
             VALUES (9201, 0, 'S', 'M1', '2', '320-01', 10000, 1, 20), (9202, 0, 'S', 'M1', '2', '320-01', 1250, 2, 20),
                    (9203, 0, 'S', 'M2', '2', '320-01', 2000, 1, 20), (9204, 0, 'S', 'M2', '2', '320-01', 1000, 1, 20);
           INSERT INTO TBLKALEMDETAY (REFINCKEYNO, TABLOTIPI, STHAR_TEVKIFAT, F_YEDEK1, F_YEDEK2)
             VALUES (9201, '1', 0, 0, 0), (9202, '1', 0, 0, 0), (9203, '1', -200, 5, 10), (9204, '1', 0, 0, 0))");
    LoginAs();
    AnnexSheet sheet(11, 2);
    ASSERT_TRUE(FetchWithholdingInvoices(true, QDate(2025, 3, 1), QDate(2025, 3, 31), sheet));
    ASSERT_EQ(sheet.RowCount(), 3);
    EXPECT_EQ(sheet.Cell(7, 1) + '|' + sheet.Cell(10, 1), "12.000,00|1.200,00");
    EXPECT_EQ(sheet.Cell(7, 2) + '|' + sheet.Cell(10, 2), "2.000,00|200,00");
}

TEST_F(AnnexRowsTest, TheProducerReceiptsOfThePeriodAreARowEach)
{
    Sql(R"(INSERT INTO TBLMUSTAHSI (SUBE_KODU, FATIRS_NO, TARIH, CARI_SOYAD, CARI_ISIM, TCNO, ODEME_TURU, BRUTTUTAR, STOPAJ)
             VALUES (0, 'M1', '2025-03-03', 'Yılmaz', 'Ali', '12345678901', '1', 1000, 20),
                    (0, 'M2', '2025-04-03', 'Kaya', 'Ayşe', '10987654321', '1', 500, 10))");
    AnnexSheet sheet(11, 4);
    sheet.SetCell(1, 3, "earlier");
    FetchProducerReceipts(QDate(2025, 3, 1), QDate(2025, 3, 31), sheet);
    ASSERT_EQ(sheet.RowCount(), 2);
    QStringList cells;
    for (int c = 1; c <= 11; ++c)
        cells << sheet.Cell(c, 1);
    EXPECT_EQ(cells.join(u'|'), "Yılmaz|Ali|||12345678901|1|1.000|2|03.03.2025|M1|20");
    FetchProducerReceipts(QDate(2025, 6, 1), QDate(2025, 6, 30), sheet);
    EXPECT_EQ(sheet.RowCount(), 2);
    EXPECT_EQ(sheet.Cell(1, 1), "");
}

TEST_F(AnnexRowsTest, ThePlasticBagsAreTheMarkedItemsThatLeftStockInEachMonthOfThePeriod)
{
    Sql(R"(INSERT INTO TBLSTSABIT (STOK_KODU, STOK_ADI) VALUES ('P1', 'Poşet'), ('P2', 'Büyük poşet'), ('K1', 'Koli');
           INSERT INTO TBLSTSABITEK (STOK_KODU, KULL1S, KULL3S) VALUES ('P1', 'P', NULL), ('P2', NULL, 'P'), ('K1', 'P', 'X');
           INSERT INTO TBLSTHAR (STOK_KODU, STHAR_GCMIK, STHAR_TARIH, SUBE_KODU) VALUES
             ('P2', 100, '2025-01-05', 0), ('P2', 20, '2025-01-20', 0), ('P2', 7, '2025-03-02', 0),
             ('K1', 50, '2025-02-01', 0), ('P2', 999, '2025-04-01', 0), ('P1', 5, '2025-02-01', 0))");
    AnnexSheet sheet(7, 3);
    sheet.SetCell(1, 2, "earlier");
    // Without the packaging application nothing is fetched.
    EXPECT_FALSE(FetchPlasticBagQuantities(QDate(2025, 1, 1), QDate(2025, 3, 31), sheet));
    Sql(R"(INSERT INTO PRGOZELPRM (SIRKET_KODU, GRUPKOD, ANAHTAR, DEGER) VALUES ('DENEME', 'FATURA', 'AMBALAJUYGULAMASI', '3'))");
    LoginAs();
    EXPECT_EQ(GetPackagingMarkField(), "kull3s");
    ASSERT_TRUE(FetchPlasticBagQuantities(QDate(2025, 1, 1), QDate(2025, 3, 31), sheet));
    EXPECT_EQ(sheet.RowCount(), 3);
    EXPECT_EQ(QStringList({sheet.Cell(1, 1), sheet.Cell(5, 1), sheet.Cell(6, 1), sheet.Cell(7, 1), sheet.Cell(5, 2),
                           sheet.Cell(6, 2), sheet.Cell(7, 2)}),
              QStringList({"", "1", "120", "103,2", "3", "7", "6,02"}));
    // No movement in the period leaves the rows as they were.
    EXPECT_FALSE(FetchPlasticBagQuantities(QDate(2025, 6, 1), QDate(2025, 6, 30), sheet));
    EXPECT_EQ(sheet.Cell(6, 1), "120");

    Sql("UPDATE PRGOZELPRM SET DEGER = '9' WHERE ANAHTAR = 'AMBALAJUYGULAMASI'");
    LoginAs();
    EXPECT_EQ(GetPackagingMarkField(), "kull1s");
    Sql("UPDATE PRGOZELPRM SET DEGER = 'iki' WHERE ANAHTAR = 'AMBALAJUYGULAMASI'");
    LoginAs();
    // The user is told in the program's words which parameter holds what.
    try {
        FetchPlasticBagQuantities(QDate(2025, 1, 1), QDate(2025, 3, 31), sheet);
        ADD_FAILURE() << "a mark field that is no number was taken";
    } catch (const EConvertError& error) {
        EXPECT_EQ(error.Message,
                  "FATURA/AMBALAJUYGULAMASI özel parametresinin değeri ('iki') geçerli bir tam sayı değil.");
    }
    EXPECT_EQ(sheet.Cell(6, 1), "120");
}

TEST_F(AnnexRowsTest, BagsBroughtIntoStockAreNoneOfThoseThatLeftIt)
{
    // March: 5,000 bags bought, 1,200 and 300 given out with sales and 40 more bought; April's are not counted.
    Sql(R"(INSERT INTO TBLSTSABIT (STOK_KODU, STOK_ADI) VALUES ('P1', 'Poşet');
           INSERT INTO TBLSTSABITEK (STOK_KODU, KULL1S) VALUES ('P1', 'P');
           INSERT INTO TBLSTHAR (STOK_KODU, STHAR_GCKOD, STHAR_GCMIK, STHAR_TARIH, SUBE_KODU) VALUES
             ('P1', 'G', 5000, '2025-03-01', 0), ('P1', 'C', 1200, '2025-03-10', 0), ('P1', 'C', 300, '2025-03-20', 0),
             ('P1', 'G', 40, '2025-03-21', 0), ('P1', 'C', 77, '2025-04-02', 0);
           INSERT INTO PRGOZELPRM (SIRKET_KODU, GRUPKOD, ANAHTAR, DEGER) VALUES ('DENEME', 'FATURA', 'AMBALAJUYGULAMASI', '1'))");
    AnnexSheet sheet(7, 2);
    EXPECT_EQ(FetchMarchBags(sheet), QStringList({"3", "1.500", "1.290"}));
    // A month in which bags only came in has nothing to declare, and leaves the rows as they were.
    Sql("UPDATE TBLSTHAR SET STHAR_TARIH = '2025-05-01' WHERE STHAR_GCKOD = 'C'");
    EXPECT_FALSE(FetchPlasticBagQuantities(QDate(2025, 3, 1), QDate(2025, 3, 31), sheet));
    EXPECT_EQ(sheet.Cell(6, 1), "1.500");
}

TEST_F(AnnexRowsTest, AQuarterAcrossTheYearsEndListsItsMonthsByTheirNumber)
{
    // December's 10 bags and January's 20 given out: the rows come by the month's number, January's before December's,
    // each month written as its bare number.
    Sql(R"(INSERT INTO TBLSTSABIT (STOK_KODU, STOK_ADI) VALUES ('P1', 'Poşet');
           INSERT INTO TBLSTSABITEK (STOK_KODU, KULL1S) VALUES ('P1', 'P');
           INSERT INTO TBLSTHAR (STOK_KODU, STHAR_GCKOD, STHAR_GCMIK, STHAR_TARIH, SUBE_KODU) VALUES
             ('P1', 'C', 10, '2024-12-15', 0), ('P1', 'C', 20, '2025-01-10', 0);
           INSERT INTO PRGOZELPRM (SIRKET_KODU, GRUPKOD, ANAHTAR, DEGER) VALUES ('DENEME', 'FATURA', 'AMBALAJUYGULAMASI', '1'))");
    LoginAs();
    AnnexSheet sheet(7, 2);
    ASSERT_TRUE(FetchPlasticBagQuantities(QDate(2024, 12, 1), QDate(2025, 2, 28), sheet));
    ASSERT_EQ(sheet.RowCount(), 3);
    EXPECT_EQ(QStringList({sheet.Cell(5, 1), sheet.Cell(6, 1), sheet.Cell(7, 1), sheet.Cell(5, 2), sheet.Cell(6, 2),
                           sheet.Cell(7, 2)}),
              QStringList({"1", "20", "17,2", "12", "10", "8,6"}));
}

TEST_F(AnnexRowsTest, AMonthsBagsInPartsAreDeclaredAsTheWholeCountAndOweForIt)
{
    // March's 1.200,3 and 0,1 bags given out are declared as 1.200, and April's 12,5 as 13, each owing for the count
    // that its row declares, as a count typed into the row does.
    Sql(R"(INSERT INTO TBLSTSABIT (STOK_KODU, STOK_ADI) VALUES ('P1', 'Poşet');
           INSERT INTO TBLSTSABITEK (STOK_KODU, KULL1S) VALUES ('P1', 'P');
           INSERT INTO TBLSTHAR (STOK_KODU, STHAR_GCKOD, STHAR_GCMIK, STHAR_TARIH, SUBE_KODU) VALUES
             ('P1', 'C', 1200.3, '2025-03-10', 0), ('P1', 'C', 0.1, '2025-03-11', 0), ('P1', 'C', 12.5, '2025-04-02', 0);
           INSERT INTO PRGOZELPRM (SIRKET_KODU, GRUPKOD, ANAHTAR, DEGER) VALUES ('DENEME', 'FATURA', 'AMBALAJUYGULAMASI', '1'))");
    AnnexSheet sheet(7, 2);
    EXPECT_EQ(FetchMarchBags(sheet), QStringList({"3", "1.200", "1.032"}));
    ASSERT_TRUE(FetchPlasticBagQuantities(QDate(2025, 4, 1), QDate(2025, 4, 30), sheet));
    EXPECT_EQ(QStringList({sheet.Cell(6, 1), sheet.Cell(7, 1)}), QStringList({"13", "11,18"}));
}

TEST_F(AnnexRowsTest, BagsMovedBetweenWarehousesOrBranchesHaveNotLeftStock)
{
    // March: 1,200 sold, 2,000 moved to the second warehouse and 300 to the İzmir branch, 40 issued for the shop's
    // own use by a warehouse slip; a transfer's exit is marked "D" (within the branch) or blank, a slip's "X".
    Sql(R"(INSERT INTO TBLSTSABIT (STOK_KODU, STOK_ADI) VALUES ('P1', 'Poşet');
           INSERT INTO TBLSTSABITEK (STOK_KODU, KULL1S) VALUES ('P1', 'P');
           INSERT INTO TBLSTHAR (STOK_KODU, STHAR_FTIRSIP, STHAR_GCKOD, C_YEDEK6, DEPO_KODU, I_YEDEK8, STHAR_GCMIK,
                                 STHAR_TARIH, SUBE_KODU) VALUES
             ('P1', '1', 'C', NULL, 1, NULL, 1200, '2025-03-10', 0),
             ('P1', '8', 'C', 'D', 1, 2, 2000, '2025-03-12', 0), ('P1', '9', 'G', 'D', 2, 1, 2000, '2025-03-12', 0),
             ('P1', '8', 'C', ' ', 1, 0, 300, '2025-03-14', 0), ('P1', '8', 'C', NULL, 1, 0, 5, '2025-03-15', 0),
             ('P1', '8', 'C', 'X', 1, NULL, 40, '2025-03-18', 0);
           INSERT INTO PRGOZELPRM (SIRKET_KODU, GRUPKOD, ANAHTAR, DEGER) VALUES ('DENEME', 'FATURA', 'AMBALAJUYGULAMASI', '1'))");
    AnnexSheet sheet(7, 2);
    EXPECT_EQ(FetchMarchBags(sheet), QStringList({"3", "1.240", "1.066,4"}));
}

} // namespace
} // namespace tavelmor::pages
