#include "core/db/postgres_connecting.h"

#include <QDeadlineTimer>
#include <QRegularExpression>

#include <libpq-fe.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

namespace tavelmor {
namespace {

/// How often a wait for the server looks whether it is still wanted.
constexpr int kGivenUpStepMs = 50;

/// Waits for the connection that `PQconnectStartParams` began; false once it took too long, or was given up.
bool CompleteConnection(PGconn* connection, int seconds, const std::function<bool()>& given)
{
    // Waited for here, as the client library would have waited for `connect_timeout`.
    const QDeadlineTimer deadline{std::chrono::seconds(seconds)};
    PostgresPollingStatusType state = PGRES_POLLING_WRITING;
    while (PQstatus(connection) != CONNECTION_BAD && state != PGRES_POLLING_OK && state != PGRES_POLLING_FAILED) {
        if (deadline.hasExpired() || (given && given()))
            return false;
        pollfd socket{.fd = PQsocket(connection),
                      .events = short(state == PGRES_POLLING_READING ? POLLIN : POLLOUT),
                      .revents = 0};
        const int ready = ::poll(&socket, 1, int(std::min<qint64>(deadline.remainingTime(), kGivenUpStepMs)));
        if (ready == 0)
            continue;
        if (ready > 0)
            state = PQconnectPoll(connection);
        else if (errno != EINTR)
            break;
    }
    return true;
}

/// In the verbose form the server's code follows the severity: "FATAL:  53300: sorry, too many clients already".
const QRegularExpression& ServerCode()
{
    static const QRegularExpression code(R"(:\s+([0-9][0-9A-Z]{4}):\s)");
    return code;
}

} // namespace

PGconn* ConnectStepByStep(const char* const* keys, const char* const* values, int seconds, bool& timedOut,
                          const std::function<bool()>& given)
{
    PGconn* connection = PQconnectStartParams(keys, values, 0);
    PQsetErrorVerbosity(connection, PQERRORS_VERBOSE);
    timedOut = !CompleteConnection(connection, seconds, given);
    PQsetErrorVerbosity(connection, PQERRORS_DEFAULT);
    return connection;
}

QString ConnectionFailureState(const QString& text)
{
    for (auto found = ServerCode().globalMatch(text); found.hasNext();) {
        if (found.next().captured(1) == kTooManyConnections)
            return kTooManyConnections;
    }
    return "08006";
}

QString WithoutServerCodes(QString text)
{
    return text.replace(ServerCode(), ":  ");
}

QString ServerAtItsLimitText()
{
    return "Veritabanı sunucusu bağlantı sınırına ulaştığı için yeni bir bağlantı kabul etmiyor. Bir süre sonra yeniden "
           "deneyin; sürerse sunucunun yöneticisinden bağlantı sınırını (max_connections) artırmasını isteyin.";
}

} // namespace tavelmor
