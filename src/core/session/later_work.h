#pragma once

// Work that a unit of work leaves for later, off the path that the user waits on, such as having the server count
// the rows of tables that an import has just filled: the session's one thread for it runs each piece in turn, on a
// connection of its own of the login that asked for it, and ends once nothing is left. A piece asked for again before
// it ran runs once; one asked for again while it runs runs once more after it. Nobody waits for the work, so what it
// raises is let be; the session's end stops the statement that it runs and waits for the thread.

#include "core/db/connection.h"

#include <QString>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace tavelmor {

class LaterWork {
public:
    LaterWork() = default;
    /// Stops the running statement, drops what is still asked for, and waits for the thread.
    ~LaterWork();
    LaterWork(const LaterWork&) = delete;
    LaterWork& operator=(const LaterWork&) = delete;

    /// Has `work` run on the thread, with the calling thread's login, as soon as what was asked before has run; a
    /// piece of the same name that has not run yet is run once, as asked last.
    void Ask(const QString& name, std::function<void()> work);
    /// Whether all that was asked for has run.
    bool Done() const;
    /// Waits until all that was asked for has run.
    void Wait() const;

private:
    struct Asked {
        QString name;
        std::function<void()> work;
        TConnParam login;
    };

    void Work();

    mutable std::mutex lock_;
    mutable std::condition_variable done_;
    std::vector<Asked> asked_;
    bool running_ = false;
    bool stopped_ = false;
    /// The connection of the piece that runs, for a stop.
    ConnectionPtr connection_;
    std::thread thread_;
};

/// `Session().Owned<LaterWork>().Ask(name, work)`.
void DoLater(const QString& name, std::function<void()> work);
/// Whether the calling thread's session has run all its later work: for what must not meet it, as a measurement, or a
/// test that reads what the work leaves.
bool LaterWorkDone();
/// Waits for it.
void WaitForLaterWork();

} // namespace tavelmor
