/*
 * Works the VAT return's window against a loopback gateway: a test sets the answers by path, opens
 * a version, types into its fields and grids and clicks the buttons. The sending runs on after the
 * click, so a test waits until a message has been told before it looks at the requests, the stored
 * row or the buttons. Two tests compare the posted figures of versions 45 and 44, one follows a
 * return through its whole life at the authority, and the last shows that version 43 offers no
 * sending.
 */
#include "declarations/framework/declaration_factory.h"
#include "declarations/framework/gateway/loopback_gateway.h"
#include "declarations/framework/grids/declaration_grid.h"
#include "declarations/vat1/kdv1_form.h"
#include "platform/table/table_view.h"
#include "platform/widgets/file_dialogs.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace tavelmor {
namespace {

/// A VAT return of March 2025 in the register, its window and what is typed into it.
class Kdv1Sending : public GatewayTest {
protected:
    // The month 3 and the tax office given here come back in the posted body as MART and the code
    // 034252.
    std::unique_ptr<TFrmBeyannameKDV1> Open(const char* surum)
    {
        return OpenMonth<TFrmBeyannameKDV1>(TBeyannameTipi::btKDV1, surum, 3, "034252");
    }

    // Appends one record and writes its cells together. Columns are given by name and turned into
    // indices first, and columns left out stay unfilled. The grid must exist in the window, as its
    // pointer is used unchecked.
    static void Row(TFrmBeyannameKDV1& window, const char* name,
                    const std::vector<std::pair<const char*, Variant>>& cells)
    {
        DeclarationGrid& grid = *window.Grid(name);
        std::vector<std::pair<int, Variant>> indexed;
        for (const auto& [column, value] : cells)
            indexed.emplace_back(grid.ColumnIndex(column), value);
        grid.WriteRecord(grid.View().AppendRecord(), indexed);
    }
};

TEST_F(Kdv1Sending, Version45PostsTheBodyWithTheKindOfEachDeductionByRate)
{
    // Answers are set by the path below the gateway's base; the request itself arrives with /gib
    // in front.
    gateway.Answer("/kdv1/beyanname/toplu", {.body = R"({"data": {"id": "GIB-45", "durum": "GONDERILDI"}})"});
    const auto window = Open("45");
    ASSERT_TRUE(window->tbbGonder.isVisible());
    TypeTaxpayer(*window);
    Type(*window, "txtSonHesKreKartTahBed", "0");
    // The same deduction of 60 goes into both grids: once by its kind, and once split by rate,
    // where 300 at 20 % makes the 60.
    Row(*window, "cxgrdtblvwDigIndmlr", {{"clDigIndmlrIndrmTuru", "108"}, {"clDigIndmlrIndKdvTut", Decimal(60)}});
    Row(*window, "cxgrdtblvwBuDonIndKDVDag",
        {{"clBuDonIndirKDVDagIndTur", "108"},
         {"clBuDonIndKDVDagKDVOrani", "20"},
         {"clBuDonIndKDVDagAlMalHizBedel", Decimal(300)},
         {"clBuDonemIndirKDVDagKDVTutari", Decimal(60)}});

    window->tbbGonder.Click();
    // The click returns before the answer is in. The first message told marks the end of the job,
    // and without one the test stops here.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !messages.unclaimed.isEmpty(); }, 10'000));
    EXPECT_TRUE(messages.Told(3428));
    // value(0) gives an empty request if nothing was sent, so the checks below fail instead of
    // reading past the end of the list.
    const LoopbackServer::Request filing = gateway.GatewayRequests().value(0);
    EXPECT_EQ(filing.path, "/gib/kdv1/beyanname/toplu");
    const QJsonObject body = QJsonDocument::fromJson(filing.body).object();
    EXPECT_EQ(body["idariBilgiler"], QJsonDocument::fromJson(R"({"donem": {"tip": "AYLIK", "yil": 2025, "ay": "MART"},
                                                                 "vergiDairesi": {"kod": "034252"}})")
                                         .object());
    // The kind 108 takes the prefix KDV1_ and the rate 20 becomes the number 0.2, while amounts
    // travel as strings. The whole object is compared, so it also shows that the base of 300 is
    // not sent in this version.
    EXPECT_EQ(body["indirimler"], QJsonDocument::fromJson(R"({
        "digerIndirimler": [{"indirimTuru": "KDV1_108", "indirilecekKdvTutari": "60"}],
        "indirilecekKdvDagilimi": [{"indirimTuru": "KDV1_108", "kdvOrani": 0.2, "kdvTutari": "60"}]})")
                                      .object())
        << filing.body.toStdString();
    // The number and the state come from the gateway's answer and must have reached the stored
    // row.
    EXPECT_EQ(StoredFiling(), "GIB-45|GONDERILDI");
}

TEST_F(Kdv1Sending, Version44PostsTheAmountsThatTheWindowWorksOutRoundedToTheKurus)
{
    gateway.Answer("/kdv1/beyanname/toplu", {.body = R"({"data": {"id": "GIB-44", "durum": "GONDERILDI"}})"});
    const auto window = Open("44");
    TypeTaxpayer(*window);
    Type(*window, "txtSonHesKreKartTahBed", "0");
    // 1.000,05 at 20 % withheld 2/10 and 123,45 at 20 % withheld 9/10: 200,01 and 24,69 computed, of which 40,002
    // and 22,221 are withheld, sent as the window shows them.
    Row(*window, "cxgrdtblvwKismiTevUygKap",
        {{"clKismiTevUygKapIslemtur", "624"},
         {"clKismiTevUygKapvergiNo", "1234567891"},
         {"clKismiTevUygKapsoyadi", "ALICI1"},
         {"clKismiTevUygKapKDVHarTut", Decimal::FromDouble(1000.05)},
         {"clKismiTevUygKapkdvOran", "20"}});
    // As in the first row, no withholding rate is typed in; 602 leads to 9/10 where 624 leads to
    // 2/10.
    Row(*window, "cxgrdtblvwKismiTevUygKap",
        {{"clKismiTevUygKapIslemtur", "602"},
         {"clKismiTevUygKapvergiNo", "1234567892"},
         {"clKismiTevUygKapsoyadi", "ALICI2"},
         {"clKismiTevUygKapKDVHarTut", Decimal::FromDouble(123.45)},
         {"clKismiTevUygKapkdvOran", "20"}});
    // A periodical's 100,03 holds its tax; what is deducted from it is nothing.
    Row(*window, "cxgrdtblvwOzelMatTesEdIslmlr",
        {{"clOzelBildirimTuru", "KDV_HESAPLAYARAK"},
         {"clOzelIslemTuru", "1006"},
         {"clOzelIslemBedeli", Decimal::FromDouble(100.03)},
         {"clOzelKdvOran", "20"}});

    window->tbbGonder.Click();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !messages.unclaimed.isEmpty(); }, 10'000));
    EXPECT_TRUE(messages.Told(3428));
    const QJsonObject body = QJsonDocument::fromJson(gateway.GatewayRequests().value(0).body).object();
    const QJsonArray kismi = body["ekler"]["kismiTevkifat"].toArray();
    ASSERT_EQ(kismi.size(), 2) << QJsonDocument(body).toJson().toStdString();
    // The rate is a JSON number and is turned into text here; the other three must be strings,
    // since toString gives an empty text for a number and the comparison would then fail.
    const auto figures = [](const QJsonValue& row) {
        const QJsonObject item = row.toObject();
        return QStringList{item["kdvHaricIslemTutari"].toString(), item["hesaplananKdv"].toString(),
                           QString::number(item["tevkifatOrani"].toDouble()), item["tevkifatTutari"].toString()};
    };
    // 1000.05 × 0.20 = 200.01, of which 2/10 is 40.002. Rounded to two places that is 40.00, sent
    // as "40" without the trailing zeros.
    EXPECT_EQ(figures(kismi[0]), (QStringList{"1000.05", "200.01", "0.2", "40"}));
    // 123.45 × 0.20 = 24.69, of which 9/10 is 22.221, sent as "22.22".
    EXPECT_EQ(figures(kismi[1]), (QStringList{"123.45", "24.69", "0.9", "22.22"}));
    // The price goes out as typed, with no tax taken out of it, and the deduction that was left
    // unfilled is sent as "0".
    EXPECT_EQ(body["matrah"]["ozelMatrah"], QJsonDocument::fromJson(R"([{"bildirimTuru": "KDV_HESAPLAYARAK",
        "islemTuru": "KDV1_1006", "islemBedeli": "100.03", "islemBedelindenDusulecekTutar": "0", "kdvOrani": 0.2}])")
                                                .array());
}

// March's return of version 45 from its window to the authority and back: sent, its accrual worked out, approved, the
// accrual's documents fetched, and withdrawn, each step leaving the state, the gateway's number and the buttons that
// the next step needs, and telling what it did.
TEST_F(Kdv1Sending, Version45IsSentAccruedApprovedFetchedWithdrawnAndSentAgain)
{
    Sql("UPDATE TBLBFORMMAS SET MUKELLLEFTIPI = 'SERMAYE_SIRKETLER'");
    gateway.Answer("/kdv1/beyanname/toplu", {.body = R"({"data": {"id": "GIB-45", "durum": "GONDERILDI"}})"});
    // The amounts are strings and must show in the window's message exactly as they stand, 1250.00
    // with its zeros.
    gateway.Answer("/kdv1/beyanname/toplu/hesapla", {.body = R"({"data": {"tahakkukTutarlari": {
        "odenecekTahakkukMiktari": "1250.00", "_352KesilecekCeza": "0", "_352IndirimSonrasiOdenecekTahakkukMiktari": "0",
        "_355KesilecekCeza": "110.00", "_355IndirimSonrasiOdenecekTahakkukMiktari": "55.00",
        "_344KesilecekCeza": "0", "_344IndirimSonrasiOdenecekTahakkukMiktari": "0"}}})"});
    // An empty object is enough for a success here, so the state ONAYLANDI that is stored after
    // the approval is the program's own and not read from the answer.
    gateway.Answer("/kdv1/beyanname/toplu/onayla", {.body = "{}"});
    // The withdrawal names the return in its query, so this answer fits the number of the first
    // sending alone.
    gateway.Answer("/kdv1/beyanname?beyannameIdList=GIB-45", {.body = "{}"});
    const auto window = Open("45");
    TypeTaxpayer(*window);
    Type(*window, "txtSonHesKreKartTahBed", "0");
    // The names of the enabled buttons without their tbb prefix, in the fixed order of this list,
    // so that one string tells the state of all five.
    const auto enabled = [&window] {
        QStringList names;
        for (const TKovSpeedButton* button :
             {&window->tbbGonder, &window->tbbTahakkuk, &window->tbbOnay, &window->tbbGibSil, &window->tbbPdf})
            if (button->isEnabled())
                names << button->Name().mid(3);
        return names.join(' ');
    };
    // The wait ends as soon as an unclaimed message is there. Each step therefore has to claim its
    // message with Told before the next click, or the next wait would end at once on the old one.
    const auto work = [&](TKovSpeedButton& button) {
        button.Click();
        EXPECT_TRUE(QTest::qWaitFor([this] { return !messages.unclaimed.isEmpty(); }, 10'000));
    };
    // The query has no WHERE, so the results compared below rely on this return being the single
    // row of the table.
    const auto stored = [this] { return Sql("SELECT DURUM, BEYANNAMEID, GIB_DURUM FROM BEYANNAME"); };
    // A step that asks the gateway by `verb`, tells `message`, and leaves `state` with `buttons` enabled.
    const auto step = [&](TKovSpeedButton& button, const QString& verb, int message, const QString& state,
                          const QString& buttons) {
        work(button);
        EXPECT_EQ(gateway.GatewayRequests().last().verb, verb);
        EXPECT_TRUE(messages.Told(message));
        EXPECT_EQ(stored(), state);
        EXPECT_EQ(enabled(), buttons);
    };
    // Before the first sending there is nothing at the authority to accrue, approve, withdraw or
    // fetch.
    EXPECT_EQ(enabled(), "Gonder");

    step(window->tbbGonder, "POST", 3428, "4|GIB-45|GONDERILDI", "Tahakkuk GibSil Pdf");

    // Not run through step, because the accrual tells a text made from the answer's amounts and
    // not a numbered message. Its body is the number alone, as no special approval is set.
    work(window->tbbTahakkuk);
    EXPECT_EQ(gateway.GatewayRequests().last().body, R"({"beyannameId":"GIB-45"})");
    EXPECT_TRUE(messages.Told(QString("Tahakkuk oluştu.\n\nÖdenecek Tahakkuk Miktarı: 1250.00\n352 Kesilecek Ceza: 0\n"
                                      "352 İndirim Sonrası Ödenecek Tutar: 0\n355 Kesilecek Ceza: 110.00\n"
                                      "355 İndirim Sonrası Ödenecek Tutar: 55.00\n344 Kesilecek Ceza: 0\n"
                                      "344 İndirim Sonrası Ödenecek Tutar: 0")));
    // The accrual moves DURUM from 4 to 5 and leaves the gateway's state as it was. It enables the
    // approval and can itself be asked for again.
    EXPECT_EQ(stored(), "5|GIB-45|GONDERILDI");
    EXPECT_EQ(enabled(), "Tahakkuk Onay GibSil Pdf");

    // Once approved, the return can no longer be accrued or approved again, just withdrawn or
    // fetched.
    step(window->tbbOnay, "PATCH", 3430, "6|GIB-45|ONAYLANDI", "GibSil Pdf");
    ASSERT_TRUE(window->pmPdf.Item("mniTahakkuk").isEnabled());

    // The accrual and the documents of its penalties, the main one and those of 352, 355 and 344.
    QTemporaryDir folder;
    // The presenter stands in for the file dialog and gives one name; the names of the penalty
    // documents are derived from it.
    SetFilePresenter([&folder](const FileRequest&) { return folder.filePath("mart.pdf"); });
    // Serves the PDF for requests that have no answer of their own, so the four document addresses
    // need not be set one by one.
    gateway.server.otherwise = LoopbackServer::Reply{.body = "%PDF-1.4 tahakkuk", .contentType = "application/pdf"};
    window->pmPdf.Item("mniTahakkuk").trigger();
    EXPECT_TRUE(QTest::qWaitFor([this] { return !messages.unclaimed.isEmpty(); }, 10'000));
    // The presenter holds a reference to folder, which ends with this test, so it is taken out
    // again. The general answer goes too, or a later request without an answer of its own would
    // get a PDF.
    SetFilePresenter({});
    gateway.server.otherwise.reset();
    EXPECT_TRUE(messages.Told(3432));
    // The penalties of 352 and 344 were 0 in the accrual, and their documents are fetched all the
    // same.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files),
              (QStringList{"mart.pdf", "mart_Ceza344.pdf", "mart_Ceza352.pdf", "mart_Ceza355.pdf"}));
    EXPECT_EQ(stored(), "6|GIB-45|ONAYLANDI");

    // Withdrawal clears the number and the gateway's state and takes DURUM back to 1, which leaves
    // sending as the one enabled button.
    step(window->tbbGibSil, "DELETE", 3438, "1||", "Gonder");

    // Sent again, it is filed under the authority's new number.
    gateway.Answer("/kdv1/beyanname/toplu", {.body = R"({"data": {"id": "GIB-46", "durum": "GONDERILDI"}})"});
    // The second answer for the same path replaces the first, and nothing of GIB-45 may remain in
    // the row.
    step(window->tbbGonder, "POST", 3428, "4|GIB-46|GONDERILDI", "Tahakkuk GibSil Pdf");
    EXPECT_TRUE(messages.unclaimed.isEmpty());
}

TEST_F(Kdv1Sending, Version43IsFiledAsItsFileAlone)
{
    // Open shows the window, as the visible button of version 45 proves, so the button is hidden
    // here because of the version.
    const auto window = Open("43");
    EXPECT_FALSE(window->tbbGonder.isVisible());
}

} // namespace
} // namespace tavelmor
