/*
 * Wraps one libpq connection: it connects with a time limit, runs SQL, and turns results into rows
 * of text and failures into exceptions. WithParameters builds the keyword and value arrays that
 * both connecting and pinging use. Execute sends through Send and reads back through RowsOf and
 * CellOf; Value and InTransaction are built on Execute. The constructor opens the connection or
 * raises, and the destructor closes it.
 */
#include "host/database/admin_connection.h"

#include "core/db/postgres_connecting.h"

#include <libpq-fe.h>

#include <array>
#include <memory>
#include <vector>

namespace tavelmor {
namespace {

using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

constexpr int kConnectSeconds = 10;

int PortOf(const ConnectionSettings& address)
{
    // Port 0 stands for none given; 5432 is PostgreSQL's default.
    return address.port ? address.port : 5432;
}

/// Calls one of libpq's functions that take keywords and values.
template <typename Call>
auto WithParameters(const ConnectionSettings& address, Call call)
{
    // These arrays own the bytes that the pointers below refer to, so they must live until the
    // call returns.
    const QByteArray host = address.host.toUtf8();
    const QByteArray port = QByteArray::number(PortOf(address));
    const QByteArray database = address.database.toUtf8();
    const QByteArray user = address.user.toUtf8();
    const QByteArray password = address.password.toUtf8();
    const QByteArray sslMode = SslModeOf(address).toUtf8();
    const QByteArray sslRootCert = address.sslRootCert.toUtf8();
    // Ten entries in eleven places: the last stays null, which is how libpq finds the end of the
    // list.
    const std::array<const char*, 11> keywords{"host",
                                               "port",
                                               "dbname",
                                               "user",
                                               "password",
                                               "sslmode",
                                               "sslrootcert",
                                               "client_encoding",
                                               "connect_timeout",
                                               "application_name"};
    const QByteArray timeout = QByteArray::number(kConnectSeconds);
    const std::array<const char*, 11> values{
        host.constData(),     port.constData(),    database.constData(),    user.constData(),
        password.constData(), sslMode.constData(), sslRootCert.constData(), "UTF8",
        timeout.constData(),  "tavelmor"};
    // The 0 keeps libpq from reading the database name as a whole connection string.
    return call(keywords.data(), values.data(), 0);
}

Result Send(PGconn* connection, const QString& sql, const QStringList& values)
{
    // PQexec takes several statements separated by semicolons; PQexecParams below takes only one.
    if (values.isEmpty())
        return {PQexec(connection, sql.toUtf8().constData()), PQclear};

    std::vector<QByteArray> texts;
    std::vector<const char*> pointers;
    for (const QString& value : values) {
        texts.push_back(value.toUtf8());
        // The pointers stay good while texts grows, since moving a QByteArray leaves its bytes
        // where they are. A null text is sent as NULL, an empty one as an empty string.
        pointers.push_back(value.isNull() ? nullptr : texts.back().constData());
    }
    return {PQexecParams(connection, sql.toUtf8().constData(), static_cast<int>(pointers.size()), nullptr,
                         pointers.data(), nullptr, nullptr, 0),
            PQclear};
}

QString CellOf(const PGresult* result, int row, int column)
{
    constexpr Oid numericType = 1700;
    if (PQgetisnull(result, row, column))
        return {};
    QString text = PQgetvalue(result, row, column);
    if (PQftype(result, column) == numericType) {
        // "2.00" becomes "2.0", then "2." and then "2"; "100" has no point and keeps its zeros.
        while (text.contains('.') && (text.endsWith('0') || text.endsWith('.')))
            text.chop(1);
    }
    return text;
}

TextRows RowsOf(const PGresult* result)
{
    TextRows rows;
    for (int row = 0; row < PQntuples(result); ++row) {
        QStringList& cells = rows.emplace_back();
        for (int column = 0; column < PQnfields(result); ++column)
            cells << CellOf(result, row, column);
    }
    return rows;
}

} // namespace

SqlError::SqlError(const QString& text, QString state, int position)
    : HostError(text), state(std::move(state)), position(position)
{
}

AdminConnection::AdminConnection(const ConnectionSettings& address)
{
    // Step by step, so that a server at its limit of connections, which runs, is not taken for one that is down.
    bool timedOut = false;
    connection_ = WithParameters(address, [&](const char* const* keys, const char* const* values, int) {
        return ConnectStepByStep(keys, values, kConnectSeconds, timedOut);
    });
    if (PQstatus(connection_) != CONNECTION_OK) {
        // Copied before PQfinish frees the connection, which owns the message. The destructor does
        // not run when the constructor raises, so the connection is closed here.
        const QString text = timedOut ? QString("timeout expired") : QString(PQerrorMessage(connection_));
        PQfinish(connection_);
        if (ConnectionFailureState(text) == kTooManyConnections)
            throw HostError(ServerAtItsLimitText());
        const QString reason = WithoutServerCodes(text).section('\n', 0, 0).simplified();
        throw HostError(QString("Veritabanı sunucusuna (%1:%2) bağlanılamadı. Sunucunun çalıştığını ve ayarlardaki "
                                "adresi, kullanıcıyı ve şifreyi denetleyin.\n(%3)")
                            .arg(address.host, QString::number(PortOf(address)), reason));
    }
    // "Already exists, skipping" is what a schema file that runs again is expected to meet.
    PQsetNoticeProcessor(
        connection_, [](void*, const char*) {}, nullptr);
}

AdminConnection::~AdminConnection()
{
    PQfinish(connection_);
}

bool AdminConnection::Answers(const ConnectionSettings& address)
{
    return WithParameters(address, PQpingParams) == PQPING_OK;
}

TextRows AdminConnection::Execute(const QString& sql, const QStringList& values)
{
    const Result result = Send(connection_, sql, values);
    const ExecStatusType status = PQresultStatus(result.get());
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK || status == PGRES_EMPTY_QUERY)
        return RowsOf(result.get());
    // A field the server did not send is null, and the position then becomes 0.
    throw SqlError(QString(PQerrorMessage(connection_)).trimmed(), PQresultErrorField(result.get(), PG_DIAG_SQLSTATE),
                   QString(PQresultErrorField(result.get(), PG_DIAG_STATEMENT_POSITION)).toInt());
}

QString AdminConnection::Value(const QString& sql, const QStringList& values)
{
    // value(0) gives an empty default where there is no row, which plain indexing does not allow.
    return Execute(sql, values).value(0).value(0);
}

void AdminConnection::InTransaction(const std::function<void()>& work)
{
    // With a transaction already open this sends neither BEGIN nor COMMIT; an exception passes on
    // to the outer call, which rolls everything back.
    if (PQtransactionStatus(connection_) != PQTRANS_IDLE)
        return work();

    Execute("BEGIN");
    try {
        work();
    } catch (...) {
        // Sent without checking the result, so a failed rollback cannot replace the error that is
        // on its way.
        Send(connection_, "ROLLBACK", {});
        throw;
    }
    Execute("COMMIT");
}

QString AdminConnection::QuotedIdentifier(QString name)
{
    // A quote inside the name is doubled: a"b becomes "a""b".
    return '"' + name.replace('"', "\"\"") + '"';
}

} // namespace tavelmor
