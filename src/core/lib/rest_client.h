#pragma once

#include "platform/errors.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <optional>

class QHttpMultiPart;
class QIODevice;

namespace tavelmor {

/// The server answered with a status other than success.
struct EHttpProtocolError : Exception {
    EHttpProtocolError(const QString& message, int status, QByteArray body, bool json);

    int Status;
    QByteArray Body;
    bool IsJson;
};

/// A request's header lines, each "Name: value": none, one, or a list. Lines replace those of the client's earlier
/// request; without any, those stay in force.
struct RestHeaders {
    RestHeaders() = default;
    RestHeaders(const QString& line);
    RestHeaders(const char* line);
    RestHeaders(QStringList list);

    std::optional<QStringList> lines;
};

/// Calls JSON services, and waits for their answers. One thread's.
///
/// A request returns the answer's JSON, which is undefined when the body is empty or not JSON. It raises
/// `EHttpProtocolError`, or `ENetworkError` when no answer comes. Redirects are not followed, since the headers hold
/// tokens. On a worker, an interruption aborts the request.
class VRestClient {
public:
    QJsonValue GET2JSON(const QString& url, const RestHeaders& headers = {}, const QString& body = {});
    QJsonValue POST2JSON(const QString& url, const QString& body, const RestHeaders& headers = {});
    QJsonValue POST2JSONFormData(const QString& url, QHttpMultiPart& form);
    QJsonValue PUT2JSON(const QString& url, const QString& body, const RestHeaders& headers = {});
    QString PerformGETMethod(const QString& url);
    /// For a service that speaks something else than JSON; the headers name its type.
    QByteArray PerformPOSTMethod(const QString& url, const QString& body, const RestHeaders& headers);
    // For these three, an empty list of headers drops the earlier lines.
    QJsonValue PATCH2JSON(const QString& url, const QString& body, const RestHeaders& headers = {});
    QJsonValue DELETE2JSON(const QString& url, const QString& body = {}, const RestHeaders& headers = {});
    void GET2PDFStream(const QString& url, const RestHeaders& headers, QIODevice& stream);

    /// The body of a JSON error answer, with twice-encoded letters mended; nothing for any other error.
    static std::optional<QString> IsRestException(const Exception& error);
    /// ResponseCode, ResponseMessage and, for a JSON error answer, ResponseData.
    QJsonObject ExceptionDetail(const Exception& error) const;

    /// Of the last request. The port reads 8080 when its address named none.
    QString Host() const;
    int Port() const;
    /// -1 when no answer came.
    int ResponseCode() const { return responseCode_; }

    /// The lines that go with every request until one brings its own.
    QStringList CustomHeaders;
    /// How long the server may stay silent.
    std::chrono::milliseconds TimeOut = std::chrono::seconds(60);
    /// The longest answer that is read; a longer one fails with `ENetworkError`, since a service that answers without
    /// end would fill the memory. Unset, the answer has no bound.
    static constexpr qint64 kLongestAnswer = 64 * 1024 * 1024;
    std::optional<qint64> MaxAnswerBytes = kLongestAnswer;

private:
    enum class EmptyList { Keeps, Clears };

    void UseHeaders(const RestHeaders& headers, EmptyList emptyList);
    QByteArray Send(const QByteArray& verb, const QString& url, const QString& body, QHttpMultiPart* form = nullptr);

    QUrl url_;
    int responseCode_ = -1;
};

} // namespace tavelmor
