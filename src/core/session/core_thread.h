#pragma once

#include <QThread>

#include <exception>
#include <functional>

namespace tavelmor {

class TBasisClass;

/// A thread that works for the session, and as the program, of the thread that created it. Its queries get a
/// connection of their own. Start it with `start()`; it must end before its session does.
///
/// A subclass overrides `InternalIPSExecute`, and calls `wait()` in its own destructor.
class TCoreThread : public QThread {
public:
    TCoreThread();
    explicit TCoreThread(std::function<void()> work);
    /// Asks for an interruption, and waits.
    ~TCoreThread() override;

    /// What the work threw, or null. Valid once the thread has finished.
    std::exception_ptr FatalException() const;
    /// Waits for the end, and throws here what the work threw.
    void Join();

protected:
    virtual void InternalIPSExecute();

private:
    void run() final;

    TBasisClass* session_;
    int modul_ = 0;
    int program_ = 0;
    QString caption_;
    std::function<void()> work_;
    std::exception_ptr failure_;
};

} // namespace tavelmor
