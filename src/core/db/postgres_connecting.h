#pragma once

#include <QString>

#include <functional>

struct pg_conn;

namespace tavelmor {

/// The server's code when it takes no further connection, for its own limit or that of the database or the role.
inline constexpr auto kTooManyConnections = "53300";

/// Connects as `PQconnectdbParams` would, waiting at most `seconds`, but step by step and with the server's codes in
/// its error text, so that a server at its limit of connections, which runs, is told apart from one that cannot be
/// reached. Gives the connection, good or failed; `timedOut` tells whether the time ran out first. Once `given` holds
/// (another thread stops the work that waits), it gives up at once, as if the time had run out.
pg_conn* ConnectStepByStep(const char* const* keys, const char* const* values, int seconds, bool& timedOut,
                           const std::function<bool()>& given = {});

/// The SQLSTATE of a connection that failed with the client library's `text`: 53300 when the server turned it away
/// at its limit, else 08006.
QString ConnectionFailureState(const QString& text);

/// The client library's `text` without the server's codes that `ConnectStepByStep` puts into it.
QString WithoutServerCodes(QString text);

/// What a user reads when the server takes no further connection.
QString ServerAtItsLimitText();

} // namespace tavelmor
