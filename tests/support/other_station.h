#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace tavelmor {

class TCoreThread;
class TestDatabase;

/// Waits up to ten seconds until at least `count` connections of the test's database other than its administration
/// connection wait for a lock; whether they came to.
bool WaitForLockWaiters(TestDatabase& database, int count = 1);

/// A step that another station takes in the middle of the test's own work: on a thread of the session, with a
/// connection of its own. The constructor returns once the step has ended or waits for a lock.
class OtherStation {
public:
    OtherStation(TestDatabase& database, std::function<void()> step);
    /// Waits for the step's end.
    ~OtherStation();
    OtherStation(const OtherStation&) = delete;
    OtherStation& operator=(const OtherStation&) = delete;

    /// Whether the step was waiting for a lock when the constructor returned.
    bool Waited() const { return waited_; }
    /// Waits for the step's end, and gives the text of what it raised; empty where it went through.
    QString Finish();

private:
    std::unique_ptr<TCoreThread> thread_;
    bool waited_ = false;
};

} // namespace tavelmor
