/*
 * Drives the client of the outlier service against a loopback server that gives prepared answers
 * by path and records the requests. A test first says where the service is, through the AISERVICE
 * parameters or the sign-on setting, then registers its answers, and only then calls. The checks
 * look both ways: at the verb, query and headers that a request carries, and at what the caller is
 * left with after a good answer, a failed one or none.
 */
#include "core/session/custom_parameters.h"
#include "core/session/session.h"
#include "ledger/vat/outlier_bridge.h"
#include "platform/settings.h"
#include "support/company_fixture.h"
#include "support/loopback_server.h"
#include "support/printers.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace tavelmor {
namespace {

class OutlierBridge : public CompanyTest {
protected:
    void UseServer()
    {
        Session().GetCustomParams().AddPrgItem("AISERVICE", "SERVER", "127.0.0.1");
        Session().GetCustomParams().AddPrgItem("AISERVICE", "PORT", QString::number(server.Port()));
    }

    LoopbackServer server;
};

TEST_F(OutlierBridge, FindsTheServiceBySettingOrBySingleSignOn)
{
    Settings::User().Write("Kurulum/Sso", server.Url());
    server.answers["/api/UserService/SetApplicationId"] = {.body = "true"};
    server.answers["/api/UserService/CheckOpenSession"] = {.body = R"({"status":1})"};
    server.answers["/api/UserService/GetRestAddress"] = {.body = R"("http://sso01:9007")"};
    EXPECT_EQ(GetAIServiceAddress(), "SSO01:9009");
    Settings::User().Remove("Kurulum");

    // With the sign-on setting removed, the parameters alone give the address. The scheme written
    // in SERVER is left out of the address but kept in the URL.
    Session().GetCustomParams().AddPrgItem("AISERVICE", "SERVER", "https://ai.local");
    Session().GetCustomParams().AddPrgItem("AISERVICE", "PORT", "443");
    EXPECT_EQ(GetAIServiceAddress(), "ai.local:443");
    EXPECT_EQ(GetAIServiceUrl(), "https://ai.local:443/api/AI/");
}

TEST_F(OutlierBridge, AHealthCheckIsTrueOnlyWhenTheServiceSaysSo)
{
    UseServer();
    // The last case has the body of a healthy answer under status 500: the body alone must not
    // decide.
    for (const auto& [answer, healthy] : {std::pair{LoopbackServer::Reply{.body = "true"}, true},
                                          {{.body = "false"}, false},
                                          {{.body = "<html>Bakımda</html>"}, false},
                                          {{.status = 500, .body = "true"}, false}}) {
        server.answers["/api/AI/HealthCheck"] = answer;
        EXPECT_EQ(AIHealthCheck(), healthy) << answer.body.toStdString();
    }
    server.answers.clear();
    EXPECT_FALSE(AIHealthCheck());
    EXPECT_EQ(server.requests.first().verb, "GET");
}

TEST_F(OutlierBridge, SendsThePeriodEncodedAndReadsTheUnusualLines)
{
    UseServer();
    TPythonOutlierInput input;
    input.fSubelerDahil = true;
    // Base64 may hold +, / and =, which have meanings of their own in a query, hence the percent
    // encoding. The answer is registered under the whole path, so the engine must encode the same
    // input to the same text to get it.
    const QByteArray encoded = QUrl::toPercentEncoding(input.Serialize().toLatin1().toBase64());
    const QString path = "/api/AI/RunOutlierDetection?pOutlierInputData=" + QString::fromLatin1(encoded);
    server.answers[path] = {.body = R"({"fIsSuccess":true,"fErrorCode":0,"fErrorMessage":"","fResultObject":[
        {"fAY_KODU":3,"fYIL_KODU":2025,"fFISNO":"000000000000007","fSIRA":2,"fHES_KOD":"770-01","fREF_KOD":"",
         "fPROJE_KODU":"P1","fTUTAR":1250.5}]})"};

    TPythonOutlierEngine engine;
    engine.RunOutlierDetection(input);
    ASSERT_EQ(engine.fResultList.size(), 1u);
    EXPECT_EQ(engine.fResultList[0].fFISNO, "000000000000007");
    EXPECT_EQ(engine.fResultList[0].fTUTAR, 1250.5);

    const LoopbackServer::Request request = server.requests.last();
    EXPECT_EQ(request.verb, "POST");
    // Past the = that follows the parameter's name no bare one may stand: the padding of the
    // Base64 has to travel as %3D.
    EXPECT_FALSE(request.path.mid(request.path.indexOf('=') + 1).contains('='));
    const QByteArray sent =
        QByteArray::fromBase64(QUrl::fromPercentEncoding(request.path.mid(request.path.indexOf('=') + 1)).toLatin1());
    const QJsonObject options = QJsonDocument::fromJson(sent).object();
    // The test sets neither date, so these are the bounds that an input starts with.
    EXPECT_EQ(options["fBastar"].toString(), "1900-01-01 00:00:00");
    EXPECT_EQ(options["fBittar"].toString(), "2079-01-01 00:00:00");
    EXPECT_TRUE(options["fSubelerDahil"].toBool());
    EXPECT_FALSE(request.headers.value("trustedkey").isEmpty());
    const QJsonObject context =
        QJsonDocument::fromJson(QByteArray::fromBase64(request.headers["kovcontextinfo"])).object();
    EXPECT_EQ(context["UserName"].toString(), Session().GetKullaniciAdi());
}

TEST_F(OutlierBridge, AFailedRunGivesNoLinesAndKeepsTheReason)
{
    UseServer();
    TPythonOutlierInput input;
    const QString path = "/api/AI/RunOutlierDetection?pOutlierInputData=" +
                         QString::fromLatin1(QUrl::toPercentEncoding(input.Serialize().toLatin1().toBase64()));
    // The failed answer carries one element, which must not become a line; the good one carries
    // none. So an empty list alone does not tell a failure: fIsSuccess and the message do.
    for (const auto& [body, success] :
         {std::pair{
              QByteArray(R"({"fIsSuccess":false,"fErrorCode":4,"fErrorMessage":"Veri yok","fResultObject":[{}]})"),
              false},
          {R"({"fIsSuccess":true,"fErrorCode":0,"fResultObject":[]})", true}}) {
        server.answers[path] = {.body = body};
        TPythonOutlierEngine engine;
        engine.RunOutlierDetection(input);
        EXPECT_EQ(engine.fAIResult.fIsSuccess, success);
        EXPECT_TRUE(engine.fResultList.empty());
        EXPECT_EQ(engine.fAIResult.fErrorMessage, success ? "" : "Veri yok");
        EXPECT_EQ(engine.fAIResult.fResultObject.isArray(), success);
    }

    // No answer at all is shown, and the run ends with nothing.
    server.answers[path] = {.status = 503};
    TPythonOutlierEngine engine;
    engine.RunOutlierDetection(input);
    EXPECT_TRUE(engine.fResultList.empty());
    ASSERT_FALSE(messages.unclaimed.isEmpty());
    messages.unclaimed.clear();
}

} // namespace
} // namespace tavelmor
