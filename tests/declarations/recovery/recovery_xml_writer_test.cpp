/*
 * These tests check the XML that the writer builds from a declaration, down to its bytes, and the
 * name it gives the file. Each file test starts from a stub declaration that is already valid,
 * changes a few fields or grid rows, and runs it through a fresh writer. It then compares the
 * file, its name or the errors left on the stub. Window texts such as "8.000,00" have to come out
 * as 8000.0, and list texts as numbers. The last test builds no file: it reads from each version's
 * descriptor which lookup list its grid columns use.
 */
#include "declarations/framework/declaration_factory.h"
#include "declarations/recovery/recovery_rows.h"
#include "declarations/recovery/recovery_xml_writer.h"
#include "platform/errors.h"
#include "support/declaration_stub.h"
#include "support/file_text.h"
#include "support/printers.h"

#include <gtest/gtest.h>

namespace tavelmor {
namespace {

using namespace poset;

// The result of Find is used directly, so surum has to be a version that the factory knows; the
// tests here use "7", "8" and "9".
const VersionDescriptor& Version(const char* surum)
{
    return DeclarationVersion::Find(TBeyannameTipi::btPoset, surum)->Descriptor();
}

/// A declaration of March 2025 as the window leaves it for its writer: 1,000 kg of mineral oil made at home.
class March2025 : public StubDeclaration {
public:
    // The version given here only sets data.Surum. The writer gets its descriptor separately,
    // through Build, so a test for another version has to pass the same number to both.
    explicit March2025(const char* surum = "9")
    {
        data.BeyannameTipi = TBeyannameTipi::btPoset;
        data.Surum = surum;
        data.BasYil = data.BitYil = 2025;
        data.BasAy = data.BitAy = 3;
        // DonemTipi 1 comes out as 3aylik in the head, although both months are 3; the months
        // themselves give the file name its span, 01032025-31032025.
        data.DonemTipi = 1;
        data.VergiDairesiNo = "034251";
        // Amounts are texts as the window shows them, with a point for thousands and a comma for
        // decimals, so the writer has to convert them.
        fields = {
            {"txtVergiKimlikNo", "1234567890"},
            {"txtSoyadi", "ORNEK TICARET"},
            {"txtIrtibatTel__1", "212"},
            {"txtIrtibatTel__2", "5550101"},
            {"rgDuzenlemeHSV", "0"},
            {"txtDuzenlemeVergiKNo", "1234567890"},
            {"txtDuzenlemeSoyadi", "ORNEK TICARET"},
            {"txtBynDuzVergiKNo", "9876543210"},
            {"txtBynDuzSoyadi", "MALI MUSAVIR"},
            {"chkBeyanEdilecekBilgimYok", false},
            {YurtIciToplam, "8.000,00"},
            {OncekiDonemMahsup, "0,00"},
            {BuDonemMahsup, "0,00"},
            {MahsupToplam, "0,00"},
        };
        // The fifteen results are split into two sets without overlap: eleven are zero here and
        // four carry the oil's amount below. A test that adds rows has to set the totals it
        // expects itself, since the stub works nothing out.
        for (const char* result : {SonucPoset, SonucElektrik, SonucAmbalaj, SonucIlac, SonucPil, SonucAku,
                                   SonucBitkiselYag, SonucLastik, SonucC, SonucD, SonucDevreden})
            fields[result] = "0,00";
        for (const char* result : {SonucMadeniYag, SonucB, SonucE, SonucOdenecek})
            fields[result] = "8.000,00";
        // Sutun counts columns from 1. Column 2 is left out on purpose of the row, which is why
        // the file shows an empty depozito. The amount is 1000 at 800 KR, which is 800,000 KR or
        // 8,000 TL.
        grids[YurtIci] = {{{Sutun(YurtIci, 1), "010"},
                           {Sutun(YurtIci, 3), "800 KR/KG"},
                           {Sutun(YurtIci, 4), 1000},
                           {Sutun(YurtIci, 5), Decimal(8000)}}};
    }
};

/// The head of every file of the declaration of March 2025, version 9.
constexpr char kHead[] = R"(<?xml version="1.0" encoding="ISO-8859-9"?>
<beyanname kodVer="Poset_9">
  <genel>
    <idari>
      <vdKodu>034251</vdKodu>
      <donem>
        <yil>2025</yil>
        <tip>3aylik</tip>
        <ay>3</ay>
      </donem>
    </idari>
    <mukellef>
      <vergiNo>1234567890</vergiNo>
      <soyadi>ORNEK TICARET</soyadi>
      <alanKodu>212</alanKodu>
      <telNo>5550101</telNo>
      <tcKimlikNo/>
    </mukellef>
    <hsv sifat="kendisi">
      <vergiNo>1234567890</vergiNo>
      <soyadi>ORNEK TICARET</soyadi>
    </hsv>
    <duzenleyen>
      <vergiNo>9876543210</vergiNo>
      <soyadi>MALI MUSAVIR</soyadi>
    </duzenleyen>
  </genel>
)";

// Returns the file's bytes, or an empty array when the writer refuses the declaration; the reason
// is then in window.errors. The name is handed back only to a caller that passes fileName.
QByteArray Build(StubDeclaration& window, const char* surum, QString* fileName = nullptr)
{
    TPosetBeyannamesiXmlHazirla writer(window, Version(surum));
    return BuiltFile(writer, fileName);
}

TEST(RecoveryFile, Version9WritesTheHeadTheRowsTheirTotalAndTheResultsAsAmounts)
{
    March2025 window;
    QString fileName;
    EXPECT_EQ(Build(window, "9", &fileName), QByteArray(kHead) + R"(  <ozel>
    <yurtIciUrunler>
      <yurtIciUrun>
        <urun>010</urun>
        <depozito/>
        <birimTutar>800 KR/KG</birimTutar>
        <miktar>1000</miktar>
        <tutar>8000.0</tutar>
      </yurtIciUrun>
    </yurtIciUrunler>
    <toplamYurtIciKazanim>8000.0</toplamYurtIciKazanim>
    <oncekiDonemdenDevredenGekap>0.0</oncekiDonemdenDevredenGekap>
    <cariGekap>0.0</cariGekap>
    <toplamMahsupGekap>0.0</toplamMahsupGekap>
    <posetTutar>0.0</posetTutar>
    <madeniYagTutar>8000.0</madeniYagTutar>
    <elektrikTutar>0.0</elektrikTutar>
    <ambalajTutar>0.0</ambalajTutar>
    <ilacTutar>0.0</ilacTutar>
    <pilTutar>0.0</pilTutar>
    <akuTutar>0.0</akuTutar>
    <bitkiselYagTutar>0.0</bitkiselYagTutar>
    <lastikTutar>0.0</lastikTutar>
    <yurtIciIthalGekapToplam>8000.0</yurtIciIthalGekapToplam>
    <oncekiYilDepozitoToplam>0.0</oncekiYilDepozitoToplam>
    <mahsupEdilecekGekap>0.0</mahsupEdilecekGekap>
    <yurtIciIthalGekap>8000.0</yurtIciIthalGekap>
    <devredenGekap>0.0</devredenGekap>
    <odenecekGekap>8000.0</odenecekGekap>
  </ozel>
</beyanname>
)");
    // The name joins the tax office, the taxpayer's number, the version's name and the first and
    // last day of the period.
    EXPECT_EQ(fileName, "034251_1234567890_Poset_9_01032025-31032025");
}

// Version 8 is the case that tells the two apart: its kodVer is Poset_8 while its file is named
// Poset_7. For 7 and 9 the code and the name agree.
TEST(RecoveryFile, VersionsBeforeNineAreNamedAsSevenButCarryTheirOwnCode)
{
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"7", "kodVer=\"Poset_7\"", "034251_1234567890_Poset_7_01032025-31032025"},
        {"8", "kodVer=\"Poset_8\"", "034251_1234567890_Poset_7_01032025-31032025"},
        {"9", "kodVer=\"Poset_9\"", "034251_1234567890_Poset_9_01032025-31032025"},
    };
    for (const auto& [surum, kodVer, name] : cases) {
        March2025 window(surum);
        QString fileName;
        EXPECT_TRUE(Build(window, surum, &fileName).contains(kodVer)) << surum;
        EXPECT_EQ(fileName, name) << surum;
    }
}

// Places count from 1, and 0 stands for a text that is empty or not in the list. Yurtdışı gives 2,
// and yurtiçi gives 1 in small letters too. EYLÜL gives 09, while MARTI gives 00, as a name must
// match whole and not just begin like a month.
TEST(RecoveryFile, HiddenListItemsAreWrittenByTheirPlaceAndABagsMonthInTwoDigits)
{
    March2025 window;
    window.fields[PlastikPosetToplam] = "860,00";
    window.fields[TahsilEdilmeyenToplam] = "80,00";
    window.grids[PlaPos] = {
        {{Sutun(PlaPos, 1), "Yurtdışı"},
         {Sutun(PlaPos, 2), "034"},
         {Sutun(PlaPos, 3), "12345678901"},
         {Sutun(PlaPos, 4), "ALICI"},
         {Sutun(PlaPos, 5), "EYLÜL"},
         {Sutun(PlaPos, 6), 1000},
         {Sutun(PlaPos, 7), Decimal(860)}},
        {{Sutun(PlaPos, 1), "yurtiçi"}, {Sutun(PlaPos, 5), "EKİM"}},
        {{Sutun(PlaPos, 5), "MARTI"}},
    };
    // The basis is written by its place in the list, here 5, and not by the 12 in its text. The
    // second row's basis is in no list, so it gives 0, and its missing cells give empty texts and
    // zero numbers.
    window.grids[TahsilEdilmeyen] = {
        {{Sutun(TahsilEdilmeyen, 1), "GEKAP Yönetmeliği Madde 5/12 kapsamında Metal Ambalaj"},
         {Sutun(TahsilEdilmeyen, 2), "033"},
         {Sutun(TahsilEdilmeyen, 3), "800 KR/KG"},
         {Sutun(TahsilEdilmeyen, 4), 10},
         {Sutun(TahsilEdilmeyen, 5), Decimal(80)}},
        {{Sutun(TahsilEdilmeyen, 1), "Başka bir dayanak"}},
    };
    const QByteArray file = Build(window, "9");
    EXPECT_EQ(Between(file, "<posetBilgileri>", "</toplamKazanim>"), R"(<posetBilgileri>
      <posetBilgisi>
        <ulke>2</ulke>
        <il>034</il>
        <vknTckn>12345678901</vknTckn>
        <unvan>ALICI</unvan>
        <ay>09</ay>
        <posetAdedi>1000</posetAdedi>
        <kazanimTutari>860.0</kazanimTutari>
      </posetBilgisi>
      <posetBilgisi>
        <ulke>1</ulke>
        <il/>
        <vknTckn/>
        <unvan/>
        <ay>10</ay>
        <posetAdedi>0</posetAdedi>
        <kazanimTutari>0.0</kazanimTutari>
      </posetBilgisi>
      <posetBilgisi>
        <ulke>0</ulke>
        <il/>
        <vknTckn/>
        <unvan/>
        <ay>00</ay>
        <posetAdedi>0</posetAdedi>
        <kazanimTutari>0.0</kazanimTutari>
      </posetBilgisi>
    </posetBilgileri>
    <toplamKazanim>860.0</toplamKazanim>)");
    EXPECT_EQ(Between(file, "<tahsilEdilmeyecekUrunler>", "</toplamtahsilEdilmeyecekKazanim>"),
              R"(<tahsilEdilmeyecekUrunler>
      <tahsilEdilmeyecekUrun>
        <dayanak>5</dayanak>
        <urun>033</urun>
        <birimTutar>800 KR/KG</birimTutar>
        <miktar>10</miktar>
        <tutar>80.0</tutar>
      </tahsilEdilmeyecekUrun>
      <tahsilEdilmeyecekUrun>
        <dayanak>0</dayanak>
        <urun/>
        <birimTutar/>
        <miktar>0</miktar>
        <tutar>0.0</tutar>
      </tahsilEdilmeyecekUrun>
    </tahsilEdilmeyecekUrunler>
    <toplamtahsilEdilmeyecekKazanim>80.0</toplamtahsilEdilmeyecekKazanim>)");
    // The bags stand first; the offset follows the products.
    EXPECT_LT(file.indexOf("</toplamKazanim>"), file.indexOf("<yurtIciUrunler>"));
    EXPECT_LT(file.indexOf("</toplamMahsupGekap>"), file.indexOf("<tahsilEdilmeyecekUrunler>"));
}

TEST(RecoveryFile, EmptyGridsLeaveTheirListsAndTotalsOutAndNothingToDeclareLeavesOzelOut)
{
    March2025 window;
    // Only the rows go: the field YurtIciToplam still holds 8.000,00, so the total is left out
    // because its grid is empty and not because it is zero. The offset amounts are written all the
    // same.
    window.grids.clear();
    const QByteArray file = Build(window, "9");
    EXPECT_TRUE(file.contains("  <ozel>\n    <oncekiDonemdenDevredenGekap>0.0</oncekiDonemdenDevredenGekap>"));
    EXPECT_FALSE(file.contains("toplamYurtIciKazanim"));
    window.fields["chkBeyanEdilecekBilgimYok"] = true;
    // The row is put back so that the ticked box alone accounts for the missing ozel, even with a
    // product in the grid.
    window.grids[YurtIci] = March2025().grids[YurtIci];
    EXPECT_EQ(Build(window, "9"), QByteArray(kHead) + "  <beyanimYok/>\n</beyanname>\n");
}

// The number that is present leads the mukellef block and the empty one closes it, so tcKimlikNo
// and vergiNo swap places compared with kHead. The order of these elements is part of what is
// checked.
TEST(RecoveryFile, ACitizenNumberNamesTheFileAndTheTaxNumberStandsEmpty)
{
    March2025 window;
    window.fields.remove("txtVergiKimlikNo");
    window.fields["txtTcKimlikNo"] = "12345678901";
    QString fileName;
    const QByteArray file = Build(window, "9", &fileName);
    EXPECT_TRUE(file.contains("<tcKimlikNo>12345678901</tcKimlikNo>\n      <alanKodu>212</alanKodu>\n      "
                              "<telNo>5550101</telNo>\n      <vergiNo/>\n    </mukellef>"));
    EXPECT_EQ(fileName, "034251_12345678901_Poset_9_01032025-31032025");
}

TEST(RecoveryFile, ThePreparersNumbersAndSurnameAreCheckedInOrder)
{
    // Each case spoils one field of a valid declaration. Citizen numbers of 10 or 3 digits give
    // 10496, and tax numbers of 9 or 11 digits give 10495. A preparer's number that is only blanks
    // gives 10499 and a blank surname 10500.
    const std::tuple<const char*, const char*, int> cases[] = {
        {"txtBynDuzVergiKNo", " ", 10499},           {"txtTcKimlikNo", "1234567890", 10496},
        {"txtDuzenlemeTCKimlikNo", "123", 10496},    {"txtVergiKimlikNo", "123456789", 10495},
        {"txtBynDuzVergiKNo", "98765432101", 10495}, {"txtBynDuzSoyadi", "  ", 10500},
    };
    for (const auto& [control, value, message] : cases) {
        March2025 window;
        window.fields[control] = value;
        EXPECT_TRUE(Build(window, "9").isEmpty()) << control;
        // The list must hold exactly one message, so a blank preparer's number may not also be
        // reported for its length.
        EXPECT_EQ(window.errors, QStringList{Message(message).Text()}) << control;
    }
    // The capacity's tax number is not held to its length here.
    March2025 window;
    // Three digits pass in this field, though the same text in txtDuzenlemeTCKimlikNo is refused
    // above.
    window.fields["txtDuzenlemeVergiKNo"] = "123";
    EXPECT_FALSE(Build(window, "9").isEmpty());
}

} // namespace
} // namespace tavelmor

namespace tavelmor {
namespace {

TEST(RecoveryVersions, EachVersionsProductGridsReadItsLists)
{
    using namespace poset;
    // After the version come the lists of YurtIci, Ithal, OncekiYil and TahsilEdilmeyen. Version 8
    // changes the first three but leaves TahsilEdilmeyen on TurKodu; that grid changes its list
    // only in version 9.
    const std::tuple<const char*, const char*, const char*, const char*, const char*> cases[] = {
        {"7", "TurKodu", "TurKodu", "OncekiTurKodu", "TurKodu"},
        {"8", "TurKodu8", "TurKodu8", "OncekiTurKodu8", "TurKodu"},
        {"9", "TurKodu9", "TurKodu9", "OncekiTurKodu9", "TurKodu9"},
    };
    for (const auto& [surum, yurtIci, ithal, onceki, tahsil] : cases) {
        const VersionDescriptor& descriptor = Version(surum);
        // Reads the lookup name of a grid's n-th column, counted from 1; the grid and the column
        // have to exist in the descriptor.
        const auto lookup = [&](const char* grid, int n) {
            return descriptor.grids.Find(grid)->columns.Find(Sutun(grid, n))->lookup;
        };
        // The product is column 1 in three grids but column 2 in TahsilEdilmeyen, where the basis
        // comes first. The list for column 2 of PlaPos is the same in all three versions.
        EXPECT_EQ(std::tuple(lookup(YurtIci, 1), lookup(Ithal, 1), lookup(OncekiYil, 1), lookup(TahsilEdilmeyen, 2),
                             lookup(PlaPos, 2)),
                  std::tuple(QString(yurtIci), QString(ithal), QString(onceki), QString(tahsil), QString("IlKodlari")))
            << surum;
    }
}

} // namespace
} // namespace tavelmor
