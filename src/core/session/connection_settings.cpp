/*
 * Turns a configured name into a server type and settles the TLS mode of a connection.
 */
#include "core/session/connection_settings.h"

#include "platform/turkish_text.h"

namespace tavelmor {

TDataBaseType DataBaseTypeFromName(const QString& name)
{
    // The position is the enum value, so the empty entry must stay at 1.
    static constexpr const char* names[] = {"MSSQL", "", "Oracle", "AS400", "PostgreSQL"};
    for (int type = dtMsSQL; type <= dtPostgreSQL; ++type) {
        if (SameText(name, names[type]))
            return static_cast<TDataBaseType>(type);
    }
    return dtMsSQL;
}

QString SslModeOf(const ConnectionSettings& server)
{
    if (!server.sslMode.isEmpty())
        return server.sslMode;
    // libpq takes a leading '@' as a socket in the abstract namespace.
    const bool socket = server.host.isEmpty() || server.host.startsWith('/') || server.host.startsWith('@');
    return socket ? QString() : QString("verify-full");
}

} // namespace tavelmor
