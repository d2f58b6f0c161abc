/*
 * Publishes report drafts to a portal, updates and removes them there, and turns a draft's
 * permitted groups and users into authorities, with an in-memory portal at the other end. The
 * publishing code gets that portal through a scoped service, asks it for a client and calls the
 * client, which hands each call back to the one portal object. A test sets the portal's answers
 * first, then acts, then reads what was recorded, the told messages and how often the draft was
 * saved. The recorded state is not cleared between the steps of a test, so later counts include
 * earlier calls.
 */
#include "platform/errors.h"
#include "platform/services.h"
#include "reporting/drafts/report_draft.h"
#include "reporting/portal/navigator_client.h"
#include "reporting/portal/navigator_publish.h"
#include "support/company_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace tavelmor {
namespace {

/// Stands for the portal: answers with the id it is given, and keeps what it was sent.
class FakePortal : public WebNavigatorPortal, public TWebNavigatorClient {
public:
    // The caller owns the client and may destroy it at once. The client holds only a reference, so
    // answers and records stay in the portal and can still be read after publishing.
    std::unique_ptr<TWebNavigatorClient> GetNewClient() override
    {
        ++clients;
        struct Client : TWebNavigatorClient {
            FakePortal& portal;
            explicit Client(FakePortal& portal) : portal(portal) {}
            bool Login() override { return portal.Login(); }
            QString LastError() const override { return portal.LastError(); }
            bool CreateWebReport(const QJsonObject& report, int& id) override
            {
                return portal.CreateWebReport(report, id);
            }
            bool SendWebReportData(int id, const QJsonObject& data) override
            {
                return portal.SendWebReportData(id, data);
            }
            bool DeleteWebReport(int id) override { return portal.DeleteWebReport(id); }
        };
        return std::make_unique<Client>(*this);
    }
    // Plays the user filling in the form: the name written here is the one the first test finds
    // again in the created report.
    bool CreateNavigatorScheduleForm(TWebNavigatorClient&, TWebNavigatorReportObject& report,
                                     const NavigatorDraft&) override
    {
        report.Name = "Mizan";
        report.FolderId = 3;
        return confirm;
    }

    bool Login() override { return loggedIn; }
    QString LastError() const override { return error; }
    bool CreateWebReport(const QJsonObject& report, int& id) override
    {
        created = report;
        // The id is written even when the answer is a refusal. Publishing code that took the id
        // without looking at the result would therefore turn the draft's 5 into 41 in the refusal
        // test.
        id = answerId;
        return error.isEmpty();
    }
    bool SendWebReportData(int id, const QJsonObject& data) override
    {
        // Recorded before the answer is given, so a refused sending counts too.
        sent.emplace_back(id, data);
        return sends;
    }
    bool DeleteWebReport(int id) override
    {
        deleted = id;
        return true;
    }

    // By default every call succeeds; a test changes only the answer it is about.
    bool loggedIn = true, confirm = true, sends = true;
    int answerId = 41, clients = 0, deleted = 0;
    QString error;
    QJsonObject created;
    std::vector<std::pair<int, QJsonObject>> sent;
};

class NavigatorPublish : public CompanyTest {
protected:
    NavigatorDraft Draft()
    {
        NavigatorDraft draft{.ModulNo = 12, .ProgramNo = 100, .Inckeyno = 7};
        // Saving only counts here, nothing reaches the database. The lambda holds the fixture, so
        // a draft must not outlive its test.
        draft.SaveRecord = [this] { ++saved; };
        return draft;
    }

    FakePortal portal;
    // Declared after the portal, and so destroyed before the object it refers to.
    ScopedService<WebNavigatorPortal> provide{portal};
    int saved = 0;
    // TARIH is a DateTime column with one date and one text that is none; KOD is a String column
    // with a text that looks like a date. Together they tell conversion by column type from
    // conversion by looks.
    const QJsonObject data = QJsonDocument::fromJson(R"({"columns": [{"name": "KOD", "type": "String"},
        {"name": "TARIH", "type": "DateTime"}], "data": [{"KOD": "100", "TARIH": "31.12.2024 14:30"},
        {"KOD": "31.12.2024", "TARIH": "yok"}]})")
                                 .object();
};

TEST_F(NavigatorPublish, SendsTheTemplateThenTheDataWithPortalDatesAndKeepsTheId)
{
    NavigatorDraft draft = Draft();
    PublisAsNavigatorReport(draft, QJsonObject{{"Sheet", "Mizan"}}, data);
    EXPECT_TRUE(messages.Told("Rapor Navigator üzerinde yayınlandı"));
    EXPECT_EQ(draft.WebNavigatorRaportId, 41);
    EXPECT_EQ(saved, 1);

    EXPECT_EQ(portal.created["Name"], "Mizan");
    EXPECT_EQ(portal.created["Template"], R"({"Sheet":"Mizan"})");
    EXPECT_EQ(portal.created["WebNavigatorReportObjectType"], "Table");
    // The additional info travels as JSON text inside the JSON object, so it has to be parsed a
    // second time.
    const QJsonObject info = QJsonDocument::fromJson(portal.created["AdditionalInfo"].toString().toUtf8()).object();
    EXPECT_EQ(info["ModuleNo"], 12);
    EXPECT_EQ(info["DesignNo"], 7);
    EXPECT_EQ(info["ReportResultFileType"], 2);
    EXPECT_EQ(info["Sirket"], Session().GetSirket());
    const QJsonArray authorities = portal.created["Authorities"].toArray();
    ASSERT_EQ(authorities.size(), 1);
    EXPECT_EQ(authorities[0]["AuthType"], "User");

    ASSERT_EQ(portal.sent.size(), 1u);
    EXPECT_EQ(portal.sent[0].first, 41);
    const QJsonArray rows = portal.sent[0].second["data"].toArray();
    // Only the date goes out: "31.12.2024 14:30" becomes "2024-12-31". What can't be read as a
    // date passes unchanged, and so does the date-like text in the String column.
    EXPECT_EQ(rows[0]["TARIH"], "2024-12-31");
    EXPECT_EQ(rows[1]["TARIH"], "yok");
    EXPECT_EQ(rows[1]["KOD"], "31.12.2024");

    // Published again under the same id: nothing more is sent, saved or said.
    PublisAsNavigatorReport(draft, {}, data);
    EXPECT_EQ(portal.sent.size(), 1u);
    EXPECT_EQ(saved, 1);
}

// The three stages share one draft and one portal. Nothing may be sent or saved until the last
// one, which is why the counts there are still one.
TEST_F(NavigatorPublish, ARefusalALostLoginAndLostDataAreToldAndARefusalKeepsTheOldId)
{
    NavigatorDraft draft = Draft();
    draft.WebNavigatorRaportId = 5;
    portal.error = "Yetkisiz";
    PublisAsNavigatorReport(draft, {}, data);
    EXPECT_TRUE(messages.Told("Rapor Navigator üzerinde yayınlarıken hata oluştu Yetkisiz"));
    EXPECT_EQ(draft.WebNavigatorRaportId, 5);
    EXPECT_TRUE(portal.sent.empty());

    // The portal away or the login refused: publishing says so; the unattended update and the removal stay silent.
    portal.loggedIn = false;
    portal.error = "Sunucuya bağlanılamadı";
    PublisAsNavigatorReport(draft, {}, data);
    EXPECT_TRUE(messages.Told("Rapor Navigator üzerinde yayınlarıken hata oluştu Sunucuya bağlanılamadı"));
    // The draft has the id 5, so both calls have a report to work on. A removal that went through
    // would have set the id to 0 and saved the draft.
    UpdateNavigatorReport(draft, data);
    DeleteNavigatorReport(draft, true);
    EXPECT_TRUE(portal.sent.empty());
    EXPECT_EQ(draft.WebNavigatorRaportId, 5);
    EXPECT_EQ(saved, 0);

    // Created, but its data refused: the draft keeps the new report, and the user hears of the failure, not of success.
    portal.loggedIn = true;
    portal.error.clear();
    portal.sends = false;
    // A number other than 5 and the default 41, so that the id found in the draft can only come
    // from this creation.
    portal.answerId = 42;
    PublisAsNavigatorReport(draft, {}, data);
    EXPECT_TRUE(messages.Told("Rapor Navigator üzerinde yayınlarıken hata oluştu"));
    EXPECT_EQ(draft.WebNavigatorRaportId, 42);
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(portal.sent.size(), 1u);
}

TEST_F(NavigatorPublish, UpdatesAndDeletesOnlyAPublishedReport)
{
    NavigatorDraft draft = Draft();
    UpdateNavigatorReport(draft, data);
    // Without an id the update stops before it even asks for a client.
    EXPECT_EQ(portal.clients, 0);

    draft.WebNavigatorRaportId = 9;
    UpdateNavigatorReport(draft, data);
    ASSERT_EQ(portal.sent.size(), 1u);
    EXPECT_EQ(portal.sent[0].second["data"].toArray().at(0)["TARIH"], "2024-12-31");

    DeleteNavigatorReport(draft, true);
    EXPECT_EQ(portal.deleted, 9);
    EXPECT_EQ(draft.WebNavigatorRaportId, 0);
    // The one save belongs to the removal, which sets the id back to 0; sending new data changes
    // nothing in the draft.
    EXPECT_EQ(saved, 1);
}

TEST_F(NavigatorPublish, GroupsAndUsersOfTheDraftBecomeAuthorities)
{
    AddUser("AYSE");
    const QString ayse = Sql("SELECT KULLANICI_NO FROM TBLKULLANP WHERE KULLANICI_ISIM = 'AYSE'");
    NavigatorDraft draft = Draft();
    draft.Authority = NavigatorDraftAuthority::GrupBazinda;
    // A group's entry is its id and its name, and the negative id is kept as it is. A user's
    // entry, further down, is the user's number and the branch.
    draft.AuthorisedEntries = {"-3;Muhasebe", "-4;Satış"};
    std::vector<TAuthority> authorities = AuthoritiesOf(draft);
    ASSERT_EQ(authorities.size(), 2u);
    EXPECT_EQ(authorities[1].Id, -4);
    EXPECT_EQ(authorities[1].AuthType, TAuthorityType::Group);

    draft.Authority = NavigatorDraftAuthority::KullaniciBazinda;
    // No user has the number 999, so that entry yields no authority instead of an error.
    draft.AuthorisedEntries = {ayse + ";0", "999;0"};
    authorities = AuthoritiesOf(draft);
    ASSERT_EQ(authorities.size(), 1u);
    EXPECT_EQ(authorities[0].Id, ayse.toInt());
    // An entry names the user by her number, which is not her single-sign-on id, nor that of somebody else.
    Sql("UPDATE TBLKULLANP SET SSOUSERID = 70 WHERE KULLANICI_ISIM = 'AYSE'");
    // Now Ayşe's number is also the administrator's single-sign-on id. A lookup by that id would
    // find the wrong user; the right one gives 70.
    Sql("UPDATE TBLKULLANP SET SSOUSERID = " + ayse + " WHERE KULLANICI_ISIM = 'ADMIN'");
    authorities = AuthoritiesOf(draft);
    ASSERT_EQ(authorities.size(), 1u);
    EXPECT_EQ(authorities[0].Id, 70);

    draft.Authority = NavigatorDraftAuthority::TumKullanicilar;
    EXPECT_EQ(AuthoritiesOf(draft).size(), 2u);

    // Each branch numbers its users: the entry's branch tells Ayşe from Mehmet, who has her number in İzmir.
    Books().AddBranch(testCompany, {1, "İzmir"});
    AddUser("MEHMET", 1);
    Sql("UPDATE TBLKULLANP SET KULLANICI_NO = " + ayse + ", SSOUSERID = 80 WHERE KULLANICI_ISIM = 'MEHMET'");
    draft.Authority = NavigatorDraftAuthority::KullaniciBazinda;
    // The same number twice, with branch 1 first: the authorities follow the order of the entries,
    // 80 for Mehmet and then 70 for Ayşe.
    draft.AuthorisedEntries = {ayse + ";1", ayse + ";0"};
    authorities = AuthoritiesOf(draft);
    ASSERT_EQ(authorities.size(), 2u);
    EXPECT_EQ(authorities[0].Id, 80);
    EXPECT_EQ(authorities[1].Id, 70);
}

TEST_F(NavigatorPublish, AStoredDraftKeepsThePortalsIdInItsRow)
{
    TRaporTaslakBilgi draft;
    draft.RapForDataRapno = "3.0_LISTE";
    draft.RapForDataAciklama = "Hesaplar";
    draft.ModulNo = 12;
    draft.ProgramNo = 100;
    // The draft is stored before it is published, because the number of its row goes to the portal
    // as DesignNo.
    ASSERT_TRUE(draft.SaveToDB());
    PublisAsNavigatorReport(draft, {}, data);
    EXPECT_TRUE(messages.Told("Rapor Navigator üzerinde yayınlandı"));
    // The draft's row is the only one in the table, so no condition is needed. Publishing writes
    // the portal's id into it and the removal writes 0.
    EXPECT_EQ(Sql("SELECT I_YEDEK1 FROM RAPORTASLAK"), "41");
    EXPECT_EQ(QJsonDocument::fromJson(portal.created["AdditionalInfo"].toString().toUtf8())["DesignNo"].toInt(),
              draft.Inckeyno);

    DeleteNavigatorReport(draft, true);
    EXPECT_EQ(portal.deleted, 41);
    EXPECT_EQ(Sql("SELECT I_YEDEK1 FROM RAPORTASLAK"), "0");
}

using NoPortal = CompanyTest;

TEST_F(NoPortal, PublishingSaysThatThePortalIsUnavailable)
{
    NavigatorDraft draft{.ModulNo = 12, .ProgramNo = 100, .Inckeyno = 7};
    EXPECT_THROW(PublisAsNavigatorReport(draft, {}, {}), EUnavailable);
    // With an id the update has something to do and does reach for the portal. It passes over the
    // missing service in silence, where publishing throws.
    draft.WebNavigatorRaportId = 3;
    EXPECT_NO_THROW(UpdateNavigatorReport(draft, {}));
}

} // namespace
} // namespace tavelmor
