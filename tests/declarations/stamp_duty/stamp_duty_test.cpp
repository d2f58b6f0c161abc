/*
 * Checks the stamp duty declaration from three sides: the lookup table of paper kinds, the file
 * its writer builds, and the import of sheet rows into a real window. The file tests start from a
 * March2025 stub that passes the checks, change its fields or grid rows, and hand it to a writer
 * whose Build runs the checks and then returns the bytes. A broken rule leaves its message and
 * focused row in the stub and ends Build with EAbort. The import test instead needs a declaration
 * row in the database before its window opens, and validates each sheet row before the import
 * runs.
 */
#include "declarations/framework/declaration_factory.h"
#include "declarations/framework/grids/declaration_grid.h"
#include "declarations/stamp_duty/stamp_duty_engine.h"
#include "declarations/stamp_duty/stamp_duty_form.h"
#include "declarations/stamp_duty/stamp_duty_rows.h"
#include "declarations/stamp_duty/stamp_duty_xml_writer.h"
#include "platform/table/table_view.h"
#include "support/company_fixture.h"
#include "support/declaration_stub.h"
#include "support/printers.h"

#include <gtest/gtest.h>

namespace tavelmor {
namespace {

TEST(StampDutyEngine, ThePaperKindsAreKeyedExactlyAndShowTheirDescription)
{
    // The number names no stored declaration here: this test inserts nothing, so the lookups below
    // have to work without a database row.
    TDamgaVergisiBeyannamesiEngine engine("000000000000001");
    const TBynRehber* table = engine.GetRehber(rehber::KagitTurleri);
    ASSERT_NE(table, nullptr);
    // Comparing tuples checks the four values in one expectation, so a failure prints them
    // together.
    EXPECT_EQ(std::tuple(table->DisplayColumnIndex, table->Width, table->Height, table->Rows.Count()),
              std::tuple(2, 1000, 600, 57));
    // A second request has to return the same pointer, so the engine must keep the table it handed
    // out instead of building a new one per call.
    EXPECT_EQ(engine.GetRehber(rehber::KagitTurleri), table);
    EXPECT_EQ(engine.GetRehberDisplayValue(rehber::KagitTurleri, "101"), "Mukavelenameler");
    // A code of four characters, one a Turkish letter; the capital form is no code, nor is a well-formed other one.
    EXPECT_TRUE(engine.ValidateRehberValue(rehber::KagitTurleri, "115ç"));
    EXPECT_FALSE(engine.ValidateRehberValue(rehber::KagitTurleri, "115A"));
    EXPECT_FALSE(engine.ValidateRehberValue(rehber::KagitTurleri, "118c"));
    // A code outside the table is displayed as itself, so a cell holding an unknown kind still
    // shows what was entered instead of turning blank.
    EXPECT_EQ(engine.GetRehberDisplayValue(rehber::KagitTurleri, "118c"), "118c");
    // The group is optional: 420 is expected to give an empty text, while 122 gives the name of
    // its group.
    EXPECT_EQ(engine.GetRehberFieldValue(rehber::KagitTurleri, "420", "Grup"), "");
    EXPECT_EQ(engine.GetRehberFieldValue(rehber::KagitTurleri, "122", "Grup"), "Belli parayı ihtiva etmeyen kağıtlar");
}

/// The declaration of March 2025 as its writer reads it: one paper of 100,000 with 948.80 of duty.
class March2025 : public StubDeclaration {
public:
    March2025()
    {
        ForMonth(TBeyannameTipi::btDamgaVergisi, "5", 2025, 3, "034251");
        // Amounts are held as the text a window shows, with dots for thousands and a comma for
        // decimals, so the writer has to turn "100.000,00" into 100000.0. The blanks around the
        // registry number are deliberate input: kHead expects them kept under mukellef and removed
        // under hsv. The 0 in rgDuzenlemeHSV is what becomes sifat="kendisi".
        fields = {
            {"txtVergiKimlikNo", "1234567890"},
            {"txtSoyadi", "ÖRNEK TİCARET"},
            {"txtAdi", "A.Ş."},
            {"txtIrtibatTel__1", "212"},
            {"txtIrtibatTel__2", "5550101"},
            {"txtTicSicilNo", " 12345 "},
            {"rgDuzenlemeHSV", 0},
            {"txtDuzenlemeVergiKNo", "1234567890"},
            {"txtDuzenlemeSoyadi", "ÖRNEK TİCARET"},
            {"txtDuzenlemeTicaretSicilNo", " 12345 "},
            {"chkBeyanEdilecekBilgimYok", false},
            {damga::BelliParaToplami, "100.000,00"},
            {damga::DamgaVergisiToplami, "948,80"},
        };
        // The totals above are separate fields and do not follow this grid; a test that adds or
        // changes papers leaves them at 100.000,00 and 948,80.
        grids[damga::VergiBildirimi] = {Paper(1, "S-001")};
    }

    // Builds a row that passes the checks, varying just the sequence number and the paper's
    // number. It sets no damga::Aciklama, which is why the expected file has no aciklama element
    // until a test adds one.
    static QMap<QString, Variant> Paper(int sira, const QString& no)
    {
        return {{damga::Sira, sira},
                {damga::DuzenlemeTarihi, QDate(2025, 3, 15)},
                {damga::No, no},
                {damga::TuruKodu, "101"},
                {damga::IcerdigiBelliPara, Decimal(100000)},
                {damga::DamgaVergisi, Decimal(948.80_d)}};
    }
};

// The type and version match those March2025 passes to ForMonth; a writer given another descriptor
// would not produce the DAMGA_5 names expected below.
const VersionDescriptor& Version5()
{
    return DeclarationVersion::Find(TBeyannameTipi::btDamgaVergisi, "5")->Descriptor();
}

// The expected bytes are ISO-8859-9, where \xD6 is Ö, \xDD is İ and \xDE is Ş. Raw strings do not
// process escapes, so those letters sit in ordinary literals between the raw pieces. The split
// also ends the escape in time: in a single ordinary literal, the C of CARET after \xDD would be
// read as one more hexadecimal digit.
constexpr char kHead[] = R"(<?xml version="1.0" encoding="ISO-8859-9"?>
<beyanname xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xsi:noNamespaceSchemaLocation="DAMGA_5.xsd" kodVer="DAMGA_5">
  <genel>
    <idari>
      <vdKodu>034251</vdKodu>
      <donem>
        <yil>2025</yil>
        <tip>aylik</tip>
        <ay>3</ay>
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
      <ticSicilNo> 12345 </ticSicilNo>
    </mukellef>
    <hsv sifat="kendisi">
      <vergiNo>1234567890</vergiNo>
      <soyadi>)"
                         "\xD6RNEK T\xDD"
                         R"(CARET</soyadi>
      <ticSicilNo>12345</ticSicilNo>
    </hsv>
  </genel>
)";

TEST(StampDutyFile, AMonthsPapersAreWrittenWithTheTotalsTheWindowShows)
{
    March2025 window;
    TDamgaVergisiBeyannamesiXmlHazirla writer(window, Version5());
    // The whole file is compared byte for byte, so indentation, element order and number format
    // all count. Dates come out as day, month and year without separators (15032025), and a
    // decimal drops trailing zeros but keeps one place: 948.80 becomes 948.8 and 100000 becomes
    // 100000.0.
    EXPECT_EQ(writer.Build(), QByteArray(kHead) + R"(  <ozel>
    <duzenlenenKagitlar>
      <duzenlenenKagit>
        <siraNo>1</siraNo>
        <duzenlemeTarihi>15032025</duzenlemeTarihi>
        <no>S-001</no>
        <turu>101</turu>
        <icerdigiBelliPara>100000.0</icerdigiBelliPara>
        <damgaVergisi>948.8</damgaVergisi>
      </duzenlenenKagit>
    </duzenlenenKagitlar>
    <toplamIcerdigiBelliPara>100000.0</toplamIcerdigiBelliPara>
    <toplamDamgaVergisi>948.8</toplamDamgaVergisi>
  </ozel>
</beyanname>
)");
    // The name joins the tax office, the taxpayer's number, the form code with its version, and
    // the first and last day of the month.
    EXPECT_EQ(writer.FileName(), "034251_1234567890_DAMGA_5_01032025-31032025");
}

TEST(StampDutyFile, NothingToDeclareWritesTheMarkerAfterTheHeadAndNoPapers)
{
    March2025 window;
    // The paper stays in the grid on purpose. The checks still ask for a complete one, so this
    // shows that the marker, not an empty grid, keeps the ozel section out of the file.
    window.fields["chkBeyanEdilecekBilgimYok"] = true;
    TDamgaVergisiBeyannamesiXmlHazirla writer(window, Version5());
    EXPECT_EQ(writer.Build(), QByteArray(kHead) + "  <beyanimYok/>\n</beyanname>\n");
    EXPECT_TRUE(window.errors.isEmpty());
}

TEST(StampDutyFile, ACitizenNumberNamesTheFileAndADescriptionIsWrittenTrimmed)
{
    March2025 window;
    // The tax number from the fixture is still filled in, so the file name below shows that the
    // citizen number takes precedence when both are present.
    window.fields["txtTcKimlikNo"] = "12345678901";
    window.grids[damga::VergiBildirimi][0][damga::Aciklama] = " kira ";
    window.grids[damga::VergiBildirimi][0][damga::TuruKodu] = "115ç";
    TDamgaVergisiBeyannamesiXmlHazirla writer(window, Version5());
    const QByteArray file = writer.Build().value();
    // \xE7 is ç in ISO-8859-9, a single byte; written as UTF-8 it would take two and this search
    // would fail.
    EXPECT_TRUE(file.contains("<turu>115\xE7</turu>\n        <aciklama>kira</aciklama>")) << file.toStdString();
    EXPECT_EQ(writer.FileName(), "034251_12345678901_DAMGA_5_01032025-31032025");
}

TEST(StampDutyFile, ASequenceNumberBelowZeroStopsTheFileNamingItsRow)
{
    // A workbook's row, or a field parameter, may bring a sign that typing into the cell refuses; the file's sequence
    // number is unsigned, and 0 is one.
    March2025 window;
    window.grids[damga::VergiBildirimi] << March2025::Paper(0, "S-002");
    // This build must succeed before the sign is changed, so that the later failure can come from
    // nothing but the -3.
    const QByteArray file = TDamgaVergisiBeyannamesiXmlHazirla(window, Version5()).Build().value();
    EXPECT_TRUE(file.contains("<siraNo>0</siraNo>")) << file.toStdString();

    // Index 1 is the second paper, which the message counts from one and calls row 2.
    window.grids[damga::VergiBildirimi][1][damga::Sira] = -3;
    TDamgaVergisiBeyannamesiXmlHazirla writer(window, Version5());
    // EXPECT_THROW could not look at the text, so the exception is caught by hand. ADD_FAILURE
    // records a failure without throwing, so a build that wrongly succeeds is reported and does
    // not end up in the catch.
    try {
        writer.Build();
        ADD_FAILURE() << "written";
    } catch (const Exception& error) {
        EXPECT_EQ(QString::fromUtf8(error.what()), u"Bu Ay İçinde Düzenlenen Kağıtların Bilgileri tablosunun 2. "
                                                   u"satırındaki Sıra sıfırdan küçük olamaz."_qs);
    }
}

TEST(StampDutyChecks, TheFirstBrokenRuleNamesItsRowAndLeadsToIt)
{
    // Each case breaks a valid declaration through change. The focused text is the grid view's
    // name and a row index counted from zero, with -1 where there is no row to lead to, while row
    // numbers in messages count from one.
    struct Case {
        const char* what;
        std::function<void(March2025&)> change;
        QString message;
        QString focused;
    };
    const std::vector<Case> cases = {
        {"no paper", [](March2025& w) { w.grids[damga::VergiBildirimi].clear(); }, Message(3227).Text(),
         "cxgrdtblvwVergiBildirimi:-1"},
        // Nothing to declare still asks for one complete paper, which the file then leaves out.
        {"no paper, with nothing to declare",
         [](March2025& w) {
             w.fields["chkBeyanEdilecekBilgimYok"] = true;
             w.grids[damga::VergiBildirimi].clear();
         },
         Message(3227).Text(), "cxgrdtblvwVergiBildirimi:-1"},
        {"a paper without its number, with nothing to declare",
         [](March2025& w) {
             w.fields["chkBeyanEdilecekBilgimYok"] = true;
             w.grids[damga::VergiBildirimi][0].remove(damga::No);
         },
         Message(3228).Format(1, Message(3194).Text()).Text(), "cxgrdtblvwVergiBildirimi:0"},
        {"a paper without its number", [](March2025& w) { w.grids[damga::VergiBildirimi][0].remove(damga::No); },
         Message(3228).Format(1, Message(3194).Text()).Text(), "cxgrdtblvwVergiBildirimi:0"},
        {"an empty kind on the second row, before a later repeat",
         [](March2025& w) {
             // Two rules are broken at once: row 2 has no kind, and row 3 repeats sequence number
             // 1. The message must be about row 2 (index 1), which proves that the missing kind is
             // reported ahead of the repeat.
             auto& rows = w.grids[damga::VergiBildirimi];
             rows << March2025::Paper(2, "S-002") << March2025::Paper(1, "S-003");
             rows[1][damga::TuruKodu] = "";
         },
         Message(3228).Format(2, Message(3195).Text()).Text(), "cxgrdtblvwVergiBildirimi:1"},
        {"the number 1 again on the third row",
         [](March2025& w) {
             // The rows are numbered 1, 2, 1. Message 3229 is used without a row number, so the
             // focus on index 2 is what tells the user which paper repeats.
             w.grids[damga::VergiBildirimi] << March2025::Paper(2, "S-002") << March2025::Paper(1, "S-003");
         },
         Message(3229).Text(), "cxgrdtblvwVergiBildirimi:2"},
    };
    for (const Case& test : cases) {
        // A fresh window per case keeps one case's change and recorded errors out of the next.
        March2025 window;
        test.change(window);
        TDamgaVergisiBeyannamesiXmlHazirla writer(window, Version5());
        EXPECT_THROW(writer.Build(), EAbort) << test.what;
        // Comparing the whole list also proves that checking stops at the first broken rule, since
        // a second message would make it longer.
        EXPECT_EQ(window.errors, QStringList{test.message}) << test.what;
        EXPECT_EQ(window.focused, test.focused) << test.what;
    }
}

class StampDutyImport : public CompanyTest {};

TEST_F(StampDutyImport, PapersFromASheetFollowTheGridsRowsAndAnUnknownKindIsRefusedFirst)
{
    // The window reads its declaration from this table, so the row has to exist before
    // TBeyannameBaseData::Read is called with the same number.
    Sql(R"(INSERT INTO TBLBEYANNAME (BEYANNAMENO, BEYANNAMETIPI, SURUM, BAS_YIL, BAS_AY, BIT_YIL, BIT_AY,
                                    VERGIDAIRENO, DURUM)
           VALUES ('000000000000001', 5, '5', 2025, 3, 2025, 3, '034251', 0))");
    TFrmBeyannameDamgaVergisi window(ProgramContext{}, TBeyannameBaseData::Read("000000000000001"), Version5());
    window.Show();
    TableView& grid = window.Grid(damga::VergiBildirimi)->View();
    // A record already in the grid before the import: its duty of 10 must survive and count in the
    // total.
    grid.SetValueAt(damga::DamgaVergisi, grid.AppendRecord(), Decimal(10));
    // Runs validation on the row as it is built, so its status is settled before the import
    // starts. The rows share sequence number 2 and paper number S-002, which shows that repeats do
    // not hold up an import.
    const auto paper = [&](const QString& kind, Decimal duty) {
        auto row = std::make_unique<TVergiBildirimiExcelData>();
        row->ExSira = 2;
        row->ExNo = "S-002";
        row->ExTuruKodu = kind;
        row->ExDamgaVergisi = duty;
        window.DataImportValidation(*row);
        return row;
    };
    ImportRows rows;
    rows.push_back(paper("115ç", 948.80_d));
    rows.push_back(paper("999", 5));
    // A duty below zero, which the total would leave out while the file listed the paper, is refused as typing it is,
    // and leaves no record; the rows after it go on.
    rows.push_back(paper("115ç", -5));
    // A paper without its kind is the check of the file's to stop, not this one's.
    rows.push_back(paper("", 1));
    // Validation refuses an unknown kind such as 999 with dsFail but leaves an empty one at
    // dsInitial, so that row still goes on to the import.
    EXPECT_EQ(rows[0]->Status(), dsInitial);
    EXPECT_EQ(rows[1]->Status(), dsFail);
    EXPECT_EQ(rows[3]->Status(), dsInitial);
    window.RunDataImport(rows);
    EXPECT_EQ(rows[2]->Status(), dsImportFail);
    EXPECT_EQ(rows[2]->StatusMessage,
              u"Damga Vergisi alanına \"-5\" değeri girilemez. Bu kolonun istediği biçimde yazın."_qs);
    // The three records are the one added by hand, the 115ç paper and the paper without a kind;
    // the unknown kind and the negative duty left nothing behind.
    ASSERT_EQ(grid.RecordCount(), 3);
    EXPECT_EQ(grid.ValueAt(damga::TuruKodu, 1), Variant("115ç"));
    EXPECT_TRUE(grid.ValueAt(damga::TuruKodu, 2).IsEmpty());
    // 10 + 948.80 + 1 = 959.80, so neither the refused 5 nor the refused -5 reached the total.
    EXPECT_EQ(window.txtVerBilDamgaVergisiToplami.Text(), "959,80");
}

} // namespace
} // namespace tavelmor
