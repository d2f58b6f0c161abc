/*
 * Checks who may do what in which program, on which days, and which menu items that enables.
 * Users, groups, permission rows, hand-overs and locked documents are written to the company's
 * database, after which a login takes up the rights and the check functions are asked. Rows of
 * ordinary rights must therefore stand before the login, whereas hand-overs are seen when changed
 * after it. In the rows 'E' grants and 'H' refuses, and a date lock names the days that are open.
 */
#include "core/db/sql.h"
#include "core/lib/menu_rights.h"
#include "core/lib/rights.h"
#include "core/session/custom_parameters.h"
#include "support/company_fixture.h"

#include <QMenu>

namespace tavelmor {
namespace {

/// AYSE is user 5, in group -2; MEHMET is user 6. The running program is 12/4.
class Rights : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        Sql(R"(INSERT INTO TBLKULLANP (SUBE_KODU, KULLANICI_NO, KULLANICI_ISIM, GRUPKODU, TRH_KILIT_BAS, TRH_KILIT_BIT)
               VALUES (0, -2, 'MUHASEBE', NULL, NULL, NULL), (0, 5, 'AYSE', -2, '2025-01-01', '2025-06-30'),
                      (0, 6, 'MEHMET', NULL, '2025-09-01', '2025-09-30'))");
    }

    /// Each row is: user, program, query, add, change, delete, lock start, lock end.
    void LoginWith(const QString& rows)
    {
        // Replaces the rows of earlier calls and only then logs in, since the login reads them.
        // The casts let a row give its dates as plain text or NULL.
        Sql(R"(DELETE FROM TBLKULLANPROGP;
               INSERT INTO TBLKULLANPROGP (KULLANICI_NO, PROGRAM_NO, SORGU, KAYIT, DUZELTME, SILME, YEDEK5, YEDEK6,
                                           SUBE_KODU, MODUL_NO)
               SELECT a, b, c, d, e, f, g::date, h::date, 0, 12 FROM (VALUES )" +
            rows + ") v(a, b, c, d, e, f, g, h)");
        LoginAs("AYSE").SetModulNo(12);
        Session().SetProgramNo(4);
    }

    static bool May(Access access, int month = 0, int day = 1, const QString& key = {})
    {
        // An empty refusal means permission. Month 0 makes an invalid date, which stands for a
        // check without a day.
        return RightsRefusal(CurrentProgram, 0, access, QDate(2025, month, day), false, key).isEmpty();
    }
};

TEST_F(Rights, AreTheUsersAndTheGroupsTogether)
{
    // Query comes from AYSE's own row and change from her group's. MEHMET's row does not help her,
    // and her right to add belongs to program 3.
    LoginWith("(5, 4, 'E', 'H', 'H', 'H', NULL, NULL), (-2, 4, 'H', 'H', 'E', 'H', NULL, NULL),"
              "(6, 4, 'E', 'E', 'E', 'E', NULL, NULL), (5, 3, 'H', 'E', 'H', 'H', NULL, NULL)");
    const qint64 before = StatementCount();
    EXPECT_TRUE(May(Access::Query) && May(Access::Change, 3));
    EXPECT_FALSE(May(Access::Add) || TavFisHakKontrol(Access::Query, false));
    // Program -1 gathers the rights over the module's programs, which brings in the add from
    // program 3.
    EXPECT_EQ(GetKullaniciProgramHakki(12, -1), rightQuery | rightAdd | rightChange);
    // The checks above were answered from what the login had loaded, without a statement to the
    // server.
    EXPECT_EQ(StatementCount(), before);

    EXPECT_FALSE(HakVeTarihKilidiKontrol(12, 4, Access::Delete, {}, true, true));
    EXPECT_TRUE(messages.unclaimed.value(0).text.endsWith("12\nProgram no: 4"));
    EXPECT_TRUE(messages.Told(-20));
}

TEST_F(Rights, InAnotherBranchDoNotCount)
{
    Books().AddBranch(testCompany, {.code = 1, .title = "Ankara"});
    Books().Grant(AddUser("AYSE", 1), 4, rightAll);
    // The comma makes the login happen before the rights are read. The AYSE of branch 0 is another
    // user record, without any rows.
    EXPECT_EQ((LoginAs("AYSE", 0), GetKullaniciProgramHakki(12, 4)), 0);
    EXPECT_EQ((LoginAs("AYSE", 1), GetKullaniciProgramHakki(12, 4)), rightAll);
}

TEST_F(Rights, TheProgramsDateLockReplacesTheGeneralOne)
{
    // The texts are the start and end of the lock in the group's row and the user's row. Where
    // both are complete the widest span counts: February to October with 15 January to March gives
    // 15 January to 31 October. If no end is left, or the end lies before the start, the general
    // lock of January to June applies.
    const struct {
        const char* group;
        const char* user;
        QDate first;
        QDate last;
    } cases[] = {
        {"NULL, NULL", "NULL, NULL", {2025, 1, 1}, {2025, 6, 30}},
        {"NULL, NULL", "'2025-08-01', '2025-08-31'", {2025, 8, 1}, {2025, 8, 31}},
        {"'2025-02-01', '2025-10-31'", "'2025-01-15', '2025-03-31'", {2025, 1, 15}, {2025, 10, 31}},
        // A row's missing start or end leaves the other row's standing, whichever row comes first.
        {"'2025-02-01', '2025-03-31'", "NULL, NULL", {2025, 2, 1}, {2025, 3, 31}},
        {"'2025-02-01', '2025-03-31'", "NULL, '2025-12-31'", {2025, 2, 1}, {2025, 12, 31}},
        {"'2025-02-01', NULL", "NULL, '2025-03-31'", {2025, 2, 1}, {2025, 3, 31}},
        {"NULL, '2025-10-31'", "'2025-02-01', NULL", {2025, 2, 1}, {2025, 10, 31}},
        {"'2025-02-01', NULL", "'2025-03-01', NULL", {2025, 1, 1}, {2025, 6, 30}},
        {"NULL, NULL", "'2025-08-31', '2025-08-01'", {2025, 1, 1}, {2025, 6, 30}},
    };
    for (const auto& lock : cases) {
        SCOPED_TRACE(std::string(lock.group) + " / " + lock.user);
        LoginWith(
            QString("(-2, 4, 'E', 'H', 'H', 'H', %1), (5, 4, 'E', 'E', 'H', 'H', %2)").arg(lock.group, lock.user));
        // Asks both forms of the check, with and without a message, and holds them to the same
        // answer.
        const auto may = [](QDate date) {
            QString told;
            const bool fromMemory = HakVeTarihKilidiKontrol(CurrentProgram, 0, Access::Add, date, false);
            EXPECT_EQ(HakVeTarihKilidiKontrolMesajli(CurrentProgram, 0, Access::Add, date, false, told), fromMemory);
            return fromMemory;
        };
        // The first and last day are open themselves. No date and 1 January 1900 both pass as no
        // day at all.
        EXPECT_TRUE(may(lock.first) && may(lock.last) && may({}) && may({1900, 1, 1}));
        EXPECT_FALSE(may(lock.first.addDays(-1)) || may(lock.last.addDays(1)));
    }
    // The last case fell back to the general lock, so that is the span the refusal names.
    EXPECT_TRUE(RightsRefusal(12, 4, Access::Add, {2025, 7, 1}).endsWith(" (01.07.2025)\n01.01.2025-30.06.2025"));

    // Changed after the login, the rows do not open July. With the parameter below the same
    // question sees the new dates.
    Sql("UPDATE TBLKULLANPROGP SET YEDEK5 = '2025-07-01', YEDEK6 = '2025-07-31'");
    EXPECT_FALSE(May(Access::Add, 7));
    Session().GetCustomParams().AddPrgItem("GENEL", "TARIH_KILIDI_KONTROLU_ESKI");
    EXPECT_TRUE(May(Access::Add, 7));
}

TEST_F(Rights, CanBeHandedOver)
{
    LoginWith("(5, 4, 'E', 'E', 'H', 'H', NULL, NULL), (6, 4, 'E', 'E', 'E', 'E', NULL, NULL)");
    // MEHMET hands module 12 to AYSE, and the second row gives her the right to delete in program
    // 4 for March only.
    Sql(R"(INSERT INTO TBLKULHAKDEVIR VALUES (0, 6, 5, 12, 1);
           INSERT INTO TBLKULHAKDEVIRPROGP VALUES (0, 5, 12, 4, '2025-03-01', '2025-03-31', 'H', 'H', 'H', 'E'))");
    // Until the session allows hand-overs these rows have no effect.
    EXPECT_FALSE(May(Access::Delete, 3) || May(Access::Add, 9));

    Session().KulHakDevir = true;
    EXPECT_TRUE(May(Access::Delete, 3) && May(Access::Add, 9));
    // The right to delete ends with March and is not found without a date. Change is 'H' in the
    // handed row, and October lies outside the days of both users.
    EXPECT_FALSE(May(Access::Delete, 4) || May(Access::Delete) || May(Access::Change, 3) || May(Access::Add, 10));

    // Ending the hand-over takes effect at once, without another login.
    Sql("UPDATE TBLKULHAKDEVIR SET DURUMU = 0");
    EXPECT_FALSE(May(Access::Add, 9));
}

TEST_F(Rights, AHandOverAlsoOpensTheDaysOfWhoeverHandedItOver)
{
    // MEHMET's days are his general September, until his program row names October.
    LoginWith("(5, 4, 'E', 'E', 'H', 'H', NULL, NULL), (6, 4, 'E', 'E', 'H', 'H', NULL, NULL)");
    Sql("INSERT INTO TBLKULHAKDEVIR VALUES (0, 6, 5, 12, 1)");
    EXPECT_FALSE(May(Access::Add, 9));

    Session().KulHakDevir = true;
    EXPECT_TRUE(May(Access::Add, 3) && May(Access::Add, 9));
    EXPECT_FALSE(May(Access::Add, 10));
    // The refusal names AYSE's own days, not those she was handed.
    EXPECT_TRUE(RightsRefusal(12, 4, Access::Add, {2025, 10, 1}).endsWith(" (01.10.2025)\n01.01.2025-30.06.2025"));

    // His program row now replaces his general days instead of adding to them, so October opens
    // and September closes.
    Sql("UPDATE TBLKULLANPROGP SET YEDEK5 = '2025-10-01', YEDEK6 = '2025-10-31' WHERE KULLANICI_NO = 6");
    EXPECT_TRUE(May(Access::Add, 10));
    EXPECT_FALSE(May(Access::Add, 9));

    Sql("UPDATE TBLKULHAKDEVIR SET DURUMU = 0");
    EXPECT_FALSE(May(Access::Add, 10));
}

TEST_F(Rights, ALockedDocumentStopsAdministratorsToo)
{
    Session().SetModulNo(12);
    Session().SetProgramNo(4);
    // The last column names the action that is locked: 2 is deleting and NULL means all of them.
    // The administrators are listed as exempt for 'yetkili' alone; 'hepsi' exempts only user 5,
    // and 'baska' is locked in another program.
    Sql(R"(INSERT INTO TBLLOCKEDDATAMAS (INCKEYNO, MODUL_NO, PROGRAM_NO, KEYDATA, KILITLENECEK_ISLEM)
           VALUES (1, 12, 4, 'silme', 2), (2, 12, 4, 'hepsi', NULL), (3, 12, 4, 'yetkili', 0), (4, 12, 2, 'baska', 0);
           INSERT INTO TBLLOCKEDDATAYETKILILER (LOCKEDDATAMAS_ID, YETKILI_KULLANICI_NO)
           SELECT 3, KULLANICI_NO FROM TBLKULLANP WHERE ADMINMI = 'E' UNION ALL SELECT 2, 5)");
    EXPECT_TRUE(May(Access::Change, 1, 1, "silme") && May(Access::Delete, 1, 1, "yetkili") &&
                May(Access::Delete, 1, 1, "baska"));
    EXPECT_FALSE(May(Access::Delete, 1, 1, "silme") || May(Access::Query, 1, 1, "hepsi"));
}

TEST_F(Rights, TheUsersOwnPermissionsOverruleTheGroups)
{
    // Without permission rows the online integration is granted, the ordinary one refused and the
    // export allowed.
    EXPECT_EQ(GetOnlineEntegrasyonHakki(12, 4) + GetEntegrasyonHakki(12, 4), "EH");
    EXPECT_TRUE(ExcelAktarimHakkiVarMi(12, 4));

    // AYSE has a row of her own for program 4 but none for program 3.
    LoginWith("(5, 4, 'E', 'H', 'H', 'H', NULL, NULL), (-2, 4, 'E', 'H', 'H', 'H', NULL, NULL),"
              "(-2, 3, 'E', 'H', 'H', 'H', NULL, NULL)");
    Sql("UPDATE TBLKULLANPROGP SET FIS_BASIM = 'E', EXCEL_AKTARIM = 'E', YEDEK4 = 'V' WHERE KULLANICI_NO = -2");
    // In program 3 the group's permissions count. In program 4 her own row stands, although it
    // grants less than the group's.
    EXPECT_TRUE(FisBasimHakkiVarMi(12, 3) && ExcelAktarimHakkiVarMi(12, 3));
    EXPECT_FALSE(FisBasimHakkiVarMi(12, 4) || ExcelAktarimHakkiVarMi(12, 4) || EntegrasyonHakkiVarMi(12, 3));
    // The 'V' in the group's row leaves the answer to this session value, so the same question now
    // gets the other answer.
    Session().EntegrasyonVarsayilani = true;
    EXPECT_TRUE(EntegrasyonHakkiVarMi(12, 3));
}

TEST_F(Rights, EnableMenus)
{
    LoginWith("(5, 4, 'E', 'H', 'H', 'H', NULL, NULL)");
    // The object name is what the rights are read from: a name, then module and program after
    // double underscores.
    const auto add = [](QMenu* menu, const QString& name) {
        QAction* item = menu->addAction(name);
        item->setObjectName(name);
        return item;
    };
    QMenu root;
    QMenu* operations = root.addMenu("İşlemler");
    operations->setObjectName("Islemler_Mi");
    operations->addSeparator();
    // "Fis__12__4" is refused below the operations menu yet allowed directly under the root, so
    // the place in the menu matters as well as the name. Program 3 has no row, and nothing is
    // granted in module 4.
    const QAction* refused[] = {add(operations->addMenu("Alt"), "Fis__12__4"), add(&root, "Grup__12__3"),
                                add(&root, "Stok__4"), operations->menuAction()};
    // A module without a program needs just some right within it. The S3RRAPOR item is allowed
    // although program 9 has no row.
    const QAction* allowed[] = {add(&root, "Fis__12__4"), add(&root, "Modul__12"), add(&root, "S3RRAPOR__12__9"),
                                root.menuAction()};

    // One call on the root's action has to reach the nested menus too.
    MenuHaklariniUygula(*root.menuAction());
    for (const QAction* item : refused)
        EXPECT_FALSE(item->isEnabled()) << qPrintable(item->text());
    for (const QAction* item : allowed)
        EXPECT_TRUE(item->isEnabled()) << qPrintable(item->text());
}

} // namespace
} // namespace tavelmor
