/*
 * Asks an AI service over HTTP for outlying ledger lines and keeps the lines it names. The engine
 * turns the options into JSON, sends them Base64-encoded in the address with headers describing
 * the login, and unpacks the answer's envelope into its result list. Host, port and scheme come
 * from the AISERVICE parameters, with fallbacks where they are not set.
 */
#include "ledger/vat/outlier_bridge.h"

#include "core/db/record_json.h"
#include "core/lib/environment.h"
#include "core/lib/exception_engine.h"
#include "core/lib/rest_client.h"
#include "core/lib/special_parameters.h"
#include "core/lib/sso.h"
#include "core/session/session.h"
#include "platform/message_box.h"
#include "platform/settings.h"
#include "platform/turkish_text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace tavelmor {
namespace {

namespace msg {
constexpr Message AykiriKayitTespitEdilemedi{-7226};
constexpr Message ServisYanitiOkunamadi{15087};
} // namespace msg

constexpr const char* kSection = "AISERVICE";
constexpr const char* kDefaultPort = "9009";
constexpr const char* kTimeFormat = "yyyy-MM-dd HH:mm:ss";
/// The word from which the suite's services build their trusted key; an installation may set another.
constexpr const char* kTrustedWordSetting = "Kurulum/AIServisAnahtarKelimesi";
constexpr const char* kTrustedWord = "KOVREL";

// Both callers pass the output of AsciiJson, whose letters beyond ASCII are already escaped, so
// the code page does not alter the bytes.
QByteArray Base64Of(const QString& text)
{
    return EncodeText(text, TextEncoding::Windows1254).toBase64();
}

/// What the service may know of the login that asks it.
QJsonObject LoginContext()
{
    const TBasisClass& session = Session();
    return {{"UserName", session.GetKullaniciAdi()},
            {"BranchCode", session.GetSubeKodu()},
            {"BusinessUnitCode", session.Isletme_Kodu},
            {"DatabaseName", session.GetSirket()},
            {"ProcessId", QString::number(QCoreApplication::applicationPid())},
            {"ModuleNo", session.GetModulNo()},
            {"ProgramNo", session.GetProgramNo()},
            {"Language", "tr-TR"}};
}

// The SERVER parameter comes first, then the host of the single sign-on address, then the
// session's server. An empty sign-on host falls through just as an error does.
QString ServiceHost()
{
    // Returned with any scheme typed before it: GetAIServiceAddress strips that, and
    // GetAIServiceUrl reads the parameter again to see whether it was https.
    if (GetPrgParamBool(kSection, "SERVER"))
        return GetCustomParamValue(kSection, "SERVER").trimmed();
    try {
        if (const QString host = HostFromServiceAddress(TSsoCtrl(Session().GetUrunTipi()).GetRestAddress()).trimmed();
            !host.isEmpty())
            return host;
    } catch (const Exception&) {
        // Without single sign-on the application server is the service's host.
    }
    return Session().SunucuAdi;
}

} // namespace

// Text that is not a JSON object parses to an empty one, which leaves the result unsuccessful with
// code 0 and no message. The result object stays undefined unless the answer reports success, so a
// failed answer's payload is not kept.
void TKovrelAIResult::DeSerialize(const QString& json)
{
    const QJsonObject answer = QJsonDocument::fromJson(json.toUtf8()).object();
    fIsSuccess = answer["fIsSuccess"].toBool();
    fErrorCode = answer["fErrorCode"].toInt();
    fErrorMessage = answer["fErrorMessage"].toString();
    fResultObject = fIsSuccess && answer.contains("fResultObject") ? answer["fResultObject"] : QJsonValue::Undefined;
}

// The default dates leave the period practically open. Without a session the && stops before
// Session() is called, and fMerkezIsletme is false.
TPythonOutlierInput::TPythonOutlierInput()
    : fBastar(QDate(1900, 1, 1), QTime(0, 0)),
      fBittar(QDate(2079, 1, 1), QTime(0, 0)),
      fMerkezIsletme(HasSession() && Session().HoldingMi())
{
}

QString TPythonOutlierInput::Serialize() const
{
    // The service has always been sent the letters beyond ASCII with small hex digits.
    return AsciiJson({{"fSubelerDahil", fSubelerDahil},
                      {"fRefKodBazinda", fRefKodBazinda},
                      {"fProjeKodBazinda", fProjeKodBazinda},
                      {"fBastar", fBastar.toString(kTimeFormat)},
                      {"fBittar", fBittar.toString(kTimeFormat)},
                      {"fMerkezIsletme", fMerkezIsletme}},
                     HexCase::Lower);
}

QString GetAIServiceAddress()
{
    QString host = ServiceHost();
    host.remove(QRegularExpression("^https?://", QRegularExpression::CaseInsensitiveOption));
    const QString port =
        GetPrgParamBool(kSection, "PORT") ? GetCustomParamValue(kSection, "PORT").trimmed() : QString(kDefaultPort);
    return host + ':' + port;
}

QString GetAIServiceUrl()
{
    const bool secure = GetPrgParamBool(kSection, "HTTPS") ||
                        (GetPrgParamBool(kSection, "SERVER") &&
                         GetCustomParamValue(kSection, "SERVER").trimmed().startsWith("https://", Qt::CaseInsensitive));
    return (secure ? "https://" : "http://") + GetAIServiceAddress() + "/api/AI/";
}

// Base64 keeps the login's JSON to plain characters that fit on one header line.
QStringList GetAIRequestHeaders()
{
    const QString word = Settings::User().Read(kTrustedWordSetting, kTrustedWord).AsString();
    return {"Trustedkey:" + GetTrustedKey(word),
            "KovContextInfo:" + QString::fromLatin1(Base64Of(AsciiJson(LoginContext(), HexCase::Lower)))};
}

// Only a bare JSON true counts as healthy; another answer or any standard exception gives false,
// so callers need no handler for a service that is down.
bool AIHealthCheck()
{
    try {
        const QJsonValue answer = VRestClient().GET2JSON(GetAIServiceUrl() + "HealthCheck", QStringList());
        return answer.isBool() && answer.toBool();
    } catch (const std::exception&) {
        return false;
    }
}

void TPythonOutlierEngine::RunOutlierDetection(const TPythonOutlierInput& pOptions)
{
    // Declared outside the two try blocks because they fail differently: an error while preparing
    // the request is raised to the caller, one while sending or reading is shown as a warning.
    QString url;
    QStringList headers;
    try {
        const QByteArray input = Base64Of(pOptions.Serialize());
        // Base64 may contain '+', '/' and '=', which have meanings of their own in a query, so
        // they are percent-encoded: '+' becomes %2B.
        url = GetAIServiceUrl() +
              "RunOutlierDetection?pOutlierInputData=" + QString::fromLatin1(QUrl::toPercentEncoding(input));
        headers = GetAIRequestHeaders();
    } catch (const Exception& error) {
        RaiseFailure(msg::AykiriKayitTespitEdilemedi, error, "\r\n");
    }
    try {
        const QJsonValue answer = VRestClient().POST2JSON(url, {}, headers);
        // An answer that is no envelope, as a page of a server in between, says nothing of the lines.
        if (!answer.isObject()) {
            MesajGoster(msg::ServisYanitiOkunamadi, MessageKind::Warning);
            return;
        }
        // Set before the envelope is read, so an answer that reports a failure still counts as
        // answered; its code and message stay in fAIResult.
        fAnswered = true;
        // Written back to text because DeSerialize takes a JSON string.
        fAIResult.DeSerialize(QString::fromUtf8(QJsonDocument(answer.toObject()).toJson(QJsonDocument::Compact)));
        if (!fAIResult.fIsSuccess || !fAIResult.fResultObject.isArray())
            return;
        for (const QJsonValue& item : fAIResult.fResultObject.toArray()) {
            // A member that is absent or of another type reads as 0 or empty text, so an
            // incomplete line is still listed.
            const QJsonObject line = item.toObject();
            fResultList.push_back({line["fAY_KODU"].toInt(), line["fYIL_KODU"].toInt(), line["fFISNO"].toString(),
                                   line["fSIRA"].toInt(), line["fHES_KOD"].toString(), line["fREF_KOD"].toString(),
                                   line["fPROJE_KODU"].toString(), line["fTUTAR"].toDouble()});
        }
    } catch (const EAbort&) {
        // Caught ahead of the general handler so that an abort travels on to the caller instead of
        // being shown as a warning.
        throw;
    } catch (const Exception& error) {
        MesajGoster(error.Message, MessageKind::Warning);
    }
}

} // namespace tavelmor
