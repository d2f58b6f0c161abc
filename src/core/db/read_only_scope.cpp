#include "core/db/read_only_scope.h"

#include "core/db/connection.h"

namespace tavelmor {

ReadOnlyScope::ReadOnlyScope() : ReadOnlyScope(ThreadConnection()) {}

ReadOnlyScope::ReadOnlyScope(ConnectionPtr connection) : undone_(connection)
{
    // Never committed: inside a caller's unit this is a savepoint, and its rollback ends the read only mode too.
    if (connection->DBType() == dtPostgreSQL)
        connection->Execute("SET TRANSACTION READ ONLY");
}

} // namespace tavelmor
