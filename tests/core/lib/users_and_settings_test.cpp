/*
 * Checks desktop settings, the user, group and program pick lists, and the host part of a service
 * address. The list tests write rows straight into the company's tables and then build an engine,
 * which reads them according to its options and the branch of the login. Switching an engine or
 * looking someone up changes what its List holds, so the order of the calls within a test matters.
 */
#include "core/db/sql.h"
#include "core/lib/desktop_settings.h"
#include "core/lib/program_choices.h"
#include "core/lib/special_parameters.h"
#include "core/lib/user_list.h"
#include "support/company_fixture.h"

namespace tavelmor {
namespace {

using DesktopSettings = CompanyTest;
using PickLists = CompanyTest;

// Joins each name with its branch and sorts the result, so the order of the engine's list plays no
// part; where all branches are listed together the branch part is empty.
QString Names(const TKullanPEngine& users)
{
    QStringList names;
    for (const TKullanP& user : users.List)
        names << user.KULLANICI_ISIM + user.SUBEISYERI;
    names.sort();
    return names.join(' ');
}

TEST_F(DesktopSettings, AreKeptPerUserOrMachineOutsideTheTransaction)
{
    {
        // Never committed, so what is saved in this block must outlive the transaction to be found
        // below.
        const Transaction abandoned;
        EXPECT_TRUE(SaveDesktopSetting("menu", "eski", dskMenu));
        EXPECT_TRUE(SaveDesktopSetting("menu", "Fiş 'girişi'", dskMenu));
        EXPECT_TRUE(SaveDesktopSetting({}, "ortak", dskInfo));
        // An empty value is not saved, and the "ortak" stored just before stays, as the second
        // user's look-up shows.
        EXPECT_FALSE(SaveDesktopSetting({}, "", dskInfo));
    }
    // The second save replaced the first, and the name is found in any case, since it is stored as
    // MENU.
    EXPECT_EQ(GetDesktopSetting(dskMenu, "Menu").RegData, "Fiş 'girişi'");
    EXPECT_EQ(Sql("SELECT REGKEY FROM KOVRELREGISTRY WHERE REGNAME <> 'MENU'"), R"(1\0\MACHINE\DESKTOP_INFO)");
    // Only the letters a to z are raised: a Turkish "i" would make another key.
    EXPECT_EQ(TDesktopSettingItem::GetFullKeyString("şube_i", false), R"(1\0\MACHINE\şUBE_I)");

    AddUser("AYSE");
    LoginAs("AYSE");
    // The menu belongs to the user who saved it, so AYSE gets a new record, while dskInfo is
    // shared by the machine.
    EXPECT_TRUE(GetDesktopSetting(dskMenu, "menu").NewRecord);
    EXPECT_EQ(GetDesktopSetting(dskInfo).RegData, "ortak");
    // Only some kinds are kept apart for the web: the info name gains _WEB, the layout name does
    // not.
    EXPECT_EQ(GetDesktopSettingName(dskInfo, DesktopMode::Web), "DESKTOP_INFO_WEB");
    EXPECT_EQ(GetDesktopSettingName(dskLayout, DesktopMode::Web), "DESKTOP_LAYOUT");
}

TEST_F(PickLists, ListUsersByBranchOrByPerson)
{
    Books().AddBranch(testCompany, {.code = 1, .title = "Ankara"});
    // Groups and users share one table; the group row has a negative number, and AYSE points to it
    // through GRUPKODU. CAN is in branch 1, outside the login's branch 0.
    Sql(R"(INSERT INTO TBLKULLANP (SUBE_KODU, KULLANICI_NO, KULLANICI_ISIM, GRUPKODU, SSOUSERID)
           VALUES (0, -2, 'GRUP', NULL, NULL), (0, 5, 'AYSE', -2, 70), (1, 6, 'CAN', NULL, NULL))");

    TKullanPEngine own({});
    EXPECT_EQ(Names(own), "ADMIN0 AYSE0");
    EXPECT_EQ(own.GetUsersByGrupId("-2"), QList{own.FindUserBySSOUserId(70)});
    EXPECT_EQ(own.FindUserByKovrelUserName("AYSE")->GRUP_ISIM, "GRUP");
    // Switching replaces the list, so user 5 is no longer found, even when asked for as a user.
    own.Switch(ktGroup);
    EXPECT_EQ(Names(own), "GRUP0");
    EXPECT_EQ(own.FindUserByKulNo(ktUser, 5), nullptr);

    EXPECT_EQ(Names(TKullanPEngine({.perBranch = false, .lookUpExUsage = true})), "ADMIN AYSE CAN");

    // Starts empty and gathers only the people asked for. Number 6 is not found in branch "0" but
    // is in "1", and ADMIN is missing from the list below because nobody looked him up.
    TKullanPEngine lazy({.dataPrepared = false, .branches = skutDontUseSubeKoduRestriction});
    EXPECT_EQ(lazy.FindUserByKulNo(ktUser, 6, "0"), nullptr);
    EXPECT_NE(lazy.FindUserByKulNo(ktUser, 6, "1"), nullptr);
    EXPECT_NE(lazy.FindUserByKovrelUserName(ktUser, "AYSE"), nullptr);
    EXPECT_EQ(Names(lazy), "AYSE0 CAN1");
    // CAN adds nothing to the text, since he is not in the branch of the login.
    EXPECT_EQ(GetKullaniciIsim(5) + GetKullaniciIsim(6), "AYSE");
}

TEST_F(PickLists, ListUsersAndGroupsInTurkishOrder)
{
    // A name that begins with Ç, İ, Ö, Ş or Ü stands among the others, and I before İ, as a Turkish reader looks.
    Sql(R"(INSERT INTO TBLKULLANP (SUBE_KODU, KULLANICI_NO, KULLANICI_ISIM, GRUPKODU, SSOUSERID)
           VALUES (0, -2, 'Şantiye', NULL, NULL), (0, -3, 'Muhasebe', NULL, NULL), (0, -4, 'İdare', NULL, NULL),
                  (0, -5, 'Satış', NULL, NULL), (0, 5, 'Zeynep', NULL, NULL), (0, 6, 'Çağlar', NULL, NULL),
                  (0, 7, 'İsmail', NULL, NULL), (0, 8, 'Irmak', NULL, NULL), (0, 9, 'Şule', NULL, NULL),
                  (0, 10, 'Ömer', NULL, NULL), (0, 11, 'Ozan', NULL, NULL), (0, 12, 'Cem', NULL, NULL),
                  (0, 13, 'Ümit', NULL, NULL), (0, 14, 'Sinan', NULL, NULL))");
    // Keeps the list's own order, unlike Names, because the order is what is checked here.
    const auto order = [](const TKullanPEngine& users) {
        QStringList names;
        for (const TKullanP& user : users.List)
            names << user.KULLANICI_ISIM;
        return names.join(' ').toStdString();
    };
    const TKullanPEngine::Options forms[] = {{}, {.perBranch = false}, {.perBranch = false, .lookUpExUsage = true}};
    // Ç, Ö and Ş are letters of their own after C, O and S: Cem precedes Çağlar although "e" comes
    // after "a", and Ozan precedes Ömer. Plain code point order would put Çağlar after Zeynep.
    for (const TKullanPEngine::Options& options : forms)
        EXPECT_EQ(order(TKullanPEngine(options)), "ADMIN Cem Çağlar Irmak İsmail Ozan Ömer Sinan Şule Ümit Zeynep")
            << (options.perBranch ? "each branch" : "all branches") << (options.lookUpExUsage ? ", look-up" : "");
    TKullanPEngine groups({});
    groups.Switch(ktGroup);
    EXPECT_EQ(order(groups), "İdare Muhasebe Satış Şantiye");
}

TEST_F(PickLists, ListProgramsByName)
{
    // A name that the catalogue lacks would fail the test.
    EXPECT_GT(TModuleEngine().List.size(), 50);

    Sql("DELETE FROM KOVRELLOG_MAPPING; INSERT INTO KOVRELLOG_MAPPING VALUES (12, 2), (12, 3)");
    // The filter decides by program number: of 12/2 and 12/3 only the second passes, under the key
    // module#program.
    TModuleEngine programs(true, [](int, int program) { return program > 2; });
    ASSERT_EQ(programs.PrognameDictionary.keys(), QStringList{"12#3"});
    // The column name must match in case. "kayit" selects nothing, so CheckControl refuses;
    // "Kayit" sets that one flag and leaves Silme alone.
    programs.SelectCol(true, "kayit");
    EXPECT_FALSE(programs.CheckControl());
    programs.SelectCol(true, "Kayit");
    EXPECT_TRUE(programs.List[0].Kayit && !programs.List[0].Silme);
}

TEST(ServiceAddress, GivesItsHost)
{
    // A scheme, leading slashes and a port may each be present or absent; the host comes back in
    // upper case.
    for (const char* address : {"srv01:8080", "srv01", "//srv01:1", "https://srv01:8443"})
        EXPECT_EQ(HostFromServiceAddress(address), "SRV01") << address;
}

} // namespace
} // namespace tavelmor
