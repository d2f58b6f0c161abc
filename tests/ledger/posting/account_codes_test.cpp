#include "core/session/session.h"
#include "ledger/posting/account_codes.h"
#include "ledger/posting/ledger_options.h"
#include "ledger/posting/posting_line.h"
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

TEST_F(AccountCodes, InflationDifferencesGoToAnAccountsOwnTargetBeforeItsMainAccounts)
{
    // Only a target that is an inflation difference account counts.
    Sql(R"(INSERT INTO TBLMUPLAN (HESAP_KODU, AGM, HS_ADI, CALIS_BAG) VALUES ('698', 'A', 'Enflasyon', 'F'),
               ('697', 'A', 'Enflasyon 2', 'F'), ('699', 'A', 'Başka', 'B');
           UPDATE TBLMUPLAN SET ENF_FARK_HESKOD = '699' WHERE HESAP_KODU = '770-01-001';
           UPDATE TBLMUPLAN SET ENF_FARK_HESKOD = '698' WHERE HESAP_KODU = '770')");
    EXPECT_EQ(EnfFarkHesapKodu("770-01-001"), "698");
    Sql("UPDATE TBLMUPLAN SET ENF_FARK_HESKOD = '697' WHERE HESAP_KODU = '770-01-001'");
    EXPECT_EQ(EnfFarkHesapKodu("770-01-001"), "697");
    EXPECT_EQ(EnfFarkHesapKodu("770"), "698");
    EXPECT_EQ(EnfFarkHesapKodu("120-01-001"), "120-01-001");
    EXPECT_EQ(EnfFarkHesapKodu(""), "");
}

TEST_F(AccountCodes, ATransactionTypeMapsAnAccountByTheFirstMaskThatFitsIt)
{
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"120.05", "T", "320.05"}, {"121.05", "T", "121.05"}, {"153-01", "T", "653-02"},
        {"12345", "T", "sonra"},   {"120.05", "X", "120.05"}, {"120.05", "", "120.05"},
    };
    Configure(R"(UPDATE TBLPARAM SET ISLTIPBAZHESKODDEGISIM = 'E';
                 INSERT INTO TBLHESKODESLES VALUES (-1, -1, 'T', '120.??', '320.??'), (-1, -1, 'T', '1??-01', '6??-02'),
                                                   (-1, -1, 'T', '1????', 'sonra'))");
    for (const auto& [code, type, mapped] : cases)
        EXPECT_EQ(ConvertIslemHesKodu(code, type), mapped) << code << " " << type;
    Configure("UPDATE TBLPARAM SET ISLTIPBAZHESKODDEGISIM = 'H'");
    EXPECT_EQ(ConvertIslemHesKodu("120.05", "T"), "120.05");
}

TEST_F(AccountCodes, PostingRecordsStartAndEndAsTheProvidersExpect)
{
    Sql("INSERT INTO KASAMAS (KSMAS_KOD, TAV_KOD) VALUES ('K2', '100-01-001'), ('K1', '100-01-001')");
    Enteg_rec line = InitEntegRec();
    EXPECT_EQ(line.Ks_Kod + "|" + line.Update_kodu + "|" + line.yontem + "|" + line.OnayTipi, "K1| | |A");
    EXPECT_EQ(line.Kull_Id, Session().GetKullaniciNo());
    line.Tarih = {2025, 3, 5};
    EntegRecTamamla(line);
    EXPECT_EQ(line.yontem + line.EvrakTarihi.toString(Qt::ISODate), "E2025-03-05");
    line.EvrakTarihi = {2025, 2, 1};
    EntegRecTamamla(line);
    EXPECT_EQ(line.EvrakTarihi, QDate(2025, 2, 1));

    EXPECT_EQ(SetEntegRefKeyModul(7) + " " + SetEntegRefKeyModul(12), "07 12");
    EXPECT_EQ(SetEntegRefKeyModul(), QString::number(Session().GetModulNo()).rightJustified(2, u'0'));
    EXPECT_EQ(KisaTarihMetni({2024, 1, 31}) + " " + KisaTarihMetni({2005, 12, 3}), "240131 051203");
}

TEST_F(AccountCodes, ACurrentAccountsLinePostsToItsOwnOrTheCollectiveAccount)
{
    const CariPostingRules rules{.integrated = true,
                                 .customerDetail = true,
                                 .supplierDetail = false,
                                 .customersAccount = "120-01-001",
                                 .suppliersAccount = "320-01-001"};
    const std::tuple<QChar, QChar, CariPostingRules, bool, const char*, const char*> cases[] = {
        {u'A', u'C', rules, true, "CA", "own"},
        {u'B', u'M', rules, true, "SB", "320-01-001"},
        {u'X', u'S', rules, true, "--", "320-01-001"},
        {u'B', u'S', {.integrated = true}, false, "SB", ""},
        {u'A', u'C', {.integrated = true, .customersAccount = "120-01-001"}, true, "CA", "120-01-001"},
        {u'A', u'C', {.customerDetail = true}, false, "--", "own"},
    };
    for (const auto& [side, kind, given, posts, code, account] : cases) {
        QString postingCode = "--";
        QString written = "own";
        EXPECT_EQ(SetCariMGecDK(side, kind, written, postingCode, given), posts)
            << (QString(side) + kind).toStdString();
        EXPECT_EQ(postingCode + " " + written, QString(code) + " " + account) << (QString(side) + kind).toStdString();
    }
}

TEST_F(AccountCodes, TheELedgersRateSourceIsReadOnlyWhereCurrenciesAreTracked)
{
    Sql(R"(INSERT INTO TBLBFORMMAS (ISLETME_KODU, SUBE_KODU, ALISFATDOVKUR, SATISFATDOVKUR, DIGERDOVKUR)
           VALUES (1, 0, 'TCMB', 'Banka', 'Diğer'))");
    EXPECT_EQ(GetBFormDovizKurTipi(RateSourceKind::PurchaseInvoice), "");
    Configure("UPDATE TBLPARAM SET DOVIZ_TAKIBI = 'E'");
    EXPECT_EQ(GetBFormDovizKurTipi(RateSourceKind::PurchaseInvoice) + "|" +
                  GetBFormDovizKurTipi(RateSourceKind::SalesInvoice) + "|" +
                  GetBFormDovizKurTipi(RateSourceKind::Other),
              "TCMB|Banka|Diğer");
}

} // namespace
} // namespace tavelmor
