#pragma once

#include <QString>

namespace tavelmor {

enum TDataBaseType { dtMsSQL = 0, dtReserved = 1, dtOracle = 2, dtAS400 = 3, dtPostgreSQL = 4 };

/// How to reach the database server. The company is not part of it: one server holds many.
struct ConnectionSettings {
    TDataBaseType type = dtPostgreSQL;
    QString host;     ///< A server name or, on PostgreSQL, the folder of its socket.
    int port = 0;     ///< 0 is the server's default.
    QString database; ///< On PostgreSQL, the one database that holds a schema for each company.
    QString user;
    QString password;
    /// PostgreSQL's TLS: libpq's `sslmode` and `sslrootcert`. Empty takes `SslModeOf`'s default.
    QString sslMode = {};
    QString sslRootCert = {};

    bool operator==(const ConnectionSettings&) const = default;
};

/// The `sslmode` to connect with: the one set, else `verify-full` for a server reached over the network, whose
/// certificate must then be signed by `sslrootcert` (by default ~/.postgresql/root.crt) and name the host. A socket
/// needs none: it is a file of this machine.
QString SslModeOf(const ConnectionSettings& server);

/// The type of a configuration name ("MSSQL", "Oracle", "AS400", "PostgreSQL"), in any case.
/// An empty name gives `dtReserved`, an unknown one `dtMsSQL`.
TDataBaseType DataBaseTypeFromName(const QString& name);

} // namespace tavelmor
