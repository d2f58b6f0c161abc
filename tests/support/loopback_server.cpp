/*
 * Listens on the loopback address and serves from Qt's signals, so a request is answered only
 * while the event loop turns. Each arrival of bytes looks at all that the socket holds; once a
 * head and its body are complete, the request is taken, kept and answered, and the connection is
 * closed.
 */
#include "support/loopback_server.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <stdexcept>

namespace tavelmor {

LoopbackServer::LoopbackServer()
{
    if (!server_.listen(QHostAddress::LocalHost))
        throw std::runtime_error(server_.errorString().toStdString());
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
        while (QTcpSocket* client = server_.nextPendingConnection())
            QObject::connect(client, &QTcpSocket::readyRead, [this, client] { Serve(*client); });
    });
}

QString LoopbackServer::Url(const QString& path) const
{
    return QString("http://127.0.0.1:%1").arg(Port()) + path;
}

void LoopbackServer::Serve(QTcpSocket& client)
{
    // Peeking leaves the bytes in the socket, so a request that comes in pieces is parsed from its
    // start again at the next arrival.
    const QByteArray received = client.peek(client.bytesAvailable());
    const qsizetype headEnd = received.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return;
    const QByteArrayList lines = received.first(headEnd).split('\n');
    const QByteArrayList start = lines.first().split(' ');
    Request request{.verb = start.value(0), .path = start.value(1), .body = received.sliced(headEnd + 4)};
    for (const QByteArray& line : lines.mid(1))
        request.headers[line.left(line.indexOf(':')).toLower()] = line.mid(line.indexOf(':') + 1).trimmed();
    // A request without a Content-Length counts as having an empty body.
    if (request.body.size() < request.headers.value("content-length").toInt())
        return;

    client.readAll();
    requests += request;
    const Reply reply = answers.value(request.path, otherwise.value_or(Reply{.status = 404}));
    if (reply.status == kNeverAnswer)
        return;
    // The answer may run later than this call, so it keeps its own copy of the reply and a pointer
    // that turns null if the socket goes.
    const auto answer = [reply, client = QPointer<QTcpSocket>(&client)] {
        if (!client)
            return;
        if (!reply.raw)
            client->write(QString("HTTP/1.1 %1 Answer\r\nContent-Type: %2\r\nContent-Length: %3\r\n\r\n")
                              .arg(reply.status)
                              .arg(QString::fromLatin1(reply.contentType))
                              .arg(reply.body.size())
                              .toUtf8());
        client->write(reply.body);
        // Qt sends what is still to be written before it closes.
        client->disconnectFromHost();
    };
    if (reply.delay > 0)
        QTimer::singleShot(reply.delay, &client, answer);
    else
        answer();
}

} // namespace tavelmor
