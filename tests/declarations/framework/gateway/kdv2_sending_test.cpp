/*
 * Drives the KDV2 window from typed cells to the JSON that reaches a local gateway, and back to
 * the filing number stored in the register. The answer is prepared before the send button is
 * clicked, and the request and the stored row are read only once a message has shown that the
 * sending ended. A version without gateway filing is checked by its hidden button alone.
 */
#include "declarations/framework/declaration_factory.h"
#include "declarations/framework/gateway/loopback_gateway.h"
#include "declarations/framework/grids/declaration_grid.h"
#include "declarations/vat2/kdv2_form.h"
#include "declarations/vat2/kdv2_rows.h"
#include "platform/table/table_view.h"

#include <QJsonDocument>
#include <QTest>

#include <gtest/gtest.h>

namespace tavelmor {
namespace {

using namespace kdv2;

/// A withholding VAT return of May 2025 in the register, its window and what is typed into it.
class Kdv2Sending : public GatewayTest {
protected:
    std::unique_ptr<TFrmBeyannameKDV2> Open(const char* surum)
    {
        // Month 5 and office 034251 come back in the posted body as "MAYIS" and as the code under
        // vergiDairesi.
        return OpenMonth<TFrmBeyannameKDV2>(TBeyannameTipi::btKDV2, surum, 5, "034251");
    }
};

TEST_F(Kdv2Sending, Version16PostsTheBodyOfItsSellerAbroad)
{
    gateway.Answer("/kdv2/beyanname/toplu/4017", {.body = R"({"data": {"id": "GIB-16", "durum": "GONDERILDI"}})"});
    const auto window = Open("16");
    ASSERT_TRUE(window->tbbGonder.isVisible());
    TypeTaxpayer(*window);
    DeclarationGrid& sellers = *window->Grid(Kesinti);
    const auto column = [&](const char* name) { return sellers.ColumnIndex(name); };
    // The operation withheld in full gives its share, and the withheld VAT follows from the base and rate.
    sellers.WriteRecord(sellers.View().AppendRecord(), {{column(KesIslemTuru), "101"},
                                                        {column(KesSoyadi), "ABC LTD"},
                                                        {column(KesYurDisKim), "P1234567"},
                                                        {column(KesVTMatrah), Decimal(1000)},
                                                        {column(KesKdvOran), "20"},
                                                        {column(KesOdemeTuru), "101"}});
    EXPECT_EQ(sellers.View().ValueAt(column(KesTevOran), 0), Variant("--"));
    // 1000 at 20 percent, withheld in full, gives 200; the edit below shows the same sum with a
    // decimal comma.
    EXPECT_EQ(sellers.View().ValueAt(column(KesTevkifKdvTut), 0), Variant(Decimal(200)));
    EXPECT_EQ(window->Find<TKovEdit>(YurtDisiTevkifTut)->Text(), "200,00");

    window->tbbGonder.Click();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !messages.unclaimed.isEmpty(); }, 10'000));
    EXPECT_TRUE(messages.Told(3428));
    // value(0) gives an empty request when nothing arrived, so the checks below fail instead of
    // reading past the list.
    const LoopbackServer::Request filing = gateway.GatewayRequests().value(0);
    EXPECT_EQ(filing.path, "/gib/kdv2/beyanname/toplu/4017");
    // Parsed objects are compared, so key order and spacing do not matter, but value types do: the
    // base is the text "1000", while the rate 20 becomes the number 0.2.
    EXPECT_EQ(QJsonDocument::fromJson(filing.body).object(), QJsonDocument::fromJson(R"({
        "idariBilgiler": {"donem": {"tip": "AYLIK", "yil": 2025, "ay": "MAYIS"}, "vergiDairesi": {"kod": "034251"}},
        "sifat": {"tip": "VERGI_SORUMLUSU", "adSoyadUnvan": "ÖRNEK TİCARET", "vkn": "1234567890"},
        "duzenleyen": {"tckn": "12345678901", "adSoyadUnvan": "AHMET YILMAZ"},
        "ekler": {"kdvKesintisiYapilanlaraAitBildirim": [
            {"islemTuru": "KDV2_101", "odemeTuru": "KDV2_1", "adSoyadUnvan": "ABC LTD", "kimlikNumarasi": "P1234567",
             "vergiyeTabiMatrah": "1000", "kdvOrani": 0.2}]},
        "vergiBildirimi": {"ilaveEdilecekKdv": "0"},
        "duzeltmeMi": false})")
                                                                 .object());
    EXPECT_EQ(StoredFiling(), "GIB-16|GONDERILDI");
}

TEST_F(Kdv2Sending, Version15IsFiledAsItsFileAlone)
{
    const auto window = Open("15");
    // A Qt child is also invisible while its window is hidden, so this check relies on OpenMonth
    // having shown the window.
    EXPECT_FALSE(window->tbbGonder.isVisible());
}

} // namespace
} // namespace tavelmor
