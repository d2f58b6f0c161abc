/*
 * Runs work on a thread of its own under the creator's session and program numbers, and keeps an
 * exception for Join to raise again.
 */
#include "core/session/core_thread.h"

#include "core/db/connection.h"
#include "core/session/session.h"

namespace tavelmor {

TCoreThread::TCoreThread() : session_(CurrentSession())
{
    // Copied while still on the creating thread, before run can start.
    if (session_) {
        modul_ = session_->GetModulNo();
        program_ = session_->GetProgramNo();
        caption_ = session_->GetAktifMenuBaslik();
    }
}

TCoreThread::TCoreThread(std::function<void()> work) : TCoreThread()
{
    work_ = std::move(work);
}

TCoreThread::~TCoreThread()
{
    requestInterruption();
    wait();
}

std::exception_ptr TCoreThread::FatalException() const
{
    return failure_;
}

void TCoreThread::Join()
{
    // The wait must come first, since run may still be writing failure_.
    wait();
    if (failure_)
        std::rethrow_exception(failure_);
}

void TCoreThread::InternalIPSExecute()
{
    if (work_)
        work_();
}

void TCoreThread::run()
{
    const SessionScope session(session_);
    // The session's own numbers follow the active window, which the user may change meanwhile.
    const ProgramScope program(modul_, program_, caption_);
    try {
        InternalIPSExecute();
    } catch (...) {
        failure_ = std::current_exception();
    }
    // Reached after a failure too, because the handler above catches everything.
    HandOverThreadConnection();
}

} // namespace tavelmor
