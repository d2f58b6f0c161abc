#include "declarations/framework/declaration_form.h"
#include "declarations/framework/gateway/loopback_gateway.h"
#include "platform/errors.h"
#include "support/dialog_script.h"
#include "support/message_log.h"

#include <QJsonDocument>
#include <QTest>

#include <gtest/gtest.h>

namespace tavelmor {
namespace {

/// A first VAT return of a version that the gateway takes, whose body is two rows of its table.
VersionDescriptor Kdv44()
{
    VersionDescriptor descriptor{.tipi = TBeyannameTipi::btKDV1, .surum = "44"};
    descriptor.json = {
        {.path = "beyanname.mukellef.vergiNo", .source = "txtVergiKimlikNo"},
        {.path = "beyanname.donem.yil", .source = "$yil", .format = ValueFormat::Integer},
        {.path = "beyanname.donem.tip", .source = "$donemTipi"},
    };
    return descriptor;
}

class DeclarationSending : public GatewayTest {
protected:
    /// Another station is sending the declaration now.
    static constexpr int kBaskasiGonderiyor = 14531;

    std::unique_ptr<TFrmBeyannameBase> Open()
    {
        auto window = std::make_unique<TFrmBeyannameBase>(ProgramContext{.caption = "KDV 1 Beyannamesi"},
                                                          TBeyannameBaseData::Read(kBeyannameNo), &descriptor);
        window->Show();
        return window;
    }

    /// Opens the declaration with the taxpayer's number typed, as a window that is about to send it.
    std::unique_ptr<TFrmBeyannameBase> OpenToSend()
    {
        auto window = Open();
        window->txtVergiKimlikNo.SetText("1234567890");
        return window;
    }

    /// A window whose send the gateway has, and answers a second and a half later with the number GIB-44.
    std::unique_ptr<TFrmBeyannameBase> Sending()
    {
        gateway.Answer("/kdv1/beyanname/toplu",
                       {.body = R"({"data": {"id": "GIB-44", "durum": "GONDERILDI"}})", .delay = 1500});
        auto window = OpenToSend();
        window->tbbGonder.Click();
        EXPECT_TRUE(QTest::qWaitFor([this] { return !gateway.GatewayRequests().isEmpty(); }, 10'000));
        return window;
    }

    /// Waits for the job that a click started, until its outcome has been shown.
    void AwaitOutcome()
    {
        ASSERT_TRUE(QTest::qWaitFor([this] { return !messages.unclaimed.isEmpty(); }, 10'000));
    }

    /// The declaration was sent once, as GIB-44; a send from `window` then is told that it was sent, the authority is
    /// asked nothing more, and the filing stays as it was stored.
    void ExpectSentOnceAndNotAgainFrom(TFrmBeyannameBase& window)
    {
        ASSERT_TRUE(messages.Told(3428));
        EXPECT_EQ(gateway.GatewayRequests().size(), 1);
        EXPECT_EQ(Sql("SELECT BEYANNAMEID, DURUM FROM BEYANNAME"), "GIB-44|4");
        window.tbbGonder.Click();
        AwaitOutcome();
        EXPECT_TRUE(messages.Told(14383));
        EXPECT_EQ(gateway.GatewayRequests().size(), 1);
        EXPECT_EQ(Sql("SELECT BEYANNAMEID, DURUM FROM BEYANNAME"), "GIB-44|4");
    }

    VersionDescriptor descriptor = Kdv44();
};

TEST_F(DeclarationSending, PostsTheVersionsBodyAndMakesTheDeclarationSent)
{
    gateway.Answer("/kdv1/beyanname/toplu", {.body = R"({"data": {"id": "GIB-44", "durum": "GONDERILDI"}})"});
    const auto window = Open();
    EXPECT_TRUE(window->tbbGonder.isVisible());
    EXPECT_TRUE(window->tbbGonder.isEnabled());
    EXPECT_FALSE(window->tbbTahakkuk.isEnabled());
    window->txtVergiKimlikNo.SetText("1234567890");

    window->tbbGonder.Click();
    AwaitOutcome();

    EXPECT_TRUE(messages.Told(3428));
    const LoopbackServer::Request filing = gateway.GatewayRequests().value(0);
    EXPECT_EQ(filing.path, "/gib/kdv1/beyanname/toplu");
    EXPECT_EQ(QJsonDocument::fromJson(filing.body).object(), QJsonDocument::fromJson(R"(
        {"beyanname": {"mukellef": {"vergiNo": "1234567890"}, "donem": {"yil": 2025, "tip": "AYLIK"}}})")
                                                                 .object());
    EXPECT_EQ(filing.headers["authorization"], "Bearer erisim");
    EXPECT_EQ(filing.headers["gibtoken"], "gib-jetonu");
    EXPECT_EQ(filing.headers["mukellefvkn"], "1234567890");
    EXPECT_EQ(filing.headers["clientcode"], "KOVREL");
    EXPECT_EQ(
        Sql(QString("SELECT BEYANNAMEID, GIB_DURUM, DURUM FROM BEYANNAME WHERE BEYANNAMENO = '%1'").arg(kBeyannameNo)),
        "GIB-44|GONDERILDI|4");
    EXPECT_EQ(window->BeyannameBaseData().Durum, 4);
    EXPECT_FALSE(window->tbbGonder.isEnabled());
    EXPECT_TRUE(window->tbbTahakkuk.isEnabled());
    EXPECT_TRUE(window->tbbGibSil.isEnabled());
}

// Two windows hold one saved declaration, and one of them sends it: the other, which read it as saved, does not send it
// again, which would file it twice with the authority and keep only the second filing's number; nor does one whose
// declaration another station deleted meanwhile send it.
TEST_F(DeclarationSending, AWindowDoesNotSendWhatAnotherStationSentOrDeletedSinceItWasRead)
{
    gateway.Answer("/kdv1/beyanname/toplu", {.body = R"({"data": {"id": "GIB-44", "durum": "GONDERILDI"}})"});
    const auto here = OpenToSend();
    const auto there = OpenToSend();
    there->tbbGonder.Click();
    AwaitOutcome();
    ExpectSentOnceAndNotAgainFrom(*here);

    Sql("UPDATE BEYANNAME SET DURUM = 1, BEYANNAMEID = NULL, GIB_DURUM = NULL");
    const auto deleted = OpenToSend();
    Sql("DELETE FROM BEYANNAME");
    deleted->tbbGonder.Click();
    AwaitOutcome();
    EXPECT_TRUE(messages.Told(3490));
    EXPECT_EQ(gateway.GatewayRequests().size(), 1);
}

// Another station deletes the declaration that a window holds and registers another under its number: the window
// does not send it as the new declaration's filing.
TEST_F(DeclarationSending, AWindowDoesNotSendIntoADeclarationRegisteredAnewUnderItsNumber)
{
    const auto here = OpenToSend();
    Sql("CREATE TEMP TABLE ONCEKI AS SELECT * FROM TBLBEYANNAME; DELETE FROM TBLBEYANNAME; "
        "INSERT INTO TBLBEYANNAME SELECT * FROM ONCEKI; DROP TABLE ONCEKI; "
        "UPDATE TBLBEYANNAME SET DURUM = 1, KAYITYAPANKUL = 'DİĞER', KAYITTARIHI = CURRENT_TIMESTAMP");
    here->tbbGonder.Click();
    EXPECT_TRUE(messages.Told(3490)) << Describe(messages.unclaimed.value(0)).toStdString();
    EXPECT_TRUE(gateway.GatewayRequests().isEmpty());
    EXPECT_EQ(Sql("SELECT DURUM, BEYANNAMEID IS NULL FROM BEYANNAME"), "1|t");
}

// Another station changes in the register, after a window read the declaration, what the window's file is made for or
// what it says of the filing: its month, its tax office, or whether it corrects an earlier one. The window does not
// send what it read as the filing that the register now describes.
TEST_F(DeclarationSending, AWindowDoesNotSendADeclarationThatTheRegisterChangedSinceItWasRead)
{
    const struct {
        const char* change;
        int told;
    } cases[] = {
        {"BAS_AY = BAS_AY % 12 + 1, BIT_AY = BIT_AY % 12 + 1", 15063},
        {"VERGIDAIRENO = COALESCE(VERGIDAIRENO, '') || '9'", 15067},
        {"DUZELTMEBYN = 'E', DUZELTMEBEYANACIK = 'Matrah farkı'", 15067},
    };
    for (const auto& [change, told] : cases) {
        Sql("CREATE TEMP TABLE ONCEKI AS SELECT * FROM TBLBEYANNAME");
        const auto here = OpenToSend();
        Sql(QString("UPDATE TBLBEYANNAME SET %1").arg(change));
        here->tbbGonder.Click();
        EXPECT_TRUE(messages.Told(told)) << change << ": " << Describe(messages.unclaimed.value(0)).toStdString();
        EXPECT_TRUE(gateway.GatewayRequests().isEmpty()) << change;
        EXPECT_EQ(Sql("SELECT DURUM, BEYANNAMEID IS NULL FROM BEYANNAME"), "1|t") << change;
        Sql("DELETE FROM TBLBEYANNAME; INSERT INTO TBLBEYANNAME SELECT * FROM ONCEKI; DROP TABLE ONCEKI");
    }
}

// Two stations send one saved declaration at once: the second is told at once that the first is sending it, and the
// authority is asked once; once the first has sent it, the second is told that it was sent.
TEST_F(DeclarationSending, ASecondStationDoesNotSendWhatAnotherIsSendingNow)
{
    const auto here = OpenToSend();
    const auto there = Sending();

    here->tbbGonder.Click();
    AwaitOutcome();
    EXPECT_TRUE(messages.Told(kBaskasiGonderiyor)) << Describe(messages.unclaimed.value(0)).toStdString();
    EXPECT_EQ(here->BeyannameBaseData().Durum, 1);
    AwaitOutcome();
    ExpectSentOnceAndNotAgainFrom(*here);
}

// A station saves the declaration while another is sending it: the save is refused at once, as a second send is, so
// that the declaration filed keeps its draft as the sending station left it.
TEST_F(DeclarationSending, AWindowDoesNotSaveWhatAnotherStationIsSendingNow)
{
    const auto there = Sending();
    const auto here = Open();
    here->txtVergiKimlikNo.SetText("9876543210");

    EXPECT_FALSE(Guarded([&] { here->tbbKaydet.Click(); }));
    EXPECT_TRUE(messages.Told(kBaskasiGonderiyor)) << Describe(messages.unclaimed.value(0)).toStdString();
    AwaitOutcome();
    ASSERT_TRUE(messages.Told(3428));
    EXPECT_EQ(Sql("SELECT DURUM FROM BEYANNAME"), "4");
    EXPECT_EQ(
        Sql("SELECT COUNT(*) FROM TBLBEYANNAMETASLAK WHERE position('9876543210' IN encode(FORMDATA, 'escape')) > 0"),
        "0");
}

// A station cut off in the middle of a send, whose connection the server ends, holds the declaration no longer: another
// station sends it.
TEST_F(DeclarationSending, ASendCutOffMidwayLeavesTheDeclarationToBeSent)
{
    const auto there = Sending();
    // The failure of what the station stores of the answer is told as the send's refusal.
    bool listed = false;
    InNextDialog([&listed](TBasisKovForm&) { listed = true; });
    Sql("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
        "WHERE datname = current_database() AND state = 'idle in transaction' AND pid <> pg_backend_pid()");
    ASSERT_TRUE(QTest::qWaitFor([&listed] { return listed; }, 10'000));
    EXPECT_FALSE(messages.Told(3428));
    messages.unclaimed.clear();
    EXPECT_EQ(Sql("SELECT BEYANNAMEID IS NULL, DURUM FROM BEYANNAME"), "t|1");

    gateway.Answer("/kdv1/beyanname/toplu", {.body = R"({"data": {"id": "GIB-45", "durum": "GONDERILDI"}})"});
    const auto here = OpenToSend();
    here->tbbGonder.Click();
    AwaitOutcome();
    EXPECT_TRUE(messages.Told(3428));
    EXPECT_EQ(Sql("SELECT BEYANNAMEID, DURUM FROM BEYANNAME"), "GIB-45|4");
}

// What follows a filing goes to the authority only while the record holds the filing that the window read: the accrual
// asked for after another station approved would set the record back, and a withdrawal of the number that another
// station has withdrawn and filed anew since would clear the new filing's number.
TEST_F(DeclarationSending, AWindowDoesNotActOnAFilingThatAnotherStationMovedOnSinceItWasRead)
{
    Sql("UPDATE BEYANNAME SET DURUM = 5, BEYANNAMEID = 'GIB-44'; UPDATE BFORMMAS SET MUKELLLEFTIPI = '1'");
    gateway.Answer("/kdv1/beyanname/toplu/onayla", {.body = R"({"data": null})"});
    gateway.Answer("/kdv1/beyanname/toplu/hesapla", {.body = "{}"});
    gateway.Answer("/kdv1/beyanname?beyannameIdList=GIB-44", {.body = "{}"});
    const auto here = OpenToSend();
    const auto there = OpenToSend();
    there->tbbOnay.Click();
    AwaitOutcome();
    ASSERT_TRUE(messages.Told(3430));

    here->tbbTahakkuk.Click();
    AwaitOutcome();
    EXPECT_TRUE(messages.Told(14384));
    Sql("UPDATE BEYANNAME SET DURUM = 4, BEYANNAMEID = 'GIB-45'");
    here->tbbGibSil.Click();
    AwaitOutcome();
    EXPECT_TRUE(messages.Told(14384));
    EXPECT_EQ(gateway.GatewayRequests().size(), 1);
    EXPECT_EQ(Sql("SELECT BEYANNAMEID, DURUM FROM BEYANNAME"), "GIB-45|4");
}

TEST_F(DeclarationSending, ASentDeclarationsSaveWithdrawsItWhenTheUserSaysSo)
{
    Sql(QString("UPDATE BEYANNAME SET DURUM = 4, BEYANNAMEID = 'GIB-44' WHERE BEYANNAMENO = '%1'").arg(kBeyannameNo));
    gateway.Answer("/kdv1/beyanname?beyannameIdList=GIB-44", {.body = "{}"});
    const auto window = Open();

    messages.AnswerNext(Answer::Yes);
    window->Kaydet();
    AwaitOutcome();

    EXPECT_TRUE(messages.Told(3438));
    EXPECT_EQ(gateway.GatewayRequests().value(0).verb, "DELETE");
    EXPECT_EQ(
        Sql(QString("SELECT DURUM, BEYANNAMEID IS NULL FROM BEYANNAME WHERE BEYANNAMENO = '%1'").arg(kBeyannameNo)),
        "1|t");
    EXPECT_TRUE(window->tbbGonder.isEnabled());
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TBLBEYANNAMETASLAK"), "0");
}

// A saved declaration changed and sent without a save: the authority holds the figures sent, and so does the draft,
// which the window can no longer save once the declaration is filed. A refused send keeps the draft as it was saved.
TEST_F(DeclarationSending, WhatTheAuthorityTookIsTheDraftKept)
{
    const QString draftHolds =
        "SELECT COUNT(*) FROM TBLBEYANNAMETASLAK WHERE position('%1' IN encode(FORMDATA, 'escape')) > 0";
    {
        const auto window = OpenToSend();
        window->Kaydet();
        ASSERT_TRUE(messages.Told(Message(3654, 16)));
        window->txtVergiKimlikNo.SetText("1234567891");

        gateway.Answer("/kdv1/beyanname/toplu",
                       {.status = 400, .body = R"({"messages": {"errorMessages": [{"message": "Dönem kapalı"}]}})"});
        InNextDialog([](TBasisKovForm& box) { box.Close(); });
        window->tbbGonder.Click();
        ASSERT_TRUE(QTest::qWaitFor([&window] { return window->tbbGonder.isEnabled(); }, 10'000));
        EXPECT_EQ(Sql(draftHolds.arg("1234567891")), "0");
        EXPECT_EQ(Sql(draftHolds.arg("1234567890")), "1");

        gateway.Answer("/kdv1/beyanname/toplu", {.body = R"({"data": {"id": "GIB-44", "durum": "GONDERILDI"}})"});
        window->tbbGonder.Click();
        AwaitOutcome();
        ASSERT_TRUE(messages.Told(3428));
        EXPECT_TRUE(gateway.GatewayRequests().last().body.contains("1234567891"));
        EXPECT_EQ(Sql("SELECT BEYANNAMEID, DURUM FROM BEYANNAME"), "GIB-44|4");
        EXPECT_EQ(Sql(draftHolds.arg("1234567891")), "1");
        EXPECT_TRUE(window->Close());
        EXPECT_TRUE(messages.questions.isEmpty());
    }
    const auto reopened = Open();
    EXPECT_EQ(reopened->txtVergiKimlikNo.Text(), "1234567891");
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TBLBEYANNAMETASLAK"), "1");
}

TEST_F(DeclarationSending, OffersTheAccrualsDocumentsOnceTheDeclarationIsApproved)
{
    const auto saved = Open();
    EXPECT_TRUE(saved->pmPdf.Item("mniBeyanname").isEnabled());
    EXPECT_FALSE(saved->pmPdf.Item("mniTahakkuk").isEnabled());
    EXPECT_FALSE(saved->pmPdf.Item("mniIhbarname").isEnabled());

    Sql(QString("UPDATE BEYANNAME SET DURUM = 6, BEYANNAMEID = 'GIB-44' WHERE BEYANNAMENO = '%1'").arg(kBeyannameNo));
    const auto approved = Open();
    EXPECT_TRUE(approved->tbbPdf.isEnabled());
    EXPECT_FALSE(approved->tbbOnay.isEnabled());
    EXPECT_TRUE(approved->pmPdf.Item("mniTahakkuk").isEnabled());
    EXPECT_TRUE(approved->pmPdf.Item("mniIhbarname").isEnabled());
}

TEST_F(DeclarationSending, ACopyOfAnApprovedDeclarationOffersNoneOfTheOriginalsAccrualDocuments)
{
    Sql(QString("UPDATE BEYANNAME SET DURUM = 6, BEYANNAMEID = 'GIB-44' WHERE BEYANNAMENO = '%1'").arg(kBeyannameNo));
    const auto window = Open();
    ASSERT_TRUE(window->pmPdf.Item("mniTahakkuk").isEnabled());

    window->FarkliKaydet();

    EXPECT_TRUE(messages.Told(3183));
    EXPECT_NE(window->BeyannameBaseData().BeyannameNo, kBeyannameNo);
    EXPECT_EQ(window->BeyannameBaseData().Durum, 1);
    EXPECT_FALSE(window->pmPdf.Item("mniTahakkuk").isEnabled());
    EXPECT_FALSE(window->pmPdf.Item("mniIhbarname").isEnabled());
    EXPECT_TRUE(window->pmPdf.Item("mniBeyanname").isEnabled());
    EXPECT_TRUE(window->tbbGonder.isEnabled());
    EXPECT_FALSE(window->tbbGibSil.isEnabled());
    EXPECT_FALSE(window->tbbPdf.isEnabled());
}

TEST_F(DeclarationSending, OffersNoWebButtonsForAVersionTheGatewayDoesNotTake)
{
    descriptor.surum = "43";
    Sql(QString("UPDATE BEYANNAME SET SURUM = '43' WHERE BEYANNAMENO = '%1'").arg(kBeyannameNo));
    const auto window = Open();
    for (const TKovSpeedButton* button :
         {&window->tbbGonder, &window->tbbTahakkuk, &window->tbbOnay, &window->tbbGibSil, &window->tbbPdf})
        EXPECT_FALSE(button->isVisible());
}

} // namespace
} // namespace tavelmor
