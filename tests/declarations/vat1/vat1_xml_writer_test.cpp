/*
 * Builds a VAT return's window in memory, changes a few of its fields or grid cells, and compares
 * the XML file, the file's name, the first refusal or the JSON body that comes out, for versions
 * 37 to 45. The base windows are derived from one another: May2025 gives March2024, that gives
 * March2024From40, and from it come the special-base windows and March2025, so a cell changed in
 * an early one moves the expected text of many later tests. Rule tests go through FirstBroken or
 * Written, which turn an EAbort into the first text of the window's errors; shape tests give the
 * writer an empty list of checks, so that incomplete rows still reach the file. The errors stay in
 * the window between two builds, so a test that expects another message from the same window has
 * to clear them first.
 */
#include "declarations/framework/declaration_factory.h"
#include "declarations/framework/xml/xml_binding.h"
#include "declarations/vat1/kdv1_versions.h"
#include "declarations/vat1/vat1_json_writer.h"
#include "declarations/vat1/vat1_xml_writer.h"
#include "platform/clock.h"
#include "platform/number_display.h"
#include "platform/services.h"
#include "support/amount_places.h"
#include "support/cpu_timer.h"
#include "support/declaration_stub.h"
#include "support/message_log.h"
#include "support/printers.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <functional>
#include <optional>

namespace tavelmor {
namespace {

/// The return's window as the writer reads it.
class Window : public StubDeclaration {
public:
    // The version, period and office given here are what the file shows again: 37 in kodVer, 2025
    // and 5 in donem, 06257 in vdKodu and at the start of the name. Windows of later versions
    // start from this one too and overwrite window.data, so a builder that forgets data.Surum
    // leaves a version 37 window.
    Window() { ForMonth(TBeyannameTipi::btKDV1, "37", 2025, 5, "06257"); }
};

/// A change made to a return's window, and the message it must then give (empty where the file is to be written).
struct WindowCase {
    // Only printed beside a failed expectation, never compared. The loops report a broken case by
    // this text alone, so two cases with the same text could not be told apart in the output.
    const char* what;
    // Runs on a window freshly built for its case, after the base fields and grids are in place.
    // It can therefore index a base row directly, as in `[0]`, and nothing it does reaches the
    // next case.
    std::function<void(Window&)> change;
    QString message;
};

/// May 2025: one sale of 1,000 at 20 %, deduction 108 of 50, 5,000 delivered this year, 150 payable at once.
Window May2025()
{
    Window window;
    // Fields hold texts as the window shows them, with a dot between thousands and a comma before
    // the decimals: "1.000,00" is written to the file as 1000.0. The totals are literals that
    // nothing here works out again, so 200,00 less 50,00 has to be typed as the 150,00 payable,
    // and a case that changes a row leaves them as they are unless it sets them too.
    window.fields = {
        {"txtVergiKimlikNo", "1234567890"},
        {"txtTcKimlikNo", ""},
        {"txtSoyadi", "ÖRNEK TİCARET"},
        {"txtAdi", "A.Ş."},
        {"txtIrtibatTel__1", "312"},
        {"txtIrtibatTel__2", "4445566"},
        {"txtEposta", ""},
        {"rgDuzenlemeHSV", 0},
        {"txtDuzenlemeVergiKNo", "1234567890"},
        {"txtDuzenlemeSoyadi", "ÖRNEK TİCARET"},
        {"txtDuzenlemeAdi", "A.Ş."},
        {"txtDuzenlemeTelNo__1", "312"},
        {"txtDuzenlemeTelNo__2", "4445566"},
        {"txtBynDuzTCKimlikNo", "12345678901"},
        {"txtBynDuzSoyadi", "YILMAZ"},
        {"txtBynDuzAdi", "AHMET"},
        {"txtBynDuzTelNo__1", "312"},
        {"txtBynDuzTelNo__2", "4445567"},
        {"chkBeyanEdilecekBilgimYok", false},
        {"txtTevUyglnmynIslmlrVergiTop", "200,00"},
        {"txtToplamMatrah", "1.000,00"},
        {"txtHesaplananKVD", "200,00"},
        {"txtToplamKDV", "200,00"},
        {"txtIndirimlerToplami", "50,00"},
        {"txtIhrKayTesTecEdilmyckKDV", "0,00"},
        {"txtIstisnaTopTesVeHizTut", "0,00"},
        {"txtSonHesTecilEdilecekKDV", "0,00"},
        {"txtSonHesOdenmesiGerekKDV", "150,00"},
        {"txt7440SayKanIslmlrVergiTop", "0,00"},
        {"txtSonHesBuDonOdeGerKDV", "150,00"},
        {"rg7440SayKanunKapOdemelerim", 0},
        {"txtSonHesIadeEdiGerKDV", "0,00"},
        {"txtSonHesSonDonDevKDV", "0,00"},
        {"txtSonHesTesHizKarBedAy", "1.000,00"},
        {"txtSonHesTesHizKarBedYil", "5.000,00"},
        {"txtIhrKayTesYukVerFar", "0,00"},
        {"txtIadeEdilebilirKDVToplami", "0"},
        {"txtSonHesOzelMatDahOlmBed", "0,00"},
        {"txtIhrKayTesTecEdiKDV", "0,00"},
        {"txtIndirimKDV", "0,00"},
        {"txtSonHesKreKartTahBed", "0,00"},
        {"txtIhrKayTesKDVOdeTemEdiMal", "0,00"},
        {"txtIhrKayTesIadeEdilecekKDV", "0,00"},
        {"txtIhrKayTesYuklenilenKDV", "0,00"},
    };
    // Grid cells hold typed values, unlike the fields: amounts are Decimal, while a rate or a kind
    // may be a number or a text. The base and VAT here repeat the totals typed above (1.000,00 and
    // 200,00), which keeps the unchanged window acceptable to every check of version 37.
    window.grids["cxgrdtblvwTevUyglnmynIslmlr"] = {{{"clTevUyglnmynIslmlrMatrah", Decimal(1000)},
                                                    {"clTevUyglnmynIslmlrKDVOrani", "20"},
                                                    {"clTevUyglnmynIslmlrVergi", Decimal(200)}}};
    // One deduction of kind 108, on which many cases build: they append further kinds to this
    // grid, change its first row by index, or remove the grid altogether to leave the deductions
    // empty.
    window.grids["cxgrdtblvwIndirimler"] = {{{"clIndrmlrIndirimTuru", 108}, {"clIndrmlrVergi", Decimal(50)}}};
    return window;
}

// The descriptor is made on the first call and kept until the program ends, because it is handed
// out by reference. A plain local would leave each caller with a reference to a destroyed object,
// and building it anew per call would need another owner.
const VersionDescriptor& Version37()
{
    static const VersionDescriptor descriptor = Kdv1_37();
    return descriptor;
}

/// The fill alone, without the version's rules.
TKDV1BeyannamesiXmlHazirla FillOnly(Window& window)
{
    // The empty last argument takes the place of the version's own checks, which run when it is
    // left out. With it a worthless receivable is written although no deduction of kind 111 goes
    // with it, which the checks refuse. Use it where a test is about the shape of the file and its
    // rows are deliberately incomplete.
    return TKDV1BeyannamesiXmlHazirla(window, Version37(), "KDV1_37", {});
}

// Pins the whole file byte for byte, so any change in the order, indentation or number format of
// version 37 shows here first. The tests after it look only at the parts that a changed cell
// moves.
TEST(Kdv1XmlWriter, AMonthsReturnIsWrittenElementForElement)
{
    Window window = May2025();
    // Given without a fourth argument, so the version's checks run as well as the fill. The base
    // window has to pass them all, which the empty error list at the end of the test confirms.
    TKDV1BeyannamesiXmlHazirla writer(window, Version37(), "KDV1_37");
    // The file is compared as bytes in ISO-8859-9, where \xD6, \xDD and \xDE are the letters Ö, İ
    // and Ş. Each of them stands in an ordinary literal between the raw ones, since a raw literal
    // takes no escapes. The split after \xDD is needed as well: a hex escape runs on over every
    // hex digit that follows, so the C and A of CARET would be swallowed into it.
    EXPECT_EQ(writer.Build(), QByteArray(R"(<?xml version="1.0" encoding="ISO-8859-9"?>
<beyanname xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xsi:noNamespaceSchemaLocation="KDV1_37.xsd" kodVer="KDV1_37">
  <genel>
    <idari>
      <vdKodu>06257</vdKodu>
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
      <alanKodu>312</alanKodu>
      <telNo>4445566</telNo>
      <tcKimlikNo/>
    </mukellef>
    <hsv sifat="kendisi">
      <vergiNo>1234567890</vergiNo>
      <adi>A.)"
                                         "\xDE"
                                         R"(.</adi>
      <soyadi>)"
                                         "\xD6RNEK T\xDD"
                                         R"(CARET</soyadi>
      <alanKodu>312</alanKodu>
      <telNo>4445566</telNo>
    </hsv>
    <duzenleyen>
      <tcKimlikNo>12345678901</tcKimlikNo>
      <adi>AHMET</adi>
      <soyadi>YILMAZ</soyadi>
      <alanKodu>312</alanKodu>
      <telNo>4445567</telNo>
    </duzenleyen>
  </genel>
  <ozel>
    <tevkifatUygulanmayanlar>
      <tevkifatUygulanmayan>
        <matrah>1000.0</matrah>
        <vergi>200.0</vergi>
        <oran>20</oran>
      </tevkifatUygulanmayan>
    </tevkifatUygulanmayanlar>
    <vergiToplami>200.0</vergiToplami>
    <toplamMatrah>1000.0</toplamMatrah>
    <hesaplananKDV>200.0</hesaplananKDV>
    <toplamKDV>200.0</toplamKDV>
    <ihracGerceklesmeyenTecilEdilemeyenKDV>0.0</ihracGerceklesmeyenTecilEdilemeyenKDV>
    <istisnaKapsamiTeslimVeHizmet>0.0</istisnaKapsamiTeslimVeHizmet>
    <tecilEdilecekKDV>0.0</tecilEdilecekKDV>
    <odenmesiGerekenKDV>150.0</odenmesiGerekenKDV>
    <kanun7440KapsamindakiVergiToplami>0.0</kanun7440KapsamindakiVergiToplami>
    <kanun7440OdenmesiGerekenKDV>0.0</kanun7440OdenmesiGerekenKDV>
    <buDonemdeOdenmesiGerekenKDV>150.0</buDonemdeOdenmesiGerekenKDV>
    <tahakkukEdecek7440>150.0</tahakkukEdecek7440>
    <iadeEdilmesiGerekenKDV>0.0</iadeEdilmesiGerekenKDV>
    <sonrakiDonemeDevredenKDV>0.0</sonrakiDonemeDevredenKDV>
    <teslimVeHizmetleriTeskilEdenBedelAylik>1000.0</teslimVeHizmetleriTeskilEdenBedelAylik>
    <teslimVeHizmetleriTeskilEdenBedelKumulatif>5000.0</teslimVeHizmetleriTeskilEdenBedelKumulatif>
    <ihracVergiFark>0.0</ihracVergiFark>
    <matrahaDahilOlmayanBedel>0.0</matrahaDahilOlmayanBedel>
    <tecilEdilebilirKDV>0.0</tecilEdilebilirKDV>
    <ilaveEdilecekKDV>0.0</ilaveEdilecekKDV>
    <krediKarti>0.0</krediKarti>
    <kdvsizTeminEdilenlerIcinOdenmeyenKDV>0.0</kdvsizTeminEdilenlerIcinOdenmeyenKDV>
    <ihracatDonemindeIadeEdilecekKDV>0.0</ihracatDonemindeIadeEdilecekKDV>
    <indirimler>
      <indirim>
        <indirimTuru>108</indirimTuru>
        <vergi>50.0</vergi>
      </indirim>
    </indirimler>
    <indirimlerToplami>50.0</indirimlerToplami>
    <yuklenilenKDV>0</yuklenilenKDV>
    <odemeSekli7440>1</odemeSekli7440>
  </ozel>
</beyanname>
)"));
    // Office, taxpayer's number, version word and the first and last day of the period, each day
    // as ddMMyyyy: May gives 01052025-31052025. The number is read back from the built file and
    // not from the window, so Build has to come before this call.
    EXPECT_EQ(writer.FileName(), "06257_1234567890_KDV1_37_01052025-31052025");
    EXPECT_TRUE(window.errors.isEmpty());
}

// Shows how a refusal comes out: Build throws EAbort, and the reason stands in the window's errors
// and not in the exception. Comparing the whole list, not only its first entry, also pins that
// nothing more is told after the first refusal.
TEST(Kdv1XmlWriter, AnEmptyCreditCardAmountWritesNothingAndSaysWhy)
{
    Window window = May2025();
    // Two blanks count as empty, whereas the 0,00 of the base window is a given amount. The
    // message asks the user to type 0 for the same reason: none has to be said, it is not assumed.
    window.fields["txtSonHesKreKartTahBed"] = "  ";
    TKDV1BeyannamesiXmlHazirla writer(window, Version37(), "KDV1_37");
    EXPECT_THROW(writer.Build(), EAbort);
    EXPECT_EQ(window.errors, QStringList{"Kredi Kartı İle Tahsil Edilen Teslim ve Hizmet Bedelleri boş bırakılamaz. "
                                         "Kredi kartı ile tahsilat yapılmamışsa bu alana 0 giriniz."});
}

// With the box for nothing to declare ticked, the head is written in full and everything that
// would go into `ozel` gives way to one empty marker. The same window also tries the other form of
// the head: a citizen's number without a tax number, and another choice of the radio group.
TEST(Kdv1XmlWriter, NothingToDeclareWritesTheHeadAndTheMarkerOnly)
{
    Window window = May2025();
    window.fields["chkBeyanEdilecekBilgimYok"] = true;
    window.fields["txtSonHesKreKartTahBed"] = ""; // not asked for a nil return
    window.fields["txtVergiKimlikNo"] = "";
    window.fields["txtTcKimlikNo"] = " 12345678901 ";
    // The radio group's index decides the attribute `sifat` of `hsv`: 0, as in the base window, is
    // written as "kendisi" and 2 as "diger".
    window.fields["rgDuzenlemeHSV"] = 2;
    TKDV1BeyannamesiXmlHazirla writer(window, Version37(), "KDV1_37");
    // Reading ISO-8859-9 bytes as Latin-1 keeps every ASCII character but turns İ and Ş into other
    // letters. The searches below therefore use ASCII text only; a search for a Turkish word of
    // the head would not find it.
    const QString file = QString::fromLatin1(*writer.Build());
    // The searched text runs from the end of `genel` to the end of the root, so it proves that the
    // marker is the only thing between them, at the indentation of a direct child of the root.
    EXPECT_TRUE(file.contains("  </genel>\n  <beyanimYok/>\n</beyanname>\n")) << file.toStdString();
    EXPECT_FALSE(file.contains("<ozel")) << file.toStdString();
    // The citizen's number is trimmed; the tax number, read back for the file's name, stays as an empty element last.
    EXPECT_TRUE(file.contains("<mukellef>\n      <soyadi>")) << file.toStdString();
    EXPECT_TRUE(file.contains("<tcKimlikNo>12345678901</tcKimlikNo>\n      <adi>")) << file.toStdString();
    // The closing tag is part of the searched text, which pins the empty tax number as the last
    // child of `mukellef`. In the return with a tax number it stands first, so an element made by
    // the read for the name can be told from a written one by its place.
    EXPECT_TRUE(file.contains("<vergiNo/>\n    </mukellef>")) << file.toStdString();
    EXPECT_TRUE(file.contains(R"(<hsv sifat="diger">)")) << file.toStdString();
    // Without a tax number the name takes the citizen's number, in its trimmed form of eleven
    // digits, since a name with the typed blanks would not match the number in the file.
    EXPECT_EQ(writer.FileName(), "06257_12345678901_KDV1_37_01052025-31052025");
}

/// The text of the first element of that name in the file; empty when there is none.
QString ElementText(const QString& file, const QString& name)
{
    // Looks for the name with both its brackets, so "oran" does not match a longer name that ends
    // in it. An element with attributes, or an empty one written as `<oran/>`, is not found either
    // and gives the same empty text as an absent one; tests that need the difference search the
    // file for the tag itself.
    const qsizetype start = file.indexOf("<" + name + ">");
    if (start < 0)
        return {};
    // The text starts after the name and its two brackets. For "oran" in `<oran>20</oran>` that is
    // 4 + 2 = 6 characters on, and the closing tag found from there ends the text "20". Searching
    // from that point keeps a closing tag further up the file from being taken.
    const qsizetype from = start + name.size() + 2;
    return file.mid(from, file.indexOf("</" + name + ">", from) - from);
}

/// The names of the children of the first element at `path`, in the file's order: a name ("ekler"), or a name under
/// others ("ozel/ekler").
QStringList Children(const QString& file, const QString& path)
{
    // The path is compared with the end of the list of open elements, not with its beginning, so
    // "ozel/ekler" matches although both stand under `beyanname`. A bare name matches the first
    // element of that name at whatever depth; give a parent too where a name occurs in several
    // places.
    const QStringList wanted = path.split('/');
    QXmlStreamReader reader(file);
    QStringList open;
    QStringList names;
    // Holds the depth of the matched element, counted from 0 at the root, and -1 until it is met.
    // For "ozel/ekler" the open list is beyanname, ozel, ekler, so the depth is 2 and its children
    // are those that start while exactly 3 elements are open.
    qsizetype found = -1;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            // Asked before the starting element joins the open list, so the count is that of its
            // ancestors. Only direct children have found + 1 of them; grandchildren have more and
            // are passed over. The matched element itself is not counted as a child because the
            // depth is set further down, after it was added.
            if (found >= 0 && open.size() == found + 1)
                names << reader.name().toString();
            open << reader.name().toString();
            // The test on the depth lets only the first match count: once it is set, a later
            // element of the same path changes nothing. The size is compared before the tail is
            // cut, so a path longer than the open list is no match.
            if (found < 0 && open.size() >= wanted.size() && open.mid(open.size() - wanted.size()) == wanted)
                found = open.size() - 1;
        } else if (reader.isEndElement()) {
            open.removeLast();
            // After the removal the list is as long as the depth of the matched element exactly
            // when that element has closed. Returning there leaves a second element of the same
            // path, such as the next row of a list, out of the answer.
            if (found >= 0 && open.size() == found)
                return names;
        }
    }
    // Reached when the text ends without the matched element closing. Where nothing matched the
    // list is empty, which a comparison with the expected children then reports.
    return names;
}

// One window that carries many special cases at once, filled without the checks since most of its
// rows would be refused. Each expectation below belongs to one of the changed cells, so a new cell
// added here must not create a second element of a name that ElementText already looks for: it
// reads the first one only.
TEST(Kdv1XmlWriter, ExportsThe7440PaymentAndTheAnnexesFollowTheirRules)
{
    Window window = May2025();
    // Paid in three instalments: the amount to offset, not to assess.
    window.fields["rg7440SayKanunKapOdemelerim"] = 1;
    // This total is written as the amount to offset when the 7440 payment is made in instalments.
    // In the base return, paid at once, it is the 150 payable that is written, under the other
    // name.
    window.fields["txt7440SayKanIslmlrVergiTop"] = "36,00";
    // "If given" is decided by the text: the bare 0 and blanks are left out, 0,00 is written as 0.0, 12,5 as 12.5.
    window.fields["txtSonHesTesHizKarBedYil"] = "0";
    // Blanks leave the element out, as an empty text would. The three edits around this one show
    // the remaining cases: the bare 0 is left out as well, while 0,00 counts as an amount given
    // and is written as 0.0.
    window.fields["txtIhrKayTesTecEdiKDV"] = "  ";
    window.fields["txtIhrKayTesYukVerFar"] = "0,00";
    window.fields["txtIndirimKDV"] = "12,5";
    // A delivery at 8 % makes the VAT borne that of its edit.
    window.grids["cxgrdtblvwIhrKayTes"] = {{{"clIhrKayTesKDVOrani", 18}}, {{"clIhrKayTesKDVOrani", 8}}, {}};
    // The edit's amount reaches the file because one of the three deliveries is at 8 %; the rows
    // at 18 % and without a rate do not prevent it. The grouped "1.234,50" comes out as 1234.5.
    window.fields["txtIhrKayTesYuklenilenKDV"] = "1.234,50";
    // A worthless receivable without its dates, and an investment purchase that stands before the reasons.
    window.grids["cxgrdtblvwDegHaleGelenAla"] = {
        {{"clDegHaleGelAlaDegTcvkn", "1234567890"}, {"clDegHaleGelAlaDegTutar", Decimal(1000)}}};
    // The purchase has a seller and nothing else, so its invoice date is empty. The test uses it
    // for two things: that an empty date writes no element, and that `ekler` already exists when
    // the reasons for the change are reached.
    window.grids["cxgrdtblvwYatTesBelKap"] = {{{"clYatTesBelKapSatVergiKNo", "9876543210"}}};
    // The row has a description but no code of a reason, and it is still written. Its code comes
    // out as 0, whereas an empty text in the same list would be an empty element.
    window.grids["cxgrdtblvwOncDonDevKDVDeg"] = {{{"clOncDonDevKDVDegAcik", "düzeltme"}}};
    // Two rows of the air force's share leave one record, with the second's values.
    window.grids["cxgrdtblvwTurkHavaKuvGuc"] = {{{"clTurkHavaKuvGucSatBilet", 3}}, {{"clTurkHavaKuvGucSatBilet", 12}}};
    TKDV1BeyannamesiXmlHazirla writer = FillOnly(window);
    const QString file = QString::fromLatin1(*writer.Build());

    EXPECT_EQ(ElementText(file, "mahsupEdecek7440"), "36.0");
    EXPECT_FALSE(file.contains("tahakkukEdecek7440")) << file.toStdString();
    // The way of payment is the radio group's index plus one: index 0 is written as 1, index 1 as
    // 2, and a group without a choice as 0. A change to the order of the buttons would therefore
    // change the meaning of the file.
    EXPECT_EQ(ElementText(file, "odemeSekli7440"), "2");
    // The yearly amount was the bare 0, and its element is the only one whose name ends in
    // Kumulatif, so a search for that part of the name is enough to show that it was left out.
    EXPECT_FALSE(file.contains("Kumulatif")) << file.toStdString();
    EXPECT_FALSE(file.contains("tecilEdilebilirKDV")) << file.toStdString();
    EXPECT_EQ(ElementText(file, "ihracVergiFark"), "0.0");
    EXPECT_EQ(ElementText(file, "ilaveEdilecekKDV"), "12.5");
    EXPECT_EQ(ElementText(file, "yuklenilenKDV"), "1234.5");
    EXPECT_LT(file.indexOf("<yuklenilenKDV>"), file.indexOf("<ihracKaydiylaTeslimler>"));
    // `ekler` is placed by its first annex, before the reasons; the annexes stand in the writer's order.
    EXPECT_LT(file.indexOf("<ekler>"), file.indexOf("<indirimNedenleri>"));
    // In the grids the receivable was set before the purchase, yet the purchase comes first in the
    // file: the order belongs to the writer and not to the order in which the window was filled.
    EXPECT_LT(file.indexOf("<makinaTechizatAlimlariEk>"), file.indexOf("<degersizAlacakBildirimleri>"));
    // Neither the receivable nor the purchase has a date. An empty date is left out altogether,
    // unlike an empty text, which is written as an empty element, and an empty amount, which is
    // written as 0.0.
    EXPECT_FALSE(file.contains("faturaTarih")) << file.toStdString();
    EXPECT_FALSE(file.contains("degersizTarih")) << file.toStdString();
    EXPECT_FALSE(file.contains("alisFaturaTarih")) << file.toStdString();
    EXPECT_EQ(ElementText(file, "tutar"), "1000.0");
    // A change of the VAT carried forward without its reason: the 0 that the empty code of the column reads as.
    EXPECT_EQ(ElementText(file, "indirimNedenTur"), "0");
    // This annex has room for one record, which each row of the grid writes again. Of 3 and 12
    // tickets only the 12 is left; nothing is added up.
    EXPECT_EQ(file.count("<turkHavaKuvvetleri>"), 1) << file.toStdString();
    EXPECT_EQ(ElementText(file, "biletAdedi"), "12");
    EXPECT_LT(file.indexOf("<turkHavaKuvvetleriBildirimi>"), file.indexOf("<degersizAlacakBildirimleri>"));
    // Empty amounts count 0, empty rates and counts 0; a grid without rows leaves out its list and its totals.
    EXPECT_TRUE(file.contains("<oran>0</oran>\n        <teslimBedeli>0.0</teslimBedeli>")) << file.toStdString();
    // The lists and their totals go together: a partial withholding grid without rows gives
    // neither its list nor its total, so no total of 0.0 stands alone in the file.
    EXPECT_FALSE(file.contains("kismiVergiToplami")) << file.toStdString();
    EXPECT_FALSE(file.contains("kismiIstisnalar")) << file.toStdString();

    // With no way of payment chosen, neither amount of it and the way 0.
    window.fields["rg7440SayKanunKapOdemelerim"] = Variant();
    const QString unchosen = QString::fromLatin1(*FillOnly(window).Build());
    // Both amounts of the 7440 payment end in Edecek7440, the one assessed and the one offset, so
    // a single search shows that neither was written.
    EXPECT_FALSE(unchosen.contains("Edecek7440")) << unchosen.toStdString();
    EXPECT_EQ(ElementText(unchosen, "odemeSekli7440"), "0");
}

TEST(Kdv1XmlWriter, ANewVersionTextGoesIntoKodVerButNotIntoTheName)
{
    Window window = May2025();
    // The new version's text changes only the attribute kodVer. The schema's name and the proposed
    // file name go on using the version's own word, so in such a file the three no longer agree,
    // and a test that looks for KDV1_38 anywhere would not show which of them changed.
    window.data.YeniSurum = "38";
    TKDV1BeyannamesiXmlHazirla writer = FillOnly(window);
    EXPECT_TRUE(QString::fromLatin1(*writer.Build())
                    .contains(R"(xsi:noNamespaceSchemaLocation="KDV1_37.xsd" kodVer="KDV1_38">)"));
    EXPECT_EQ(writer.FileName(), "06257_1234567890_KDV1_37_01052025-31052025");
}

/// The schema's element of a row's path under the root; null when the schema has none.
const XmlTree::Element* SchemaElement(const XmlTree& tree, const QString& path)
{
    // Follows the path one name at a time from the root's element. Once a name is not found the
    // pointer stays null for the rest of the path, so the loop needs no early exit and the caller
    // gets one null, whichever part was wrong.
    const XmlTree::Element* element = &tree.Top();
    // Each segment is copied because the marks of a repeated or single record, "[]" and "[1]", are
    // cut off before the lookup: the schema knows `indirim` where a path says `indirim[]`.
    for (QString segment : path.split('/')) {
        segment.remove("[]");
        segment.remove("[1]");
        element = element ? element->Find(segment) : nullptr;
    }
    return element;
}

// Holds the version's table of paths against the schema's tree without building a file, so a
// misspelled name or a wrong kind of value is found even for a list that no other test fills.
TEST(Kdv1XmlWriter, EveryElementARowWritesIsAnElementOfTheSchemaOfItsKind)
{
    const XmlTree& tree = XmlTree::Load(":/declarations/vat1/xml_tree_37.txt");
    QSet<QString> parts;
    for (const XmlRow& row : Version37().xml) {
        // A path whose last part starts with @ names an attribute, and the tree is searched by the
        // names of elements, so such a row would be reported as absent.
        if (row.path.section('/', -1).startsWith('@'))
            continue;
        // Collects the first part of each path. Compared at the end, the set shows that the table
        // writes something into each of the three parts below the root and into no fourth one.
        parts << row.path.section('/', 0, 0);
        const XmlTree::Element* element = SchemaElement(tree, row.path);
        // Ends the test at the first path that is not in the schema, since the lines below read
        // the element through the pointer. The failing path is printed, so the remaining ones are
        // tried once it is right.
        ASSERT_TRUE(element) << row.path.toStdString();
        // A path that ends in a mark stands for a record and must be one in the schema too. For
        // any other path the comparison works both ways: an integer of the schema needs the
        // integer format, and the integer format needs an integer of the schema.
        if (row.path.endsWith("[]") || row.path.endsWith("[1]"))
            EXPECT_EQ(element->kind, XmlTree::Kind::Record) << row.path.toStdString();
        else
            EXPECT_EQ(element->kind == XmlTree::Kind::Integer, row.format == ValueFormat::Integer)
                << row.path.toStdString();
    }
    EXPECT_EQ(parts, QSet<QString>({"genel", "beyanimYok", "ozel"}));
}

// Checks the order of the leaves inside each repeated item against the schema, and at the same
// time that three lists go on differing from it. Should one of those three come to match the
// schema, the test fails as well, so its entry has to be taken out then.
TEST(Kdv1XmlWriter, AnItemsChildrenStandInTheSchemasOrderButThoseOfThreeLists)
{
    // These three set their children in an order of their own, which the authority takes.
    const QStringList ownOrder = {"ozel/tevkifatUygulanmayanlar/tevkifatUygulanmayan[]",
                                  "ozel/kismiTevkifatUygulananlar/kismiTevkifatUygulanan[]",
                                  "ozel/ihracKaydiylaTeslimler/ihracKaydiylaTeslim[]"};
    const XmlTree& tree = XmlTree::Load(":/declarations/vat1/xml_tree_37.txt");
    QMap<QString, QStringList> children;
    for (const XmlRow& row : Version37().xml) {
        // Finds the innermost mark that still has something below it, which belongs to the item
        // that holds this leaf. In "ozel/indirimler/indirim[]/vergi" it is at 23. The row of the
        // item itself ends in the mark without a slash after it, so neither search finds one
        // there.
        const qsizetype item = std::max(row.path.lastIndexOf("[]/"), row.path.lastIndexOf("[1]/"));
        if (row.path.startsWith("ozel/") && item > 0) {
            // The slash after the mark divides the path into the item and its leaf. With the mark
            // at 23 the slash is at 25, which gives "ozel/indirimler/indirim[]" and "vergi".
            // Starting the search at the mark passes over the slashes before it.
            const qsizetype end = row.path.indexOf('/', item);
            children[row.path.left(end)] << row.path.mid(end + 1);
        }
    }
    // Pins how many items were collected. Without it, a mark written in another way would leave
    // items out of the map, and the loop below would pass with less checked. A list added to the
    // version has to raise this number.
    EXPECT_EQ(children.size(), 24);
    for (auto item = children.begin(); item != children.end(); ++item) {
        // Holds the schema's children that the version writes, in the schema's order. Children
        // that are not written are left out first, so the comparison is about order alone; a
        // written leaf that the schema does not have also makes the two lists differ.
        QStringList declared;
        for (const XmlTree::Element& child : SchemaElement(tree, item.key())->children) {
            if (item.value().contains(child.name))
                declared << child.name;
        }
        // Compares two truths: whether the orders agree, and whether the item is outside the three
        // exceptions. The path must therefore be spelled in the list of exceptions exactly as it
        // is in the table, its mark included.
        EXPECT_EQ(item.value() == declared, !ownOrder.contains(item.key())) << item.key().toStdString();
    }
}

/// The first rule that the return breaks, or empty when it keeps them all and its file is written.
QString FirstBroken(Window& window)
{
    // Runs the fill with version 37's own checks. Only EAbort is caught, so another kind of
    // exception fails the test and is not taken for a broken rule. The file itself is dropped; a
    // test that needs it uses a writer directly.
    TKDV1BeyannamesiXmlHazirla writer(window, Version37(), "KDV1_37");
    try {
        writer.Build();
    } catch (const EAbort&) {
    }
    // `value(0)` gives an empty text for an empty list, which is what stands for a return that
    // keeps every rule. The list is not cleared here, so a second call on a window that was
    // refused before would tell the earlier message again.
    return window.errors.value(0);
}

using Row = QMap<QString, Variant>;

/// A refund of that kind of 100, its VAT 10.
Row Refund(const QString& kind)
{
    // Complete in its amounts, with the VAT of 10 well below the amount of 100, so that the rules
    // about a refund's own row stay quiet and only the one about its kind can speak.
    return {{"clDigerIadeIslemTuru", kind},
            {"clDigerIadeTeslimVeHizmetTut", Decimal(100)},
            {"clDigerIadeYuklenilenKDV", Decimal(10)}};
}

/// A receivable of 1,000 that became worthless, with its VAT of 100.
Row WorthlessReceivable()
{
    // The VAT of 100 is a tenth of the receivable, below the fifth (200) that another case exceeds
    // by a kuruş. The row therefore passes the rule on its amounts and reaches those that hold the
    // annex to the deduction of kind 111.
    return {{"clDegHaleGelAlaDegTcvkn", "1234567890"},
            {"clDegHaleGelAlaDegTutar", Decimal(1000)},
            {"clDegHaleGelAlaDegKdv", Decimal(100)}};
}

/// A sale of 601 partly withheld at `rate`, and its annex row of the buyer `taxNo`: the sale's base and VAT, the
/// annex's date, rate and VAT.
void PartlyWithheld601(Window& w, Decimal base, const char* rate, Decimal vat, const char* taxNo, const QDate& date,
                       const char* annexRate, Decimal annexVat)
{
    // Both grids are replaced, not added to, so the sale and its annex row are the only ones
    // there. Base, rate and VAT are given apart for the two sides, which lets a case make them
    // disagree in one point and agree in the others.
    w.grids["cxgrdtblvwKismiTevUygIslmlr"] = {{{"clKisTevUyIslemTuru", "601"},
                                               {"clKisTevUyMatrah", base},
                                               {"clKisTevUyTevkifatOrani", rate},
                                               {"clKisTevUyKdvOrani", 20},
                                               {"clKisTevUyVergi", vat}}};
    w.grids["cxgrdtblvwKismiTevUygKap"] = {{{"clKismiTevUygKapvergiNo", taxNo},
                                            {"clKismiTevUygKapsoyadi", "ALICI"},
                                            {"clKismiTevUygKapBelgeSira", "7"},
                                            {"clKismiTevUygKapIslemtur", "601"},
                                            {"clKismiTevUygKapBelgeTarih", date},
                                            {"clKismiTevUygKapTevOran", annexRate},
                                            {"clKismiTevUygKapKDVHarTut", annexVat}}};
}

/// A renewed phone bought on an e-invoice of April 2020 and sold on 10 May 2025; `change` replaces some of its cells.
Row RenewedPhoneRow(const Row& change)
{
    // Seller and buyer show two kinds of identity: kind 1 with eleven digits and kind 2 with ten.
    // A serial has 16 characters, three letters, the year and nine digits. As it stands the row
    // breaks one rule, since an e-invoice may not be of a year before 2021; callers that want a
    // row to pass have to change the date and the serial or the kind of document.
    Row phone{{"clYenCepTelSatAlisBelgeTur", 1},
              {"clYenCepTelSatAlBelTar", QDate(2020, 4, 1)},
              {"clYenCepTelSatAlBelSerSirNo", "ABC2020000000001"},
              {"clYenCepTelSatSatKimTur", 1},
              {"clYenCepTelSatSatKimNo", "12345678901"},
              {"clYenCepTelSatSatAdSoyUn", "SATICI"},
              {"clYenCepTelSatAlisBedeli", Decimal(100)},
              {"clYenCepTelSatAlBilgOdKdv", Decimal(1)},
              {"clYenCepTelSatyctsibMarka", "MARKA"},
              {"clYenCepTelSatyctsibModel", "MODEL"},
              {"clYenCepTelSatyctsibImeiNo", "356938035643809"},
              {"clYenCepTelSatSatBelgeTur", 1},
              {"clYenCepTelSatSatBelTar", QDate(2025, 5, 10)},
              {"clYenCepTelSatSatBelSerSirNo", "ABC2025000000001"},
              {"clYenCepTelSatAlKimTur", 2},
              {"clYenCepTelSatAlKimNo", "1234567890"},
              {"clYenCepTelSatAlAdSoyUn", "ALICI"},
              {"clYenCepTelSatSatBed", Decimal(200)},
              {"clYenCepTelSatSatBilgHesKdv", Decimal(2)}};
    // Goes through the map with iterators because both the key and the value are needed, and a
    // range-based loop over a QMap gives the values only. A column that the base row does not have
    // is added, not ignored.
    for (auto cell = change.begin(); cell != change.end(); ++cell)
        phone[cell.key()] = cell.value();
    return phone;
}

/// That renewed phone sold in the month, with sales at 1 % beside it; `change` replaces some of its cells.
void RenewedPhone(Window& w, const Row& change)
{
    // The sale at 1 % is appended because the checks refuse a phone annex without such sales. It
    // becomes the last row of its grid, which later callers rely on when they reach it with back()
    // to give it a kind.
    w.grids["cxgrdtblvwTevUyglnmynIslmlr"] << Row{{"clTevUyglnmynIslmlrMatrah", Decimal(200)},
                                                  {"clTevUyglnmynIslmlrKDVOrani", "1"},
                                                  {"clTevUyglnmynIslmlrVergi", Decimal(2)}};
    w.grids["cxgrdtblvwYenCepTelSat"] = {RenewedPhoneRow(change)};
}

// Each case breaks a rule in an otherwise good return and names the message that must come first.
// Where the changed window breaks several rules, the expected text also pins their order, so
// moving a check in the version's list can fail a case although no rule has changed.
TEST(Kdv1Checks, TheFirstBrokenRuleInTheirOrderIsTold)
{
    using Case = WindowCase;
    const QString k7440 = "7440 Sayılı Kanunun (6/2-a) Maddesi Kapsamındaki İşlemler ekinde ";
    const Case cases[] = {
        {"all main tables empty",
         [](Window& w) {
             // Both grids that the base window fills are removed, while their totals in the fields
             // stay. The rule looks at the tables themselves and is not misled by 200,00 and 50,00
             // left in the edits.
             w.grids.remove("cxgrdtblvwTevUyglnmynIslmlr");
             w.grids.remove("cxgrdtblvwIndirimler");
         },
         "Tevkifat Uygulanmayan İşlemler, Kısmi Tevkifat Uygulanan İşlemler, Diğer İşlemler,İsteğe Bağlı Tam Tevkifat "
         "Uygulanan İşlemler veya İndirimler, 7440 Sayılı Kanunun 6/2-a maddesi kapsamındaki işlemler tablolarından en "
         "az biri dolu olmalıdır."},
        {"a table whose only row lacks its rate counts as empty",
         [](Window& w) {
             // The sale keeps its base and VAT and loses only its rate, and the table then counts
             // as empty. With the deductions removed as well, no main table is left.
             w.grids["cxgrdtblvwTevUyglnmynIslmlr"][0].remove("clTevUyglnmynIslmlrKDVOrani");
             w.grids.remove("cxgrdtblvwIndirimler");
         },
         "Tevkifat Uygulanmayan İşlemler, Kısmi Tevkifat Uygulanan İşlemler, Diğer İşlemler,İsteğe Bağlı Tam Tevkifat "
         "Uygulanan İşlemler veya İndirimler, 7440 Sayılı Kanunun 6/2-a maddesi kapsamındaki işlemler tablolarından en "
         "az biri dolu olmalıdır."},
        {"a deduction kind twice, with a row between",
         [](Window& w) {
             // The kinds become 108, 109, 108. With another row between the two, a check that
             // compared each row only with the one before it would let this pass.
             w.grids["cxgrdtblvwIndirimler"] << Row{{"clIndrmlrIndirimTuru", 109}, {"clIndrmlrVergi", Decimal(1)}}
                                             << Row{{"clIndrmlrIndirimTuru", 108}, {"clIndrmlrVergi", Decimal(1)}};
         },
         "İndirimler Tablosunda aynı İndirim Türü bilgisi birden fazla satıra girilemez."},
        {"a negative deduction", [](Window& w) { w.grids["cxgrdtblvwIndirimler"][0]["clIndrmlrVergi"] = Decimal(-5); },
         "İndirimler tablosunda 1. satırda Vergi bilgisi girilmelidir."},
        {"two 7440 rows at 10 %",
         [](Window& w) {
             // The bases differ, 10 and 20, so it is the rate alone that may not occur twice in
             // this table.
             w.grids["cxgrdtblvw7440SayKanIslmlr"] = {
                 {{"cl7440SayKanMatrah", Decimal(10)}, {"cl7440SayKanKdvOrani", "10"}},
                 {{"cl7440SayKanMatrah", Decimal(20)}, {"cl7440SayKanKdvOrani", "10"}}};
         },
         k7440 + "aynı Kdv Oranı bilgisi birden fazla satıra girilemez."},
        {"a 7440 rate of 5 %",
         [](Window& w) {
             w.grids["cxgrdtblvw7440SayKanIslmlr"] = {
                 {{"cl7440SayKanMatrah", Decimal(10)}, {"cl7440SayKanKdvOrani", 5}}};
         },
         k7440 + "Oran alanına 1, 8, 10, 18, 20 değerlerinden biri girilebilir."},
        {"a negative 7440 base before its rate",
         [](Window& w) {
             // Both cells are wrong, the base below 0 and the rate of 5 outside the list. The
             // message about the base is expected, which pins that it is looked at before the rate
             // of the same row.
             w.grids["cxgrdtblvw7440SayKanIslmlr"] = {
                 {{"cl7440SayKanMatrah", Decimal(-1)}, {"cl7440SayKanKdvOrani", 5}}};
         },
         k7440 + "Matrah alanına sıfırdan küçük değer girilemez."},
        {"a worthless receivable's VAT above a fifth of it",
         [](Window& w) {
             // A fifth of 1,000 is 200, so 200.01 is the smallest amount in whole kuruş that the
             // rule refuses. Amounts with a fraction come from FromDouble, since the plain
             // constructor is used here for whole numbers.
             w.grids["cxgrdtblvwDegHaleGelenAla"] = {{{"clDegHaleGelAlaDegTcvkn", "12345678901"},
                                                      {"clDegHaleGelAlaDegTutar", Decimal(1000)},
                                                      {"clDegHaleGelAlaDegKdv", Decimal::FromDouble(200.01)}}};
         },
         " Değersiz Hale Gelen Alacağın KDV`si kolonuna yazılacak değer, Değersiz Hale Gelen Alacak Tutarı`na yazılan "
         "değerin %20`sinden büyük olamaz. Satır No: 1"},
        {"exports at a rate without withheld-free sales",
         [](Window& w) {
             // The base return has sales at 20 % only. The exports of 100 at 8 % are held to the
             // sales at 8 %, which are none, and not to the sales as a whole.
             w.grids["cxgrdtblvwIhrKayTes"] = {{{"clIhrKayTesKDVOrani", 8}, {"clIhrKayTesTeslimBedeli", Decimal(100)}}};
         },
         "\"İHRAÇ KAYDIYLA TESLİMLERE AİT BİLDİRİM tablosunda yer alan her `Oran` için `Teslim Bedeli` tutarı, `Matrah` "
         "bölümünde `TEVKİFAT UYGULANMAYAN İŞLEMLER` tablosunda ilgili `Kdv Oranı` için yer alan `Matrah` Tutarına "
         "küçük veya eşit olmalıdır."},
        {"an area code of two digits", [](Window& w) { w.fields["txtIrtibatTel__1"] = "31"; },
         "Telefon numarası için alan kodu alanı 3 karakter olmalıdır"},
        {"a tax number of nine digits", [](Window& w) { w.fields["txtVergiKimlikNo"] = "123456789"; },
         "Vergi Kimlik Numarasi 10 karakter olmalıdır."},
        {"four totals of a plain 0",
         [](Window& w) {
             // The rows of the tables are untouched and only the four totals show a bare 0. The
             // rule reads the text of the edits: a total shown as 0,00 does not trigger it, as the
             // tests of months with a single kind of work show.
             for (const char* total : {"txtTevUyglnmynIslmlrVergiTop", "txtKisTevUygIslmlrVergiTop",
                                       "txtDigIslVergiToplami", "txtIndirimlerToplami"})
                 w.fields[total] = "0";
         },
         "Tevkifat Uygulanmayan İşlemler, Kısmi Tevkifat Uygulanan İşlemler, Diğer İşlemler veya İndirimler "
         "Tablolarından En Az Birinde Bilgi Bulunmalıdır."},
        {"an address without its domain", [](Window& w) { w.fields["txtBynDuzEPosta"] = " ahmet@ "; },
         "Form üzerinde dolu olacak tüm mail adresleri geçerli birer mail adresi olarak tanımlanacak. örn: "
         "ornek@firma.com.tr"},
        {"a partly withheld sale that its annex lacks",
         [](Window& w) {
             // The sale has a kind and a withholding rate but no annex at all. The message speaks
             // of the annex's kind as not found, so an empty annex is told in the same words as
             // one without a matching row.
             w.grids["cxgrdtblvwKismiTevUygIslmlr"] = {
                 {{"clKisTevUyIslemTuru", "601"}, {"clKisTevUyTevkifatOrani", "4/10"}, {"clKisTevUyKdvOrani", 20}}};
         },
         "Matrah kulakçığındaki Kısmi Tevkifat Uygulanan İşlemler tablosunda girilen 601 kodlu `İşlem Türü` Ekler "
         "kulakçığındaki Kısmi Tevlifat Uygulaması Kapsamındaki İşlemlere Ait Bildirim tablosundaki `Cinsi` alanında "
         "bulunamamıştır ya da Tevkifat Oranları uyuşmamıştır. Lütfen bilgilerinizi kontrsol ediniz."},
        {"the 107 deduction a cent above its annex of the month",
         [](Window& w) {
             // The annex rows add up to 9.99 + 0.01 = 10, exactly the deduction, but the second is
             // of April. Only the row of the return's own month counts, which leaves 9.99 against
             // 10 and breaks the rule.
             w.grids["cxgrdtblvwIndirimler"] << Row{{"clIndrmlrIndirimTuru", 107}, {"clIndrmlrVergi", Decimal(10)}};
             w.grids["cxgrdtblvw107KodNumSatir"] = {{{"cl107KodNumSatFatDuzAy", "05"},
                                                     {"cl107KodNumSatFatDuzenYil", 2025},
                                                     {"cl107KodNumSatFatIndKDV", Decimal::FromDouble(9.99)}},
                                                    {{"cl107KodNumSatFatDuzAy", "04"},
                                                     {"cl107KodNumSatFatDuzenYil", 2025},
                                                     {"cl107KodNumSatFatIndKDV", Decimal::FromDouble(0.01)}}};
         },
         "İndirimler kulakçığında `107 kod numaralı satıra girilen tutar` Ekler, 107 ve 111 Kodlu İndirim Türleri için "
         "Bildirimler kulakçığında `107 kod Numaralı Satır Aracılığıyla İndirim Konusu Yapılan KDV Tutarı `na eşit "
         "değildir."},
        {"a free-zone service in the annex only",
         [](Window& w) {
             w.grids["cxgrdtblvwTamVeKismiIst"] = {
                 {{"clTamVeKismiIsttvkiIstTuru", 212}, {"clTamVeKismiIsttvkiTesBed", Decimal(100)}}};
         },
         "`Tam ve Kısmi İstisnalara İlişkin Bildirim` tablosunda `İstisna Türü` `Serbest Bölgelerde Verilen Hizmetler` "
         "seçildiyse `İstisnalar ve Diğer İade Hakkı Doğuran İşlemler` kulakçığında yer alan `Kısmi İstisna Kapsamına "
         "Giren İşlemler` tablosunda `İstisna Türü` `Serbest Bölgelerde Verilen Hizmetler`  seçilmelidir."},
        {"a renewed phone without sales at 1 %",
         [](Window& w) {
             w.grids["cxgrdtblvwYenCepTelSat"] = {{{"clYenCepTelSatyctsibMarka", "X"}}};
         },
         "`Yenilenmiş Cep Telefonu Satışlarına İlişkin Bildirim` tablosunda veri girişi yapılmış ise, `Matrah` "
         "bölümünde `Tevkifat Uygulanmayan İşlemler` tablosunda %1 oranı seçilerek veri girişi yapılmalıdır."},
        {"an optional full withholding without the buyer's numbers",
         [](Window& w) {
             // The sale and its annex agree in kind and VAT, and the annex row has everything but
             // the buyer's two numbers. One of them would be enough; the row is refused because
             // both are empty.
             w.grids["cxgrdtblvwIstBagTamTevUygIslmlr"] = {{{"clIstBagTamTevUygIslemTuru", "801"},
                                                            {"clIstBagTamTevUygMatrah", Decimal(100)},
                                                            {"clIstBagTamTevUygKdvOrani", 20},
                                                            {"clIstBagTamTevUygVergi", Decimal(20)}}};
             w.grids["cxgrdtblvwIstBagliTamTev"] = {{{"clIstBagTamTevIBTTKSiraNo", "1"},
                                                     {"clIstBagTamTevIBTTKUnvan", "ALICI"},
                                                     {"clIstBagTamTevIBTTKFatTar", QDate(2025, 5, 10)},
                                                     {"clIstBagTamTevIBTTKIslTuru", "801"},
                                                     {"clIstBagTamTevIBTTKVergi", Decimal(20)}}};
         },
         "İsteğe Bağlı Tam Tevkifat Uygulanan İşlemler ekinde 1.satırda  seçilen alıcının T.C. Kimlik Numarası ve "
         "Alıcının Vergi Kimlik Numarası alanlarının her ikisi birden boş bırakılamaz. Lütfen kontrol ediniz."},
        {"a partly withheld base that its annex does not match",
         [](Window& w) {
             // The kinds and the rate of 4/10 agree, so the search for a matching annex row
             // succeeds and the next rule is reached: the bases, 100 in the table and 90 in the
             // annex, have to be equal.
             PartlyWithheld601(w, Decimal(100), "4/10", Decimal(8), "1111111112", QDate(2025, 5, 2), "4/10",
                               Decimal(90));
         },
         "Kısmi Tevkifat Uygulanan İşlemler tablosunda girilen 601 tür kodu için girilen matrah tutarı ile Ekler "
         "bölümünde, Kısmi Tevkifat Uygulanan İşlemler ekine girilen 601 tür kodu için girilen matrah tutarı eşit "
         "olmalıdır "},
        {"a full exemption row without a code, asked for its amount all the same",
         [](Window& w) {
             w.grids["cxgrdtblvwTamIstisna"] = {{{"clTamIstIstisnaTuru", ""}}};
         },
         " Lütfen Tam İstisna Kapsamına Giren İşlemler Tablosunun 1. Satırındaki Teslim Bedeli Değerini Doldurunuz"},
        {"another refund row without a code, not asked for its amounts but for its code",
         [](Window& w) {
             // An exemption row without its code is asked for its amount first, this one at once
             // for its code. The two cases stand together because the tables look alike in the
             // window but ask in a different order.
             w.grids["cxgrdtblvwDigerIadeHakki"] = {{{"clDigerIadeIslemTuru", ""}}};
         },
         " Lütfen Diğer İadeler Kapsamına Giren İşlemler Tablosunun 1. Satırındaki İşlem Türü Değerini Doldurunuz"},
        {"an air force share without tickets",
         [](Window& w) {
             w.grids["cxgrdtblvwTurkHavaKuvGuc"] = {{{"clTurkHavaKuvGucBilBasPay", Decimal(3)}}};
         },
         "\"Türk Hava Kuvvetlerinin Güçlendirilmesine Katılma Payı Bildirimi tablosunda 1. satırda Satılan Bilet Adedi "
         "bilgisi girilmelidir.."},
        {"the taxpayer without either number", [](Window& w) { w.fields["txtVergiKimlikNo"] = " "; },
         "Mükellef bilgileri içerisinde TCKN ya da Vergi Kimlik Noalanlarından en az birinde bilgi bulunmalıdır."},
        {"a preparer without a surname", [](Window& w) { w.fields["txtBynDuzSoyadi"] = "  "; },
         "Düzenleyen Bilgileri içerisinde `Soyadı` bilgisi girilmelidir."},
        // A character outside the basic plane counts once.
        {"a preparer's surname of thirty characters, one outside the basic plane",
         [](Window& w) { w.fields["txtBynDuzSoyadi"] = QString(29, u'Ş') + "\U0001F600"; }, ""},
        {"a preparer's surname of thirty-one such characters",
         [](Window& w) { w.fields["txtBynDuzSoyadi"] = QString(30, u'Ş') + "\U0001F600"; },
         "Düzenleyen Bilgileri içerisinde `Soyadı` bilgisi maksimum 30 karakter olabilir."},
        {"two sales without withholding at one rate",
         [](Window& w) { w.grids["cxgrdtblvwTevUyglnmynIslmlr"] << w.grids["cxgrdtblvwTevUyglnmynIslmlr"][0]; },
         "Tevkifat Uygulanmayan İşlemler Tablosundaki Oran Değerleri Tek Olmalıdır"},
        {"another transaction taxed above its base",
         [](Window& w) {
             w.grids["cxgrdtblvwDigerIslemler"] = {
                 {{"clDigIslslemTuru", "550"}, {"clDigIslMatrah", Decimal(10)}, {"clDigIslVergi", Decimal(11)}}};
         },
         "Diğer İşlemler Tablosunda Vergi, Matrahtan büyük olamaz."},
        {"another transaction without its kind, after one with it",
         [](Window& w) {
             // The good first row makes the check go on to the second, and the message has to name
             // row 2. A check that stopped at the first row, or counted from 0, would give another
             // text.
             w.grids["cxgrdtblvwDigerIslemler"] = {
                 {{"clDigIslslemTuru", "550"}, {"clDigIslMatrah", Decimal(10)}, {"clDigIslVergi", Decimal(1)}},
                 {{"clDigIslMatrah", Decimal(500)}, {"clDigIslVergi", Decimal(100)}}};
         },
         "Matrah kulakçığında Diğer İşlemler tablosunda 2. satırda İşlem Türü bilgisi girilmelidir."},
        {"the VAT borne on exports above their amount",
         [](Window& w) {
             // The VAT of 10,00 is above the 5,00 delivered. Both come from the edits of the
             // totals, since no delivery row is given here.
             w.fields["txtIhrKayTesYuklenilenKDV"] = "10,00";
             w.fields["txtIhrKayTesBedeliToplami"] = "5,00";
         },
         "\"İhraç Kaydıyla Teslimler tablosundaki Yüklenilen KDV,  Teslim ve Hizmet Bedelinden büyük olamaz."},
        {"a refund of VAT withheld under 9/1 without a partly withheld sale",
         [](Window& w) { w.grids["cxgrdtblvwDigerIadeHakki"] = {Refund("410")}; },
         "Diğer İade Hakkı Doğuran İşlemler tablosuna 9/1 KDVK Md. No\"lu Tevkif Edilen KDV bilgisi girilmiş ise,Kısmi "
         "Tevkifat Uygulanan İşlemler tablosunda bir bilgi bulunmalıdır."},
        {"VAT borne on exports when there are none, as if all were at 18 %",
         [](Window& w) {
             // The VAT of 1,00 is below the 5,00 delivered, so the rule of the case above is kept.
             // The next one asks whether all deliveries are at 18 %, which holds for a grid
             // without rows, and then wants the VAT borne to be 0.
             w.fields["txtIhrKayTesYuklenilenKDV"] = "1,00";
             w.fields["txtIhrKayTesBedeliToplami"] = "5,00";
         },
         "İhraç kaydıyla teslimler tablosunda tüm satırlardaki oran %18 ise yüklenilen KDV 0 olmalı."},
        {"an export of a kind without its amount",
         [](Window& w) {
             w.grids["cxgrdtblvwIhrKayTes"] = {{{"clIhrKayTesIslemTuru", "701"}, {"clIhrKayTesKDVOrani", "20"}}};
         },
         "İhraç Kaydıyla Teslimler tablosunda 1. satırda `Teslim Bedeli` bilgisi girilmelidir."},
        {"a refund of kind 402 without a partly withheld sale",
         [](Window& w) { w.grids["cxgrdtblvwDigerIadeHakki"] = {Refund("402")}; },
         "Diğer İade Hakkı Doğuran İşlemler bilgilerinde 402 Kodlu Kısmi Tevkifat Uygulaması bilgisi girilmişse Kısmi "
         "Tevkifat Uygulananan İşlemler tablosunda en az bir bilgi bulunmalıdır."},
        {"a partial exemption whose VAT borne is above its amount",
         [](Window& w) {
             w.grids["cxgrdtblvwKismiIstisna"] = {{{"clKisIstIstisnaTuru", "223"},
                                                   {"clKisIstTeslimVeHizmetTut", Decimal(10)},
                                                   {"clKisIstYuklenilenKDV", Decimal(20)}}};
         },
         "Kısmi İstisna Kapsamına Giren İşlemler Tablosunda Yüklenilen KDV, Teslim ve Hizmet Tutarından Büyük Olamaz."},
        {"a change of the VAT carried forward without its amount",
         [](Window& w) {
             w.grids["cxgrdtblvwOncDonDevKDVDeg"] = {{{"clOncDonDevKDVDegAcik", "düzeltme"}}};
         },
         "Önceki Dönemden Devreden KDV Tutarında Değişiklik Varsa Bu Tablo Doldurulacaktır tablosunda 1. satırda Kdv "
         "Tutarı bilgisi girilmelidir."},
        {"a deductible VAT by rate without its amount",
         [](Window& w) {
             w.grids["cxgrdtblvwBuDonIndKDVDag"] = {{{"clBuDonIndKDVDagKDVOrani", "20"}}};
         },
         "Bu Döneme Ait İndirilecek KDV Tutarının Oranlara Göre Dağılımı tablosunda 1. satırda KDV Tutarı bilgisi "
         "girilmelidir."},
        {"a partial withholding annex without its table",
         [](Window& w) {
             w.grids["cxgrdtblvwKismiTevUygKap"] = {{{"clKismiTevUygKapvergiNo", "1111111112"}}};
         },
         "Ekler bölümündeki Kısmi Tevkifat Uygulanan İşlemler Ait Bildirim tablosuna bilgi girilmişse Kısmi Tevkifat "
         "Uygulanan İşlemler tablosuna da bilgi girilmelidir."},
        {"a worthless receivable without a deduction of kind 111",
         [](Window& w) { w.grids["cxgrdtblvwDegHaleGelenAla"] = {WorthlessReceivable()}; },
         "Eklerde Değersiz Hale Gelen Alacaklara İlişkin Bildirim tablosu doldurulduysa İndirimler bölümünde 111 kodlu "
         "satır bulunmalıdır."},
        {"a deduction of kind 111 other than its receivables' VAT",
         [](Window& w) {
             // The annex's receivable has a VAT of 100 against a deduction of 150. Both sides are
             // filled, so the rules that ask for the one when the other is given are passed, and
             // only the comparison of the sums is left.
             w.grids["cxgrdtblvwIndirimler"] << Row{{"clIndrmlrIndirimTuru", 111}, {"clIndrmlrVergi", Decimal(150)}};
             w.grids["cxgrdtblvwDegHaleGelenAla"] = {WorthlessReceivable()};
         },
         "İndirimler bölümünde yer alan 111 koduna yazılan vergi ile Ekler`de Değersiz Hale Gelen Alacaklara İlişkin "
         "Bildirim tablosunda yer alan  Değersiz Hale Gelen Alacağın KDV`si toplamı eşit olmalıdır."},
        {"a deduction of kind 111 without receivables",
         [](Window& w) {
             w.grids["cxgrdtblvwIndirimler"] << Row{{"clIndrmlrIndirimTuru", 111}, {"clIndrmlrVergi", Decimal(100)}};
         },
         "İndirimler bölümünde yer alan Değersiz Hale Gelen Alacaklara İlişkin İndirilecek KDV alanına değer girildiyse "
         "Değersiz Hale Gelen Alacaklara İlişkin Bildirim Eki de doldurulmalıdır."},
        {"a seller without a tax number, tax office 0, is asked for his name next",
         [](Window& w) {
             // The number of ten ones is what the return uses for a seller without a tax number.
             // An office of "0" counts as given when it is asked for and as empty where it must be
             // empty, so the check moves on to the name.
             w.grids["cxgrdtblvwYatTesBelKap"] = {
                 {{"clYatTesBelKapSatVergiKNo", "1111111111"}, {"clYatTesBelKapSatVerD", "0"}}};
         },
         "\"Yatırım Teşvik Belgesi Kapsamında Alımlara İlişkin Bildirim tablosunda 1. satırda Satıcının Adı Soyadı "
         "(Ünvanı) bilgisi girilmelidir."},
        {"a seller without a tax number and without a tax office is asked for it",
         [](Window& w) {
             w.grids["cxgrdtblvwYatTesBelKap"] = {{{"clYatTesBelKapSatVergiKNo", "1111111111"}}};
         },
         "\"Yatırım Teşvik Belgesi Kapsamında Alımlara İlişkin Bildirim tablosunda 1. satırda Satıcının Vergi Dairesi "
         "bilgisi girilmelidir."},
        {"a seller without a tax number but with a tax office",
         [](Window& w) {
             // A real office beside the number of ten ones is a contradiction. The three cases on
             // this annex cover the three states of the office in version 37: 0 passes, an empty
             // cell is asked for, and a code is refused.
             w.grids["cxgrdtblvwYatTesBelKap"] = {
                 {{"clYatTesBelKapSatVergiKNo", "1111111111"}, {"clYatTesBelKapSatVerD", "034252"}}};
         },
         "YATIRIM TEŞVİK BELGESİ KAPSAMINDA ALIMLARA İLİŞKİN BİLDİRİM 1.satırda  Satıcının Vergi Kimlik numarası "
         "111-111-1111 olarak girilmiş ise Vergi Dairesi alanı boş bırakılmalıdır."},
        {"a renewed phone bought on an e-invoice of 2020", [](Window& w) { RenewedPhone(w, {}); },
         "Ekler kulakçığında yer alan `Yenilenmiş Cep Telefonu Satışlarına İlişkin Bildirim` tablosunda 1. satırda "
         "Alış Belgesinin Türü E-Fatura veya E-Arşiv seçildiyse Alış Belgesinin Seri / Sıra No alanında yıl bilgisi "
         "2021 yılından küçük olamaz."},
        {"a renewed phone bought on paper in 2020 whose buyer's passport has ten characters",
         [](Window& w) {
             // With a paper document the rule about the year of an e-invoice no longer speaks, so
             // the check goes on to the buyer. His kind is now that of a passport, which needs
             // nine characters, while the base row still has ten digits.
             RenewedPhone(w, {{"clYenCepTelSatAlisBelgeTur", 3}, {"clYenCepTelSatAlKimTur", 3}});
         },
         "`Yenilenmiş Cep Telefonu Satışlarına İlişkin Bildirim` tablosunda 1. satırda `Alıcı Kimlik Numarası` alanı 9 "
         "karakter girilmelidir."},
        {"a renewed phone whose purchase serial has a blank after the digits of its year",
         [](Window& w) {
             // The serial still has 16 characters, 3 + 3 + 1 + 9, so its length is accepted and it
             // is the form that fails: a blank stands where the fourth digit of the year belongs.
             RenewedPhone(w, {{"clYenCepTelSatAlBelSerSirNo", "ABC202 000000001"}});
         },
         "`Yenilenmiş Cep Telefonu Satışlarına İlişkin Bildirim` tablosunda 1. satırda `Alış Belgesi Seri/Sıra No`  "
         "alanında ilk 3 harf seri, sonraki 4 karakter yıl, sonraki karakterler ise numarasını oluşturmaktadır. Bu "
         "formata uygun numara girilmelidir."},
        {"a renewed phone whose purchase serial has 15 characters",
         [](Window& w) {
             // The serial has one digit less, 3 + 3 + 9 = 15 characters, and is refused for its
             // length. The rule about the form would fail too, so the length has to be looked at
             // first.
             RenewedPhone(w, {{"clYenCepTelSatAlBelSerSirNo", "ABC202000000001"}});
         },
         "`Yenilenmiş Cep Telefonu Satışlarına İlişkin Bildirim` tablosunda 1. satırda `Alış Belgesinin Seri/Sıra No` "
         "alanına 16 karakter veri girilmesi zorunludur."},
        {"a renewed phone sold outside the month",
         [](Window& w) {
             // The day after the period ends. The purchase of 2020 still breaks its own rule in
             // this row, so the expected text also pins that the date of sale is checked earlier.
             // The same holds for the cases of the price and the brand below.
             RenewedPhone(w, {{"clYenCepTelSatSatBelTar", QDate(2025, 6, 1)}});
         },
         "Ekler kulakçığında yer alan `Yenilenmiş Cep Telefonu Satışlarına İlişkin Bildirim` tablosunda 1. satırda "
         "`Satış Belge Tarihi` beyanname dönemi içinde olmaldır."},
        {"a renewed phone without its purchase price",
         [](Window& w) {
             // An amount of 0 counts as not given, so it is asked for in the same words as an
             // empty cell would be.
             RenewedPhone(w, {{"clYenCepTelSatAlisBedeli", Decimal(0)}});
         },
         "Ekler kulakçığında yer alan `Yenilenmiş Cep Telefonu Satışlarına İlişkin Bildirim` tablosunda 1. satırda Alış "
         "Bedeli bilgisi girilmelidir."},
        {"a renewed phone without its brand",
         [](Window& w) {
             RenewedPhone(w, {{"clYenCepTelSatyctsibMarka", ""}});
         },
         "Ekler kulakçığında yer alan `Yenilenmiş Cep Telefonu Satışlarına İlişkin Bildirim` tablosunda 1. satırda Marka "
         "bilgisi girilmelidir."},
        {"a technology zone without its partial exemption 223",
         [](Window& w) {
             w.grids["cxgrdtblvwTekGelBol"] = {{{"clTekGelBolIlIlce", "ANKARA"}}};
         },
         "KISMİ İSTİSNA KAPSAMINA GİREN İŞLEMLER  tablosuna Kod olarak Teknoloji geliştirme bölgelerinde yapılan "
         "işlemler kaydı (223) girilmemiş iseTeknoloji Geliştirme Bölgeleri eki doldurulamaz."},
        {"a 13/f list without its full exemption 310",
         [](Window& w) {
             w.grids["cxgrdtblvwKdvKan13fMad"] = {{{"clKdvKan13fMadFaturaNo", "1"}}};
         },
         "KDV Kanunun 13/f Mad. Kaps. Yüklenici Firmalara Yap. Teslim ve Hizmetlere Ait Liste Eki doldurulmuşsa Tam "
         "İstisna Kapsamına Giren İşlemler tablosuna 310 tür kodlu kayıt girilmelidir."},
        {"a 3065 delivery to a buyer of nine digits",
         [](Window& w) {
             w.grids["cxgrdtblvw3065SayKan13i"] = {{{"cl3065SayKan13iAliciVKNTCKN", "123456789"}}};
         },
         "3065 Sayılı Kanunun 13/i Maddesindeki İstisna Kapsamında Yapılan Teslimlere İlişkin Bildirim tablosunda "
         "1.satırda  TC Kimlik/Vergi Kimlik Numarası bilgisi geçerli değildir."},
        {"a 3065 delivery without the buyer's nationality",
         [](Window& w) {
             w.grids["cxgrdtblvw3065SayKan13i"] = {{{"cl3065SayKan13iAliciVKNTCKN", "1234567890"}}};
         },
         "3065 Sayılı Kanunun 13/i Maddesindeki İstisna Kapsamında Yapılan Teslimlere İlişkin Bildirim tablosunda 1. "
         "satırda Alıcının Uyruğu bilgisi girilmelidir."},
        {"a list of 13/f without the security body that issued its certificate",
         [](Window& w) {
             // The full exemption of code 310 with both amounts satisfies the rule that the list
             // of 13/f asks for, which the case further up breaks. Only then are the columns of
             // the list itself checked, of which this row fills one.
             w.grids["cxgrdtblvwTamIstisna"] = {{{"clTamIstIstisnaTuru", "310"},
                                                 {"clTamIstTeslimVeHizmetTut", Decimal(100)},
                                                 {"clTamIstYuklenilenKDV", Decimal(10)}}};
             w.grids["cxgrdtblvwKdvKan13fMad"] = {{{"clKdvKan13fMadFaturaNo", "1"}}};
         },
         "KDV Kanununun 13/f Maddesi Kapsamında Yüklenici Firmalara Yapılan Teslim ve Hizmetlere Ait Liste tablosunda "
         "1.satırda  İstisna Belgesini Düzenleyen Ulusal Güvenlik Kuruluşu bilgisi girilmelidir."},
        {"a full exemption 328 without its 3065 annex",
         [](Window& w) {
             w.grids["cxgrdtblvwTamIstisna"] = {{{"clTamIstIstisnaTuru", "328"},
                                                 {"clTamIstTeslimVeHizmetTut", Decimal(100)},
                                                 {"clTamIstYuklenilenKDV", Decimal(10)}}};
         },
         "Tam İstisna Kapsamına Giren İşlemler tablosunda 328 kodlu istisna girilmişse 3065 Sayılı Kanunun 13/i "
         "Maddesindeki İstisna Kapsamında Yapılan Teslimlere İlişkin Bildirim eki de doldurulmalıdır."},
    };
    // The window is built anew for each case. That keeps one case's rows out of the next and
    // starts each with an empty list of errors, which FirstBroken needs, since it tells the first
    // entry.
    for (const Case& test : cases) {
        Window window = May2025();
        test.change(window);
        EXPECT_EQ(FirstBroken(window), test.message) << test.what;
    }
}

// Guards against a check that compares each annex row with every other: at 3,000 rows that would
// be 9 million comparisons. The return has to be a good one, because a refusal at an early row
// would end the check before the rows were read.
TEST(Kdv1Checks, AnAnnexOfThousandsOfRowsIsCheckedInWellUnderASecond)
{
    Window window = May2025();
    // The figures agree with the annex: 3,000 rows of 1 add up to the base of 3,000, and 20 % of
    // it is 600, of which 4/10 is the 240 given. If the number of rows changes, the base and the
    // VAT have to follow.
    window.grids["cxgrdtblvwKismiTevUygIslmlr"] = {{{"clKisTevUyIslemTuru", "601"},
                                                    {"clKisTevUyMatrah", Decimal(3000)},
                                                    {"clKisTevUyTevkifatOrani", "4/10"},
                                                    {"clKisTevUyKdvOrani", 20},
                                                    {"clKisTevUyVergi", Decimal(240)}}};
    QList<Row>& annex = window.grids["cxgrdtblvwKismiTevUygKap"];
    for (int row = 0; row < 3000; ++row)
        annex << Row{{"clKismiTevUygKapvergiNo", "1111111112"},
                     {"clKismiTevUygKapsoyadi", "ALICI"},
                     {"clKismiTevUygKapBelgeSira", QString::number(row + 1)},
                     {"clKismiTevUygKapIslemtur", "601"},
                     {"clKismiTevUygKapBelgeTarih", QDate(2025, 5, 2)},
                     {"clKismiTevUygKapTevOran", "4/10"},
                     {"clKismiTevUygKapKDVHarTut", Decimal(1)}};
    // Started after the rows are made, so that only the checks and the fill are measured. It
    // counts the processor time of this thread, which keeps other work on the machine from failing
    // the test.
    const ThreadCpuTimer timer;
    EXPECT_EQ(FirstBroken(window), "");
    EXPECT_LT(timer.Elapsed(), 1000);
}

// The tick for nothing to declare silences the rules on the totals and on the preparer's name,
// each of which refuses an ordinary return in the cases above. The rules on phone numbers stay.
TEST(Kdv1Checks, ANilReturnKeepsOnlyTheRulesThatHoldForIt)
{
    Window window = May2025();
    window.fields["chkBeyanEdilecekBilgimYok"] = true;
    window.fields["txtTevUyglnmynIslmlrVergiTop"] = "0";
    window.fields["txtIndirimlerToplami"] = "0";
    window.fields["txtBynDuzSoyadi"] = "";
    EXPECT_EQ(FirstBroken(window), "");
    // The phone numbers are asked for in either case.
    window.fields["txtIrtibatTel__2"] = "444";
    // The second call uses the same window without clearing its errors, which works because the
    // first call left none. The number now has three digits where seven are asked for.
    EXPECT_EQ(FirstBroken(window), "Telefon numarası için esas numara alanı 7 karakter olmalıdır");
}

// Here a check asks the user and does not refuse at once. The deduction is given kind 190, so the
// two rows by rate have no deduction to belong to, and each of them asks one question.
TEST(Kdv1Checks, ADistributionWithoutItsDeductionAsksForEachRow)
{
    // The function given to the log turns what the log reports as wrong into a failure of this
    // test, so that a question without a prepared answer does not go unnoticed.
    MessageLog log([](const QString& failure) { ADD_FAILURE() << failure.toStdString(); });
    Window window = May2025();
    window.grids["cxgrdtblvwIndirimler"][0]["clIndrmlrIndirimTuru"] = 190;
    window.grids["cxgrdtblvwBuDonIndKDVDag"] = {
        {{"clBuDonIndKDVDagKDVOrani", 20}, {"clBuDonemIndirKDVDagKDVTutari", Decimal(10)}},
        {{"clBuDonIndKDVDagKDVOrani", 10}, {"clBuDonemIndirKDVDagKDVTutari", Decimal(20)}}};
    // The answers are queued before the build and used in the order of the questions, one for each
    // row. With both answered Yes the return is written.
    log.AnswerNext(Answer::Yes);
    log.AnswerNext(Answer::Yes);
    EXPECT_EQ(FirstBroken(window), "");
    EXPECT_EQ(log.questions.size(), 2);

    window.errors.clear();
    log.AnswerNext(Answer::No);
    EXPECT_EQ(FirstBroken(window), "Xml oluşturma iptal edildi.");
    // The count runs on over both builds: two questions before and one now. The No at the first
    // row ends the build, so the second row is not asked about any more.
    EXPECT_EQ(log.questions.size(), 3);
}

// The same two amounts, 10 and 9.996, are equal or not depending on the places the user sees: at
// two places both are 10.00, at three they are 10.000 and 9.996. The check therefore has to read
// the display setting when it runs and not keep it from an earlier time.
TEST(Kdv1Checks, AmountsAreRoundedToThePlacesTheUserSees)
{
    // The 107 deduction against its annex of the month, which differ by less than the shown places.
    Window window = May2025();
    window.grids["cxgrdtblvwIndirimler"] << Row{{"clIndrmlrIndirimTuru", 107}, {"clIndrmlrVergi", Decimal(10)}};
    window.grids["cxgrdtblvw107KodNumSatir"] = {{{"cl107KodNumSatFatDuzAy", "05"},
                                                 {"cl107KodNumSatFatDuzenYil", 2025},
                                                 {"cl107KodNumSatFatIndKDV", Decimal::FromDouble(9.996)}}};
    EXPECT_EQ(FirstBroken(window), "");

    // The setting is declared before the guard that puts it in place, so it is destroyed after it.
    // In the other order the service would for a moment point to an object that no longer exists.
    AmountPlaces three(3);
    const ScopedService<NumberDisplaySettings> shown(three);
    window.errors.clear();
    EXPECT_EQ(
        FirstBroken(window),
        "İndirimler kulakçığında `107 kod numaralı satıra girilen tutar` Ekler, 107 ve 111 Kodlu İndirim Türleri "
        "için Bildirimler kulakçığında `107 kod Numaralı Satır Aracılığıyla İndirim Konusu Yapılan KDV Tutarı `na "
        "eşit değildir.");
}

// Versions 38 and 39.

const VersionDescriptor& VersionOf(const QString& surum)
{
    // Dereferences the result of Find without a test, so only a version that is registered may be
    // asked for. The reference is to the registered descriptor, which is why the writers can keep
    // using it after this call.
    return DeclarationVersion::Find(TBeyannameTipi::btKDV1, surum)->Descriptor();
}

/// March 2024: one sale of 10,000 at 20 % and nothing deducted, 30,000 delivered this year, 2,000 payable at once.
Window March2024(const QString& surum)
{
    // Takes over the taxpayer, preparer and remaining totals of the May return and overwrites what
    // a month with one sale changes. A field added to May2025 therefore shows up in the expected
    // files of versions 38 and later too.
    Window window = May2025();
    // Written and Body look the version up by this text, so setting it is enough to run the same
    // window under another version, as several tests do between two builds.
    window.data.Surum = surum;
    // Start and end have to be set together: the period in the file's name goes from the first day
    // of the one to the last day of the other, 01032024-31032024 here.
    window.data.BasYil = window.data.BitYil = 2024;
    window.data.BasAy = window.data.BitAy = 3;
    window.grids.remove("cxgrdtblvwIndirimler");
    window.grids["cxgrdtblvwTevUyglnmynIslmlr"] = {{{"clTevUyglnmynIslmlrMatrah", Decimal(10000)},
                                                    {"clTevUyglnmynIslmlrKDVOrani", "20"},
                                                    {"clTevUyglnmynIslmlrVergi", Decimal(2000)}}};
    // With nothing deducted the VAT of the sale, 2,000, stands unchanged in all five of these
    // edits, from the table's total to the amount payable in this period.
    for (const char* tax : {"txtTevUyglnmynIslmlrVergiTop", "txtHesaplananKVD", "txtToplamKDV",
                            "txtSonHesOdenmesiGerekKDV", "txtSonHesBuDonOdeGerKDV"})
        window.fields[tax] = "2.000,00";
    window.fields["txtToplamMatrah"] = "10.000,00";
    window.fields["txtSonHesTesHizKarBedAy"] = "10.000,00";
    // The amount of the year may not be below that of the month, and 30.000,00 leaves room above
    // the 10.000,00. A test that raises the month's amount has to watch this one.
    window.fields["txtSonHesTesHizKarBedYil"] = "30.000,00";
    // Typed as 0,00 and not as 0, because the rule on the four totals reads the text and takes
    // only the bare 0 as empty.
    window.fields["txtIndirimlerToplami"] = "0,00";
    return window;
}

/// The file of a version's return, or what refused it.
QString Written(Window& window)
{
    // The descriptor and its version word both come from data.Surum, and the checks are those of
    // that version. The window is taken by reference since a refusal is left in its errors, so a
    // caller needs a named window and cannot pass a temporary one.
    TKDV1BeyannamesiXmlHazirla writer(window, VersionOf(window.data.Surum), VersionOf(window.data.Surum).KodVer());
    try {
        return QString::fromLatin1(*writer.Build());
    } catch (const EAbort&) {
        // The caller cannot see from the type whether it got a file or a message. The tests tell
        // them apart by the opening "<?xml", which no message has.
        return window.errors.value(0);
    }
}

TEST(Kdv1Version38, AMonthsReturnIsWrittenElementForElement)
{
    Window window = March2024("38");
    TKDV1BeyannamesiXmlHazirla writer(window, VersionOf("38"), VersionOf("38").KodVer());
    const QString file = QString::fromLatin1(*writer.Build());
    // The file is compared in two pieces, its beginning up to the tax number and its end from the
    // preparer on. Between them stand the names with Ö, İ and Ş, which the Latin-1 reading of the
    // bytes does not keep.
    EXPECT_TRUE(file.startsWith(R"(<?xml version="1.0" encoding="ISO-8859-9"?>
<beyanname xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xsi:noNamespaceSchemaLocation="KDV1_38.xsd" kodVer="KDV1_38">
  <genel>
    <idari>
      <vdKodu>06257</vdKodu>
      <donem>
        <yil>2024</yil>
        <tip>aylik</tip>
        <ay>3</ay>
      </donem>
    </idari>
    <mukellef>
      <vergiNo>1234567890</vergiNo>)"))
        << file.toStdString();
    EXPECT_TRUE(file.endsWith(R"(    <duzenleyen>
      <tcKimlikNo>12345678901</tcKimlikNo>
      <adi>AHMET</adi>
      <soyadi>YILMAZ</soyadi>
      <alanKodu>312</alanKodu>
      <telNo>4445567</telNo>
    </duzenleyen>
  </genel>
  <ozel>
    <tevkifatUygulanmayanlar>
      <tevkifatUygulanmayan>
        <matrah>10000.0</matrah>
        <vergi>2000.0</vergi>
        <oran>20</oran>
      </tevkifatUygulanmayan>
    </tevkifatUygulanmayanlar>
    <vergiToplami>2000.0</vergiToplami>
    <toplamMatrah>10000.0</toplamMatrah>
    <hesaplananKDV>2000.0</hesaplananKDV>
    <toplamKDV>2000.0</toplamKDV>
    <ihracGerceklesmeyenTecilEdilemeyenKDV>0.0</ihracGerceklesmeyenTecilEdilemeyenKDV>
    <istisnaKapsamiTeslimVeHizmet>0.0</istisnaKapsamiTeslimVeHizmet>
    <tecilEdilecekKDV>0.0</tecilEdilecekKDV>
    <odenmesiGerekenKDV>2000.0</odenmesiGerekenKDV>
    <kanun7440KapsamindakiVergiToplami>0.0</kanun7440KapsamindakiVergiToplami>
    <kanun7440OdenmesiGerekenKDV>0.0</kanun7440OdenmesiGerekenKDV>
    <buDonemdeOdenmesiGerekenKDV>2000.0</buDonemdeOdenmesiGerekenKDV>
    <tahakkukEdecek7440>2000.0</tahakkukEdecek7440>
    <iadeEdilmesiGerekenKDV>0.0</iadeEdilmesiGerekenKDV>
    <sonrakiDonemeDevredenKDV>0.0</sonrakiDonemeDevredenKDV>
    <teslimVeHizmetleriTeskilEdenBedelAylik>10000.0</teslimVeHizmetleriTeskilEdenBedelAylik>
    <teslimVeHizmetleriTeskilEdenBedelKumulatif>30000.0</teslimVeHizmetleriTeskilEdenBedelKumulatif>
    <ihracVergiFark>0.0</ihracVergiFark>
    <matrahaDahilOlmayanBedel>0.0</matrahaDahilOlmayanBedel>
    <tecilEdilebilirKDV>0.0</tecilEdilebilirKDV>
    <ilaveEdilecekKDV>0.0</ilaveEdilecekKDV>
    <krediKarti>0.0</krediKarti>
    <kdvsizTeminEdilenlerIcinOdenmeyenKDV>0.0</kdvsizTeminEdilenlerIcinOdenmeyenKDV>
    <ihracatDonemindeIadeEdilecekKDV>0.0</ihracatDonemindeIadeEdilecekKDV>
    <yuklenilenKDV>0</yuklenilenKDV>
    <odemeSekli7440>1</odemeSekli7440>
  </ozel>
</beyanname>
)")) << file.toStdString();
    EXPECT_EQ(writer.FileName(), "06257_1234567890_KDV1_38_01032024-31032024");
    EXPECT_TRUE(window.errors.isEmpty()) << window.errors.join('\n').toStdString();
}

TEST(Kdv1Version38, ANilReturnWritesTheHeadAndTheMarkerOnly)
{
    // The credit card amount is emptied as well, which an ordinary return is refused for. The
    // marker in the file thus also shows that version 38 does not ask for it here.
    Window window = March2024("38");
    window.fields["chkBeyanEdilecekBilgimYok"] = true;
    window.fields["txtSonHesKreKartTahBed"] = "";
    const QString file = Written(window);
    EXPECT_TRUE(file.contains("  </genel>\n  <beyanimYok/>\n</beyanname>\n")) << file.toStdString();
    EXPECT_FALSE(file.contains("<ozel")) << file.toStdString();
}

/// A payment of 500 as the responsible party in March 2024, and the deduction of `deducted` that takes it.
Window Paid109(Decimal deducted)
{
    // The payment is fixed at 500 and only the deduction varies, so 500 gives a good return and
    // 499 one that breaks the rule. The edit of the total says 500,00 in both, which shows that
    // the rule adds up the rows of kind 109 and does not read the edit.
    Window window = March2024("38");
    window.grids["cxgrdtblvwIndirimler"] = {{{"clIndrmlrIndirimTuru", 109}, {"clIndrmlrVergi", deducted}}};
    window.fields["txtIndirimlerToplami"] = "500,00";
    // The period is typed as "2024/03-2024/03", from month to month. The checks read it in this
    // form, and the file writes it as twelve digits without the slashes and the dash.
    window.grids["cxgrdtblvw109SifOdeKdv"] = {{{"cl109_OdemeTuru", 1},
                                               {"cl109_VergiDonemi", "2024/03-2024/03"},
                                               {"cl109_BelgeTarihi", QDate(2024, 3, 26)},
                                               {"cl109_KdvTutari", Decimal(500)}}};
    return window;
}

// The expected piece shows the form of each cell: the period as 202403202403, the date as
// 26032024, the amount as 500.0. The cells of the offset were never set: the tax, a number, is
// written as 0, while the period and the file number are empty elements.
TEST(Kdv1Version38, AResponsiblePartysPaymentIsAnnexedWhenItsDeductionMatches)
{
    Window window = Paid109(Decimal(500));
    const QString file = Written(window);
    EXPECT_TRUE(file.contains(R"(    <odemeSekli7440>1</odemeSekli7440>
    <ekler>
      <kdv109sorumluSifatiylaOdenenBildirimler>
        <kdv109sorumluSifatiylaOdenenBildirim>
          <odemeTur>1</odemeTur>
          <vergilendirmeDonemi>202403202403</vergilendirmeDonemi>
          <odemeMahsupDilekceTarihi>26032024</odemeMahsupDilekceTarihi>
          <tutar>500.0</tutar>
          <mahsupVergiTur>0</mahsupVergiTur>
          <mahsupVergiDonem/>
          <iadeTalepDosyaNo/>
        </kdv109sorumluSifatiylaOdenenBildirim>
      </kdv109sorumluSifatiylaOdenenBildirimler>
    </ekler>
  </ozel>)"))
        << file.toStdString();

    Window short499 = Paid109(Decimal(499));
    EXPECT_EQ(Written(short499), "Ekler kulakçığında yer alan 109 - Sorumlu Sıfatıyla Beyan Edilen KDV`ye İlişkin "
                                 "Bildirim tablosundaki toplam tutar bilgisi, İndirimler sekmesindeki 109 seçilen "
                                 "toplam vergi alanına eşit olmalıdır.");
}

TEST(Kdv1Version38, TheLaterAnnexesStandInTheWritersOrderEachItemWithItsElements)
{
    Window window = Paid109(Decimal(500));
    // The phone's row is that of a sale in May 2025, outside this return's March 2024. The test
    // writes without the checks, so only the shape of the row matters.
    RenewedPhone(window, {});
    // Every element of a delivery of property, also those left empty.
    window.grids["cxgrdtblvw3065SayKan13i"] = {
        {{"cl3065SayKan13iAliciVKNTCKN", "1234567890"}, {"cl3065SayKan13iSatisTarih", QDate(2024, 3, 1)}}};
    window.grids["cxgrdtblvw107KodNumSatir"] = {{{"cl107KodNumSatFatDuzAy", "03"},
                                                 {"cl107KodNumSatFatDuzenYil", 2024},
                                                 {"cl107KodNumSatFatKDV", Decimal(40)},
                                                 {"cl107KodNumSatFatIndKDV", Decimal(10)}}};
    // The receivable gets the date on which it became worthless but none for its invoice. One of
    // the two date elements therefore appears in the expected children and the other does not.
    Row worthless = WorthlessReceivable();
    worthless["clDegHaleGelAlaDegTarih"] = QDate(2024, 3, 5);
    window.grids["cxgrdtblvwDegHaleGelenAla"] = {worthless};
    window.grids["cxgrdtblvwTamVeKismiIst"] = {{{"clTamVeKismiIsttvkiIstTuru", 212}}};
    const QString file =
        QString::fromLatin1(*TKDV1BeyannamesiXmlHazirla(window, VersionOf("38"), "KDV1_38", {}).Build());

    // The order of the annexes is the writer's own and not that in which the grids were set above:
    // the 3065 annex comes first although the phone was added before it, and the 109 annex stands
    // last although it was there from the start.
    EXPECT_EQ(Children(file, "ekler"),
              QStringList({"istisna3065", "indirim107DonemBilgileri", "degersizAlacakBildirimleri",
                           "tamVeKismiIstisnalar", "yenilenmisCepTelefon", "kdv109sorumluSifatiylaOdenenBildirimler"}));
    // Two cells were given and fourteen elements are written. In this annex an empty cell keeps
    // its element, unlike the invoice date of the worthless receivable below.
    EXPECT_EQ(Children(file, "istisna3065Satir").size(), 14);
    // A month is a whole number, without its leading 0.
    EXPECT_TRUE(file.contains(R"(<indirim107Bilgi>
          <fatDuzenAy>3</fatDuzenAy>
          <fatDuzenYil>2024</fatDuzenYil>
          <fatKDV>40.0</fatKDV>
          <kdv107Indirim>10.0</kdv107Indirim>
        </indirim107Bilgi>)"))
        << file.toStdString();
    // Without its invoice's date a worthless receivable has seven elements.
    EXPECT_EQ(Children(file, "degersizBildirim"),
              QStringList({"tcvkn", "unvan", "faturaSeri", "faturaSira", "tutar", "kdv", "degersizTarih"}));
    EXPECT_EQ(Children(file, "tamVeKismiIstisna"),
              QStringList({"istisnaTuru", "bolge", "belgeNo", "teslimBedel", "tabiOran", "vkn"}));
    // The purchase, then the phone, then its sale; the seller's identity in the purchase, the buyer's in the sale.
    EXPECT_EQ(Children(file, "yenilenmisCepTel"),
              QStringList({"alisBelgeTur", "alisBelgeTarih", "alisBelgeSeriNo", "satisKimlikTur", "satisKimlikNo",
                           "saticiAdSoyad", "alisBedel", "odenenKdv", "marka", "model", "imei", "satisBelgeTur",
                           "satisBelgeTarih", "satisBelgeSeriNo", "alisKimlikTur", "alisKimlikNo", "aliciAdSoyad",
                           "satisBedel", "hesaplananKDV"}));
    // The names follow the document and not the person: `satisKimlikNo`, beside the purchase,
    // holds the seller's eleven digits, and `alisKimlikNo`, beside the sale, the buyer's ten.
    // Exchanging the two would still give a file of the right shape, so the values are compared
    // too.
    EXPECT_EQ(ElementText(file, "satisKimlikNo"), "12345678901");
    EXPECT_EQ(ElementText(file, "alisKimlikNo"), "1234567890");
}

TEST(Kdv1Version38, TheFirstAnnexesStandInTheWritersOrderEachItemWithItsElements)
{
    Window window = Paid109(Decimal(500));
    // Every row here carries its dates, because an empty date writes no element and would be
    // absent from the lists of children below. The other cells may stay empty; their elements are
    // written all the same.
    window.grids["cxgrdtblvwYatTesBelKap"] = {{{"clYatTesBelKapSatVergiKNo", "9876543210"},
                                               {"clYatTesBelKapAlMalMik", Decimal(3)},
                                               {"clYatTesBelKapAlMalTut", Decimal(1000)},
                                               {"clYatTesBelKapAlFatTarih", QDate(2024, 3, 5)},
                                               {"clYatTesBelKapYatTesTarih", QDate(2023, 1, 2)}}};
    window.grids["cxgrdtblvwKismiTevUygKap"] = {{{"clKismiTevUygKapvergiNo", "1234567890"},
                                                 {"clKismiTevUygKapBelgeTarih", QDate(2024, 3, 5)},
                                                 {"clKismiTevUygKapkdvOran", "20"},
                                                 {"clKismiTevUygKapTevOran", "2/10"}}};
    window.grids["cxgrdtblvwTurkHavaKuvGuc"] = {{{"clTurkHavaKuvGucSatBilet", 10},
                                                 {"clTurkHavaKuvGucBilBasPay", Decimal(2)},
                                                 {"clTurkHavaKuvGucTopPay", Decimal(20)}}};
    window.grids["cxgrdtblvwTekGelBol"] = {{{"clTekGelBolRuhsatTarih", QDate(2024, 1, 15)}}};
    window.grids["cxgrdtblvwKdvKan13fMad"] = {{{"clKdvKan13fMadVerilenTarih", QDate(2024, 1, 1)},
                                               {"clKdvKan13fMadOnaylananTar", QDate(2024, 1, 2)},
                                               {"clKdvKan13fMadHizmetMiktari", Decimal(3)},
                                               {"clKdvKan13fMadFaturaTarihi", QDate(2024, 3, 5)}}};
    window.grids["cxgrdtblvwIstBagliTamTev"] = {{{"clIstBagTamTevIBTTKFatTar", QDate(2024, 3, 5)}}};
    const QString file =
        QString::fromLatin1(*TKDV1BeyannamesiXmlHazirla(window, VersionOf("38"), "KDV1_38", {}).Build());

    EXPECT_EQ(Children(file, "ekler"),
              QStringList({"makinaTechizatAlimlariEk", "kismiTevkifatUygulananlarEk", "turkHavaKuvvetleriBildirimi",
                           "teknolojiGelistirmeBolgeleriEk", "yukleniciFirmayaYapilanHizmetler",
                           "istegeBagliTamTevkifatUygulananlarEk", "kdv109sorumluSifatiylaOdenenBildirimler"}));
    EXPECT_EQ(Children(file, "makinaTechizatAlimiEk"),
              QStringList({"saticiVKN", "saticiVD", "saticiUnvan", "alinanMalCins", "alinanMalMiktar", "alinanMalTutar",
                           "alisFaturaTarih", "alisFaturaSayi", "tesvikBelgeTarih", "tesvikBelgeSayi"}));
    // A quantity is written as the number it is, not as an amount.
    EXPECT_EQ(ElementText(file, "alinanMalMiktar"), "3");
    // Dates are written as ddMMyyyy without separators, so 5 March 2024 is 05032024, its leading 0
    // included. A month that stands alone, as in the 107 annex, is a plain number and loses it.
    EXPECT_EQ(ElementText(file, "alisFaturaTarih"), "05032024");
    EXPECT_EQ(
        Children(file, "kismiTevkifatUygulananEk"),
        QStringList({"tckn", "vkn", "unvan", "faturaBelgeTarihi", "seriNo", "siraNo", "kismiTevkifatUygulananIslemTuru",
                     "matrah", "oran", "hesaplananKDV", "tevkifatOrani", "vergi"}));
    // The withholding rate is a text and goes into the file as typed, "2/10", while the VAT rate
    // beside it is a whole number.
    EXPECT_EQ(ElementText(file, "tevkifatOrani"), "2/10");
    EXPECT_TRUE(file.contains(R"(<turkHavaKuvvetleri>
          <biletAdedi>10</biletAdedi>
          <payTutari>2.0</payTutari>
          <toplamPayTutari>20.0</toplamPayTutari>
        </turkHavaKuvvetleri>)"))
        << file.toStdString();
    EXPECT_EQ(Children(file, "teknolojiGelistirmeBolgesiEk"),
              QStringList({"ilIlce", "ruhsatTarih", "ruhsatNumara", "teslimHizmetBedeli", "yuklenilenKDV"}));
    EXPECT_EQ(Children(file, "yukleniciFirmayaYapilanHizmet"),
              QStringList({"duzenleyenVergiNo", "verilenTarih", "verilenSayisi", "onaylananTarihi", "onaylananSayisi",
                           "aliciUnvani", "aliciVergiNo", "hizmetSiraNo", "hizmetCinsi", "hizmetOlcuBirimi",
                           "hizmetMiktari", "faturaTarihi", "faturaNo", "faturaBedeli"}));
    EXPECT_EQ(ElementText(file, "hizmetMiktari"), "3");
    // An empty rate is 0.
    EXPECT_EQ(Children(file, "istegeBagliTamTevkifatUygulananEk"),
              QStringList({"tckn", "vkn", "unvan", "faturaBelgeTarihi", "seriNo", "siraNo", "islemTuru", "islemTutari",
                           "kdvOran", "vergi"}));
    EXPECT_EQ(ElementText(file, "kdvOran"), "0");
}

// Starts each case from a return whose 109 payment and deduction agree, so that a changed cell
// breaks its rule and nothing else. Cases with an empty message are as important as the others
// here: they mark where a rule stops.
TEST(Kdv1Version38, TheAnnexAndTheYearsAmountsKeepTheirRules)
{
    using Case = WindowCase;
    const QString ek109 = "Ekler - 109 - Sorumlu Sıfatıyla Beyan Edilen KDV`ye İlişkin Bildirim tablosunda "
                          "`Vergilendirme Dönemi` ";
    const QString mahsupYasak =
        "Sorumlu Sıfatıyla Ödenen KDV`ye İlişkin Bildirim tablosunda `Ödeme Türü` alanı `Ödendi` veya `Emanetteki "
        "Tutardan Mahsuben Ödendi` seçildiyse `Mahsuben İade Talep Edilen Vergi Türü`, `Mahsuben İade Talep Edilen "
        "Vergilendirme Dönemi` ve `İade Talep Dosya No` alanlarına veri girilemez.";
    // Makes a change that sets only the period of the 109 row. The text is captured as a pointer,
    // which is fine for the literals used below, as they last as long as the program.
    const auto period = [](const char* text) {
        return [text](Window& w) { w.grids["cxgrdtblvw109SifOdeKdv"][0]["cl109_VergiDonemi"] = text; };
    };
    // The same period, on a return of the quarter whose last month is May.
    const auto periodInAQuarter = [&period](const char* text) {
        // The inner change is made at once and captured by value, so the returned function does
        // not need `period` any more when the loop calls it. It sets the period first and then
        // turns the return into one that ends in May.
        return [set = period(text)](Window& w) {
            set(w);
            w.data.DonemTipi = 1;
            // The start of the period stays at March, so the return covers March to May. April,
            // refused for the month of March alone, then lies within it.
            w.data.BitAy = 5;
        };
    };
    // The cases of the period show the order of its rules: before January 2024 comes first, and an
    // empty period falls under it; then months that do not exist or run backwards; last an end
    // after the return's own. The case of the thirteenth month in a quarter makes sure that such a
    // month is not merely told as too late.
    const Case cases[] = {
        {"a period before 2024", period("2023/12-2024/01"), ek109 + "Ocak 2024 döneminden önce bir dönem olamaz."},
        {"an empty period", period(""), ek109 + "Ocak 2024 döneminden önce bir dönem olamaz."},
        {"a thirteenth month", period("2024/13-2024/13"), ek109 + "alanında dönem bilgisi geçerli bir dönem değildir."},
        {"a period that ends the month before it starts", period("2024/02-2024/01"),
         ek109 + "alanında dönem bilgisi geçerli bir dönem değildir."},
        {"a period that ends the year before it starts", period("2024/02-2023/12"),
         ek109 + "alanında dönem bilgisi geçerli bir dönem değildir."},
        {"a period that ends in a thirteenth month, in a quarter", periodInAQuarter("2024/02-2024/13"),
         ek109 + "alanında dönem bilgisi geçerli bir dönem değildir."},
        {"a period that ends after the month's", period("2024/02-2024/04"),
         ek109 + "alanında dönem bilgisi beyanname döneminden büyük olamaz."},
        {"a period that ends after the quarter's first month, in a quarter", periodInAQuarter("2024/02-2024/04"), ""},
        {"a payment made outright with an offset's file",
         [](Window& w) { w.grids["cxgrdtblvw109SifOdeKdv"][0]["cl109_TalepDosyaNo"] = "12345678901234567890"; },
         mahsupYasak},
        {"a payment from a deposit with no offset: 0 is none",
         [](Window& w) {
             // Kind 2 allows no offset, yet a file number of 0 passes, since a column of numbers
             // shows 0 for none. A number such as the one in the case above is refused for kind 1.
             w.grids["cxgrdtblvw109SifOdeKdv"][0]["cl109_OdemeTuru"] = 2;
             w.grids["cxgrdtblvw109SifOdeKdv"][0]["cl109_TalepDosyaNo"] = "0";
         },
         ""},
        {"an offset without its file",
         [](Window& w) {
             // Kind 3 is an offset and needs all three of its cells. Tax and period are given, so
             // the message can only come from the file number.
             w.grids["cxgrdtblvw109SifOdeKdv"][0]["cl109_OdemeTuru"] = 3;
             w.grids["cxgrdtblvw109SifOdeKdv"][0]["cl109_VergiTuru"] = 1;
             w.grids["cxgrdtblvw109SifOdeKdv"][0]["cl109_TalepVrgDnm"] = "2024/01-2024/01";
         },
         "Sorumlu Sıfatıyla Ödenen KDV`ye İlişkin Bildirim tablosunda `Ödeme Türü` alanı `İade Dosyasından Mahsup "
         "Talep Edildi` ise ekler kulakçığında yer alan `109 - Sorumlu Sıfatıyla Beyan Edilen KDV'ye İlişkin "
         "Bildirim` tablosundaki mahsuben kısımları ile ilgili bilgiler girilmelidir."},
        {"a year's amount below the month's", [](Window& w) { w.fields["txtSonHesTesHizKarBedYil"] = "9.999,99"; },
         "Teslim ve Hizmetlerin Karşılığını Teşkil Eden Bedel (kümülatif) alana yazılacak tutar, Teslim ve Hizmetlerin "
         "Karşılığını Teşkil Eden Bedel (aylık) tutarından büyük veya eşit olmalı. "},
        {"goods bought without VAT above the exports",
         [](Window& w) { w.fields["txtIhrKayTesKDVOdeTemEdiMal"] = "0,01"; },
         "Yurtiçi ve yurtdışı KDV ödemeksizin temin edilen mal bedeli İhraç kaydıyla teslim bedelinden büyük olamaz"},
        {"a seller without a tax number is not asked for a tax office",
         [](Window& w) {
             // Unlike version 37, which asks this seller for his tax office, version 38 goes
             // straight on to his name. The next case shows that any other number still needs an
             // office.
             w.grids["cxgrdtblvwYatTesBelKap"] = {{{"clYatTesBelKapSatVergiKNo", "1111111111"}}};
         },
         "\"Yatırım Teşvik Belgesi Kapsamında Alımlara İlişkin Bildirim tablosunda 1. satırda Satıcının Adı Soyadı "
         "(Ünvanı) bilgisi girilmelidir."},
        {"any other seller without a tax office",
         [](Window& w) {
             w.grids["cxgrdtblvwYatTesBelKap"] = {{{"clYatTesBelKapSatVergiKNo", "9876543210"}}};
         },
         "\"Yatırım Teşvik Belgesi Kapsamında Alımlara İlişkin Bildirim tablosunda 1. satırda Satıcının Vergi Dairesi "
         "bilgisi girilmelidir."},
        {"two rows of the air force's share",
         [](Window& w) {
             // Version 37's fill writes a single record for the two rows, with the values of the
             // last. Here the return is refused, and the user is told to add the tickets and the
             // share up in one row.
             w.grids["cxgrdtblvwTurkHavaKuvGuc"] = {{{"clTurkHavaKuvGucSatBilet", 3}},
                                                    {{"clTurkHavaKuvGucSatBilet", 4}}};
         },
         "Türk Hava Kuvvetlerinin Güçlendirilmesine Katılma Payı Bildirimi tek satır olarak verilir; fazla satırları "
         "silip bileti ve payı tek satırda toplayınız."},
        {"a partly withheld sale without its kind, which reads 0",
         [](Window& w) {
             // The row has no cell for its kind, and the message names it as 0. No annex row can
             // match that, so the check that looks for the kind in the annex is the one that
             // speaks.
             w.grids["cxgrdtblvwKismiTevUygIslmlr"] = {{{"clKisTevUyMatrah", Decimal(100)},
                                                        {"clKisTevUyKdvOrani", 20},
                                                        {"clKisTevUyVergi", Decimal(20)},
                                                        {"clKisTevUyTevkifatOrani", "4/10"}}};
         },
         "Matrah kulakçığındaki Kısmi Tevkifat Uygulanan İşlemler tablosunda girilen 0 kodlu `İşlem Türü` Ekler "
         "kulakçığındaki Kısmi Tevlifat Uygulaması Kapsamındaki İşlemlere Ait Bildirim tablosundaki `Cinsi` alanında "
         "bulunamamıştır ya da Tevkifat Oranları uyuşmamıştır. Lütfen bilgilerinizi kontrsol ediniz."},
        {"an exemption under optional full withholding of kind 0",
         [](Window& w) {
             w.grids["cxgrdtblvwIstBagTamTev"] = {{{"clIstBagTamTevIslemTuru", "0"},
                                                   {"clIstBagTamTevTesVeHizTut", Decimal(100)},
                                                   {"clIstBagTamTevYukKDV", Decimal(10)}}};
         },
         "İstisnalar-Diğer İade Hakkı Doğuran İşlemler kulakçığında İsteğe Bağlı Tam Tevkifat Kapsamına Giren "
         "İşlemler tablosunda 1. satırda İşlem Türü bilgisi girilmelidir."},
    };
    for (const Case& test : cases) {
        Window window = Paid109(Decimal(500));
        test.change(window);
        // A written file is turned into an empty text, so a case with an empty message passes only
        // if the file was really written. Any refusal shows its own text in the failed comparison.
        const QString written = Written(window);
        EXPECT_EQ(written.startsWith("<?xml") ? QString() : written, test.message) << test.what;
    }
}

TEST(Kdv1Version38, TheContractorsListCaptionsItsInvoiceNumberWithOneClosingBlank)
{
    // Reads the caption through two lookups by name without testing either, so both the grid and
    // the column have to exist in each version asked for.
    const auto caption = [](const QString& surum) {
        return VersionOf(surum).grids.Find("cxgrdtblvwKdvKan13fMad")->columns.Find("clKdvKan13fMadFaturaNo")->caption;
    };
    // The blank at the end is part of the caption that the user sees and of this comparison.
    // Removing it as an apparent slip would fail the test.
    EXPECT_EQ(caption("38").Text(), "Fatura No ");
    EXPECT_EQ(caption("40").Text(), "Fatura Seri / Sıra No");
}

// The pair of windows differs in one character. A description of one blank makes the row count as
// filled, an empty one does not, so the rule on the main tables looks at whether there is text and
// does not trim it first.
TEST(Kdv1Version38, ATextOfBlanksFillsItsCellForTheMainTables)
{
    const QString hicbiri = "Tevkifat Uygulanmayan İşlemler, Kısmi Tevkifat Uygulanan İşlemler, Diğer "
                            "İşlemler,İsteğe Bağlı Tam Tevkifat Uygulanan İşlemler veya İndirimler, 7440 Sayılı "
                            "Kanunun 6/2-a maddesi kapsamındaki işlemler tablolarından en az biri dolu olmalıdır.";
    // The row for other transactions is the only one left in any main table, complete except for
    // the description that is given.
    const auto onlyOther = [](const char* aciklama) {
        Window window = March2024("38");
        window.grids.remove("cxgrdtblvwTevUyglnmynIslmlr");
        window.grids.remove("cxgrdtblvwIndirimler");
        window.grids["cxgrdtblvwDigerIslemler"] = {{{"clDigIslslemTuru", "550"},
                                                    {"clDigIslMatrah", Decimal(10)},
                                                    {"clDigIslVergi", Decimal(1)},
                                                    {"clDigIslAciklama", aciklama}}};
        return window;
    };
    // Only the one message is ruled out. Whether the return is then written or refused by a later
    // rule is left open, since the test is about this table counting as filled. Written takes its
    // window by non-const reference, hence the two named variables.
    Window blank = onlyOther(" ");
    EXPECT_NE(Written(blank), hicbiri);
    Window empty = onlyOther("");
    EXPECT_EQ(Written(empty), hicbiri);
}

// These are the rules for saving the window, tried without building a file. They overlap with
// those of the export but have their own words, and here the first one broken ends the check too.
TEST(Kdv1Version38, SavingKeepsTheRowsOfTheResponsiblePartysAnnex)
{
    struct Case {
        const char* what;
        QMap<QString, Variant> row;
        QString message;
    };
    // A row that passes, from which the others are made. Its period covers two months, January and
    // February 2024, so a case that fails on the period does so for its form or its start and not
    // for having two months.
    const QMap<QString, Variant> paid{{"cl109_OdemeTuru", 1},
                                      {"cl109_VergiDonemi", "2024/01-2024/02"},
                                      {"cl109_BelgeTarihi", QDate(2024, 3, 1)},
                                      {"cl109_KdvTutari", Decimal(10)}};
    // Copies the good row and replaces the given cells, so each case shows only what sets it
    // apart. Since the copy is taken by value, no case changes the row that the others start from.
    const auto with = [&](std::initializer_list<std::pair<QString, Variant>> cells) {
        QMap<QString, Variant> row = paid;
        for (const auto& [column, value] : cells)
            row[column] = value;
        return row;
    };
    // The three cases of an offset follow the order of the rule: without the tax it asks for the
    // tax, with the tax it looks at the file number, and with both it asks for the period. The
    // file number has to have 20 characters; the case gives 19.
    const Case cases[] = {
        {"a payment made outright", paid, ""},
        {"an offset without its tax", with({{"cl109_OdemeTuru", 3}}),
         "Ödeme Türü alanı `İade Dosyasından Mahsup Talep Edildi` seçildiyse `Mahsuben Ödeme ise İade Talep Edilen "
         "Vergi Türü` alanı zorunlu bir alandır."},
        {"an offset's file of 19 characters",
         with({{"cl109_OdemeTuru", 3}, {"cl109_VergiTuru", 1}, {"cl109_TalepDosyaNo", "1234567890123456789"}}),
         "`Mahsuben Ödeme ise İade Talep Dosya No` alanı 20 haneli bir değer olmalıdır."},
        {"an offset without its period",
         with({{"cl109_OdemeTuru", 3}, {"cl109_VergiTuru", 1}, {"cl109_TalepDosyaNo", "12345678901234567890"}}),
         "`Ödeme Türü` alanı `İade Dosyasından Mahsup Talep Edildi` seçili ise `Mahsuben Ödeme ise İade Talep Edilen "
         "Vergilendirme Dönemi` alanı zorunlu bir alandır."},
        {"a period of December 2023", with({{"cl109_VergiDonemi", "2023/12-2024/01"}}),
         "2024 Ocak ayından önce bir dönem seçilemez."},
        {"a period written with dashes", with({{"cl109_VergiDonemi", "2024-01-2024-02"}}),
         "`109 Sorumlu Sıfatıyla Beyan Edilen KDV` ekinde dönem formatı yanlıştır. Lütfen `YYYY/AA - YYYY/AA` olarak, "
         "örneğin `2024/01-2024/02` şeklinde giriniz."},
        {"no amount", with({{"cl109_KdvTutari", Variant()}}),
         "`Sorumlu Sıfatıyla Ödenen KDV`nin Tutarı` alanı zorunlu bir alandır."},
    };
    for (const Case& test : cases) {
        Window window = March2024("38");
        // The good row stands first and the one under test second, so a check that looked only at
        // the first row would pass every case and fail this test.
        window.grids["cxgrdtblvw109SifOdeKdv"] = {paid, test.row};
        try {
            // Throws when a rule is broken and returns when all are kept. The catch is empty
            // because the result is read from the errors in either case: the first text, or an
            // empty one.
            Check109KayitSatirlari(window);
        } catch (const EAbort&) {
        }
        EXPECT_EQ(window.errors.value(0), test.message) << test.what;
    }
}

// Version 39 is tested by its difference from 38 alone. Everything that the tests of 38 pin about
// the file then holds for 39 as well, as long as this comparison passes.
TEST(Kdv1Version39, IsVersion38UnderItsOwnCode)
{
    Window window = Paid109(Decimal(500));
    window.data.Surum = "39";
    const QString file = Written(window);
    EXPECT_TRUE(file.contains(R"(xsi:noNamespaceSchemaLocation="KDV1_39.xsd" kodVer="KDV1_39">)"))
        << file.toStdString();
    Window window38 = Paid109(Decimal(500));
    // Works on a copy because replace changes the text in place. The version word stands in the
    // schema's name and in kodVer; with both put back, the two files must be the same character
    // for character.
    EXPECT_EQ(QString(file).replace("KDV1_39", "KDV1_38"), Written(window38));
    TKDV1BeyannamesiXmlHazirla writer(window, VersionOf("39"), VersionOf("39").KodVer());
    writer.Build();
    EXPECT_EQ(writer.FileName(), "06257_1234567890_KDV1_39_01032024-31032024");
}

/// A phone dealer's March 2024: sales of 10,000 at 20 % and renewed phones of 2,000 at 1 %, an optional full
/// withholding of 1,000 with its annex and its exemption, a full exemption 301 and a free-zone service 212 of 1,000
/// delivered in two annex rows of 600 and 400, an export of 500 at 20 %, a deduction 108 of 300, one renewed phone
/// bought on an e-invoice of February and sold in March, and an air force share of 2.5 on 10 tickets.
Window PhoneDealer(const QString& surum)
{
    // The edits of the totals are those of March 2024 except for the deductions and the exports,
    // which are set below. No check used here adds the tables up again, so the sale at 1 % does
    // not need a new total.
    Window w = March2024(surum);
    w.grids["cxgrdtblvwTevUyglnmynIslmlr"] << Row{{"clTevUyglnmynIslmlrMatrah", Decimal(2000)},
                                                  {"clTevUyglnmynIslmlrKDVOrani", "1"},
                                                  {"clTevUyglnmynIslmlrVergi", Decimal(20)}};
    w.grids["cxgrdtblvwIndirimler"] = {{{"clIndrmlrIndirimTuru", 108}, {"clIndrmlrVergi", Decimal(300)}}};
    w.fields["txtIndirimlerToplami"] = "300,00";
    w.grids["cxgrdtblvwIstBagTamTevUygIslmlr"] = {{{"clIstBagTamTevUygIslemTuru", "801"},
                                                   {"clIstBagTamTevUygMatrah", Decimal(1000)},
                                                   {"clIstBagTamTevUygKdvOrani", 20},
                                                   {"clIstBagTamTevUygVergi", Decimal(200)}}};
    // The annex repeats the kind 801 and the VAT of 200 of the table above it, since the checks
    // compare the two sums for each kind. Cases below move one side by a kuruş or remove it.
    w.grids["cxgrdtblvwIstBagliTamTev"] = {{{"clIstBagTamTevIBTTKVKN", "1234567890"},
                                            {"clIstBagTamTevIBTTKUnvan", "ALICI A.Ş."},
                                            {"clIstBagTamTevIBTTKFatTar", QDate(2024, 3, 5)},
                                            {"clIstBagTamTevIBTTKSiraNo", "A000123"},
                                            {"clIstBagTamTevIBTTKIslTuru", "801"},
                                            {"clIstBagTamTevIBTTKVergi", Decimal(200)}}};
    w.grids["cxgrdtblvwIstBagTamTev"] = {{{"clIstBagTamTevIslemTuru", "801"}}};
    w.grids["cxgrdtblvwTamIstisna"] = {{{"clTamIstIstisnaTuru", 301},
                                        {"clTamIstTeslimVeHizmetTut", Decimal(1000)},
                                        {"clTamIstKDVsizMalBedeli", Decimal(50)},
                                        {"clTamIstYuklenilenKDV", Decimal(100)}}};
    w.grids["cxgrdtblvwKismiIstisna"] = {{{"clKisIstIstisnaTuru", 212},
                                          {"clKisIstTeslimVeHizmetTut", Decimal(1000)},
                                          {"clKisIstYuklenilenKDV", Decimal(80)}}};
    // 600 and 400 add up to the 1,000 of the partial exemption 212 above. The rule compares the
    // sums, so it must not matter that the annex has two rows where the table has one.
    w.grids["cxgrdtblvwTamVeKismiIst"] = {
        {{"clTamVeKismiIsttvkiIstTuru", 212}, {"clTamVeKismiIsttvkiTesBed", Decimal(600)}},
        {{"clTamVeKismiIsttvkiIstTuru", 212}, {"clTamVeKismiIsttvkiTesBed", Decimal(400)}}};
    // The 500 exported at 20 % are within the 10,000 sold at that rate. The total in the edit
    // below is typed to match, because the rules on the exports read it and not the rows.
    w.grids["cxgrdtblvwIhrKayTes"] = {
        {{"clIhrKayTesIslemTuru", "701"}, {"clIhrKayTesTeslimBedeli", Decimal(500)}, {"clIhrKayTesKDVOrani", 20}}};
    w.fields["txtIhrKayTesBedeliToplami"] = "500,00";
    // Replaces every cell of the sample phone that would not fit March 2024: the purchase of 2020,
    // the dates of May 2025 and both serials, whose four digits of the year have to suit the
    // checks.
    w.grids["cxgrdtblvwYenCepTelSat"] = {RenewedPhoneRow({{"clYenCepTelSatAlBelTar", QDate(2024, 2, 10)},
                                                          {"clYenCepTelSatAlBelSerSirNo", "ABC2024000000001"},
                                                          {"clYenCepTelSatAlisBedeli", Decimal(1500)},
                                                          {"clYenCepTelSatAlBilgOdKdv", Decimal(15)},
                                                          {"clYenCepTelSatSatBelgeTur", 2},
                                                          {"clYenCepTelSatSatBelTar", QDate(2024, 3, 12)},
                                                          {"clYenCepTelSatSatBelSerSirNo", "ABC2024000000123"},
                                                          {"clYenCepTelSatSatBed", Decimal(2000)},
                                                          {"clYenCepTelSatSatBilgHesKdv", Decimal(20)}})};
    w.grids["cxgrdtblvwTurkHavaKuvGuc"] = {
        {{"clTurkHavaKuvGucBilBasPay", Decimal::FromDouble(2.5)}, {"clTurkHavaKuvGucSatBilet", 10}}};
    return w;
}

// Runs each case under 38 and 39, so a rule changed for one of them only is noticed. The first
// case is the unchanged month: if it is refused, the messages of all others have to be read with
// care, as they may come from the base window.
TEST(Kdv1Version38, APhoneDealersMonthIsRefusedByTheFirstRuleItBreaksInVersions38And39Alike)
{
    using Case = WindowCase;
    // Returns a change of a single cell of the phone. Column and value are captured by value,
    // since the function is called long after this one has returned.
    const auto phone = [](const char* column, Variant value) {
        return [column, value](Window& w) { w.grids["cxgrdtblvwYenCepTelSat"][0][column] = value; };
    };
    const QString y = "`Yenilenmiş Cep Telefonu Satışlarına İlişkin Bildirim` tablosunda ";
    const QString matrah = "Matrah kulakçığında İsteğe Bağlı Tam Tevkifat Uygulanan İşlemler tablosunda seçilen "
                           "`İşlem Türü`ne karşılık, Ekler kulakçığındaki İsteğe Bağlı Tam Tevkifat Uygulaması "
                           "Kapsamındaki İşlemlere Ait Bildirim ekinde hatalı işlem türü girilmiştir. Lütfen kontrol "
                           "ediniz.";
    const Case cases[] = {
        {"the month as entered", [](Window&) {}, ""},
        {"a seller's citizen number of ten digits", phone("clYenCepTelSatSatKimNo", "1234567890"),
         y + "1. satırda `Satıcı Kimlik Numarası` alanı 11 karakter girilmelidir."},
        // Only its length is asked for.
        {"a seller's citizen number of eleven with a letter", phone("clYenCepTelSatSatKimNo", "1234567890A"), ""},
        {"a buyer with a passport of nine",
         [&](Window& w) {
             // Two changes in one case: each call of `phone` gives a function, which is applied to
             // the window at once. The kind and the number have to change together, as a passport
             // has nine characters.
             phone("clYenCepTelSatAlKimTur", 3)(w);
             phone("clYenCepTelSatAlKimNo", "U12345678")(w);
         },
         ""},
        {"the phones at 1 % taxed 0",
         [](Window& w) { w.grids["cxgrdtblvwTevUyglnmynIslmlr"][1]["clTevUyglnmynIslmlrVergi"] = Decimal(0); },
         y + "veri girişi yapılmış ise, `Matrah` bölümünde `Tevkifat Uygulanmayan İşlemler` tablosunda %1 oranı "
             "seçilerek veri girişi yapılmalıdır."},
        {"no phone annex and no sales at 1 %",
         [](Window& w) {
             w.grids.remove("cxgrdtblvwYenCepTelSat");
             // Takes away the sale at 1 %, which is the last row of its grid. With the phones gone
             // too, the rule that ties the one to the other has nothing to say.
             w.grids["cxgrdtblvwTevUyglnmynIslmlr"].removeLast();
         },
         ""},
        {"no tickets for the air force share",
         [](Window& w) { w.grids["cxgrdtblvwTurkHavaKuvGuc"][0]["clTurkHavaKuvGucSatBilet"] = 0; },
         "\"Türk Hava Kuvvetlerinin Güçlendirilmesine Katılma Payı Bildirimi tablosunda 1. satırda Satılan Bilet Adedi "
         "bilgisi girilmelidir.."},
        {"the full exemption's VAT borne above its amount",
         [](Window& w) { w.grids["cxgrdtblvwTamIstisna"][0]["clTamIstYuklenilenKDV"] = Decimal(1200); },
         "Tam İstisna Kapsamına Giren İşlemler Tablosunda Yüklenilen KDV, Teslim ve Hizmet Tutarından Büyük Olamaz."},
        {"goods without VAT on a full exemption of 308",
         [](Window& w) { w.grids["cxgrdtblvwTamIstisna"][0]["clTamIstIstisnaTuru"] = 308; },
         "Tam İstisna Kapsamına Giren İşlemler tablosunda yer alan KDV Ödenmeksizin Temin Edilen Mal Bedeli sütunu "
         "sadece  301, 322 ve 338 İstisna Türleri için işlem yapılabilir."},
        {"the free-zone deliveries of the annex one lira short",
         [](Window& w) { w.grids["cxgrdtblvwTamVeKismiIst"][1]["clTamVeKismiIsttvkiTesBed"] = Decimal(399); },
         "`İstisnalar ve Diğer İade hakkı doğuran işlemler` ala nında  yer alan `Kısmi İstisna Kapsamına Giren "
         "İşlemler` tablosunda `İstisna Türü` `Serbest Bölgelerde Verilen Hizmetler` olan satırların `Teslim ve Hizmet "
         "Tutarı` toplamları, Eklerde yer alan `Tam ve Kısmi İstisnalara İlişkin Bildirim` tablosunda `İstisna Türü` "
         "`Serbest Bölgelerde Verilen Hizmetler` olan satırların `Teslim Bedeli` toplamına eşit olmalıdır."},
        // The table's kind, looked for in the annex, is missed before the annex is found empty.
        {"the optional full withholding without its annex",
         [](Window& w) { w.grids.remove("cxgrdtblvwIstBagliTamTev"); }, matrah},
        {"the optional full withholding's annex a kuruş above its tax",
         [](Window& w) {
             // The smallest difference that shows at two places, 200.01 against 200. The sums are
             // compared for each kind, so the message speaks of the kind and not of a row.
             w.grids["cxgrdtblvwIstBagliTamTev"][0]["clIstBagTamTevIBTTKVergi"] = Decimal::FromDouble(200.01);
         },
         "İsteğe Bağlı Tam Tevkifat Uygulanan İşlemler tablosunda seçilen işlem türüne karşılık hesaplanan toplam "
         "vergi tutarı İsteğe Bağlı Tam Tevkifat Uygulaması Kapsamındaki İşlemlere Ait Bildirim ekindeki ilgili işlem "
         "türü için hesaplanan toplam vergi toplam tutarından farklıdır."},
        {"the optional full withholding's invoice of December 2023",
         [](Window& w) { w.grids["cxgrdtblvwIstBagliTamTev"][0]["clIstBagTamTevIBTTKFatTar"] = QDate(2023, 12, 29); },
         "İsteğe Bağlı Tam Tevkifat Uygulaması Kapsamındaki İşlemlere Ait Bildirim ekinin 1.satırında yer alan "
         "`Fatura ve Benzeri Belgenin Tarihi` beyannamenin gönderildiği yıldan büyük ya da küçük olamaz"},
        {"the optional full withholding's exemption without its kind",
         [](Window& w) { w.grids["cxgrdtblvwIstBagTamTev"][0]["clIstBagTamTevIslemTuru"] = 0; },
         "İstisnalar-Diğer İade Hakkı Doğuran İşlemler kulakçığında İsteğe Bağlı Tam Tevkifat Kapsamına Giren "
         "İşlemler tablosunda 1. satırda İşlem Türü bilgisi girilmelidir."},
        {"a partial withholding at 9/10 that its annex gives 5/10",
         [](Window& w) {
             // Base and kind agree and the rates do not. The annex row of 601 is there, but a row
             // only counts as a match with the same withholding rate, so this is told as a kind
             // not found.
             PartlyWithheld601(w, Decimal(1000), "9/10", Decimal(20), "1234567890", QDate(2024, 3, 2), "5/10",
                               Decimal(1000));
         },
         "Matrah kulakçığındaki Kısmi Tevkifat Uygulanan İşlemler tablosunda girilen 601 kodlu `İşlem Türü` Ekler "
         "kulakçığındaki Kısmi Tevlifat Uygulaması Kapsamındaki İşlemlere Ait Bildirim tablosundaki `Cinsi` alanında "
         "bulunamamıştır ya da Tevkifat Oranları uyuşmamıştır. Lütfen bilgilerinizi kontrsol ediniz."},
        // The rate's delivered amount is held to the sales at that rate, before the VAT borne at 18 %.
        {"the export at 18 % with VAT borne",
         [](Window& w) {
             // No sale is at 18 %, so the export of 500 at that rate breaks the rule on the
             // delivered amounts before the one on the VAT borne is reached. The small VAT of 0,01
             // breaks that later rule as well, and the message shows which comes first.
             w.grids["cxgrdtblvwIhrKayTes"][0]["clIhrKayTesKDVOrani"] = 18;
             w.fields["txtIhrKayTesYuklenilenKDV"] = "0,01";
         },
         "\"İHRAÇ KAYDIYLA TESLİMLERE AİT BİLDİRİM tablosunda yer alan her `Oran` için `Teslim Bedeli` tutarı, `Matrah` "
         "bölümünde `TEVKİFAT UYGULANMAYAN İŞLEMLER` tablosunda ilgili `Kdv Oranı` için yer alan `Matrah` Tutarına "
         "küçük veya eşit olmalıdır."},
    };
    for (const char* surum : {"38", "39"}) {
        for (const Case& test : cases) {
            Window window = PhoneDealer(surum);
            test.change(window);
            const QString written = Written(window);
            // A good case is recognised by the version in kodVer, not only by the opening of the
            // file, so that a window run under the wrong version does not pass unnoticed.
            if (test.message.isEmpty())
                EXPECT_TRUE(written.contains(QString("kodVer=\"KDV1_%1\"").arg(surum)))
                    << surum << ": " << test.what << ": " << written.left(400).toStdString();
            else
                EXPECT_EQ(written, test.message) << surum << ": " << test.what;
        }
    }
}

// Versions 40 and 41.

/// March 2024 as version 40 or later has it: the sale's kind, and the VAT carried from the previous period in its row.
Window March2024From40(const QString& surum)
{
    // Adds what the checks of version 40 ask for on top of the March return. It is also used with
    // version 38, whose file does not show the added cells, to compare the two versions from the
    // same window.
    Window window = March2024(surum);
    // From version 40 on, a sale without withholding names its kind, and a row without it is
    // refused. Code 1100 is used throughout for a domestic sale, and 701 for one meant for export.
    window.grids["cxgrdtblvwTevUyglnmynIslmlr"][0]["clTevUyglnmynIslmlrIslemTuru"] = "1100";
    // Version 40 refuses a return without a row of this kind 9, even when nothing was carried
    // forward, so every window of version 40 and later starts with it. Rows that a test adds to
    // this grid are therefore counted from 2.
    window.grids["cxgrdtblvwOncDonIndKDV"] = {{{"clOncDonIndKDVIslemTuru", "9"}}};
    window.fields["txtDigIndmlrIndTop"] = "0,00";
    return window;
}

/// A row begun and left without its kind is asked for its amounts, and then for its kind, in every version, so that
/// no file holds an item of kind 0.
TEST(Kdv1Version40, AnExemptionRowWithoutItsKindIsAskedForItsAmountsAndItsKindInEveryVersion)
{
    const QString tam = " Lütfen Tam İstisna Kapsamına Giren İşlemler Tablosunun 2. Satırındaki Teslim Bedeli Değerini "
                        "Doldurunuz";
    const QString kismi = " Lütfen Kısmi İstisna Kapsamına Giren İşlemler Tablosunun 1. Satırındaki Yüklenilen KDV "
                          "Değerini Doldurunuz";
    struct Case {
        const char* surum;
        const char* grid;
        QString message;
    };
    // Tries the same fault in several versions but in two tables, so that both are covered in the
    // older and the newer versions. The full exemption's bad row comes after a good one and is
    // told as row 2.
    const Case cases[] = {
        {"37", "cxgrdtblvwTamIstisna", tam},     {"38", "cxgrdtblvwTamIstisna", tam},
        {"39", "cxgrdtblvwKismiIstisna", kismi}, {"40", "cxgrdtblvwTamIstisna", tam},
        {"41", "cxgrdtblvwKismiIstisna", kismi},
    };
    for (const Case& test : cases) {
        // Compares the versions as texts, which gives the right order because all of them have two
        // digits. The newer ones need the window with the kind of sale, or another rule would
        // speak first.
        Window window = QString(test.surum) >= "40" ? March2024From40(test.surum) : March2024(test.surum);
        // A row of 301 as it should be, and a second one without its kind.
        if (QString(test.grid) == "cxgrdtblvwTamIstisna")
            window.grids[test.grid] = {{{"clTamIstIstisnaTuru", 301},
                                        {"clTamIstTeslimVeHizmetTut", Decimal(1000)},
                                        {"clTamIstYuklenilenKDV", Decimal(100)}},
                                       {{"clTamIstYuklenilenKDV", Decimal(0)}}};
        else
            window.grids[test.grid] = {{{"clKisIstTeslimVeHizmetTut", Decimal(500)}}};
        EXPECT_EQ(Written(window), test.message) << test.surum;
    }
    // With both its amounts, such a row, whose VAT borne the window counts as refundable, is asked for its kind.
    const struct {
        const char* grid;
        const char* amount;
        const char* vat;
        QString message;
    } kindless[] = {
        {"cxgrdtblvwKismiIstisna", "clKisIstTeslimVeHizmetTut", "clKisIstYuklenilenKDV",
         " Lütfen Kısmi İstisna Kapsamına Giren İşlemler Tablosunun 1. Satırındaki İstisna Türü Değerini Doldurunuz"},
        {"cxgrdtblvwTamIstisna", "clTamIstTeslimVeHizmetTut", "clTamIstYuklenilenKDV",
         " Lütfen Tam İstisna Kapsamına Giren İşlemler Tablosunun 1. Satırındaki İstisna Türü Değerini Doldurunuz"},
        {"cxgrdtblvwDigerIadeHakki", "clDigerIadeTeslimVeHizmetTut", "clDigerIadeYuklenilenKDV",
         " Lütfen Diğer İadeler Kapsamına Giren İşlemler Tablosunun 1. Satırındaki İşlem Türü Değerini Doldurunuz"},
    };
    for (const char* surum : {"37", "40"}) {
        for (const auto& test : kindless) {
            Window window = QString(surum) >= "40" ? March2024From40(surum) : March2024(surum);
            window.grids[test.grid] = {{{test.amount, Decimal(1000)}, {test.vat, Decimal(100)}}};
            EXPECT_EQ(Written(window), test.message) << surum << " " << test.grid;
        }
    }
}

TEST(Kdv1Version40, IsVersion38WithTheKindOfEachSaleTheReasonsCarriedForwardAndNo7440Payment)
{
    Window window38 = March2024From40("38");
    // The expected file of version 40 is made from that of version 38 by replacing text, so that
    // the test states only the differences. A change to what both versions share needs no change
    // here.
    QString expected = Written(window38);
    // Version 40's form hides the amount outside a special base, but its file still holds it as the edit shows it.
    ASSERT_TRUE(expected.contains("<matrahaDahilOlmayanBedel>0.0</matrahaDahilOlmayanBedel>\n"));
    // Three edits: the version word, the kind added after each sale's rate, and the way of the
    // 7440 payment exchanged for the list of reasons. The reason of kind 9 comes from the row that
    // the window carries, with its amount empty and so 0.0.
    expected.replace("KDV1_38", "KDV1_40")
        .replace("<oran>20</oran>\n      </tevkifatUygulanmayan>",
                 "<oran>20</oran>\n        <tevkifatUygulanmayanIslemTuru>1100</tevkifatUygulanmayanIslemTuru>\n"
                 "      </tevkifatUygulanmayan>")
        .replace("    <odemeSekli7440>1</odemeSekli7440>\n",
                 "    <indirimNedenleri>\n      <indirimNeden>\n        <indirimNedenTur>9</indirimNedenTur>\n"
                 "        <indirimVKN/>\n        <indirimAciklama/>\n        <indirimMiktar>0.0</indirimMiktar>\n"
                 "      </indirimNeden>\n    </indirimNedenleri>\n");
    // A replacement whose text is not found changes nothing and says nothing. This line makes sure
    // that two of them took place; without it, a change in version 38 would show up only as a long
    // difference between two files.
    ASSERT_TRUE(expected.contains("<tevkifatUygulanmayanIslemTuru>") && expected.contains("<indirimNedenleri>"));
    Window window40 = March2024From40("40");
    EXPECT_EQ(Written(window40), expected);
    // Only the attribute kodVer is replaced, with its name in the searched text, so the schema's
    // name above it stays that of version 40. A plain replacement of KDV1_40 would change both.
    Window window41 = March2024From40("41");
    // Version 41's root names version 40's schema, whose document it extends.
    EXPECT_EQ(Written(window41), QString(expected).replace("kodVer=\"KDV1_40\"", "kodVer=\"KDV1_41\""));
}

TEST(Kdv1Version40, TheOtherDeductionsAndTheAnnexesAreWrittenInTheirNewShape)
{
    Window window = March2024From40("40");
    // From version 40 the deductions are read from this grid. The element names in the file are
    // the same as before, so what changes is their source and, as the lines below show, their
    // place.
    window.grids["cxgrdtblvwDigIndmlr"] = {{{"clDigIndmlrIndrmTuru", "108"}, {"clDigIndmlrIndKdvTut", Decimal(60)}}};
    window.grids["cxgrdtblvwBuDonIndKDVDag"] = {{{"clBuDonIndKDVDagKDVOrani", 20},
                                                 {"clBuDonIndKDVDagAlMalHizBedel", Decimal(300)},
                                                 {"clBuDonemIndirKDVDagKDVTutari", Decimal(60)}}};
    // A delivery at 10 % without worked-out VAT leaves the VAT borne at 0.
    window.grids["cxgrdtblvwIhrKayTes"] = {{{"clIhrKayTesKDVOrani", 10}}};
    // The edit shows 5,00 and the file still gets 0: the only delivery is at 10 % and has no
    // worked-out VAT. In the test of version 37 a row at 8 % was enough for the amount of the edit
    // to be written.
    window.fields["txtIhrKayTesYuklenilenKDV"] = "5,00";
    window.grids["cxgrdtblvwYatTesBelKap"] = {{{"clYatTesBelKapSatVergiKNo", "1111111111"},
                                               {"clYatTesBelKapAlMalMik", Decimal::FromDouble(12.5)},
                                               {"clYatTesBelKapAlMalTut", Decimal(1500)},
                                               {"clYatTesBelKapAlFatSay", "ABC2024000000001"},
                                               {"clYatTesBelKapFatTur", "E-Fatura"}}};
    window.grids["cxgrdtblvw3065SayKan13i"] = {{{"cl3065SayKan13iYukKdv", Decimal(1200)}}};
    window.grids["cxgrdtblvwTamVeKismiIst"] = {{{"clTamVeKismiIsttvkiYukKdv", Decimal(1200)}}};
    // The name of the second column holds a dotless ı, written as an escape. The name is the key
    // of the cell, so an ordinary i in its place would set a cell that nobody reads, and the
    // serial would be absent from the file.
    window.grids["cxgrdtblvwDegHaleGelenAla"] = {
        {{"clDegHaleGelAlaDegFatTur", "e-SMM"}, {"clDegHaleGelAlaDegFatSeriS\u0131ra", "ABC2024000000002"}}};
    window.grids["cxgrdtblvwKismiTevGirIslmlr"] = {
        {{"clKismiTevIslemTuru", "601"}, {"clKismiTevTesHizTut", Decimal(100)}, {"clKismiTevYukKdv", Decimal(8)}}};
    TKDV1BeyannamesiXmlHazirla writer(window, VersionOf("40"), "KDV1_40", {});
    const QString file = QString::fromLatin1(*writer.Build());
    EXPECT_EQ(ElementText(file, "yuklenilenKDV"), "0");
    // The total of the deductions had an element of its own up to version 39. From here on the
    // list stands without it, whatever the edit shows.
    EXPECT_FALSE(file.contains("indirimlerToplami")) << file.toStdString();
    // The deductions come near the end, after the annexes; the refunds of partial withholding last.
    EXPECT_LT(file.indexOf("</ekler>"), file.indexOf("<indirimler>"));
    // The match covers the end of one list and the start of the next, so it pins both the single
    // deduction and that the partial withholding refunds follow it at once.
    EXPECT_TRUE(file.contains("<indirimler>\n      <indirim>\n        <indirimTuru>108</indirimTuru>\n"
                              "        <vergi>60.0</vergi>\n      </indirim>\n    </indirimler>\n"
                              "    <kismiTevkifatIslemler>\n"))
        << file.toStdString();
    // The sellers' annex writes its quantity and amount as they stand; the invoice's series and number is no leaf.
    EXPECT_TRUE(file.contains("<satilanMalMiktar>12.5</satilanMalMiktar>\n          "
                              "<satilanMalTutar>1500</satilanMalTutar>"))
        << file.toStdString();
    EXPECT_TRUE(file.contains("<faturaTuru>E-Fatura</faturaTuru>\n        </makinaTechizatSaticiEk>"))
        << file.toStdString();
    // The seller's annex drops the serial of the invoice that the row was given. Looking for the
    // value, not for an element name, shows that it did not come out under any other name either.
    EXPECT_FALSE(file.contains("ABC2024000000001")) << file.toStdString();
    EXPECT_FALSE(file.contains("makinaTechizatAlimlariEk")) << file.toStdString();
    // The 3065 annex's VAT borne is written as the number it is, that of the exemptions annex as an amount; no
    // empty sale date is written.
    EXPECT_EQ(ElementText(file, "yuklenilenKdv"), "1200");
    EXPECT_TRUE(file.contains("<yuklenilenKDV>1200.0</yuklenilenKDV>\n        </tamVeKismiIstisna>"))
        << file.toStdString();
    EXPECT_FALSE(file.contains("satisTarih")) << file.toStdString();
    EXPECT_TRUE(file.contains("<unvan/>\n          <faturaTuru>e-SMM</faturaTuru>\n          "
                              "<faturaSeriSira>ABC2024000000002</faturaSeriSira>"))
        << file.toStdString();
}

/// March 2024 as version 40 has it, with one row in every list and annex that the file carries.
Window EveryListFilled40()
{
    // Each grid gets one row with as few cells as its element needs to appear. Such rows would not
    // pass the checks, so this window is for writers without them. A list added to the file needs
    // a row here, or the tests of order will not see it.
    Window window = March2024From40("40");
    const QDate day(2024, 3, 5);
    auto& g = window.grids;
    g["cxgrdtblvwKismiTevUygIslmlr"] = {{{"clKisTevUyIslemTuru", "601"}, {"clKisTevUyKdvOrani", 20}}};
    g["cxgrdtblvwDigerIslemler"] = {{{"clDigIslslemTuru", "550"}}};
    g["cxgrdtblvwBuDonIndKDVDag"] = {{{"clBuDonIndKDVDagKDVOrani", 20}}};
    g["cxgrdtblvwIhrKayTes"] = {{{"clIhrKayTesIslemTuru", "701"}}};
    g["cxgrdtblvwKismiIstisna"] = {{{"clKisIstIstisnaTuru", "201"}}};
    g["cxgrdtblvwTamIstisna"] = {{{"clTamIstIstisnaTuru", "301"}, {"clTamIstYuklenilenKDV", Decimal(0)}}};
    g["cxgrdtblvwDigerIadeHakki"] = {{{"clDigerIadeIslemTuru", "450"}}};
    g["cxgrdtblvw7440SayKanIslmlr"] = {{{"cl7440SayKanKdvOrani", 20}}};
    g["cxgrdtblvwYatTesBelKap"] = {{{"clYatTesBelKapAlFatTarih", day}, {"clYatTesBelKapYatTesTarih", day}}};
    // The cell with the text "hidden" is a column that version 40 no longer shows. It is filled on
    // purpose, so that a search for the word proves that an old value left in it does not reach
    // the file.
    g["cxgrdtblvwKismiTevUygKap"] = {{{"clKismiTevUygKapBelgeTarih", day},
                                      {"clKismiTevUygKapBelgeSeri", "ABC2024000000001"},
                                      {"clKismiTevUygKapBelgeSira", "hidden"},
                                      {"clKismiTevUygKapTevFatTur", "E-Fatura"}}};
    g["cxgrdtblvwTurkHavaKuvGuc"] = {{{"clTurkHavaKuvGucSatBilet", 3}}};
    g["cxgrdtblvwTekGelBol"] = {{{"clTekGelBolRuhsatTarih", day}}};
    // The quantity has a fraction so that it can be told whether it is written as the number it
    // is, 12.5, or rounded as a count would be. The three dates are needed for their elements to
    // appear.
    g["cxgrdtblvwKdvKan13fMad"] = {{{"clKdvKan13fMadHizmetMiktari", Decimal::FromDouble(12.5)},
                                    {"clKdvKan13fMadVerilenTarih", day},
                                    {"clKdvKan13fMadOnaylananTar", day},
                                    {"clKdvKan13fMadFaturaTarihi", day}}};
    g["cxgrdtblvw3065SayKan13i"] = {{{"cl3065SayKan13iAlIzinUlk", "004"}, {"cl3065SayKan13iSatisTarih", day}}};
    g["cxgrdtblvw107KodNumSatir"] = {{{"cl107KodNumSatFatDuzAy", "3"}}};
    g["cxgrdtblvwDegHaleGelenAla"] = {{{"clDegHaleGelAlaDegFatTar", day}, {"clDegHaleGelAlaDegTarih", day}}};
    g["cxgrdtblvwTamVeKismiIst"] = {{{"clTamVeKismiIsttvkiIstTuru", "1"}}};
    g["cxgrdtblvwYenCepTelSat"] = {{{"clYenCepTelSatAlBelTar", day}, {"clYenCepTelSatSatBelTar", day}}};
    g["cxgrdtblvwIstBagliTamTev"] = {{{"clIstBagTamTevIBTTKFatTar", day},
                                      {"clIstBagTamTevIBTTKSeriNo", "ABC2024000000002"},
                                      {"clIstBagTamTevIBTTKSiraNo", "hidden"},
                                      {"clIstBagTamTevIBTTKFatTur", "E-Arşiv Fatura"}}};
    g["cxgrdtblvwIstBagTamTevUygIslmlr"] = {{{"clIstBagTamTevUygIslemTuru", "801"}}};
    g["cxgrdtblvwIstBagTamTev"] = {{{"clIstBagTamTevIslemTuru", "308"}}};
    g["cxgrdtblvw109SifOdeKdv"] = {{{"cl109_OdemeTuru", 1}, {"cl109_BelgeTarihi", day}}};
    g["cxgrdtblvwDigIndmlr"] = {{{"clDigIndmlrIndrmTuru", "108"}}};
    g["cxgrdtblvwKismiTevGirIslmlr"] = {{{"clKismiTevIslemTuru", "601"}}};
    return window;
}

/// The children of `ozel` in version 40's file with every list filled, in their order; version 43 drops the 7440 list
/// and writes the special-base list before `indirimler`.
QStringList OzelChildren(const QString& version)
{
    // The list follows the file and not the window: lists, their totals and the results of single
    // edits are mixed in the order in which the fill reaches them. It describes a window with
    // every list filled; a grid without rows takes its list and totals out.
    QStringList children{"tevkifatUygulanmayanlar",
                         "vergiToplami",
                         "kismiTevkifatUygulananlar",
                         "kismiVergiToplami",
                         "digerIslemler",
                         "digerVergiToplami",
                         "toplamMatrah",
                         "hesaplananKDV",
                         "toplamKDV",
                         "ihracGerceklesmeyenTecilEdilemeyenKDV",
                         "istisnaKapsamiTeslimVeHizmet",
                         "tecilEdilecekKDV",
                         "odenmesiGerekenKDV",
                         "kanun7440KapsamindakiVergiToplami",
                         "kanun7440OdenmesiGerekenKDV",
                         "buDonemdeOdenmesiGerekenKDV",
                         "tahakkukEdecek7440",
                         "iadeEdilmesiGerekenKDV",
                         "sonrakiDonemeDevredenKDV",
                         "teslimVeHizmetleriTeskilEdenBedelAylik",
                         "teslimVeHizmetleriTeskilEdenBedelKumulatif",
                         "ihracVergiFark",
                         "matrahaDahilOlmayanBedel",
                         "tecilEdilebilirKDV",
                         "ilaveEdilecekKDV",
                         "krediKarti",
                         "kdvsizTeminEdilenlerIcinOdenmeyenKDV",
                         "ihracatDonemindeIadeEdilecekKDV",
                         "indirilecekKDVODler",
                         "indirilecekKDVODToplamKDV",
                         "yuklenilenKDV",
                         "ihracKaydiylaTeslimler",
                         "kismiIstisnalar",
                         "toplamKismiTeslimVeHizmetTutari",
                         "toplamKismiYuklenilenKDV",
                         "tamIstisnalar",
                         "toplamTamTeslimVeHizmetTutari",
                         "toplamTamYuklenilenKDV",
                         "digerIadeler",
                         "toplamDigerTeslimVeHizmetTutari",
                         "toplamDigerYuklenilenKDV",
                         "kanun7440KapsamindakiIslemler",
                         "ekler",
                         "indirimNedenleri",
                         "istegeBagliTamTevkifatUygulananlar",
                         "istegeBagliTamIstisnalar",
                         "toplamIstegeBagliTeslimVeHizmetTutari",
                         "toplamIstegeBagliYuklenilenKDV",
                         "indirimler",
                         "kismiTevkifatIslemler"};
    // Version 43 is described by what sets it apart, so an element that moves in both has to be
    // changed only above.
    if (version == "43") {
        children.removeOne("kanun7440KapsamindakiIslemler");
        // The place is looked up by name after the 7440 list was removed, so it stays directly
        // before `indirimler` even if children are added or taken out further up.
        children.insert(children.indexOf("indirimler"), "ozelMatrahSekliTespitEdilenler");
    }
    return children;
}

TEST(Kdv1Version40, EachListStandsWhereItsFillFirstReachesItWithItsLeavesInTheOrderWritten)
{
    // Filled without the checks, since the rows are far from complete. The test looks at three
    // levels in turn: the children of `ozel`, the annexes within `ekler`, and the leaves of every
    // item.
    Window window = EveryListFilled40();
    TKDV1BeyannamesiXmlHazirla writer(window, VersionOf("40"), "KDV1_40", {});
    const QString file = QString::fromLatin1(*writer.Build());
    // The lists and their totals where their fills first reach them, `ekler` where its first annex makes it, and
    // between them the results in the order of their edits.
    EXPECT_EQ(Children(file, "ozel"), OzelChildren("40")) << file.toStdString();
    EXPECT_EQ(Children(file, "ozel/ekler"),
              QStringList({"makinaTechizatSaticilarEk", "kismiTevkifatUygulananlarEk", "turkHavaKuvvetleriBildirimi",
                           "teknolojiGelistirmeBolgeleriEk", "yukleniciFirmayaYapilanHizmetler", "istisna3065",
                           "indirim107DonemBilgileri", "degersizAlacakBildirimleri", "tamVeKismiIstisnalar",
                           "yenilenmisCepTelefon", "istegeBagliTamTevkifatUygulananlarEk",
                           "kdv109sorumluSifatiylaOdenenBildirimler"}));

    // Each item's leaves in the order its fill writes them; the invoice's kind of the two withholding annexes is
    // not among them, nor the hidden sequence numbers.
    const QList<std::pair<QString, QStringList>> items = {
        {"ozel/tevkifatUygulanmayanlar/tevkifatUygulanmayan",
         {"matrah", "vergi", "oran", "tevkifatUygulanmayanIslemTuru"}},
        {"ozel/kismiTevkifatUygulananlar/kismiTevkifatUygulanan",
         {"kismiTevkifatUygulananIslemTuru", "matrah", "vergi", "oran", "tevkifatOrani"}},
        {"ozel/digerIslemler/digerIslem", {"islemTuru", "matrah", "vergi"}},
        {"ozel/indirilecekKDVODler/indirilecekKDVOD", {"oran", "bedel", "KDVTutari"}},
        {"ozel/ihracKaydiylaTeslimler/ihracKaydiylaTeslim",
         {"oran", "teslimBedeli", "hesaplananKDV", "ihracKayitliTeslimlerIslemTuru"}},
        {"ozel/kismiIstisnalar/kismiIstisna", {"kod", "teslimVeHizmetTutari", "yuklenilenKDV"}},
        {"ozel/tamIstisnalar/tamIstisna",
         {"islemTuru", "teslimVeHizmetTutari", "kdvOdemeksizinMalBedeli", "yuklenilenKDV"}},
        {"ozel/digerIadeler/digerIade", {"islemTuru", "teslimVeHizmetTutari", "iadeyeKonuOlanKDV"}},
        {"ozel/kanun7440KapsamindakiIslemler/kanun7440KapsamindakiIslem", {"matrah", "oran", "vergi"}},
        {"ozel/ekler/makinaTechizatSaticilarEk/makinaTechizatSaticiEk",
         {"aliciVKN", "aliciVD", "aliciUnvan", "satilanMalCins", "satilanMalMiktar", "satilanMalTutar",
          "faturaBlgTarih", "ytbTarih", "ytbSayi", "ytbSeriNo", "satilanOlcuKod", "satilanSiraNo", "faturaTuru"}},
        {"ozel/ekler/kismiTevkifatUygulananlarEk/kismiTevkifatUygulananEk",
         {"tckn", "vkn", "unvan", "faturaBelgeTarihi", "seriSiraNo", "kismiTevkifatUygulananIslemTuru", "matrah",
          "oran", "hesaplananKDV", "tevkifatOrani", "vergi"}},
        {"ozel/indirimNedenleri/indirimNeden", {"indirimNedenTur", "indirimVKN", "indirimAciklama", "indirimMiktar"}},
        {"ozel/ekler/turkHavaKuvvetleriBildirimi/turkHavaKuvvetleri", {"biletAdedi", "payTutari", "toplamPayTutari"}},
        {"ozel/ekler/teknolojiGelistirmeBolgeleriEk/teknolojiGelistirmeBolgesiEk",
         {"ruhsatTarih", "ruhsatNumara", "teslimHizmetBedeli", "yuklenilenKDV"}},
        {"ozel/ekler/yukleniciFirmayaYapilanHizmetler/yukleniciFirmayaYapilanHizmet",
         {"duzenleyenVergiNo", "verilenTarih", "verilenSayisi", "onaylananTarihi", "onaylananSayisi", "aliciUnvani",
          "aliciVergiNo", "hizmetSiraNo", "hizmetCinsi", "hizmetOlcuBirimi", "hizmetMiktari", "faturaTarihi",
          "faturaBedeli", "faturaTuru", "seriSiraNo"}},
        {"ozel/ekler/istisna3065/istisna3065Satir",
         {"aliciUnvan", "aliciVKNTCKN", "aliciUyruk", "aliciIzinUlke", "aliciMerkezUlke", "tasinmazIlIlce",
          "tasinmazNitelik", "tasinmazAda", "tasinmazParsel", "tasinmazUAVT", "tasinmazZemin", "satisTarih",
          "satisTutar", "faturaTuru", "seriSiraNo", "yuklenilenKdv"}},
        {"ozel/ekler/indirim107DonemBilgileri/indirim107Bilgi",
         {"fatDuzenAy", "fatDuzenYil", "fatKDV", "kdv107Indirim"}},
        {"ozel/ekler/degersizAlacakBildirimleri/degersizBildirim",
         {"tcvkn", "unvan", "faturaTuru", "faturaTarih", "faturaSeriSira", "tutar", "kdv", "degersizTarih"}},
        {"ozel/ekler/tamVeKismiIstisnalar/tamVeKismiIstisna",
         {"istisnaTuru", "bolge", "belgeNo", "teslimBedel", "tabiOran", "vkn", "yuklenilenKDV"}},
        {"ozel/ekler/yenilenmisCepTelefon/yenilenmisCepTel",
         {"alisBelgeTur", "alisBelgeTarih", "alisBelgeSeriNo", "satisKimlikTur", "satisKimlikNo", "saticiAdSoyad",
          "alisBedel", "odenenKdv", "marka", "model", "imei", "satisBelgeTur", "satisBelgeTarih", "satisBelgeSeriNo",
          "alisKimlikTur", "alisKimlikNo", "aliciAdSoyad", "satisBedel", "hesaplananKDV"}},
        {"ozel/ekler/istegeBagliTamTevkifatUygulananlarEk/istegeBagliTamTevkifatUygulananEk",
         {"tckn", "vkn", "unvan", "faturaBelgeTarihi", "seriSiraNo", "islemTuru", "islemTutari", "kdvOran", "vergi"}},
        {"ozel/istegeBagliTamTevkifatUygulananlar/istegeBagliTamTevkifatUygulanan",
         {"islemTuru", "matrah", "kdvOran", "vergi"}},
        {"ozel/istegeBagliTamIstisnalar/istegeBagliTamIstisna",
         {"islemTuru", "teslimVeHizmetTutari", "iadeyeKonuOlanKDV"}},
        {"ozel/ekler/kdv109sorumluSifatiylaOdenenBildirimler/kdv109sorumluSifatiylaOdenenBildirim",
         {"odemeTur", "vergilendirmeDonemi", "odemeMahsupDilekceTarihi", "tutar", "mahsupVergiTur", "mahsupVergiDonem",
          "iadeTalepDosyaNo"}},
        {"ozel/indirimler/indirim", {"indirimTuru", "vergi"}},
        {"ozel/kismiTevkifatIslemler/kismiTevkifatIslem", {"islemTuru", "teslimVeHizmetTutari", "iadeyeKonuOlanKDV"}},
    };
    // Each path is compared with the first item of its list, which is the only one here. The path
    // includes the parents because some names of leaves and lists occur in several places of the
    // file.
    for (const auto& [path, leaves] : items)
        EXPECT_EQ(Children(file, path), leaves) << path.toStdString();
    // The first element of this name stands in the annex of partial withholding, and it takes the
    // cell that used to hold only the series. The old cell of the number beside it holds the word
    // that must not appear.
    EXPECT_EQ(ElementText(file, "seriSiraNo"), "ABC2024000000001");
    // A code of a column of numbers left empty is written as the 0 it reads as; a code given stands as it is.
    for (const char* code : {"hizmetOlcuBirimi", "aliciUyruk", "tasinmazNitelik", "bolge", "tabiOran", "alisBelgeTur",
                             "alisKimlikTur", "kismiTevkifatUygulananIslemTuru"})
        EXPECT_EQ(ElementText(file.mid(file.indexOf("<ekler>")), code), "0") << code;
    // The country is a column of texts, so "004" keeps its zeros. Read as a number it would come
    // out as 4.
    EXPECT_EQ(ElementText(file, "aliciIzinUlke"), "004");
    // The withholding rate is a text as well: left empty it gives an empty element, whereas the
    // empty codes of numbers in the lines above are written as 0.
    EXPECT_TRUE(file.contains("<tevkifatOrani/>")) << file.toStdString();
    // A contractor's quantity is a number of the file, not of the screen.
    EXPECT_EQ(ElementText(file, "hizmetMiktari"), "12.5");
    EXPECT_FALSE(file.contains("hidden")) << file.toStdString();

    // With nothing to declare, none of it, whatever the grids hold.
    Window nil = EveryListFilled40();
    nil.fields["chkBeyanEdilecekBilgimYok"] = true;
    TKDV1BeyannamesiXmlHazirla nilWriter(nil, VersionOf("40"), "KDV1_40", {});
    // The same full window with the box ticked ends right after the head. The grids are not
    // emptied when the user ticks it, so the writer has to leave them out itself.
    EXPECT_TRUE(QString::fromLatin1(*nilWriter.Build()).endsWith("  </genel>\n  <beyanimYok/>\n</beyanname>\n"));

    // So from version 40 on: later versions keep these two annexes as 40 has them.
    for (const char* later : {"41", "42", "43", "44", "45"}) {
        Window again = EveryListFilled40();
        again.data.Surum = later;
        TKDV1BeyannamesiXmlHazirla laterWriter(again, VersionOf(later), VersionOf(later).KodVer(), {});
        const QString laterFile = QString::fromLatin1(*laterWriter.Build());
        for (const auto& [path, leaves] : items) {
            // The condition picks two of the paths, since both annexes of withholding have names
            // that end in TevkifatUygulananlarEk. The lists of the same transactions outside the
            // annexes have no Ek in their names and are passed over, as later versions may differ
            // there.
            if (path.contains("TevkifatUygulananlarEk/"))
                EXPECT_EQ(Children(laterFile, path), leaves) << later << " " << path.toStdString();
        }
    }
}

/// A special-base row of code 1003: 1,000 less 100 at 20 %, declared with its VAT.
Window SpecialBase41(const QString& code, const QString& rate)
{
    // The figures are typed for code 1003 at 20 %: 1,000 less 100 leaves 900, taxed 180. Another
    // code or rate changes only its own cell and works nothing out again, so such a window serves
    // for the rules on code and rate and not for the amounts.
    Window window = March2024From40("41");
    window.grids["cxgrdtblvwOzelMatTesEdIslmlr"] = {{{"clOzelBildirimTuru", "KDV_HESAPLAYARAK"},
                                                     {"clOzelIslemTuru", code},
                                                     {"clOzelIslemBedeli", Decimal(1000)},
                                                     {"clOzelMatDusTut", Decimal(100)},
                                                     {"clOzelMatrah", Decimal(900)},
                                                     {"clOzelKdvOran", rate},
                                                     {"clOzelVergi", Decimal(180)},
                                                     {"clOzelMatDahOlmynBed", Decimal(100)}}};
    // The total of the special base has its own edit. It is the amount that the file then gives as
    // `vergiToplami`, in place of the total of the ordinary sales.
    window.fields["txtOzelMatTesEdIslmlrVergiTop"] = "180,00";
    return window;
}

TEST(Kdv1Version41, TheSpecialBaseRowsStandLastWithTheirKindOfNotification)
{
    Window window = SpecialBase41("1003", "20");
    const QString file = Written(window);
    // In version 41 the list is the last child of `ozel`, its name begins with a capital letter
    // unlike that of its items, and its amounts are written as bare numbers, 1000 and not 1000.0.
    // Version 42 changes all three, so the expected text cannot be shared between them.
    EXPECT_TRUE(file.endsWith(R"(    <OzelMatrahSekliTespitEdilenler>
      <ozelMatrahSekliTespitEdilen>
        <ozelMatrahSekliTespitBildirimTuru>KDV_HESAPLAYARAK</ozelMatrahSekliTespitBildirimTuru>
        <ozelMatrahSekliTespitIslemTuru>1003</ozelMatrahSekliTespitIslemTuru>
        <islemBedeli>1000</islemBedeli>
        <matrahDusulecekTutar>100</matrahDusulecekTutar>
        <matrah>900</matrah>
        <kdvOran>20</kdvOran>
        <vergi>180</vergi>
        <ozelMatrahaDahilOlmayan>100</ozelMatrahaDahilOlmayan>
      </ozelMatrahSekliTespitEdilen>
    </OzelMatrahSekliTespitEdilenler>
  </ozel>
</beyanname>
)")) << file.toStdString();
    // The root is in no namespace, and the name says the version.
    EXPECT_TRUE(file.contains(
        R"(<beyanname xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xsi:noNamespaceSchemaLocation="KDV1_40.xsd" kodVer="KDV1_41">)"))
        << file.toStdString();
    // 180.0 is the total of the special base and not the 2,000 of the sales without withholding,
    // although the element stands after the list of those sales.
    EXPECT_EQ(ElementText(file, "vergiToplami"), "180.0");

    Window nil = SpecialBase41("1003", "20");
    nil.fields["chkBeyanEdilecekBilgimYok"] = true;
    // The rows are still in the grid, and the ticked box alone keeps them out of the file. The
    // search uses the capital letter of version 41's name for the list.
    EXPECT_FALSE(Written(nil).contains("OzelMatrah"));

    // Code 1006 allows two rates, 20 and 1, and is refused at 10. The amounts in the row do not
    // fit this rate either, but it is the rate that is told.
    Window periodical = SpecialBase41("1006", "10");
    EXPECT_EQ(Written(periodical), "Özel Matrah Şekli Tespit Edilen İşlemler tablosunda 1. satırda İşlem Türü \"1006\" "
                                   "seçilmiş ise KDV Oranı sadece \"20\" veya \"1\" olabilir.");
    // Version 41's file is proposed under the word "KDV_41", unlike its kodVer; version 42 names its own again.
    TKDV1BeyannamesiXmlHazirla writer(window, VersionOf("41"), VersionOf("41").KodVer());
    writer.Build();
    EXPECT_EQ(writer.FileName(), "06257_1234567890_KDV_41_01032024-31032024");
}

/// Sales of kind 701 for export, 1.000 at 20 % and then 500 at 10 %, and the exports of that kind as given: rate and
/// amount, in their order.
void TwoRateExports(Window& w, std::initializer_list<std::pair<int, int>> exports)
{
    // The rows are added behind the sale of March, which keeps place 0. The export sales are then
    // at 1 (20 %) and 2 (10 %), the places that callers use to change one of them.
    auto& sales = w.grids["cxgrdtblvwTevUyglnmynIslmlr"];
    // The VAT is worked out in whole numbers, multiplying first: 1000 * 20 / 100 is 200 and 500 *
    // 10 / 100 is 50. Dividing the rate by 100 first would give 0.
    for (const auto& [rate, base] : {std::pair{20, 1000}, std::pair{10, 500}})
        sales.push_back({{"clTevUyglnmynIslmlrIslemTuru", "701"},
                         {"clTevUyglnmynIslmlrMatrah", Decimal(base)},
                         {"clTevUyglnmynIslmlrKDVOrani", QString::number(rate)},
                         {"clTevUyglnmynIslmlrVergi", Decimal(base * rate / 100)}});
    // The sales hold their rate as a text and the exports as a number. The checks have to match
    // them by value, as the window delivers them in these two forms.
    auto& grid = w.grids["cxgrdtblvwIhrKayTes"];
    for (const auto& [rate, amount] : exports)
        grid.push_back({{"clIhrKayTesIslemTuru", "701"},
                        {"clIhrKayTesKDVOrani", rate},
                        {"clIhrKayTesTeslimBedeli", Decimal(amount)}});
}

// Covers the grids that version 40 brings and the older rules that now read from them. Each case
// starts from the March return with its kind and its row of VAT carried forward, so only what a
// case adds has to be complete.
TEST(Kdv1Version40, TheRulesOfTheNewGridsAndAnnexesAreKept)
{
    using Case = WindowCase;
    const Case cases[] = {
        {"another transaction without its kind",
         [](Window& w) {
             w.grids["cxgrdtblvwDigerIslemler"] = {{{"clDigIslMatrah", Decimal(500)}, {"clDigIslVergi", Decimal(100)}}};
         },
         "Matrah kulakçığında Diğer İşlemler tablosunda 1. satırda İşlem Türü bilgisi girilmelidir."},
        {"no row of the VAT carried from the previous period",
         [](Window& w) { w.grids.remove("cxgrdtblvwOncDonIndKDV"); },
         "İndirimler kulakçığı Önceki Dönemden İndirilecek KDV tablosunda işlem türü Önceki Dönemden İndirilcek KDV "
         "türünden bilgi girilmiş olmalıdır."},
        {"a 109 payment that the other deductions take passes",
         [](Window& w) {
             // Up to version 39 the deduction that takes a 109 payment stands in the grid of
             // deductions; here it is found in the other deductions. The case passes only if the
             // rule looks there, since the old grid is empty.
             w.grids["cxgrdtblvwDigIndmlr"] = {
                 {{"clDigIndmlrIndrmTuru", "109"}, {"clDigIndmlrIndKdvTut", Decimal(500)}}};
             w.grids["cxgrdtblvw109SifOdeKdv"] = {{{"cl109_OdemeTuru", 1},
                                                   {"cl109_VergiDonemi", "2024/03-2024/03"},
                                                   {"cl109_BelgeTarihi", QDate(2024, 3, 26)},
                                                   {"cl109_KdvTutari", Decimal(500)}}};
         },
         ""},
        {"a 109 payment of no kind",
         [](Window& w) {
             // The same payment without its kind. The amounts agree, so the comparison has no
             // complaint, and the row is asked for the one cell that it lacks.
             w.grids["cxgrdtblvwDigIndmlr"] = {
                 {{"clDigIndmlrIndrmTuru", "109"}, {"clDigIndmlrIndKdvTut", Decimal(500)}}};
             w.grids["cxgrdtblvw109SifOdeKdv"] = {{{"cl109_VergiDonemi", "2024/03-2024/03"},
                                                   {"cl109_BelgeTarihi", QDate(2024, 3, 26)},
                                                   {"cl109_KdvTutari", Decimal(500)}}};
         },
         "Ekler - 109 - Sorumlu Sıfatıyla Beyan Edilen KDV`ye İlişkin Bildirim tablosunda 1. satırda `Ödeme Türü` "
         "bilgisi girilmelidir."},
        {"107 and 111 deductions that the other deductions take, with their annexes, pass",
         [](Window& w) {
             // Both deductions find their annexes: the 107 row is of the return's own month and
             // has the same 100, and the receivable's VAT of 150 is that of kind 111 and below a
             // fifth of its 1,000. Any slip in these figures would turn the case into one of the
             // refusals around it.
             w.grids["cxgrdtblvwDigIndmlr"] = {
                 {{"clDigIndmlrIndrmTuru", "107"}, {"clDigIndmlrIndKdvTut", Decimal(100)}},
                 {{"clDigIndmlrIndrmTuru", "111"}, {"clDigIndmlrIndKdvTut", Decimal(150)}}};
             w.grids["cxgrdtblvw107KodNumSatir"] = {{{"cl107KodNumSatFatDuzAy", 3},
                                                     {"cl107KodNumSatFatDuzenYil", 2024},
                                                     {"cl107KodNumSatFatIndKDV", Decimal(100)}}};
             w.grids["cxgrdtblvwDegHaleGelenAla"] = {{{"clDegHaleGelAlaDegTcvkn", "1234567890"},
                                                      {"clDegHaleGelAlaDegFatTar", QDate(2023, 5, 2)},
                                                      {"clDegHaleGelAlaDegFatSeriS\u0131ra", "ABC2023000000001"},
                                                      {"clDegHaleGelAlaDegTutar", Decimal(1000)},
                                                      {"clDegHaleGelAlaDegKdv", Decimal(150)},
                                                      {"clDegHaleGelAlaDegTarih", QDate(2024, 3, 1)}}};
         },
         ""},
        {"a 107 deduction of the other deductions that its annex does not reach",
         [](Window& w) {
             // The amounts agree, but the annex row is of February and the return of March. Rows
             // of other months are not counted, so the annex reaches 0 of the 100.
             w.grids["cxgrdtblvwDigIndmlr"] = {
                 {{"clDigIndmlrIndrmTuru", "107"}, {"clDigIndmlrIndKdvTut", Decimal(100)}}};
             w.grids["cxgrdtblvw107KodNumSatir"] = {{{"cl107KodNumSatFatDuzAy", 2},
                                                     {"cl107KodNumSatFatDuzenYil", 2024},
                                                     {"cl107KodNumSatFatIndKDV", Decimal(100)}}};
         },
         "İndirimler kulakçığında `107 kod numaralı satıra girilen tutar` Ekler, 107 ve 111 Kodlu İndirim Türleri için "
         "Bildirimler kulakçığında `107 kod Numaralı Satır Aracılığıyla İndirim Konusu Yapılan KDV Tutarı `na eşit "
         "değildir."},
        {"a 109 payment that the other deductions take a lira short",
         [](Window& w) {
             w.grids["cxgrdtblvwDigIndmlr"] = {
                 {{"clDigIndmlrIndrmTuru", "109"}, {"clDigIndmlrIndKdvTut", Decimal(499)}}};
             w.grids["cxgrdtblvw109SifOdeKdv"] = {{{"cl109_OdemeTuru", 1},
                                                   {"cl109_VergiDonemi", "2024/03-2024/03"},
                                                   {"cl109_BelgeTarihi", QDate(2024, 3, 26)},
                                                   {"cl109_KdvTutari", Decimal(500)}}};
         },
         "Ekler kulakçığında yer alan 109 - Sorumlu Sıfatıyla Beyan Edilen KDV`ye İlişkin Bildirim tablosundaki toplam "
         "tutar bilgisi, İndirimler sekmesindeki 109 seçilen toplam vergi alanına eşit olmalıdır."},
        {"a 108 deduction a kuruş above its distribution",
         [](Window& w) {
             // 30.01 against the 30 of the row by rate. The rule that the deduction of kind 108
             // equals its distribution allows no difference that shows at two places.
             w.grids["cxgrdtblvwDigIndmlr"] = {
                 {{"clDigIndmlrIndrmTuru", "108"}, {"clDigIndmlrIndKdvTut", Decimal::FromDouble(30.01)}}};
             w.grids["cxgrdtblvwBuDonIndKDVDag"] = {{{"clBuDonIndKDVDagKDVOrani", 20},
                                                     {"clBuDonIndKDVDagAlMalHizBedel", Decimal(150)},
                                                     {"clBuDonemIndirKDVDagKDVTutari", Decimal(30)}}};
         },
         "İndirimler tablosunda İndirim Türü 108 olan satırların vergi toplamı, Bu Döneme Ait İndirilecek KDVnin "
         "Oranlara Göre Dağılımı tablosu KDV tutarları toplamına eşit olmalıdır."},
        {"one kind of other deduction twice, one with blanks, is told last of all",
         [](Window& w) {
             // The second kind has a blank at its end. It still counts as the same kind, so the
             // comparison is made on trimmed texts.
             w.grids["cxgrdtblvwDigIndmlr"] = {
                 {{"clDigIndmlrIndrmTuru", "103"}, {"clDigIndmlrIndKdvTut", Decimal(1)}},
                 {{"clDigIndmlrIndrmTuru", "103 "}, {"clDigIndmlrIndKdvTut", Decimal(1)}}};
         },
         "İndirimler tablosunda aynı İndirim Türü bilgisi birden fazla satıra girilemez."},
        // A row's amount counts in the window's totals whatever its kind, and its item in the file is known by it.
        {"a deduction carried forward without its kind",
         [](Window& w) {
             // The row is appended behind the one of kind 9 and has only an amount, so the message
             // has to name row 2.
             w.grids["cxgrdtblvwOncDonIndKDV"].push_back({{"clOncDonIndKDVTut", Decimal(250)}});
         },
         "İndirimler kulakçığında Önceki Dönemden Devreden İndirilecek KDV tablosunda 2. satırda İndirim Türü bilgisi "
         "girilmelidir."},
        {"another deduction without its kind, after one with it",
         [](Window& w) {
             w.grids["cxgrdtblvwDigIndmlr"] = {{{"clDigIndmlrIndrmTuru", "103"}, {"clDigIndmlrIndKdvTut", Decimal(1)}},
                                               {{"clDigIndmlrIndKdvTut", Decimal(500)}}};
         },
         "İndirimler kulakçığında Diğer İndirimler tablosunda 2. satırda İndirim Türü bilgisi girilmelidir."},
        {"a partial withholding's refund without its kind",
         [](Window& w) {
             w.grids["cxgrdtblvwKismiTevGirIslmlr"] = {
                 {{"clKismiTevTesHizTut", Decimal(1000)}, {"clKismiTevYukKdv", Decimal(80)}}};
         },
         "İstisnalar-Diğer İade Hakkı Doğuran İşlemler kulakçığında Kısmi Tevkifat Kapsamına Giren İşlemler tablosunda "
         "1. satırda İşlem Türü bilgisi girilmelidir."},
        {"a kind of other deduction twice waits for the special base's rule",
         [](Window& w) {
             // Two faults at once: a kind given twice, and a special base that deducts 101 from
             // 100. The second is told, which pins that the rule on kinds given twice comes after
             // those on the special base.
             w.grids["cxgrdtblvwDigIndmlr"] = {{{"clDigIndmlrIndrmTuru", "103"}, {"clDigIndmlrIndKdvTut", Decimal(1)}},
                                               {{"clDigIndmlrIndrmTuru", "103"}, {"clDigIndmlrIndKdvTut", Decimal(1)}}};
             w.grids["cxgrdtblvwOzelMatTesEdIslmlr"] = {
                 {{"clOzelIslemBedeli", Decimal(100)}, {"clOzelMatDusTut", Decimal(101)}}};
         },
         "Özel Matrah Şekli Tespit Edilen İşlemler Tablosunda 1. Satırda İşlem Bedeli alanına yazılan tutar Matrahdan "
         "Düşülecek Tutar alanına yazılan tutardan küçük olmalıdır."},
        {"a special-base deduction above its amount",
         [](Window& w) {
             w.grids["cxgrdtblvwOzelMatTesEdIslmlr"] = {
                 {{"clOzelIslemBedeli", Decimal(100)}, {"clOzelMatDusTut", Decimal::FromDouble(100.01)}}};
         },
         "Özel Matrah Şekli Tespit Edilen İşlemler Tablosunda 1. Satırda İşlem Bedeli alanına yazılan tutar Matrahdan "
         "Düşülecek Tutar alanına yazılan tutardan küçük olmalıdır."},
        {"an export whose kind no sale without withholding has",
         [](Window& w) {
             // The only sale is of kind 1100, so an export of kind 701 has no counterpart, even
             // though its rate of 20 % does.
             w.grids["cxgrdtblvwIhrKayTes"] = {{{"clIhrKayTesIslemTuru", "701"},
                                                {"clIhrKayTesKDVOrani", 20},
                                                {"clIhrKayTesTeslimBedeli", Decimal(100)}}};
         },
         "İhraç Kaydıyla Teslimlere Ait Bildirim tablosunda yer alan tabloya girilen İşlem Türü ile girilen satır sayısı "
         "kadar, Matrah kulakçığı Tevkifat Uygulanmayan İşlemler tablosuna da bilgi girilmelidir."},
        // A kind sold at two rates: each rate's export is held to the sale at its own rate, whichever stands first.
        {"exports of one kind at two rates, each as sold",
         [](Window& w) {
             // The exports are listed in the other order than the sales. Each has to find the sale
             // with its own kind and rate; taking the first sale of the kind would compare the 500
             // at 10 % with the 1,000 at 20 %.
             TwoRateExports(w, {{10, 500}, {20, 1000}});
         },
         ""},
        {"the export at the second rate of its kind below its sale",
         [](Window& w) {
             // From version 40 the amounts have to be equal, where the older rule only asks that
             // the exports are not above the sales. So 400 exported against 500 sold is refused
             // here.
             TwoRateExports(w, {{20, 1000}, {10, 400}});
         },
         "İhraç Kaydıyla Teslimlere Ait Bildirim tablosunda yer alan 701 İşlem Türü Her Oran için Teslim bedeli "
         "tutarı, Matrah bölümünde Tevkifat Uygulanmayan İşlemler tablosunda ilgili KDV Oranı için yer alan Matrah "
         "Tutarına eşit olmalıdır."},
        {"an export at a rate at which its kind was not sold, its sale typed as a domestic one",
         [](Window& w) {
             TwoRateExports(w, {{20, 1000}, {10, 500}});
             // Place 2 is the sale of 500 at 10 %, which now counts as a domestic one. The kind
             // 701 still occurs in the sales at 20 %, so a check that looked at the kind without
             // the rate would let the export at 10 % pass.
             w.grids["cxgrdtblvwTevUyglnmynIslmlr"][2]["clTevUyglnmynIslmlrIslemTuru"] = "1100";
         },
         "İhraç Kaydıyla Teslimlere Ait Bildirim tablosunda yer alan tabloya girilen İşlem Türü ile girilen satır sayısı "
         "kadar, Matrah kulakçığı Tevkifat Uygulanmayan İşlemler tablosuna da bilgi girilmelidir."},
        {"an export row without its kind between complete ones",
         [](Window& w) {
             TwoRateExports(w, {{20, 1000}, {10, 500}});
             // Inserted between two complete rows, so that the check has to pass a good row first
             // and still name the bad one by its place, 2.
             w.grids["cxgrdtblvwIhrKayTes"].insert(
                 1, {{"clIhrKayTesKDVOrani", 20}, {"clIhrKayTesTeslimBedeli", Decimal(100)}});
         },
         "İhraç Kaydıyla Teslimler tablosunda 2. satırda `İşlem Türü` bilgisi girilmelidir."},
        {"a sale without withholding without its kind between complete ones, beside complete deductions",
         [](Window& w) {
             // The exports and the other deductions are made complete first, because the rules on
             // them would otherwise be candidates for the message. Only the sale put in at the
             // second place is without its kind.
             TwoRateExports(w, {{20, 1000}, {10, 500}});
             w.grids["cxgrdtblvwDigIndmlr"] = {{{"clDigIndmlrIndrmTuru", "103"}, {"clDigIndmlrIndKdvTut", Decimal(1)}}};
             w.grids["cxgrdtblvwTevUyglnmynIslmlr"].insert(1, {{"clTevUyglnmynIslmlrMatrah", Decimal(300)},
                                                               {"clTevUyglnmynIslmlrKDVOrani", "1"},
                                                               {"clTevUyglnmynIslmlrVergi", Decimal(3)}});
         },
         "Matrah kulakçığında Tevkifat Uygulanmayan İşlemler tablosunda 2. satırda İşlem Türü bilgisi girilmelidir."},
        {"a buyer without a tax number needs no tax office, but a series of 16",
         [](Window& w) {
             // The office is left out and not asked for, which is right beside the number of ten
             // ones. The serial has 15 characters and is the only thing wrong in the row.
             w.grids["cxgrdtblvwYatTesBelKap"] = {{{"clYatTesBelKapSatVergiKNo", "1111111111"},
                                                   {"clYatTesBelKapSatAdSoy", "ALICI"},
                                                   {"clYatTesBelKapAlMalCins", "TORNA"},
                                                   {"clYatTesBelKapAlMalMik", Decimal(1)},
                                                   {"clYatTesBelKapAlMalTut", Decimal(10)},
                                                   {"clYatTesBelKapAlFatTarih", QDate(2024, 3, 1)},
                                                   {"clYatTesBelKapAlFatSay", "ABC202400000001"},
                                                   {"clYatTesBelKapYatTesTarih", QDate(2023, 1, 1)},
                                                   {"clYatTesBelKapYatTesSay", "5"}}};
         },
         "\"Yatırım Teşvik Belgesi Kapsamındaki Makine Teçhizat İstisnası Bildirimi tablosunda 1. satırda  Fatura ve "
         "Benzeri Belgenin  seri-sıra no alanına 16 karakter girilmesi zorunludur."},
        {"an optional full withholding's annex asks for the series, where the number now stands",
         [](Window& w) {
             w.grids["cxgrdtblvwIstBagTamTevUygIslmlr"] = {{{"clIstBagTamTevUygIslemTuru", "801"},
                                                            {"clIstBagTamTevUygMatrah", Decimal(100)},
                                                            {"clIstBagTamTevUygKdvOrani", 20},
                                                            {"clIstBagTamTevUygVergi", Decimal(20)}}};
             w.grids["cxgrdtblvwIstBagliTamTev"] = {
                 {{"clIstBagTamTevIBTTKUnvan", "ALICI"}, {"clIstBagTamTevIBTTKIslTuru", "801"}}};
         },
         "İsteğe Bağlı Tam Tevkifat Uygulanan İşlemler ekinde 1.satırda  `Fatura ve Benzeri Belgenin Sıra No.su` "
         "bilgisi girilmelidir."},
        {"a 3065 sale without its count passes to the series of 16",
         [](Window& w) {
             w.grids["cxgrdtblvwTamIstisna"] = {{{"clTamIstIstisnaTuru", "328"},
                                                 {"clTamIstTeslimVeHizmetTut", Decimal(100)},
                                                 {"clTamIstYuklenilenKDV", Decimal(1)}}};
             // Every cell up to the serial is filled, except the count of invoices, which version
             // 40 does not ask for. The serial has 14 characters in place of 16, so the check must
             // have gone past the empty count to reach it.
             w.grids["cxgrdtblvw3065SayKan13i"] = {{{"cl3065SayKan13iAliciVKNTCKN", "1234567890"},
                                                    {"cl3065SayKan13iAliciUyruk", 1},
                                                    {"cl3065SayKan13iTasIlIlce", "ANKARA"},
                                                    {"cl3065SayKan13iTasNitelik", 1},
                                                    {"cl3065SayKan13iTasinmazAda", "1"},
                                                    {"cl3065SayKan13iTasParsel", "2"},
                                                    {"cl3065SayKan13iTasUAVT", "3"},
                                                    {"cl3065SayKan13iTasZemin", "4"},
                                                    {"cl3065SayKan13iSatisTarih", QDate(2024, 3, 5)},
                                                    {"cl3065SayKan13iSatisTutar", Decimal(100)},
                                                    {"cl3065SayKan13iFatSeriSiraNo", "ABC20240000001"}}};
         },
         "3065 Sayılı Kanunun 13/i Maddesindeki İstisna Kapsamında Yapılan Teslimlere İlişkin Bildirim tablosunda 1. "
         "satırda Satış Faturasının Seri Sıra alanına 16 karakter veri bilgisi girilmesi zorunludur."},
        {"a worthless receivable dated after today",
         [](Window& w) {
             // The date is taken from the day on which the test runs, so it lies in the future
             // whenever that is. A fixed date would stop testing the rule once it had passed.
             w.grids["cxgrdtblvwDegHaleGelenAla"] = {
                 {{"clDegHaleGelAlaDegTcvkn", "1234567890"}, {"clDegHaleGelAlaDegFatTar", Today().addDays(1)}}};
         },
         "Eklerde Değersiz Hale Gelen Alacaklara İlişkin  Bildirim Tablosunun 1. satırındaki Fatura ve Benzeri "
         "Belgenin Tarihi alanına bugündenileri bir tarih girilemez."},
        // The electronic kinds are 1 and 2 of the purchase documents in every version, whatever a paper invoice says.
        {"a renewed phone bought on an e-invoice of 2020",
         [](Window& w) {
             // The sample phone is sold in May 2025, so the date and the serial of the sale are
             // moved into the return's March 2024. The purchase is left as it is, since its year
             // of 2020 is what the case is about.
             RenewedPhone(w, {{"clYenCepTelSatSatBelTar", QDate(2024, 3, 10)},
                              {"clYenCepTelSatSatBelSerSirNo", "ABC2024000000001"}});
             // RenewedPhone appends its sale at 1 % without a kind, which version 40 asks for. It
             // is the last row at this point, so back() reaches it; a row added after the call
             // would have to be looked past.
             w.grids["cxgrdtblvwTevUyglnmynIslmlr"].back()["clTevUyglnmynIslmlrIslemTuru"] = "1100";
         },
         "Ekler kulakçığında yer alan `Yenilenmiş Cep Telefonu Satışlarına İlişkin Bildirim` tablosunda 1. satırda "
         "Alış Belgesinin Türü E-Fatura veya E-Arşiv seçildiyse Alış Belgesinin Seri / Sıra No alanında yıl bilgisi "
         "2021 yılından küçük olamaz."},
        {"a renewed phone bought on paper in 2020",
         [](Window& w) {
             // The same purchase of 2020 on document kind 3, a paper one, passes: the limit of
             // 2021 is only for the electronic kinds 1 and 2.
             RenewedPhone(w, {{"clYenCepTelSatAlisBelgeTur", 3},
                              {"clYenCepTelSatSatBelTar", QDate(2024, 3, 10)},
                              {"clYenCepTelSatSatBelSerSirNo", "ABC2024000000001"}});
             w.grids["cxgrdtblvwTevUyglnmynIslmlr"].back()["clTevUyglnmynIslmlrIslemTuru"] = "1100";
         },
         ""},
    };
    for (const Case& test : cases) {
        Window window = March2024From40("40");
        test.change(window);
        const QString written = Written(window);
        EXPECT_EQ(written.startsWith("<?xml") ? QString() : written, test.message) << test.what;
    }
}

TEST(Kdv1XmlWriter, AMonthOfOptionalFullWithholdingOr7440AloneIsRefusedOnlyWhereTheFourTotalsShowAPlainZero)
{
    // Work under optional full withholding only, whose VAT the buyer pays, or under Law 7440 only, and nothing
    // deducted: the four totals show that their tables add up to nothing, but the main tables' rule holds, each of
    // the two being one of them.
    const auto alone = [](const QString& surum, const QString& shown, bool k7440) {
        // Chooses the base window by the number of the version, as the newer checks ask for the
        // kind of each sale and the row of VAT carried forward, even in a month that has neither.
        Window window = surum.toInt() < 40 ? March2024(surum) : March2024From40(surum);
        window.grids.remove("cxgrdtblvwTevUyglnmynIslmlr");
        if (k7440) {
            // 20 % of 50,000 is the 10,000 of VAT. It goes into the edit of its own total below
            // and not into one of the four that the rule reads.
            window.grids["cxgrdtblvw7440SayKanIslmlr"] = {{{"cl7440SayKanMatrah", Decimal(50000)},
                                                           {"cl7440SayKanKdvOrani", 20},
                                                           {"cl7440SayKanVergi", Decimal(10000)}}};
            window.fields["txt7440SayKanIslmlrVergiTop"] = "10.000,00";
        } else
            window.grids["cxgrdtblvwIstBagTamTevUygIslmlr"] = {{{"clIstBagTamTevUygIslemTuru", "801"},
                                                                {"clIstBagTamTevUygMatrah", Decimal(50000)},
                                                                {"clIstBagTamTevUygKdvOrani", 20},
                                                                {"clIstBagTamTevUygVergi", Decimal(10000)}}};
        if (!k7440)
            window.grids["cxgrdtblvwIstBagliTamTev"] = {{{"clIstBagTamTevIBTTKVKN", "4445556667"},
                                                         {"clIstBagTamTevIBTTKUnvan", "BELEDİYE"},
                                                         {"clIstBagTamTevIBTTKFatTar", QDate(2024, 3, 14)},
                                                         {"clIstBagTamTevIBTTKSeriNo", "ABC2024000000101"},
                                                         {"clIstBagTamTevIBTTKIslTuru", "801"},
                                                         {"clIstBagTamTevIBTTKIslTut", Decimal(50000)},
                                                         {"clIstBagTamTevIBTTKKdvOran", 20},
                                                         {"clIstBagTamTevIBTTKVergi", Decimal(10000)}}};
        // Before version 40 the invoice's series and number stand in two cells.
        if (!k7440 && surum.toInt() < 40) {
            // Overwrites the joined serial, set for all versions just above, with its two parts.
            // Left as it was, the older versions would have a serial and no number, and would ask
            // for the latter.
            window.grids["cxgrdtblvwIstBagliTamTev"][0]["clIstBagTamTevIBTTKSeriNo"] = "ABC";
            window.grids["cxgrdtblvwIstBagliTamTev"][0]["clIstBagTamTevIBTTKSiraNo"] = "101";
        }
        // These are the four totals of the rule, in both the old and the new form of the
        // deductions, and the results that follow from them. All show the same text, which is the
        // only thing that differs between the accepted window and the refused one.
        for (const char* total : {"txtTevUyglnmynIslmlrVergiTop", "txtKisTevUygIslmlrVergiTop", "txtDigIslVergiToplami",
                                  "txtIndirimlerToplami", "txtDigIndmlrIndTop", "txtHesaplananKVD", "txtToplamKDV",
                                  "txtSonHesOdenmesiGerekKDV", "txtSonHesBuDonOdeGerKDV"})
            window.fields[total] = shown;
        if (!k7440)
            window.fields["txtIstBagTamTevUygIslmlrVerTop"] = "10.000,00";
        window.fields["txtToplamMatrah"] = "50.000,00";
        window.fields["txtSonHesTesHizKarBedAy"] = "50.000,00";
        window.fields["txtSonHesTesHizKarBedYil"] = "50.000,00";
        return window;
    };
    const QString refused = "Tevkifat Uygulanmayan İşlemler, Kısmi Tevkifat Uygulanan İşlemler, Diğer İşlemler veya "
                            "İndirimler Tablolarından En Az Birinde Bilgi Bulunmalıdır.";
    // Five versions with two kinds of work each. For both, 0,00 in the totals gives a file and a
    // plain 0 a refusal, although the amounts are equal, so whoever changes how the window shows
    // an empty total changes which returns can be sent.
    for (const char* surum : {"37", "38", "39", "40", "41"}) {
        for (const bool k7440 : {false, true}) {
            Window shownWithDecimals = alone(surum, "0,00", k7440);
            const QString written = Written(shownWithDecimals);
            EXPECT_TRUE(written.startsWith("<?xml")) << surum << k7440 << ": " << written.toStdString();
            EXPECT_EQ(ElementText(written, "toplamMatrah"), "50000.0") << surum << k7440;
            Window plainZeros = alone(surum, "0", k7440);
            EXPECT_EQ(Written(plainZeros), refused) << surum << k7440;
        }
    }
}

// Versions 42 and later.

/// The version 41 special-base return under a later version.
Window SpecialBase(const QString& surum, const QString& code = "1003", const QString& rate = "20")
{
    // Only the version is changed, so the same return can be compared under 41 and later. The
    // edits and the other grids stay those of version 40's March.
    Window window = SpecialBase41(code, rate);
    window.data.Surum = surum;
    return window;
}

TEST(Kdv1Version42, TheSpecialBaseStandsBeforeTheOtherDeductionsAndTheRootNamesNoSchema)
{
    Window window = SpecialBase("42");
    window.grids["cxgrdtblvwDigIndmlr"] = {{{"clDigIndmlrIndrmTuru", "103"}, {"clDigIndmlrIndKdvTut", Decimal(7)}}};
    window.grids["cxgrdtblvwDigerIslemler"] = {
        {{"clDigIslslemTuru", 550}, {"clDigIslMatrah", Decimal(10)}, {"clDigIslVergi", Decimal(2)}}};
    TKDV1BeyannamesiXmlHazirla writer(window, VersionOf("42"), "KDV1_42", {});
    const QString file = QString::fromLatin1(*writer.Build());
    // From version 42 the root has only kodVer, without a schema and without the namespace that it
    // needs. The line break before and the bracket after the attribute make sure that nothing else
    // stands in the tag.
    EXPECT_TRUE(file.contains("?>\n<beyanname kodVer=\"KDV1_42\">\n")) << file.toStdString();
    // Compared with version 41, the name of the list begins with a small letter, the deduction has
    // another element name, and the amounts have their decimal, 1000.0. The text ends with the
    // opening of `indirimler`, which pins what follows the list.
    EXPECT_TRUE(file.contains(R"(    <ozelMatrahSekliTespitEdilenler>
      <ozelMatrahSekliTespitEdilen>
        <ozelMatrahSekliTespitBildirimTuru>KDV_HESAPLAYARAK</ozelMatrahSekliTespitBildirimTuru>
        <ozelMatrahSekliTespitIslemTuru>1003</ozelMatrahSekliTespitIslemTuru>
        <islemBedeli>1000.0</islemBedeli>
        <islemBedDusulecekTutar>100.0</islemBedDusulecekTutar>
        <matrah>900.0</matrah>
        <kdvOran>20</kdvOran>
        <vergi>180.0</vergi>
        <ozelMatrahaDahilOlmayan>100.0</ozelMatrahaDahilOlmayan>
      </ozelMatrahSekliTespitEdilen>
    </ozelMatrahSekliTespitEdilenler>
    <indirimler>
)")) << file.toStdString();
    EXPECT_FALSE(file.contains("OzelMatrahSekliTespitEdilenler")) << file.toStdString();
    // The total of the special base stands where the sales without withholding put theirs.
    EXPECT_TRUE(file.contains("</tevkifatUygulanmayanlar>\n    <vergiToplami>180.0</vergiToplami>\n"));
    // Counts the element because two places can write it, after the sales without withholding or
    // after the special base. It must come out once, from whichever of them is reached first.
    EXPECT_EQ(file.count("<vergiToplami>"), 1);
    // An other transaction says what it was, an empty description too.
    EXPECT_TRUE(file.contains("<vergi>2.0</vergi>\n        <aciklama/>\n      </digerIslem>")) << file.toStdString();
    EXPECT_EQ(writer.FileName(), "06257_1234567890_KDV1_42_01032024-31032024");

    // Without sales that bear no withholding, the total follows the special base's list.
    Window alone = SpecialBase("42");
    // Without the ordinary sales there is no list after which the total could stand, so it moves
    // behind the special base's own list. Its value is the same.
    alone.grids.remove("cxgrdtblvwTevUyglnmynIslmlr");
    TKDV1BeyannamesiXmlHazirla fill(alone, VersionOf("42"), "KDV1_42", {});
    const QString without = QString::fromLatin1(*fill.Build());
    EXPECT_TRUE(without.contains("</ozelMatrahSekliTespitEdilenler>\n    <vergiToplami>180.0</vergiToplami>\n"))
        << without.toStdString();

    Window nil = SpecialBase("42");
    nil.fields["chkBeyanEdilecekBilgimYok"] = true;
    // Leaves the first letter out of the search so that it covers both spellings of the list, with
    // a small and with a capital letter.
    EXPECT_FALSE(Written(nil).contains("zelMatrah"));
}

TEST(Kdv1Version42, TheSpecialBaseIsHeldToItsKindAndRatesAndNoMainTableNeedBeFilled)
{
    using Case = WindowCase;
    // The return type has to be written out: without it the lambda would return a copy of the row,
    // and the changes that the cases make would be lost.
    const auto row = [](Window& w) -> Row& { return w.grids["cxgrdtblvwOzelMatTesEdIslmlr"][0]; };
    // A case of this table passes where version 40 refuses: a deduction of 2,000 from an amount of
    // 1,000. The rule that remains holds each code to its rates, and a rate typed with blanks
    // around it is trimmed first.
    const Case cases[] = {
        {"a deduction above the amount", [&](Window& w) { row(w)["clOzelMatDusTut"] = Decimal(2000); }, ""},
        {"a rate given with blanks", [&](Window& w) { row(w)["clOzelKdvOran"] = " 20 "; }, ""},
        {"code 1005 at any rate",
         [&](Window& w) {
             row(w)["clOzelIslemTuru"] = "1005";
             row(w)["clOzelKdvOran"] = "1";
         },
         ""},
        {"code 1001 at 10 %",
         [&](Window& w) {
             // Code 1001 allows 20 % only. Compare 1006, which also takes 1 %, and 1005, which is
             // not held to any rate in these cases.
             row(w)["clOzelIslemTuru"] = "1001";
             row(w)["clOzelKdvOran"] = "10";
         },
         "Özel Matrah Şekli Tespit Edilen İşlemler tablosunda 1. satırda İşlem Türü \"1001\" seçilmiş ise KDV Oranı "
         "\"20\" seçilmelidir."},
        {"code 1006 at 1 %",
         [&](Window& w) {
             row(w)["clOzelIslemTuru"] = "1006";
             row(w)["clOzelKdvOran"] = "1";
         },
         ""},
        {"declared without VAT and without the amount outside it, at a wrong rate too",
         [&](Window& w) {
             // The row is wrong twice: the amount outside the special base is absent, and 10 % is
             // not a rate of code 1003. The amount is expected to be told, so a row declared
             // without VAT is asked for it before its rate matters.
             row(w)["clOzelBildirimTuru"] = "KDV_HESAPLAMAKSIZIN";
             row(w).remove("clOzelMatDahOlmynBed");
             row(w)["clOzelKdvOran"] = "10";
         },
         "Özel Matrah Şekli Tespit Edilen İşlemler Tablosunda 1. satırda \"KDV Hesaplamaksızın Bildirimde Bulunması "
         "Gerekenler\" seçildiğinde \"Özel Matraha Dahil Olmayan Bedel\" alanı doldurulmalıdır."},
        {"no main table filled", [](Window& w) { w.grids.remove("cxgrdtblvwTevUyglnmynIslmlr"); }, ""},
        {"a partial withholding whose code the annex lacks",
         [](Window& w) {
             // The wording differs from the message of versions 37 to 39 in a few letters, so each
             // version's text has to be kept as it is and neither can be taken for the other.
             w.grids["cxgrdtblvwKismiTevUygIslmlr"] = {{{"clKisTevUyIslemTuru", 601},
                                                        {"clKisTevUyMatrah", Decimal(100)},
                                                        {"clKisTevUyKdvOrani", 20},
                                                        {"clKisTevUyVergi", Decimal(20)},
                                                        {"clKisTevUyTevkifatOrani", "4/10"}}};
         },
         "Matrah kulakçığındaki Kısmi Tevkifat Uygulanan İşlemler tablosunda girilen 601 kodlu `İşlem Türü` Ekler "
         "kulakçığındaki Kısmi Tevkifat Uygulaması Kapsamındaki İşlemlere Ait Bildirim tablosundaki `Cinsi` alanında "
         "bulunamamıştır ya da Tevkifat Oranları uyuşmamıştır. Lütfen bilgilerinizi kontrol ediniz."},
    };
    for (const Case& test : cases) {
        Window window = SpecialBase("42");
        test.change(window);
        const QString written = Written(window);
        EXPECT_EQ(written.startsWith("<?xml") ? QString() : written, test.message) << test.what;
    }
    // Version 41 still asks for a main table and keeps the deduction below the amount.
    Window empty41 = SpecialBase41("1003", "20");
    // The same window without main tables passes under version 42, as a case above shows. Here
    // only the refusal is checked, not its text.
    empty41.grids.remove("cxgrdtblvwTevUyglnmynIslmlr");
    EXPECT_FALSE(Written(empty41).startsWith("<?xml"));
    // Declared without VAT, an amount outside the special base of 0 is one given until version 44, and none after.
    for (const char* surum : {"43", "44", "45"}) {
        Window window = SpecialBase(surum);
        row(window)["clOzelBildirimTuru"] = "KDV_HESAPLAMAKSIZIN";
        // A 0 is a value in the cell and not an empty one. Versions 43 and 44 accept it as an
        // amount given; version 45 treats it like an empty cell and asks for it.
        row(window)["clOzelMatDahOlmynBed"] = Decimal(0);
        const QString written = Written(window);
        EXPECT_EQ(written.startsWith("<?xml") ? QString() : written,
                  QString(surum) == u"45" ? "Özel Matrah Şekli Tespit Edilen İşlemler Tablosunda 1. satırda \"KDV "
                                            "Hesaplamaksızın Bildirimde Bulunması Gerekenler\" seçildiğinde \"Özel "
                                            "Matraha Dahil Olmayan Bedel\" alanı doldurulmalıdır."
                                          : "")
            << surum;
    }
}

TEST(Kdv1Version42, ASpecialBaseRowWithoutAKindIsWrittenWithoutOne)
{
    // The window works out no base nor tax for a row whose kind is not given, so the file gives it none either, not
    // the kind of the row before it.
    for (const char* surum : {"41", "42", "44", "45"}) {
        Window window = SpecialBase(surum);
        auto& rows = window.grids["cxgrdtblvwOzelMatTesEdIslmlr"];
        // Copies the complete row before the grid is changed, then takes the kind out. All other
        // cells are those of the first row, so a kind found in the second element could only have
        // been carried over from the first.
        Row second = rows[0];
        second.remove("clOzelBildirimTuru");
        second["clOzelIslemTuru"] = "1001";
        rows.append(second);
        const QString file = Written(window);
        const qsizetype first =
            file.indexOf("<ozelMatrahSekliTespitBildirimTuru>KDV_HESAPLAYARAK</ozelMatrahSekliTespitBildirimTuru>\n"
                         "        <ozelMatrahSekliTespitIslemTuru>1003<");
        // The search covers the empty kind and the code 1001 together, which ties the emptiness to
        // the second row. A search for the empty element alone would not say whose it is.
        const qsizetype without = file.indexOf("<ozelMatrahSekliTespitBildirimTuru/>\n"
                                               "        <ozelMatrahSekliTespitIslemTuru>1001<");
        EXPECT_GE(first, 0) << surum << file.toStdString();
        EXPECT_GT(without, first) << surum << file.toStdString();
        // One occurrence in the whole file: the first row's. This also rules out that the kind was
        // written for the second row in some other place.
        EXPECT_EQ(file.count("KDV_HESAPLAYARAK"), 1) << surum;
    }
}

/// March 2025 at office 034252, as version 43 or later has it.
Window March2025(const QString& surum)
{
    // Starts from the March of the previous year and changes only the year and the office. The
    // yearly amount and the preparer stay, and the office with its leading zero is a text, so it
    // is written as 034252.
    Window window = March2024From40(surum);
    window.data.BasYil = window.data.BitYil = 2025;
    window.data.VergiDairesiNo = "034252";
    return window;
}

/// The names of the children of `ozel`, in file order.
TEST(Kdv1Version43, TheFileHoldsOzelInItsOrderAndTheLeasingCompanyLastInTheSellersAnnex)
{
    Window window = March2025("43");
    // Puts a grid with exactly one row in place, replacing whatever the base window had there. The
    // sales without withholding and the VAT carried forward are not given here, because the base
    // window already fills them.
    const auto row = [&](const char* grid, Row cells) { window.grids[grid] = {cells}; };
    row("cxgrdtblvwKismiTevUygIslmlr", {{"clKisTevUyIslemTuru", 601}, {"clKisTevUyMatrah", Decimal(100)}});
    row("cxgrdtblvwDigerIslemler", {{"clDigIslslemTuru", 550}, {"clDigIslMatrah", Decimal(10)}});
    row("cxgrdtblvwBuDonIndKDVDag", {{"clBuDonIndKDVDagKDVOrani", 20}});
    row("cxgrdtblvwIhrKayTes", {{"clIhrKayTesKDVOrani", 20}});
    row("cxgrdtblvwKismiIstisna", {{"clKisIstIstisnaTuru", "301"}});
    row("cxgrdtblvwTamIstisna", {{"clTamIstIstisnaTuru", "301"}});
    row("cxgrdtblvwDigerIadeHakki", {{"clDigerIadeIslemTuru", "451"}});
    row("cxgrdtblvwIstBagTamTevUygIslmlr", {{"clIstBagTamTevUygIslemTuru", "801"}});
    row("cxgrdtblvwIstBagTamTev", {{"clIstBagTamTevIslemTuru", "801"}});
    row("cxgrdtblvwOzelMatTesEdIslmlr", {{"clOzelIslemTuru", "1003"}});
    row("cxgrdtblvwDigIndmlr", {{"clDigIndmlrIndrmTuru", "103"}});
    row("cxgrdtblvwKismiTevGirIslmlr", {{"clKismiTevIslemTuru", "601"}});
    row("cxgrdtblvwYatTesBelKap",
        {{"clYatTesBelKapAlFatSay", "ABC2025000000001"}, {"clYatTesBelKapAlFinKirSirVkn", "9876543210"}});
    // The total of the special base is written where the sales put theirs, so it needs a text even
    // though the special-base row has no amounts. An empty edit could leave the element out of the
    // expected order.
    window.fields["txtOzelMatTesEdIslmlrVergiTop"] = "0,00";
    TKDV1BeyannamesiXmlHazirla writer(window, VersionOf("43"), VersionOf("43").KodVer(), {});
    const QString file = QString::fromLatin1(*writer.Build());
    EXPECT_TRUE(file.contains("?>\n<beyanname kodVer=\"KDV1_43\">\n")) << file.toStdString();
    EXPECT_EQ(writer.FileName(), "034252_1234567890_KDV1_43_01032025-31032025");
    EXPECT_EQ(Children(file, "ozel"), OzelChildren("43"));
    // The leasing company's number follows the kind of invoice and closes the item. The row has no
    // kind of invoice, which gives an empty element, so the new one can be seen to stand behind
    // it.
    EXPECT_TRUE(file.contains("<faturaTuru/>\n          "
                              "<sirketVergiNo>9876543210</sirketVergiNo>\n        </makinaTechizatSaticiEk>"))
        << file.toStdString();
    EXPECT_FALSE(file.contains("ABC2025000000001")) << file.toStdString();
}

TEST(Kdv1Version43, ALeasingCompanysTaxNumberHasTenDigitsWhenGiven)
{
    Window window = March2025("43");
    window.grids["cxgrdtblvwYatTesBelKap"] = {{{"clYatTesBelKapSatVergiKNo", "1111111111"},
                                               {"clYatTesBelKapSatAdSoy", "ALICI"},
                                               {"clYatTesBelKapAlMalCins", "TORNA"},
                                               {"clYatTesBelKapAlMalMik", Decimal(1)},
                                               {"clYatTesBelKapAlMalTut", Decimal(10)},
                                               {"clYatTesBelKapAlFatTarih", QDate(2025, 3, 1)},
                                               {"clYatTesBelKapAlFatSay", "ABC2025000000001"},
                                               {"clYatTesBelKapYatTesTarih", QDate(2024, 1, 1)},
                                               {"clYatTesBelKapYatTesSay", "5"}}};
    // The row is complete and has no leasing company: the number is optional. The refusal below
    // then comes from its length alone.
    EXPECT_TRUE(Written(window).startsWith("<?xml")) << Written(window).toStdString();
    window.grids["cxgrdtblvwYatTesBelKap"][0]["clYatTesBelKapAlFinKirSirVkn"] = "12345";
    EXPECT_EQ(Written(window),
              "Ekler kulakçığında yer alan Yatırım Teşvik Belgesi Kapsamındaki Makine Teçhizat İstisnası "
              "Bildirimi (Saticilar İçin) tablosunda 1. satırda  Finansal Kiralama Şirketinin Vergi No "
              "alanına 10 karakter veri girilmesi zorunludur.");
    // Corrected on the same window, whose errors still hold the refusal from before. That does no
    // harm here, because Written returns the file when the build succeeds and looks at the errors
    // only after an abort.
    window.grids["cxgrdtblvwYatTesBelKap"][0]["clYatTesBelKapAlFinKirSirVkn"] = "1234567890";
    EXPECT_TRUE(Written(window).startsWith("<?xml"));
    // Version 42 has no such column, and writes no such leaf.
    window.data.Surum = "42";
    EXPECT_FALSE(Written(window).contains("sirketVergiNo"));
}

TEST(Kdv1Version43, TheSellersAnnexIsNamedAsTheSellersAndAsksForTheInvoicesSeriesAndNumber)
{
    // Version 43 gives the annex a longer name, with the word for sellers in brackets, and its
    // messages are compared from here on. Some of them have one blank more before the row's
    // number; the blanks belong to the expected text and are not to be tidied.
    const QString sellers = "Ekler kulakçığında yer alan Yatırım Teşvik Belgesi Kapsamındaki Makine Teçhizat İstisnası "
                            "Bildirimi (Saticilar İçin) tablosunda ";
    const QString before43 = "\"Yatırım Teşvik Belgesi Kapsamındaki Makine Teçhizat İstisnası Bildirimi tablosunda ";
    struct Case {
        const char* surum;
        const char* column;
        Variant value;
        QString message;
    };
    const Case cases[] = {
        {"42", "clYatTesBelKapAlFatSay", "", before43 + "1. satırda  Alış Faturasının Sayısı bilgisi girilmelidir."},
        {"43", "clYatTesBelKapAlFatSay", "",
         sellers + "1. satırda  Fatura ve Benzeri Belgenin  seri-sıra bilgisi girilmelidir."},
        {"45", "clYatTesBelKapAlFatSay", "",
         sellers + "1. satırda  Fatura ve Benzeri Belgenin  seri-sıra bilgisi girilmelidir."},
        {"44", "clYatTesBelKapSatAdSoy", "", sellers + "1. satırda Alıcının Adı Soyadı (Ünvanı) bilgisi girilmelidir."},
        {"45", "clYatTesBelKapYatTesSay", "",
         sellers + " 1. satırda  Yatırım Teşvik Belgesinin Sayısı bilgisi girilmelidir."},
        {"42", "clYatTesBelKapAlFatSay", "ABC1",
         before43 + "1. satırda  Fatura ve Benzeri Belgenin  seri-sıra no alanına "
                    "16 karakter girilmesi zorunludur."},
        {"45", "clYatTesBelKapAlFatSay", "ABC1",
         sellers + " 1. satırda  Fatura ve Benzeri Belgenin  seri-sıra no alanına "
                   "16 karakter girilmesi zorunludur."},
        // A buyer without a tax number: a tax office that reads as no number passes until version 42, not after.
        {"42", "clYatTesBelKapSatVerD", "ABC", ""},
        {"43", "clYatTesBelKapSatVerD", "ABC",
         "YATIRIM TEŞVİK BELGESİ KAPSAMINDA ALIMLARA İLİŞKİN BİLDİRİM 1.satırda  Alıcının Vergi Kimlik numarası "
         "111-111-1111 olarak girilmiş ise Vergi Dairesi alanı boş bırakılmalıdır."},
    };
    for (const Case& c : cases) {
        Window window = March2025(c.surum);
        window.grids["cxgrdtblvwYatTesBelKap"] = {{{"clYatTesBelKapSatVergiKNo", "1111111111"},
                                                   {"clYatTesBelKapSatAdSoy", "ALICI"},
                                                   {"clYatTesBelKapAlMalCins", "TORNA"},
                                                   {"clYatTesBelKapAlMalMik", Decimal(1)},
                                                   {"clYatTesBelKapAlMalTut", Decimal(10)},
                                                   {"clYatTesBelKapAlFatTarih", QDate(2025, 3, 1)},
                                                   {"clYatTesBelKapAlFatSay", "ABC2025000000001"},
                                                   {"clYatTesBelKapYatTesTarih", QDate(2024, 1, 1)},
                                                   {"clYatTesBelKapYatTesSay", "5"}}};
        // Overwrites one cell of a row that would otherwise pass, so the message can only come
        // from that cell. An empty text is used for a cell not filled in.
        window.grids["cxgrdtblvwYatTesBelKap"][0][c.column] = c.value;
        const QString written = Written(window);
        if (c.message.isEmpty())
            EXPECT_TRUE(written.startsWith("<?xml")) << c.surum << " " << c.column << ": " << written.toStdString();
        else
            EXPECT_EQ(written, c.message) << c.surum << " " << c.column;
    }
}

/// An invoice taken out of the VAT carried forward, of 1,000 with 200 VAT.
Row CikarilanFatura()
{
    // The VAT of 200 is the figure that the deduction of the invoices taken out has to match, so
    // the tests that use this row add such a deduction with the same 200 or change one of the two.
    return {{"clOncDonDevKdvFatIliBilVknTckn", "1234567890"},
            {"clOncDonDevKdvFatIliBilVerDon", "2024/11-2024/12"},
            {"clOncDonDevKdvFatIliBilKdvHarTut", Decimal(1000)},
            {"clOncDonDevKdvFatIliBilKdvTut", Decimal(200)}};
}

TEST(Kdv1Version44, TheInvoicesTakenOutOfTheVatCarriedForwardStandLastInTheAnnexes)
{
    Window window = March2025("44");
    // The period of this annex is written as it was typed, with its slashes and its dash. That of
    // the 109 annex, typed in the same form, loses them.
    window.grids["cxgrdtblvwOncDonDevKDVCikFatIliBil"] = {CikarilanFatura()};
    // The deduction of kind 5 with the same 200 as the annex. The rule compares the two sums, and
    // this writer runs the version's checks, so without the match no file would be built.
    window.grids["cxgrdtblvwOncDonIndKDV"].append(
        {{"clOncDonIndKDVIslemTuru", "5"}, {"clOncDonIndKDVTut", Decimal(200)}});
    window.grids["cxgrdtblvwKismiTevGirIslmlr"] = {{{"clKismiTevIslemTuru", "601"}}};
    TKDV1BeyannamesiXmlHazirla writer(window, VersionOf("44"), VersionOf("44").KodVer());
    const QString file = QString::fromLatin1(*writer.Build());
    EXPECT_EQ(writer.FileName(), "034252_1234567890_KDV1_44_01032025-31032025");
    EXPECT_TRUE(file.contains("?>\n<beyanname kodVer=\"KDV1_44\">\n")) << file.toStdString();
    // With no other annex, `ekler` is made by this one, after everything else of `ozel`.
    EXPECT_TRUE(file.endsWith(R"(    </kismiTevkifatIslemler>
    <ekler>
      <devredenKDVBilgileri>
        <devredenKDVBilgi>
          <tcvkn>1234567890</tcvkn>
          <vergilendirmeDonemi>2024/11-2024/12</vergilendirmeDonemi>
          <kdvHaricTutar>1000.0</kdvHaricTutar>
          <kdvTutar>200.0</kdvTutar>
        </devredenKDVBilgi>
      </devredenKDVBilgileri>
    </ekler>
  </ozel>
</beyanname>
)")) << file.toStdString();
    // A return with nothing to declare checks the annex but writes no `ozel` to hold it.
    Window nil = window;
    nil.fields["chkBeyanEdilecekBilgimYok"] = true;
    const QString nilFile = Written(nil);
    EXPECT_TRUE(nilFile.contains("<beyanimYok/>")) << nilFile.toStdString();
    EXPECT_FALSE(nilFile.contains("<ozel")) << nilFile.toStdString();
    // Version 43 has no such annex.
    Window window43 = window;
    window43.data.Surum = "43";
    EXPECT_FALSE(Written(window43).contains("devredenKDV"));
}

// The annex row is there in every case, and a case adds the deduction only when it is about the
// sums. A row without a deduction passes on its own, as the second case shows.
TEST(Kdv1Version44, TheInvoicesTakenOutAddUpToTheirDeductionAndAMergerSaysWhatItWas)
{
    using Case = WindowCase;
    const QString tablo =
        "Önceki Dönemden Devreden Kdv den Çıkarılan Faturalara İlişkin Bilgiler tablosunda 1. satırda ";
    const auto fatura = [](Window& w) -> Row& { return w.grids["cxgrdtblvwOncDonDevKDVCikFatIliBil"][0]; };
    // Adds a deduction of kind 5 with the VAT given, behind the row of kind 9 that the base window
    // needs.
    const auto cikarma = [](Window& w, Decimal vat) {
        w.grids["cxgrdtblvwOncDonIndKDV"].append({{"clOncDonIndKDVIslemTuru", "5"}, {"clOncDonIndKDVTut", vat}});
    };
    const Case cases[] = {
        {"an invoice that its deduction takes", [&](Window& w) { cikarma(w, Decimal(200)); }, ""},
        {"invoices without a deduction of their kind", [](Window&) {}, ""},
        {"a kuruş less than the deduction",
         [&](Window& w) {
             // One kuruş less in the annex, 199.99 against 200, is enough for a refusal.
             cikarma(w, Decimal(200));
             fatura(w)["clOncDonDevKdvFatIliBilKdvTut"] = Decimal::FromDouble(199.99);
         },
         "İndirimler kulakçığı Önceki Dönemden Devreden İndirilecek KDV tablosunda İndirim Türü Fatura Çıkarma olan "
         "satırlardaki KDV Tutarı toplamları ile Ekler kulakçığındaki Önceki Dönemden Devreden KDV'den Çıkarılan "
         "Faturalara İlişkin Bilgiler tablosundaki toplamlar birbirine eşit olmalıdır."},
        {"no VAT", [&](Window& w) { fatura(w).remove("clOncDonDevKdvFatIliBilKdvTut"); },
         tablo + "KDV Tutarı veri alanının girişi zorunlu olmalıdır."},
        {"a number of 9 digits", [&](Window& w) { fatura(w)["clOncDonDevKdvFatIliBilVknTckn"] = "123456789"; },
         tablo + "Alış Yapılan Mükellefe Ait Vergi / T.C. Kimlik Numarası 10 veya 11 haneli olmalıdır."},
        {"a 13th month", [&](Window& w) { fatura(w)["clOncDonDevKdvFatIliBilVerDon"] = "2024/13-2024/12"; },
         tablo + "Vergi Dönemi veri alanı \"YYYY/AA-YYYY/AA\" formatında olmalıdır."},
        {"a period that ends before it starts",
         [&](Window& w) { fatura(w)["clOncDonDevKdvFatIliBilVerDon"] = "2024/12-2024/01"; }, ""},
        {"an amount of 0", [&](Window& w) { fatura(w)["clOncDonDevKdvFatIliBilKdvHarTut"] = Decimal(0); },
         tablo + "KDV Hariç Tutarı 0 dan büyük olmalıdır."},
        {"a takeover without its description",
         [](Window& w) {
             // Kind 2 is a takeover and has to be described. The row is appended without an
             // amount, and what is told is the absent description.
             w.grids["cxgrdtblvwOncDonIndKDV"].append({{"clOncDonIndKDVIslemTuru", "2"}});
         },
         "“İndirimler” sekmesinin “Önceki Dönemden Devreden İndirilecek KDV” tablosunda “Devir” veya “Birleşme” "
         "seçildiğinde “Açıklama” alanının doldurulması zorunludur."},
        {"a nil return keeps the annex's rules",
         [&](Window& w) {
             w.fields["chkBeyanEdilecekBilgimYok"] = true;
             fatura(w).remove("clOncDonDevKdvFatIliBilKdvTut");
         },
         tablo + "KDV Tutarı veri alanının girişi zorunlu olmalıdır."},
    };
    // The cases of the period differ from those of the 109 annex: a thirteenth month breaks the
    // format and is refused, but a period that ends before it starts passes, since only its form
    // is looked at here.
    for (const Case& test : cases) {
        Window window = March2025("44");
        window.grids["cxgrdtblvwOncDonDevKDVCikFatIliBil"] = {CikarilanFatura()};
        test.change(window);
        const QString written = Written(window);
        EXPECT_EQ(written.startsWith("<?xml") ? QString() : written, test.message) << test.what;
    }
}

TEST(Kdv1Version44, EveryElementOfVersions44And45IsAnElementOfItsSchemaOfItsKind)
{
    // Version 45's schema is version 44's with a kind of deduction in each row of the deductible VAT by rate.
    const XmlTree& tree = XmlTree::Load(":/declarations/vat1/xml_tree_44.txt");
    // The one element that version 45 adds to the schema of 44. It is named here and not looked
    // up, as the tree of 44 does not have it; a further element of version 45 would be reported as
    // absent until it is added here too.
    const QString indirimTuru45 = "ozel/indirilecekKDVODler/indirilecekKDVOD[]/indirimTuru";
    for (const QString surum : {"44", "45"}) {
        bool kindByRate = false;
        for (const XmlRow& row : VersionOf(surum).xml) {
            if (row.path.section('/', -1).startsWith('@'))
                continue;
            if (row.path == indirimTuru45) {
                // Remembers that the path was met. The check after the loop works both ways:
                // version 45 must have it and version 44 must not.
                kindByRate = true;
                continue;
            }
            const XmlTree::Element* element = SchemaElement(tree, row.path);
            ASSERT_TRUE(element) << surum.toStdString() << " " << row.path.toStdString();
            if (row.path.endsWith("[]") || row.path.endsWith("[1]"))
                EXPECT_EQ(element->kind, XmlTree::Kind::Record) << row.path.toStdString();
            else if (element->children.isEmpty())
                EXPECT_EQ(element->kind == XmlTree::Kind::Integer, row.format == ValueFormat::Integer)
                    << row.path.toStdString();
        }
        EXPECT_EQ(kindByRate, surum == u"45");
    }
}

// The body for the gateway.

/// The body that the return's window sends.
QJsonObject Body(Window& window)
{
    // A class made only to call BuildFamilyJson on an empty object, with the base class's
    // constructors taken over. The result is what this family of returns puts into the body and
    // nothing that is added around it.
    struct Writer : TKDV1_BeyannamesiJsonHazirla {
        using TKDV1_BeyannamesiJsonHazirla::TKDV1_BeyannamesiJsonHazirla;
        QJsonObject Build()
        {
            QJsonObject body;
            BuildFamilyJson(body);
            return body;
        }
    };
    return Writer(window, VersionOf(window.data.Surum)).Build();
}

QJsonObject Json(const char* text)
{
    // Text that is not a valid JSON object gives an empty object and no error. An expected list
    // therefore has to stand inside an object, under a key such as "a", and is taken out again
    // where it is compared. Members are compared whatever their order.
    return QJsonDocument::fromJson(text).object();
}

/// March 2025 with a deduction of 60 on purchases at 20 %.
Window March2025Deducting(const QString& surum)
{
    Window window = March2025(surum);
    // The 60 deducted is 20 % of the 300 bought, and the row by rate below repeats it, as the
    // checks hold the deduction of kind 108 to its distribution.
    window.grids["cxgrdtblvwDigIndmlr"] = {{{"clDigIndmlrIndrmTuru", "108"}, {"clDigIndmlrIndKdvTut", Decimal(60)}}};
    window.grids["cxgrdtblvwBuDonIndKDVDag"] = {{{"clBuDonIndKDVDagKDVOrani", 20},
                                                 {"clBuDonIndKDVDagAlMalHizBedel", Decimal(300)},
                                                 {"clBuDonemIndirKDVDagKDVTutari", Decimal(60)}}};
    return window;
}

TEST(Kdv1Checks, EachRateOfThisPeriodsDeductibleVatIsNamedInEveryVersion)
{
    // A row by rate left without its rate would be written as a rate of 0, of purchases of 0.
    const QString message = "Bu Döneme Ait İndirilecek KDV Tutarının Oranlara Göre Dağılımı tablosunda 2. satırda KDV "
                            "Oranı bilgisi girilmelidir.";
    // (Version 45 tells first that the distribution is incomplete.)
    for (const char* surum : {"37", "40", "44"}) {
        // Version 37 keeps its deductions in another grid than 40 and later, so both the window
        // and, below, the name of the grid and its column depend on the version.
        Window window = QString(surum) == "37" ? May2025() : March2025Deducting(surum);
        auto& rows = window.grids["cxgrdtblvwBuDonIndKDVDag"];
        // The two rows add up to 30 + 20 = 50, the amount to which the deduction is then set. With
        // the sums equal, the return is written first, and the refusal after it can only come from
        // what is taken out of the second row.
        rows = {{{"clBuDonIndKDVDagKDVOrani", 20},
                 {"clBuDonIndKDVDagAlMalHizBedel", Decimal(150)},
                 {"clBuDonemIndirKDVDagKDVTutari", Decimal(30)}},
                {{"clBuDonIndKDVDagKDVOrani", 10},
                 {"clBuDonIndKDVDagAlMalHizBedel", Decimal(200)},
                 {"clBuDonemIndirKDVDagKDVTutari", Decimal(20)}}};
        window.grids[QString(surum) == "37" ? "cxgrdtblvwIndirimler" : "cxgrdtblvwDigIndmlr"][0]
                    [QString(surum) == "37" ? "clIndrmlrVergi" : "clDigIndmlrIndKdvTut"] = Decimal(50);
        EXPECT_TRUE(Written(window).startsWith("<?xml")) << surum;
        // Nothing was refused up to here, and the list is cleared so that the message compared
        // next is certain to be the one of the second build.
        window.errors.clear();
        // The rate and the purchases are removed and the VAT stays, so the sums still agree. The
        // rule has to notice the row by its VAT, since a row without any cell would be a blank
        // one.
        rows[1].remove("clBuDonIndKDVDagKDVOrani");
        rows[1].remove("clBuDonIndKDVDagAlMalHizBedel");
        EXPECT_EQ(Written(window), message) << surum;
    }
}

TEST(Kdv1Version40, TheAmountOutsideTheSpecialBaseIsWrittenFromItsHiddenEditAsItShows)
{
    // From version 40 the window hides the edit, which a cleared return leaves at 0,00; every later file still holds
    // it after the export VAT difference, left out only for an empty edit or the bare 0.
    const struct {
        const char* shown;
        // A null stands for an element that is left out. The four texts cover an amount of zero
        // that is written, an ordinary amount, and the two forms that leave the element out: the
        // bare 0 and the empty edit.
        const char* written;
    } cases[] = {{"0,00", "0.0"}, {"1.250,50", "1250.5"}, {"0", nullptr}, {"", nullptr}};
    for (const char* surum : {"40", "41", "42", "43", "44", "45"}) {
        for (const auto& c : cases) {
            Window window = March2025(surum);
            window.fields["txtSonHesOzelMatDahOlmBed"] = c.shown;
            const QString file = Written(window);
            const QString after = "<ihracVergiFark>0.0</ihracVergiFark>\n    ";
            const QString next = "<tecilEdilebilirKDV>0.0</tecilEdilebilirKDV>";
            // The expected piece runs from the element before to the element after, so it proves
            // the place as well as the value, and for the two empty forms that nothing at all
            // stands between them.
            const QString expected =
                c.written
                    ? after + QString("<matrahaDahilOlmayanBedel>%1</matrahaDahilOlmayanBedel>\n    ").arg(c.written) +
                          next
                    : after + next;
            // The whole piece has to occur in one run, line breaks and indentation included. On
            // failure the version and the shown text are printed before the file, since 24
            // combinations pass through this line.
            EXPECT_TRUE(file.contains(expected)) << surum << " \"" << c.shown << "\"\n" << file.toStdString();
        }
    }
}

// Holds the tables of names that the body is built from against the grids of the version. A
// misspelled column would otherwise just read as empty, and the body would go out with a 0 or an
// empty text and no error.
TEST(Kdv1Body, EveryListReadsAGridAndColumnsThatItsVersionHas)
{
    for (const QString surum : {"44", "45"}) {
        const VersionDescriptor& version = VersionOf(surum);
        // True only if the grid is there and has the column. The row is tested before it is asked
        // for the column, so an unknown grid gives false and is not dereferenced.
        const auto has = [&](const QString& grid, const QString& column) {
            const GridRow* row = version.grids.Find(grid);
            return row && row->columns.Find(column);
        };
        for (const Kdv1JsonListe& liste : Kdv1SurumJsonListeleri(surum)) {
            // Ends the test when the grid itself is unknown, as each of its columns would then be
            // reported too. The columns below are only expected, so that all wrong ones of a list
            // are shown at once.
            ASSERT_TRUE(version.grids.Find(liste.grid)) << liste.Key().toStdString();
            EXPECT_TRUE(liste.turSutun.isEmpty() || has(liste.grid, liste.turSutun)) << liste.Key().toStdString();
            for (const Kdv1JsonUye& uye : liste.uyeler) {
                EXPECT_TRUE(has(liste.grid, uye.column)) << liste.Key().toStdString() << " " << uye.path.toStdString();
                // A condition column is optional, like the column of the kind: an empty name means
                // that the member is written without a condition. Only a name that is given has to
                // exist.
                EXPECT_TRUE(uye.kosulSutun.isEmpty() || has(liste.grid, uye.kosulSutun)) << uye.path.toStdString();
            }
        }
    }
}

TEST(Kdv1Body, AMonthsReturnIsTheBodyOfItsPeriodTaxpayerDeductionsAndResults)
{
    Window window = March2025Deducting("44");
    // Domestic sales (1100) and the VAT carried forward (9) are no part of the body, but their lists are.
    EXPECT_EQ(Body(window), Json(R"({
        "idariBilgiler": {"donem": {"tip": "AYLIK", "yil": 2025, "ay": "MART"}, "vergiDairesi": {"kod": "034252"}},
        "sifat": {"tip": "MUKELLEF", "adSoyadUnvan": "ÖRNEK TİCARET A.Ş.", "vkn": "1234567890",
                  "telefon": "3124445566"},
        "duzenleyen": {"tckn": "12345678901", "adSoyadUnvan": "AHMET YILMAZ", "telefon": "3124445567"},
        "indirimler": {"indirilecekKdv": [],
                       "digerIndirimler": [{"indirimTuru": "KDV1_108", "indirilecekKdvTutari": "60"}],
                       "indirilecekKdvDagilimi": [{"kdvOrani": 0.2, "kdvTutari": "60"}]},
        "matrah": {"tevkifatUygulanmayan": [], "kdvYapilandirmaKanunuKapsamiOdemeYontemi": "DEFATEN"},
        "sonucHesaplari": {"krediKartiIleTahsilEdilenBedel": "0"},
        "duzeltmeMi": false
    })"))
        << QJsonDocument(Body(window)).toJson().toStdString();
}

TEST(Kdv1Body, EachListTakesItsRowsInItsOwnForms)
{
    Window window = March2025("44");
    // The second row is empty and leaves no entry in the list. The first shows the forms: the kind
    // with the prefix KDV1_, the base as the text "1500.5" and the rate of 1 % as 0.01.
    window.grids["cxgrdtblvwTevUyglnmynIslmlr"] = {{{"clTevUyglnmynIslmlrIslemTuru", "1101"},
                                                    {"clTevUyglnmynIslmlrMatrah", Decimal::FromDouble(1500.5)},
                                                    {"clTevUyglnmynIslmlrKDVOrani", "1"}},
                                                   {}};
    // Three rows for the three states of the notification. With VAT all cells are sent; without
    // VAT only the amount outside the base, although a code is given; and with no notification the
    // entry holds its empty kind and nothing else.
    window.grids["cxgrdtblvwOzelMatTesEdIslmlr"] = {{{"clOzelBildirimTuru", "KDV_HESAPLAYARAK"},
                                                     {"clOzelIslemTuru", "1003"},
                                                     {"clOzelIslemBedeli", Decimal(1000)},
                                                     {"clOzelMatDusTut", Decimal(100)},
                                                     {"clOzelKdvOran", "20"},
                                                     {"clOzelMatDahOlmynBed", Decimal(100)}},
                                                    {{"clOzelBildirimTuru", "KDV_HESAPLAMAKSIZIN"},
                                                     {"clOzelIslemTuru", "1005"},
                                                     {"clOzelMatDahOlmynBed", Decimal(7)}},
                                                    {{"clOzelIslemTuru", "1005"}}};
    // The deduction of kind 109 is left out of this list. The second row has an amount but no
    // kind, and goes in with the bare prefix.
    window.grids["cxgrdtblvwDigIndmlr"] = {{{"clDigIndmlrIndrmTuru", "109"}, {"clDigIndmlrIndKdvTut", Decimal(5)}},
                                           {{"clDigIndmlrIndKdvTut", Decimal(5)}}};
    // The kind of invoice is a text in the window and a number in the body: "E-Arşiv Fatura"
    // becomes KDV1_2. The withholding of "4/10" is sent as 0.4, the date as 2025-03-04, and the
    // cells that are not given as "0" or an empty text.
    window.grids["cxgrdtblvwKismiTevUygKap"] = {{{"clKismiTevUygKapIslemtur", 601},
                                                 {"clKismiTevUygKapvergiNo", "1234567890"},
                                                 {"clKismiTevUygKapsoyadi", "ALICI"},
                                                 {"clKismiTevUygKapTevFatTur", "E-Arşiv Fatura"},
                                                 {"clKismiTevUygKapBelgeTarih", QDate(2025, 3, 4)},
                                                 {"clKismiTevUygKapKDVHarTut", Decimal(100)},
                                                 {"clKismiTevUygKapkdvOran", 20},
                                                 {"clKismiTevUygKapTevOran", "4/10"}}};
    // A number of nine digits is neither a tax number nor a citizen's number. It is sent as it is,
    // but without a kind of identity.
    window.grids["cxgrdtblvwDegHaleGelenAla"] = {{{"clDegHaleGelAlaDegTcvkn", "123456789"}}};
    // The kind of identity is a code in the window and a word in the body: 3 is a passport. A text
    // that is no code, like the x here, gives an empty word and does not stop the body.
    window.grids["cxgrdtblvwYenCepTelSat"] = {{{"clYenCepTelSatAlKimTur", "3"}, {"clYenCepTelSatSatKimTur", "x"}}};
    // The period is typed with dots here and still comes out as the twelve digits 202501202503.
    // The second row is of kind 3, an offset, and only that kind gets a member for the number of
    // the refund file, empty when none is given.
    window.grids["cxgrdtblvw109SifOdeKdv"] = {
        {{"cl109_OdemeTuru", 1}, {"cl109_VergiDonemi", "2025.01-2025.03"}, {"cl109_KdvTutari", Decimal(5)}},
        {{"cl109_OdemeTuru", 3}}};
    // The three rows vary the number and the period. Eleven digits are named as a citizen's
    // number, and none gives an empty identity. January to March is a quarter, with its first
    // month; "2024/13" gives the year with an empty month; and no period leaves only the word for
    // a month.
    window.grids["cxgrdtblvwOncDonDevKDVCikFatIliBil"] = {
        {{"clOncDonDevKdvFatIliBilVknTckn", "12345678901"}, {"clOncDonDevKdvFatIliBilVerDon", "2024/01-2024/03"}},
        {{"clOncDonDevKdvFatIliBilVerDon", "2024/13"}},
        {{"clOncDonDevKdvFatIliBilKdvTut", Decimal(5)}}};
    // A row without a single cell. Other lists drop such a row, while the export deliveries send
    // it with the bare prefix and zeros.
    window.grids["cxgrdtblvwIhrKayTes"] = {{}};
    window.fields["txtIhrKayTesYuklenilenKDV"] = "12,50";
    window.fields["rg7440SayKanunKapOdemelerim"] = Variant();
    const QJsonObject body = Body(window);
    // Reads a list by its section and key. A section or key that does not exist gives an empty
    // array, so a comparison with a list that has entries fails and does not crash.
    const auto list = [&](const char* section, const char* key) { return body[section][key].toArray(); };
    EXPECT_EQ(list("matrah", "tevkifatUygulanmayan"),
              Json(R"({"a": [{"islemTuru": "KDV1_1101", "matrah": "1500.5", "kdvOrani": 0.01}]})")["a"].toArray());
    // No choice was made in the radio group, which the body sends as an empty text where the XML
    // writes a 0.
    EXPECT_EQ(body["matrah"]["kdvYapilandirmaKanunuKapsamiOdemeYontemi"], "");
    EXPECT_EQ(list("matrah", "ozelMatrah"),
              Json(R"({"a": [{"bildirimTuru": "KDV_HESAPLAYARAK", "islemTuru": "KDV1_1003", "islemBedeli": "1000",
                              "islemBedelindenDusulecekTutar": "100", "kdvOrani": 0.2},
                             {"bildirimTuru": "KDV_HESAPLAMAKSIZIN", "matrahaDahilOlmayanBedel": "7"},
                             {"bildirimTuru": ""}]})")["a"]
                  .toArray());
    // A deduction without its kind goes with the prefix alone, not as a failure.
    EXPECT_EQ(list("indirimler", "digerIndirimler"),
              Json(R"({"a": [{"indirimTuru": "KDV1_", "indirilecekKdvTutari": "5"}]})")["a"].toArray());
    EXPECT_EQ(list("ekler", "kismiTevkifat"),
              Json(R"({"a": [{"islemTuru": "KDV1_601", "alici": {"vergiKimlikNo": "1234567890", "adiSoyadi": "ALICI"},
                              "faturaVeBenzeriBelge": {"tur": "KDV1_2", "tarih": "2025-03-04", "seriSiraNo": ""},
                              "kdvHaricIslemTutari": "100", "kdvOrani": 0.2, "tevkifatOrani": 0.4,
                              "hesaplananKdv": "0", "tevkifatTutari": "0"}]})")["a"]
                  .toArray());
    EXPECT_EQ(list("ekler", "kdv111")[0].toObject()["borclu"], Json(R"({"kimlik": {"kimlikNo": "123456789"},
                                                                        "adSoyadUnvan": ""})"));
    // An invoice without a date has no member for it in this annex. The annex of the 109 payments
    // above sends an empty text in the same case, so each list has its own form for a date not
    // given.
    EXPECT_FALSE(list("ekler", "kdv111")[0].toObject()["faturaVeBenzeriBelge"].toObject().contains("tarih"));
    const QJsonObject telefon = list("ekler", "yenilenmisCepTelefonu")[0].toObject();
    EXPECT_EQ(telefon["alisBelgesi"]["alici"]["kimlik"]["kimlikTuru"], "PASAPORT_NO");
    EXPECT_EQ(telefon["satisBelgesi"]["satici"]["kimlik"]["kimlikTuru"], "");
    EXPECT_EQ(list("ekler", "sorumluSifatiylaOdenenKdv"),
              Json(R"({"a": [{"odemeTuru": "KDV1_1", "kdvTutari": "5", "donem": "202501202503", "odemeTarihi": "",
                              "belgeNo": ""},
                             {"odemeTuru": "KDV1_3", "kdvTutari": "0", "donem": "", "odemeTarihi": "",
                              "belgeNo": "", "iadeDosyaNo": ""}]})")["a"]
                  .toArray());
    EXPECT_EQ(list("ekler", "devredenKdvdenCikarilanFatura"),
              Json(R"({"a": [{"kimlik": {"kimlikTuru": "TC_KIMLIK_NO", "kimlikNo": "12345678901"},
                              "donem": {"tip": "UC_AYLIK", "yil": 2024, "ay": "OCAK"},
                              "kdvHaricTutar": "0", "kdvTutari": "0"},
                             {"kimlik": {}, "donem": {"tip": "AYLIK", "yil": 2024, "ay": ""},
                              "kdvHaricTutar": "0", "kdvTutari": "0"},
                             {"kimlik": {}, "donem": {"tip": "AYLIK"}, "kdvHaricTutar": "0", "kdvTutari": "5"}]})")["a"]
                  .toArray());
    // The export deliveries take a blank row too, and their two amounts.
    EXPECT_EQ(body["ihracKaydiylaTeslimler"],
              Json(R"({"ihracKaydiylaTeslimlereAitBildirim": [{"islemTuru": "KDV1_", "teslimBedeli": "0",
                                                               "kdvOrani": 0}],
                       "yuklenilenKdv": "12.5", "kdvOdenmeksizinTeminEdilenMalBedeli": "0"})"));
    // No exemption grid has a row in this window, and then the whole section is absent, not sent
    // with empty lists.
    EXPECT_FALSE(body.contains("istisnalar"));
}

TEST(Kdv1Body, TheExemptionsAndAnnexesLeaveOutTheirKindsAndWriteTheirOwnForms)
{
    Window window = March2025("44");
    // Two rows each, of which the first has a kind that the list leaves out: 212 among the partial
    // exemptions and, in the next grid, 328 among the full ones. Only 201 and 301 are expected
    // below.
    window.grids["cxgrdtblvwKismiIstisna"] = {{{"clKisIstIstisnaTuru", "212"}}, {{"clKisIstIstisnaTuru", "201"}}};
    window.grids["cxgrdtblvwTamIstisna"] = {{{"clTamIstIstisnaTuru", "328"}},
                                            {{"clTamIstIstisnaTuru", "301"}, {"clTamIstYuklenilenKDV", Decimal(9)}}};
    // The month of the 107 annex is sent by its name: "03" is MART. The thirteenth has none and
    // gives an empty text, and a year not given is 0.
    window.grids["cxgrdtblvw107KodNumSatir"] = {
        {{"cl107KodNumSatFatDuzAy", "03"}, {"cl107KodNumSatFatDuzenYil", 2024}, {"cl107KodNumSatFatKDV", Decimal(100)}},
        {{"cl107KodNumSatFatDuzAy", "13"}}};
    window.grids["cxgrdtblvwIstBagliTamTev"] = {
        {{"clIstBagTamTevIBTTKUnvan", "ALICI"}, {"clIstBagTamTevIBTTKIslTuru", "801"}}};
    window.grids["cxgrdtblvwTamVeKismiIst"] = {{{"clTamVeKismiIsttvkiIstTuru", "1"}}};
    // The total of the share is given but does not appear in the body, which takes only the number
    // of tickets, and that as a number and not as a text.
    window.grids["cxgrdtblvwTurkHavaKuvGuc"] = {
        {{"clTurkHavaKuvGucSatBilet", 250}, {"clTurkHavaKuvGucTopPay", Decimal(5)}}};
    window.grids["cxgrdtblvwYatTesBelKap"] = {{{"clYatTesBelKapSatVergiKNo", "1234567890"},
                                               {"clYatTesBelKapFatTur", "E-Fatura"},
                                               {"clYatTesBelKapAlMalMik", Decimal::FromDouble(2.5)}}};
    window.grids["cxgrdtblvw3065SayKan13i"] = {{{"cl3065SayKan13iAliciVKNTCKN", "12345678901"},
                                                {"cl3065SayKan13iAliciUyruk", 792},
                                                {"cl3065SayKan13iFatTur", "Kağıt Fatura"}}};
    const QJsonObject body = Body(window);
    const auto list = [&](const char* section, const char* key) { return body[section][key].toArray(); };
    // Parses a bare list, which Json cannot, since that takes an object. Text that is not valid
    // gives an empty array, so a slip in an expected list shows as a difference in the comparison.
    const auto rows = [](const char* text) { return QJsonDocument::fromJson(text).array(); };
    EXPECT_EQ(list("istisnalar", "kismiIstisna"),
              rows(R"([{"istisnaTuru": "KDV1_201", "teslimVeHizmetTutari": "0", "yuklenilenKdv": "0"}])"));
    EXPECT_EQ(list("istisnalar", "tamIstisna"), rows(R"([{"istisnaTuru": "KDV1_301", "teslimVeHizmetTutari": "0",
                                                          "malBedeli": "0", "yuklenilenKdv": "9"}])"));
    EXPECT_EQ(list("ekler", "kdv107"), rows(R"([{"duzenlenmeTarihi": {"duzenlenenAy": "MART", "duzenlenenYil": 2024},
                        "faturalarinToplamKdvTutari": "100", "indirimKonusuYapilanKdvTutari": "0"},
                       {"duzenlenmeTarihi": {"duzenlenenAy": "", "duzenlenenYil": 0},
                        "faturalarinToplamKdvTutari": "0", "indirimKonusuYapilanKdvTutari": "0"}])"));
    // No buyer's number is sent for none, and the kind of transaction goes bare.
    EXPECT_EQ(list("ekler", "istegeBagliTamTevkifatUygulananlar"),
              rows(R"([{"unvan": "ALICI", "faturaVeBenzeriBelge": {"tarih": "", "seriSiraNo": ""}, "islemTuru": "801",
                        "islemTutari": "0", "kdvOrani": 0, "vergi": "0"}])"));
    EXPECT_EQ(list("ekler", "tamVeKismiIstisna")[0].toObject()["bolge"], "KDV1_");
    EXPECT_EQ(list("ekler", "thkKatilmaPayi"), rows(R"([{"satilanBiletAdedi": 250}])"));
    // The investment annex sends its invoice's kind as its text, a quantity as a number and no certificate as 0.
    const QJsonObject yatirim = list("ekler", "yatirimTesvikBelgesiKapsamindakiKdv")[0].toObject();
    EXPECT_EQ(yatirim["alici"]["kimlik"], QJsonObject({{"kimlikTuru", "VERGI_KIMLIK_NO"}, {"kimlikNo", "1234567890"}}));
    EXPECT_EQ(yatirim["satisFaturasi"]["tur"], "KDV1_E-Fatura");
    EXPECT_EQ(yatirim["satilanMal"]["miktar"], 2.5);
    EXPECT_EQ(yatirim["yatirimTesvikBelgesi"]["sayi"], 0);
    // The 13/i annex numbers the invoice's kind, sends a country as its digits and no date for none.
    const QJsonObject satis = list("ekler", "kdv13i")[0].toObject();
    EXPECT_EQ(satis["alici"]["kimlik"]["kimlikTuru"], "TC_KIMLIK_NO");
    // The nationality is a number in the grid and is sent as the text "792". A comparison with the
    // number 792 would fail.
    EXPECT_EQ(satis["alici"]["uyrukKodu"], "792");
    EXPECT_EQ(satis["satisFaturasi"]["tur"], "KDV1_3");
    EXPECT_FALSE(satis["satisFaturasi"].toObject().contains("tarih"));
}

TEST(Kdv1Version45, EachDeductionByRateNamesItsKindFirstAndIsHeldToItsKind)
{
    Window window = March2025Deducting("45");
    // Version 45 adds this column to the rows by rate. It holds the kind of the deduction that the
    // row belongs to, and the base window of the earlier versions does not set it.
    window.grids["cxgrdtblvwBuDonIndKDVDag"][0]["clBuDonIndirKDVDagIndTur"] = "108";
    const QString file = Written(window);
    EXPECT_TRUE(file.contains("<indirilecekKDVOD>\n        <indirimTuru>108</indirimTuru>\n        <oran>20</oran>\n"
                              "        <bedel>300.0</bedel>\n        <KDVTutari>60.0</KDVTutari>\n"))
        << file.toStdString();
    EXPECT_TRUE(file.contains("?>\n<beyanname kodVer=\"KDV1_45\">\n"));
    // Version 44 knows no kind there.
    Window window44 = March2025Deducting("44");
    // The kind 108 also stands in the list of deductions of version 44. The search therefore
    // includes the rate that would follow it in a row by rate, and so looks only at that list.
    EXPECT_FALSE(Written(window44).contains("<indirimTuru>108</indirimTuru>\n        <oran>"));
    const QJsonObject body = Body(window);
    EXPECT_EQ(body["indirimler"]["indirilecekKdvDagilimi"],
              Json(R"({"a": [{"indirimTuru": "KDV1_108", "kdvOrani": 0.2, "kdvTutari": "60"}]})")["a"]);

    using Case = WindowCase;
    // Returns a reference to the first row by rate. The return type is needed, since a copy would
    // take the changes and leave the window as it was.
    const auto dagilim = [](Window& w) -> Row& { return w.grids["cxgrdtblvwBuDonIndKDVDag"][0]; };
    // A row of the deduction carried from the month before, of a reason and, where given, an amount.
    const auto carried = [](const QString& reason, std::optional<Decimal> amount) {
        // Both arguments are captured by value, because the returned function outlives this call.
        // An amount that is not given leaves its cell out altogether, which is not the same as an
        // amount of 0.
        return [reason, amount](Window& w) {
            Row row{{"clOncDonIndKDVIslemTuru", reason}};
            if (amount)
                row["clOncDonIndKDVTut"] = *amount;
            w.grids["cxgrdtblvwOncDonIndKDV"].append(row);
        };
    };
    // In version 45 a purchase invoice taken out has the code 13, where version 44 uses 5. The 200
    // is the VAT of the sample invoice, so that the case with the annex finds equal sums.
    const auto cikarilan = carried("13", Decimal(200));
    // The first two cases are the two directions of one rule: every kind in the rows by rate needs
    // a deduction, and every such deduction needs a row. The code 5 of the older version is
    // refused by its row and its text, and " 6 " is shown trimmed, so the comparison with the list
    // is made without the blanks.
    const Case cases[] = {
        {"a row by rate of kind 110 that no deduction has",
         [&](Window& w) { dagilim(w)["clBuDonIndirKDVDagIndTur"] = "110"; },
         "Bu Döneme Ait İndirilecek KDV Tutarının Oranlara Göre Dağılımı tablosuna bilgi girildi ise İndirimler "
         "Tablosunun İndirim Türü '110' olan satır bilgisi girilmiş olmalıdır."},
        {"a deduction of 110 that no row by rate has",
         [](Window& w) {
             w.grids["cxgrdtblvwDigIndmlr"].append(
                 {{"clDigIndmlrIndrmTuru", "110"}, {"clDigIndmlrIndKdvTut", Decimal(5)}});
         },
         "İndirimler Tablosunda İndirim Türü '110' olan satır bilgisi girildi ise Bu Döneme Ait İndirilecek KDV "
         "Tutarının Oranlara Göre Dağılımı tablosunda da İndirim Türü '110' olan satır bilgisi girilmiş olmalıdır."},
        {"a kuruş between the 108 deduction and its rows by rate",
         [&](Window& w) { dagilim(w)["clBuDonemIndirKDVDagKDVTutari"] = Decimal::FromDouble(59.99); },
         "İndirimler tablosunda İndirim Türü 108 olan satırların vergi toplamı, Bu Döneme Ait İndirilecek KDVnin "
         "Oranlara Göre Dağılımı tablosu KDV tutarları toplamına eşit olmalıdır."},
        {"a purchase invoice taken out without the annex", cikarilan,
         "İndirimler kulakçığı Önceki Dönemden Devreden İndirilecek KDV tablosunda İndirim Türü satırına Fatura Çıkarma "
         "bilgisi girilmişse Ekler kulakçığında yer alan Önceki Dönemden Devreden KDV'den çıkarılan Faturalara İlişkin "
         "Bilgiler tablosunun doldurulması gerekmektedir."},
        {"a purchase invoice taken out with its annex",
         [&](Window& w) {
             cikarilan(w);
             w.grids["cxgrdtblvwOncDonDevKDVCikFatIliBil"] = {CikarilanFatura()};
         },
         ""},
        // Brought from a return of version 44, whose list of reasons has these: the window counts such a row as an
        // addition, and the file would name a reason that its version has not.
        {"an invoice taken out of the kind of version 44", carried("5", Decimal(200)),
         "İndirimler kulakçığı Önceki Dönemden Devreden İndirilecek KDV tablosunda 2. satırdaki İndirim Türü (5) bu "
         "sürümün listesinde yok; listeden bir İndirim Türü seçiniz."},
        {"an invoice added of the kind of version 44", carried(" 6 ", std::nullopt),
         "İndirimler kulakçığı Önceki Dönemden Devreden İndirilecek KDV tablosunda 2. satırdaki İndirim Türü (6) bu "
         "sürümün listesinde yok; listeden bir İndirim Türü seçiniz."},
        {"a sales invoice added, of version 45's own list", carried("14", Decimal(20)), ""},
    };
    for (const Case& test : cases) {
        Window changed = March2025Deducting("45");
        // Set before the case's own change, which may then replace it, as the first case does with
        // 110. After the change it would undo that.
        dagilim(changed)["clBuDonIndirKDVDagIndTur"] = "108";
        test.change(changed);
        const QString written = Written(changed);
        EXPECT_EQ(written.startsWith("<?xml") ? QString() : written, test.message) << test.what;
    }
}

TEST(Kdv1Version45, AContractorsUnitOfMeasureLeftEmptyIsWrittenEmptyAndOnlyAZeroIsAskedFor)
{
    // Steel sheet delivered to a defence contractor, 20,000 exempt under 13/f, complete but for its unit.
    const auto contractor = [](const QString& surum, const std::optional<QString>& unit) {
        // Builds a complete return around one row, so that the unit is the only thing open. The
        // exemption of code 310 is needed too, because the list of 13/f is refused without it.
        Window window = March2025(surum);
        window.grids["cxgrdtblvwTamIstisna"] = {{{"clTamIstIstisnaTuru", "310"},
                                                 {"clTamIstTeslimVeHizmetTut", Decimal(20000)},
                                                 {"clTamIstYuklenilenKDV", Decimal(1000)}}};
        Row row{{"clKdvKan13fMadDuzVergiNo", "6210076890"},
                {"clKdvKan13fMadVerilenTarih", QDate(2025, 3, 2)},
                {"clKdvKan13fMadVerilenSayisi", "2025/15"},
                {"clKdvKan13fMadOnaylananTar", QDate(2025, 3, 5)},
                {"clKdvKan13fMadOnaylananSay", "2025/16"},
                {"clKdvKan13fMadAliciUnvani", "Savunma Yüklenici A.Ş."},
                {"clKdvKan13fMadAliciVergiNo", "4445556667"},
                {"clKdvKan13fMadHizmetSiraNo", "3"},
                {"clKdvKan13fMadHizmetCinsi", "Sac"},
                {"clKdvKan13fMadHizmetMiktari", Decimal(12)},
                {"clKdvKan13fMadFaturaTarihi", QDate(2025, 3, 14)},
                {"clKdvKan13fMadFaturaNo", "ABC2025000000031"},
                {"clKdvKan13fMadFaturaBedeli", Decimal(20000)}};
        // Keeps two states apart: without a value the cell does not exist, and with an empty text
        // it exists and is empty. The cases expect both to be written alike in version 45.
        if (unit)
            row["clKdvKan13fMadHizmetOlcBir"] = *unit;
        window.grids["cxgrdtblvwKdvKan13fMad"] = {row};
        return window;
    };
    const QString asked = "KDV Kanununun 13/f Maddesi Kapsamında Yüklenici Firmalara Yapılan Teslim ve Hizmetlere Ait "
                          "Liste tablosunda 1.satırda  Malın/Hizmetin Ölçü Birimi bilgisi girilmelidir.";
    struct Case {
        const char* surum;
        std::optional<QString> unit;
        QString written; // the unit's element, or what refused the return
    };
    // Version 45 reads the unit as a text: an empty one is written as it is, and only a typed 0 is
    // asked for. Version 44 reads it as a number, in which an empty cell and a 0 are the same and
    // both are refused.
    const Case cases[] = {
        {"45", std::nullopt, "<hizmetOlcuBirimi/>"},
        {"45", "", "<hizmetOlcuBirimi/>"},
        {"45", "102", "<hizmetOlcuBirimi>102</hizmetOlcuBirimi>"},
        {"45", "0", asked},
        // Up to version 44 the unit is a number, an empty one its 0.
        {"44", std::nullopt, asked},
        {"44", "0", asked},
        {"44", "102", "<hizmetOlcuBirimi>102</hizmetOlcuBirimi>"},
    };
    for (const Case& test : cases) {
        Window window = contractor(test.surum, test.unit);
        const QString written = Written(window);
        const std::string what = std::string(test.surum) + " '" + test.unit.value_or("(none)").toStdString() + "'";
        // A refusal is compared with what the case expects, which is an element where the file
        // should have been written. A return that is refused although it should pass thus fails
        // here and shows the message.
        if (!written.startsWith("<?xml")) {
            EXPECT_EQ(written, test.written) << what;
            continue;
        }
        // The unit is looked for between the kind of goods and the quantity. For an expected
        // refusal the text cannot be found in a file, so a return that is written by mistake fails
        // as well.
        EXPECT_TRUE(written.contains("<hizmetCinsi>Sac</hizmetCinsi>\n          " + test.written +
                                     "\n          <hizmetMiktari>12</hizmetMiktari>"))
            << what << "\n"
            << written.toStdString();
    }
}

TEST(Kdv1Version45, AMonthOfSpecialBaseSalesAloneIsRefusedOnlyWhereTheFourTotalsShowAPlainZero)
{
    // Sales under the special base only, nothing deducted: the four totals show what their tables add up to, nothing.
    const auto alone = [](const QString& surum, const QString& shown, const QString& partial) {
        // The special base keeps its row and its own total of 180,00, which is not one of the four
        // that the rule reads. With the only ordinary sale gone, no other table has a row of work.
        Window window = SpecialBase(surum);
        window.grids.remove("cxgrdtblvwTevUyglnmynIslmlr");
        for (const char* total : {"txtTevUyglnmynIslmlrVergiTop", "txtDigIslVergiToplami", "txtDigIndmlrIndTop"})
            window.fields[total] = shown;
        // Given apart from the other three because it is treated differently: this total is
        // trimmed before it is compared with 0, and the others are not.
        window.fields["txtKisTevUygIslmlrVergiTop"] = partial;
        return window;
    };
    const QString refused = "Tevkifat Uygulanmayan İşlemler, Kısmi Tevkifat Uygulanan İşlemler, Diğer İşlemler veya "
                            "İndirimler Tablolarından En Az Birinde Bilgi Bulunmalıdır.";
    const QString main =
        "Tevkifat Uygulanmayan İşlemler, Kısmi Tevkifat Uygulanan İşlemler, Diğer İşlemler,İsteğe Bağlı "
        "Tam Tevkifat Uygulanan İşlemler veya İndirimler, 7440 Sayılı Kanunun 6/2-a maddesi kapsamındaki "
        "işlemler tablolarından en az biri dolu olmalıdır.";
    struct Case {
        const char* surum;
        QString shown;
        QString partial;
        QString message; // empty where the file is written
    };
    // The four totals have to show a plain 0 together for a refusal. One of them as 0,00 or with a
    // blank in front is enough for the return to pass, and so are four empty texts.
    const Case cases[] = {
        {"45", "0,00", "0,00", ""},
        {"45", "", "", ""},
        {"45", "0", " 0 ", refused},
        // Only the partial withholding's total is trimmed.
        {"45", "0", "0,00", ""},
        {"45", " 0", "0", ""},
        // So in every version; up to version 41 the main tables' rule refuses such a month first.
        {"44", "0,00", "0,00", ""},
        {"42", "", "", ""},
        {"42", "0", "0", refused},
        {"41", "0,00", "0,00", main},
    };
    // Each case carries its version, as the answer to the same month changes: version 41 refuses
    // it by the rule on the main tables before the four totals are looked at, and from version 42
    // that rule no longer does.
    for (const Case& test : cases) {
        Window window = alone(test.surum, test.shown, test.partial);
        const QString written = Written(window);
        EXPECT_EQ(written.startsWith("<?xml") ? QString() : written, test.message)
            << test.surum << " '" << test.shown.toStdString() << "' '" << test.partial.toStdString() << "'";
    }
}

TEST(Kdv1XmlWriter, UpToVersion44TheNumberThatNamesNoFileIsReadIntoAnEmptyElementLast)
{
    // The file's name reads both of the taxpayer's numbers back from the file, the tax number first; up to version
    // 44 a number that the taxpayer has not stays there empty, version 45 reads only what was written.
    for (const QString surum : {"37", "38", "39", "40", "41", "42", "43", "44", "45"}) {
        // Whether the version leaves the number that was not given as an empty element. It is used
        // in the expectations for both windows, so a later version that behaves like 45 has to be
        // added to this condition.
        const bool reads = surum != u"45";
        // The May window is used for all versions, although it lacks what version 40 and later ask
        // for. That is possible because the writers get no checks and take the version from their
        // own arguments, not from window.data.
        Window byTaxNumber = May2025();
        TKDV1BeyannamesiXmlHazirla writer(byTaxNumber, VersionOf(surum), VersionOf(surum).KodVer(), {});
        const QString file = QString::fromLatin1(*writer.Build());
        EXPECT_EQ(Children(file, "mukellef").join(' '),
                  QString("vergiNo soyadi adi alanKodu telNo") + (reads ? " tcKimlikNo" : ""))
            << surum.toStdString();
        // The file was returned before the name is asked for below, and it already holds the empty
        // element. The number is therefore read back while Build runs, and asking for the name
        // later changes nothing in the text compared here.
        EXPECT_EQ(file.contains("<tcKimlikNo/>"), reads) << surum.toStdString();
        // Only the beginning of the name is compared, the office and the number. The version's
        // word after it is not the same for all, as version 41 proposes KDV_41.
        EXPECT_TRUE(writer.FileName().startsWith("06257_1234567890_")) << writer.FileName().toStdString();

        Window byCitizenNumber = May2025();
        // The citizen's number is not written in the place of the tax number: it comes after the
        // surname, while the tax number stands first. The empty tax number that is read back comes
        // last, where an element made after the written ones belongs.
        byCitizenNumber.fields["txtVergiKimlikNo"] = "";
        byCitizenNumber.fields["txtTcKimlikNo"] = "12345678901";
        TKDV1BeyannamesiXmlHazirla citizen(byCitizenNumber, VersionOf(surum), VersionOf(surum).KodVer(), {});
        const QString citizenFile = QString::fromLatin1(*citizen.Build());
        EXPECT_EQ(Children(citizenFile, "mukellef").join(' '),
                  QString("soyadi tcKimlikNo adi alanKodu telNo") + (reads ? " vergiNo" : ""))
            << surum.toStdString();
        EXPECT_TRUE(citizen.FileName().startsWith("06257_12345678901_")) << citizen.FileName().toStdString();
    }
}

} // namespace
} // namespace tavelmor
