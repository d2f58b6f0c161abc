/*
 * Checks how a session is opened, registered and filled with parameters, and what the rest of the
 * program then reads from it. Tests change the company's tables first and then log in or reload,
 * because many values are read at that moment and served from memory afterwards; several tests
 * count statements to prove it. Where a test needs control over the steps, it builds the session
 * itself and sets company, user or version before loading the parameters. The fixture holds a
 * login of its own throughout, which appears in the expected rows.
 */
#include "core/db/sql.h"
#include "core/lib/cipher.h"
#include "core/lib/number_settings.h"
#include "core/lib/special_parameters.h"
#include "core/session/core_thread.h"
#include "core/session/custom_parameters.h"
#include "core/session/fixed_asset_session.h"
#include "core/session/integration_settings.h"
#include "core/session/login.h"
#include "core/session/module_programs.h"
#include "core/session/payroll_session.h"
#include "core/session/program_parameters.h"
#include "core/session/transaction_accounts.h"
#include "core/session/user_programs.h"
#include "platform/services.h"
#include "platform/settings.h"
#include "support/company_fixture.h"

#include <QScopeGuard>

namespace tavelmor {
namespace {

using Login = CompanyTest;

// Keeps the order of the session's list, since the order of precedence is part of what the tests
// compare.
QString Targets()
{
    QStringList targets;
    for (const TIslemHesKodRec& conversion : GetIslemHesKodlari())
        targets << conversion.HedefHesKod;
    return targets.join(' ');
}

TEST_F(Login, SaysWhatIsUnknown)
{
    // Branch 1 exists but is closed, so it must be reported differently from a branch that does
    // not exist.
    Books().AddBranch(testCompany, {.code = 1, .title = "Kapalı"});
    Sql("UPDATE TBLSUBELER SET AKTIF = 'H' WHERE SUBE_KODU = 1");
    // Each case has one thing wrong and the rest right, so the warning must name exactly that.
    // Names with quotes are looked up as plain text and reported as unknown.
    const struct {
        const char* company;
        int branch;
        const char* user;
        const char* text;
    } cases[] = {
        {"YOK\"; --", 0, "ADMIN", "adlı bir şirket yok"},
        {"deneme", -1, "ADMIN", "numaralı bir şube yok"},
        {"deneme", 1, "ADMIN", "kullanıma kapalı"},
        {"deneme", 0, "' OR 1=1 --", "adlı bir kullanıcı yok"},
    };
    for (const auto& attempt : cases) {
        try {
            OpenSession(database.Settings(), attempt.company, attempt.branch, attempt.user);
            // Reached only if the login succeeds. An exception of another type is not caught here
            // and fails the test as well.
            ADD_FAILURE() << attempt.text;
        } catch (const EKovrelWarning& warning) {
            EXPECT_TRUE(warning.Message.contains(attempt.text)) << warning.what();
        }
    }
}

TEST_F(Login, SpeaksTheInstallationsLanguageAndCulture)
{
    // Both settings belong to the installation, not to the company, and must be in place before
    // the session opens.
    Settings::User().Write("Ticari/DilNumarasi", 1);
    Settings::User().Write("Ticari/CalismaKulturNumarasi", int{cultureFarsi});
    const auto cleanUp = qScopeGuard([] {
        Settings::User().Remove("Ticari/DilNumarasi");
        Settings::User().Remove("Ticari/CalismaKulturNumarasi");
    });
    const auto session = OpenSession(database.Settings(), "deneme", 0, "ADMIN");
    EXPECT_EQ(session->DilNo, 1);
    EXPECT_EQ(session->KulturNo, cultureFarsi);
}

TEST_F(Login, IsRegisteredWhileItLasts)
{
    AddUser("AYSE");
    // The name is given in lower case and still finds AYSE, who is registered under her stored
    // name.
    auto other = OpenSession(database.Settings(), "deneme", 0, "ayse");
    EXPECT_EQ(Sql("SELECT KOVUSERNAME, MERKEZMI FROM KOVSES ORDER BY 1"), "ADMIN|E; AYSE|E");
    // Destroying the session takes its row out of KOVSES; the fixture's ADMIN row stays.
    other.reset();
    EXPECT_EQ(Sql("SELECT KOVUSERNAME FROM KOVSES"), "ADMIN");
}

TEST_F(Login, EveryConnectionKnowsItsBranchAndFollowsTheParameters)
{
    Books().AddBranch(testCompany, {.code = 1, .title = "Ankara"});
    Books().AddBranch(testCompany, {.code = 2, .title = "İzmir"});
    // The list leaves out branch 0 itself, but a login there sees the PARAM rows of all three
    // branches, 0, 1 and 2.
    EXPECT_EQ(LoginAs().SubelerListesi, (QList{1, 2}));
    EXPECT_EQ(SelectValue("SELECT COUNT(*) FROM PARAM"), 3);

    LoginAs(firstAdministrator, 2);
    QStringList seen;
    // The query runs in another thread, and must still see only the row of branch 2, the branch of
    // the login.
    TCoreThread worker([&] { seen = SelectTexts("SELECT SUBE_KODU FROM PARAM"); });
    worker.start();
    worker.Join();
    EXPECT_EQ(seen, QStringList{"2"});

    Execute("UPDATE TBLTAVAPRM SET YEDEK4 = 'E'");
    // The changed column has to be loaded again before the database function is asked, since it
    // answers for the session.
    ReloadSession();
    EXPECT_TRUE(SelectValue("SELECT session_keeps_branch_books()").AsBool());

    // A system session has neither branch nor user, so both PARAM and KULLANP must look empty to
    // it.
    const auto nobody = OpenSystemSession(database.Settings(), testCompany);
    const SessionScope scope(*nobody);
    EXPECT_FALSE(Exists("SELECT 1 FROM PARAM UNION ALL SELECT 1 FROM KULLANP"));
}

TEST_F(Login, LoadsTheParameters)
{
    // Only a few columns are set, chosen so that the loaded values differ from the defaults. The
    // flags are written as both "E" and "e", 18.005 has a digit too many for a rate, and the mail
    // password is stored protected.
    Execute(R"(UPDATE TBLPARAM SET HES_SEV_SAB = 'E', HS_SEV = 10, SEVIYELER1 = 3, SEVIYELER10 = 2, YEDEK11 = 'e',
                                   YEDEK16 = 'e', YEDEK21 = 12, YEDEK25 = 2, KDV_ORAN_7 = 18.005, IADEKDVIND_3 = '191',
                                   MCEK_HES_KOD = '101', HIZLIREHBERKULLAN = 'Q', SMTPUPWD = :parola)",
            {{"parola", ProtectText("gizli")}});
    // The two TBLFATUISK rows differ in OZELKOD2DEGERI: the row without a value there, 611, is the
    // one that must be used below, although the other is written first.
    Sql(R"(INSERT INTO TBLCARIPARAM VALUES (1, 'x');
           INSERT INTO TBLSTOKPARAM (ISLETME_KODU, C_YEDEK6, C_YEDEK8) VALUES (1, 'E', 'Z');
           INSERT INTO TBLLOGPARAM (SUBE_KODU, LOGTUTULSUN) VALUES (0, '1');
           INSERT INTO TBLFATUISK (SUBE_KODU, OZELKOD2DEGERI, VERISK_HES_KOD_5) VALUES (0, 'A', '612'), (0, NULL, '611'))");
    // This parameter lives in the program parameters, not in TBLPARAM, and is saved before the
    // login that reads it.
    KovPrgParams(0).SaveParam("SMSACIK", "E");

    const TBasisClass& s = LoginAs();
    EXPECT_EQ(s.GetSirketYili(), 2025);
    // The unit names follow the company's year: 2025 gives TL and Kr, while the payroll company of
    // 2006 further down gives YTL.
    EXPECT_EQ(s.TamParaBr + s.OndalikliParaBr, "TLKr");
    // Ten levels are kept in an array counted from 0, so SEVIYELER1 lands at index 0 and
    // SEVIYELER10 at index 9; unset levels are 0.
    EXPECT_EQ(s.TavRec.Seviyeler, (std::array{3, 0, 0, 0, 0, 0, 0, 0, 0, 2}));
    EXPECT_TRUE(s.TavRec.HesSevSab && s.ProjeUygulamasi && s.LogSystemActive && s.SMSSistemiVar);
    EXPECT_TRUE(s.EntegreFisKoruma && s.EntegrasyonSecenegi);
    EXPECT_FALSE(s.Karma_Koli_Uygulamasi || s.satiadeisk_mbaz || s.OldLogRec || s.EntegrasyonVarsayilani);
    EXPECT_EQ(s.aliadeisk_hangi_satkod, u'1');
    // Colours come back with the top byte set to FF, which means fully opaque.
    EXPECT_EQ(s.AktifRenk, 0xFF000002);
    EXPECT_EQ(s.IkinciRenk, 0xFF00000F);
    EXPECT_EQ(s.LookUpType, lutDefaultEnter);
    EXPECT_EQ(s.MailPassword, "gizli");
    EXPECT_EQ(s.CariKulTipi, CktNormal);
    EXPECT_EQ(s.CSKulTip(), csTSVar);
    EXPECT_EQ(s.EsnekAcikTipi, u'Y');
    // 18.005 is rounded up to two decimals.
    EXPECT_EQ(Integration().GetKdvOranArr(7), 18.01_d);
    EXPECT_EQ(Integration().Ent_F.iadekdvind[3], "191");
    EXPECT_EQ(Integration().Ent_F.SalesDiscountAccCode[5], "611");
    EXPECT_EQ(Integration().Ent_Mc.hes_kod, "101");

    // A company without a parameter row can still be entered. ParamLoaded tells the difference,
    // and the year is still known, so it does not depend on that row.
    Sql("DELETE FROM TBLPARAM");
    EXPECT_FALSE(dynamic_cast<TG_VClass&>(LoginAs()).ParamLoaded());
    EXPECT_EQ(Session().GetSirketYili(), 2025);
}

TEST_F(Login, AnOlderSuiteReadsNoIntegrationFlags)
{
    Execute("UPDATE TBLPARAM SET TAVENTEG = 1, TAVCEVRIMICI = 1, FISBAS = 'E'");
    // The limit lies between 5.0.1 and 5.0.2: from the same row the newer one takes the flags and
    // FISBAS, the older one takes neither.
    for (const auto& [version, flags, voucherPrint] :
         {std::tuple{TOnayliVer{5, 0, 2}, true, u'E'}, {TOnayliVer{5, 0, 1}, false, u'X'}}) {
        // Built step by step, because OnayliVer has to be set before ParamDoldur, which decides by
        // it what to read.
        TG_VClass session(database.Settings());
        session.SetSirket(testCompany);
        session.OnayliVer = version;
        // A mark that the table does not hold: if it is still X after loading, the column was not
        // read.
        session.TavFisBas = u'X';
        session.ParamDoldur();
        EXPECT_EQ(session.EntegreFisKoruma, flags) << version.Release;
        EXPECT_EQ(session.EntegrasyonSecenegi, flags) << version.Release;
        EXPECT_EQ(session.TavFisBas, voucherPrint) << version.Release;
    }
}

TEST_F(Login, TheConsolidatedMethodNarrowsCurrencyAccounting)
{
    // Three letters make a case: the stored kind, the consolidation method and the kind expected
    // in the session. "BEI" stores B with method E and expects I, while "BBT" stores B with B and
    // expects T.
    for (const QString kinds : {"BBT", "BEI", "EHI", "NHF", "EIE"}) {
        Execute("UPDATE TBLTAVAPRM SET DOVIZLI_TAVELMOR = :tip, YEDEK8 = :konsolide",
                {{"tip", kinds[0]}, {"konsolide", kinds[1]}});
        ReloadSession();
        EXPECT_EQ(Session().DovizliTavelmorVar, kinds[2]) << qPrintable(kinds);
    }
}

TEST_F(Login, ABranchsOwnSpecialParameterComesBeforeTheCompanys)
{
    // Branch -1 stands for the whole company. The login is in branch 0 of DENEME, so the rows of
    // branch 7 and of BASKA must stay out of sight.
    Sql(R"(INSERT INTO PRGOZELPRM (SIRKET_KODU, SUBE_KODU, GRUPKOD, ANAHTAR, DEGER) VALUES
           ('DENEME', -1, 'GRID', 'PERFORMANS', '5_1'), ('DENEME', 0, 'GRID', 'PERFORMANS', '5_12; 5_14;"5_2 5_3"'),
           ('DENEME', -1, 'G', 'BOS', NULL), ('DENEME', 7, 'G', 'SUBE', '1'), ('BASKA', -1, 'G', 'SIRKET', '1'),
           ('DENEME', -1, 'NOTIFICATON', 'PORT', 'x'), ('DENEME', -1, 'G', '', 'isimsiz'))");
    ReloadSession();
    // Counted after the reload: the look-ups below must all be answered from memory, without a
    // statement.
    const qint64 before = StatementCount();
    // The branch's own list replaces the company's and is not added to it: 5_14 is found, but 5_1,
    // which only the company's row names, is not. A parameter whose value is NULL counts as set
    // when read as a flag.
    EXPECT_TRUE(IsGridPerformanceProgram(5, 14) && GetPrgParamBool("G", "BOS"));
    EXPECT_FALSE(IsGridPerformanceProgram(5, 1) || GetPrgParamBool("G", "SUBE") || GetPrgParamBool("G", "SIRKET"));
    // Blanks part the list too, and double quotes hold a part together.
    EXPECT_TRUE(IsGridPerformanceProgram(5, 12) && !IsGridPerformanceProgram(5, 2));
    // The stored port "x" is not a number, so the default 2024 is used; the host has no row and
    // comes back empty.
    EXPECT_EQ(GetNotificationPort(), 2024);
    EXPECT_EQ(GetNotificationHost(), "");
    // A row with an empty key does exist, with the value "isimsiz", but a question without a key
    // must not find it.
    EXPECT_EQ(GetCustomParamValue("G", ""), "");
    EXPECT_EQ(StatementCount(), before);
}

TEST_F(Login, ProgramParametersAreKeptPerBranch)
{
    Books().AddBranch(testCompany, {.code = 1, .title = "Ankara"});
    KovPrgParams parameters(0);
    // Saving the same name twice leaves one row with the last value, and the second save notes who
    // changed it.
    parameters.SaveParam("A", "1");
    parameters.SaveParam("A", "2");
    // The argument 1 selects the parameters that all branches share, stored under branch -1; 0
    // selects those of the login's own branch.
    KovPrgParams(1).SaveParam("A", "ortak");

    LoginAs(firstAdministrator, 1);
    // Branch 0 saved a value under this name, but in branch 1 it is not seen, while the shared one
    // is.
    EXPECT_EQ(KovPrgParams(0).GetParam("A"), "");
    EXPECT_EQ(KovPrgParams(1).GetParam("A"), "ortak");
    EXPECT_EQ(Sql("SELECT SUBE_KODU, DEGER, DUZELTMEYAPANKUL FROM TBLPRGPRM ORDER BY PRGID"), "0|2|ADMIN; -1|ortak|");
}

TEST_F(Login, NamesProgramsFromTheirTables)
{
    // The branch has a connection of its own, SUBE, besides the general one, GENEL. Only the
    // objects of SUBE are to be loaded, so program 7 must appear once, as "Özel".
    Sql(R"(UPDATE TBLPARAM SET YEDEK34 = 1;
           INSERT INTO KDIBAGLANTI (ISLETME_KODU, SUBE_KODU, KDISIRKETADI) VALUES (-1, -1, 'GENEL'), (1, 0, 'SUBE');
           INSERT INTO KDINESNELERI (PAKETNO, KDISIRKET, PROGNO, BASLIK, NESNETIPI)
           VALUES (5000, 'SUBE', 7, 'Özel', 'e'), (5000, 'SUBE', 8, 'Form', 'F'), (5000, 'GENEL', 7, 'x', 'F');
           INSERT INTO PROGRAM VALUES (5000, 7, 0), (150, 1, 12))");
    // Written before the reload, since the session decodes the password when its parameters are
    // loaded.
    Execute("UPDATE TBLKULLANP SET SIFRE = :sifre", {{"sifre", EncodeKDIPassword("şifre")}});
    ReloadSession();

    const TKDIPrgObj& platform = Session().Owned<TKDIPrgObj>();
    EXPECT_EQ(platform.Password, "şifre");
    ASSERT_EQ(platform.Programs.size(), 2);
    // An object of type "e" leaves the flag down, one of type "F" raises it.
    EXPECT_FALSE(platform.Programs[0].typeFlag);
    EXPECT_TRUE(platform.Programs[1].typeFlag);
    // A password stored before it was marked is taken as it is; a blank one is never marked.
    EXPECT_EQ(DecodeKDIPassword("açık"), "açık");
    // The number must be the same on both sides, here 7; the text then comes back whole, letters
    // outside ASCII included.
    EXPECT_EQ(DecodeKDIPassword(EncodeKDIPassword("açık", 7), 7), "açık");
    EXPECT_EQ(EncodeKDIPassword("  "), "  ");
    EXPECT_EQ(TModulProgManager::Instance().ProgFindIt(5000, 7), "Özel");
    // Package 150 has a row in PROGRAM but no object that names it: its program gives an empty
    // name and its module -1, neither of them an error.
    EXPECT_EQ(TModulProgManager::Instance().ProgFindIt(150, 1), "");
    EXPECT_EQ(TModulProgManager::Instance().ModulFindIt(150), -1);

    const QString text = GetModulPrgramNameStr(12, 266);
    EXPECT_EQ(text, "Modül: Tavelmor (12)\nProgram: Yevmiye Fişi Kayıtları (266)");
    // The first call above may read tables; asked again for the same pair, the names must come
    // from memory.
    const qint64 before = StatementCount();
    GetModulPrgramNameStr(12, 266);
    EXPECT_EQ(StatementCount(), before);
}

TEST_F(Login, RatesAreThoseOfTheLatestDayPerUnit)
{
    // The yen is quoted per 100, so a stored 24 means 0.24 for one. DOVIZ_CEVRIM = 2 makes the
    // second rate column the one used when no kind is given.
    Sql(R"(INSERT INTO KUR VALUES (90, 'JPY', 100);
           INSERT INTO YTLDOVIZ VALUES (90, '2025-03-07', 24, 25, 26, 27), (90, '2025-03-10', 30, 31, 32, 33);
           UPDATE TBLPARAM SET DOVIZ_CEVRIM = 2)");
    // The arguments are day, kind and whether the day must match exactly. 9 March has no rates, so
    // it takes those of 7 March: kind 1 gives 24 / 100 = 0.24, and kind 0 falls back to the second
    // column, 0.25. With an exact match asked for, the 9th gives 0, as does a day before the first
    // rate.
    const std::pair<const char*, Decimal> cases[] = {
        {"'2025-03-09', 1, 0", 0.24_d}, {"'2025-03-09', 0, 0", 0.25_d}, {"DATE '2025-03-10', 4, 1", 0.33_d},
        {"'2025-03-09', 1, 1", 0},      {"'2025-03-06', 1, 0", 0},
    };
    for (const auto& [arguments, rate] : cases)
        EXPECT_EQ(SelectValue(QString("SELECT KURBUL(90, %1)").arg(arguments)).AsDecimal(), rate) << arguments;
}

// Gives one account, 600, four conversions: for everybody (-1, -1), for branches 0 and 1 of unit
// 1, and for branch 5 of unit 2. Branch 9 has unit 0 and gets no conversion of its own. The base
// SetUp must run first, since it provides the company that the branches and rows are added to.
class Conversions : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        Books().AddBranch(testCompany, {.code = 1, .title = "Ankara"});
        Books().AddBranch(testCompany, {.code = 5, .title = "Öteki", .unit = 2});
        Books().AddBranch(testCompany, {.code = 9, .title = "Holding", .unit = 0});
        Sql(R"(UPDATE TBLPARAM SET ISLTIPBAZHESKODDEGISIM = 'E';
               INSERT INTO TBLHESKODESLES VALUES (-1, -1, 'T', '600', 'ortak'), (1, 0, 'T', '600', 'merkez'),
                                                 (1, 1, 'T', '600', 'sube'), (2, 5, 'T', '600', 'oteki'))");
    }
};

TEST_F(Conversions, AreThoseThatTheLoginMaySee)
{
    // The narrowest conversion comes first and the shared one last. Branch 1 sees its own and the
    // shared one, branch 0 all those of its unit, and branch 9, whose unit is 0, those of every
    // unit.
    const std::pair<int, const char*> cases[] = {
        {1, "sube ortak"}, {0, "sube merkez ortak"}, {9, "oteki sube merkez ortak"}};
    for (const auto& [branch, targets] : cases) {
        LoginAs(firstAdministrator, branch);
        EXPECT_EQ(Targets(), targets);
    }
}

TEST_F(Conversions, ReachTheFixedAssetLineDirectlyOrThroughTheKernel)
{
    // Built without a login, so nothing fills the conversions until FillIslemHesKodlari is called.
    TDG_VClass assets(database.Settings());
    assets.SetSirket(testCompany);
    const SessionScope scope(assets);
    assets.FillIslemHesKodlari(dtPostgreSQL, testCompany, {}, {}, 1);
    EXPECT_EQ(Targets(), "sube ortak");

    // Stands in for a company opened through the kernel: only Select does work, the other methods
    // give empty answers.
    struct Company : ISirket {
        // The namespace is needed: without it the name would find this method itself, and the call
        // would never end.
        DbRows Select(const QString& sql) override { return tavelmor::Select(sql); }
        QString KovDateToDBStr(QDate) override { return {}; }
        void EntegrasyonEskiKayitlar(const QString&, const QString&) override {}
        QString rehberAc(const QStringList&) override { return {}; }
    };
    struct Kernel : IKernel {
        std::unique_ptr<ISirket> OpenCompany(const ConnectionSettings&, const QString&, const QString&,
                                             const QString&) override
        {
            ++opened;
            return std::make_unique<Company>();
        }
        int opened = 0;
    } kernel;
    // This item switches the filling from the direct query to the kernel, which must then be
    // registered; without one the call throws.
    assets.GetCustomParams().AddPrgItem("ENTEGRASYON", "KOVOPENX");
    EXPECT_THROW(assets.FillIslemHesKodlari(dtPostgreSQL, testCompany, {}, {}, 77), EUnavailable);

    const ScopedService<IKernel> service(kernel);
    // Opens the company and keeps it open. The filling below must use the same one, which is why
    // the kernel counts a single opening.
    const TDemKovOpObj first(testCompany, {}, {});
    assets.FillIslemHesKodlari(dtPostgreSQL, testCompany, {}, {}, 77);
    // Branch 77 has no conversion of its own, so only the shared one is left.
    EXPECT_EQ(Targets(), "ortak");
    EXPECT_EQ(kernel.opened, 1);
}

TEST_F(Login, APayrollSessionWorksByWorkplace)
{
    // A payroll company has tables and columns that the fixture's commercial company lacks, so
    // they are made here, partly from the row in TBLPARAM. ENTEGRE_DB_NAME points to a company
    // that does not exist.
    Sql(R"(CREATE TABLE TBLSIRKET AS SELECT 'A1' ISYERI, 'Fabrika' UNVAN, 'E' MERKEZ, 2006 SIMDIKIYIL, 0 SUBE_KODU;
           CREATE TABLE TBLKODPRM AS
           SELECT 'A1' ISYERI, 'E' ENTER_SUPPORT, 'H' SESLIUYARI, 255 AKTIFRENK, 'H' PROJEUYGULAMASI, 'H' YEDEK5,
                  'YOK' ENTEGRE_DB_NAME, '' ENTEGRE_DB_USERNAME, '' ENTEGRE_DB_PASSWORD,
                  EPOSTAVAR, SMTPSNAME, SMTPUNAME, SMTPUPWD, FORMBAZIGUVENLIK, HIZLIREHBERKULLAN, ILERIGUVENLIKSISTEMI
           FROM TBLPARAM;
           ALTER TABLE TBLLOGPARAM ADD ISYERI varchar;
           ALTER TABLE TBLPRGPRM ADD ISYERI varchar)");
    // Company, user and workplace are set before ParamDoldur, which reads the row of that
    // workplace.
    TPG_VClass payroll(database.Settings());
    payroll.SetSirket(testCompany);
    payroll.SetUser({.number = 8, .name = "BORDRO"});
    payroll.SetIsYeri("A1");
    payroll.ParamDoldur();
    EXPECT_TRUE(payroll.ParamLoaded() && payroll.MerkezMi && payroll.EnterTusDestegi);
    EXPECT_EQ(payroll.GetSirketAdi() + ' ' + payroll.TamParaBr, "Fabrika YTL");

    // Its commercial company does not exist, which must not keep it from working.
    payroll.KovSessionAyarla(true, true);
    payroll.personelLoginInsert(true);
    // The join gives a row only while the session is registered in both tables under the same
    // PROCESSID, so it is empty as soon as either row is gone.
    const QString registered = "SELECT S.KOVUSERNAME, S.ISYERI FROM KOVSES S JOIN PERLOGIN USING (PROCESSID)";
    EXPECT_EQ(Sql(registered), "BORDRO|A1");
    payroll.KovSessionAyarla(false, false);
    EXPECT_EQ(Sql(registered), "");

    payroll.InitNDSVals(2004, 0);
    EXPECT_EQ(payroll.NDSVals, (std::array{0, 2, 2, 0, 2, 8, 0, 5, 2}));
    // GetNDSVal and BuildParamWhere ask the current session, so the payroll session is made
    // current first.
    const SessionScope scope(payroll);
    EXPECT_EQ(GetNDSVal(8, 0, 0), (TNDSVal{0, 2, 2, 0, 2, 8, 0, 5, 2}));
    // Its special parameters are not bound to a company or a workplace.
    EXPECT_EQ(BuildParamWhere("GENEL", "X"),
              " WHERE PAKETNO = 2 AND SIRKET_KODU = 'KOVREL' AND GRUPKOD = 'GENEL' AND ANAHTAR = 'X'");
}

} // namespace
} // namespace tavelmor
