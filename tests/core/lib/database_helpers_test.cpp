/*
 * Runs the library's database helpers against a PostgreSQL test company supplied by the
 * CompanyTest fixture. A test usually writes the rows it needs with Sql, calls the helper and
 * compares the answer, logging in as another user where rights matter. Parameter rows are cached,
 * so a change made after they were read shows only once OpenCachedQuery is called with true as its
 * second argument.
 */
#include "core/db/sql.h"
#include "core/lib/attached_reports.h"
#include "core/lib/database_checks.h"
#include "core/lib/document_numbers.h"
#include "core/lib/invoice_parameters.h"
#include "core/lib/parameter_cache.h"
#include "core/lib/rights_request.h"
#include "core/lib/serial_numbers.h"
#include "core/lib/workflow.h"
#include "core/session/custom_parameters.h"
#include "core/session/session.h"
#include "platform/errors.h"
#include "platform/services.h"
#include "support/company_fixture.h"
#include "support/printers.h"

namespace tavelmor {
namespace {

using DatabaseHelpers = CompanyTest;

TEST_F(DatabaseHelpers, ParametersAreReadOnceAndOutliveARefresh)
{
    // This row is held across the refresh below. It must keep the old value, so a refresh may not
    // write into rows that were already handed out.
    const DbRow before = OpenCachedQuery(PRM_TAVELMOR);
    Sql("UPDATE TAVAPRM SET BASAY = 4");
    EXPECT_EQ(OpenCachedQuery(PRM_TAVELMOR)["BASAY"], 1);
    EXPECT_EQ(OpenCachedQuery(PRM_TAVELMOR, true)["BASAY"], 4);
    EXPECT_EQ(before["BASAY"], 1);

    Books().AddBranch(testCompany, {.code = 1});
    // The two reads differ only in the branch. Getting 0 after 1 shows that the cache keeps the
    // rows of different branches apart.
    EXPECT_EQ(OpenCachedQuery(PRM_GENEL, false, 1)["SUBE_KODU"], 1);
    EXPECT_EQ(OpenCachedQuery(PRM_GENEL)["SUBE_KODU"], 0);

    // In PostgreSQL a failed statement makes the rest of its transaction unusable. The read from
    // the missing table YOK must therefore be contained, so that the later SELECT and the commit
    // still work.
    Transaction transaction;
    EXPECT_FALSE(OpenCachedQuery(PRM_KANTAR));
    EXPECT_FALSE(GetCachedQuery("bozuk", "SELECT * FROM YOK"));
    EXPECT_EQ(GetCachedQuery("bir", "SELECT 1")->Count(), 1);
    EXPECT_EQ(GetCachedQuery("bir", "", true)->Count(), 1);
    EXPECT_NO_THROW(transaction.Commit());
}

TEST_F(DatabaseHelpers, WorkflowSwitchesFollowTheBranchsParameters)
{
    EXPECT_FALSE(IsOnlineApprovalActive());
    Sql("UPDATE TBLPARAM SET ISAKIS_ONLINE_ONAY_SISTEMI = 'E' WHERE SUBE_KODU = 0");
    EXPECT_FALSE(IsOnlineApprovalActive()); // Until the parameters are read again.
    OpenCachedQuery(PRM_GENEL, true);
    EXPECT_TRUE(IsOnlineApprovalActive());

    EXPECT_FALSE(ContinuesOnSameWorkflowPath());
    // Without the item the answer is false; adding it with the value H turns it to true.
    Session().GetCustomParams().AddPrgItem("WORKFLOW", "ISAKISYOLU_AYNI_ISE_DEVAM_EDILSIN", "H");
    EXPECT_TRUE(ContinuesOnSameWorkflowPath());

    // The codes are case-sensitive. Anything unknown, even a small u, falls back to 0, which is
    // also the index of I, so a caller can't tell the two apart.
    for (const auto& [code, index] : {std::pair{u'I', 0}, {u'U', 1}, {u'N', 2}, {u'u', 0}, {u'X', 0}})
        EXPECT_EQ(WorkflowOperationIndex(code), index) << QString(code).toStdString();
}

TEST_F(DatabaseHelpers, ThePreviousYearIsNeverTheNextOne)
{
    // Both companies name DENEME in DEVSIRKET, so only the year can tell them apart. For a date in
    // 2025 the row of 2026 must give no company, and the row of 2024 is found although the later
    // one is still there.
    Sql(R"(INSERT INTO SIRKETLER30 (SIRKET, UNVAN, SIRKETYILI, DEVSIRKET) VALUES ('SONRAKI', 'S', 2026, 'DENEME'))");
    EXPECT_EQ(DevirSirketiBul({2025, 3, 1}).company, "");
    Sql(R"(INSERT INTO SIRKETLER30 (SIRKET, UNVAN, SIRKETYILI, DEVSIRKET) VALUES ('ONCEKI', 'O', 2024, 'DENEME'))");
    EXPECT_EQ(DevirSirketiBul({2025, 3, 1}).company, "ONCEKI");

    // With BASAY at 4, 1 June 2024 falls in the year that starts in April 2024. The logged range
    // ends on 31 March 2024, just before it, so the previous year lies in this same company. The
    // refresh is needed because the row with the old BASAY may already be cached.
    Sql("UPDATE TAVAPRM SET BASAY = 4; INSERT INTO DEVIRSIZLOG (BASTAR, BITTAR) VALUES ('2023-04-01', '2024-03-31')");
    OpenCachedQuery(PRM_TAVELMOR, true);
    EXPECT_TRUE(DevirSirketiBul({2024, 6, 1}).inThisCompany);
}

TEST_F(DatabaseHelpers, AnAccountHasLocksAndDefaultCodes)
{
    Sql(R"(INSERT INTO CASABIT (CARI_KOD, C_YEDEK1) VALUES ('B', 'B'), ('D', 'D');
           INSERT INTO KILITDETAY (CARI_KODU, MODUL_NO, PROGRAM_NO) VALUES ('D', 12, 4);
           INSERT INTO TBLREFPROJE (CARI_KOD, REFERANS_KODU) VALUES ('', 'GENEL'), ('B', 'OZEL'))");
    // The last argument decides whether B's mark in C_YEDEK1 counts. D is locked by its detail row
    // even without it, but only for module 12 and program 4; program 2 stays free even with true.
    EXPECT_FALSE(CariKilitliMi("B", 12, 4, false));
    EXPECT_TRUE(CariKilitliMi("B", 12, 4, true));
    EXPECT_TRUE(CariKilitliMi("D", 12, 4, false));
    EXPECT_FALSE(CariKilitliMi("D", 12, 2, true));
    // An account's own row wins over the general one with the blank account code. D has no row of
    // its own and gets GENEL.
    EXPECT_EQ(RefProjeGetir("", "", "B").referenceCode, "OZEL");
    EXPECT_EQ(RefProjeGetir("x", "", "D").referenceCode, "GENEL");
    EXPECT_EQ(GetIlkKasaKodu(), "00");

    Sql("UPDATE SILINENKAYITLARPARAM SET GERI_ALINABILSIN = 'E'");
    EXPECT_TRUE(SilinenKayitTakipAktif(12));
    EXPECT_FALSE(SilinenKayitTakipAktif(12, 2));
}

TEST_F(DatabaseHelpers, ABlobGoesIntoOneRowOnly)
{
    Sql("CREATE TABLE EK (NO integer, VERI bytea); INSERT INTO EK VALUES (1, NULL), (2, NULL)");
    // The length is given because a QByteArray built from a plain char pointer ends at the first
    // zero byte. The zero and the 0xFF show that the value travels as binary and not as text.
    const QByteArray bytes("a\0\xff", 3);
    EXPECT_TRUE(WriteBlobField("SELECT VERI FROM EK WHERE NO = 2", "VERI", bytes));
    EXPECT_EQ(ReadBlobField("SELECT * FROM EK WHERE NO = 2", "VERI"), bytes);
    // The condition matches two rows, so the write is refused as a whole. If it had reached row 1,
    // the last query would not answer with 2 alone.
    EXPECT_FALSE(WriteBlobField("SELECT VERI FROM EK WHERE NO > 0", "VERI", "x"));
    EXPECT_FALSE(ReadBlobField("SELECT * FROM YOK", "VERI"));
    EXPECT_EQ(Sql("SELECT NO FROM EK WHERE VERI IS NOT NULL"), "2");
}

TEST_F(DatabaseHelpers, AWaitingRightsRequestIsNotRepeated)
{
    Sql("UPDATE TBLPARAM SET YETKITALEPSIS = 'E'");
    LoginAs();
    EXPECT_FALSE(IsYetkiTalepSistemiAktif());
    AddUser("AYSE");
    LoginAs("AYSE");
    // The request must carry the id of the user who is logged in, so it is inserted after the
    // login. The check then refuses a second request for the same module and program, while
    // program 2 has none waiting.
    Sql(QString("INSERT INTO KULLANHAKTALEP (TALEPEDENKULLANICI, MODUL_NO, PROGRAM_NO) VALUES (%1, 12, 4)")
            .arg(GetSSOUserId()));
    EXPECT_FALSE(YetkiTalepKontrol(12, 4));
    EXPECT_TRUE(messages.Told(-6727));
    EXPECT_FALSE(HasPendingRightsRequest(12, 2));
}

TEST_F(DatabaseHelpers, SerialsFollowTheDefinitionThatApplies)
{
    // Returns the script it is given, so the expected serial shows exactly how the stock code was
    // quoted inside it.
    struct EchoScripts : CodeScripts {
        QString OtoKodUret(const QString& script) override { return script; }
    } scripts;
    const ScopedService<CodeScripts> scope(scripts);
    // Definition 1 is tied to X1 by its own row in OTOSERINUMSTOK, the other two choose their
    // stocks by the condition in KISIT. SD says where the prefix comes from: a fixed text for S, a
    // select for D and a script for C.
    Sql(R"sql(CREATE TABLE ESNSTOKANA AS SELECT unnest(ARRAY['X1', 'Y''1', 'Z"1', 'W']) AS STOK_KODU;
              CREATE TABLE MCEKNO AS SELECT 'A' AS SERI;
              INSERT INTO OTOSERINUM (YAPNUMKOD, C_YEDEK2, KISIT, SD, BASLANGICKAREKTER, SCRIPTCODE, SONNUMARA, UZUNLUK)
              VALUES ('1', '1', NULL, 'S', 'ab-($StokKodu)-', NULL, 7, 12),
                     ('2', '0', 'STOK_KODU LIKE ''Y%''', 'D', 'select ($StokKodu)', NULL, 1, 5),
                     ('3', '0', 'STOK_KODU LIKE ''Z%''', 'C', NULL, '($StokKodu)', 1, 0);
              INSERT INTO OTOSERINUMSTOK VALUES ('X1', '1'))sql");
    LetUsersRead("ESNSTOKANA, MCEKNO");
    // "AB-X1-" has 6 characters, so a length of 12 leaves 6 digits for the number 7. The second X1
    // must give 8, which makes the order of this list matter. Y'1 is padded to 5 characters as
    // Y'101, and a length of 0 adds the number without padding. No definition fits W.
    const std::pair<const char*, const char*> serials[] = {
        {"X1", "AB-X1-000007"}, {"X1", "AB-X1-000008"}, {"Y'1", "Y'101"}, {"Z\"1", "\"Z\"\"1\"1"}, {"W", ""}};
    for (const auto& [stock, serial] : serials)
        EXPECT_EQ(GenerateSerialNumber({.stockCode = stock}), serial);
    // The zeros go in behind a leading letter, so A12 and 12 come out equally long. The 9 is not
    // that length.
    EXPECT_EQ(CompleteCekSenetNo("A12", 9), "A00000000000012");
    EXPECT_EQ(CompleteCekSenetNo("12", 9), "000000000000012");
    EXPECT_EQ(CompleteCekSenetNo(" ", 9), "");
}

TEST_F(DatabaseHelpers, InvoiceParametersHaveDefaultsAndDependOnEachOther)
{
    const DbRow row = SelectRow(R"(SELECT 'E' AS KADEMELI, 'x' AS C_YEDEK12, 100 AS KKEGMASRAFORAN, 'E' AS C_YEDEK11,
                                          'E' AS IRSALIYEPARCALAMA, 'E' AS IRSSAKLANSIN, NULL AS HIZLITAHSILAT,
                                          'Kış' AS ALIS_KODU_1, repeat('a', 30) AS ISKONTO3_TANIM)");
    const PARAM purchase = FaturaParametreDoldur(row, InvoiceSide::Purchase);
    // Some values are changed on the way: E for KADEMELI becomes 3, 100 comes back as 30, a null
    // becomes 0, a code keeps its first letter and a description is cut to 20 characters. Fields
    // that the row lacks get defaults.
    const std::pair<const char*, const char*> expected[] = {
        {"KADEMELI", "3"},
        {"Yuvarlama", "0"},
        {"KKEGMASRAFORAN", "30"},
        {"RefSor", "H"},
        {"IRSKN", "E"},
        {"HIZLITAHSILAT", "0"},
        {"KAPALIFATURACARI", "H"},
        {"Otv_Sifir_Kod2", ""},
        {"ALIS_KODU_1", "K"},
        {"ALIS_KODU_2", " "},
        {"EARSIVBIRIMKOD", "GIB"},
        {"MikOndHane", "3"},
        {"ISKONTO3_TANIM", "aaaaaaaaaaaaaaaaaaaa"},
    };
    for (const auto& [field, value] : expected)
        EXPECT_EQ(purchase[field].AsString(), value) << field;
    // The purchase codes stay null on the sales side. A sales row that doesn't exist leaves its
    // fields null too, unlike a null column in a row that does, which becomes 0.
    EXPECT_TRUE(FaturaParametreDoldur(row, InvoiceSide::Sales)["ALIS_KODU_1"].IsNull());
    EXPECT_TRUE(GetFaturaParametreleri().sales["KADEMELI"].IsNull());
    EXPECT_ANY_THROW(purchase["YOK"]);
}

TEST_F(DatabaseHelpers, AnInvoicesDiscountStepsAreANumberOrAnError)
{
    const auto steps = [](const char* value) {
        const DbRow row = SelectRow(QString("SELECT %1::varchar AS KADEMELI").arg(value));
        return FaturaParametreDoldur(row, InvoiceSide::Sales)["KADEMELI"];
    };
    // The letter E stands for 3 steps, while H, blank and null mean none; a whole number is taken
    // as it is. Other text has to throw, not quietly count as 0.
    const std::pair<const char*, int> cases[] = {{"'E'", 3}, {"'H'", 0}, {"''", 0}, {"NULL", 0}, {"'2'", 2}};
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(steps(value), expected) << value;
    for (const char* bad : {"'x'", "'2.5'"})
        EXPECT_THROW(steps(bad), EConvertError) << bad;
}

TEST_F(DatabaseHelpers, InvoiceParametersFollowSerialTrackingAndSurviveAMissingGeneralRow)
{
    Session().Seri_Takibi = true;
    // While serial tracking is on, only M survives as sort type. S and a blank both turn into G.
    for (const auto& [given, expected] : {std::pair{"M", "M"}, {"S", "G"}, {"", "G"}}) {
        const DbRow row = SelectRow(QString("SELECT '%1'::varchar AS SIRALAMA_TURU").arg(given));
        EXPECT_EQ(FaturaParametreDoldur(row, InvoiceSide::Sales)["SIRALAMA_TURU"], expected) << given;
    }
    // A letter that is a control character is none; a text that starts with one keeps it.
    const PARAM tabbed =
        FaturaParametreDoldur(SelectRow(R"(SELECT E'\tE' AS ISKONTO3, E'\tA' AS ISKONTO3_TANIM)"), InvoiceSide::Sales);
    EXPECT_EQ(tabbed["ISKONTO3"], "");
    EXPECT_EQ(tabbed["ISKONTO3_TANIM"], "\tA");

    // The purchase row takes its codes from the general row, which a branch may lack.
    Sql(R"(INSERT INTO TBLAFATUPRM (SUBE_KODU, KADEMELI) VALUES (0, 'E');
           DELETE FROM TBLPARAM)");
    const PARAM purchase = GetFaturaParametreleri().purchase;
    EXPECT_EQ(purchase["KADEMELI"], 3);
    EXPECT_EQ(purchase["ALIS_KODU_1"], " ");
}

TEST_F(DatabaseHelpers, AUserGetsOnlyTheDraftsThatAreSharedWithHer)
{
    AddUser("AYSE");
    const int user = LoginAs("AYSE").GetKullaniciNo();
    // The star fills the first three columns and the constants the other five, in the order of the
    // column list. Draft 1 is her own, 2 is another user's private one and 3 is open to everybody.
    // Drafts 4 and 5 depend on the list of permitted users, where S_YEDEK1 of 0 admits her and 1
    // shuts her out.
    Sql(QString(R"(INSERT INTO kovrel.RAPFORDATA (SIRANO, ACIKLAMA) VALUES (1, 'Liste');
                   INSERT INTO TBLRAPORTASLAK (INCKEYNO, KULNO, YETKI_TIPI, RAPFORDATA_SIRANO, MODUL_NO, PROGRAM_NO,
                                               MODUL_RAPORUNA_EKLE, RAPORUNA_EKLENEN_MODULNO)
                   SELECT *, 1, 12, 100, 'E', 12
                   FROM (VALUES (1, %1, 0), (2, 99, 0), (3, 99, 1), (4, 99, 3), (5, 99, 3)) d (INCKEYNO, KULNO, YETKI_TIPI);
                   INSERT INTO TBLRAPORTASLAKYETKILILER (RAPORTASLAKBILGI_ID, YETKILI, S_YEDEK1)
                   VALUES (4, '%1', '0'), (5, '%1', '1'))")
            .arg(user));
    QList<int> drafts;
    for (const TModulSerbestRaporu& report : LoadModulSerbestRaporlari(12).value(12))
        drafts += report.TaslakId;
    EXPECT_EQ(drafts, (QList{1, 3, 4}));
    LoginAs();
    // The default login gets all five, the private draft of user 99 included, and -1 as module
    // still delivers those of module 12.
    EXPECT_EQ(LoadModulSerbestRaporlari(-1).value(12).size(), 5);
}

} // namespace
} // namespace tavelmor
