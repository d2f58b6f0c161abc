/*
 * Checks the lookup tables that SharedLookup hands out by name, and the LookupCatalogue class that
 * reads such tables from tab-separated files. The first three tests compare the shared lists with
 * expected values held here: layout and row counts, the text shown for a code, and the order by
 * code. The later tests share a fixture that writes a small catalogue and its list into a
 * temporary folder; some overwrite those files before constructing a LookupCatalogue, to check
 * patches and refused input.
 */
#include "declarations/lookups/shared_lookups.h"

#include "declarations/framework/lookup_catalogue.h"
#include "platform/turkish_text.h"
#include "support/printers.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tavelmor {
namespace {

/// How a list is shown; editions of one list share it.
struct Layout {
    // The name the table reports, which need not be the key it is asked for by:
    // "vergiDaireleriYeni" yields a table named "vergiDaireleri".
    const char* name;
    const char* caption;
    // displayColumn counts from zero: 2 in kVergiDaireleri is "Ad", the text that GetDisplayValue
    // returns.
    int displayColumn, width, height;
    QStringList columns;
    QList<int> widths;
};

const Layout kVergiDaireleri{"vergiDaireleri", "", 2, 700, 600, {"Kod", "İl", "Ad"}, {100, 100, 500}};
const Layout kIlIlce{"ilIlce", "", 1, 500, 500, {"Kod", "Açıklama"}, {100, 400}};
const Layout kIlIlceYeni{"ililceleryeni", "", 1, 500, 500, {"Kod", "Açıklama"}, {100, 400}};
const Layout kUlkeKodlari{"ulkekodlari", "", 1, 600, 800, {"Kod", "Açıklama"}, {100, 500}};
const Layout kAyRehber{"ayRehber", "", 1, 300, 400, {"Kod", "Açıklama"}, {75, 225}};
const Layout kTicaretSicil{
    "ticaretSicilMudurlukleri", "Ticaret Sicil Müdürlükleri Rehberi", 1, 800, 500, {"Kod", "Açıklama"}, {0, 0}};
const Layout kTeknolojiBolgeleri{
    "teknolojiBolgeleri", "Teknoloji Bölgeleri Rehberi", 1, 800, 500, {"Kod", "Ad", "İl"}, {0, 0, 0}};

struct Shape {
    const char* key;
    const Layout& layout;
    int rows;
    // Codes of the first and last rows in list order, not the lowest and highest:
    // vergiDaireleriYeni starts at 055254 and ends at 001254.
    const char* firstCode;
    const char* lastCode;
};

// The order of the entries counts, because their keys are compared as a list with
// SharedLookupNames(). A new entry or a changed row count also changes the total of 4926 checked
// at the end of the first test.
const Shape kCatalogue[] = {
    {"vergiDaireleri", kVergiDaireleri, 1054, "001103", "081261"},
    {"vergiDaireleriYeni", kVergiDaireleri, 1053, "055254", "001254"},
    {"ilIlce", kIlIlce, 998, "01012", "04230"},
    {"ililceleryeni", kIlIlceYeni, 997, "1757", "1741"},
    {"ulkekodlari", kUlkeKodlari, 259, "013", "382"},
    {"ayRehber", kAyRehber, 12, "01", "12"},
    {"ticaretSicilMudurlukleri", kTicaretSicil, 239, "2000", "9999"},
    {"teknolojiBolgeleri", kTeknolojiBolgeleri, 89, "155", "189"},
    {"teknolojiBolgeleri18", kTeknolojiBolgeleri, 108, "155", "209"},
    {"teknolojiBolgeleri21", kTeknolojiBolgeleri, 117, "190", "219"},
};

TEST(SharedLookups, HoldEveryListOfTheCatalogueWithItsShapeAndRows)
{
    QStringList keys;
    int rows = 0;
    for (const Shape& shape : kCatalogue) {
        SCOPED_TRACE(shape.key);
        const Layout& layout = shape.layout;
        keys << shape.key;
        const TBynRehberP table = SharedLookup(shape.key);
        ASSERT_TRUE(table);
        EXPECT_EQ(table->Name, layout.name);
        EXPECT_EQ(table->Caption, layout.caption);
        EXPECT_EQ(table->DisplayColumnIndex, layout.displayColumn);
        EXPECT_EQ(std::pair(table->Width, table->Height), std::pair(layout.width, layout.height));
        QStringList captions;
        QList<int> widths;
        for (const TBynRehColumn& column : table->Columns) {
            captions << column.Caption;
            widths << column.Width;
            EXPECT_EQ(column.FieldType, ftString);
            EXPECT_EQ(column.Alignment, taLeftJustify);
        }
        EXPECT_EQ(captions, layout.columns);
        EXPECT_EQ(widths, layout.widths);
        // Every row holds a value per column, its code first, and the rows come in the order of the list.
        ASSERT_EQ(table->Rows.Count(), shape.rows);
        for (const QStringList* row : table->Rows.List()) {
            ASSERT_EQ(row->size(), layout.columns.size());
            ASSERT_TRUE(table->ValidateRehberValue(row->at(0)));
            ASSERT_FALSE(row->at(0).isEmpty());
        }
        EXPECT_EQ(table->Rows.List().front()->at(0), shape.firstCode);
        EXPECT_EQ(table->Rows.List().back()->at(0), shape.lastCode);
        rows += table->Rows.Count();
        // Asked again, the same table: it is read once.
        EXPECT_EQ(SharedLookup(shape.key), table);
    }
    EXPECT_EQ(rows, 4926);
    EXPECT_EQ(SharedLookupNames(), keys);
    // Names match exactly.
    for (const QString& other : {"VergiDaireleri", "ayrehber", " ayRehber", "projeKoduRehberi", ""})
        EXPECT_FALSE(SharedLookup(other)) << other.toStdString();
    // Editions that share a name are tables of their own.
    EXPECT_NE(SharedLookup(rehber::TeknolojiBolgeleri18), SharedLookup(rehber::TeknolojiBolgeleri21));
}

TEST(SharedLookups, AnswerForTheirCodesInEachEdition)
{
    struct Case {
        const char* table;
        const char* code;
        const char* column; // empty: the shown value
        // A value equal to the code stands for a code the table lacks: GetDisplayValue then
        // returns the code itself, as with "13" in AyRehber, and the loop expects
        // ValidateRehberValue to be false.
        const char* value;
    };
    // Codes are matched as text, so "03" is March while "3" is not found, and "1012" does not
    // reach "01012". The caption "il" still finds the column "İl". Double and trailing blanks in
    // the expected texts belong to the data and must stay, and the two tax office editions differ
    // in their Turkish letters, as in MERSIN and MERSİN.
    const Case cases[] = {
        {rehber::AyRehber, "03", "", "Mart"},
        {rehber::AyRehber, "02", "", "Subat"},
        {rehber::AyRehber, "13", "", "13"},
        {rehber::AyRehber, "3", "", "3"},
        {rehber::VergiDaireleri, "001103", "", "FEKE MAL MÜDÜRLÜGÜ"},
        {rehber::VergiDaireleriYeni, "001103", "", "FEKE MAL MÜDÜRLÜĞÜ"},
        {rehber::VergiDaireleri, "001103", "İl", "ADANA"},
        {rehber::VergiDaireleri, "033203", "İl", "IÇEL"},
        {rehber::VergiDaireleriYeni, "033203", "İl", "İÇEL"},
        {rehber::VergiDaireleri, "033256", "İl", "MERSIN"},
        {rehber::VergiDaireleriYeni, "033256", "İl", "MERSİN"},
        {rehber::VergiDaireleri, "063281", "İl", "SANLIURFA"},
        {rehber::VergiDaireleriYeni, "063281", "il", "ŞANLIURFA"},
        {rehber::VergiDaireleri, "063281", "", "GÖBEKLITEPE VERGI DAIRESI MÜDÜRLÜGÜ"},
        {rehber::VergiDaireleriYeni, "034251", "Ad", "BEŞİKTAŞ VERGİ DAİRESİ"},
        {rehber::VergiDaireleri, "032112", "", "YENISARBADEMLI  MAL MÜDÜRLÜGÜ"},
        {rehber::VergiDaireleriYeni, "032112", "", "YENİŞARBADEMLİ  MAL MÜDÜRLÜĞÜ"},
        {rehber::VergiDaireleriYeni, "001256", "", "POZANTI VERGİ DAİRESİ MÜDÜRLÜĞÜ"},
        {rehber::IlIlce, "01012", "", "BALIKESIR-KEPSUT"},
        {rehber::IlIlce, "1012", "", "1012"},
        {rehber::IlIlcelerYeni, "1757", "", "ADANA-ALADAĞ"},
        {rehber::IlIlcelerYeni, "1741", "Açıklama", "ZONGULDAK-MERKEZ"},
        {rehber::UlkeKodlari, "004", "", "ALMANYA"},
        {rehber::UlkeKodlari, "052", "", "TÜRKİYE"},
        {rehber::UlkeKodlari, "006", "", "BİRLEŞİK KRALLIK (İngiltere, Galler, İskoçya, Kuzey İrlanda)"},
        {rehber::UlkeKodlari, "4", "", "4"},
        {rehber::TicaretSicilMudurlukleri, "9999", "", "DİĞER"},
        {rehber::TicaretSicilMudurlukleri, "2000", "", "ADANA TİCARET SİCİLİ MÜDÜRLÜĞÜ"},
        {rehber::TicaretSicilMudurlukleri, "2200", "", "2200"},
        {rehber::TeknolojiBolgeleri, "155", "", "Adnan Menderes Üniversitesi TGB"},
        {rehber::TeknolojiBolgeleri, "155", "İl", "Aydın"},
        {rehber::TeknolojiBolgeleri18, "163", "", "Sıtkı Koçman Üniversitesi  Teknoloji Geliştirme Bölgesi"},
        {rehber::TeknolojiBolgeleri21, "163", "", "Muğla Sıtkı Koçman Üniversitesi TGB"},
        {rehber::TeknolojiBolgeleri18, "169", "İl", "İstanbul"},
        {rehber::TeknolojiBolgeleri18, "208", "İl", "Rize"},
        {rehber::TeknolojiBolgeleri21, "219", "", "Kırşehir Ahi Evran Üniversitesi Teknoloji Geliştirme Bölgesi "},
        {rehber::TeknolojiBolgeleri, "219", "", "219"},
    };
    for (const auto& [name, code, column, value] : cases) {
        const TBynRehberP table = SharedLookup(name);
        ASSERT_TRUE(table) << name;
        EXPECT_EQ(*column ? table->GetFieldValue(code, column) : table->GetDisplayValue(code), value)
            << name << " " << code;
        EXPECT_EQ(table->ValidateRehberValue(code), QString(code) != value) << name << " " << code;
    }
    // Codes that one edition has and the other has not.
    EXPECT_TRUE(SharedLookup(rehber::VergiDaireleri)->ValidateRehberValue("001105"));
    EXPECT_FALSE(SharedLookup(rehber::VergiDaireleriYeni)->ValidateRehberValue("001105"));
    EXPECT_FALSE(SharedLookup(rehber::VergiDaireleri)->ValidateRehberValue("001256"));
}

TEST(SharedLookups, OfferTheirRowsOrderedByCode)
{
    for (const QString& name : SharedLookupNames()) {
        const std::vector<const QStringList*> rows = SharedLookup(name)->SortRowList();
        // The order is numeric and strict, so two codes with the same number, such as "1" and
        // "01", would fail here, as would two that toInt cannot read, since both give 0.
        for (size_t index = 1; index < rows.size(); ++index)
            ASSERT_LT(rows[index - 1]->at(0).toInt(), rows[index]->at(0).toInt()) << name.toStdString();
    }
    const std::vector<const QStringList*> districts = SharedLookup(rehber::IlIlce)->SortRowList();
    EXPECT_EQ(districts.front()->at(0), "00100");
    // The table keeps the order of its list.
    EXPECT_EQ(SharedLookup(rehber::IlIlce)->Rows.List().front()->at(0), "01012");
}

/// A catalogue of two lists on disk, the second an alias of the first.
class LookupCatalogueFiles : public testing::Test {
protected:
    void Write(const QString& name, const QString& text) { WriteTextFile(folder.filePath(name), text); }
    QString Catalogue() const { return folder.filePath("catalogue.tsv"); }

    void SetUp() override
    {
        // Fields are split by tabs, and the line starting with # gives no key. "Kod:50|Ad:0"
        // describes two columns as caption and width, and the last field, 2, is the number of rows
        // the list must have. The two entries differ in their key alone.
        Write("catalogue.tsv", "# key, name, title, shown, width, height, columns, rows, count\n"
                               "kodlar\tkodlar\tKodlar\t1\t300\t200\tKod:50|Ad:0\tkodlar.tsv\t2\n"
                               "eskiKodlar\tkodlar\tKodlar\t1\t300\t200\tKod:50|Ad:0\tkodlar.tsv\t2\n");
        // The blank after Bir and the unpadded code 1 beside 02 show that neither texts nor codes
        // are tidied up on reading.
        Write("kodlar.tsv", "# code, name\n1\tBir \n02\tİki\n");
    }

    QTemporaryDir folder;
};

TEST_F(LookupCatalogueFiles, ReadsAListOnceAndSharesItUnderItsAliases)
{
    const LookupCatalogue catalogue(Catalogue());
    EXPECT_EQ(catalogue.Keys(), QStringList({"kodlar", "eskiKodlar"}));
    const TBynRehberP table = catalogue.Find("kodlar");
    ASSERT_TRUE(table);
    EXPECT_EQ(table->GetDisplayValue("1"), "Bir ");
    EXPECT_EQ(table->GetDisplayValue("02"), "İki");
    EXPECT_EQ(catalogue.Find("eskiKodlar"), table);
    EXPECT_FALSE(catalogue.Find("Kodlar"));
}

TEST_F(LookupCatalogueFiles, APatchDropsReplacesAndPlacesRowsOfTheListBeforeIt)
{
    // The last field counts the rows after patching: yeniKodlar starts with 3, loses 1 and gains
    // 3, which makes 5. A "+~" joins the patch file to the list it changes.
    Write("catalogue.tsv", "kodlar\tkodlar\tKodlar\t1\t300\t200\tKod:50|Ad:0\tkodlar.tsv\t3\n"
                           "yeniKodlar\tkodlar\tKodlar\t1\t300\t200\tKod:50|Ad:0\tkodlar.tsv+~yeni.tsv\t5\n"
                           "bozuk\tkodlar\tKodlar\t1\t300\t200\tKod:50|Ad:0\tkodlar.tsv+~bozuk.tsv\t3\n");
    Write("kodlar.tsv", "1\tBir\n2\tİki\n3\tÜç\n");
    // "-2" drops code 2, and a code already present, 3, is replaced where it stands. Code 4 is new
    // and goes to the end, giving 1, 3, 4. ">1" moves the insertion point behind code 1, and it
    // advances with each row added, so 5 and 6 follow: 1, 5, 6, 3, 4.
    Write(
        "yeni.tsv",
        "# two goes, three is renamed, four stands at the end and five after one\n-2\n3\tÜÇ\n4\tDört\n>1\n5\tBeş\n6\tAltı\n");
    // Drops a code the list does not hold. The declared count of 3 fits the unpatched list, so the
    // exception comes from the drop itself.
    Write("bozuk.tsv", "-7\n");
    // Constructing succeeds although one list is faulty, because lists are read by Find and not by
    // the constructor.
    const LookupCatalogue catalogue(Catalogue());
    const TBynRehberP table = catalogue.Find("yeniKodlar");
    ASSERT_TRUE(table);
    QStringList keys;
    for (const QStringList* row : table->Rows.List())
        keys << row->value(0);
    EXPECT_EQ(keys, QStringList({"1", "5", "6", "3", "4"}));
    EXPECT_EQ(table->GetDisplayValue("3"), "ÜÇ");
    EXPECT_EQ(catalogue.Find("kodlar")->GetDisplayValue("3"), "Üç");
    EXPECT_THROW(catalogue.Find("bozuk"), Exception);
}

TEST_F(LookupCatalogueFiles, RefusesAListThatDoesNotReadAsItsLineSays)
{
    // Each list breaks one rule while the catalogue line asks for two columns and two rows: a
    // repeated code, a row with a value too few, and a list with a row too few. The second string
    // is a part of the message expected.
    const std::pair<const char*, const char*> cases[] = {
        {"1\tBir\n1\tİki\n", "twice"},
        {"1\tBir\n02\n", "1 values for 2 columns"},
        {"1\tBir\n", "1 rows, not 2"},
    };
    for (const auto& [rows, fault] : cases) {
        Write("kodlar.tsv", rows);
        const LookupCatalogue catalogue(Catalogue());
        try {
            catalogue.Find("kodlar");
            ADD_FAILURE() << fault;
        } catch (const Exception& error) {
            EXPECT_TRUE(error.Message.contains(fault)) << error.Message.toStdString();
        }
    }
    // This line has two fields where the format asks for nine, and the constructor itself refuses
    // it.
    Write("catalogue.tsv", "kodlar\tkodlar\n");
    // Braces are needed: with parentheses the statement would declare a function named Catalogue
    // and construct nothing.
    EXPECT_THROW(LookupCatalogue{Catalogue()}, Exception);
}

} // namespace
} // namespace tavelmor
