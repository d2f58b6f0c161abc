#pragma once

#include <QHash>
#include <QList>
#include <QTcpServer>

#include <optional>

namespace tavelmor {

/// An HTTP server on this machine that gives prepared JSON answers and keeps the requests. It works while the main
/// thread's event loop runs. A path without an answer gets status 404.
class LoopbackServer {
public:
    static constexpr int kNeverAnswer = 0;

    struct Reply {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "application/json";
        /// The body alone, without a status line or headers: a server that does not speak HTTP.
        bool raw = false;
        /// Milliseconds before the answer is given: a slow server.
        int delay = 0;
    };

    struct Request {
        QByteArray verb;
        QByteArray path;
        /// By name in lower case.
        QHash<QByteArray, QByteArray> headers;
        QByteArray body;
    };

    LoopbackServer();

    int Port() const { return server_.serverPort(); }
    QString Url(const QString& path = {}) const;

    QHash<QString, Reply> answers;
    /// The answer of a path that has none of its own; none: status 404.
    std::optional<Reply> otherwise;
    QList<Request> requests;

private:
    void Serve(QTcpSocket& client);

    QTcpServer server_;
};

} // namespace tavelmor
