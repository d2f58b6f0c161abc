/*
 * Drives the second VAT declaration's XML writer, JSON body and lookup engine against one May 2025
 * return held in a stub window. A test takes the return as it stands or alters its fields and
 * grids, hands it with a version descriptor to a writer, and compares the bytes produced or the
 * errors and focus the stub recorded. The return keeps every rule at the outset, so a check test
 * can break one and know which message to expect. The writers read the window when they build, so
 * edits must be made before Build, though they may follow the writer's construction. The engine
 * tests at the end need no return; they look at the operation lists and the box that shows them.
 */
#include "declarations/framework/declaration_factory.h"
#include "declarations/vat2/kdv2_captions.h"
#include "declarations/vat2/kdv2_engine.h"
#include "declarations/vat2/kdv2_json_writer.h"
#include "declarations/vat2/kdv2_rows.h"
#include "declarations/vat2/kdv2_xml_writer.h"
#include "platform/number_display.h"
#include "platform/services.h"
#include "platform/table/table_view.h"
#include "support/amount_places.h"
#include "support/cpu_timer.h"
#include "support/declaration_stub.h"
#include "support/dialog_script.h"
#include "support/message_log.h"
#include "support/printers.h"

#include <QCoreApplication>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace tavelmor {
namespace {

using namespace kdv2;

/// May 2025: 1,000 of an operation withheld in full (101) at 20 %, the 200 withheld from ABC LTD, paid at home.
class May2025 : public StubDeclaration {
public:
    // The fields and grids must agree with each other: the base of 1,000 and the tax of 200 stand
    // in the withholding table, in the seller's row and in the totals. Change one of them and the
    // others have to follow, or tests that expect a file will stop at a check.
    explicit May2025(const char* surum = "15")
    {
        ForMonth(TBeyannameTipi::btKDV2, surum, 2025, 5, "034251");
        // Amounts are the text of the edits, with a dot for thousands and a comma for decimals,
        // while the grids hold Decimal values. The writer turns "1.000,00" into 1000.0.
        fields = {
            {"txtVergiKimlikNo", "1234567890"},
            {"txtSoyadi", "ÖRNEK TİCARET"},
            {"txtAdi", "A.Ş."},
            {"txtIrtibatTel__1", "212"},
            {"txtIrtibatTel__2", "5550101"},
            {"rgDuzenlemeHSV", 0},
            {"txtDuzenlemeVergiKNo", "1234567890"},
            {"txtDuzenlemeSoyadi", "ÖRNEK TİCARET"},
            {"txtDuzenlemeTelNo__1", "212"},
            {"txtDuzenlemeTelNo__2", "5550101"},
            {"txtBynDuzTCKimlikNo", "12345678901"},
            {"txtBynDuzSoyadi", "YILMAZ"},
            {"txtBynDuzAdi", "AHMET"},
            {"txtBynDuzTelNo__1", "212"},
            {"txtBynDuzTelNo__2", "555 01 02"},
            {"chkBeyanEdilecekBilgimYok", false},
            {VBKdvMatrah, "1.000,00"},
            {VBTevEdilenKdv, "200,00"},
            {VBIlaveEdileKdv, "0,00"},
            {VBOdenGerekKdv, "200,00"},
            {GenelTopMatrah, "1.000,00"},
            {GenelTopTevkifTut, "200,00"},
        };
        grids[TTU] = {{{TTUIslemTuru, "101"}, {TTUMatrah, Decimal(1000)}, {TTUOran, "20"}, {TTUVergi, Decimal(200)}}};
        // This row has no operation, rate or share, which version 15 does not write. The version
        // 16 tests replace it through ForeignSeller or PartialWithholding before they build.
        grids[Kesinti] = {{{KesSoyadi, "ABC LTD"},
                           {KesVKNo, "9876543210"},
                           {KesVTMatrah, Decimal(1000)},
                           {KesTevkifKdvTut, Decimal(200)},
                           {KesOdemeTuru, "102"}}};
    }

    /// The seller abroad of version 16, known by a passport.
    void ForeignSeller()
    {
        // Assigns the whole grid, so further changes to the row must come after this call. The tax
        // number is left out on purpose: the passport is the one identity here, and a second one
        // beside it breaks a rule for payments abroad. The share "--" is what operation 101
        // expects, being withheld in full.
        grids[Kesinti] = {{{KesIslemTuru, "101"},
                           {KesSoyadi, "ABC LTD"},
                           {KesYurDisKim, "P1234567"},
                           {KesVTMatrah, Decimal(1000)},
                           {KesKdvOran, "20"},
                           {KesTevOran, "--"},
                           {KesTevkifKdvTut, Decimal(200)},
                           {KesOdemeTuru, "101"}}};
    }

    /// Version 16 withholding 7/10 of the 200 of a repair (203) instead: the tax note's partial table and its seller.
    void PartialWithholding()
    {
        // Emptied so that the full withholding of 101 does not look for a seller that is no longer
        // there.
        grids[TTU] = {};
        // The VAT is 1,000 at 20 % = 200, and 7/10 of it is 140.
        grids[KTU] = {{{KTUIslemTuru, "203"},
                       {KTUMatrah, Decimal(1000)},
                       {KTUOran, "20"},
                       {KTUTevOran, "7/10"},
                       {KTUVergi, Decimal(140)}}};
        // Operation, rate, share and base repeat those of the table, since the checks pair the two
        // by them. The total fields still hold the 200,00 of the full withholding; the cases that
        // use this return expect a stop, not a file.
        grids[Kesinti] = {{{KesIslemTuru, "203"},
                           {KesSoyadi, "ABC LTD"},
                           {KesVKNo, "9876543210"},
                           {KesVTMatrah, Decimal(1000)},
                           {KesKdvOran, "20"},
                           {KesTevOran, "7/10"},
                           {KesTevkifKdvTut, Decimal(140)},
                           {KesOdemeTuru, "102"}}};
    }

    /// An optional full withholding (301) of `base` at 20 %: `tax` in the table, `annexTax` in its seller's row.
    void OptionalWithholding(Decimal base, Decimal tax, Decimal annexTax)
    {
        // The two taxes are separate arguments so that a test can make the table and the annex
        // disagree while base, operation and rate still match. The rows come in addition to the
        // 101 row, and the total fields stay as they were.
        grids[IBTTU] = {{{IBTTUIslemTuru, "301"}, {IBTTUMatrah, base}, {IBTTUOran, "20"}, {IBTTUVergi, tax}}};
        grids[IBTTUK] = {{{IBTTUKVkn, "1111111111"},
                          {IBTTUKUnvan, "SATICI LTD"},
                          {IBTTUKFatBelgeTar, QDate(2025, 5, 6)},
                          {IBTTUKFatBelgeSiraNo, "12"},
                          {IBTTUKIslemTur, "301"},
                          {IBTTUKIslemTut, base},
                          {IBTTUKKdvOran, "20"},
                          {IBTTUKVergi, annexTax}}};
    }
};

// The result of Find is dereferenced directly, so `surum` must be a version the factory knows,
// such as "15" or "16".
const VersionDescriptor& Version(const char* surum)
{
    return DeclarationVersion::Find(TBeyannameTipi::btKDV2, surum)->Descriptor();
}

// The expected head in ISO-8859-9 bytes, which is why the Turkish letters are escapes: D6 is Ö, DD
// is İ and DE is Ş. Raw strings do not process escapes, so each stands in an ordinary literal. The
// literal must also end right after DD, because the C of CARET is a hexadecimal digit and would be
// read as part of the escape.
constexpr char kGenel[] = R"(  <genel>
    <idari>
      <vdKodu>034251</vdKodu>
      <donem>
        <yil>2025</yil>
        <tip>aylik</tip>
        <ay>5</ay>
      </donem>
    </idari>
    <mukellef>
      <vergiNo>1234567890</vergiNo>
      <soyadi>)"
                          "\xD6RNEK T\xDD"
                          R"(CARET</soyadi>
      <adi>A.)"
                          "\xDE"
                          R"(.</adi>
      <alanKodu>212</alanKodu>
      <telNo>5550101</telNo>
    </mukellef>
    <hsv sifat="kendisi">
      <vergiNo>1234567890</vergiNo>
      <soyadi>)"
                          "\xD6RNEK T\xDD"
                          R"(CARET</soyadi>
      <alanKodu>212</alanKodu>
      <telNo>5550101</telNo>
    </hsv>
    <duzenleyen>
      <tcKimlikNo>12345678901</tcKimlikNo>
      <adi>AHMET</adi>
      <soyadi>YILMAZ</soyadi>
      <alanKodu>212</alanKodu>
      <telNo>555 01 02</telNo>
    </duzenleyen>
  </genel>
)";

// Amounts of this table carry at least one decimal, so 1,000 is 1000.0, but the rate stays the
// plain 20.
constexpr char kTamTevkifat[] = R"(    <tevkifatUygulanmayanlar>
      <tevkifatUygulanmayan>
        <islemTuru>101</islemTuru>
        <matrah>1000.0</matrah>
        <vergi>200.0</vergi>
        <oran>20</oran>
      </tevkifatUygulanmayan>
    </tevkifatUygulanmayanlar>
)";

// Closes `ozel` and `beyanname` as well, so it has to come last in an expected file.
constexpr char kToplamlar[] = R"(    <ToplamMatrah>1000.0</ToplamMatrah>
    <hesaplanan>200.0</hesaplanan>
    <fazlaVeYersizHesaplanan>0.0</fazlaVeYersizHesaplanan>
    <odenmesiGereken>200.0</odenmesiGereken>
  </ozel>
</beyanname>
)";

TEST(Kdv2File, Version15WritesItsTablesAndTotalsAsAmountsAndItsSellersAmountsAsTheNumbersTheyAre)
{
    May2025 window;
    TKDV2BeyannamesiXmlHazirla writer(window, Version("15"));
    // The whole file is compared byte by byte, so element order, indentation and encoding all
    // count. The seller's row has no first name or identity number, yet both elements are
    // expected, written empty.
    EXPECT_EQ(writer.Build(), QByteArray(R"(<?xml version="1.0" encoding="ISO-8859-9"?>
<beyanname kodVer="KDV2_15" paraBirimi="TL">
)") + kGenel + "  <ozel>\n" + kTamTevkifat +
                                  R"(    <kesintiler>
      <kesinti>
        <soyadi>ABC LTD</soyadi>
        <adi/>
        <tcKimlikNo/>
        <vergiNo>9876543210</vergiNo>
        <vergiyeTabiMatrah>1000</vergiyeTabiMatrah>
        <tutar>200</tutar>
        <odemeTuru>102</odemeTuru>
      </kesinti>
    </kesintiler>
)" + kToplamlar);
    // The name joins the tax office, the tax number, the form with its version, and the first and
    // last day of the month as day, month and year.
    EXPECT_EQ(writer.FileName(), "034251_1234567890_KDV2_15_01052025-31052025");
    EXPECT_TRUE(window.errors.isEmpty());
}

TEST(Kdv2File, Version16NamesEachSellersOperationIdentityRateAndShare)
{
    May2025 window("16");
    window.ForeignSeller();
    // The VAT to add raises the sum to pay: 200,00 + 12,50 = 212,50, so both fields change
    // together.
    window.fields[VBIlaveEdileKdv] = "12,50";
    window.fields[VBOdenGerekKdv] = "212,50";
    TKDV2BeyannamesiXmlHazirla writer(window, Version("16"));
    // The totals are spelled out because they differ from kToplamlar: "12,50" loses its last zero
    // and becomes 12.5, while whole amounts keep one decimal. The empty `vergiNo` is still written
    // beside the passport number.
    EXPECT_EQ(writer.Build(), QByteArray(R"(<?xml version="1.0" encoding="ISO-8859-9"?>
<beyanname kodVer="KDV2_16" paraBirimi="TL">
)") + kGenel + "  <ozel>\n" + kTamTevkifat +
                                  R"(    <kesintiler>
      <kesinti>
        <islemTuru>101</islemTuru>
        <soyadi>ABC LTD</soyadi>
        <adi/>
        <tcKimlikNo/>
        <vergiNo/>
        <yurtDisiKimlikNo>P1234567</yurtDisiKimlikNo>
        <vergiyeTabiMatrah>1000</vergiyeTabiMatrah>
        <oran>20</oran>
        <tevkifatOrani>--</tevkifatOrani>
        <tutar>200</tutar>
        <odemeTuru>101</odemeTuru>
      </kesinti>
    </kesintiler>
    <ToplamMatrah>1000.0</ToplamMatrah>
    <hesaplanan>200.0</hesaplanan>
    <fazlaVeYersizHesaplanan>12.5</fazlaVeYersizHesaplanan>
    <odenmesiGereken>212.5</odenmesiGereken>
  </ozel>
</beyanname>
)");
    EXPECT_EQ(writer.FileName(), "034251_1234567890_KDV2_16_01052025-31052025");
}

TEST(Kdv2File, TheOptionalWithholdingsAnnexGivesItsAmountsAsTheNumbersTheyAre)
{
    // As the sellers' amounts do; the table of the optional withholdings beside it gives amounts.
    May2025 window;
    // 500 at 20 % gives 100, the same in the table and in the annex, so the tax check passes.
    window.OptionalWithholding(Decimal(500), Decimal(100), Decimal(100));
    TKDV2BeyannamesiXmlHazirla writer(window, Version("15"));
    const std::optional<QByteArray> file = writer.Build();
    ASSERT_TRUE(file) << window.errors.join('\n').toStdString();
    // Latin-1 maps each byte to one character. It would show some Turkish letters wrongly, but the
    // fragments looked for are plain ASCII.
    const QString text = QString::fromLatin1(*file);
    // The base of 500 tells this row from the 101 row, whose base is 1000.0, so the match can only
    // come from the optional table.
    EXPECT_TRUE(text.contains("<matrah>500.0</matrah>\n        <vergi>100.0</vergi>")) << text.toStdString();
    EXPECT_TRUE(text.contains("<islemTutari>500</islemTutari>\n          <kdvOran>20</kdvOran>\n          "
                              "<vergi>100</vergi>\n        </istegeBagliTamTevkifatUygulananEk>"))
        << text.toStdString();
}

TEST(Kdv2File, TheVatToAddIsLeftOutOnlyWhereItsEditIsEmptyOrHoldsTheBare0)
{
    // As the edit shows it: a cleared return's 0,00 is written as 0.0.
    const struct {
        const char* shown;
        // Null means that the element must be missing from the file.
        const char* written;
    } cases[] = {{"0", nullptr}, {"", nullptr}, {"  ", nullptr}, {"0,00", "0.0"}, {" 0", "0.0"}};
    // A text of blanks counts as empty, but the 0 must be bare: " 0" with a leading blank is
    // written as 0.0, just as "0,00" is.
    for (const auto& c : cases) {
        May2025 window;
        window.fields[VBIlaveEdileKdv] = c.shown;
        TKDV2BeyannamesiXmlHazirla writer(window, Version("15"));
        const QString file = QString::fromLatin1(writer.Build().value());
        const QString element = c.written ? QString("<fazlaVeYersizHesaplanan>%1</fazlaVeYersizHesaplanan>\n"
                                                    "    <odenmesiGereken>")
                                                .arg(c.written)
                                          : QString("<fazlaVeYersizHesaplanan>");
        // With a value expected, the whole element must stand right before `odenmesiGereken`. With
        // none, the search is for the opening tag alone and must find nothing, whatever the
        // content would have been.
        EXPECT_EQ(file.contains(element), c.written != nullptr) << c.shown << "\n" << file.toStdString();
    }
}

TEST(Kdv2File, NothingToDeclareWritesTheMarkerAfterTheHead)
{
    May2025 window;
    // The rows and totals stay filled in, which shows that the flag alone decides: the marker
    // takes the place of the whole `ozel` part.
    window.fields["chkBeyanEdilecekBilgimYok"] = true;
    TKDV2BeyannamesiXmlHazirla writer(window, Version("15"));
    EXPECT_EQ(writer.Build(), QByteArray(R"(<?xml version="1.0" encoding="ISO-8859-9"?>
<beyanname kodVer="KDV2_15" paraBirimi="TL">
)") + kGenel + "  <beyanimYok/>\n</beyanname>\n");
}

TEST(Kdv2File, AnImportWithoutItsOperationIsNoItemOfTheAnnex)
{
    May2025 window;
    // This row has a date, a number and a payment, but no operation, so it must leave no trace in
    // the file.
    window.grids[TTKI] = {{{TTKISerDolGBTar, QDate(2025, 5, 2)}, {TTKISerDolGBSay, 7}, {TTKIOdemeMuht, "1"}}};
    TKDV2BeyannamesiXmlHazirla writer(window, Version("15"));
    // The checks want a 106 row of the full withholding before an import; the fill alone is looked at here.
    window.grids[TTU][0][TTUIslemTuru] = "106";
    // The second row names its operation and leaves out the payment, which comes out as the empty
    // `odemeninMuhteviyati`.
    window.grids[TTKI] << QMap<QString, Variant>{{TTKIIslemTuru, "106"}, {TTKISerDolGBSay, 8}};
    window.grids[TTKI][1][TTKISerDolGBTar] = QDate(2025, 5, 3);
    const QByteArray file = writer.Build().value();
    // The fragment runs from the opening to the closing tag of `ekler`, so an item made from the
    // first row would break the match.
    EXPECT_TRUE(file.contains(R"(    <ekler>
      <tevkifatIthalatUygulananlar>
        <tevkifatIthalatUygulanan>
          <islemTuru>106</islemTuru>
          <tarih>03052025</tarih>
          <sayi>8</sayi>
          <odemeninMuhteviyati/>
        </tevkifatIthalatUygulanan>
      </tevkifatIthalatUygulananlar>
    </ekler>)"))
        << file.toStdString();
}

TEST(Kdv2Body, Version16SendsItsPeriodCapacityPreparerAndSellers)
{
    May2025 window("16");
    window.ForeignSeller();
    TKDV2_BeyannamesiJsonHazirla body(window, Version("16"));
    const QString text = body.BuildJsonBeyanname(window.data);
    // In ASCII: "ÖRNEK TİCARET" goes as its escapes.
    EXPECT_TRUE(text.contains(R"("\u00d6RNEK T\u0130CARET")")) << text.toStdString();
    // Escaping must cover the whole body, not just the name looked for above.
    EXPECT_TRUE(std::ranges::all_of(text, [](QChar character) { return character.unicode() < 128; }));
    // Parsed objects are compared, so the order of members and the spacing do not matter. The body
    // reshapes much of what the XML copies: month 5 becomes MAYIS, the area code and "555 01 02"
    // join into 2125550102, operation 101 becomes KDV2_101, payment 101 becomes KDV2_1, and the
    // rate of 20 becomes the number 0.2, while the base stays text.
    EXPECT_EQ(QJsonDocument::fromJson(text.toUtf8()).object(), QJsonDocument::fromJson(R"({
        "idariBilgiler": {"donem": {"tip": "AYLIK", "yil": 2025, "ay": "MAYIS"}, "vergiDairesi": {"kod": "034251"}},
        "sifat": {"tip": "VERGI_SORUMLUSU", "adSoyadUnvan": "ÖRNEK TİCARET", "vkn": "1234567890",
                  "telefon": "2125550101"},
        "duzenleyen": {"tckn": "12345678901", "adSoyadUnvan": "AHMET YILMAZ", "telefon": "2125550102"},
        "ekler": {"kdvKesintisiYapilanlaraAitBildirim": [
            {"islemTuru": "KDV2_101", "odemeTuru": "KDV2_1", "adSoyadUnvan": "ABC LTD", "kimlikNumarasi": "P1234567",
             "vergiyeTabiMatrah": "1000", "kdvOrani": 0.2}]},
        "vergiBildirimi": {"ilaveEdilecekKdv": "0"},
        "duzeltmeMi": false})")
                                                                   .object());
}

/// Each broken rule, on the return of May that keeps them all, with the message it stops with.
TEST(Kdv2Checks, TheFirstBrokenRuleStopsTheFileWithItsMessage)
{
    struct Case {
        const char* surum;
        std::function<void(May2025&)> change;
        Caption message;
        // The control's name and its row, counted from 0, or -1 for an edit. Messages count rows
        // from 1, so row 1 in a message goes with ":0" here.
        QString focused = {};
    };
    const std::vector<Case> cases = {
        {"15", [](May2025& w) { w.fields["txtIrtibatTel__1"] = "2120"; }, msg::AlanKodu3, "txtIrtibatTel__1:-1"},
        {"15", [](May2025& w) { w.fields["txtBynDuzTelNo__1"] = ""; }, msg::TelefonDoldurunuz, "txtBynDuzTelNo__1:-1"},
        {"15", [](May2025& w) { w.fields["txtBynDuzSoyadi"] = " "; }, msg::DuzenleyenSoyadiYok, "txtBynDuzSoyadi:-1"},
        {"15", [](May2025& w) { w.fields["txtEposta"] = "muhasebe@"; }, msg::EpostaGecersiz, "txtEposta:-1"},
        {"15", [](May2025& w) { w.grids[TTU][0][TTUIslemTuru] = ""; },
         msg::IslemTuruGirilmeli.Format(msg::PTTU.Text(), 1), "cxgrdtblvwTamTevUygulanan:0"},
        {"15", [](May2025& w) { w.grids[Kesinti][0].remove(KesVKNo); }, msg::KesintiKimlikYok,
         "cxgrdtblvwKesintiYapSat:0"},
        {"15", [](May2025& w) { w.grids[Kesinti][0][KesTevkifKdvTut] = Decimal(); },
         msg::TevkifEdilenGirilmeli.Format(msg::PKES.Text(), 1), "cxgrdtblvwKesintiYapSat:0"},
        {"15",
         [](May2025& w) {
             // The full withholding holds only a 101 row, so the import of 106 has nothing to
             // stand on.
             w.grids[TTKI] = {{{TTKIIslemTuru, "106"}}};
         },
         msg::IthalatIcin106Yok, "cxgrdtblvwTTKI:0"},
        // Version 16: the seller must stand at the operation's rate, with the same base.
        {"16",
         [](May2025& w) {
             // ForeignSeller goes first, because it replaces the row that the next line changes.
             w.ForeignSeller();
             // The table asks for a seller of 101 at 20 %, and the only one now stands at 10 %, so
             // the row counts as missing rather than as different.
             w.grids[Kesinti][0][KesKdvOran] = "10";
         },
         msg::TamKesintiKaydiYok.Format("101", 20), "cxgrdtblvwTamTevUygulanan:0"},
        {"16",
         [](May2025& w) {
             w.ForeignSeller();
             // Operation and rate still match here, so the search succeeds and the comparison of
             // the bases, 1000 against 900, is what fails.
             w.grids[Kesinti][0][KesVTMatrah] = Decimal(900);
         },
         msg::TamMatrahEslesmiyor.Format("101", "1000", "101", "900"), "cxgrdtblvwTamTevUygulanan:0"},
        {"16",
         [](May2025& w) {
             w.ForeignSeller();
             // The row now has an identity number beside the passport, with payment 101.
             w.grids[Kesinti][0][KesTcNo] = "12345678901";
         },
         msg::YurtDisiOdemedeKimlik.Format(msg::PKES.Text(), 1, msg::YurtDisiOdemedeKimlikSonu.Text()),
         "cxgrdtblvwKesintiYapSat:0"},
        {"16",
         [](May2025& w) {
             w.ForeignSeller();
             // Operation 101 is withheld in full, so a share such as 2/10 has no place in its row.
             w.grids[Kesinti][0][KesTevOran] = "2/10";
         },
         msg::TevkifatOraniGirilmemeli.Format(1), "cxgrdtblvwKesintiYapSat:0"},
        // A partial withholding stands in the sellers' report at its operation, rate and share, with the same base.
        {"16",
         [](May2025& w) {
             w.PartialWithholding();
             // The share is part of what pairs the rows: 203 at 20 % with 7/10 does not find the
             // seller with 9/10.
             w.grids[Kesinti][0][KesTevOran] = "9/10";
         },
         msg::KismiKesintiKaydiYok.Format("203", 20, "7/10"), "cxgrdtblvwKTU:0"},
        {"16",
         [](May2025& w) {
             w.PartialWithholding();
             w.grids[Kesinti][0][KesVTMatrah] = Decimal(900);
         },
         msg::KismiMatrahEslesmiyor.Format("203", "1000", "203", "900"), "cxgrdtblvwKTU:0"},
        {"16",
         [](May2025& w) {
             w.PartialWithholding();
             // Operation 250 has no fixed share, so the 5/10 of the next line is accepted as it
             // stands. The stop comes from the seller's row, which is still that of 203.
             w.grids[KTU][0][KTUIslemTuru] = "250";
             w.grids[KTU][0][KTUTevOran] = "5/10";
         },
         msg::KismiKesintiKaydiYok.Format("250", 20, "5/10"), "cxgrdtblvwKTU:0"},
    };
    // Each case gets its own window and writer, so that errors and focus left by one case cannot
    // reach the next.
    for (const Case& test : cases) {
        May2025 window(test.surum);
        test.change(window);
        TKDV2BeyannamesiXmlHazirla writer(window, Version(test.surum));
        EXPECT_THROW(writer.Build(), EAbort) << test.message.Text().toStdString();
        // Comparing the whole list also proves that the checks stopped at the first broken rule,
        // with no second message.
        EXPECT_EQ(window.errors, QStringList{test.message.Text()});
        EXPECT_EQ(window.focused, test.focused) << test.message.Text().toStdString();
    }
}

TEST(Kdv2Checks, SellersWhoseTotalsDifferFromTheTaxNoteAskBeforeTheFileIsWritten)
{
    // Catches the questions that would otherwise wait for a user, and turns a failure it reports
    // into a failure of this test.
    MessageLog messages([](const QString& failure) { ADD_FAILURE() << failure.toStdString(); });
    May2025 window;
    // The seller's row still has a base of 1,000, so the tax note's 900,00 differs from it.
    window.fields[GenelTopMatrah] = "900,00";
    // The answer must be queued before Build, which asks the question while it runs.
    messages.AnswerNext(Answer::No);
    TKDV2BeyannamesiXmlHazirla writer(window, Version("15"));
    EXPECT_THROW(writer.Build(), EAbort);
    ASSERT_EQ(messages.questions.size(), 1);
    EXPECT_TRUE(NoticeHolds(messages.questions[0], msg::MatrahToplamiFarkli));
    // Answering No ends the build without an error message, as the question has already told the
    // user why.
    EXPECT_TRUE(window.errors.isEmpty());
    // The same writer is used again: an aborted build must leave it able to build once the answer
    // is Yes.
    messages.AnswerNext(Answer::Yes);
    EXPECT_TRUE(writer.Build().has_value());
}

TEST(Kdv2Checks, TheOptionalWithholdingsTaxIsHeldAgainstItsAnnexAtTheDecimalsTheUserSees)
{
    // One operation's tax in the table and in its annex, which differ below a kuruş or below a lira.
    const struct {
        // The number of decimals the user has chosen to see. With 2, 200.004 and 199.996 both read
        // 200.00 and are equal; with 3 they differ. With 0, 200.4 and 199.6 both read 200.
        short places;
        Decimal table;
        Decimal annex;
        bool equal;
    } cases[] = {{3, 200.004_d, 199.996_d, false},
                 {2, 200.004_d, 199.996_d, true},
                 {2, 200.4_d, 199.6_d, false},
                 {0, 200.4_d, 199.6_d, true}};
    for (const auto& c : cases) {
        AmountPlaces places(c.places);
        // The settings must be in place before Build and stay until it is done. They belong to one
        // pass of the loop, and `places` is declared first so that it outlives the scope that
        // refers to it.
        const ScopedService<NumberDisplaySettings> shown(places);
        May2025 window;
        window.OptionalWithholding(Decimal(1000), c.table, c.annex);
        TKDV2BeyannamesiXmlHazirla writer(window, Version("15"));
        if (c.equal) {
            EXPECT_TRUE(writer.Build().has_value()) << c.places << ": " << window.errors.join('\n').toStdString();
        } else {
            EXPECT_THROW(writer.Build(), EAbort) << c.places;
            EXPECT_EQ(window.errors,
                      QStringList{msg::EkVergiToplamiFarkli.Format(msg::EkVergiToplamiFarkliSonu.Text()).Text()})
                << c.places;
        }
    }
}

TEST(Kdv2Checks, FiveThousandRowsOfEachTableAreHeldAgainstEachOtherAtOnce)
{
    May2025 window("16");
    window.ForeignSeller();
    // These are copies, not references, because the grids they come from are cleared below.
    const auto ttu = window.grids[TTU].front();
    const auto seller = window.grids[Kesinti].front();
    window.grids[TTU].clear();
    window.grids[Kesinti].clear();
    for (int row = 0; row < 5'000; ++row) {
        window.grids[TTU] << ttu;
        window.grids[Kesinti] << seller;
    }
    // The sums by operation are worked out once: each table's 5.000 rows add up to the other's.
    window.fields[VBKdvMatrah] = window.fields[GenelTopMatrah] = "5.000.000,00";
    // 5,000 rows of 1,000 make 5.000.000,00, and of 200 make 1.000.000,00. Totals that differed
    // from the sellers' would raise a question, and no answer is queued here.
    window.fields[VBTevEdilenKdv] = window.fields[GenelTopTevkifTut] = "1.000.000,00";
    // Started after the grids are filled, so that only the writer's own work is measured.
    // Processor time is used so that other load on the machine counts less.
    const ThreadCpuTimer timer;
    TKDV2BeyannamesiXmlHazirla writer(window, Version("16"));
    ASSERT_TRUE(writer.Build().has_value());
    const qint64 elapsed = timer.Elapsed();
    RecordProperty("milliseconds", int(elapsed));
    // Milliseconds. Holding every row against every other would take 5,000 × 5,000 = 25 million
    // comparisons, which this limit is there to notice.
    EXPECT_LT(elapsed, 3000);
}

TEST(Kdv2Engine, TheReportsOperationsGiveTheShareEachExpects)
{
    TKDV2BeyannamesiEngine engine("000000000000001");
    EXPECT_EQ(engine.GetRehber(rehber::KDVKesintiIslemTuru)->Rows.Count(), 35);
    // The same code is looked up in two lists, which keep their own spelling of the name: capitals
    // in the sellers' report, mixed case in the partial withholding.
    EXPECT_EQ(engine.GetRehberDisplayValue(rehber::KDVKesintiIslemTuru, "224"),
              "YÜK TAŞIMACILIĞI HİZMETİ [KDVGUT-(I/C-2.1.3.2.11)]");
    EXPECT_EQ(engine.GetRehberDisplayValue(rehber::KismiTevkifatIslemTuru, "224"),
              "Yük Taşımacılığı Hizmeti [KDVGUT-(I/C-2.1.3.2.11)]");
    // A name the engine has no list for gives a null pointer, so callers must check before they
    // use the result.
    EXPECT_EQ(engine.GetRehber("tamTevkifatIslemTurleri"), nullptr);
    EXPECT_TRUE(engine.ValidateRehberValue(rehber::TamTevkifatIthalatIslemTurleri, "106"));
    EXPECT_FALSE(engine.ValidateRehberValue(rehber::TamTevkifatIthalatIslemTurleri, "101"));
    // Three kinds of answer: "--" for an operation withheld in full, a fraction for one with a
    // fixed share, and empty text where no particular share is expected, as for 250 and 301.
    for (const auto& [code, share] : {std::pair{"101", "--"},
                                      {"150", "--"},
                                      {"201", "4/10"},
                                      {"203", "7/10"},
                                      {"224", "2/10"},
                                      {"225", "3/10"},
                                      {"250", ""},
                                      {"301", ""}})
        EXPECT_EQ(Kdv2BeklenenTevkifatOrani(code), share) << code;
}

TEST(Kdv2Engine, AnOperationsLookupShowsEveryCodeAndNameWholeWithoutScrollingSideways)
{
    // The lists ask for a box of 400 by 250 and leave their columns' widths to it: the longest names, as
    // "Türkiye'de ikamet etmeyenlere ... hizmetler", must still read whole, the code beside them.
    TKDV2BeyannamesiEngine engine("000000000000001");
    for (const char* list : {rehber::IstegeBagliTevkifatIslemTuru, rehber::KismiTevkifatIslemTuru}) {
        QStringList cut;
        // Starts as true so that the test fails if the box never opens and the callback never
        // runs.
        bool sideways = true;
        // Registered before the lookup is opened below, since that call returns only after the box
        // has closed. The callback fills the locals it holds by reference, which are checked
        // afterwards.
        InNextDialog([&](TBasisKovForm& box) {
            // The box widens once it is ready, and its grid with it.
            for (int round = 0; round < 100 && !box.KovFormIsReady(); ++round)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            // One more pass handles the layout events still waiting when the box became ready;
            // measuring earlier could see the old widths. The loop above is bounded, so a box that
            // is never ready cannot hang the test.
            QCoreApplication::processEvents();
            const TableView& grid = *box.Find<TableView>("Grd");
            sideways = grid.WidthForColumns() > grid.width();
            for (const int column : grid.VisibleColumns())
                for (int record = 0; record < grid.RecordCount(); ++record) {
                    const QString text = grid.ValueAt(column, record).AsString();
                    // Measured in the grid's own font. A text exactly as wide as its column still
                    // passes.
                    if (grid.fontMetrics().horizontalAdvance(text) > grid.ColumnWidth(column))
                        cut << text;
                }
        });
        // Opens the box and so runs the callback. Nothing is picked in it, so the value returned
        // is empty.
        EXPECT_EQ(engine.GetValueFromRehber(list, {}), "");
        // Comparing the list, not just its size, makes a failure print the names that were cut.
        EXPECT_EQ(cut, QStringList()) << list;
        EXPECT_FALSE(sideways) << list;
    }
}

} // namespace
} // namespace tavelmor
