#include "core/lib/rest_client.h"

#include "core/lib/environment.h"
#include "core/lib/text_helpers.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>

namespace tavelmor {

namespace msg {
constexpr Message BelgeYazilamadi{14838};
constexpr Message ServisAdresiGecersiz{14839};
constexpr Message YanitCokUzun{14840};
constexpr Message SunucuYanitVermedi{14841};
constexpr Message SunucuyaUlasilamadi{14842};
} // namespace msg
namespace {

constexpr const char* kJsonType = "application/json";
constexpr int kDefaultPort = 8080;
constexpr quint16 kDebugProxyPort = 8888;

QJsonValue JsonOf(const QByteArray& body)
{
    return ParseJSON(QString::fromUtf8(body));
}

void SetHeaderLine(QNetworkRequest& request, const QString& line)
{
    const qsizetype colon = line.indexOf(u':');
    // A line break in a value would start a header of the value's own choosing. The text is not quoted: it may be a
    // token.
    if (colon <= 0 || line.contains(u'\r') || line.contains(u'\n'))
        throw EConvertError("İstek başlığı geçersiz.");
    request.setRawHeader(line.left(colon).trimmed().toUtf8(), line.mid(colon + 1).trimmed().toUtf8());
}

void WaitFor(QNetworkReply& reply)
{
    constexpr int kInterruptionPoll = 50;
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&poll, &QTimer::timeout, &reply, [&reply] {
        if (QThread::currentThread()->isInterruptionRequested())
            reply.abort();
    });
    poll.start(kInterruptionPoll);
    if (!reply.isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (QThread::currentThread()->isInterruptionRequested())
        Abort();
}

} // namespace

EHttpProtocolError::EHttpProtocolError(const QString& message, int status, QByteArray body, bool json)
    : Exception(message), Status(status), Body(std::move(body)), IsJson(json)
{
}

RestHeaders::RestHeaders(const QString& line)
{
    if (!line.isEmpty())
        lines = QStringList{line};
}

RestHeaders::RestHeaders(const char* line) : RestHeaders(QString(line)) {}

RestHeaders::RestHeaders(QStringList list) : lines(std::move(list)) {}

QJsonValue VRestClient::GET2JSON(const QString& url, const RestHeaders& headers, const QString& body)
{
    UseHeaders(headers, EmptyList::Keeps);
    return JsonOf(Send("GET", url, body));
}

QJsonValue VRestClient::POST2JSON(const QString& url, const QString& body, const RestHeaders& headers)
{
    UseHeaders(headers, EmptyList::Keeps);
    return JsonOf(Send("POST", url, body));
}

QJsonValue VRestClient::POST2JSONFormData(const QString& url, QHttpMultiPart& form)
{
    return JsonOf(Send("POST", url, {}, &form));
}

QJsonValue VRestClient::PUT2JSON(const QString& url, const QString& body, const RestHeaders& headers)
{
    UseHeaders(headers, EmptyList::Keeps);
    return JsonOf(Send("PUT", url, body));
}

QString VRestClient::PerformGETMethod(const QString& url)
{
    return QString::fromUtf8(Send("GET", url, {}));
}

QByteArray VRestClient::PerformPOSTMethod(const QString& url, const QString& body, const RestHeaders& headers)
{
    UseHeaders(headers, EmptyList::Keeps);
    return Send("POST", url, body);
}

QJsonValue VRestClient::PATCH2JSON(const QString& url, const QString& body, const RestHeaders& headers)
{
    UseHeaders(headers, EmptyList::Clears);
    return JsonOf(Send("PATCH", url, body));
}

QJsonValue VRestClient::DELETE2JSON(const QString& url, const QString& body, const RestHeaders& headers)
{
    UseHeaders(headers, EmptyList::Clears);
    return JsonOf(Send("DELETE", url, body));
}

void VRestClient::GET2PDFStream(const QString& url, const RestHeaders& headers, QIODevice& stream)
{
    UseHeaders(headers, EmptyList::Clears);
    const QByteArray document = Send("GET", url, {});
    if (stream.write(document) != document.size())
        throw EFileError(msg::BelgeYazilamadi.Format(stream.errorString()));
}

std::optional<QString> VRestClient::IsRestException(const Exception& error)
{
    static const QRegularExpression twiceEncoded("[ÃÄÅ]");
    const auto* refusal = dynamic_cast<const EHttpProtocolError*>(&error);
    if (!refusal || !refusal->IsJson)
        return std::nullopt;
    const QString body = QString::fromUtf8(refusal->Body);
    const QByteArray lowBytes = body.toLatin1();
    const bool mend = body.contains(twiceEncoded) && QString::fromLatin1(lowBytes) == body && lowBytes.isValidUtf8();
    return mend ? QString::fromUtf8(lowBytes) : body;
}

QJsonObject VRestClient::ExceptionDetail(const Exception& error) const
{
    QJsonObject detail{{"ResponseCode", responseCode_}, {"ResponseMessage", error.Message}};
    if (const auto body = IsRestException(error))
        detail.insert("ResponseData", ParseJSON(*body));
    return detail;
}

QString VRestClient::Host() const
{
    return url_.host().isEmpty() ? "localhost" : url_.host();
}

int VRestClient::Port() const
{
    return url_.port(kDefaultPort);
}

void VRestClient::UseHeaders(const RestHeaders& headers, EmptyList emptyList)
{
    if (headers.lines && (!headers.lines->isEmpty() || emptyList == EmptyList::Clears))
        CustomHeaders = *headers.lines;
}

QByteArray VRestClient::Send(const QByteArray& verb, const QString& url, const QString& body, QHttpMultiPart* form)
{
    url_ = QUrl(url);
    responseCode_ = -1;
    // Addresses come from settings and from other servers' answers, and Qt would also read "file:" and "qrc:".
    if ((url_.scheme() != u"http" && url_.scheme() != u"https") || url_.host().isEmpty())
        throw ENetworkError(msg::ServisAdresiGecersiz.Format(url_.toDisplayString(QUrl::RemoveQuery)));

    QNetworkRequest request(url_);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(static_cast<int>(TimeOut.count()));
    request.setRawHeader("Accept", "application/json, application/octet-stream");
    if (!form)
        request.setRawHeader("Content-Type", kJsonType + QByteArray("; charset=utf-8"));
    for (const QString& line : CustomHeaders)
        SetHeaderLine(request, line);

    QNetworkAccessManager network;
    if (FindParamSwitch("DEBUGFIDDLER"))
        network.setProxy({QNetworkProxy::HttpProxy, QHostAddress(QHostAddress::LocalHost).toString(), kDebugProxyPort});
    QNetworkReply& reply = form                              ? *network.post(request, form)
                           : verb == "GET" && body.isEmpty() ? *network.get(request)
                                                             : *network.sendCustomRequest(request, verb, body.toUtf8());
    bool tooLong = false;
    if (MaxAnswerBytes)
        QObject::connect(&reply, &QNetworkReply::downloadProgress, &reply,
                         [&reply, &tooLong, limit = *MaxAnswerBytes](qint64 received, qint64 total) {
                             if (!tooLong && (received > limit || total > limit)) {
                                 tooLong = true;
                                 reply.abort();
                             }
                         });
    WaitFor(reply);
    if (tooLong)
        throw ENetworkError(msg::YanitCokUzun.Format(Host()));

    const QByteArray answer = reply.isOpen() ? reply.readAll() : QByteArray();
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status > 0)
        responseCode_ = status;
    if (status >= 300) {
        const QString reason = reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        throw EHttpProtocolError(QString("HTTP/1.1 %1 %2").arg(status).arg(reason), status, answer,
                                 reply.rawHeader("Content-Type").toLower().startsWith(kJsonType));
    }
    if (reply.error() == QNetworkReply::OperationCanceledError)
        throw ENetworkError(msg::SunucuYanitVermedi.Format(Host()));
    if (reply.error() != QNetworkReply::NoError)
        throw ENetworkError(msg::SunucuyaUlasilamadi.Format(Host(), reply.errorString()));
    return answer;
}

} // namespace tavelmor
