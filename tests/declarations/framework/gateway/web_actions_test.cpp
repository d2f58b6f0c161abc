#include "declarations/framework/declaration_data.h"
#include "declarations/framework/gateway/e_beyan_engine.h"
#include "declarations/framework/gateway/loopback_gateway.h"
#include "declarations/framework/gateway/web_actions.h"
#include "support/silent_relay.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tavelmor {
namespace {

TEST(WebActions, AreOfferedForTheVersionsTheGatewayTakes)
{
    const struct {
        TBeyannameTipi tipi;
        const char* surum;
        bool offered;
    } cases[] = {
        {TBeyannameTipi::btKDV1, "43", false}, {TBeyannameTipi::btKDV1, "44", true},
        {TBeyannameTipi::btKDV1, "045", true}, {TBeyannameTipi::btKDV2, "16", true},
        {TBeyannameTipi::btKDV2, "44", false}, {TBeyannameTipi::btXXX, "1", false},
        {TBeyannameTipi::btKDV1, "x", false},
    };
    for (const auto& [tipi, surum, offered] : cases)
        EXPECT_EQ(IsEBeyanSurum(tipi, surum), offered) << surum;
}

TEST(WebActions, SplitAnErrorLineAtItsFirstMark)
{
    using Line = std::pair<QString, QString>;
    EXPECT_EQ(SplitHataSatiri("Hata#Tutar #1 eksik"), Line("Hata", "Tutar #1 eksik"));
    EXPECT_EQ(SplitHataSatiri("yalnız metin"), Line("", "yalnız metin"));
}

class WebJob : public GatewayTest {
protected:
    void SetUp() override
    {
        GatewayTest::SetUp();
        data = TBeyannameBaseData::Read(kBeyannameNo);
    }

    /// Runs a job of the declaration as its window would, and gives the lines of a refused filing.
    QStringList Run(TEBeyanWorkType type, const QString& body = "{}", const QString& pdfBasePath = {})
    {
        EBeyanJob job(type, data, "1234567890", body, pdfBasePath);
        job.Work(engine);
        QStringList shown;
        job.Complete([&shown](const QStringList& lines) { shown = lines; }, [this] { ++stateChanges; });
        return shown;
    }

    /// The declaration as sent, under the gateway's number B-9.
    void Sent()
    {
        Sql(QString("UPDATE BEYANNAME SET DURUM = 4, BEYANNAMEID = 'B-9' WHERE BEYANNAMENO = '%1'").arg(kBeyannameNo));
        data = TBeyannameBaseData::Read(kBeyannameNo);
    }

    QString StoredState()
    {
        return Sql(QString("SELECT DURUM FROM BEYANNAME WHERE BEYANNAMENO = '%1'").arg(kBeyannameNo));
    }

    TEBeyanEngine engine;
    TBeyannameBaseData data;
    int stateChanges = 0;
};

TEST_F(WebJob, ASendingThatTheGatewayTakesMakesTheDeclarationSent)
{
    gateway.Answer("/kdv1/beyanname/toplu", {.body = R"({"data": {"id": "B-9", "durum": "GONDERILDI"}})"});

    Run(TEBeyanWorkType::ewtSend, R"({"kdv": 1})");

    EXPECT_EQ(gateway.GatewayRequests().value(0).body, R"({"kdv": 1})");
    EXPECT_EQ(StoredFiling(), "B-9|GONDERILDI");
    EXPECT_EQ(StoredState(), "4");
    EXPECT_EQ(data.Durum, 4);
    EXPECT_EQ(stateChanges, 1);
    EXPECT_TRUE(messages.Told(3428));
}

TEST_F(WebJob, ASendingWithoutAnIdOrRefusedKeepsTheDeclarationSavedAndSaysSo)
{
    // An answer without the gateway's id is no filing that the declaration can follow: it is not told as sent.
    for (const char* answer : {R"({"data": "kuyrukta"})", "{}", R"({"data": {"durum": "GONDERILDI"}})"}) {
        gateway.Answer("/kdv1/beyanname/toplu", {.body = answer});
        EXPECT_TRUE(Run(TEBeyanWorkType::ewtSend).isEmpty()) << answer;
        EXPECT_TRUE(messages.Told(9749)) << answer;
        EXPECT_FALSE(messages.Told(3428)) << answer;
    }

    gateway.Answer("/kdv1/beyanname/toplu",
                   {.status = 400, .body = R"({"messages": {"errorMessages": [{"message": "Dönem kapalı"}]}})"});
    EXPECT_EQ(Run(TEBeyanWorkType::ewtSend), QStringList{Message(-188).Text() + "#Dönem kapalı"});

    EXPECT_EQ(StoredState(), "1");
    EXPECT_EQ(stateChanges, 0);
}

TEST_F(WebJob, AnAccrualTellsItsAmountsAndAnApprovalAndDeletionMoveTheState)
{
    Sent();
    gateway.Answer("/kdv1/beyanname/toplu/hesapla", {.body = R"({"data": {"tahakkukTutarlari": {
        "odenecekTahakkukMiktari": "100,00", "_352KesilecekCeza": "5,00",
        "_352IndirimSonrasiOdenecekTahakkukMiktari": "3,75", "_355KesilecekCeza": "7,00",
        "_344KesilecekCeza": 9.5, "_344IndirimSonrasiOdenecekTahakkukMiktari": "4,50"}}})"});
    gateway.Answer("/kdv1/beyanname/toplu/onayla", {.body = "{}"});
    gateway.Answer("/kdv1/beyanname?beyannameIdList=B-9", {.body = "{}"});

    Run(TEBeyanWorkType::ewtCalculate);
    EXPECT_EQ(StoredState(), "5");
    EXPECT_TRUE(messages.Told(
        QStringList{Message(9738).Text(), "", Message(9739).Format("100,00").Text(),
                    Message(9740).Format("352", "5,00").Text(), Message(9741).Format("352", "3,75").Text(),
                    Message(9740).Format("355", "7,00").Text(), Message(9741).Format("355", "").Text(),
                    Message(9740).Format("344", "9.5").Text(), Message(9741).Format("344", "4,50").Text()}
            .join('\n')));

    Run(TEBeyanWorkType::ewtApprove);
    EXPECT_EQ(StoredState(), "6");
    EXPECT_TRUE(messages.Told(3430));

    Run(TEBeyanWorkType::ewtDelete);
    EXPECT_EQ(StoredState(), "1");
    EXPECT_EQ(data.BeyannameId, "");
    EXPECT_TRUE(messages.Told(3438));
    EXPECT_EQ(stateChanges, 3);
}

TEST_F(WebJob, AFailureIsToldInItsOwnWordsAndMovesNothing)
{
    Sent();
    gateway.Answer("/kdv1/beyanname/toplu/hesapla", {.status = 503, .body = R"({"message": "Servis bakımda"})"});
    Run(TEBeyanWorkType::ewtCalculate);
    EXPECT_TRUE(messages.Told("Servis bakımda"));

    // A withdrawal answered with what is no JSON has withdrawn nothing that the program can tell.
    gateway.Answer("/kdv1/beyanname?beyannameIdList=B-9", {.body = "tamam"});
    Run(TEBeyanWorkType::ewtDelete);
    EXPECT_TRUE(messages.Told(9750));
    EXPECT_EQ(data.BeyannameId, "B-9");

    // Documents that are all empty are no document, though the gateway gave no reason.
    QTemporaryDir folder;
    gateway.Answer("/kdv1/beyanname/pdf?beyannameId=B-9", {.body = ""});
    Run(TEBeyanWorkType::ewtPdfBeyanname, {}, folder.filePath("beyan"));
    EXPECT_TRUE(messages.Told(9734));

    EXPECT_EQ(StoredState(), "4");
    EXPECT_EQ(stateChanges, 0);
}

// Another station's job holds the declaration, or another station has sent it since the window read it, and the
// server stops just after it has answered the check that finds so: the job tells that the connection was lost, the
// refusal's words in the details, where it told only the refusal and the loss went unsaid. Run again, on a new
// connection, it is refused as before; the gateway is asked nothing and nothing moves.
TEST_F(WebJob, AJobRefusedJustBeforeTheServerWentTellsTheLostServer)
{
    AdminConnection& other = database.AsSession();
    other.Execute(QString("SELECT pg_advisory_lock(hashtextextended('%1.BEYANNAME/%2', 0))")
                      .arg(Sql("SELECT current_schema()"), kBeyannameNo));
    SilentRelay relay(database.Settings());
    LoginThrough(relay.Settings());

    const auto toldTheLossThenRefused = [&](int answers, const Caption& refusal) {
        relay.CutAfterNextAnswer(answers);
        Run(TEBeyanWorkType::ewtSend);
        ASSERT_EQ(messages.unclaimed.size(), 1);
        const Notice told = messages.unclaimed.takeFirst();
        EXPECT_TRUE(TellsTheLoss({told.text, told.details}, refusal.Text()));

        Run(TEBeyanWorkType::ewtSend);
        EXPECT_TRUE(messages.Told(refusal));
    };
    {
        SCOPED_TRACE("another station's job");
        // The server answers the unit's beginning and the declaration's lock, and goes.
        toldTheLossThenRefused(2, Message(14531).Format(kBeyannameNo));
    }
    other.Execute("SELECT pg_advisory_unlock_all()");
    {
        SCOPED_TRACE("sent by another station");
        Sql(QString("UPDATE BEYANNAME SET DURUM = 4, BEYANNAMEID = 'B-7' WHERE BEYANNAMENO = '%1'").arg(kBeyannameNo));
        // The unit's beginning, the lock and the reading of the record that finds it sent.
        toldTheLossThenRefused(3, Message(14383).Format(kBeyannameNo));
    }
    EXPECT_TRUE(gateway.GatewayRequests().isEmpty());
    EXPECT_EQ(StoredFiling(), "B-7|");
    EXPECT_EQ(stateChanges, 0);
}

// The authority takes the filing and the server goes before the declaration's new state, or the authority's number,
// is stored: the job tells that the authority took it, under its number, and that the declaration may not show it,
// where it told only the lost connection and the filing could be sent again unawares. Nothing is stored of it.
TEST_F(WebJob, AFilingTakenAsTheServerWentTellsTheAuthoritysNumber)
{
    gateway.Answer("/kdv1/beyanname/toplu", {.body = R"({"data": {"id": "B-9", "durum": "GONDERILDI"}})"});
    SilentRelay relay(database.Settings());
    LoginThrough(relay.Settings());
    // The server goes as the new state is stored, and as the unit that stores it ends.
    for (const int answers : {6, 7}) {
        SCOPED_TRACE(answers);
        data = TBeyannameBaseData::Read(kBeyannameNo);
        relay.CutAfterNextAnswer(answers);
        Run(TEBeyanWorkType::ewtSend, R"({"kdv": 1})");
        ASSERT_EQ(messages.unclaimed.size(), 1);
        const Notice told = messages.unclaimed.takeFirst();
        EXPECT_EQ(told.text, Message(15118).Text() + "\n" + Message(15119).Format("B-9").Text());
        EXPECT_TRUE(told.details.startsWith(Message(3428).Text() + "\nVeritabanı sunucusuyla bağlantı"))
            << told.details.toStdString();
        EXPECT_EQ(StoredState(), "1");
        EXPECT_EQ(StoredFiling(), "|");
    }
    EXPECT_EQ(gateway.GatewayRequests().size(), 2);
    EXPECT_EQ(stateChanges, 0);
}

} // namespace
} // namespace tavelmor
