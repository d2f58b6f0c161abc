/*
 * Runs the provisional tax return from its code lists to its finished file, comparing exact texts,
 * amounts and messages. The early tests check lists, firm entries, statement totals and the tax
 * computation one by one. FirstPeriod2025 then brings these together: it fills a stub form with
 * typed inputs and grid rows and has CalculateMatrahBildirimi write the derived fields back into
 * it through Alanlar. The file tests change that form and hand it to TGeciciBeyannamesiXmlHazirla,
 * which gives back the bytes of the file, or leaves a message in the form's errors and throws
 * EAbort. The last test holds the descriptors of versions 23 and 24 against the names that the
 * sheets and file rows use.
 */
#include "declarations/framework/declaration_factory.h"
#include "declarations/framework/grids/grid_excel_import.h"
#include "declarations/framework/sheet_import.h"
#include "declarations/provisional/provisional_computation.h"
#include "declarations/provisional/provisional_engine.h"
#include "declarations/provisional/provisional_firms.h"
#include "declarations/provisional/provisional_form.h"
#include "declarations/provisional/provisional_rows.h"
#include "declarations/provisional/provisional_xml_writer.h"
#include "declarations/provisional/statement_sheet.h"
#include "platform/formats.h"
#include "support/declaration_stub.h"
#include "support/printers.h"

#include <gtest/gtest.h>

namespace tavelmor {
namespace {

using namespace gecici;

// Lookup goes by the exact value of the rehber constants, so the plain word "Indirimler" finds
// nothing while rehber::Indirimler does. Callers must use the constants and be ready for a null
// list.
TEST(ProvisionalEngine, ListsAreBuiltByTheirExactNamesAndShowTheirDescription)
{
    TGeciciVergiBeyannamesiEngine engine("000000000000001");
    EXPECT_EQ(engine.GetRehber("Indirimler"), nullptr);
    const TBynRehber* indirimler = engine.GetRehber(rehber::Indirimler);
    ASSERT_NE(indirimler, nullptr);
    // The four properties are compared as one tuple, so a failure shows them side by side instead
    // of stopping at the first that differs.
    EXPECT_EQ(
        std::tuple(indirimler->DisplayColumnIndex, indirimler->Width, indirimler->Height, indirimler->Rows.Count()),
        std::tuple(2, 800, 500, 43));
    // The display text and the field "Grup" are the same for code 150, but they are read in two
    // ways: one through the list's display column, here index 2, the other by the column's name.
    EXPECT_EQ(engine.GetRehberDisplayValue(rehber::Indirimler, "150"), "Diğer İndirimler");
    EXPECT_EQ(engine.GetRehberFieldValue(rehber::Indirimler, "150", "Grup"), "Diğer İndirimler");
    // A code that one list lacks and another holds.
    EXPECT_EQ(engine.GetRehberDisplayValue(rehber::Indirimler, "105"), "105");
    // An unknown code is displayed as itself, so the display text alone cannot tell a valid code
    // from an invalid one. ValidateRehberValue is the call that decides: 105 fails here although
    // another list has it.
    EXPECT_FALSE(engine.ValidateRehberValue(rehber::Indirimler, "105"));
    EXPECT_EQ(engine.GetRehberDisplayValue(rehber::SaglikIsletmeTuru, "105"), "Oksijen tedavi merkezleri");
    // The length stands in for the long text itself: a description that was cut short would no
    // longer have 258 characters.
    EXPECT_EQ(engine.GetRehberDisplayValue(rehber::AyrintiliBilancoDipnotlari, "4028").size(), 258);
    EXPECT_FALSE(engine.ValidateRehberValue(rehber::Istisna, "207"));
    // Membership goes by the list's entries and not by a range of numbers: 207 is refused and 290
    // accepted in the same list.
    EXPECT_TRUE(engine.ValidateRehberValue(rehber::Istisna, "290"));
    // The shared lists stay at hand.
    EXPECT_NE(engine.GetRehber(rehber::UlkeKodlari), nullptr);
    for (const auto& [list, count] :
         std::initializer_list<std::pair<const char*, int>>{{rehber::AyrintiliBilancoDipnotlari, 36},
                                                            {rehber::DipNotTip2Bilgileri, 3},
                                                            {rehber::EgitimIsletmeTuru, 4},
                                                            {rehber::SaglikIsletmeTuru, 18},
                                                            {rehber::SaglikKlinikTuru, 35},
                                                            {rehber::Istisna, 24},
                                                            {rehber::KazancTespitSekilleri, 5},
                                                            {rehber::DovizCinsleri, 19}})
        EXPECT_EQ(engine.GetRehber(list)->Rows.Count(), count) << list;
    // Positions count from 0 and matter beyond the display. "Serbest Meslek" is at index 2 here,
    // and the file tests below expect defterTuru 3 for it, as they expect 2 for "Bilanço Esası" at
    // index 1. Reordering this list would change the codes in the file.
    EXPECT_EQ(GeciciVergiListesi(rehber::KazancTespitSekilleri).value(2), "Serbest Meslek");
}

// The order is part of the contract and is not alphabetical: "İşletme Hesabı Esası" stands before
// "Bilanço Esası", and EURO before AVUSTRALYA DOLARI. A sort by text would fail here.
TEST(ProvisionalEngine, TheWindowsListsOfferTheirEntriesInTheReturnsOrder)
{
    TGeciciVergiBeyannamesiEngine engine("000000000000001");
    // Collects the first column of each row in the order SortRowList gives. The result of
    // GetRehber is used without a null check, so only names of existing lists may be passed.
    const auto offered = [&engine](const char* list) {
        QStringList codes;
        for (const QStringList* row : engine.GetRehber(list)->SortRowList())
            codes << row->value(0);
        return codes;
    };
    EXPECT_EQ(offered(rehber::KazancTespitSekilleri),
              (QStringList{"İşletme Hesabı Esası", "Bilanço Esası", "Serbest Meslek",
                           "İşletme Hesabı Esası (Hasılat Esaslı Kazanç)", "Bilanço Esası (Hasılat Esaslı Kazanç)"}));
    EXPECT_EQ(offered(rehber::DovizCinsleri).mid(0, 3), (QStringList{"ABD DOLARI", "EURO", "AVUSTRALYA DOLARI"}));
    EXPECT_EQ(offered(rehber::BelgeTurleri), (QStringList{"Fatura", "e-Fatura", "e-Arşiv", "Diğer"}));
    // The engine's sorted rows and the plain list from GeciciVergiListesi must agree entry for
    // entry, as one is what the user picks from and the other is a separate way to the same
    // entries.
    for (const char* list : {rehber::HarcamaTurleri, rehber::PatentBelgeleri, rehber::KazancTurleri,
                             rehber::DovizCinsleri, rehber::AdinaKisiTurleri, rehber::FaturaTurleri})
        EXPECT_EQ(offered(list), GeciciVergiListesi(list)) << list;
}

// Nine rows go in and five come out, in their input order. A row needs both a number and a title
// after trimming, so the rows "C", "4444444444", "G" and "7777777777" drop out. The suffix depends
// on the method: "İşletme Hesabı Esası" gives " (İH)", the revenue-based balance sheet method
// gives " (BE - HEK)", and "Bilanço Esası" gives none.
TEST(ProvisionalFirms, AFirmIsOfferedByItsNumberTitleAndTheSuffixOfItsMethod)
{
    const QList<FirmaGirisi> girisler = FirmaGirisleri({{"1111111111", "A", "İşletme Hesabı Esası"},
                                                        {"2222222222", "B", "Bilanço Esası"},
                                                        {"", "C", "Bilanço Esası"},
                                                        {"4444444444", "", "Bilanço Esası"},
                                                        {"5555555555", "E", "bilanço esası (hasılat esaslı kazanç)"},
                                                        {"6666666666", "F", "İŞLETME HESABI ESASI"},
                                                        {"  ", "G", "Bilanço Esası"},
                                                        {"7777777777", " \t", "Bilanço Esası"},
                                                        {" 8888888888\n", " H ", " İşletme Hesabı Esası\t"}},
                                                       GeciciVergiListeSatirlari(rehber::KazancTespitSekilleri));
    QStringList texts;
    // Kept beside the texts in the same order, so that index n in both lists belongs to the same
    // firm.
    QList<bool> business;
    for (const FirmaGirisi& giris : girisler) {
        texts << giris.text;
        business << giris.isletmeHesabi;
    }
    // Only the letters a to z fold: a method in Turkish capitals is none of the list.
    // Blanks and control characters around a cell count for nothing.
    EXPECT_EQ(texts, (QStringList{"1111111111-A (İH)", "2222222222-B", "5555555555-E (BE - HEK)", "6666666666-F",
                                  "8888888888-H (İH)"}));
    // The flag follows the recognised method, not the mere presence of a firm. "6666666666-F" has
    // its method in Turkish capitals, so it gets neither the suffix nor the flag.
    EXPECT_EQ(business, (QList<bool>{true, false, false, false, true}));
}

/// The totals of a statement for some entered amounts, by the rows' places.
std::map<int, Decimal> Totals(const StatementSheet& sheet, const std::map<int, Decimal>& entered)
{
    // Rows that were not entered are supplied as zero, so a test lists only the amounts that
    // matter. The tests read the result with [], which adds an absent row as zero; each row they
    // read is therefore expected to hold an amount other than zero, which an absent total could
    // not give.
    std::map<int, Decimal> totals;
    for (const auto& [row, total] :
         sheet.Totals([&](int r) { return entered.contains(r) ? entered.at(r) : Decimal(); }))
        totals[row] = total;
    return totals;
}

// The asset side, traced: row 1 is 100 less the contra item 30, so 70. Row 7 has only the contra
// item -5, and taking off a negative gives 5. Row 0 adds these to 75, row 56 takes its 7 from row
// 84, and the grand total in row 121 is 75 + 7 = 82.
TEST(ProvisionalStatements, TotalsAddTheirRowsAndTakeContraItemsOff)
{
    const StatementSheet& aktif = StatementSheet::Aktif();
    ASSERT_EQ(aktif.RowCount(), 122);
    EXPECT_EQ(aktif.Captions().value(0), " I. Dönen Varlıklar");
    EXPECT_EQ(aktif.Captions().value(121), "AKTİF TOPLAMI");
    // A contra item is entered positive and taken off; typed negative, it adds.
    std::map<int, Decimal> totals =
        Totals(aktif, {{4, Decimal(100)}, {5, Decimal(30)}, {12, Decimal(-5)}, {84, Decimal(7)}});
    EXPECT_EQ(totals[1], Decimal(70));
    EXPECT_EQ(totals[7], Decimal(5));
    EXPECT_EQ(totals[0], Decimal(75));
    EXPECT_EQ(totals[56], Decimal(7));
    EXPECT_EQ(totals[121], Decimal(82));
    // The number of totals is checked as well as their values, so an ordinary row that turned into
    // a total, or a total that was lost, is noticed even where no amount was entered.
    EXPECT_EQ(totals.size(), 19u);

    const StatementSheet& pasif = StatementSheet::Pasif();
    ASSERT_EQ(pasif.RowCount(), 113);
    // A group can go below zero on the liabilities side. Contra row 108 makes row 107 -50, row 110
    // makes row 109 5, and row 85 adds them to -45. With the 40 from row 2 the grand total in row
    // 112 is -5: it is not held at zero.
    totals = Totals(pasif, {{2, Decimal(40)}, {108, Decimal(50)}, {110, Decimal(5)}});
    EXPECT_EQ(totals[107], Decimal(-50));
    EXPECT_EQ(totals[109], Decimal(5));
    EXPECT_EQ(totals[85], Decimal(-45));
    EXPECT_EQ(totals[112], Decimal(-5));
    EXPECT_EQ(totals.size(), 26u);

    const StatementSheet& gelir = StatementSheet::GelirTablosu();
    ASSERT_EQ(gelir.RowCount(), 53);
    // The income statement runs downwards, each subtotal starting from the one before: 1000 - 100
    // = 900, less 300 is 600, plus 20 less 10 is 610, plus 5 less 15 is 600, and less 60 is 540 in
    // the last row. The sign belongs to the row; the amounts are all entered positive.
    totals = Totals(gelir, {{1, Decimal(1000)},
                            {5, Decimal(100)},
                            {10, Decimal(300)},
                            {21, Decimal(20)},
                            {32, Decimal(10)},
                            {44, Decimal(5)},
                            {47, Decimal(15)},
                            {51, Decimal(60)}});
    EXPECT_EQ(totals[8], Decimal(900));
    EXPECT_EQ(totals[14], Decimal(600));
    EXPECT_EQ(totals[42], Decimal(610));
    EXPECT_EQ(totals[50], Decimal(600));
    EXPECT_EQ(totals[52], Decimal(540));
    // Row 51 stands between two totals but is itself entered: its 60 is what takes row 50 down to
    // row 52.
    EXPECT_FALSE(gelir.IsTotal(51));
    EXPECT_EQ(totals.size(), 15u);
}

/// The fields of a declaration as the window holds them: texts, amounts shown with two decimals.
class Alanlar : public GeciciVergiAlanlari {
public:
    // Only a reference to the form is kept. What the computation writes is at once in the form's
    // fields, and the form must outlive this object.
    explicit Alanlar(StubDeclaration& form) : form_(form) {}
    // A field that was never set is read as the text of a default Variant, without adding it to
    // the form. The test cases rely on this, since they set only a few inputs and leave the rest
    // to count as nothing.
    QString Text(const QString& field) const override { return form_.fields.value(field).AsString(); }
    void SetText(const QString& field, const QString& text) override { form_.fields[field] = text; }
    // Rounding to two decimals happens here, in the text. As later steps read that text back, they
    // go on with the rounded amount and not with the exact one.
    QString Formatted(Decimal value) const override { return FormatNumber(value, 2); }
    int RowCount(const QString& grid) const override { return form_.GridRowCount(grid); }

private:
    StubDeclaration& form_;
};

// One case of the computation: inputs are texts as typed, expected holds the fields to compare
// afterwards. A result that is not listed in expected is not checked, so a case can keep to the
// steps it is about.
struct HesapDurumu {
    const char* name;
    QMap<QString, QString> inputs;
    QMap<QString, QString> expected;
    int annexRows = 0;
};

// The first case traced: profit 1000 less allowance 300 leaves 700, less past losses 100 leaves
// 600, less deductions 50 leaves a base of 550. The general rate of 15% gives 82,50, which is also
// what is payable, since there is neither earlier tax nor withholding. The stamp duty is 665,00
// without annex rows.
TEST(ProvisionalComputation, EveryStepWorksWithTheShownValuesOfTheStepsBefore)
{
    // Two cases with a reduced rate: of a base of 1000, 800 at 10% gives 80 and the remaining 200
    // at 15% gives 30, so the tax is 110 and 10 is payable after the earlier 100. With 150 at 10%
    // on a base of 100, the general part stops at 0 and the tax is 15: the reduced base itself is
    // not cut to the whole base. A carried tax taken over from the earlier periods keeps its typed
    // form, "100" and not "100,00".
    const HesapDurumu cases[] = {
        {"profit less allowance, past losses and deductions",
         {{TicariKar, "1000"}, {YatirimIndirimi, "300"}, {GecmisYilZararlari, "100"}, {IndirimToplami, "50"}},
         {{KalanTicariKazanc, "700,00"},
          {KarToplami, "700,00"},
          {ZararToplami, "0,00"},
          {Zarar, "0,00"},
          {Kar, "700,00"},
          {IndirimeEsasTutar, "600,00"},
          {DonemZarari, "0,00"},
          {GeciciVergiMatrahi, "550,00"},
          {GenelOranMatrahi, "550,00"},
          {HasilatEsasliMatrah, "0,00"},
          {VergiMatrahi, "550,00"},
          {HesaplananVergi, "82,50"},
          {OdenmesiGereken, "82,50"},
          {MahsupTevkifatToplami, "0,00"},
          {Odenecek, "82,50"},
          {DevredenTevkifat, "0,00"},
          {DevredenVergi, "82,50"},
          {DamgaVergisi, "665,00"}}},
        {"a commercial loss",
         {{TicariZarar, "500"}, {IndirimliMatrah, "40"}, {IndirimliOran, "10"}},
         {{Zarar, "500,00"},
          {DonemZarari, "500,00"},
          {Kar, "0,00"},
          {GeciciVergiMatrahi, "0,00"},
          {HesaplananVergi, "4,00"}}},
        // A base wholly at the reduced rate is not taxed again at the general rate.
        {"the reduced rate takes the whole base",
         {{TicariKar, "100"}, {IndirimliMatrah, "150"}, {IndirimliOran, "10"}},
         {{GeciciVergiMatrahi, "100,00"}, {GenelOranMatrahi, "0,00"}, {HesaplananVergi, "15,00"}}},
        {"the previous periods' tax above this one",
         {{TicariKar, "1.000"}, {IndirimliMatrah, "800"}, {IndirimliOran, "10"}, {OncekiDonemVergisi, "100"}},
         {{HesaplananVergi, "110,00"}, {OdenmesiGereken, "10,00"}, {DevredenVergi, "110,00"}}},
        {"tax below the previous periods'",
         {{TicariKar, "500"}, {IndirimliMatrah, "500"}, {IndirimliOran, "16"}, {OncekiDonemVergisi, "100"}},
         {{HesaplananVergi, "80,00"}, {OdenmesiGereken, "0,00"}, {DevredenVergi, "100"}}},
        {"withholding carried forward",
         {{TicariKar, "200"}, {MahsupTevkifat, "50"}},
         {{HesaplananVergi, "30,00"},
          {MahsupTevkifatToplami, "50,00"},
          {OdenmesiGereken, "30,00"},
          {Odenecek, "0,00"},
          {DevredenTevkifat, "20,00"}}},
        {"revenue-based earnings",
         {{HasilatEsasliKazanc, "12345"}},
         {{HasilatEsasliMatrah, "1.234,50"}, {VergiMatrahi, "1.234,50"}, {HesaplananVergi, "0,00"}}},
        // Half a kuruş rounds away from zero on either side, and the steps that are not held above 0 show a loss.
        {"a negative revenue",
         {{HasilatEsasliKazanc, "-12.345,65"}, {TicariZarar, "0,005"}},
         {{HasilatEsasliMatrah, "-1.234,57"},
          {VergiMatrahi, "-1.234,57"},
          {ZararToplami, "0,01"},
          {HesaplananVergi, "0,00"}}},
        {"an unreadable profit counts 0", {{TicariKar, "abc"}}, {{KalanTicariKazanc, "0,00"}, {Kar, "0,00"}}},
        {"a stamp duty for each annex row", {}, {{DamgaVergisi, "1.407,20"}}, 3},
    };
    // Each case gets a new form, so that no result of one case can be read as an input by the
    // next.
    for (const HesapDurumu& c : cases) {
        StubDeclaration form;
        for (auto input = c.inputs.begin(); input != c.inputs.end(); ++input)
            form.fields[input.key()] = input.value();
        // The annex rows are spread over two grids to show that both are counted: 3 becomes two
        // rows here and one in SerbestMeslek. Each row adds 247,40 to the duty, so 665,00 + 3 x
        // 247,40 = 1.407,20. The rows are empty, as only their number matters.
        form.grids[IsletmeHesabi] = QList<QMap<QString, Variant>>(c.annexRows > 1 ? 2 : c.annexRows);
        form.grids[SerbestMeslek] = QList<QMap<QString, Variant>>(c.annexRows > 2 ? 1 : 0);
        Alanlar alanlar(form);
        CalculateMatrahBildirimi(alanlar);
        // Results are compared as shown text, not as numbers, so separators and decimals count
        // too: "1.234,50" would not match "1234,5".
        for (auto expected = c.expected.begin(); expected != c.expected.end(); ++expected)
            EXPECT_EQ(form.fields.value(expected.key()).AsString(), expected.value())
                << c.name << ": " << expected.key().toStdString();
    }
}

// The result of Find is used unchecked, so surum must be a version known for this type of return;
// the tests pass "23" and "24".
const VersionDescriptor& Version(const char* surum)
{
    return DeclarationVersion::Find(TBeyannameTipi::btGeciciVergi, surum)->Descriptor();
}

/// The first period of 2025 of a person: commercial profit 1.000, an investment allowance of 300, past losses of
/// 100 and a deduction of 50 of the kind "Diğer İndirimler", worked out as the window does; the person's own
/// business is the only firm, with one activity.
class FirstPeriod2025 : public StubDeclaration {
public:
    // Builds a return that passes the writer's checks in both versions, so that a test has to
    // change only what it is about. The version given here and the descriptor handed to the writer
    // are separate arguments and must be kept the same by the test.
    explicit FirstPeriod2025(const char* surum = "23")
    {
        data.BeyannameTipi = TBeyannameTipi::btGeciciVergi;
        data.Surum = surum;
        // The period is given twice over, by its months and by its number, and nothing here
        // derives one from the other. A test that moves the period has to set BasAy, BitAy and
        // Donem together.
        data.BasYil = data.BitYil = 2025;
        data.BasAy = 1;
        data.BitAy = 3;
        data.Donem = 1;
        data.VergiDairesiNo = "034251";
        // Some values are awkward on purpose. The first names end in a blank, which the file keeps
        // for the taxpayer but trims in the hsv block, and the register number of two blanks
        // produces no element there. HsvSecimi 0 is written as "kendisi". Amounts are typed with
        // Turkish separators, while the file has 1000 for "1.000,00".
        fields = {
            {"txtTcKimlikNo", "12345678901"},
            {"txtSoyadi", "YILMAZ"},
            {"txtAdi", "AHMET "},
            {HsvSecimi, 0},
            {"txtBHSVTcNo", "12345678901"},
            {"txtBHSVSoyadi", "YILMAZ"},
            {"txtBHSVAdi", "AHMET "},
            {"txtBHSVTicSicNo", "  "},
            {TicariKar, "1.000,00"},
            {YatirimIndirimi, "300,00"},
            {GecmisYilZararlari, "100,00"},
            {IndirimToplami, "50,00"},
        };
        // Kind 150 may carry a description; with kind 103 the same text is refused further below.
        // The amount agrees with the 50,00 set as the total of deductions above.
        grids[Indirimler] = {{{IndTuru, "150"}, {IndAciklama, "Bağış"}, {IndTutari, Decimal(50)}}};
        // The firm's number has to equal the declarant's own identity number, or the writer
        // refuses the row.
        grids[Firmalar] = {{{FirmaVkn, "12345678901"},
                            {FirmaUnvan, "AHMET YILMAZ"},
                            {TespitSekli, "Bilanço Esası"},
                            {PayOrani, Decimal(100)}}};
        // The firm is held as one text and split at its first dash: the number goes to vkn, and
        // the rest, including the dash inside "(BE - HEK)", to unvan.
        grids[BrutKazanc] = {
            {{BrutFirma, "12345678901-AHMET YILMAZ (BE - HEK)"}, {FaaliyetKodu, "471101"}, {BrutSatis, Decimal(1000)}}};
        // Comes after the inputs, since the computation reads them from this same object and
        // stores its results beside them. The tests do not run it again after their own changes,
        // so the derived fields they start from are those of the unchanged period, such as Kar
        // 700,00.
        Alanlar alanlar(*this);
        CalculateMatrahBildirimi(alanlar);
    }
};

/// The file of that period: the taxpayer's texts as typed, the tax number left empty at the end of `mukellef` by the
/// file's name; the other identity blocks stand empty; amounts in the general form; the method by its code.
const QByteArray kFile23 = QByteArray(
    R"(<?xml version="1.0" encoding="ISO-8859-9"?>
<beyanname kodVer="GGECICI_23">
  <genel>
    <idari>
      <vdKodu>034251</vdKodu>
      <donem>
        <yil>2025</yil>
        <tip>gecici</tip>
        <ay>1</ay>
        <dilim>1</dilim>
      </donem>
    </idari>
    <mukellef>
      <soyadi>YILMAZ</soyadi>
      <tcKimlikNo>12345678901</tcKimlikNo>
      <adi>AHMET </adi>
      <vergiNo/>
    </mukellef>
    <hsv sifat="kendisi">
      <tcKimlikNo>12345678901</tcKimlikNo>
      <adi>AHMET</adi>
      <soyadi>YILMAZ</soyadi>
    </hsv>
    <duzenleyen/>
    <gonderen/>
    <ymm/>
  </genel>
  <ozel>
    <matrahBildirimi>
      <ticariKazancKar>1000</ticariKazancKar>
      <ticariKazancZarar>0</ticariKazancZarar>
      <yatirimIndirimi>300</yatirimIndirimi>
      <istisnalarKarTop>0</istisnalarKarTop>
      <kalanTicariKazanc>700</kalanTicariKazanc>
      <serbestMeslekZarar>0</serbestMeslekZarar>
      <serbestMeslekKar>0</serbestMeslekKar>
      <karToplami>700</karToplami>
      <zararToplami>0</zararToplami>
      <zarar>0</zarar>
      <kar>700</kar>
      <mahsupGecmisYilZararlari>100</mahsupGecmisYilZararlari>
      <indirimeEsasTutar>600</indirimeEsasTutar>
      <kvk32Matrah>0</kvk32Matrah>
      <donemZarari>0</donemZarari>
      <kvk32DisindaOran>0</kvk32DisindaOran>
      <genelOranaTabiMatrah>550</genelOranaTabiMatrah>
      <indirimler>
        <indirim>
          <turu>150</turu>
          <aciklama>Ba)"
    "\xF0"
    "\xFD"
    "\xFE"
    R"(</aciklama>
          <tutari>50</tutari>
        </indirim>
      </indirimler>
      <indirimToplami>50</indirimToplami>
    </matrahBildirimi>
    <vergiBildirimi>
      <hasilatEsasliKazanc>0</hasilatEsasliKazanc>
      <hasilatEsasliMatrah>0</hasilatEsasliMatrah>
      <matrah>550</matrah>
      <hesaplanan>82.5</hesaplanan>
      <oncekiDonemdeHesaplanan>0</oncekiDonemdeHesaplanan>
      <odenmesiGereken>82.5</odenmesiGereken>
      <mahsupTevkifatTutari>0</mahsupTevkifatTutari>
      <mahsupTevkifatToplami>0</mahsupTevkifatToplami>
      <odenecek>82.5</odenecek>
      <devreden>0</devreden>
      <devredenHesaplanGV>82.5</devredenHesaplanGV>
      <damgaVergisi>665</damgaVergisi>
      <tutulanDefterTurleri>
        <tutulanDefterTuru>
          <ortakVkn>12345678901</ortakVkn>
          <unvan>AHMET YILMAZ</unvan>
          <defterTuru>2</defterTuru>
          <payOrani>100</payOrani>
        </tutulanDefterTuru>
      </tutulanDefterTurleri>
      <brutKazancDagilimlari>
        <brutKazancDagilimi>
          <unvan>AHMET YILMAZ (BE - HEK)</unvan>
          <vkn>12345678901</vkn>
          <faaliyetKod>471101</faaliyetKod>
          <brutSatisTutari>1000</brutSatisTutari>
        </brutKazancDagilimi>
      </brutKazancDagilimlari>
    </vergiBildirimi>
    <ekler>
      <sinaiMulkiyetHakIstBilgileri>
        <istYararIsteyen/>
        <devirTcknVkn/>
      </sinaiMulkiyetHakIstBilgileri>
    </ekler>
  </ozel>
</beyanname>
)");

// The whole file is compared byte for byte, so the order of the elements, the indentation, the
// empty elements and the line ends are all fixed by this test. A harmless-looking change to the
// layout has to be made in kFile23 too.
TEST(ProvisionalFile, AFirstPeriodIsWrittenWithItsHeadBaseTaxAndAnnexes)
{
    FirstPeriod2025 window;
    TGeciciBeyannamesiXmlHazirla writer(window, Version("23"));
    const std::optional<QByteArray> file = writer.Build();
    // Stops the test when there is no file, because the next line dereferences it, and prints the
    // writer's messages as the reason.
    ASSERT_TRUE(file) << window.errors.join("\n").toStdString();
    // The comparison is of ISO-8859-9 bytes: the last three letters of "Bağış" are F0, FD and FE,
    // one byte each, where UTF-8 would need two for each.
    EXPECT_EQ(*file, kFile23);
    // The name is made of the tax office, the identity number, the version and the first and last
    // day of the period. Month 3 becomes 31032025, so the last day is worked out from the end
    // month.
    EXPECT_EQ(writer.FileName(), "034251_12345678901_GGECICI_23_01012025-31032025");
}

/// The text of the first element of that name in a file, and whether it stands.
std::optional<QString> ElementText(const QByteArray& file, const QString& name)
{
    // Latin-1 turns each byte into one character, so no byte is lost, but Turkish letters come out
    // as other characters. Compare only plain ASCII texts with the result; for others the tests
    // search the raw bytes.
    const QString text = QString::fromLatin1(file);
    const qsizetype open = text.indexOf("<" + name + ">");
    // Tells an empty element from an absent one: <x/> gives an empty text, no element gives
    // nullopt. A filled element is looked for first, so an empty one standing earlier in the file
    // is passed over. An opening tag with attributes is not found.
    if (open < 0)
        return text.contains("<" + name + "/>") ? std::optional<QString>(QString()) : std::nullopt;
    // The 2 stands for the angle brackets: for "ay" the tag <ay> is four characters long, and the
    // text begins right after them.
    const qsizetype from = open + name.size() + 2;
    return text.mid(from, text.indexOf("</" + name + ">", from) - from);
}

// A taxpayer who started in May declares the second period from its start month, which the file and its name carry,
// to the quarter's end.
TEST(ProvisionalFile, APeriodBegunAmidItsQuarterIsWrittenFromItsStartMonth)
{
    FirstPeriod2025 window;
    // Only the start month leaves the quarter; the end month and the period number stay those of
    // April to June. The name therefore runs from 01052025 to 30062025, with June's 30 days.
    window.data.BasAy = 5;
    window.data.BitAy = 6;
    window.data.Donem = 2;
    TGeciciBeyannamesiXmlHazirla writer(window, Version("23"));
    const std::optional<QByteArray> file = writer.Build();
    ASSERT_TRUE(file) << window.errors.join("\n").toStdString();
    EXPECT_TRUE(
        file->contains("<yil>2025</yil>\n        <tip>gecici</tip>\n        <ay>5</ay>\n        <dilim>2</dilim>"));
    EXPECT_EQ(writer.FileName(), "034251_12345678901_GGECICI_23_01052025-30062025");
}

// Fills one row in several annexes at once and checks how each kind of cell is written: choices as
// codes, firms split in two, dates in two forms, and empty cells.
TEST(ProvisionalFile, AnnexRowsWriteCodesFirmsDatesAndTheChosenFirmOfTheNotes)
{
    FirstPeriod2025 window;
    // The method is set for two reasons: a self-employment row is refused unless some firm has
    // this method, and the small letters show that it is still recognised and written as code 3.
    window.grids[Firmalar][0][TespitSekli] = "serbest meslek";
    // The amount is needed as well as the firm, since a row of this annex without any amount is
    // refused.
    window.grids[IsletmeHesabi] = {{{"clIslHesOze_1", "1234567890-ABC Ltd (İH)"}, {"clIslHesOze_7", Decimal(10)}}};
    window.grids[SerbestMeslek] = {{{"clSerMesKazIli_1", "Danışmanlık"}, {"clSerMesKazIli_5", 2.5_d}}};
    // The first choice is a known one and is written by its code, 2. "Bilinmeyen" is on no list
    // and is written as 0 instead of stopping the file.
    window.grids[SinaiMulkiyet] = {{{"clSinMulHakIst_1", "Faydalı Model Belgesi"},
                                    {"clSinMulHakIst_3", QDate(2030, 1, 31)},
                                    {"clSinMulHakIst_5", "Bilinmeyen"}}};
    window.grids[YurtDisiSaglik] = {{{"clYurDisMukKis_1_2", QDate(1980, 5, 4)},
                                     {"clYurDisMukKis_1_9", QDate(2025, 2, 1)},
                                     {"clYurDisMukKis_1_10", "A123"}}};
    window.grids[Dipnot3] = {{{"cl13SerTuru", "Nama"}}};
    window.grids[Dipnot4] = {{{"cl15IsletmeAdi", "Ortak"}, {"cl15IsletmePayOrani", Decimal(10)}}};
    window.fields[AyrintiliBilancoFirmasi] = "1234567890-ABC Ltd";
    window.fields[HsvSecimi] = 1;
    TGeciciBeyannamesiXmlHazirla writer(window, Version("23"));
    const std::optional<QByteArray> file = writer.Build();
    ASSERT_TRUE(file) << window.errors.join("\n").toStdString();
    const auto text = [&](const char* name) { return ElementText(*file, name); };
    EXPECT_TRUE(file->contains(R"(<hsv sifat="diger">)"));
    EXPECT_EQ(text("defterTuru"), "3");
    EXPECT_EQ(text("patentBelge"), "2");
    EXPECT_EQ(text("kazancTur"), "0");
    // Dates have no common form in the file: this one is written as 31012030, while the birth date
    // below has dots, 04.05.1980. The form belongs to the element and cannot be shared.
    EXPECT_EQ(text("korumaSonTarih"), "31012030");
    EXPECT_EQ(text("kazancTutar"), "0");
    EXPECT_EQ(text("dogumTarihi"), "04.05.1980");
    EXPECT_EQ(text("faturaSayisi"), "A123");

    // The letter İ is the single byte DD in the file. In the literal the escape ends at H because
    // H is not a hexadecimal digit; a following letter from A to F would be taken into the escape.
    EXPECT_TRUE(file->contains("<unvani>ABC Ltd (\xDDH)</unvani>\n          <vkn>1234567890</vkn>"));
    EXPECT_TRUE(file->contains("<donemSonuE>10</donemSonuE>"));
    // A client named by hand without a number is written by its title.
    EXPECT_TRUE(file->contains("<unvan>Dan\xFD\xFEmanl\xFDk</unvan>\n          <vkn/>"));
    // Searched as a whole element, because the base section has a <kar> of its own that stands
    // earlier in the file, and ElementText would return that one.
    EXPECT_TRUE(file->contains("<kar>2.5</kar>"));
    // The number columns that go as texts give their 0 when nothing was entered.
    EXPECT_EQ(text("faaliyetTuru"), "0");
    EXPECT_EQ(text("usleri"), "0");
    // The notes carry the firm chosen above the balance sheet.
    EXPECT_TRUE(
        file->contains("<dipnot4Satiri>\n            <unvani>ABC Ltd</unvani>\n            <vkn>1234567890</vkn>"
                       "\n            <adi>Ortak</adi>\n            <payOrani>10</payOrani>"));
    // The annexes in the order in which the file first touches them.
    const QList<qsizetype> order{file->indexOf("<sinaiMulkiyetHakIstBilgileri>"),
                                 file->indexOf("<yurtDisiSaglikHizmetleri>"),
                                 file->indexOf("<serbestMeslekKazanclari>"), file->indexOf("<isletmeHesapOzetleri>"),
                                 file->indexOf("<ayrintiliBilancoGelirTablosu>")};
    // Being sorted and starting above 0 also proves that all five are present: indexOf gives -1
    // for an absent annex, which would either come first or break the rising order.
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()) && order.first() > 0);
}

// One refused form: change spoils a valid one, and message is the full text expected, including
// its blanks at the start or end.
struct KontrolDurumu {
    const char* name;
    std::function<void(FirstPeriod2025&)> change;
    QString message;
};

// The checks run in a fixed order and stop at the first that fails. Some cases break more than one
// rule, so the expected message also shows which check comes first.
TEST(ProvisionalFile, TheChecksRefuseInTheirOrderAndNameTheRow)
{
    // The return type is written out so that a reference comes back. With a deduced type the
    // lambda would return a copy of the row, and the changes made through it would not reach the
    // form.
    const auto row = [](auto& grid, int index) -> QMap<QString, Variant>& { return grid[index]; };
    const KontrolDurumu cases[] = {
        {"no earnings at all",
         [](FirstPeriod2025& w) {
             // The allowance of 300 still stands without a profit, which is an error of its own,
             // yet the message is about the earnings: that check comes first.
             w.fields[TicariKar] = "0";
             w.grids.remove(BrutKazanc);
         },
         "Ticari Kazanç ya da Serbest Meslek Kazancı ya da Hasılat Esaslı Kazanç bilgilerinden en az birinde bilgi "
         "olmalıdır."},
        {"profit and loss at once", [](FirstPeriod2025& w) { w.fields[TicariZarar] = "50"; },
         "Ticari Kazanç Zarar ve Kar bilgileri aynı anda dolu olamaz."},
        {"an allowance without profit",
         [](FirstPeriod2025& w) {
             w.fields[TicariKar] = "0";
             // A small revenue satisfies the check for earnings, so that the allowance check is
             // reached.
             w.fields[HasilatEsasliKazanc] = "10";
         },
         "Ticari kazanç kar bilgisi yoksa, Yatırım İndirimi İstisnası alanına değer girilemez."},
        {"earnings without firms", [](FirstPeriod2025& w) { w.grids.remove(Firmalar); },
         "Ticari Kazanç Zarar, Kar ya da Hasılat Esaslı Kazanç bilgilerinden birine bilgi girilmişse Kazancın Tespit "
         "Yöntemi tablosu doldurulmalıdır."},
        {"another kind with a description", [&](FirstPeriod2025& w) { row(w.grids[Indirimler], 0)[IndTuru] = "103"; },
         "İndirimler tablosunda indirim türü Diğer İndirim türü seçilmemesi halinde Açıklama sütunu boş "
         "geçilmelidir."},
        {"a deduction without its amount", [&](FirstPeriod2025& w) { row(w.grids[Indirimler], 0).remove(IndTutari); },
         "İndirimler tablosunda 1.satırda tutarı bilgisi girilmelidir."},
        {"a self-employment annex without its method",
         [](FirstPeriod2025& w) {
             w.grids[SerbestMeslek] = {{{"clSerMesKazIli_3", Decimal(5)}}};
         },
         "Serbest Meslek Kazancına bir değer girildi ise, \"Mükellefin Kazancının Tespit Yöntemi ve Varsa Ortak "
         "Olunan Firmalara Ait Bilgiler\" ekinde kazancın tespit türü \"Serbest Meslek\" olan bir satır "
         "girilmelidir."},
        {"a partner's number", [&](FirstPeriod2025& w) { row(w.grids[Firmalar], 0)[FirmaVkn] = "1111111111"; },
         "Kazancın Tespit Yöntemi tablosunda 1.satırda girilen T.C. Kimlik numarası alanı ile beyannamenin genel "
         "bilgilerindeki T.C. Kimlik numarası alanı birbirine eşit olmalıdır."},
        {"a business summary without amounts",
         [](FirstPeriod2025& w) {
             w.grids[IsletmeHesabi] = {{{"clIslHesOze_1", "x"}}};
         },
         "İşletme Hesabı Özeti tablosunda 1.satırda Dönem Başı Emtia Mevcudu, Dönem İçinde Satın Alınan Emtia, "
         "Giderler, Dönem İçinde Elde Edilen Hasılat, Diğer Gelirler, Dönem Sonu Emtia Mevcudu bilgilerinden en az "
         "bir tanesi girilmiş olmalıdır. "},
        {"no gross earnings", [](FirstPeriod2025& w) { w.grids.remove(BrutKazanc); },
         "Brüt Kazanç Dağılımı tablosunda en az 1 satır girilmelidir. "},
        {"an activity code of five digits",
         [&](FirstPeriod2025& w) { row(w.grids[BrutKazanc], 0)[FaaliyetKodu] = "12345"; },
         "Brüt Kazanç Dağılımı tablosunda 1. satırda Faaliyet Kodu 6 haneli olmalıdır."},
        {"one firm and activity twice", [](FirstPeriod2025& w) { w.grids[BrutKazanc].append(w.grids[BrutKazanc][0]); },
         "Brüt Kazanç Dağılım tablosuna aynı Faaliyet Kodu ve VKN ile birden fazla giriş yapılamaz."},
        {"a negative total of the liabilities",
         [](FirstPeriod2025& w) {
             // The sheet gets its 113 rows so that index 112 is the grand total, as in
             // StatementSheet::Pasif. The total is put in directly, since the statement is not
             // added up here.
             w.grids[PasifGrid] = QList<QMap<QString, Variant>>(113);
             w.grids[PasifGrid][112][PasifCariDonem] = Decimal(-1);
         },
         " Teşebbüs veya Ortaklık için CARİ DÖNEM PASİF TOPLAMI 0 dan büyük olmalıdır."},
        // Mended: the file is not begun with a date or a number that cannot be read; the cell is named.
        {"an expense without its date",
         [](FirstPeriod2025& w) {
             w.grids[EgitimSaglik] = {{{"clEgiSagHarEki_1", "Eğitim"}}};
         },
         "Eğitim Sağlık Harcamaları Eki tablosunun 1. satırında Belge Tarihi bilgisi girilmelidir."},
        {"an education invoice number of letters",
         [](FirstPeriod2025& w) {
             // The date is given so that only the invoice number can be at fault. The health
             // services annex, in contrast, takes "A123" as its invoice text.
             w.grids[YurtDisiEgitim] = {{{"clYurDisMukKis_8", QDate(2025, 2, 1)}, {"clYurDisMukKis_9", "A1"}}};
         },
         "Yurt Dışı Mukimi Kişi Ve/veya Kurumlara Verilen Eğitim Hizmetlerine İlişkin Form tablosunun 1. satırındaki "
         "Fatura Seri Sıra No bilgisi bir sayı olmalıdır."},
    };
    for (const KontrolDurumu& c : cases) {
        FirstPeriod2025 window;
        c.change(window);
        TGeciciBeyannamesiXmlHazirla writer(window, Version("23"));
        EXPECT_THROW(writer.Build(), EAbort) << c.name;
        // Comparing the whole list proves that exactly one message was left: a second one, or none
        // before the exception, fails the case.
        EXPECT_EQ(window.errors, QStringList{c.message}) << c.name;
    }
}

TEST(ProvisionalFile, Version24AddsTheServiceTotalsAndWritesItsChoicesAsCodes)
{
    FirstPeriod2025 window("24");
    // The texts become codes by their place in the lists: "Diğer" is fourth among the document
    // types and is written as 4. The person, in column 8, is held as the code itself. The order in
    // which the cells are set has no influence on the order in the file.
    window.grids[EgitimSaglik] = {{{"clEgiSagHarEki_1", "Sağlık"},
                                   {"clEgiSagHarEki_4", "Diğer"},
                                   {"clEgiSagHarEki_8", "2"},
                                   {"clEgiSagHarEki_7", Decimal(40)},
                                   {"clEgiSagHarEki_11", 12.5_d}}};
    // Kind 104 is the deduction that belongs to the expenses. Its 12.5 equals the amount declared
    // in the row above and stays below a tenth of the profit of 700, as the checks of this version
    // demand.
    window.grids[Indirimler].append({{IndTuru, "104"}, {IndTutari, 12.5_d}});
    window.fields["txtYurDisMukKisVudKar"] = "1.500,00";
    TGeciciBeyannamesiXmlHazirla writer(window, Version("24"));
    const std::optional<QByteArray> file = writer.Build();
    ASSERT_TRUE(file) << window.errors.join("\n").toStdString();
    EXPECT_TRUE(file->contains(R"(<beyanname kodVer="GGECICI_24">)"));
    // The name has "GGecici_24" while kodVer in the file has "GGECICI_24"; in version 23 both are
    // in capitals. The name therefore cannot be built from kodVer.
    EXPECT_EQ(writer.FileName(), "034251_12345678901_GGecici_24_01012025-31032025");
    // The date was left out and is written as an empty element, whereas version 23 refuses the
    // same row.
    EXPECT_TRUE(
        file->contains("<egitimSaglik>\n          <harcamaTuru>2</harcamaTuru>\n          <tesebbusVknTckn/>"
                       "\n          <tesebbusUnvan/>\n          <adinaKisiTuru>2</adinaKisiTuru>"
                       "\n          <adinaVknTckn/>\n          <adinaUnvan/>\n          <belgeTuru>4</belgeTuru>"
                       "\n          <belgeTarihi/>\n          <belgeSeriNo/>\n          <belgeTutar>40</belgeTutar>"
                       "\n          <beyanTutar>12.5</beyanTutar>"));
    // The six totals come after the annexes, directly inside ekler, and are written even when
    // nothing was entered: five are 0 and only the typed "1.500,00" appears, as 1500.
    EXPECT_TRUE(
        file->contains("</sinaiMulkiyetHakIstBilgileri>\n      <YDMEMaliyetToplam>0</YDMEMaliyetToplam>"
                       "\n      <YDMEKarToplam>0</YDMEKarToplam>\n      <YDMEIndirimToplam>0</YDMEIndirimToplam>"
                       "\n      <YDMSMaliyetToplam>0</YDMSMaliyetToplam>\n      <YDMSKarToplam>1500</YDMSKarToplam>"
                       "\n      <YDMSIndirimToplam>0</YDMSIndirimToplam>\n    </ekler>"));
}

TEST(ProvisionalFile, Version24ChecksItsExpensesRightsAndServicesAfterTheEarnings)
{
    // Replaces the expense grid by a single row with the person's code, the number and the
    // declared amount. Code "1" is the declarant, whose number is then compared; cases with "2"
    // and "3" leave the number empty without being refused for it.
    const auto harcama = [](FirstPeriod2025& w, const char* kisi, const char* numara, Decimal beyan) {
        w.grids[EgitimSaglik] = {
            {{"clEgiSagHarEki_8", kisi}, {"clEgiSagHarEki_9", numara}, {"clEgiSagHarEki_11", beyan}}};
    };
    const KontrolDurumu cases[] = {
        {"earnings first",
         [](FirstPeriod2025& w) {
             w.fields[TicariKar] = "0";
             // This deduction without a profit is refused by itself in a later case, so the
             // message about the earnings shows that the common checks run before those of version
             // 24.
             w.fields["txtYurDisEgHizIndTutE"] = "5";
         },
         "Ticari Kazanç ya da Serbest Meslek Kazancı ya da Hasılat Esaslı Kazanç bilgilerinden en az birinde bilgi "
         "olmalıdır."},
        {"the declarant's own expense with another number",
         [&](FirstPeriod2025& w) { harcama(w, "1", "99999999999", Decimal(10)); },
         "Eğitim Sağlık Harcamaları tablosunda Adına Fatura Düzenlenen Kişi Kendisi seçildiyse Adına Fatura "
         "Düzenlenen Vergi Kimlik / TC Kimlik Numarası bilgisi beyanname veren kişi ile aynı olmalıdır."},
        {"expenses without their deduction", [&](FirstPeriod2025& w) { harcama(w, "2", "", Decimal(10)); },
         "Eğitim sağlık eki doluysa indirimler türünde eğitim sağlık seçilmelidir."},
        {"a deduction above a tenth of the profit",
         [&](FirstPeriod2025& w) {
             // A tenth of the profit of 700,00 is 70,00, so 70.01 is above the limit by the
             // smallest amount. Expense and deduction are equal, so that their comparison cannot
             // be what fails.
             harcama(w, "1", "12345678901", 70.01_d);
             w.grids[Indirimler].append({{IndTuru, "104"}, {IndTutari, 70.01_d}});
         },
         "Eğitim ve Sağlık Harcamaları Kar alanının %10'undan fazla olamaz."},
        {"declared expenses other than the deduction",
         [&](FirstPeriod2025& w) {
             harcama(w, "3", "", Decimal(60));
             // 70 is exactly a tenth of the profit and 60 is below it, so neither exceeds the
             // limit, and the difference between the two is what gets reported.
             w.grids[Indirimler].append({{IndTuru, "104"}, {IndTutari, Decimal(70)}});
         },
         "Eğitim Sağlık Harcamaları tablosunda girilen Beyan Edilecek Tutar Toplamları İndirimler tablosundaki tutar "
         "alanına eşit olmalıdır."},
        {"a right without its loss",
         [](FirstPeriod2025& w) {
             w.grids[SinaiMulkiyet] = {{{"clSinMulHakIst_3", QDate(2030, 1, 1)}}};
         },
         "Sınai Mülkiyet Haklarında İstisna tablosunda 1. satırda Zarar bilgisi girilmelidir."},
        {"a right without the 5/B exemption",
         [](FirstPeriod2025& w) {
             w.grids[SinaiMulkiyet] = {{{"clSinMulHakIst_3", QDate(2030, 1, 1)},
                                        {"clSinMulHakIst_7", Decimal(0)},
                                        {"clSinMulHakIst_8", Decimal(5)}}};
         },
         "Sınai Mülkiyet Haklarında İstisna Tablosunda İstisnaya Konu Edilen Kazanç tutarı, İstisnalar tablosunda ki "
         "Sınai Mülkiyet Haklarında İstisna (K.V.K. Mad. 5/B) kar alanına eşit olmalıdır."},
        {"an education deduction above its profit even without rows",
         [](FirstPeriod2025& w) { w.fields["txtYurDisEgHizIndTutE"] = "5"; },
         "Yurt Dışı Mukimi Kişi ve/veya Kurumlara Verilen Eğitim Hizmetlerine İlişkin Form kulakçığındaki İndirim "
         "Tutar(Eğitim) bilgisi Vud Kar alanından fazla olamaz."},
        {"health services without their deduction",
         [](FirstPeriod2025& w) {
             w.grids[YurtDisiSaglik] = {{{"clYurDisMukKis_1_9", QDate(2025, 2, 1)}}};
         },
         "Yurt Dışı Mukimi Kişi ve/veya Kurumlara Verilen Sağlık Hizmetlerine İlişkin Form ekindeki İndirim Tutarı "
         "(Sağlık) alanı 0'dan büyük olmalıdır."},
        {"a health deduction other than its kind's",
         [](FirstPeriod2025& w) {
             // The deduction of 10 is within the profit of 20, so the earlier limits are met and
             // only the 9 entered under kind 120 disagrees.
             w.fields["txtYurDisMukKisIndTutS"] = "10";
             w.fields["txtYurDisMukKisVudKar"] = "20";
             w.grids[Indirimler].append({{IndTuru, "120"}, {IndTutari, Decimal(9)}});
         },
         "İndirimler Tablosundaki 120 -Türkiye'den Yurtdışı Mukim Kişi ve/veya Kurumlara Verilen Sağlık Hizmetlerinden "
         "Sağlanan Kazanç İndirimi (GVK 89/13) kodlu tutar ile Ekler-Yurt Dışı Kişi ve/veya Kurumlara Verilen Sağlık "
         "Hizmetlerine İlişkin Form kulakçığındaki İndirim Tutarı alanı eşit olmalıdır."},
    };
    for (const KontrolDurumu& c : cases) {
        FirstPeriod2025 window("24");
        c.change(window);
        TGeciciBeyannamesiXmlHazirla writer(window, Version("24"));
        EXPECT_THROW(writer.Build(), EAbort) << c.name;
        EXPECT_EQ(window.errors, QStringList{c.message}) << c.name;
    }
    // An expense without its date passes in version 24, and a 5/B exemption written in small letters counts.
    FirstPeriod2025 window("24");
    harcama(window, "1", "12345678901", Decimal(20));
    // The deduction differs from the declared 20 by half a kuruş and still passes, so the two sums
    // need not be exactly equal.
    window.grids[Indirimler].append({{IndTuru, "104"}, {IndTutari, 20.005_d}});
    window.grids[SinaiMulkiyet] = {
        {{"clSinMulHakIst_3", QDate(2030, 1, 1)}, {"clSinMulHakIst_7", Decimal(0)}, {"clSinMulHakIst_8", Decimal(5)}}};
    // Supplies the 5 that the exempted amount in the row above has to match; without this row the
    // form would be refused, as in the case of a right without the exemption.
    window.grids[IstisnaTablosu] = {{{"clIst_1", "kvk 5/b"}, {"clIst_2", Decimal(5)}}};
    TGeciciBeyannamesiXmlHazirla writer(window, Version("24"));
    EXPECT_TRUE(writer.Build()) << window.errors.join("\n").toStdString();
}

// Sources and sheet fields are plain texts that the compiler cannot check against the version's
// columns. A misspelt name would show only when a file is written or a sheet read, so both
// versions are walked through here.
TEST(ProvisionalVersions, EverySheetFieldAndFileSourceNamesAColumnOfBothVersions)
{
    for (const char* surum : {"23", "24"}) {
        const VersionDescriptor& version = Version(surum);
        ExpectSheetsFit(GeciciVergiExcelGrids(), version, false);
        // A file row of a repeated element reads a column of its grid; another, a field of the version (the
        // taxpayer's are the common page's).
        QString grid;
        // The order of the rows matters: a row ending in "[]" names the grid, and the rows after
        // it with "[]/" in their path are looked up in that grid until the next such row. Sources
        // that begin with $ or = are skipped, as they name neither a column nor a field.
        for (const XmlRow& row : version.xml) {
            if (row.path.endsWith("[]"))
                grid = row.source;
            else if (row.path.contains("[]/") && !row.source.startsWith(u'$') && !row.source.startsWith(u'='))
                EXPECT_NE(version.grids.Find(grid)->columns.Find(row.source), nullptr)
                    << surum << " " << row.path.toStdString();
            else if (!row.path.contains("[]") && !row.path.startsWith(u"genel/mukellef/") &&
                     !row.source.startsWith(u'$') && !row.source.startsWith(u'='))
                EXPECT_NE(version.fields.Find(row.source), nullptr) << surum << " " << row.path.toStdString();
        }
    }
}

} // namespace
} // namespace tavelmor
