#include "core/db/bounded_lock.h"

#include "core/db/connection.h"
#include "core/db/db_errors.h"
#include "core/db/sql.h"

#include <QDeadlineTimer>
#include <QThread>

#include <algorithm>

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

bool LockInTurnUntilTransactionEndsWithin(const QString& name, std::chrono::milliseconds wait)
{
    const ConnectionPtr connection = ThreadConnection();
    if (connection->DBType() != dtPostgreSQL || !connection->InTransaction()) {
        LockUntilTransactionEnds(name);
        return true;
    }
    // The server's limit on a wait for a lock ends the wait, and the savepoint takes back the failed statement, so
    // that the caller's transaction goes on without the lock. Once held, the lock stays until the transaction ends,
    // and the limit is what it was before.
    const QString before = SelectValue("SELECT current_setting('lock_timeout')").AsString();
    Transaction attempt;
    SelectValue("SELECT set_config('lock_timeout', :limit, true)",
                {{"limit", QString::number(std::max<qint64>(1, wait.count())) + "ms"}});
    try {
        SelectValue("SELECT pg_advisory_xact_lock(hashtextextended(current_schema() || '.' || :name, 0))",
                    {{"name", name}});
    } catch (const EKovDataBaseError& error) {
        if (error.Failure.State != "55P03")
            throw;
        attempt.Rollback();
        return false;
    }
    SelectValue("SELECT set_config('lock_timeout', :limit, true)", {{"limit", before}});
    attempt.Commit();
    return true;
}

} // namespace tavelmor
