#include "declarations/framework/declaration_data.h"
#include "declarations/framework/declaration_factory.h"
#include "declarations/framework/gateway/loopback_gateway.h"
#include "platform/table/table_view.h"
#include "platform/widgets/file_dialogs.h"
#include "platform/widgets/user_input.h"
#include "support/message_log.h"
#include "support/untouched_books.h"
#include "ui/forms/base_form.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>

// The web actions of every declaration version that the gateway takes, worked from the window's buttons against a
// gateway that answers what no gateway should: bytes that are no JSON, a server that speaks no HTTP, an error page,
// errors that carry a database's words or nothing, answers of the wrong shape, a slow answer and one beyond any size.
// Whatever comes, the window tells it in the program's words or the gateway's, never in a database's or a library's;
// an answer that is no successful one leaves the declaration's state and every stored row as they were; and no secret
// of the account shows in what the window tells, in the program's output or in the database server's log.

namespace tavelmor {
namespace {

struct Hostile {
    const char* what;
    LoopbackServer::Reply reply;
    /// No action may take it for done: it is no JSON object of a successful answer. An empty object is the answer
    /// of a gateway that took the request and said no more, and each action makes of it what it makes of that.
    bool refused = true;
    /// What the gateway says in its own words, which the window shows as the gateway's.
    QString words = {};
};

const QList<Hostile>& HostileAnswers()
{
    static const QList<Hostile> answers{
        {"bytes that are no JSON", {.body = "\x01\x02\xff\xfe tamam"}},
        {"a server that speaks no HTTP", {.body = "SSH-2.0-OpenSSH_9.2\r\n", .raw = true}},
        {"an error page",
         {.status = 500,
          .body =
              "<html><body><h1>500</h1><pre>java.sql.SQLException: ORA-00942 at Servlet.service</pre></body></html>",
          .contentType = "text/html"}},
        {"an error in a database's words",
         {.status = 400, .body = R"({"message": "ERROR: syntax error at or near \"SELECT\" SQLSTATE 42601"})"},
         true,
         R"(ERROR: syntax error at or near "SELECT" SQLSTATE 42601)"},
        {"an error that says nothing", {.status = 503, .body = "{}"}},
        {"an answer of the wrong shape", {.body = R"({"data": [1, 2, 3], "messages": "yok"})"}, false},
        {"null", {.body = "null"}},
        {"a slow answer of nothing", {.body = "{}", .delay = 700}, false},
        {"an answer beyond any size", {.body = QByteArray(33 * 1024 * 1024, ' ') + "{}"}},
    };
    return answers;
}

/// The buttons that a state of the declaration enables, by the state; the PDF button offers its documents in a menu.
const std::pair<TBeyannameDurum, QStringList> kActions[] = {
    {TBeyannameDurum::bdKaydedildi, {"tbbGonder"}},
    {TBeyannameDurum::bdTahakkuk, {"tbbTahakkuk", "tbbOnay", "tbbGibSil", "mniBeyanname"}},
};

class HostileGateway : public GatewayTest {
protected:
    void SetUp() override
    {
        GatewayTest::SetUp();
        SetFilePresenter([this](const FileRequest&) { return folder.filePath("beyan.pdf"); });
        previousHandler = qInstallMessageHandler(&HostileGateway::Capture);
        Output().clear();
    }
    void TearDown() override
    {
        qInstallMessageHandler(previousHandler);
        SetFilePresenter({});
        GatewayTest::TearDown();
    }

    static QStringList& Output()
    {
        static QStringList lines;
        return lines;
    }
    static void Capture(QtMsgType, const QMessageLogContext&, const QString& text) { Output() << text; }

    /// Every stored row of the company's tables, as one checksum.
    QString Stored()
    {
        return EveryStoredRow([this](const QString& statements) { return Sql(statements); });
    }

    /// What the database server has logged since it started.
    static QString ServerLog()
    {
        QString text;
        QDirIterator files(qEnvironmentVariable("TAVELMOR_TEST_CLUSTER"), {"*.log"}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (file.open(QIODevice::ReadOnly))
                text += QString::fromUtf8(file.readAll());
        }
        return text;
    }

    /// Clicks the window's button and waits for its job to end; the texts of every window that it showed, which are
    /// closed as they come.
    QStringList Work(TBasisKovForm& window, const QString& name)
    {
        QStringList shown;
        QTimer boxes;
        boxes.setInterval(20);
        QObject::connect(&boxes, &QTimer::timeout, [&shown] {
            auto* box = dynamic_cast<TBasisKovForm*>(QApplication::activeModalWidget());
            if (!box)
                return;
            shown << box->windowTitle();
            for (Component* component : box->AllComponents()) {
                if (auto* grid = dynamic_cast<TableView*>(component)) {
                    for (int record = 0; record < grid->RecordCount(); ++record)
                        for (int column = 0; column < grid->ColumnCount(); ++column)
                            shown << grid->TextAt(column, record);
                } else if (auto* control = dynamic_cast<Control*>(component)) {
                    shown << control->Text();
                }
            }
            box->Close();
        });
        boxes.start();
        Component& button = *window.FindComponent(name);
        ClickComponent(button);
        const auto idle = [&window] {
            for (const char* other : {"tbbGonder", "tbbTahakkuk", "tbbOnay", "tbbGibSil", "tbbPdf"})
                if (window.FindComponent(other)->Enabled())
                    return true;
            return false;
        };
        EXPECT_TRUE(QTest::qWaitFor(idle, 60'000)) << "the job did not end";
        QTest::qWait(50);
        return shown;
    }

    QTemporaryDir folder;
    QtMessageHandler previousHandler = nullptr;
};

TEST_F(HostileGateway, EveryWebActionTellsAHostileAnswerInWordsOfItsOwnAndMovesNothing)
{
    const QStringList secrets{"p&ss=1 +%", LoopbackGateway::kClientSecret, "gib-jetonu", "Bearer erisim"};
    int actions = 0;
    QStringList silences;
    for (const BeyannameTipiRow& family : BeyannameTipleri()) {
        for (const QString& surum : family.gonderilebilenSurumler) {
            const DeclarationVersion* version = DeclarationVersion::Find(family.tipi, surum);
            ASSERT_TRUE(version && version->WindowMaker()) << qPrintable(GetBeyannameTipiText(family.tipi));
            for (const auto& [durum, buttons] : kActions) {
                for (const QString& button : buttons) {
                    for (const Hostile& hostile : HostileAnswers()) {
                        Sql(QString("UPDATE BEYANNAME SET BEYANNAMETIPI = %1, SURUM = '%2', BAS_YIL = 2025, "
                                    "BIT_YIL = 2025, BAS_AY = 3, BIT_AY = 3, VERGIDAIRENO = '034252', DURUM = %3, "
                                    "BEYANNAMEID = 'B-9', GIB_DURUM = 'GONDERILDI' WHERE BEYANNAMENO = '%4'")
                                .arg(int(family.tipi))
                                .arg(surum)
                                .arg(int(durum))
                                .arg(kBeyannameNo));
                        SCOPED_TRACE(
                            qPrintable(QString("%1 %2, %3 against %4")
                                           .arg(GetBeyannameTipiText(family.tipi), surum, button, hostile.what)));
                        QPointer<TBasisKovForm> window =
                            version->WindowMaker()(ProgramContext{}, TBeyannameBaseData::Read(kBeyannameNo));
                        ASSERT_TRUE(window);
                        window->Show();
                        window->FindComponent("txtVergiKimlikNo")->Input("1234567890");
                        ASSERT_TRUE(window->FindComponent(button)->Enabled());
                        gateway.server.otherwise = hostile.reply;
                        const QString before = Stored();
                        const QStringList shown = Work(*window, button);
                        ++actions;

                        // The technical lines of an error, shown on request, may be technical; they keep no
                        // secret either.
                        QStringList told = shown;
                        QStringList details;
                        for (const Notice& notice : messages.unclaimed) {
                            told << notice.text;
                            details << notice.details;
                        }
                        messages.unclaimed.clear();
                        messages.questions.clear();
                        for (QString text : told) {
                            if (!hostile.words.isEmpty())
                                text.remove(hostile.words);
                            EXPECT_FALSE(IsRaw(text)) << qPrintable(text);
                        }
                        // An action that tells nothing has done nothing.
                        const bool silent = told.join("").trimmed().isEmpty();
                        if (silent)
                            silences << QString("%1 %2 %3: %4")
                                            .arg(GetBeyannameTipiText(family.tipi), surum, button, hostile.what);
                        for (const QString& secret : secrets) {
                            EXPECT_FALSE((told + details).join('\n').contains(secret)) << qPrintable(secret);
                            EXPECT_FALSE(Output().join('\n').contains(secret)) << qPrintable(secret);
                        }
                        if (hostile.refused || silent)
                            EXPECT_EQ(Stored(), before);
                        messages.AnswerNext(Answer::No);
                        window->Close();
                        delete window.data();
                        messages.unclaimed.clear();
                        messages.answers.clear();
                    }
                }
            }
        }
    }
    const QString log = ServerLog();
    for (const QString& secret : secrets)
        EXPECT_FALSE(log.contains(secret)) << qPrintable(secret);
    EXPECT_GT(actions, 0);
    for (const QString& silence : silences)
        std::printf("told nothing: %s\n", qPrintable(silence));
}

} // namespace
} // namespace tavelmor
