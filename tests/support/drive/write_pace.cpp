#include "support/drive/write_pace.h"

#include "host/database/admin_connection.h"
#include "platform/settings.h"

#include <QElapsedTimer>

#include <chrono>
#include <memory>

namespace tavelmor {

namespace {

constexpr auto kBetweenWrites = std::chrono::milliseconds(10);

qint64 Now()
{
    static const QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    // Never 0, which means that no write is under way.
    return clock.elapsed() + 1;
}

} // namespace

WritePace::Probe::Probe(std::function<std::function<void()>()> open)
{
    Now();
    thread_ = std::jthread([this, open = std::move(open)](const std::stop_token& stop) {
        // A server or a folder that goes away, as a scenario may make them, ends the measuring: what the step times
        // fails by itself.
        try {
            const std::function<void()> write = open();
            while (!stop.stop_requested()) {
                const qint64 start = Now();
                started_ = start;
                write();
                started_ = 0;
                longest_ = std::max(longest_.load(), Now() - start);
                std::this_thread::sleep_for(kBetweenWrites);
            }
        } catch (const std::exception&) {
            started_ = 0;
        }
    });
}

qint64 WritePace::Probe::Longest() const
{
    const qint64 started = started_;
    return std::max(longest_.load(), started == 0 ? 0 : Now() - started);
}

WritePace::WritePace(const ConnectionSettings& database)
    : commit_([database] {
          auto connection = std::make_shared<AdminConnection>(database);
          // Taking a transaction number makes the commit write, and wait until what it wrote is on disk.
          return [connection] { connection->Execute("SELECT txid_current()"); };
      }),
      save_([] {
          auto count = std::make_shared<int>(0);
          return [count, settings = Settings(HomePath("pace.ini"))] { settings.Write("Pace/Count", ++*count); };
      })
{
}

WritePace::~WritePace() = default;

qint64 WritePace::Allowance() const
{
    return commit_.Longest() + save_.Longest();
}

} // namespace tavelmor
