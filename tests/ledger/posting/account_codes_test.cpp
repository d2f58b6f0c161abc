#include "core/session/session.h"
#include "ledger/posting/account_codes.h"
#include "ledger/posting/ledger_options.h"
#include "support/ledger_fixture.h"

namespace tavelmor {
namespace {

using AccountCodes = LedgerTest;

TEST_F(AccountCodes, FitTheLevels)
{
    const std::tuple<const char*, bool, const char*> cases[] = {
        {"10001001", true, "100-01-001"},
        {"10001", true, "100-01"},
        {"10", false, "10"},
        {"1000", false, "1000"},
        {"100010011", false, "100010011"},
        {"100-01", true, "100-01"},
        {"100-1", false, "100-1"},
        {"", false, ""},
        {"100-01-001-12345678901", false, "100-01-001-12345678901"},
    };
    for (const auto& [typed, fits, written] : cases) {
        QString code = typed;
        EXPECT_EQ(HesapKoduFormatla(code), fits) << typed;
        EXPECT_EQ(code, written);
    }
    for (const char* code : {"120", "120-01", "120-01-001"})
        EXPECT_TRUE(HesapKoduAyracUyumlu(code, "999-99-999")) << code;
    for (const char* code : {"", "1200", "120-011", "120-0"})
        EXPECT_FALSE(HesapKoduAyracUyumlu(code, "999-99-999")) << code;
}

TEST_F(AccountCodes, OnlyADetailAccountPassesTheCheck)
{
    QString code = "12001001", group = "12001", name;
    EXPECT_TRUE(HesapKoduKontrol(code, name));
    EXPECT_EQ(code + name, "120-01-001Alıcılar");
    EXPECT_FALSE(HesapKoduKontrol(group, name));
    EXPECT_TRUE(HesapAdiGetir(group, name));
    Sql("UPDATE MUPLAN SET CALIS_BAG = 'E'");
    EXPECT_FALSE(HesapKoduKontrol(code, name, true));
    EXPECT_TRUE(messages.Told(Message(216, 11)));
    EXPECT_TRUE(UstHesapBilgisi("120-01-001-1").isDetail);
    EXPECT_FALSE(UstHesapBilgisi("120-02-001").exists);
}

TEST_F(AccountCodes, TheChartIsCopiedWithoutTouchingWhatIsThere)
{
    Books().AddCompany({.name = "YENI", .title = "Yeni", .year = 2026});
    Sql(R"(UPDATE TBLMUPLANEK SET KULL1S = 'ek'; INSERT INTO yeni.TBLMUPLAN (HESAP_KODU, HS_ADI) VALUES ('100', 'Eski'))");
    HesapPlaniKopyala("YENI");
    EXPECT_EQ(Sql(R"(SELECT HS_ADI, KULL1S FROM yeni.TBLMUPLAN JOIN yeni.TBLMUPLANEK ON KOD = HESAP_KODU
                     WHERE KOD LIKE '100%' ORDER BY KOD)"),
              "Eski|; Kasa|ek; Kasa|ek");
    EXPECT_TRUE(Refusal([] { HesapPlaniKopyala("YOK"); }).contains("YOK"));
}

TEST_F(AccountCodes, DocumentNumbersLoseTheZerosOfTheirSeries)
{
    EXPECT_EQ(BelgeNoDuzenle("A000123"), "A000123");
    SetSpecialParameter("GENEL", "BELGENODUZENLE");
    const std::pair<const char*, const char*> cases[] = {
        {"A000123", "A123"}, {"0001234", "1234"},  {"ABC0001D0005", "ABC1D0005"},
        {"A00B0005", "AB5"}, {"102030", "102030"}, {"ABC2025000000001", "ABC2025000000001"},
    };
    for (const auto& [given, shown] : cases)
        EXPECT_EQ(BelgeNoDuzenle(given), shown);
}

} // namespace
} // namespace tavelmor
