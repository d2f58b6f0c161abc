#include "support/drive/write_pace.h"

#include "host/database/admin_connection.h"
#include "platform/settings.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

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

/// How long the process whose scheduler figures these are has waited, runnable, for a processor, in
/// nanoseconds; 0 where the system keeps no such figures.
qint64 RunQueueWait(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> figures = file.readAll().simplified().split(' ');
    return figures.size() >= 2 ? figures[1].toLongLong() : 0;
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
    : database_(database.database),
      serverWaited_(ServerWaits()),
      commit_([database] {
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

std::map<int, qint64> WritePace::ServerWaits() const
{
    // A server process shows its user and database in its title: "postgres: USER DATABASE [local] STATE".
    std::map<int, qint64> waits;
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const int process = entry.toInt(&number);
        if (!number)
            continue;
        QFile title("/proc/" + entry + "/cmdline");
        if (!title.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> words = title.read(256).replace('\0', ' ').simplified().split(' ');
        if (words.size() >= 3 && words[0] == "postgres:" && words[2] == database_.toUtf8())
            waits[process] = RunQueueWait("/proc/" + entry + "/schedstat");
    }
    return waits;
}

qint64 WritePace::ServerWaited() const
{
    qint64 waited = 0;
    // A process that came since the pace began has waited for the work all along.
    for (const auto& [process, wait] : ServerWaits()) {
        const auto before = serverWaited_.find(process);
        waited += std::max<qint64>(0, wait - (before == serverWaited_.end() ? 0 : before->second));
    }
    return std::max<qint64>(0, waited) / 1'000'000;
}

qint64 WritePace::Allowance() const
{
    return commit_.Longest() + save_.Longest();
}

} // namespace tavelmor
