/*
 * Checks the code lists that the engines of both variants give out: their headers and sizes, which
 * codes each edition holds, the text shown for a code, and the order of rows. Each test asks an
 * engine for a list by name, then either looks up single codes through the engine or turns the
 * whole table into a sequence with Keys, which keeps the table's order, or PickerOrder, which
 * sorts for the user. The expected values are literal list data, so a change to a list has to be
 * matched here. Two engines appear: the fixture's for the first variant, and a local one in the
 * last test for the second.
 */
#include "declarations/framework/lookup_keys.h"
#include "declarations/withholding/muhsgk_engine.h"
#include "support/printers.h"

#include <gtest/gtest.h>

namespace tavelmor {
namespace {

// GoogleTest builds a new fixture object for every TEST_F, so each test starts with an engine of
// its own and does not depend on which lists an earlier test asked for.
class MuhSgkEngine : public testing::Test {
protected:
    const TBynRehber& List(const QString& name)
    {
        const TBynRehber* table = engine.GetRehber(name);
        // GoogleTest's ASSERT macros need a function returning void, so they cannot stand here.
        // The exception fails the test with the list's name and ends it before a null table is
        // read.
        if (!table)
            throw std::runtime_error(name.toStdString());
        return *table;
    }
    TMuhSgkBeyannamesiEngine engine{"000000000000001"};
};

TEST_F(MuhSgkEngine, EveryListReadsWithItsHeaderAndRowCount)
{
    // One list as asked for by name, with the header and size it must have. The two names differ
    // for an edition: "odemeturkodlari17" answers with the Name "odemeturkodlari", so Name alone
    // does not tell which edition a table is. "odemeturkodlari2" is a list in its own right and
    // keeps its name.
    struct Expected {
        const char* name;
        const char* ownName;
        const char* caption;
        int displayColumn, width, height, columns, rows;
    };
    // Row counts are net of codes that came and went: edition 18 lacks 031 and 221, which edition
    // 17 has, yet grows from 103 rows to 109. madde33Yili has a single column, and its codes are
    // shown as themselves.
    const Expected lists[] = {
        {"odemeturkodlari", "odemeturkodlari", "Ödeme Tür Kodları Rehberi", 2, 800, 500, 3, 99},
        {"odemeturkodlari17", "odemeturkodlari", "Ödeme Tür Kodları Rehberi", 2, 800, 500, 3, 103},
        {"odemeturkodlari18", "odemeturkodlari", "Ödeme Tür Kodları Rehberi", 2, 800, 500, 3, 109},
        {"odemeturkodlari19", "odemeturkodlari", "Ödeme Tür Kodları Rehberi", 2, 800, 500, 3, 112},
        {"odemeturkodlari21", "odemeturkodlari", "Ödeme Tür Kodları Rehberi", 2, 800, 500, 3, 115},
        {"odemeturkodlari2", "odemeturkodlari2", "Ödeme Tür Kodları Rehberi", 2, 800, 500, 3, 12},
        {"odemeBelgeTurKodlari", "odemeBelgeTurKodlari", "Belge Tür Kodları Rehberi", 1, 800, 500, 2, 7},
        {"kdvTevkifatlari", "kdvTevkifatlari", "KDV Tevkifatları Rehberi", 1, 400, 250, 2, 4},
        {"belgeTuru", "belgeTuru", "Belge Türü Rehberi", 1, 400, 250, 2, 55},
        {"kanunTuru", "kanunTuru", "Kanun Türü Rehberi", 1, 400, 250, 2, 38},
        {"ilKodu", "ilKodu", "İl Kodu Rehberi", 1, 400, 250, 2, 81},
        {"istenCikisNedeni", "istenCikisNedeni", "İşten Çıkış Nedeni Rehberi", 1, 400, 250, 2, 47},
        {"eksikGunNedeni", "eksikGunNedeni", "Eksik Gün Nedeni Rehberi", 1, 400, 250, 2, 27},
        {"tahakkukNedeni", "tahakkukNedeni", "Tahakkuk Nedeni Rehberi", 1, 400, 250, 2, 20},
        {"serbestBolgeler", "serbestBolgeler", "Serbest Bölgeler Rehberi", 1, 800, 500, 2, 20},
        {"serbestBolgeler17", "serbestBolgeler", "Serbest Bölgeler Rehberi", 1, 800, 500, 2, 19},
        {"serbestBolgeler9", "serbestBolgeler", "Serbest Bölgeler Rehberi", 1, 800, 500, 2, 19},
        {"madde33Yili", "madde33Yili", "Yıl Rehberi", 1, 400, 250, 1, 8},
        {"sporDallari", "sporDallari", "Spor Daalları Rehberi", 1, 400, 250, 2, 60},
    };
    for (const Expected& list : lists) {
        // The expectations below are shared by all the entries, so the trace is what names the
        // failing list.
        SCOPED_TRACE(list.name);
        const TBynRehber& table = List(list.name);
        EXPECT_EQ(table.Name, list.ownName);
        EXPECT_EQ(table.Caption, list.caption);
        // Compared as one tuple, so a mismatch prints the display column, width and height
        // together.
        EXPECT_EQ(std::tuple(table.DisplayColumnIndex, table.Width, table.Height),
                  std::tuple(list.displayColumn, list.width, list.height));
        EXPECT_EQ(table.Columns.Count(), list.columns);
        EXPECT_EQ(table.Rows.Count(), list.rows);
    }
    // Every one of the 33 lists of both variants reads; a file that does not hold what its catalogue line says raises.
    const QStringList names = MuhSgkRehberAdlari();
    // The table above spells out 19 names. The fixed count makes a list added to or dropped from
    // the catalogue fail here until this number is changed too.
    EXPECT_EQ(names.size(), 33);
    for (const QString& name : names)
        EXPECT_NE(engine.GetRehber(name), nullptr) << name.toStdString();
    // The shared lists come first, and the family's names are looked up exactly.
    EXPECT_NE(engine.GetRehber("teknolojiBolgeleri18"), nullptr);
    // Wrong case, a trailing blank and an edition that does not exist each give null. In
    // particular "odemeturkodlari20" does not fall back to edition 19.
    for (const char* wrong : {"Odemeturkodlari", "odemeturkodlari ", "odemeturkodlari20"})
        EXPECT_EQ(engine.GetRehber(wrong), nullptr) << wrong;
    // With an unknown list the display value is the code itself, neither empty text nor an
    // exception.
    EXPECT_EQ(engine.GetRehberDisplayValue("odemeturkodlari20", "011"), "011");
}

TEST_F(MuhSgkEngine, PaymentTypeEditionsFollowTheirVersions)
{
    // One code and whether each edition accepts it. A code may leave as well as arrive: 145 is in
    // the first three editions and gone from 19 on, while 030 is only in 21.
    struct Case {
        const char* code;
        bool base, v17, v18, v19, v21;
    };
    const Case cases[] = {
        {"031", true, true, false, false, false},  {"221", true, true, false, false, false},
        {"145", true, true, true, false, false},   {"153", false, true, true, true, true},
        {"033", false, false, true, true, true},   {"156", false, false, false, true, true},
        {"519", false, false, false, true, true},  {"030", false, false, false, false, true},
        {"225", false, false, false, false, true}, {"11", false, false, false, false, false},
    };
    // The order must match the flags copied into expected below, as the two arrays are paired by
    // index; a further edition also needs the loop's bound of 5 raised.
    const char* editions[] = {"odemeturkodlari", "odemeturkodlari17", "odemeturkodlari18", "odemeturkodlari19",
                              "odemeturkodlari21"};
    for (const Case& c : cases) {
        const bool expected[] = {c.base, c.v17, c.v18, c.v19, c.v21};
        for (int edition = 0; edition < 5; ++edition)
            EXPECT_EQ(engine.ValidateRehberValue(editions[edition], c.code), expected[edition])
                << c.code << " in " << editions[edition];
    }
    EXPECT_EQ(engine.GetRehberDisplayValue("odemeturkodlari19", "519"), "Gemi Çalışanları");
    EXPECT_EQ(engine.GetRehberDisplayValue("odemeturkodlari", "151"), "Diğerleri");
    // The row exists, as its text above shows, so an empty group is a real answer and not a sign
    // of an unknown code.
    EXPECT_EQ(engine.GetRehberFieldValue("odemeturkodlari", "151", "Grup"), "");
    // Up to edition 18 code 019 covers ship crews together with others. Edition 19 moves the crews
    // to 519 and leaves 019 the rest, so the same code reads differently by edition.
    EXPECT_TRUE(engine.GetRehberDisplayValue("odemeturkodlari18", "019").startsWith("Gemi Çalışanları/"));
    EXPECT_EQ(engine.GetRehberDisplayValue("odemeturkodlari19", "019"),
              "Dar Mükellef Kurumların İrtibat Buroları/Apartman Kapıcıları");
    EXPECT_EQ(engine.GetRehberFieldValue("odemeturkodlari18", "222", "Grup"), "KVK 30 ÖDM -Yıllara Yaygın İnşaat");
    // An inserted row stands after the one its patch names; the pick list orders by number.
    const QStringList v21 = Keys(List("odemeturkodlari21"));
    // If the first code were missing, indexOf would give -1 and the slice would come out shorter
    // than the expected list, so the check still fails.
    EXPECT_EQ(v21.mid(v21.indexOf("019"), 2), QStringList({"019", "519"}));
    // 030 follows 035 in the table although its number is lower; the pick list below puts it
    // straight after 024.
    EXPECT_EQ(v21.mid(v21.indexOf("035"), 3), QStringList({"035", "030", "036"}));
    EXPECT_EQ(v21.mid(v21.indexOf("155"), 5), QStringList({"155", "156", "157", "158", "222"}));
    const QStringList picked = PickerOrder(List("odemeturkodlari21"));
    EXPECT_EQ(picked.mid(picked.indexOf("024"), 2), QStringList({"024", "030"}));
}

TEST_F(MuhSgkEngine, CodesShowTheirTextsAndAreCheckedExactly)
{
    // Lookup is by the exact text of the code: "01" has a description, while "1" is not found in
    // belgeTuru and comes back as it is. A code can also show as empty text, as "0" does in the
    // first entry. Code 10009 names a different zone in each of the two editions.
    const std::tuple<const char*, const char*, const char*> shown[] = {
        {"istirahatliCalisildiMi", "0", ""},
        {"istirahatliCalisildiMi", "2", "Evet"},
        {"tevkifatOranlari", "15", "15"},
        {"madde33Yili", "2024", "2024"},
        {"belgeTuru", "01", "TÜM SİG.KOLLARI/YABNC UYR"},
        {"belgeTuru", "1", "1"},
        {"ilKodu", "034", "İSTANBUL"},
        {"kanunTuru", "07316", "07316- Faaliyetine Ara Verilen Sektörler"},
        {"odemeBelgeTurKodlari", "0", "Yok"},
        {"kdvTevkifatlari", "0", "0- Yok"},
        {"serbestBolgeler", "10009", "İSTANBUL ATATÜRK HAVALİMANI SERBEST BÖLGE MÜDÜRLÜĞÜ"},
        {"serbestBolgeler17", "10009", "İSTANBUL İHTİSAS SERBEST BÖLGE MÜDÜRLÜĞÜ"},
        {"faaliyetKonulari", "6", "Muhasebe Kayıtlarının Tutulması"},
        {"istenCikisNedeni", "44", "4857/25-II-C İŞÇİNİN İŞVERENİN BAŞKA BİR İŞÇİSİNE CİNSEL TACİZDE BULUNMASI"},
        {"istenCikisNedeni", "16", "NAKİL"},
        {"belgeTuru", "91", "60 GÜN FHS Z.TABİ İHS TAB"},
        {"sporDallari", "5", "HALTER"},
        {"sporDallari", "60", "DİĞER SPOR DALLARI"},
        {"odemeturkodlari", "016", "Yeraltı Maden İşçileri"},
        {"odemeturkodlari", "303", "Ödünç alınan paralar için verilen makbuzlar veya bu mahiyetteki senetler"},
        // An apostrophe is shown once, as the authority writes it.
        {"odemeturkodlari", "131",
         "GVK' nın 75/15 inci Maddesinin (a) Alt Bendinde Yer Alan Ödemeler (GVK Md. 94/15-a)"},
        {"tahakkukNedeni", "U", "Re'sen düzenleme (Kurum Kullanıcısı için)"},
    };
    for (const auto& [list, code, text] : shown)
        EXPECT_EQ(engine.GetRehberDisplayValue(list, code), text) << list << " " << code;
    // Validation answers false where the display value would just return the code. "34" fails
    // although "034" is İSTANBUL, and " A" fails because blanks are not trimmed. Zero has no
    // general meaning: it is valid in mulkiyetTurleri and not in isyeriSubeTurleri.
    const std::tuple<const char*, const char*, bool> valid[] = {
        {"belgeTuru", "28", true},
        {"belgeTuru", "26", false},
        {"kanunTuru", "00000", true},
        {"kanunTuru", "5510", false},
        {"ilKodu", "34", false},
        {"istenCikisNedeni", "6", false},
        {"istenCikisNedeni", "41", false},
        {"tahakkukNedeni", "Q", false},
        {"serbestBolgeler", "10006", true},
        {"serbestBolgeler17", "10006", false},
        {"serbestBolgeler17", "10021", true},
        {"serbestBolgeler", "10021", false},
        {"tevkifatOranlari", "25", false},
        {"madde33Yili", "2025", false},
        {"mulkiyetTurleri", "0", true},
        {"isyeriSubeTurleri", "0", false},
        {"madenCalismaYerleri", "101", true},
        {"belgeninmahiyeti", " A", false},
    };
    for (const auto& [list, code, expected] : valid)
        EXPECT_EQ(engine.ValidateRehberValue(list, code), expected) << list << " '" << code << "'";
    // The column of descriptions of the reasons for leaving is titled in lower case, without its dotless letters.
    EXPECT_EQ(engine.GetRehberFieldValue("istenCikisNedeni", "10", "aciklama"), "ÖLÜM");
    // A field title must match exactly as well. One that the list does not have gives the code
    // back, here "10", unlike an existing but blank field, which gives empty text.
    EXPECT_EQ(engine.GetRehberFieldValue("istenCikisNedeni", "10", "Açıklama"), "10");
}

TEST_F(MuhSgkEngine, PickListsOrderCodesByNumber)
{
    EXPECT_EQ(PickerOrder(List("argeIsciTurleri")), QStringList({"1", "2", "3"}));
    // Keys shows the table's own order, 1, 3, 2, which the sorting for the pick list leaves
    // untouched.
    EXPECT_EQ(Keys(List("argeIsciTurleri")), QStringList({"1", "3", "2"}));
    EXPECT_EQ(PickerOrder(List("terkinOranlari")), QStringList({"80", "90", "95"}));
    // Sorted as text, "10", "15" and "20" would come before "5".
    EXPECT_EQ(PickerOrder(List("tevkifatOranlari")), QStringList({"5", "10", "15", "20"}));
    EXPECT_EQ(PickerOrder(List("belgeninmahiyeti")), QStringList({"A", "E", "I"}));
    const QStringList sports = PickerOrder(List("sporDallari"));
    EXPECT_LT(sports.indexOf("2"), sports.indexOf("10"));
    // The lowest number stands last in the table, so code that relies on table order must not
    // expect sorted codes.
    EXPECT_EQ(Keys(List("kanunTuru")).last(), "00000");
    // A list is built once for an engine; another engine holds its own entry.
    EXPECT_EQ(engine.GetRehber("belgeTuru"), engine.GetRehber("belgeTuru"));
}

TEST(MuhSgk2Engine, TheSecondVariantsOwnListsStandBesideTheSharedOnes)
{
    // The second variant has an engine type of its own, so this test builds it locally instead of
    // using the fixture.
    TMuhSgk2BeyannamesiEngine engine{"000000000000002"};
    // The short wage list: ship crews apart under 519, stamp duty under 302, and nothing else of the long list.
    for (const auto& [code, inShort, inLong] : {std::tuple{"011", true, true},
                                                {"019", true, true},
                                                {"519", true, false},
                                                {"302", true, true},
                                                {"021", false, true},
                                                {"151", false, true},
                                                {"11", false, false}})
        EXPECT_EQ(std::pair(engine.ValidateRehberValue("odemeturkodlari2", code),
                            engine.ValidateRehberValue("odemeturkodlari", code)),
                  std::pair(inShort, inLong))
            << code;
    EXPECT_EQ(engine.GetRehberDisplayValue("odemeturkodlari2", "019"),
              "Dar Mükellef Kurumların İrtibat Buroları/Apartman Kapıcıları");
    EXPECT_TRUE(engine.GetRehberDisplayValue("odemeturkodlari", "019").startsWith("Gemi Çalışanları/"));
    // The other wage codes and the stamp duty's read alike in both lists.
    for (const char* code : {"011", "012", "013", "014", "015", "016", "017", "018", "020", "302"})
        EXPECT_EQ(engine.GetRehberDisplayValue("odemeturkodlari", code),
                  engine.GetRehberDisplayValue("odemeturkodlari2", code))
            << code;
    EXPECT_EQ(engine.GetRehberDisplayValue("odemeturkodlari2", "012"),
              "Diğer Ücretler ile Ücret Sayılan Ödemeler (GVK Md. 94/1)");
    // These twelve codes are the whole list, matching the 12 rows expected in the first test, so
    // an extra code would fail here as well.
    EXPECT_EQ(PickerOrder(*engine.GetRehber("odemeturkodlari2")),
              QStringList({"011", "012", "013", "014", "015", "016", "017", "018", "019", "020", "302", "519"}));
    // The later free zones: two closed, three renamed, one opened; the base list is a separate list beside it.
    EXPECT_FALSE(engine.ValidateRehberValue("serbestBolgeler9", "10006"));
    // With the one new zone this accounts for the size: 20 rows in the base list, less 2 closed,
    // plus 1 opened, makes the 19 expected in the first test.
    EXPECT_FALSE(engine.ValidateRehberValue("serbestBolgeler9", "10015"));
    EXPECT_EQ(engine.GetRehberDisplayValue("serbestBolgeler9", "10012"), "İZMİR SERBEST BÖLGE MÜDÜRLÜĞÜ");
    EXPECT_EQ(engine.GetRehberDisplayValue("serbestBolgeler9", "10021"), "BATI ANADOLU SERBEST BÖLGE MÜDÜRLÜĞÜ");
    EXPECT_FALSE(engine.ValidateRehberValue("serbestBolgeler", "10021"));
    // Both tables carry the Name "serbestBolgeler", so only the requested name and the address
    // tell them apart.
    EXPECT_NE(engine.GetRehber("serbestBolgeler9"), engine.GetRehber("serbestBolgeler"));
    // Activity 6 reads the official phrase for keeping accounting records.
    EXPECT_EQ(engine.GetRehberDisplayValue("faaliyetKonulari", "6"), "Muhasebe Kayıtlarının Tutulması");
    // The second variant's engine is just as strict about case in list names.
    EXPECT_EQ(engine.GetRehber("SerbestBolgeler9"), nullptr);
}

} // namespace
} // namespace tavelmor
