#include "support/other_station.h"

#include "core/session/core_thread.h"
#include "platform/errors.h"
#include "support/test_database.h"

#include <QDeadlineTimer>
#include <QThread>

namespace tavelmor {

namespace {

int LockWaiters(TestDatabase& database)
{
    return database.Admin()
        .Value(R"(SELECT COUNT(*) FROM pg_stat_activity
                  WHERE datname = current_database() AND pid <> pg_backend_pid() AND wait_event_type = 'Lock')")
        .toInt();
}

} // namespace

bool WaitForLockWaiters(TestDatabase& database, int count)
{
    for (const QDeadlineTimer deadline(10'000); !deadline.hasExpired(); QThread::msleep(20)) {
        if (LockWaiters(database) >= count)
            return true;
    }
    return false;
}

OtherStation::OtherStation(TestDatabase& database, std::function<void()> step)
    : thread_(std::make_unique<TCoreThread>(std::move(step)))
{
    thread_->start();
    // Any other connection of the test's database that waits for a lock is the step's: the test's own is busy here.
    for (const QDeadlineTimer deadline(10'000); !deadline.hasExpired() && !thread_->wait(20);) {
        if (LockWaiters(database) > 0) {
            waited_ = true;
            return;
        }
    }
}

OtherStation::~OtherStation()
{
    thread_->wait();
}

QString OtherStation::Finish()
{
    try {
        thread_->Join();
    } catch (const Exception& error) {
        return error.Message;
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    }
    return {};
}

} // namespace tavelmor
