#include "core/db/connection_warm_up.h"

#include "core/db/connection.h"
#include "core/db/sql.h"
#include "core/session/core_thread.h"

namespace tavelmor {

ConnectionWarmUp::ConnectionWarmUp(int count) : count_(count)
{
    // Else those beyond the usual few would close as soon as they are opened.
    ReserveIdleConnections(count_);
    for (int thread = 0; thread < count; ++thread) {
        // The thread's own connection, which it hands on as it ends.
        threads_.push_back(std::make_unique<TCoreThread>([] { ThreadConnection()->Open(); }));
        threads_.back()->start();
    }
}

ConnectionWarmUp::~ConnectionWarmUp()
{
    Wait();
    ReleaseIdleConnections(count_);
}

void ConnectionWarmUp::Wait()
{
    for (const std::unique_ptr<TCoreThread>& thread : threads_)
        thread->wait();
}

} // namespace tavelmor
