/*
 * Clicks the gateway buttons of a bare form and checks the request sent, the state stored and the
 * buttons left enabled. EBeyanWebActions works on the fixture's own form, data and run, so tests
 * change these and read the outcome from them. A sending or download goes on after the click
 * returns; the answer must therefore be prepared before it and Finish called before the results
 * are read. Downloads get their file name from a presenter that the tests replace and reset.
 */
#include "declarations/framework/declaration_data.h"
#include "declarations/framework/gateway/json_writer.h"
#include "declarations/framework/gateway/loopback_gateway.h"
#include "declarations/framework/gateway/web_buttons.h"
#include "platform/widgets/file_dialogs.h"
#include "support/dialog_script.h"
#include "ui/controls/buttons.h"
#include "ui/controls/edit.h"
#include "ui/forms/kov_form.h"
#include "ui/services/window_run.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace tavelmor {
namespace {

/// A family's writer as short as one can be.
class SampleJsonHazirla : public TBeyannameJsonHazirla {
public:
    using TBeyannameJsonHazirla::TBeyannameJsonHazirla;

protected:
    // This object is the whole body that arrives: {"kdv":{"matrah":1500.5}}.
    void BuildFamilyJson(QJsonObject& body) override { body["kdv"] = QJsonObject{{"matrah", 1500.5}}; }
};

// Member order matters here: the window precedes the controls added to it, and the actions come
// last, so they are destroyed before the form, data and run they use.
class WebButtons : public GatewayTest {
protected:
    void SetUp() override
    {
        GatewayTest::SetUp();
        data = TBeyannameBaseData::Read(kBeyannameNo);
        window.Find<TKovEdit>("txtVergiKimlikNo")->SetText("1234567890");
        // The version is passed as a callable, so a test that changes surum sees the effect at the
        // next UpdateEBeyanButtons. The writer can be given nullptr because its BuildFamilyJson
        // reads no window.
        actions = std::make_unique<EBeyanWebActions>(EBeyanWebActions::Window{
            .form = window,
            .data = data,
            .run = run,
            .surum = [this] { return surum; },
            .createJsonHazirla = [] { return std::make_unique<SampleJsonHazirla>(nullptr); },
        });
        actions->UpdateEBeyanButtons();
    }

    void Finish()
    {
        // A failed ASSERT leaves only this helper, not the calling test, whose later checks still
        // run.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !run.Running(); }, 10'000));
        // Handles events still queued when the run ends, so that their effects are in place for
        // the checks.
        QCoreApplication::processEvents();
    }

    /// The enabled buttons among the five, in their order.
    QString Enabled()
    {
        QStringList names;
        // The first three letters are cut, so "tbbGibSil" is listed as "GibSil". The fixed order
        // lets tests compare the whole text; mniTahakkuk is not included and is checked
        // separately.
        for (const char* name : {"tbbGonder", "tbbTahakkuk", "tbbOnay", "tbbGibSil", "tbbPdf"})
            if (window.FindComponent(name)->Enabled())
                names << QString(name).mid(3);
        return names.join(' ');
    }

    TKovForm window;
    const std::array<TKovBitButton*, 5> buttons{
        &window.Add<TKovBitButton>("tbbGonder"), &window.Add<TKovBitButton>("tbbTahakkuk"),
        &window.Add<TKovBitButton>("tbbOnay"), &window.Add<TKovBitButton>("tbbGibSil"),
        &window.Add<TKovBitButton>("tbbPdf")};
    TKovBitButton& mniTahakkuk = window.Add<TKovBitButton>("mniTahakkuk");
    TKovEdit& vkn = window.Add<TKovEdit>("txtVergiKimlikNo");
    /// What the run's progress shows last.
    QString shown;
    WindowRun run{window, [this](const QString& text) { shown = text; }};
    QString surum = "44";
    TBeyannameBaseData data;
    std::unique_ptr<EBeyanWebActions> actions;
};

TEST_F(WebButtons, AreOfferedForTheGatewaysVersionsOnly)
{
    EXPECT_TRUE(buttons[0]->Visible());
    EXPECT_EQ(Enabled(), "Gonder");

    surum = "43";
    actions->UpdateEBeyanButtons();
    for (const TKovBitButton* button : buttons)
        EXPECT_FALSE(button->Visible());
}

TEST_F(WebButtons, SendTheFamilysBodyAndMakeTheDeclarationSent)
{
    gateway.Answer("/kdv1/beyanname/toplu", {.body = R"({"data": {"id": "B-9", "durum": "GONDERILDI"}})"});

    actions->tbbGonderClick();
    // Read before Finish, while the sending is still under way: all five buttons are disabled, so
    // none can start a second job.
    EXPECT_EQ(Enabled(), "");
    Finish();

    const LoopbackServer::Request filing = gateway.GatewayRequests().value(0);
    EXPECT_EQ(filing.body, R"({"kdv":{"matrah":1500.5}})");
    // The tax number comes from the edit filled in SetUp, the bearer from the identity service's
    // answer, and gibtoken from the company row, where it was stored enciphered and from which it
    // is sent in plain text.
    EXPECT_EQ(filing.headers["mukellefvkn"], "1234567890");
    EXPECT_EQ(filing.headers["authorization"], "Bearer erisim");
    EXPECT_EQ(filing.headers["gibtoken"], "gib-jetonu");
    EXPECT_EQ(filing.headers["clientcode"], "KOVREL");
    EXPECT_EQ(StoredFiling(), "B-9|GONDERILDI");
    EXPECT_EQ(Sql(QString("SELECT DURUM FROM BEYANNAME WHERE BEYANNAMENO = '%1'").arg(kBeyannameNo)), "4");
    EXPECT_TRUE(messages.Told(3428));
    EXPECT_EQ(Enabled(), "Tahakkuk GibSil Pdf");
}

TEST_F(WebButtons, ClosingTheWindowDuringASendWaitsForTheAnswerAndKeepsIt)
{
    // The delay of 500 ms keeps the answer back long enough for the window to be closed during the
    // run.
    gateway.Answer("/kdv1/beyanname/toplu",
                   {.body = R"({"data": {"id": "B-9", "durum": "GONDERILDI"}})", .delay = 500});
    window.Show();

    actions->tbbGonderClick();
    // Waits until the filing itself has arrived, so the close comes when the gateway already has
    // the declaration.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !gateway.GatewayRequests().isEmpty(); }, 10'000));
    // The close is refused for now but remembered: the window goes by itself once the answer is
    // handled, as the last check shows.
    EXPECT_FALSE(window.Close());
    EXPECT_TRUE(window.Showing());
    // Meanwhile the window says that it waits for the answer to close, under a busy cursor.
    EXPECT_TRUE(shown.contains(Message(13871).Text())) << shown.toStdString();
    EXPECT_EQ(window.cursor().shape(), Qt::BusyCursor);
    Finish();
    EXPECT_EQ(shown, "");
    EXPECT_NE(window.cursor().shape(), Qt::BusyCursor);

    // The gateway took the declaration: its number there, the state and the words of the filing are kept.
    EXPECT_EQ(StoredFiling(), "B-9|GONDERILDI");
    EXPECT_EQ(Sql(QString("SELECT DURUM FROM BEYANNAME WHERE BEYANNAMENO = '%1'").arg(kBeyannameNo)), "4");
    EXPECT_TRUE(messages.Told(3428));
    EXPECT_FALSE(window.Showing());
}

TEST_F(WebButtons, ShowARefusedFilingsLinesAndLeaveItSaved)
{
    gateway.Answer("/kdv1/beyanname/toplu",
                   {.status = 400, .body = R"({"messages": {"errorMessages": [{"message": "Dönem kapalı"}]}})"});
    QString caption;
    // Set up before the click, because the box opens only when the refusal has come back.
    InNextDialog([&caption](TBasisKovForm& box) { caption = box.windowTitle(); });

    actions->tbbGonderClick();
    Finish();

    EXPECT_EQ(caption, Message(9742).Text());
    EXPECT_EQ(data.Durum, 1);
    EXPECT_EQ(Enabled(), "Gonder");
}

TEST_F(WebButtons, WithdrawAnApprovedDeclarationAndOfferTheSendingAgain)
{
    Sql(QString("UPDATE BEYANNAME SET DURUM = 6, BEYANNAMEID = 'B-9' WHERE BEYANNAMENO = '%1'").arg(kBeyannameNo));
    data = TBeyannameBaseData::Read(kBeyannameNo);
    // The row was changed directly in the database, so the data must be read again and the buttons
    // updated before they reflect state 6.
    actions->UpdateEBeyanButtons();
    EXPECT_EQ(Enabled(), "GibSil Pdf");
    // The menu item stays enabled in a state where the accrual button is not, as it fetches
    // documents.
    EXPECT_TRUE(mniTahakkuk.Enabled());
    gateway.Answer("/kdv1/beyanname?beyannameIdList=B-9", {.body = "{}"});

    actions->tbbGibSilClick();
    Finish();

    EXPECT_EQ(Enabled(), "Gonder");
    EXPECT_TRUE(mniTahakkuk.Enabled());
    EXPECT_TRUE(messages.Told(3438));

    // The accrual's documents stay on the menu, but the gateway no longer has the declaration: nothing is asked for.
    const qsizetype asked = gateway.server.requests.size();
    bool fileAsked = false;
    // Returns a usable path, so a download that does not start cannot be put down to a cancelled
    // choice.
    SetFilePresenter([&fileAsked](const FileRequest&) {
        fileAsked = true;
        return QString("/nonexistent/belge");
    });
    actions->mniTahakkukClick();
    actions->tbbPdfClick();
    // The presenter outlives the test unless reset, and this one holds a reference to a local
    // variable.
    SetFilePresenter({});
    EXPECT_FALSE(run.Running());
    EXPECT_FALSE(fileAsked);
    EXPECT_EQ(gateway.server.requests.size(), asked);
    // One message for each of the two clicks.
    EXPECT_TRUE(messages.Told(9757));
    EXPECT_TRUE(messages.Told(9757));
}

TEST_F(WebButtons, StartNoDownloadWhenTheFileIsNotChosen)
{
    Sql(QString("UPDATE BEYANNAME SET DURUM = 4, BEYANNAMEID = 'B-9' WHERE BEYANNAMENO = '%1'").arg(kBeyannameNo));
    data = TBeyannameBaseData::Read(kBeyannameNo);
    QString proposed;
    SetFilePresenter([&proposed](const FileRequest& request) {
        proposed = request.FileName;
        // An empty name is how the presenter reports that the user chose no file.
        return QString();
    });

    actions->mniTahakkukClick();
    SetFilePresenter({});

    EXPECT_FALSE(run.Running());
    EXPECT_EQ(proposed, QString(kBeyannameNo) + "_" + GetBeyannameTipiText(TBeyannameTipi::btKDV1) + "_Tahakkuk");
    // Not even a token is requested before the file is chosen.
    EXPECT_TRUE(gateway.server.requests.isEmpty());
}

// The dialog asks about the document's own file; those of the penalty kinds that the download writes beside it are
// replaced only on the user's word, and a no downloads nothing.
TEST_F(WebButtons, AskBeforeThePenaltyFilesBesideTheDocumentAreReplaced)
{
    Sql(QString("UPDATE BEYANNAME SET DURUM = 6, BEYANNAMEID = 'B-9' WHERE BEYANNAMENO = '%1'").arg(kBeyannameNo));
    data = TBeyannameBaseData::Read(kBeyannameNo);
    QTemporaryDir folder;
    // The name is derived from the chosen one: beyan.pdf leads to beyan_Ceza355.pdf for this
    // penalty kind.
    QFile kept(folder.filePath("beyan_Ceza355.pdf"));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly) && kept.write("elde") == 4);
    kept.close();
    SetFilePresenter([&folder](const FileRequest&) { return folder.filePath("beyan.pdf"); });

    // The answer must be queued before the click, since the question is asked during it.
    messages.AnswerNext(Answer::No);
    actions->mniTahakkukClick();
    EXPECT_FALSE(run.Running());
    ASSERT_EQ(messages.questions.size(), 1);
    EXPECT_TRUE(messages.questions.first().text.contains("beyan_Ceza355.pdf"));
    EXPECT_TRUE(gateway.server.requests.isEmpty());

    // Serves the same bytes for paths without an answer of their own, so the document and its
    // penalty files all arrive; the token path keeps its prepared answer.
    gateway.server.otherwise = {.body = "%PDF-1.4 belge", .contentType = "application/pdf"};
    messages.AnswerNext(Answer::Yes);
    actions->mniTahakkukClick();
    Finish();
    SetFilePresenter({});
    // The earlier no is not remembered: the second click asks again.
    EXPECT_EQ(messages.questions.size(), 2);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The old content "elde" is gone, so the yes really replaced the file.
    EXPECT_EQ(kept.readAll(), "%PDF-1.4 belge");
    EXPECT_TRUE(messages.Told(3432));
}

} // namespace
} // namespace tavelmor
