/*
 * Checks how the tourism share is calculated, how its declaration is written to a file, and which
 * rule stops it first. The calculation is tested directly through two functions, and the fixture
 * uses one of them to fill the share of its grid rows. The other tests take a May2025 stub that
 * passes the checks, alter its fields or grids, and run it through Build. A refused declaration
 * gives an empty file there, with the message and the focused row left in the stub, which
 * FirstBroken reads back.
 */
#include "declarations/framework/declaration_factory.h"
#include "declarations/tourism/tourism_activities.h"
#include "declarations/tourism/tourism_rows.h"
#include "declarations/tourism/tourism_xml_writer.h"
#include "platform/errors.h"
#include "support/declaration_stub.h"
#include "support/file_text.h"
#include "support/printers.h"

#include <gtest/gtest.h>

namespace tavelmor {
namespace {

using namespace turizm;

TEST(TourismActivities, EachActivityOwesItsRateAndAReducedOneHalfOfItsOwn)
{
    // The names are matched regardless of case and of blanks around them, as the second entry
    // shows. An activity missing from the full-rate list gives a zero rate instead of an error,
    // and that includes winter tourism, which is known as a reduced activity.
    const std::tuple<const char*, Decimal> rates[] = {
        {"Bileşik Tesisler ile Konaklama Tesisleri İşletmeleri", 0.5_d},
        {" seyahat acentaları işletmeleri ", 0.05_d},
        {"Havalimanı ve Terminal İşletmeleri", 0.2_d},
        {"Kış Turizmi Tesisi İşletmeleri", Decimal()},
        {"", Decimal()},
    };
    for (const auto& [activity, rate] : rates)
        EXPECT_EQ(TurizmPayOrani(activity), rate) << activity;
    // Rates are percentages of sales and rent together: (1000 + 200) × 0.5 / 100 = 6. The last
    // argument halves the result, so the same amounts in a reduced row owe 3. A negative base is
    // not cut off at zero: -1000 at 0.2 gives -2.
    EXPECT_EQ(HesaplananTurizmPayi(1000, 200, 0.5_d, false), Decimal(6));
    EXPECT_EQ(HesaplananTurizmPayi(1000, 0, 0.05_d, false), 0.5_d);
    EXPECT_EQ(HesaplananTurizmPayi(1000, 200, kIndirimliPayOrani, true), Decimal(3));
    EXPECT_EQ(HesaplananTurizmPayi(-1000, 0, 0.2_d, false), Decimal(-2));
}

/// A declaration of May 2025 as the window leaves it for its writer: an accommodation business's 1,000,000.
class May2025 : public StubDeclaration {
public:
    May2025()
    {
        // The month set here also limits the business documents: in the checks below, one dated 31
        // May passes and one dated 1 June is refused.
        ForMonth(TBeyannameTipi::btTurizmKatkiPayi, "3", 2025, 5, "034251");
        // The totals are texts as a window shows them and agree with the single grid row:
        // 1,000,000 at 0.5 percent is 5,000. They are fixed, so a test that replaces the grids
        // does not change them. No tax number is given, which is why the expected head has an
        // empty vergiNo and the file name uses the citizen number.
        fields = {
            {"txtTcKimlikNo", "12345678901"},
            {"txtSoyadi", "ORNEK"},
            {"txtAdi", "TURIZM"},
            {"rgDuzenlemeHSV", "1"},
            {"txtDuzenlemeTCKimlikNo", "12345678901"},
            {"txtDuzenlemeSoyadi", "ORNEK"},
            {"txtBynDuzTCKimlikNo", "10987654321"},
            {"txtBynDuzSoyadi", "MUSAVIR"},
            {"chkBeyanEdilecekBilgimYok", false},
            {FaaliyetTutar, "1.000.000,00"},
            {FaaliyetKira, "0,00"},
            {FaaliyetPay, "5.000,00"},
            {GenelTutar, "1.000.000,00"},
            {GenelKira, "0,00"},
            {GenelPay, "5.000,00"},
            {Matrah, "1.000.000,00"},
            {HesaplananPay, "5.000,00"},
            {OdenecekPay, "5.000,00"},
        };
        // This one row has sales and a rent of zero, which satisfies the rule that exactly one of
        // the two amounts differs from zero. Many of the cases below break it by changing a single
        // cell.
        grids[Faaliyet] = {Row(Faaliyet, "Bileşik Tesisler ile Konaklama Tesisleri İşletmeleri", 1000000, 0, 0.5_d)};
    }

    // Fills the five columns of an activity row for either grid, with column names made by Sutun
    // from the grid's name. The amounts are Variants so that a caller can pass an empty cell: it
    // stays empty in the row and counts as zero in the calculation alone.
    static QMap<QString, Variant> Row(const char* grid, const QString& activity, Variant vud, Variant kira,
                                      Decimal oran)
    {
        // Converting to QString makes this a comparison of text; two plain character pointers
        // would be compared by address.
        const bool indirimli = QString(grid) == Indirimli;
        return {{Sutun(grid, 1), activity},
                {Sutun(grid, 2), vud},
                {Sutun(grid, 3), kira},
                {Sutun(grid, 4), oran},
                {Sutun(grid, 5), HesaplananTurizmPayi(vud.IsNull() ? Decimal() : vud.AsDecimal(),
                                                      kira.IsNull() ? Decimal() : kira.AsDecimal(), oran, indirimli)}};
    }
};

/// The head of every file of the declaration of May 2025.
constexpr char kHead[] = R"(<?xml version="1.0" encoding="ISO-8859-9"?>
<beyanname kodVer="Turizm_3">
  <genel>
    <idari>
      <vdKodu>034251</vdKodu>
      <donem>
        <yil>2025</yil>
        <tip>aylik</tip>
        <ay>5</ay>
      </donem>
    </idari>
    <mukellef>
      <soyadi>ORNEK</soyadi>
      <tcKimlikNo>12345678901</tcKimlikNo>
      <adi>TURIZM</adi>
      <vergiNo/>
    </mukellef>
    <hsv sifat="diger">
      <tcKimlikNo>12345678901</tcKimlikNo>
      <soyadi>ORNEK</soyadi>
    </hsv>
    <duzenleyen>
      <tcKimlikNo>10987654321</tcKimlikNo>
      <soyadi>MUSAVIR</soyadi>
    </duzenleyen>
  </genel>
)";

// Builds with the descriptor of version 3, the one May2025 is set up for. Callers can rely on a
// refusal giving empty bytes instead of an exception, and may leave out fileName when they do not
// need it.
QByteArray Build(StubDeclaration& window, QString* fileName = nullptr)
{
    TTurizmBeyannamesiXmlHazirla writer(window,
                                        DeclarationVersion::Find(TBeyannameTipi::btTurizmKatkiPayi, "3")->Descriptor());
    return BuiltFile(writer, fileName);
}

TEST(TourismFile, AnActivitysRowAndTheTotalsAreWrittenAsPlainNumbers)
{
    May2025 window;
    QString fileName;
    // Amounts lose their thousands separators and needless decimals, so "1.000.000,00" becomes
    // 1000000, while the rate keeps its 0.5. The activity is written as a number, here 1, not as
    // its text.
    EXPECT_EQ(Build(window, &fileName), QByteArray(kHead) + R"(  <ozel>
    <turizmPayFaaliyet>
      <turizmFaaliyeti>
        <faaliyet>
          <turizmFaaliyet>1</turizmFaaliyet>
          <vudSatisBedeli>1000000</vudSatisBedeli>
          <kiraBedeli>0</kiraBedeli>
          <payOrani>0.5</payOrani>
          <hesaplananPayBedeli>5000</hesaplananPayBedeli>
        </faaliyet>
      </turizmFaaliyeti>
    </turizmPayFaaliyet>
    <genelVudSatis>1000000</genelVudSatis>
    <genelKiraBedel>0</genelKiraBedel>
    <genelHesaplananPay>5000</genelHesaplananPay>
    <toplamMatrah>1000000</toplamMatrah>
    <toplamHesaplananTurizmPayi>5000</toplamHesaplananTurizmPayi>
    <toplamOdenecekTurizmPayi>5000</toplamOdenecekTurizmPayi>
  </ozel>
</beyanname>
)");
    // The form code is in capitals in the file name, TURIZM_3, although the kodVer attribute in
    // the file reads Turizm_3.
    EXPECT_EQ(fileName, "034251_12345678901_TURIZM_3_01052025-31052025");
}

TEST(TourismFile, WithoutActivitiesTheGeneralTotalsFollowTheReducedOnesAndABusinessIsCodedByItsActivity)
{
    May2025 window;
    // Clearing the grids leaves the total fields alone. The general totals in the expected file
    // are therefore still 1000000 and 5000 beside a reduced row of 1000, which shows that the
    // writer takes them from the fields and does not add up rows.
    window.grids.clear();
    // The share of this row is 1000 × 0.5 / 100 / 2 = 2.5, and 2 is the code of its activity in
    // the reduced list.
    window.grids[Indirimli] = {
        May2025::Row(Indirimli, "Termal Turizm Tesisi İşletmeleri", 1000, 0, kIndirimliPayOrani)};
    // The first business names its activity in small letters and still gets code 2. The second
    // names none of the list, which stops nothing: its turizmIsletmeFaaliyet element is written
    // empty. The first also covers the reduced row above, which is refused without a business.
    window.grids[Isletme] = {{{Sutun(Isletme, 1), "termal turizm tesisi işletmeleri"},
                              {Sutun(Isletme, 2), "KURUM"},
                              {Sutun(Isletme, 3), "TESIS"},
                              {Sutun(Isletme, 4), QDate(2025, 5, 31)},
                              {Sutun(Isletme, 5), "B-1"}},
                             {{Sutun(Isletme, 1), "Bir Otel"},
                              {Sutun(Isletme, 2), "KURUM"},
                              {Sutun(Isletme, 3), "TESIS"},
                              {Sutun(Isletme, 4), QDate(2025, 1, 2)},
                              {Sutun(Isletme, 5), "B-2"}}};
    const QByteArray file = Build(window);
    // The compared piece includes both markers, so the expected text starts with the ozel tag and
    // ends with its closing tag.
    EXPECT_EQ(Between(file, "  <ozel>", "</ozel>"), R"(  <ozel>
    <turizmPayIndirimliFaaliyet>
      <turizmIndirimliFaaliyeti>
        <indirimliFaaliyet>
          <turizmIndirimliFaaliyet>2</turizmIndirimliFaaliyet>
          <vudSatisBedeli>1000</vudSatisBedeli>
          <kiraBedeli>0</kiraBedeli>
          <payOrani>0.5</payOrani>
          <hesaplananPayBedeli>2.5</hesaplananPayBedeli>
        </indirimliFaaliyet>
      </turizmIndirimliFaaliyeti>
    </turizmPayIndirimliFaaliyet>
    <genelVudSatis>1000000</genelVudSatis>
    <genelKiraBedel>0</genelKiraBedel>
    <genelHesaplananPay>5000</genelHesaplananPay>
    <turizmIndirimliIsletme>
      <indirimliIsletme>
        <isletme>
          <turizmIsletmeFaaliyet>2</turizmIsletmeFaaliyet>
          <kurumAdi>KURUM</kurumAdi>
          <tesisAdi>TESIS</tesisAdi>
          <belgeTarih>31052025</belgeTarih>
          <belgeSayi>B-1</belgeSayi>
        </isletme>
        <isletme>
          <turizmIsletmeFaaliyet/>
          <kurumAdi>KURUM</kurumAdi>
          <tesisAdi>TESIS</tesisAdi>
          <belgeTarih>02012025</belgeTarih>
          <belgeSayi>B-2</belgeSayi>
        </isletme>
      </indirimliIsletme>
    </turizmIndirimliIsletme>
    <toplamMatrah>1000000</toplamMatrah>
    <toplamHesaplananTurizmPayi>5000</toplamHesaplananTurizmPayi>
    <toplamOdenecekTurizmPayi>5000</toplamOdenecekTurizmPayi>
  </ozel>)");
}

TEST(TourismFile, NothingToDeclareStillNeedsAnActivityButWritesNoOzel)
{
    May2025 window;
    window.fields["chkBeyanEdilecekBilgimYok"] = true;
    // The activity row is still in the grid here: it satisfies the check and is then left out of
    // the file.
    EXPECT_EQ(Build(window), QByteArray(kHead) + "  <beyanimYok/>\n</beyanname>\n");
    // The same window is used again with the marker still set. The first build reported nothing,
    // so the list below holds just the message of the second.
    window.grids.clear();
    EXPECT_TRUE(Build(window).isEmpty());
    EXPECT_EQ(window.errors, QStringList{Message(13579).Text()});
}

/// The first rule that the declaration breaks, and the row it leads to; empty when its file is written.
std::pair<QString, QString> FirstBroken(May2025& window)
{
    // The built bytes are dropped because the outcome is read from the stub. QStringList::value
    // gives an empty string when the list is empty, so a declaration that passes compares equal to
    // two empty texts.
    Build(window);
    return {window.errors.value(0), window.focused};
}

TEST(TourismChecks, EachTablesRowsAreCheckedInOrder)
{
    const QString faaliyetler = Message(13560).Text();
    const QString indirimliler = Message(13561).Text();
    const QString isletmeler = Message(13562).Text();
    const QString konaklama = "Bileşik Tesisler ile Konaklama Tesisleri İşletmeleri";
    // Winter tourism is the reduced activity that needs no business row; the Termal one used below
    // does need one.
    const QString kis = "Kış Turizmi Tesisi İşletmeleri";
    // Makes a business row whose activity is fixed to one from the reduced list, so that a case
    // varies just the institution, facility, date and number. The date is a Variant because one
    // case leaves it empty.
    const auto isletme = [](const QString& kurum, const QString& tesis, const Variant& tarih, const QString& sayi) {
        return QMap<QString, Variant>{{Sutun(Isletme, 1), "Termal Turizm Tesisi İşletmeleri"},
                                      {Sutun(Isletme, 2), kurum},
                                      {Sutun(Isletme, 3), tesis},
                                      {Sutun(Isletme, 4), tarih},
                                      {Sutun(Isletme, 5), sayi}};
    };
    // An empty message together with an empty focus means that the declaration must pass. The
    // length cases count characters after trimming, not UTF-16 units: 35 letters and one emoji
    // take 37 units but are 36 characters and pass, while 36 letters and the emoji are 37 and are
    // refused.
    struct Case {
        const char* what;
        std::function<void(May2025&)> change;
        QString message;
        QString focused;
    };
    // A row's message stands in its own words, its doubled and closing spaces too.
    const Case cases[] = {
        {"vud sales empty", [&](May2025& w) { w.grids[Faaliyet][0].remove(Sutun(Faaliyet, 2)); },
         "Turizm Payına Tabi Faaliyetler tablosunda 1.satırda  Vud Satış Tutarı alanı boş bırakılamaz. Vud Satış "
         "Tutarı bilgisi yoksa sıfır girmelisiniz. ",
         "cxgrdtblvwTurPayTabFaa:0"},
        {"rent never filled", [&](May2025& w) { w.grids[Faaliyet][0].remove(Sutun(Faaliyet, 3)); },
         "Turizm Payına Tabi Faaliyetler tablosunda 1.satırda  Kira Geliri alanı boş bırakılamaz. Kira Geliri "
         "bilgisi yoksa sıfır girmelisiniz. ",
         "cxgrdtblvwTurPayTabFaa:0"},
        {"both above 0", [&](May2025& w) { w.grids[Faaliyet][0][Sutun(Faaliyet, 3)] = Decimal(5); },
         "Turizm Payına Tabi Faaliyetler tablosunda 1.satırda  Vud Satış Tutarı veya Kira Kira Geliri bilgilerinden "
         "yalnızca birisine 0 dan farklı değer girilebilir.  Diğerine mutlaka 0 girilmelidir.",
         "cxgrdtblvwTurPayTabFaa:0"},
        {"both 0", [&](May2025& w) { w.grids[Faaliyet][0][Sutun(Faaliyet, 2)] = Decimal(); },
         "Turizm Payına Tabi Faaliyetler tablosunda 1.satırda  Vud Satış Tutarı veya Kira Geliri bilgilerinden "
         "mutlaka birisine 0 dan farklı bir değer girilmiş olmalıdır. ",
         "cxgrdtblvwTurPayTabFaa:0"},
        {"an activity's row without its activity",
         [&](May2025& w) { w.grids[Faaliyet][0][Sutun(Faaliyet, 1)] = Variant(); },
         "Turizm Payına Tabi Faaliyetler tablosunda 1.satırda faaliyet türü seçilmelidir.", "cxgrdtblvwTurPayTabFaa:0"},
        {"a reduced row naming none of its list",
         [&](May2025& w) { w.grids[Indirimli] = {May2025::Row(Indirimli, konaklama, 1000, 0, kIndirimliPayOrani)}; },
         Message(15117).Format(indirimliler, 1).Text(), "cxgrdtblvwIndTurPayTab:0"},
        {"negative sales pass", [&](May2025& w) { w.grids[Faaliyet][0][Sutun(Faaliyet, 2)] = Decimal(-5); }, "", ""},
        {"a third row of one activity",
         [&](May2025& w) {
             // One activity may have one row with sales and one with rent, so rows 1 and 2 are
             // allowed together. Row 4 is a second one with rent and is refused, at index 3. The
             // blank after the name in row 2 matters: were it taken for a different activity, row
             // 4 would be the first with rent and would pass. The airline row in between must not
             // disturb the count.
             w.grids[Faaliyet] = {May2025::Row(Faaliyet, konaklama, 1000, 0, 0.5_d),
                                  May2025::Row(Faaliyet, konaklama + " ", 0, 200, 0.5_d),
                                  May2025::Row(Faaliyet, "Havayolu İşletmeleri", 10, 0, 0.05_d),
                                  May2025::Row(Faaliyet, konaklama, 0, 300, 0.5_d)};
         },
         Message(13585).Format(faaliyetler, 4).Text(), "cxgrdtblvwTurPayTabFaa:3"},
        {"two rows of one activity with sales",
         [&](May2025& w) {
             // Two rows are already too many when both have sales. The later one is blamed, row 3
             // at index 2, even though another activity stands between them.
             w.grids[Faaliyet] = {May2025::Row(Faaliyet, konaklama, 1000, 0, 0.5_d),
                                  May2025::Row(Faaliyet, "Havayolu İşletmeleri", 10, 0, 0.05_d),
                                  May2025::Row(Faaliyet, konaklama, 50, 0, 0.5_d)};
         },
         Message(13585).Format(faaliyetler, 3).Text(), "cxgrdtblvwTurPayTabFaa:2"},
        {"winter tourism needs no business",
         [&](May2025& w) { w.grids[Indirimli] = {May2025::Row(Indirimli, kis, 1000, 0, kIndirimliPayOrani)}; }, "", ""},
        {"another reduced activity needs one",
         [&](May2025& w) {
             // The grid of businesses is empty, so this row has nothing to back it. The focus goes
             // to the reduced activity that needs the business, not to the empty grid.
             w.grids[Indirimli] = {
                 May2025::Row(Indirimli, "Termal Turizm Tesisi İşletmeleri", 1000, 0, kIndirimliPayOrani)};
         },
         Message(13584).Text(), "cxgrdtblvwIndTurPayTab:0"},
        {"a business without its institution",
         [&](May2025& w) { w.grids[Isletme] = {isletme("", "TESIS", QDate(2025, 5, 1), "1")}; },
         "İndirimli İşletme Bilgisi tablosunda 1.satırda  İşletmenin Faaliyette Bulunacağı Türe İlişkin Uygunluk "
         "Yazısının veya Belgenin Alındığı Kurum bilgisi girilmelidir. ",
         "cxgrdtblvwIndIslBil:0"},
        {"without its date", [&](May2025& w) { w.grids[Isletme] = {isletme("K", "T", Variant(), "1")}; },
         "İndirimli İşletme Bilgisi tablosunda 1.satırda Yazı veya Belge Tarihi bilgisi girilmelidir. ",
         "cxgrdtblvwIndIslBil:0"},
        {"a facility of 37 characters",
         [&](May2025& w) { w.grids[Isletme] = {isletme("K", QString(37, 'T'), QDate(2025, 5, 1), "1")}; },
         "İndirimli İşletme Bilgisi tablosunda 1.satırda Tesis Adı alanına 36 karakterden uzun veri girilemez. ",
         "cxgrdtblvwIndIslBil:0"},
        {"a facility of 36 characters after trimming",
         [&](May2025& w) { w.grids[Isletme] = {isletme("K", " " + QString(36, 'T') + " ", QDate(2025, 5, 31), "1")}; },
         "", ""},
        {"an institution of 36 characters, one outside the basic plane",
         [&](May2025& w) { w.grids[Isletme] = {isletme(QString(35, u'Ş') + "😀", "T", QDate(2025, 5, 1), "1")}; }, "",
         ""},
        {"an institution of 37 such characters",
         [&](May2025& w) { w.grids[Isletme] = {isletme(QString(36, u'Ş') + "😀", "T", QDate(2025, 5, 1), "1")}; },
         "İndirimli İşletme Bilgisi tablosunda 1.satırda Belgenin Alındığı Kurum alanına 36 karakterden uzun veri "
         "girilemez. ",
         "cxgrdtblvwIndIslBil:0"},
        {"a document after the month",
         [&](May2025& w) { w.grids[Isletme] = {isletme("K", "T", QDate(2025, 6, 1), "1")}; },
         Message(13592).Format(isletmeler, 1).Text(), "cxgrdtblvwIndIslBil:0"},
    };
    for (const Case& c : cases) {
        // Each case gets its own window, since the changes and the recorded errors stay in the
        // stub after a build.
        May2025 window;
        c.change(window);
        // Message and focus are compared as a pair, so the right text leading to the wrong row
        // also fails.
        EXPECT_EQ(FirstBroken(window), std::pair(c.message, c.focused)) << c.what;
    }
}

} // namespace
} // namespace tavelmor
