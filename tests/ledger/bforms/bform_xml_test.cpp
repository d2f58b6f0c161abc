/*
 * Checks the XML file of the form on rows put straight into the table, with no gathering before
 * it. The fixture holds one taxpayer and a few purchase rows chosen for their edge cases; a test
 * changes them by SQL, builds a writer and looks at its bytes, at the decoded text or at the
 * refusal. Missing parameters or taxpayer numbers already stop the construction of the writer,
 * while a character that XML cannot hold stops the writing.
 */
#include "ledger/bforms/bform_xml.h"

#include "platform/turkish_text.h"
#include "support/company_fixture.h"
#include "support/printers.h"

namespace tavelmor {
namespace {

class BFormXml : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        // The numbers skip 2, and rows 1 and 3 have an F_YEDEK4 that differs from TUTAR, so the
        // file shows which amount it takes. Row 4 has a blank after its tax number, an identity
        // number and no account, as a typed row has. The last row is a marker, and there are no
        // sales at all.
        Sql(R"(INSERT INTO TBLBFORMMAS (MVERGIDAIRESI, MVERGINUMARASI, MSOYADI, MADI, HSVTIPI, HVERGINUMARASI,
                                       OVERGINUMARASI, OSOYADI, OADI, BFORMULIMIT)
               VALUES ('034250', '9876543210', 'Çağ Ticaret', 'Şükrü', 't', '9876543210', '1', 'Işık', 'Ayşe', 5000);
               INSERT INTO TBLBFORMU (ALISSATIS, SIRANO, UNVAN, ULKEKODU, VERGINUMARASI, TCKIMLIKNO, BELGESAYISI,
                                      TUTAR, I_YEDEK4, F_YEDEK4, CARI_KOD)
               VALUES ('A', 1, 'Alfa Ltd', 'TR', '1234567890', NULL, 2, 6000, 2, 6000.75, '320-ALFA'),
                      ('A', 3, 'Küçük', 'TR', '5555555555', NULL, 1, 5000, 1, 0.99, '320-K'),
                      ('A', 4, 'Elle', 'TR', '3333333333 ', '11111111111', 1, 7000, 1, 7000, NULL),
                      ('A', -1, '-1', '-1', '-1', '-1', -1, 2000, NULL, NULL, '320-BETA'))");
    }

    // Builds a new writer on each call, so changes made to the tables before the call are in the
    // text. The bytes are decoded to let Turkish letters be compared as text.
    QString File(TBFormType type, QDate period = {2025, 3, 1})
    {
        return DecodeText(TBFormXml(type, period, "TL").Process());
    }
};

TEST_F(BFormXml, PurchasesAreNumberedAndTotalled)
{
    const QByteArray bytes = TBFormXml(TBFormType::bftPurchase, {2025, 3, 1}, "TL").Process();
    EXPECT_TRUE(bytes.startsWith(R"(<?xml version="1.0" encoding="ISO-8859-9"?>)"));
    // The letter a is written as \x61 because a plain one after \xC7 would be read as another
    // digit of that escape.
    EXPECT_TRUE(bytes.contains("<soyadi>\xC7\x61\xF0")); // "Çağ" in ISO-8859-9
    // A telephone is written where there is one; the signer's blank one is left out.
    Sql("UPDATE TBLBFORMMAS SET MTELNO = '5551234', HTELNO = '  '");
    const QString text = File(TBFormType::bftPurchase);
    EXPECT_TRUE(text.contains(R"(<beyanname kodVer="FORMBA_8" paraBirimi="TL">)"));
    EXPECT_TRUE(text.contains("<tip>aylik</tip>\n                <yil>2025</yil>\n                <ay>3</ay>"));
    EXPECT_TRUE(text.contains(R"(<hsv sifat="kendisi">)"));
    // The parties end where the rows begin. All blanks go, those inside names too, so the expected
    // text reads ÇağTicaret and hsvsifat.
    QString genel = text.mid(text.indexOf("<genel>"), text.indexOf("<ozel>") - text.indexOf("<genel>"));
    genel.remove(' ').remove('\n');
    EXPECT_EQ(genel,
              "<genel><idari><vdKodu>034250</vdKodu><donem><tip>aylik</tip><yil>2025</yil><ay>3</ay></donem>"
              "</idari><mukellef><vergiNo>9876543210</vergiNo><soyadi>ÇağTicaret</soyadi><adi>Şükrü</adi>"
              "<tcKimlikNo></tcKimlikNo><ticSicilNo></ticSicilNo><eposta></eposta><alanKodu></alanKodu>"
              "<telNo>5551234</telNo></mukellef><hsvsifat=\"kendisi\"><vergiNo>9876543210</vergiNo><soyadi></soyadi>"
              "<adi></adi><tcKimlikNo></tcKimlikNo><ticSicilNo></ticSicilNo><eposta></eposta><alanKodu></alanKodu>"
              "</hsv><duzenleyen><vergiNo>1</vergiNo><soyadi>Işık</soyadi><adi>Ayşe</adi><tcKimlikNo></tcKimlikNo>"
              "<ticSicilNo></ticSicilNo><eposta></eposta><alanKodu></alanKodu></duzenleyen></genel>");
    QString ozel = text.mid(text.indexOf("<ozel>"));
    ozel.remove(' ').remove('\n');
    // Row 3 is left out because its 0,99 has no whole lira, although its TUTAR is 5000, and row 4
    // closes the gap as number 2. Row 1 is written with 6.000,75 cut to 6.000, so the total is
    // 6.000 + 7.000 = 13.000. The identity number has an element only where the row holds one.
    EXPECT_EQ(ozel, "<ozel><alisBildirimi>"
                    "<ba><siraNo>1</siraNo><unvan>AlfaLtd</unvan><ulke>TR</ulke><vkno>1234567890</vkno>"
                    "<belgeSayisi>2</belgeSayisi><malHizmetBedeli>6000</malHizmetBedeli></ba>"
                    "<ba><siraNo>2</siraNo><unvan>MuhtelifSatıcılar(7143sayılıKanunMadde6/1)</unvan><ulke>TR</ulke>"
                    "<tckimlikno>11111111111</tckimlikno><vkno>3333333333</vkno><belgeSayisi>1</belgeSayisi>"
                    "<malHizmetBedeli>7000</malHizmetBedeli></ba>"
                    "</alisBildirimi><toplamAlimBedeli>13000</toplamAlimBedeli></ozel></beyanname>");
    // The name spans the whole year of the period, although the form is for March.
    EXPECT_EQ(TBFormXml(TBFormType::bftSale, {2025, 3, 1}, "TL").GetFileName(), "9876543210_BFORMU__01012025_31122025");
}

// A title is cut to its first sixty characters; one outside the basic plane counts once and stays whole.
TEST_F(BFormXml, LongTitlesKeepTheirFirstSixtyCharacters)
{
    // The emoji takes two UTF-16 units, the 60th and 61st of this title, so a cut at sixty units
    // would split it. Counted as one character it is the sixtieth, and only " Ltd" is dropped.
    Sql(QString("UPDATE TBLBFORMU SET UNVAN = '%1' WHERE SIRANO = 1").arg(QString(59, u'ş') + "😀 Ltd"));
    const QByteArray bytes = TBFormXml(TBFormType::bftPurchase, {2025, 3, 1}, "TL").Process();
    // The byte FE is ş in ISO-8859-9. The emoji has no byte there and is written as a character
    // reference, which does not count towards the sixty.
    EXPECT_TRUE(bytes.contains("<unvan>" + QByteArray(59, '\xFE') + "&#128512;</unvan>")) << bytes.constData();
}

// A text that XML cannot hold is not left out of the file: the file is refused, naming where the first text that lost
// a character is typed: a party's field by its column, a row's by the row and its column.
TEST_F(BFormXml, ATextThatTheFileCannotHoldRefusesIt)
{
    // These two functions turn a column, or a row and a column, into the words that the refusal
    // uses. Without them the message gives the bare column name.
    const BFormFieldPlaces places{
        .party = [](const QString& column) { return "party " + column; },
        .row =
            [](const DbRow& row, const QString& column) {
                return QString("row %1 %2 %3").arg(row["SIRANO"].AsString(), row["UNVAN"].AsString().trimmed(), column);
            }};
    // Each case damages a text and gives the place expected with the functions above and without
    // them. The doubled backslash leaves the escape for PostgreSQL to read inside E'...'.
    const struct {
        const char* statement;
        QString named;
        QString unnamed;
    } losses[] = {
        {"UPDATE TBLBFORMU SET UNVAN = E'Alfa\\x01 Ltd' WHERE SIRANO = 1", "row 1 Alfa\x01 Ltd UNVAN", "UNVAN"},
        {"UPDATE TBLBFORMU SET TCKIMLIKNO = E'111\\x1F' WHERE SIRANO = 4", "row 4 Elle TCKIMLIKNO", "TCKIMLIKNO"},
        // The first row that lost one is named, not the last.
        {"UPDATE TBLBFORMU SET ULKEKODU = E'T\\x02R' WHERE SIRANO IN (1, 4)", "row 1 Alfa Ltd ULKEKODU", "ULKEKODU"},
        // A party's text comes before the rows.
        {"UPDATE TBLBFORMMAS SET OADI = E'Ay\\x0Bşe'; UPDATE TBLBFORMU SET UNVAN = E'Alfa\\x01' WHERE SIRANO = 1",
         "party OADI", "OADI"},
        {"UPDATE TBLBFORMMAS SET HEPOSTA = E'h\\x1B@ornek.com.tr'", "party HEPOSTA", "HEPOSTA"},
        // A row left out of the file is not named.
        {"UPDATE TBLBFORMU SET UNVAN = E'K\\x01' WHERE SIRANO = 3; UPDATE TBLBFORMMAS SET MVERGIDAIRESI = E'03\\x01'",
         "party MVERGIDAIRESI", "MVERGIDAIRESI"},
    };
    for (const auto& loss : losses) {
        SCOPED_TRACE(loss.statement);
        // Undoes whatever an earlier case damaged, so that each case starts from the same tables.
        // The CASE for TCKIMLIKNO has no ELSE, which sets the other rows back to NULL, and the
        // marker is not touched.
        Sql(R"(UPDATE TBLBFORMU SET UNVAN = CASE SIRANO WHEN 1 THEN 'Alfa Ltd' WHEN 3 THEN 'Küçük' ELSE UNVAN END,
                                   ULKEKODU = 'TR', TCKIMLIKNO = CASE SIRANO WHEN 4 THEN '11111111111' END
               WHERE SIRANO > 0;
               UPDATE TBLBFORMMAS SET OADI = 'Ayşe', HEPOSTA = NULL, MVERGIDAIRESI = '034250')");
        Sql(loss.statement);
        const TBFormXml writer(TBFormType::bftPurchase, {2025, 3, 1}, "TL");
        // The same writer is asked twice, so a refusal must not change what the next call finds.
        for (const bool named : {true, false}) {
            try {
                named ? writer.Process(places) : writer.Process();
                // Reached only if the file was written in spite of the damage. The exception is
                // caught by hand because its message is compared as well.
                ADD_FAILURE() << "written";
            } catch (const EKovrelWarning& error) {
                EXPECT_EQ(error.Message, Message(9748).Format(named ? loss.named : loss.unnamed).Text());
            }
        }
    }
}

TEST_F(BFormXml, SalesWithoutRowsHoldOnlyTheirTotal)
{
    const QString text = File(TBFormType::bftSale, {2007, 5, 1});
    EXPECT_TRUE(text.contains(R"(kodVer="FORMBS_8")"));
    // For May 2007 the form is yearly, so it has no month element, unlike the monthly one of March
    // 2025.
    EXPECT_TRUE(text.contains("<tip>yillik</tip>"));
    EXPECT_FALSE(text.contains("<ay>"));
    // With no rows the list element itself is missing, not left empty, and the total is written as
    // 0.
    EXPECT_TRUE(text.contains("<ozel>\n        <toplamSatisBedeli>0</toplamSatisBedeli>\n    </ozel>"));
}

TEST_F(BFormXml, TaxpayerWithoutNumbersIsRefused)
{
    // A number of blanks counts as none, and the identity number, which could stand in for it, is
    // removed too.
    Sql("UPDATE TBLBFORMMAS SET MVERGINUMARASI = '   ', MTCKIMLIKNO = NULL");
    // Only the construction is tried here; the refusal comes before Process is ever called.
    EXPECT_EQ(Refusal([] { TBFormXml(TBFormType::bftPurchase, {2025, 3, 1}, "TL"); }), "Operation aborted");
    EXPECT_TRUE(messages.Told(2513));
}

TEST_F(BFormXml, WithoutParametersNeitherFormIsWritten)
{
    Sql("DELETE FROM TBLBFORMMAS");
    for (const TBFormType type : {TBFormType::bftPurchase, TBFormType::bftSale}) {
        EXPECT_EQ(Refusal([type] { TBFormXml(type, {2025, 3, 1}, "TL"); }), "Operation aborted");
        EXPECT_TRUE(messages.Told(Caption("Kayıt Bulunamadı")));
    }
}

} // namespace
} // namespace tavelmor
