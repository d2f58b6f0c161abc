/*
 * Exercises what the program reports about itself: call timings, debug items for an external tool,
 * and failures put into words for the user. The command line switches the tool's mode on, while a
 * custom parameter makes the profiler save its timings to a file. In the socket tests the test
 * plays the tool and listens before items are expected; each item is a frame of a 4-byte
 * little-endian length followed by UTF-16 JSON. In the error tests the notices collect in the
 * fixture's message log, where text and folded details are checked separately.
 */
#include "core/db/db_errors.h"
#include "core/lib/environment.h"
#include "core/lib/exception_engine.h"
#include "core/lib/profiler.h"
#include "core/lib/profiler_client.h"
#include "core/lib/text_helpers.h"
#include "core/lib/trace.h"
#include "core/session/commercial_session.h"
#include "core/session/custom_parameters.h"
#include "platform/services.h"
#include "platform/settings.h"
#include "platform/turkish_text.h"
#include "support/message_log.h"
#include "support/printers.h"

#include <QDir>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QtEndian>
#include <gtest/gtest.h>

namespace tavelmor {
namespace {

// Members are destroyed in reverse order, so the scope ends before the session it refers to. Keep
// the session declared first.
class Diagnostics : public testing::Test {
protected:
    // The command line outlives the fixture; without this reset a PROFILER switch would carry over
    // into the next test.
    ~Diagnostics() override { SetCommandLine({}); }

    TG_VClass session;
    SessionScope scope{session};
    MessageLog messages{[](const QString& text) { ADD_FAILURE() << qPrintable(text); }};
};

TEST_F(Diagnostics, TheProfilerSwitchMayNameItsModule)
{
    // Case doesn't matter, and an argument after the switch limits it to the module of that name.
    // The double dash is not accepted.
    for (const auto& [arguments, on] : {std::pair{QStringList{"-profiler"}, true},
                                        {{"/PROFILER", "other.so"}, false},
                                        {{"/PROFILER", "LIBTAVELMOR.SO"}, true},
                                        {{"--profiler"}, false}}) {
        SetCommandLine(arguments);
        EXPECT_EQ(IsProfilerMode(), on) << qPrintable(arguments.join(u' '));
    }
}

TEST_F(Diagnostics, TheProfilerSavesOnlyWhenSwitchedOn)
{
    const auto saved = [] { return QDir(HomeFolder()).entryInfoList({"KovProfiler_*.csv"}); };
    // The two calls of A are nested and stopped once too often, and Unknown was never started;
    // both surplus stops must be harmless. Open is never stopped, so Shutdown has to name it as
    // unfinished.
    const auto work = [] {
        TKovProfiler profiler;
        for (const char* name : {"A", "A", "Open"})
            profiler.Start(name);
        for (const char* name : {"A", "A", "A", "Unknown"})
            profiler.Stop(name);
        profiler.Shutdown();
    };
    work();
    EXPECT_TRUE(saved().isEmpty());

    session.GetCustomParams().AddPrgItem("GENEL", "KOVPROFILER_SNAPSHOT"); // Without an interval.
    work();
    EXPECT_TRUE(messages.Told("Sonlanmayan prosedürler: \nOpen"));
    ASSERT_EQ(saved().size(), 1);
    const QStringList lines = ReadTextFile(saved().first().filePath()).split(u'\n', Qt::SkipEmptyParts);
    // A header, one line for both calls of A, and one for Open.
    ASSERT_EQ(lines.size(), 3);
    const QStringList nested = lines[1].split(u';');
    EXPECT_EQ(nested.mid(0, 2), (QStringList{"A", "2"}));
    // Column 14 is the average and column 2 the total in ticks, so with two calls twice the
    // average must equal the total.
    EXPECT_EQ(Variant(nested[14]).AsDecimal() * 2, Variant(nested[2]).AsDecimal());
    // An unfinished call has its line, but no count and no time.
    EXPECT_TRUE(lines[2].startsWith("Open;0;0;"));
}

TEST_F(Diagnostics, InProfilerModeASnapshotWithoutIntervalOnlyMeasures)
{
    SetCommandLine({"PROFILER"});
    session.GetCustomParams().AddPrgItem("GENEL", "KOVPROFILER_SNAPSHOT");
    TKovProfiler profiler;
    for (int call = 0; call < 3; ++call) {
        profiler.Start("TXQuery.Open");
        profiler.Stop("TXQuery.Open");
    }
    // The result is read while the profiler is still running, without a Shutdown, and the three
    // calls are gathered in one item.
    const QJsonObject item = ParseJSON(profiler.BuildResultText())["KovProfileItem"][0].toObject();
    EXPECT_EQ(item["Description"].toString(), "TXQuery.Open");
    EXPECT_EQ(item["Count"].toInt(), 3);
    EXPECT_GT(item["Max_Index"].toInt(), 0);
}

TEST_F(Diagnostics, TheToolGetsItemsUntilItWantsNone)
{
    SetCommandLine({"PROFILER"});
    // Sent before anything listens. It must neither fail nor keep a later item from connecting.
    WriteDebugInfo("Nobody listens yet");
    QLocalServer tool;
    ASSERT_TRUE(tool.listen(HomePath("PipeServer")));
    // The first frame read below is the KSQL item, so this text must not go out ahead of it.
    WriteDebugInfo("GenelDLL 3");
    WriteDebugInfo("KSQL", "SELECT 'ş'", "1");
    ASSERT_TRUE(tool.waitForNewConnection(5000));
    QLocalSocket& client = *tool.nextPendingConnection();
    ASSERT_TRUE(client.waitForReadyRead(5000));

    // The length counts bytes, hence the division by 2 for UTF-16 units. Comparing it with
    // everything that was read shows that just one item has arrived.
    const qsizetype length = qFromLittleEndian<quint32>(client.read(4).constData());
    const QByteArray message = client.readAll();
    ASSERT_EQ(message.size(), length);
    const QString item = QString::fromUtf16(reinterpret_cast<const char16_t*>(message.constData()), length / 2);
    EXPECT_TRUE(item.startsWith(R"({"Type":1,"TypeDesc":"DebugInfo [ KSQL ]","DBName")")) << qPrintable(item);
    EXPECT_EQ(ParseJSON(item)["Command"].toString(), "SELECT 'ş'");

    // Answers in the same frame format. The flush hands the bytes to the socket before Connect
    // looks for them, and its result tells whether the tool still wants items.
    const auto answer = [&](QStringView json) {
        const quint32 size = qToLittleEndian<quint32>(json.size() * 2);
        client.write(reinterpret_cast<const char*>(&size), sizeof size);
        client.write(reinterpret_cast<const char*>(json.utf16()), json.size() * 2);
        client.flush();
        return TKovrelProfilerClient::Instance().Connect();
    };
    // The order matters. An empty array changes nothing, an object that lacks ProfilerEnable ends
    // the interest, and the last answer shows that this can be taken back.
    EXPECT_TRUE(answer(u"[]"));
    EXPECT_FALSE(answer(uR"({"StackTraceEnable":true})"));
    EXPECT_TRUE(answer(uR"({"ProfilerEnable":true})"));
}

TEST_F(Diagnostics, ScheduledResultsReachTheToolWithOrWithoutTheirHeader)
{
    SetCommandLine({"PROFILER"});
    QLocalServer tool;
    ASSERT_TRUE(tool.listen(HomePath("PipeServer")));
    QLocalSocket* client = nullptr;
    // Accepts the connection once and keeps it for later calls. An empty object after half a
    // second of silence means that nothing was sent.
    const auto received = [&]() -> QJsonObject {
        if (!client && tool.waitForNewConnection(5000))
            client = tool.nextPendingConnection();
        // Bytes that are already buffered are looked at first, because waitForReadyRead waits for
        // new data and would miss them.
        if (!client || (client->bytesAvailable() < 4 && !client->waitForReadyRead(500)))
            return {};
        const qsizetype length = qFromLittleEndian<quint32>(client->read(4).constData());
        // A frame may arrive in pieces, so this waits until it is complete or nothing more comes
        // for five seconds.
        while (client->bytesAvailable() < length && client->waitForReadyRead(5000)) {
        }
        const QByteArray message = client->read(length);
        const QString json = QString::fromUtf16(reinterpret_cast<const char16_t*>(message.constData()), length / 2);
        // The results are JSON inside the Command text of the outer item, so they are parsed
        // twice.
        return ParseJSON(ParseJSON(json)["Command"].toString())["KovProfileItem"][0].toObject();
    };

    const QString header = "Description;Count;Total Ticks;Total Milis;Total Friendly";
    // Decimals use a comma here, so 0,5 must arrive as 0.5. The x stands in the column for
    // Max_Ticks and has to become 0 without spoiling its neighbours.
    const QString row = "Kapanış;2;5000000;500;00:00:00.0500;0;0;0;1;0,5;1;x;3,5;2;2500000;250";
    for (const QStringList& lines : {QStringList{header, row}, QStringList{row}}) {
        TKovProfiler::SendCizelgelemeInfo(lines);
        const QJsonObject item = received();
        EXPECT_EQ(item["Description"].toString(), "Kapanış");
        EXPECT_EQ(item["Total_Friendly"].toString(), "00:00:00.0500");
        EXPECT_EQ(item["Min_Milis"].toDouble(), 0.5);
        EXPECT_EQ(item["Max_Ticks"].toDouble(), 0);
        EXPECT_EQ(item["Max_Milis"].toDouble(), 3.5);
    }
    TKovProfiler::SendCizelgelemeInfo({header});
    EXPECT_TRUE(received().isEmpty());
}

TEST_F(Diagnostics, TheExceptionEngineWordsErrorsAndOffersARightsRequest)
{
    const TKovExpEngine engine;
    Guarded([] { throw ENetworkError("refused"); });
    ASSERT_EQ(messages.unclaimed.size(), 1);
    // The details are checked first because Told takes the notice out of the list; the next
    // error's text is then at its front.
    EXPECT_TRUE(messages.unclaimed[0].details.contains("File Name=LIBTAVELMOR.SO"));
    EXPECT_TRUE(messages.Told(-6834));

    // The leading characters mark the refusal and are not shown. With no request service in place
    // the text is simply told.
    const auto refuse = [] { Guarded([] { throw Exception("#$$#Kayıt yetkiniz yok."); }); };
    refuse();
    EXPECT_EQ(messages.unclaimed.takeFirst().text, "Kayıt yetkiniz yok.");

    struct Requests : RightsRequestService {
        bool IsActive() override { return true; }
        void Request(int modul, int program) override { made += QString("%1/%2").arg(modul).arg(program); }
        QStringList made;
    } requests;
    const ScopedService<RightsRequestService> service(requests);
    const ProgramScope program(12, 4);
    // With the service active and a program scope open, the same refusal becomes a question. No
    // must make no request and Yes exactly one, for the program in scope, and the plain text is
    // not told as well.
    for (const Answer answer : {Answer::No, Answer::Yes}) {
        messages.AnswerNext(answer);
        refuse();
    }
    EXPECT_EQ(requests.made, QStringList{"12/4"});
    EXPECT_TRUE(messages.unclaimed.isEmpty());
}

TEST_F(Diagnostics, AFailureIsToldInTheCataloguesWordsWithTheServersFoldedAway)
{
    constexpr Message failed{668};
    const auto server = [] {
        EKovDataBaseError error("PG-22003: integer out of range");
        // The statement is set so that the comparisons below would fail if it leaked into the text
        // or the details.
        error.SQL = "UPDATE TAVARES SET YEVMIYE03 = 1";
        return error;
    };
    struct Case {
        std::function<void()> raise;
        QString text;
        QString details;
    };
    const QString told = failed.Text();
    // What decides is who worded the error. A server's message or an unexpected failure goes to
    // the details and leaves the line at the catalogue text, while a warning, an EANSDBError or a
    // catalogue message is appended to that line behind the separator.
    for (const Case& c : std::initializer_list<Case>{
             {[&] { throw server(); }, told, "Hata Mesajı PG-22003: integer out of range"},
             {[] { throw Exception("Beklenmeyen bir hata oluştu: bad_alloc"); }, told,
              "Hata Mesajı Beklenmeyen bir hata oluştu: bad_alloc"},
             // The program's own words for the user stay in the line the user reads.
             {[] { RaiseWarning("Dönem kilitli."); }, told + " Hata Mesajı Dönem kilitli.", ""},
             {[] { throw EANSDBError("Bu hesap kapalı."); }, told + " Hata Mesajı Bu hesap kapalı.", ""},
             {[] { throw Exception(Message{3399}); },
              told + " Hata Mesajı Bu hesap yevmiye fişlerinde kullanıldığı için silinemez.", ""},
             // An inner failure keeps its folded lines on the way out.
             {[&] {
                  try {
                      throw server();
                  } catch (const Exception& error) {
                      RaiseFailure("Fişler birleştirilemedi.", error);
                  }
              },
              told + " Hata Mesajı Fişler birleştirilemedi.", "PG-22003: integer out of range"},
         }) {
        try {
            c.raise();
        } catch (const Exception& error) {
            TellFailure(failed, error, MessageKind::Information, " Hata Mesajı ");
        }
        ASSERT_EQ(messages.unclaimed.size(), 1);
        // Taking the notice out leaves the list empty for the next case, which again expects
        // exactly one.
        const Notice notice = messages.unclaimed.takeFirst();
        EXPECT_EQ(notice.text, c.text);
        EXPECT_EQ(notice.details, c.details);
        // The notice is still recognised by its catalogue message, even where other words were
        // appended to the text.
        EXPECT_TRUE(notice.Holds(failed));
    }

    // Raised instead of told, the details survive the exception engine, for a warning too.
    const TKovExpEngine engine;
    // No separator is passed on this path, so the details hold the server's words without the
    // "Hata Mesajı" in front.
    Guarded([&] {
        try {
            throw server();
        } catch (const Exception& error) {
            RaiseFailure(failed, error);
        }
    });
    ASSERT_EQ(messages.unclaimed.size(), 1);
    const Notice shown = messages.unclaimed.takeFirst();
    EXPECT_EQ(shown.kind, MessageKind::Warning);
    EXPECT_EQ(shown.text, told);
    EXPECT_EQ(shown.details, "PG-22003: integer out of range");
}

} // namespace
} // namespace tavelmor
