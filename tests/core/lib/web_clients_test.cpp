/*
 * Checks the REST client and what is built on it, single sign-on, the session check and the mobile
 * service, against a loopback server in the test program. A test first scripts an answer for a
 * path, then makes the call and looks at the result or at the requests that the server noted. The
 * services find their server through settings under Kurulum, which the fixture writes and removes.
 * A scripted answer stays until another replaces it, so later steps of a test build on earlier
 * ones.
 */
#include "core/lib/desktop.h"
#include "core/lib/mobile_service.h"
#include "core/lib/rest_client.h"
#include "core/lib/sso.h"
#include "core/session/commercial_session.h"
#include "platform/settings.h"
#include "support/loopback_server.h"
#include "support/printers.h"

#include <QBuffer>
#include <QTest>
#include <gtest/gtest.h>

namespace tavelmor {
namespace {

// The server is a member, so it exists before the constructor's body writes its address to the
// settings. The destructor removes the whole Kurulum group, with anything a test has added to it.
class WebClients : public testing::Test {
protected:
    WebClients() { Settings::User().Write("Kurulum/Sso", server.Url()); }
    ~WebClients() override { Settings::User().Remove("Kurulum"); }

    void Service(const QString& operation, const QByteArray& answer)
    {
        server.answers["/api/UserService/" + operation] = {.body = answer};
    }

    LoopbackServer server;
    VRestClient client;
};

TEST_F(WebClients, EveryVerbCarriesItsBodyAndTheLastHeaders)
{
    const QString url = server.Url("/a");
    server.answers["/a"] = {.body = R"({"ad":"Şule"})"};
    // The token given here is remembered: the GET with an empty list and the PUT with an empty
    // text still send a:1, the PATCH with an empty list sends none, and the DELETE sends its own.
    EXPECT_EQ(client.POST2JSON(url, "\"ş\"", "Token: a:1")["ad"].toString(), "Şule");
    client.GET2JSON(url, QStringList(), "1");
    client.PUT2JSON(url, "2", "");
    client.PATCH2JSON(url, "3", QStringList());
    client.DELETE2JSON(url, "4", QStringList{"Token: b"});
    QStringList seen;
    for (const auto& request : server.requests)
        seen += request.verb + ' ' + request.body + ' ' + request.headers.value("token");
    EXPECT_EQ(seen.join(u'|'), "POST \"ş\" a:1|GET 1 a:1|PUT 2 a:1|PATCH 3 |DELETE 4 b");

    // The byte 0xFF is not valid UTF-8, so the stream matches only if the body is passed through
    // as bytes. Asked for as JSON, the same body gives an undefined value, not an exception.
    server.answers["/a"] = {.body = "%PDF\xff"};
    QBuffer document;
    document.open(QIODevice::WriteOnly);
    client.GET2PDFStream(url, {}, document);
    EXPECT_EQ(document.data(), "%PDF\xff");
    EXPECT_TRUE(client.GET2JSON(url).isUndefined());
}

TEST_F(WebClients, FailuresAreRaisedWithWhatTheServerSaid)
{
    // The "ü" of this text was encoded to UTF-8 twice; the detail must give it back as "Süre".
    server.answers["/bad"] = {.status = 400, .body = R"({"hata":"SÃ¼re doldu"})"};
    try {
        client.GET2JSON(server.Url("/bad"));
        FAIL();
    } catch (const Exception& error) {
        const QJsonObject detail = client.ExceptionDetail(error);
        EXPECT_EQ(detail["ResponseCode"].toInt(), 400);
        EXPECT_EQ(detail["ResponseData"]["hata"].toString(), "Süre doldu");
    }
    EXPECT_THROW(client.GET2JSON("file:///etc/hostname"), ENetworkError);
    server.answers["/silent"] = {.status = LoopbackServer::kNeverAnswer};
    // Shortened so that the silent address fails quickly; it stays at 50 ms for this client from
    // here on.
    client.TimeOut = std::chrono::milliseconds(50);
    EXPECT_THROW(client.GET2JSON(server.Url("/silent")), ENetworkError);
    // A line break in a header value would start a second header, so it is refused before anything
    // is sent.
    EXPECT_THROW(client.GET2JSON(server.Url("/bad"), "Token: a\r\nOther: b"), EConvertError);

    // An answer beyond any that a service of ours gives is not read into memory, whichever client asks.
    server.answers["/long"] = {.body = QByteArray(VRestClient::kLongestAnswer + 1, ' ')};
    // A new client, not the one whose TimeOut was cut to 50 ms; the body is one byte over the
    // limit.
    EXPECT_THROW(VRestClient().PerformGETMethod(server.Url("/long")), ENetworkError);
}

TEST_F(WebClients, SingleSignOnFindsTheOpenSessionAndLogsIn)
{
    Service("SetApplicationId", "true");
    Service("CheckOpenSession", R"({"status":0,"userId":5,"userName":"AYSE"})");
    Service("GetUserType", "3");
    // Both controllers get the same scripted answers, yet 9 finds nobody, which is reported as -1,
    // while 1 finds AYSE.
    EXPECT_EQ(TSsoCtrl(9).LoggedUserId(), -1);
    TSsoCtrl sso(1);
    EXPECT_EQ(sso.LoggedUserName(), "AYSE");

    // The file version decides which operation logs in: LoginEx for this one, Login for the 3.0
    // version below. The service's status 1 comes back as 0, the value for success.
    Service("GetFileVersion", R"("2.0.2.262")");
    Service("LoginEx", R"({"status":1,"userId":6,"userName":"ALI","token":"t0k"})");
    EXPECT_EQ(sso.Login("ali", "parola").status, 0);
    EXPECT_EQ(sso.SSOToken(), "t0k");

    Service("GetFileVersion", R"("3.0.1.999")");
    Service("Login", R"({"status":17,"userId":42,"token":"no"})");
    // A refusal keeps the service's status 17 and user number, but its token is not taken, and the
    // "t0k" of the earlier login is dropped too.
    const SsoResult refused = sso.Login("ali", "parola");
    EXPECT_EQ(std::pair(refused.status, refused.userId), std::pair(17, 42));
    EXPECT_EQ(sso.SSOToken(), "");
    Service("Login", "<html>");
    EXPECT_NE(sso.Login("ali", "parola").status, 0);

    QStringList log;
    // A failure here does not reach the caller as an exception: it becomes status 2 and a second
    // line in the log.
    EXPECT_EQ(sso.AddKovOpenxLogin("ali", "parola", false, &log).status, 2);
    EXPECT_EQ(log, (QStringList{"add kovopenxlogin öncesi:", "Exception"}));
}

TEST_F(WebClients, TheSessionCheckAsksTheServerWhereThereIsOne)
{
    Service("CheckUserSession", "false");
    EXPECT_FALSE(CheckUserSession("srv", "DENEME\\0", 1, 0));
    // With no sign-on server configured the check passes without asking, whereas creating a
    // controller is an error.
    Settings::User().Remove("Kurulum");
    EXPECT_TRUE(CheckUserSession("srv", "DENEME\\0", 1, 0));
    EXPECT_THROW(TSsoCtrl(1), EUnavailable);
}

TEST_F(WebClients, AMobileServiceIsRecordedOnceItAnswers)
{
    TG_VClass session;
    const SessionScope scope(session);
    // Runs one whole check: starts the thread, waits up to 20 seconds, joins it and only then
    // reads the outcome. qWaitFor keeps this thread's events going meanwhile, which a plain join
    // would not.
    const auto check = [] {
        auto& thread = TMobileErpSystemCheckThread::MobileErpSystemCheckThreadBaslat();
        EXPECT_TRUE(QTest::qWaitFor([&] { return thread.isFinished(); }, 20'000));
        thread.Join();
        return IsMobileErpSystem();
    };
    Settings::User().Write("Kurulum/SsoRestPort", server.Port());
    server.answers["/api/SSOServis/GetERPMobileServiceAddress"] = {.body = '"' + server.Url("/m").toUtf8() + '"'};
    // The address is known by now, but its version path has no scripted answer yet, so the service
    // does not count as working.
    EXPECT_FALSE(check());
    // Only the text true names a working service, not just any answer.
    for (const QByteArray answer : {R"({"surum":"9.0"})", "false", R"({"true":"hayir"})"}) {
        server.answers["/m/api/v1.0/version"] = {.body = answer};
        EXPECT_FALSE(check()) << answer.constData();
    }
    server.answers["/m/api/v1.0/version"] = {.body = R"({"true":"True"})"};
    EXPECT_TRUE(check());
    EXPECT_EQ(GetMobileErpServiceAddress(), server.Url("/m"));
}

} // namespace
} // namespace tavelmor
