#include "core/db/connection_warm_up.h"

#include "core/db/connection.h"
#include "core/db/sql.h"
#include "core/session/core_thread.h"

#include <QDeadlineTimer>
#include <QScopeGuard>

#include <algorithm>
#include <utility>

namespace tavelmor {
namespace {

/// As long as a stop waits for a server, in milliseconds.
constexpr int kConnectingWait = 5000;

} // namespace

ConnectionWarmUp::ConnectionWarmUp(int count, std::function<void()> ask)
    : count_(count), ask_(std::move(ask)), connected_(std::max(count, 0))
{
    // Else those beyond the usual few would close as soon as they are opened.
    ReserveIdleConnections(count_);
    for (int thread = 0; thread < count; ++thread) {
        // The thread's own connection, which it hands on as it ends. It keeps it until every thread has one: else a
        // thread that found one waiting would hand it on at once to the next, and fewer would be open than asked.
        threads_.push_back(std::make_unique<TCoreThread>([this] {
            const auto arrive = qScopeGuard([this] { connected_.arrive_and_wait(); });
            const ConnectionPtr connection = ThreadConnection();
            {
                const std::lock_guard lock(lock_);
                connecting_.push_back(connection);
            }
            const auto connected = qScopeGuard([&] {
                const std::lock_guard lock(lock_);
                std::erase(connecting_, connection);
            });
            connection->Open();
            if (!ask_)
                return;
            {
                const std::lock_guard lock(lock_);
                if (going_)
                    return;
                asking_.push_back(connection);
            }
            const auto asked = qScopeGuard([&] {
                const std::lock_guard lock(lock_);
                std::erase(asking_, connection);
            });
            try {
                ask_();
            } catch (...) {
                // The run asks the same again, and meets there what failed here, where it matters.
            }
        }));
        threads_.back()->start();
    }
}

ConnectionWarmUp::~ConnectionWarmUp()
{
    // What is asked ahead is of no use to a window that goes, which does not wait for it.
    {
        const std::lock_guard lock(lock_);
        going_ = true;
        for (const ConnectionPtr& connection : asking_)
            connection->Cancel();
    }
    // A server gone from the network would hold the window that goes for as long as a new connection may take: those
    // still being made after a stop's wait are given up.
    const QDeadlineTimer deadline(kConnectingWait);
    for (const std::unique_ptr<TCoreThread>& thread : threads_)
        thread->wait(deadline);
    {
        const std::lock_guard lock(lock_);
        for (const ConnectionPtr& connection : connecting_)
            connection->Cancel();
    }
    Wait();
    ReleaseIdleConnections(count_);
}

void ConnectionWarmUp::Wait()
{
    for (const std::unique_ptr<TCoreThread>& thread : threads_)
        thread->wait();
}

} // namespace tavelmor
