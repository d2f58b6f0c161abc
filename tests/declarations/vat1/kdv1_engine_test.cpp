/*
 * Checks the lookup lists that the engine hands out by name: their headers, row counts and key
 * order, the text shown for a code, and whether a code belongs to a list. GetRehber gives the
 * table itself, while the display, field and validation calls take a list name and a code and do
 * the search. Expected texts and counts are written out here, so a change to a list's data has to
 * be made in these tables as well.
 */
#include "declarations/framework/lookup_keys.h"
#include "declarations/vat1/kdv1_engine.h"
#include "support/printers.h"

#include <gtest/gtest.h>

namespace tavelmor {
namespace {

TEST(Kdv1Engine, EveryListReadsWithItsHeaderAndRowCount)
{
    struct Expected {
        const char* name;
        // The name that the table itself carries. For a suffixed edition it is the plain name, so
        // digerIslemler45 reports digerIslemler and the table's Name cannot be used to fetch that
        // edition again.
        const char* ownName;
        int displayColumn, width, height, columns, rows;
    };
    const Expected lists[] = {
        {"oranlar", "oranlar", 1, 600, 400, 1, 3},
        {"tevkifatOranlari", "tevkifatOranlari", 1, 400, 250, 1, 6},
        {"kismiistisnalar", "kismiistisnalar", 2, 1000, 800, 3, 39},
        {"tamistisnalar", "tamistisnalar", 2, 1000, 800, 3, 42},
        {"istegeBagliTamIstisnalar", "istegeBagliTamIstisnalar", 2, 1000, 800, 3, 25},
        {"digeriadeler", "digeriadeler", 2, 1000, 800, 3, 36},
        {"iadeHakkiDoguranIslemler", "iadeHakkiDoguranIslemler", 1, 400, 250, 3, 35},
        {"digerIslemler45", "digerIslemler", 1, 800, 400, 2, 10},
        {"kismiTevkifatUygulananIslemTurleri", "kismiTevkifatUygulananIslemTurleri", 1, 1000, 400, 3, 27},
        {"istegeBagliTevkifatUygulananIslemTurleri", "istegeBagliTevkifatUygulananIslemTurleri", 1, 1000, 500, 2, 25},
        {"kismiSatisBelgeTur", "kismiSatisBelgeTur", 1, 400, 250, 2, 3},
        {"ozelMatrahSekliTespitIslemTurleri", "ozelMatrahSekliTespitIslemTurleri", 1, 400, 250, 2, 11},
        {"ozelMatrahSekliTespitIslemTurleri42", "ozelMatrahSekliTespitIslemTurleri", 1, 400, 250, 2, 14},
        {"ozelMatrahSekliTespitIslemTurleri44", "ozelMatrahSekliTespitIslemTurleri", 1, 400, 250, 2, 13},
        {"kismiTevkifatIslemler", "kismiTevkifatIslemler", 1, 400, 250, 2, 27},
        {"faturaTurleri", "faturaTurleri", 1, 400, 250, 2, 5},
        {"ozelMatrahBildirimTurleri", "ozelMatrahBildirimTurleri", 1, 500, 250, 2, 2},
    };
    TKDV1BeyannamesiEngine engine("000000000000001");
    for (const Expected& list : lists) {
        SCOPED_TRACE(list.name);
        const TBynRehber* table = engine.GetRehber(list.name);
        // ASSERT_NE leaves the test on a null table, because the lines below dereference it.
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->Name, list.ownName);
        // Comparing tuples checks the three header numbers in one go and prints them together when
        // one differs.
        EXPECT_EQ(std::tuple(table->DisplayColumnIndex, table->Width, table->Height),
                  std::tuple(list.displayColumn, list.width, list.height));
        EXPECT_EQ(table->Columns.Count(), list.columns);
        EXPECT_EQ(table->Rows.Count(), list.rows);
        for (const TBynRehColumn& column : table->Columns)
            EXPECT_EQ(std::tuple(column.FieldType, column.Alignment), std::tuple(ftString, taLeftJustify));
    }
    // Every one of the 35 lists reads; a file that does not hold what its catalogue line says raises.
    const QStringList names = Kdv1RehberAdlari();
    // The loop below visits only the names that the catalogue reports, so it could not notice a
    // lost one. The fixed count does, and has to follow when a list is added or removed.
    EXPECT_EQ(names.size(), 35);
    for (const QString& name : names)
        EXPECT_NE(engine.GetRehber(name), nullptr) << name.toStdString();
}

// Both editions report the same Name, yet they are separate tables with different keys, and the
// requested name alone decides which one comes back. Keys gives the stored order, which is not
// numeric: 12 to 15 stand before 9 in the later edition.
TEST(Kdv1Engine, SuffixedEditionsStandBesideThePlainLists)
{
    TKDV1BeyannamesiEngine engine("000000000000001");
    const TBynRehber* reasons45 = engine.GetRehber("indirimNedenleri45");
    ASSERT_NE(reasons45, nullptr);
    EXPECT_EQ(reasons45->Name, "indirimNedenleri");
    EXPECT_EQ(Keys(*reasons45), QStringList({"1", "2", "12", "13", "14", "15", "9", "10", "11"}));
    const TBynRehber* reasons = engine.GetRehber("indirimNedenleri");
    ASSERT_NE(reasons, nullptr);
    EXPECT_NE(reasons, reasons45);
    EXPECT_EQ(Keys(*reasons), QStringList({"1", "2", "5", "6", "9", "10", "11"}));
    // Names are matched with their exact case; a name that differs only in case finds no list and
    // gives null.
    EXPECT_EQ(engine.GetRehber("indirimnedenleri"), nullptr);

    // Editions made of an earlier one's rows keep them in order, with their own closing rows.
    EXPECT_EQ(Keys(*engine.GetRehber("digerIslemler45")).mid(5), QStringList({"550", "507", "508", "509", "510"}));
    // One code may read differently from edition to edition, so a code's text has to be looked up
    // in the edition that the return's version uses.
    EXPECT_EQ(engine.GetRehberDisplayValue("ozelMatrahSekliTespitIslemTurleri", "1011"),
              "Şans Oyunları, Profesyonel Gösteriler ve Açık Artırmalar");
    EXPECT_EQ(engine.GetRehberDisplayValue("ozelMatrahSekliTespitIslemTurleri44", "1011"), "Şans Oyunları");
    EXPECT_EQ(Keys(*engine.GetRehber("ozelMatrahSekliTespitIslemTurleri44")).last(), "1013");
    EXPECT_EQ(Keys(*engine.GetRehber("kismiSatisBelgeTur")), QStringList({"1", "2", "3"}));
}

TEST(Kdv1Engine, CodesShowTheirDisplayCellAndOtherCells)
{
    struct Case {
        const char* list;
        const char* code;
        const char* field; // empty: the display text
        const char* expected;
    };
    // A code that the list holds with an empty cell gives empty text, as 350 does, whereas a code
    // that the list lacks gives the code back, as 203 does. Texts are compared exactly, so the two
    // blanks in the cell of 340 and the trailing blank of 506 belong to the data.
    const Case cases[] = {
        {"oranlar", "10", "", "10"},
        {"kismiistisnalar", "250", "", "Diğerleri"},
        {"kismiistisnalar", "250", "Madde", ""},
        {"kismiistisnalar", "226", "",
         "Özel Okullar, Üniversite ve Yüksekokullar Tarafından Verilen Bedelsiz Eğitim ve Öğretim Hizmetleri"},
        {"kismiistisnalar", "229", "Madde", "17/2-b"},
        {"tamistisnalar", "340", "Madde", "Geçici  42"},
        {"ulusalGuvenlikKuruluslari", "8150344988", "", "İçişleri Bakanlığı"},
        {"ulusalGuvenlikKuruluslari", "8150344988", "VKNO", "8150344988"},
        {"kismiTevkifatUygulananIslemTurleri", "602", "Oran", "9/10"},
        {"kismiTevkifatUygulananIslemTurleri", "624", "Oran", "2/10"},
        {"kismiTevkifatUygulananIslemTurleri", "626", "Oran", "2/10"},
        {"tamTevkifatUygulananIslemler", "816", "",
         "Hurda Metalden Elde Edilen Külçe Teslimleri[KDVGUT-(I/C-2.1.3.3.1)]"},
        {"istegeBagliTevkifatUygulananIslemTurleri", "816", "",
         "Hurda Metalden Elde Edilen Külçe Teslimleri[KDVGUT-(I/C-2.1.3.3.1)]"},
        {"iadeHakkiDoguranIslemler", "301", "", "11/1-a"},
        {"iadeHakkiDoguranIslemler", "350", "", ""},
        {"digerIslemler", "506", "", "Kur Farkı / Yuvarlama Farkı Nedeniyle Oluşan KDV "},
        // The code itself where the list lacks it.
        {"kismiistisnalar", "203", "", "203"},
    };
    TKDV1BeyannamesiEngine engine("000000000000001");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.list) + " " + c.code);
        // An empty field name selects the display text; otherwise the named column is read.
        EXPECT_EQ(*c.field ? engine.GetRehberFieldValue(c.list, c.code, c.field)
                           : engine.GetRehberDisplayValue(c.list, c.code),
                  QString(c.expected));
    }
    // Code 203 was displayed as itself above although it is no member, so getting a text back does
    // not prove that a code is valid. Only this call tells.
    EXPECT_FALSE(engine.ValidateRehberValue("kismiistisnalar", "203"));
    EXPECT_FALSE(engine.ValidateRehberValue("digeriadeler", "407"));
    // The neighbouring codes 417 and 418 mark where this list begins to accept.
    EXPECT_FALSE(engine.ValidateRehberValue("kismiTevkifatIslemler", "417"));
    EXPECT_TRUE(engine.ValidateRehberValue("kismiTevkifatIslemler", "418"));
}

TEST(Kdv1Engine, PickersSortByCodeAndSharedNamesAreTheSharedLists)
{
    TKDV1BeyannamesiEngine engine("000000000000001");
    // Stored order and picker order differ here. The stored keys begin with 1100, as sorting them
    // as text would, while the picker compares the codes as numbers and so puts 701 and 702 first.
    EXPECT_EQ(Keys(*engine.GetRehber("tevkifatUygulanmayanIslemTuru")), QStringList({"1100", "1101", "701", "702"}));
    EXPECT_EQ(PickerOrder(*engine.GetRehber("tevkifatUygulanmayanIslemTuru")),
              QStringList({"701", "702", "1100", "1101"}));
    const QStringList refunds = PickerOrder(*engine.GetRehber("iadeHakkiDoguranIslemler"));
    EXPECT_EQ(refunds.first(), "301");
    EXPECT_EQ(refunds.last(), "450");
    // The free zones keep the authority's order, which is not that of their codes.
    EXPECT_EQ(Keys(*engine.GetRehber("tKBolgeler")).mid(2, 2), QStringList({"10003", "10022"}));

    // Codes are text, and their leading zeros are part of the key, as in 001103 and 03.
    EXPECT_EQ(engine.GetRehberDisplayValue("vergiDaireleri", "001103"), "FEKE MAL MÜDÜRLÜGÜ");
    EXPECT_EQ(engine.GetRehberDisplayValue("ayRehber", "03"), "Mart");
}

} // namespace
} // namespace tavelmor
