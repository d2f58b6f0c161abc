/*
 * Checks who may see, find, delete and set as default the saved drafts of a report, running the
 * draft engine against the company's database. An engine keeps a list of drafts that is filled for
 * one report under the current login, and saving or deleting through that engine updates the same
 * list. Drafts saved through another engine show up only after a new fill, so the tests switch
 * users and refill in a deliberate order.
 */
#include "core/db/sql.h"
#include "core/lib/rights.h"
#include "core/session/session.h"
#include "reporting/drafts/report_draft_engine.h"
#include "support/company_fixture.h"

namespace tavelmor {
namespace {

using DraftEngine = CompanyTest;
using enum TRaporTaslakYetkilendirmeTipi;

constexpr auto kReport = "3.0_LISTE";

/// Saved by the session's user.
int SaveDraft(const QString& description, TRaporTaslakYetkilendirmeTipi kind = tytBanaOzel,
              const QStringList& entries = {}, bool byDefault = false)
{
    auto draft = std::make_unique<TRaporTaslakBilgi>();
    draft->RapForDataRapno = kReport;
    draft->RapForDataAciklama = description;
    draft->ModulNo = 12;
    draft->ProgramNo = 100;
    draft->YetkilendirmeTipi = kind;
    draft->YetkiliKullanicilar = entries;
    draft->VarsayilanTaslak = byDefault;
    // A new engine starts with an empty list, so the draft just saved is entry 0. The engine owns
    // the draft after the move.
    TRaporTaslakEngine engine;
    const TRaporTaslakBilgiKayitResult result = engine.RaporTaslakBilgiKaydet(std::move(draft));
    EXPECT_TRUE(result.Ok()) << result.MessageString.toStdString();
    return engine.UserRaporTaslakBilgiList.at(0)->RapForDataSirano;
}

QStringList Visible()
{
    // A new engine on each call makes the result come from the stored drafts under the current
    // login, not from a list filled earlier.
    TRaporTaslakEngine engine;
    engine.FillUserRaporTaslakBilgiListForModulRaporlari(kReport);
    QStringList descriptions;
    for (const auto& draft : engine.UserRaporTaslakBilgiList)
        descriptions << draft->RapForDataAciklama;
    return descriptions;
}

TEST_F(DraftEngine, AUserSeesOwnSharedAndListedDrafts)
{
    const int ayse = LoginAs(AddUser("AYSE").name).GetKullaniciNo();
    // This has to be read while the first user is logged in, as the next login changes the
    // session.
    const int group = Session().GetKullaniciGrupNo();
    LoginAs(AddUser("MEHMET").name);
    SaveDraft("Mehmet'in");
    SaveDraft("Herkesin", tytTumKullanicilar);
    SaveDraft("Ayşe'ye", tytKullaniciBazinda, {QString("%1;0").arg(ayse)});
    // Entries are a number and a branch. This one names the right user but branch 5, so it must
    // not open the draft to that user.
    SaveDraft("Başka şubede", tytKullaniciBazinda, {QString("%1;5").arg(ayse)});
    SaveDraft("Grubuna", tytGrupBazinda, {QString("%1;0").arg(group)});
    SaveDraft("Başka gruba", tytGrupBazinda, {QString("%1;0").arg(group - 7)});
    // The owner sees all six, including those meant for other users or groups.
    EXPECT_EQ(Visible(), (QStringList{"Mehmet'in", "Herkesin", "Ayşe'ye", "Başka şubede", "Grubuna", "Başka gruba"}));

    LoginAs("AYSE");
    EXPECT_EQ(Visible(), (QStringList{"Herkesin", "Ayşe'ye", "Grubuna"}));
    // An administrator sees every draft of the report, and no other report's.
    LoginAs();
    EXPECT_EQ(Visible().size(), 6);
    TRaporTaslakEngine other;
    other.FillUserRaporTaslakBilgiListForModulRaporlari("3.0_BASKA");
    EXPECT_TRUE(other.UserRaporTaslakBilgiList.empty());
}

TEST_F(DraftEngine, ADraftIsFoundWithItsUsersByItsSerial)
{
    const int serial = SaveDraft("Listeli", tytKullaniciBazinda, {"7;0", "8;0"});
    const auto draft = TRaporTaslakEngine::FindRaporTaslakBilgi(serial);
    ASSERT_TRUE(draft);
    EXPECT_EQ(draft->RapForDataAciklama, "Listeli");
    EXPECT_EQ(draft->YetkiliKullanicilar, (QStringList{"7;0", "8;0"}));
    EXPECT_EQ(draft->KullaniciNo, Session().GetKullaniciNo());
    // SaveDraft sets no user, so the owner's number and name are filled in by the engine.
    EXPECT_FALSE(draft->KullaniciAdi.isEmpty());
    EXPECT_EQ(TRaporTaslakEngine::RaporTaslakSecimResultOlustur(serial).RaporTaslakBilgi->Inckeyno, draft->Inckeyno);
    EXPECT_FALSE(TRaporTaslakEngine::FindRaporTaslakBilgi(serial + 100));
}

TEST_F(DraftEngine, OnlyTheOwnerOrAnAdministratorDeletesADraft)
{
    // The user gets full rights on program 100, the one the drafts belong to, so that the refusal
    // below turns on ownership.
    Books().Grant(AddUser("AYSE"), 100, rightAll);
    SaveDraft("Yöneticinin", tytTumKullanicilar);
    LoginAs("AYSE");
    TRaporTaslakEngine engine;
    engine.FillUserRaporTaslakBilgiListForModulRaporlari(kReport);
    ASSERT_EQ(engine.UserRaporTaslakBilgiList.size(), 1u);
    const TRaporTaslakBilgiKayitResult refused = engine.RaporTaslakBilgiSil(*engine.UserRaporTaslakBilgiList[0]);
    EXPECT_EQ(refused.MessageReasonType, TTaslakBilgiKayitResultMessageReasonType::rmrtEksikYetki);
    EXPECT_EQ(engine.UserRaporTaslakBilgiList.size(), 1u);

    SaveDraft("Ayşe'nin");
    // SaveDraft used an engine of its own, so this list must be filled again to hold the new
    // draft.
    engine.FillUserRaporTaslakBilgiListForModulRaporlari(kReport);
    // "Delete all" deletes what it may, and says that one was left.
    EXPECT_FALSE(engine.TumRaporTaslakBilgileriniSil().Ok());
    EXPECT_EQ(Visible(), QStringList{"Yöneticinin"});

    LoginAs();
    engine.FillUserRaporTaslakBilgiListForModulRaporlari(kReport);
    EXPECT_TRUE(engine.TumRaporTaslakBilgileriniSil().Ok());
    EXPECT_TRUE(engine.UserRaporTaslakBilgiList.empty());
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM RAPORTASLAK"), "0");
}

TEST_F(DraftEngine, ANewDefaultTakesTheMarkInTheListToo)
{
    SaveDraft("Eski", tytBanaOzel, {}, true);
    TRaporTaslakEngine engine;
    engine.FillUserRaporTaslakBilgiListForModulRaporlari(kReport);
    ASSERT_TRUE(engine.UserRaporTaslakBilgiList.at(0)->VarsayilanTaslak);
    auto draft = std::make_unique<TRaporTaslakBilgi>();
    draft->RapForDataRapno = kReport;
    draft->VarsayilanTaslak = true;
    // An entry of another branch goes before the save.
    draft->YetkilendirmeTipi = tytKullaniciBazinda;
    draft->YetkiliKullanicilar = {"4;0", "4;9"};
    // The save goes through the engine whose list is already filled, so its effects must show
    // without another fill: the new draft is added at 1 and the old one loses its mark.
    ASSERT_TRUE(engine.RaporTaslakBilgiKaydet(std::move(draft)).Ok());
    ASSERT_EQ(engine.UserRaporTaslakBilgiList.size(), 2u);
    EXPECT_FALSE(engine.UserRaporTaslakBilgiList[0]->VarsayilanTaslak);
    EXPECT_EQ(engine.UserRaporTaslakBilgiList[1]->YetkiliKullanicilar, QStringList{"4;0"});
    // One row is left for this user and report, as the new default replaces the old one.
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM RAPORTASLAKVARSAYILAN"), "1");
}

TEST(ReportExecutionList, NamesTheReportsThatCannotBeScheduled)
{
    const TReportExectionList& list = TReportExectionList::Instance();
    // Close numbers are checked in pairs to show that the match is exact: 12 with 256 is listed
    // and 12 with 257 is not, just as 43 with 21 is and 43 with 22 is not.
    EXPECT_TRUE(list.IsInExectionList(12, 256));
    EXPECT_FALSE(list.IsInExectionList(12, 257));
    EXPECT_TRUE(list.IsInExectionList(30, 92));
    EXPECT_TRUE(list.IsInExectionList(43, 21));
    EXPECT_FALSE(list.IsInExectionList(43, 22));
}

} // namespace
} // namespace tavelmor
