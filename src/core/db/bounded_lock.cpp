#include "core/db/bounded_lock.h"

#include "core/db/connection.h"
#include "core/db/sql.h"

#include <QDeadlineTimer>
#include <QThread>

namespace tavelmor {

bool LockUntilTransactionEndsWithin(const QString& name, std::chrono::milliseconds wait)
{
    const ConnectionPtr connection = ThreadConnection();
    if (connection->DBType() != dtPostgreSQL || !connection->InTransaction()) {
        LockUntilTransactionEnds(name);
        return true;
    }
    // Asked again and again rather than waited for, so that nothing is left waiting on the server once the time is up.
    const QDeadlineTimer deadline(wait);
    for (;;) {
        if (SelectValue("SELECT pg_try_advisory_xact_lock(hashtextextended(current_schema() || '.' || :name, 0))",
                        {{"name", name}})
                .AsBool())
            return true;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
}

} // namespace tavelmor
