/*
 * Runs SQL over one blocking libpq connection that the object owns until its destructor. Each call
 * sends its text, compares the result status with the one it needs and turns a mismatch into a
 * HostError through Raise, while Result frees the PGresult on each way out. The two COPY methods
 * go on to read results until libpq gives null, which leaves the connection idle for the next
 * command.
 */
#include "bench/wire.h"

#include "host/database/admin_connection.h"
#include "host/host_error.h"

#include <libpq-fe.h>

#include <memory>

namespace tavelmor {
namespace {

using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

QByteArray ConnectionString(const ConnectionSettings& address)
{
    // Backslashes are doubled before quotes are escaped; the other way round, the backslashes just
    // added would be doubled too. The value it's becomes 'it\'s'.
    const auto quoted = [](QString value) { return '\'' + value.replace('\\', "\\\\").replace('\'', "\\'") + '\''; };
    QStringList parts{"host=" + quoted(address.host), "dbname=" + quoted(address.database),
                      "user=" + quoted(address.user), "client_encoding=UTF8", "application_name=tavelmor-bench"};
    // Port 0 counts as not given, and libpq then uses its own default.
    if (address.port)
        parts << "port=" + QString::number(address.port);
    if (!address.password.isEmpty())
        parts << "password=" + quoted(address.password);
    return parts.join(' ').toUtf8();
}

} // namespace

Wire::Wire(const ConnectionSettings& address, const QString& schema)
    : connection_(PQconnectdb(ConnectionString(address).constData()))
{
    if (PQstatus(connection_) != CONNECTION_OK)
        Raise("cannot connect");
    Execute("SET search_path = " + AdminConnection::QuotedIdentifier(schema.toLower()) + ", kovrel");
}

Wire::~Wire()
{
    PQfinish(connection_);
}

void Wire::Raise(const QString& what)
{
    // The message belongs to the latest libpq operation on the connection, so call this before
    // anything else uses it.
    throw HostError(what + ": " + QString::fromUtf8(PQerrorMessage(connection_)).trimmed());
}

void Wire::Execute(const QString& sql)
{
    // Several statements in one text yield only the last result, or the first error, which ends
    // the run.
    const Result result(PQexec(connection_, sql.toUtf8().constData()), PQclear);
    const ExecStatusType status = PQresultStatus(result.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        Raise(sql.left(200));
}

QString Wire::Value(const QString& sql)
{
    const Result result(PQexec(connection_, sql.toUtf8().constData()), PQclear);
    if (PQresultStatus(result.get()) != PGRES_TUPLES_OK)
        Raise(sql.left(200));
    // No row gives a null QString; an SQL null arrives from libpq as empty text.
    return PQntuples(result.get()) ? QString::fromUtf8(PQgetvalue(result.get(), 0, 0)) : QString();
}

void Wire::CopyIn(const QString& table, const QString& columns, const QByteArray& lines)
{
    const QString sql = QString("COPY %1 (%2) FROM STDIN").arg(table, columns);
    if (const Result start(PQexec(connection_, sql.toUtf8().constData()), PQclear);
        PQresultStatus(start.get()) != PGRES_COPY_IN)
        Raise(sql);
    // PQputCopyData takes an int length, hence pieces of 1 MiB. They may split a row anywhere, as
    // the server reads one stream.
    constexpr qsizetype chunk = 1 << 20;
    for (qsizetype at = 0; at < lines.size(); at += chunk) {
        if (PQputCopyData(connection_, lines.constData() + at, int(std::min(chunk, lines.size() - at))) != 1)
            Raise(sql);
    }
    if (PQputCopyEnd(connection_, nullptr) != 1)
        Raise(sql);
    const Result result(PQgetResult(connection_), PQclear);
    if (PQresultStatus(result.get()) != PGRES_COMMAND_OK)
        Raise(sql);
    while (const Result rest{PQgetResult(connection_), PQclear})
        ;
}

qint64 Wire::CopyOut(const QString& query)
{
    const QString sql = QString("COPY (%1) TO STDOUT").arg(query);
    if (const Result start(PQexec(connection_, sql.toUtf8().constData()), PQclear);
        PQresultStatus(start.get()) != PGRES_COPY_OUT)
        Raise(sql);
    qint64 bytes = 0;
    for (;;) {
        char* buffer = nullptr;
        const int length = PQgetCopyData(connection_, &buffer, 0);
        // The end of the data (-1) and an error (-2) both leave the loop; the result read next
        // tells them apart.
        if (length < 0)
            break;
        bytes += length;
        PQfreemem(buffer);
    }
    const Result result(PQgetResult(connection_), PQclear);
    if (PQresultStatus(result.get()) != PGRES_COMMAND_OK)
        Raise(sql);
    while (const Result rest{PQgetResult(connection_), PQclear})
        ;
    return bytes;
}

qint64 Wire::Rows(const QString& query)
{
    // PQexec gathers the whole result in client memory before it returns, so no value needs
    // reading here.
    const Result result(PQexec(connection_, query.toUtf8().constData()), PQclear);
    if (PQresultStatus(result.get()) != PGRES_TUPLES_OK)
        Raise(query.left(200));
    return PQntuples(result.get());
}

} // namespace tavelmor
