#include "core/session/later_work.h"

#include "core/session/session.h"

#include <algorithm>

namespace tavelmor {

LaterWork::~LaterWork()
{
    {
        const std::scoped_lock lock(lock_);
        stopped_ = true;
        asked_.clear();
        // Within the piece's run, a stop between two statements ends it at its next one.
        if (connection_)
            connection_->Cancel();
    }
    if (thread_.joinable())
        thread_.join();
}

void LaterWork::Ask(const QString& name, std::function<void()> work)
{
    Asked asked{name, std::move(work), ThreadConnection()->Login()};
    const std::scoped_lock lock(lock_);
    if (stopped_)
        return;
    const auto same = std::ranges::find(asked_, name, &Asked::name);
    if (same != asked_.end())
        *same = std::move(asked);
    else
        asked_.push_back(std::move(asked));
    if (running_)
        return;
    // The thread of the work asked before has nothing left to do but end.
    if (thread_.joinable())
        thread_.join();
    running_ = true;
    thread_ = std::thread([this] { Work(); });
}

bool LaterWork::Done() const
{
    const std::scoped_lock lock(lock_);
    return !running_;
}

void LaterWork::Wait() const
{
    std::unique_lock lock(lock_);
    done_.wait(lock, [this] { return !running_; });
}

void LaterWork::Work()
{
    // Kept between the pieces, and then left for the next worker of its login.
    ConnectionPtr kept;
    bool stopped = false;
    for (;;) {
        Asked next;
        {
            const std::scoped_lock lock(lock_);
            if (asked_.empty()) {
                stopped = stopped_;
                running_ = false;
                done_.notify_all();
                break;
            }
            next = std::move(asked_.front());
            asked_.erase(asked_.begin());
        }
        try {
            // No session: the work outlives the windows, and may run while the session ends.
            kept = SharedConnection(next.login);
            const ConnectionScope scope(kept);
            const ConnectionRun run(kept);
            {
                const std::scoped_lock lock(lock_);
                if (stopped_)
                    continue;
                connection_ = kept;
            }
            next.work();
        } catch (...) {
            // Nobody waits for the work: a server that is busy, gone or stopped leaves it undone.
        }
        const std::scoped_lock lock(lock_);
        connection_.reset();
    }
    // A session that ends lets its connections go. The one that asks next joins this thread, which touches nothing of
    // the work's any more.
    if (!stopped)
        HandOverConnection(std::move(kept));
}

void DoLater(const QString& name, std::function<void()> work)
{
    Session().Owned<LaterWork>().Ask(name, std::move(work));
}

bool LaterWorkDone()
{
    return Session().Owned<LaterWork>().Done();
}

void WaitForLaterWork()
{
    Session().Owned<LaterWork>().Wait();
}

} // namespace tavelmor
