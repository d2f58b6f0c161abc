#pragma once

// Connections of the session's login opened ahead, for the workers and readers that a window is about to start: a new
// connection costs a server process and its session's settings, some milliseconds that a run would otherwise wait
// for. Each is opened on a thread of its own, and then waits idle, as a worker's does once it ends, for the next
// thread of its login that asks for one; while they are held, as many may wait beside the usual few. One that the
// server turns away is simply not there. A window may also have each of them ask the server ahead what its run will
// ask first, so that the server's process has the tables, views and functions of that in its caches.

#include <functional>
#include <latch>
#include <memory>
#include <mutex>
#include <vector>

namespace tavelmor {

class TCoreThread;
class TKovrelBaseDbConnection;

class ConnectionWarmUp {
public:
    /// Starts opening `count` connections at once; the caller goes on meanwhile. `ask`, where given, then runs on
    /// each connection's thread, with nothing written; a failure of it is let be.
    explicit ConnectionWarmUp(int count, std::function<void()> ask = {});
    /// Stops what they still ask, and waits for those still connecting, for a few seconds at most; of the idle
    /// connections, those beyond the usual few close.
    ~ConnectionWarmUp();
    /// Waits for those still connecting or asking.
    void Wait();
    ConnectionWarmUp(const ConnectionWarmUp&) = delete;
    ConnectionWarmUp& operator=(const ConnectionWarmUp&) = delete;

private:
    const int count_;
    const std::function<void()> ask_;
    std::latch connected_;
    std::vector<std::unique_ptr<TCoreThread>> threads_;
    /// The connections still being made.
    std::mutex lock_;
    std::vector<std::shared_ptr<TKovrelBaseDbConnection>> connecting_;
    /// Those that ask ahead, and whether the window goes, after which none begins to.
    std::vector<std::shared_ptr<TKovrelBaseDbConnection>> asking_;
    bool going_ = false;
};

} // namespace tavelmor
