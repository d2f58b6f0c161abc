#include "core/session/commercial_session.h"
#include "core/session/custom_parameters.h"
#include "core/session/host.h"
#include "core/session/session.h"
#include "declarations/framework/declaration_checks.h"
#include "declarations/framework/declaration_factory.h"
#include "declarations/framework/declaration_source.h"
#include "declarations/framework/sample_head.h"
#include "declarations/framework/xml/xml_node.h"
#include "declarations/framework/xml/xml_writer.h"
#include "platform/errors.h"
#include "platform/turkish_text.h"
#include "platform/widgets/file_dialogs.h"
#include "support/declaration_stub.h"
#include "support/printers.h"
#include "support/web_desktop.h"

#include <QDir>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavelmor {
namespace {

/// A sample declaration's window as the writer sees it.
class Window : public StubDeclaration {
public:
    // Starts as version 1 of the sample family for February 2025 at office 034251. Tests overwrite
    // single members of data afterwards.
    Window()
    {
        ForMonth(TBeyannameTipi::btXXX, "1", 2025, 2, "034251");
        caption = "XXX Beyannamesi";
    }
};

TEST(XmlWriter, TheSampleDeclarationsHeadIsWrittenInTheOrderOfFirstTouch)
{
    Window window;
    // The ticked box yields an empty element and no text. Unticked, further below, it yields no
    // element at all.
    window.fields["chkBeyanEdilecekBilgimYok"] = true;
    const VersionDescriptor descriptor = SampleHead();
    TBeyannameXmlHazirla writer(window, &descriptor);
    EXPECT_EQ(writer.Build(), QByteArray(R"(<?xml version="1.0" encoding="ISO-8859-9"?>
<beyanname kodVer="XXX_1" paraBirimi="TL">
  <beyanimYok/>
  <genel>
    <mukellef>
      <vergiNo/>
    </mukellef>
  </genel>
</beyanname>
)"));
    // The taxpayer's number is empty but keeps its place in the name, hence the two underscores in
    // a row.
    EXPECT_EQ(writer.FileName(), "034251__XXX_1_01022025-28022025");

    window.fields["chkBeyanEdilecekBilgimYok"] = false;
    TBeyannameXmlHazirla unticked(window, &descriptor);
    EXPECT_EQ(unticked.Build(), QByteArray(R"(<?xml version="1.0" encoding="ISO-8859-9"?>
<beyanname kodVer="XXX_1" paraBirimi="TL">
  <genel>
    <mukellef>
      <vergiNo/>
    </mukellef>
  </genel>
</beyanname>
)"));
}

TEST(XmlWriter, EveryHeadWritesANumberNameOrPhoneOfBlanksButNoRegisterNumberOrMailOfBlanks)
{
    // In the head of every version of every family, a submitter's or preparer's number, name or phone typed as blanks
    // alone is given and stands empty, the taxpayer's stands too; a register number or an e-mail of blanks is none.
    const std::pair<const char*, const char*> typed[] = {
        {"mukellef/vergiNo", "1234567890"}, {"mukellef/adi", "  "}, {"hsv/vergiNo", "  "},
        {"duzenleyen/telNo", "   "},        {"ticSicilNo", " "},    {"eposta", "  "}};
    // Counts the heads that were really checked, so that the loop cannot pass by skipping them.
    int heads = 0;
    for (int tipi = 0; tipi < kBeyannameTipiCount; ++tipi) {
        for (const DeclarationVersion* version : DeclarationVersion::Of(TBeyannameTipi(tipi))) {
            Window window;
            VersionDescriptor head;
            head.tipi = version->Tipi();
            head.surum = version->Surum();
            // Only the rows of the three persons are taken over, so no other part of a version has
            // to be filled for this test.
            for (const XmlRow& row : version->Descriptor().xml) {
                if (!row.path.startsWith(u"genel/mukellef") && !row.path.startsWith(u"genel/hsv") &&
                    !row.path.startsWith(u"genel/duzenleyen"))
                    continue;
                head.xml.Add(row);
                // The slash in front makes the match begin at a whole path step: "/mukellef/adi"
                // fits "genel/mukellef/adi". The control to fill is then named by the row's
                // source, which may differ between versions.
                for (const auto& [element, text] : typed) {
                    if (row.path.endsWith(QString("/") + element))
                        window.fields[row.source] = QString(text);
                }
            }
            // The pattern for hsv below needs this row, so a head without it cannot be judged.
            if (!head.xml.Find("genel/hsv/vergiNo"))
                continue;
            ++heads;
            window.ForMonth(head.tipi, head.surum, 2025, 2, "034251");
            // Latin-1 is enough for reading the bytes, since the patterns below are plain ASCII.
            const QString file = QString::fromLatin1(*TBeyannameXmlHazirla(window, &head).Build());
            const std::string name = QString("%1 %2\n%3").arg(tipi).arg(head.surum, file).toStdString();
            // The tag is left open to match both <adi/> and <adi>.
            EXPECT_TRUE(file.contains("<adi")) << name;
            // The pattern allows attributes on hsv but no other child, so an element from a row
            // with nothing filled in would break it.
            EXPECT_TRUE(file.contains(QRegularExpression(R"(<hsv[^>]*>\s*<vergiNo/>\s*</hsv>)"))) << name;
            if (head.xml.Find("genel/duzenleyen/telNo"))
                EXPECT_TRUE(file.contains(QRegularExpression(R"(<duzenleyen>\s*<telNo/>\s*</duzenleyen>)"))) << name;
            EXPECT_FALSE(file.contains("ticSicilNo")) << name;
            EXPECT_FALSE(file.contains("eposta")) << name;
        }
    }
    EXPECT_GE(heads, 20);
}

TEST(XmlWriter, RowsRepeatForAGridsRowsAndFormatTheirValues)
{
    Window window;
    // Period kind 1 with months 1 to 3 is a quarter: it gives "3aylik" and the end date 31032025.
    window.data.DonemTipi = 1;
    window.data.BasAy = 1;
    window.data.BitAy = 3;
    // The amount is typed in Turkish notation, with a point for thousands and a comma for
    // decimals: "1.234,5" is written as 1234.5.
    window.fields = {
        {"txtUnvan", "Şeker & Çay A.Ş. €"}, {"txtVergiNo", "1234567890"}, {"txtIndirim", "1.234,5"}, {"txtBos", ""}};
    // As a double the sum is slightly above 0.3, and the file must still say 0.3. The second row
    // has no clTarih, so its IfFilled date is left out.
    window.grids["grdSatirlar"] = {{{"clMatrah", Decimal(1500)}, {"clOran", 18}, {"clTarih", QDate(2025, 3, 5)}},
                                   {{"clMatrah", 0.1 + 0.2}, {"clOran", 8}}};
    VersionDescriptor descriptor;
    descriptor.tipi = TBeyannameTipi::btKDV1;
    // A source with "$" is a fact of the declaration, one with "=" is a fixed text, and others
    // name a control. A path ending in "[]" is repeated for each row of its grid, and the sources
    // below it name columns. grdYok is missing from the window, so its IfFilled row and the row
    // below it write nothing.
    descriptor.xml = {
        {.path = "@kodVer", .source = "$kodVer"},
        {.path = "genel/idari/vdKodu", .source = "$vdKodu"},
        {.path = "genel/idari/donem/tip", .source = "$donemTipi"},
        {.path = "genel/idari/donem/yil", .source = "$yil", .format = ValueFormat::Integer},
        {.path = "genel/idari/donem/bitis", .source = "$bitis", .format = ValueFormat::Date},
        {.path = "genel/mukellef/vergiNo", .source = "txtVergiNo"},
        {.path = "genel/mukellef/adi", .source = "txtUnvan"},
        {.path = "genel/hsv/@sifat", .source = "=kendisi"},
        {.path = "ozel/satirlar/satir[]", .source = "grdSatirlar"},
        {.path = "ozel/satirlar/satir[]/matrah", .source = "clMatrah", .format = ValueFormat::Amount},
        {.path = "ozel/satirlar/satir[]/oran", .source = "clOran", .format = ValueFormat::Integer},
        {.path = "ozel/satirlar/satir[]/tarih",
         .source = "clTarih",
         .format = ValueFormat::Date,
         .presence = Presence::IfFilled},
        {.path = "ozel/bos", .source = "txtBos", .presence = Presence::IfFilled},
        {.path = "ozel/indirim", .source = "txtIndirim", .format = ValueFormat::Amount},
        {.path = "ozel/yok[]", .source = "grdYok", .presence = Presence::IfFilled},
        {.path = "ozel/yok[]/a", .source = "clA"},
    };
    // The code and the file name take family and version from the window, so both are moved from
    // the sample to KDV1 version 37.
    window.data.BeyannameTipi = TBeyannameTipi::btKDV1;
    window.data.Surum = "37";
    TBeyannameXmlHazirla writer(window, &descriptor);
    const std::optional<QByteArray> file = writer.Build();
    ASSERT_TRUE(file);
    // The expected text is converted to the file's encoding, as the source holds it in UTF-8.
    EXPECT_EQ(*file, InLatin5(R"(<?xml version="1.0" encoding="ISO-8859-9"?>
<beyanname kodVer="KDV1_37">
  <genel>
    <idari>
      <vdKodu>034251</vdKodu>
      <donem>
        <tip>3aylik</tip>
        <yil>2025</yil>
        <bitis>31032025</bitis>
      </donem>
    </idari>
    <mukellef>
      <vergiNo>1234567890</vergiNo>
      <adi>Şeker &amp; Çay A.Ş. €</adi>
    </mukellef>
    <hsv sifat="kendisi"/>
  </genel>
  <ozel>
    <satirlar>
      <satir>
        <matrah>1500.0</matrah>
        <oran>18</oran>
        <tarih>05032025</tarih>
      </satir>
      <satir>
        <matrah>0.3</matrah>
        <oran>8</oran>
      </satir>
    </satirlar>
    <indirim>1234.5</indirim>
  </ozel>
</beyanname>
)"));
    // Looks at the raw bytes, apart from the converter used above. Ş is DE and Ç is C7 in
    // ISO-8859-9; the euro sign has no place there and becomes the reference &#8364;. The literals
    // are split because "e" and "a" are hex digits and would be drawn into the escapes.
    EXPECT_TRUE(file->contains("\xDE"
                               "eker &amp; \xC7"
                               "ay A.\xDE. &#8364;"))
        << file->constData();
    EXPECT_EQ(writer.FileName(), "034251_1234567890_KDV1_37_01012025-31032025");
}

TEST(XmlWriter, ARootNamesItsSchemaBeforeItsVersion)
{
    Window window;
    VersionDescriptor descriptor;
    // A path that begins with "@" sets an attribute on the root. Attributes stand in the order of
    // their rows, and with no element below it the root closes itself.
    descriptor.xml = {
        {.path = "@xmlns:xsi", .source = "=http://www.w3.org/2001/XMLSchema-instance"},
        {.path = "@xsi:noNamespaceSchemaLocation", .source = "=KDV1_37.xsd"},
        {.path = "@kodVer", .source = "$kodVer"},
    };
    TBeyannameXmlHazirla writer(window, &descriptor);
    EXPECT_EQ(writer.Build(), QByteArray(R"(<?xml version="1.0" encoding="ISO-8859-9"?>
<beyanname xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xsi:noNamespaceSchemaLocation="KDV1_37.xsd" kodVer="XXX_1"/>
)"));
}

TEST(XmlWriter, ARowOfAFactTheWriterDoesNotKnowIsAFaultOfTheTable)
{
    Window window;
    VersionDescriptor descriptor;
    // An unknown "$" name must not pass for an empty value, or a slip in the table would show only
    // in the finished file.
    descriptor.xml = {{.path = "genel/idari/vdKodu", .source = "$vergiDairesi"}};
    EXPECT_THROW(TBeyannameXmlHazirla(window, &descriptor).Build(), EDescriptorKey);
}

TEST(XmlWriter, AFileThatWouldLoseCharactersIsNotWrittenShort)
{
    XmlDocument document("beyanname");
    // Tab and line feed are the control characters beside carriage return that XML 1.0 allows, so
    // they are kept as typed.
    document.Root().Child("genel").SetChildText("adi", "Kara\tLojistik\nA.\u015E.");
    EXPECT_TRUE(document.ToBytes().contains("Kara\tLojistik\nA.\xDE."));

    QTemporaryDir folder;
    const QString path = folder.filePath("beyanname.xml");
    // Control characters such as 01 and 1F cannot stand in XML 1.0 even as references. For an
    // attribute the message names the element that carries it, so a bad kodVer is reported as
    // beyanname.
    const struct {
        QString element;
        std::function<void(XmlNode&)> fill;
    } losses[] = {
        {"unvan", [](XmlNode& root) { root.Child("genel").SetChildText("unvan", "Kara\x01 Lojistik"); }},
        {"beyanname", [](XmlNode& root) { root.SetAttribute("kodVer", "XXX\x1F_1"); }},
    };
    for (const auto& loss : losses) {
        XmlDocument document("beyanname");
        loss.fill(document.Root());
        try {
            document.SaveToFile(path);
            ADD_FAILURE() << "written: " << loss.element.toStdString();
        } catch (const Exception& error) {
            EXPECT_EQ(QString::fromUtf8(error.what()), Message(9748).Format(loss.element).Text());
        }
        // The refusal comes before the file is opened or leaves nothing behind; in either case no
        // shortened file may stand under the name.
        EXPECT_FALSE(QFile::exists(path));
    }
}

TEST(XmlWriter, AmountsAndDatesAsTheFileWantsThem)
{
    // At least one decimal is written, so 1500 becomes "1500.0", and an empty or unreadable value
    // becomes "0.0". In a text the point groups thousands and is dropped: "1234.56" gives
    // 123456.0, while the number 1234.5 keeps its fraction.
    const struct {
        Variant value;
        const char* text;
    } amounts[] = {
        {Variant(), "0.0"},   {"", "0.0"},    {"abc", "0.0"},          {Decimal(1500), "1500.0"},
        {1234.5, "1234.5"},   {-0.5, "-0.5"}, {"1.234,56", "1234.56"}, {"1234.56", "123456.0"},
        {-12.75_d, "-12.75"}, {0, "0.0"},
    };
    for (const auto& amount : amounts)
        EXPECT_EQ(TBeyannameXmlHazirla::VariantToXmlTutar(amount.value), amount.text) << amount.value;
    // Blanks around the text do not count.
    EXPECT_EQ(TBeyannameXmlHazirla::TextToXmlTutar(" 1.234,56 "), "1234.56");
    EXPECT_EQ(TBeyannameXmlHazirla::XmlTarihFormat(QDate(2024, 3, 5)), "05032024");
}

TEST(DeclarationChecks, TheFirstBrokenRowNamesItsMessageItsFieldAndItsRow)
{
    Window window;
    // The first number has eleven digits once its points and dash are left out, which satisfies
    // the identity pair.
    window.fields = {
        {"txtTutar", "1.500,00"}, {"txtBos", ""}, {"txtTckn", "123.456.789-01"}, {"txtVkn", ""}, {"txtAd", "Deniz"}};
    // Rows count from 0. A1 stands in rows 0 and 2, and the repeat is the one reported. Tax
    // exceeds base in row 1, 600 over 500, and the date there lies outside February.
    window.grids["grd"] = {
        {{"clNo", "A1"}, {"clMatrah", Decimal(1000)}, {"clVergi", Decimal(180)}, {"clTarih", QDate(2025, 2, 10)}},
        {{"clNo", "A2"}, {"clMatrah", Decimal(500)}, {"clVergi", Decimal(600)}, {"clTarih", QDate(2025, 3, 1)}},
        {{"clNo", "A1"}, {"clMatrah", Variant()}, {"clVergi", Decimal(1)}}};
    const Message message{3490};
    // The bases add up to 1000 + 500 + nothing = 1500, equal to txtTutar. The taxes give 180 + 600
    // + 1 = 781, which fails with row -1 because no single row is at fault. An empty text passes a
    // length check; only Required objects to it.
    const struct {
        CheckRow check;
        // Unless the check sets its own focus, this is the field's name or the grid's name without
        // the column.
        const char* failure; // "focus:row", empty when the check holds
    } cases[] = {
        {{.kind = CheckRow::Required, .target = "txtAd"}, ""},
        {{.kind = CheckRow::Required, .target = "txtBos"}, "txtBos:-1"},
        {{.kind = CheckRow::Required, .target = "grd.clMatrah", .focus = "grdOdak"}, "grdOdak:2"},
        {{.kind = CheckRow::Length, .target = "txtAd", .minimum = 2, .maximum = 5}, ""},
        {{.kind = CheckRow::Length, .target = "txtAd", .minimum = 6}, "txtAd:-1"},
        {{.kind = CheckRow::Length, .target = "txtBos", .minimum = 6}, ""},
        {{.kind = CheckRow::IdentityPair, .target = "txtTckn", .other = "txtVkn"}, ""},
        {{.kind = CheckRow::IdentityPair, .target = "txtVkn", .other = "txtBos"}, "txtVkn:-1"},
        {{.kind = CheckRow::IdentityPair, .target = "txtTckn", .other = "txtAd"}, ""},
        {{.kind = CheckRow::UniqueColumn, .target = "grd.clNo"}, "grd:2"},
        {{.kind = CheckRow::ColumnComparison,
          .target = "grd.clVergi",
          .other = "grd.clMatrah",
          .comparison = CheckRow::NotAbove},
         "grd:1"},
        {{.kind = CheckRow::ColumnComparison,
          .target = "grd.clVergi",
          .other = "grd.clMatrah",
          .comparison = CheckRow::Above},
         "grd:0"},
        {{.kind = CheckRow::SumEqualsField, .target = "grd.clMatrah", .other = "txtTutar"}, ""},
        {{.kind = CheckRow::SumEqualsField, .target = "grd.clVergi", .other = "txtTutar"}, "grd:-1"},
        {{.kind = CheckRow::PeriodRange, .target = "grd.clTarih"}, "grd:1"},
    };
    for (const auto& each : cases) {
        CheckRow check = each.check;
        check.id = "kural";
        check.message = message;
        // Each check runs in a list of its own, so an earlier broken row cannot hide its result.
        const std::optional<CheckFailure> failure = FirstBrokenCheck(window, RowList<CheckRow>{check});
        const QString seen = failure ? QString("%1:%2").arg(failure->focus).arg(failure->row) : QString();
        EXPECT_EQ(seen, each.failure) << int(check.kind) << " " << qPrintable(check.target);
        if (failure)
            EXPECT_EQ(failure->message.Source(), message);
    }
}

TEST(DeclarationChecks, ABrokenRowOfTheVersionWritesNoFile)
{
    Window window;
    VersionDescriptor descriptor = SampleHead();
    descriptor.checks = {{.id = "ad", .kind = CheckRow::Required, .target = "txtAd", .message = Message(3490)}};
    TBeyannameXmlHazirla writer(window, &descriptor);
    // The window has told the failure by now, so EAbort only ends the run and gives no second
    // message.
    EXPECT_THROW(writer.Build(), EAbort);
    EXPECT_EQ(window.focused, "txtAd:-1");
    EXPECT_EQ(window.errors.size(), 1);
    window.fields["txtAd"] = "Deniz";
    // The checks run again on each Build, so the same writer succeeds once the field is filled.
    EXPECT_TRUE(writer.Build());
}

/// What the writer asks of the window, as the period and the period words.
class Probe : public TBeyannameXmlHazirla {
public:
    using TBeyannameXmlHazirla::GetDonem;
    using TBeyannameXmlHazirla::GetDonemTipi;
    using TBeyannameXmlHazirla::GetDosyaAdi;
    using TBeyannameXmlHazirla::IsTarihInDonem;
    using TBeyannameXmlHazirla::TBeyannameXmlHazirla;

    /// A fill that fails as a conversion would.
    bool failFill = false;

protected:
    // This is where the probe fills its document. The base runs first and the root gets its code
    // after it, which gives the short <beyanname kodVer="XXX_1"/> that the tests below expect. The
    // proposed file name is set last, so a failing fill never reaches it.
    void SetEncoding() override
    {
        TBeyannameXmlHazirla::SetEncoding();
        Root().SetKodVer("XXX_1");
        if (failFill)
            throw EConvertError(Caption("'abc' bir sayı değil"));
        FXmlName = "dosya";
    }
};

TEST(XmlWriter, ThePeriodOfTheDeclaration)
{
    Window window;
    window.data.BasYil = window.data.BitYil = 2024;
    window.data.BasAy = window.data.BitAy = 3;
    // The writer keeps looking at the window's data, so the changes further down take effect
    // without a new writer.
    Probe monthly(window);
    EXPECT_EQ(monthly.GetDonemTipi(), "aylik");
    EXPECT_TRUE(monthly.IsTarihInDonem(QDate(2024, 3, 31)));
    EXPECT_FALSE(monthly.IsTarihInDonem(QDate(2024, 4, 1)));
    EXPECT_FALSE(monthly.IsTarihInDonem(QDate(2023, 3, 15)));

    window.data.DonemTipi = 1;
    // BitAy is still 3 here. The quarter is reckoned from its first month alone, so 10 runs from
    // October to the end of December.
    window.data.BasAy = 10;
    EXPECT_EQ(monthly.GetDonemTipi(), "3aylik");
    EXPECT_TRUE(monthly.IsTarihInDonem(QDate(2024, 12, 31)));
    EXPECT_FALSE(monthly.IsTarihInDonem(QDate(2024, 9, 30)));

    // The family overrides the period kind: the word changes to "geciciozel" and 1 October, inside
    // the quarter a moment ago, is no longer in the period.
    window.data.BeyannameTipi = TBeyannameTipi::btGeciciVergi;
    EXPECT_EQ(monthly.GetDonemTipi(), "geciciozel");
    EXPECT_FALSE(monthly.IsTarihInDonem(QDate(2024, 10, 1)));
    // Period 4 is given as 0, while 2 is given back unchanged.
    window.data.Donem = 4;
    EXPECT_EQ(monthly.GetDonem(0), 0);
    window.data.Donem = 2;
    EXPECT_EQ(monthly.GetDonem(0), 2);

    window.data.BasAy = window.data.BitAy = 2;
    EXPECT_EQ(monthly.GetDosyaAdi("C", "N"), "034251_N_C_01022024-28022024");
}

TEST(XmlWriter, TheProposedNameIsAPlainFileNameWhateverTheNumberHolds)
{
    Window window;
    window.data.BasYil = window.data.BitYil = 2024;
    window.data.BasAy = window.data.BitAy = 2;
    Probe probe(window);
    // Each character that a file name cannot hold on Windows becomes one underscore, so the length
    // stays the same. Points are kept: "../../etc" turns into ".._.._etc", with no separator left
    // to make it a path.
    const struct {
        QString number;
        QString name;
    } cases[]{
        {"12/34", "034251_12_34_C_01022024-28022024"},
        {"../../etc", "034251_.._.._etc_C_01022024-28022024"},
        {R"(a\b:c*d?e"f<g>h|i)", "034251_a_b_c_d_e_f_g_h_i_C_01022024-28022024"},
    };
    for (const auto& [number, name] : cases)
        EXPECT_EQ(probe.GetDosyaAdi("C", number), name) << number.toStdString();
}

// Replaces the file dialog by a function that notes what was asked and returns the prepared
// answer. An empty answer stands for a cancelled dialog, which is also what a test gets that sets
// none.
class XmlProcess : public testing::Test {
protected:
    XmlProcess()
    {
        SetFilePresenter([this](const FileRequest& request) {
            asked << request.Title + "|" + request.FileName + "|" + request.Filter;
            return answer;
        });
    }
    // The presenter holds a pointer to this fixture and would outlive it, so it has to be taken
    // back here.
    ~XmlProcess() override { SetFilePresenter({}); }

    // Lists the top of the folder only; files in folders below it are not seen.
    QStringList Files() const { return QDir(folder.path()).entryList(QDir::Files); }

    QTemporaryDir folder;
    QString answer;
    QStringList asked;
    Window window;
};

TEST_F(XmlProcess, SavesWhereTheUserSaysOrNowhere)
{
    answer = folder.filePath("dosya.xml");
    Probe writer(window);
    writer.Process();
    // The list is compared as a whole, so this also shows that the dialog came up just once. The
    // last bar belongs to the filter itself.
    EXPECT_EQ(asked, QStringList("XXX Beyannamesi için saklanacak dosya adını giriniz.|dosya|xml files (*.xml)|*.xml"));
    EXPECT_EQ(ReadFileBytes(answer), QByteArray(R"(<?xml version="1.0" encoding="ISO-8859-9"?>
<beyanname kodVer="XXX_1"/>
)"));

    // Cancelled: nothing is written; the next run starts with a new document.
    QFile::remove(answer);
    answer.clear();
    writer.Process();
    EXPECT_TRUE(Files().isEmpty());
    // Cancelling is a normal end: no exception and no message.
    EXPECT_TRUE(window.errors.isEmpty());
}

// On a web-style desktop the saved file is handed to the host, which brings it to the user's side; a cancelled or
// failed save hands nothing.
TEST_F(XmlProcess, OnTheWebDesktopTheSavedFileIsHandedToTheHost)
{
    WebDesktop host;

    answer = folder.filePath("Mart dosyaları/dosya.xml");
    // The folder name has a blank and a Turkish letter, which must reach the host unchanged.
    QDir(folder.path()).mkdir("Mart dosyaları");
    // The old content is far longer than the new document, so a file written over without being
    // cut would show a tail of x.
    WriteFileBytes(answer, QByteArray(500, 'x'));
    Probe writer(window);
    writer.Process();
    ASSERT_EQ(host.actions.size(), 1);
    EXPECT_EQ(host.actions[0].WebActionType, webActionDownload);
    EXPECT_EQ(host.actions[0].LocalFileName, answer);
    // A file that stood under the name is replaced whole.
    EXPECT_EQ(ReadFileBytes(answer), QByteArray(R"(<?xml version="1.0" encoding="ISO-8859-9"?>
<beyanname kodVer="XXX_1"/>
)"));

    answer.clear();
    writer.Process();
    // The folder "yok" was never made, so the name is accepted but the save fails.
    answer = folder.filePath("yok/dosya.xml");
    EXPECT_THROW(writer.Process(), EAbort);
    // One error after three runs: neither the successful nor the cancelled one has told any.
    ASSERT_EQ(window.errors.size(), 1);
    EXPECT_TRUE(window.errors[0].startsWith("XXX Beyannamesi hazırlanırken hata oluştu.\n"))
        << window.errors[0].toStdString();
    // Still the action of the first save.
    EXPECT_EQ(host.actions.size(), 1);
}

TEST_F(XmlProcess, TheDialogNamesTheDeclarationOnceWhateverItsWindowIsCalled)
{
    // The windows' captions, and a version's code as a writer may put it in their place.
    const std::pair<QString, QString> cases[] = {
        {"Katma Değer Vergisi Beyannamesi (KDV1)", "Katma Değer Vergisi Beyannamesi (KDV1) için"},
        {"Muhtasar ve Prim Hizmet Beyannamesi (İkinci Tür)", "Muhtasar ve Prim Hizmet Beyannamesi (İkinci Tür) için"},
        {"İşyeri Bilgili Muhtasar Beyanname", "İşyeri Bilgili Muhtasar Beyanname için"},
        {"KDV2_16", "KDV2_16 beyannamesi için"},
    };
    // A caption that already speaks of a Beyanname only gets "için" behind it; a bare code such as
    // KDV2_16 gets "beyannamesi" as well. No answer is set, so each run ends at the dialog and
    // only the title counts.
    for (const auto& [caption, title] : cases) {
        window.caption = caption;
        asked.clear();
        Probe writer(window);
        writer.Process();
        EXPECT_EQ(asked, QStringList(title + " saklanacak dosya adını giriniz.|dosya|xml files (*.xml)|*.xml"))
            << caption.toStdString();
    }
}

TEST_F(XmlProcess, ARefusingCheckStopsTheFileBeforeItIsFilled)
{
    answer = folder.filePath("dosya.xml");
    // A refusal ends Process quietly, without an exception. The answer is set beforehand, so an
    // empty folder proves that the dialog was not reached.
    window.refuses = true;
    Probe writer(window);
    writer.Process();
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_TRUE(Files().isEmpty());

    // The form's own checks end with a warning: it is told once, as the failure of the declaration's file.
    window.refuses = false;
    window.warning = Message(3490);
    // A warning takes the other way out: it is caught, told under the heading of the declaration's
    // file and replaced by EAbort.
    EXPECT_THROW(writer.Process(), EAbort);
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_TRUE(Files().isEmpty());
    EXPECT_EQ(window.errors, QStringList("XXX Beyannamesi hazırlanırken hata oluştu.\n" + Message(3490).Text()));
}

TEST_F(XmlProcess, AFailingFillIsToldOnceAsTheFailureOfTheDeclarationsFile)
{
    answer = folder.filePath("dosya.xml");
    Probe writer(window);
    // The exception now comes from within SetEncoding, after the window's checks and before the
    // dialog.
    writer.failFill = true;
    EXPECT_THROW(writer.Process(), EAbort);
    // The heading line is followed by the text of the conversion error. Comparing the whole list
    // shows that it was told once.
    EXPECT_EQ(window.errors, QStringList("XXX Beyannamesi hazırlanırken hata oluştu.\n'abc' bir sayı değil"));
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_TRUE(Files().isEmpty());
}

// A text that the file cannot hold is told before the file's name is asked, naming where it was typed: a field as its
// window shows it, else by the version's caption, a cell by its table, row and column; what no field holds, by its
// element.
TEST_F(XmlProcess, ATextThatTheFileCannotHoldIsToldBeforeTheNameIsAsked)
{
    class Placed : public Window {
    public:
        // Only one control gets words of the window's own. For the others the empty text sends the
        // writer on to the version's caption.
        QString FieldPlace(const QString& control) const override
        {
            return control == "txtSoyadi" ? "«Kimlik» bölümündeki «Soyadı»" : QString();
        }
    };
    VersionDescriptor descriptor;
    // txtDipnot has a caption here. txtAdi has no field row at all, so the message can only show
    // the control's name.
    descriptor.fields = {{.control = "txtDipnot", .caption = Message(3692)}};
    descriptor.grids = {
        {.name = "grdOrtaklar", .columns = {{.name = "clUnvan", .caption = Message(3216)}}, .caption = Message(3690)}};
    descriptor.xml = {
        {.path = "genel/mukellef/soyadi", .source = "txtSoyadi"},
        {.path = "genel/mukellef/adi", .source = "txtAdi"},
        {.path = "ozel/dipnot", .source = "txtDipnot"},
        {.path = "ozel/ortaklar/ortak[]", .source = "grdOrtaklar"},
        {.path = "ozel/ortaklar/ortak[]/unvan", .source = "clUnvan"},
    };
    const QString grid = Message(3690).Text();
    // Each case spoils the window with a character that XML 1.0 does not allow; U+FFFF is one as
    // well as the control characters. The user reads rows from 1 and the focus counts them from 0:
    // the second row is "2. satır" in the message and "grdOrtaklar:1:clUnvan" in the focus.
    const struct {
        const char* what;
        std::function<void(Placed&)> spoil;
        QString place;
        // Where the user is taken.
        const char* focused;
    } losses[] = {
        {"the window's words", [](Placed& w) { w.fields["txtSoyadi"] = "Kara\x01"; }, "«Kimlik» bölümündeki «Soyadı»",
         "txtSoyadi:-1"},
        {"the version's caption", [](Placed& w) { w.fields["txtDipnot"] = "not\x0B"; }, "«Dipnot»", "txtDipnot:-1"},
        {"no caption", [](Placed& w) { w.fields["txtAdi"] = "Ay\uFFFF"; }, "txtAdi", "txtAdi:-1"},
        {"a cell", [](Placed& w) { w.grids["grdOrtaklar"][1]["clUnvan"] = "Beta\x02"; },
         QString("«%1» tablosunun 2. satırındaki «Unvan»").arg(grid), "grdOrtaklar:1:clUnvan"},
        {"the first of two",
         [](Placed& w) {
             // Two texts are bad, and the one whose row comes first in the descriptor is told:
             // ozel/dipnot stands before the partners.
             w.fields["txtDipnot"] = "not\x0B";
             w.grids["grdOrtaklar"][0]["clUnvan"] = "Alfa\x02";
         },
         "«Dipnot»", "txtDipnot:-1"},
    };
    answer = folder.filePath("dosya.xml");
    for (const auto& loss : losses) {
        SCOPED_TRACE(loss.what);
        Placed placed;
        // The rows must be there before spoil runs, since it reaches into rows 0 and 1 by index.
        placed.grids["grdOrtaklar"] = {{{"clUnvan", "Alfa"}}, {{"clUnvan", "Beta"}}};
        loss.spoil(placed);
        asked.clear();
        TBeyannameXmlHazirla writer(placed, &descriptor);
        try {
            writer.Process();
            // Reached only if Process returns, which would mean the character was accepted.
            ADD_FAILURE() << "written";
        } catch (const EKovrelWarning& error) {
            EXPECT_EQ(error.Message, Message(9748).Format(loss.place).Text());
        }
        // The user is also taken to the spot, for a cell with its row and column.
        EXPECT_EQ(placed.focused, loss.focused);
        EXPECT_TRUE(asked.isEmpty());
        EXPECT_TRUE(Files().isEmpty());
    }

    // A fixed text of the version is no field's: its element is named.
    descriptor.xml = {{.path = "ozel/kod", .source = "=A\x02"}};
    Placed plain;
    try {
        // Build alone raises the same warning, so the text is refused while the document is made
        // and not when it is saved.
        TBeyannameXmlHazirla(plain, &descriptor).Build();
        ADD_FAILURE() << "written";
    } catch (const EKovrelWarning& error) {
        EXPECT_EQ(error.Message, Message(9748).Format("kod").Text());
    }
}

} // namespace
} // namespace tavelmor
