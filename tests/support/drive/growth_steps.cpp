// Steps that measure what the program holds over many rounds of the same work, and find what keeps growing.

#include "support/drive/scenario.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPixmapCache>
#include <QThread>
#include <QThreadPool>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAVELMOR_SANITIZED_HEAP 1
#include <sanitizer/allocator_interface.h>
#endif
#endif
#ifndef TAVELMOR_SANITIZED_HEAP
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>
#include <unordered_set>
#include <vector>

// Qt calls these hooks as each object is made and destroyed; the table is Qt's own, and empty unless a tool fills it.
extern quintptr Q_CORE_EXPORT qtHookData[];

namespace tavelmor {
namespace {

constexpr int kAddObjectHook = 3;
constexpr int kRemoveObjectHook = 4;

/// Every object alive, from the start of the process: the hooks are set before `main` makes the application.
class LiveObjects {
public:
    LiveObjects()
    {
        qtHookData[kAddObjectHook] = reinterpret_cast<quintptr>(&Add);
        qtHookData[kRemoveObjectHook] = reinterpret_cast<quintptr>(&Remove);
    }

    static qsizetype Count()
    {
        const std::scoped_lock lock(Lock());
        return qsizetype(Objects().size());
    }

    /// The timers of the objects of this thread that are running.
    static qsizetype Timers()
    {
        QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
        if (!dispatcher)
            return 0;
        const std::scoped_lock lock(Lock());
        qsizetype timers = 0;
        for (QObject* object : Objects()) {
            if (object->thread() == QThread::currentThread())
                timers += dispatcher->registeredTimers(object).size();
        }
        return timers;
    }

private:
    static void Add(QObject* object)
    {
        const std::scoped_lock lock(Lock());
        Objects().insert(object);
    }

    static void Remove(QObject* object)
    {
        const std::scoped_lock lock(Lock());
        Objects().erase(object);
    }

    // Objects are still destroyed as the process ends, after statics would be: these last until it has ended.
    static std::mutex& Lock()
    {
        static auto* lock = new std::mutex;
        return *lock;
    }

    static std::unordered_set<QObject*>& Objects()
    {
        static auto* objects = new std::unordered_set<QObject*>;
        return *objects;
    }
};

const LiveObjects liveObjects;

/// A line of /proc/self/status, such as "VmRSS:  123456 kB", as its first number.
qint64 StatusValue(const QByteArray& key)
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key + ':'))
            return line.mid(key.size() + 1).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

/// The bytes that the program has allocated and not freed, however much of the memory the allocator keeps for later.
qint64 HeapInUse()
{
#ifdef TAVELMOR_SANITIZED_HEAP
    return qint64(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 heap = mallinfo2();
    return qint64(heap.uordblks + heap.hblkhd);
#endif
}

/// The first two measures: the memory that the process holds, and what of it the program has allocated.
constexpr size_t kResident = 0;
constexpr size_t kHeap = 1;

struct Measure {
    const char* name;
    std::vector<qint64> values;
};

/// What was measured after each round, in the order of the measures.
std::vector<Measure> measures;

/// What the program holds now, the resident memory in kB first.
std::vector<qint64> Held(Scenario& scenario)
{
    AdminConnection& server = scenario.database.Admin();
    // The scenario's own connection, which asks, is not the program's.
    const qint64 connections = server
                                   .Value("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() "
                                          "AND backend_type = 'client backend' AND pid <> pg_backend_pid()")
                                   .toLongLong();
    const qint64 temporaryTables =
        server.Value("SELECT COUNT(*) FROM pg_class WHERE relpersistence = 't' AND relkind = 'r'").toLongLong();
    return {StatusValue("VmRSS"),
            HeapInUse() / 1024,
            QDir("/proc/self/fd").entryList(QDir::Files | QDir::System).size(),
            StatusValue("Threads"),
            LiveObjects::Count(),
            QApplication::allWidgets().size(),
            LiveObjects::Timers(),
            connections,
            temporaryTables};
}

/// The threads of the process that bear the name that Qt gives those of a pool of its own.
int PooledThreads()
{
    int pooled = 0;
    for (const QString& task : QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile name("/proc/self/task/" + task + "/comm");
        if (name.open(QIODevice::ReadOnly) && name.readAll().trimmed() == "Thread (pooled)")
            ++pooled;
    }
    return pooled;
}

/// Qt keeps the idle threads of its shared pool, to which it hands out work of its own, for later, and starts more of
/// them the busier the machine is and the more of that work overlaps, each with a file and two objects: they are let
/// go once all their work has ended, and counted only while some of it still runs.
void ReleaseIdlePool()
{
    if (!QThreadPool::globalInstance()->waitForDone(5000))
        return;
    // The pool has waited for each thread's end, but the system may list one a moment longer.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (PooledThreads() > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

/// "sample": notes what the program holds after a round.
void Sample(Scenario& scenario, QString)
{
    ReleaseIdlePool();
    // What windows and workers left to be deleted goes first, as it would between two things that a user does.
    for (int turn = 0; turn < 3; ++turn) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    if (measures.empty()) {
        for (const char* name : {"resident kB", "heap kB", "file descriptors", "threads", "objects", "widgets",
                                 "timers", "connections", "temporary tables"})
            measures.push_back({name, {}});
    }
    const std::vector<qint64> held = Held(scenario);
    for (size_t measure = 0; measure < measures.size(); ++measure)
        measures[measure].values.push_back(held[measure]);
}

/// "rounds WARM MEASURED FILE": the steps of the file, WARM times and then MEASURED times more, each followed by a
/// sample; then "steady" over the samples of the measured rounds.
void Rounds(Scenario& scenario, QString rest)
{
    bool whole = false;
    const int warm = TakeWord(rest).toInt(&whole);
    if (!whole || warm <= 0)
        scenario.Fail("the rounds of warming come first");
    const int measured = TakeWord(rest).toInt(&whole);
    if (!whole || measured < 4)
        scenario.Fail("at least four measured rounds come second");
    const QString file = rest.trimmed();
    // Qt keeps the pictures that its style draws, whatever windows are open, up to a limit of its own, and forgets
    // the names of those it dropped only every half minute: none is kept while measuring.
    QPixmapCache::setCacheLimit(0);
    QPixmapCache::clear();
    QStringList steps;
    for (int round = 0; round < warm + measured; ++round)
        steps << "include " + file << "sample";
    steps << QString("steady %1 %2").arg(warm).arg(measured);
    scenario.Queue(steps);
}

/// "steady WARM MEASURED [KB]": after the samples of the first WARM rounds, of the MEASURED rounds that follow none
/// holds, in its later half, more than it held at most in the earlier half and after warming: the heap within KB a
/// round (32 if not given), each count within a quarter of MEASURED, where a thing left behind by every round adds
/// half of MEASURED.
/// The resident memory is told, not judged: the allocator keeps what is freed, and the sanitizers hold it back on
/// purpose. Tells on standard output what each measure held after warming and at the end, and its growth a round.
void Steady(Scenario& scenario, QString rest)
{
    bool whole = false;
    const int warm = TakeWord(rest).toInt(&whole);
    const int measured = TakeWord(rest).toInt(&whole);
    const qint64 heapPerRound = rest.trimmed().isEmpty() ? 32 : rest.trimmed().toLongLong();
    if (measures.empty() || int(measures.front().values.size()) != warm + measured)
        scenario.Fail(QString("%1 samples were wanted").arg(warm + measured));
    // The connections that wait for the next run come and go with the timing of the runs, and with them a thread, a
    // file and a few objects each.
    const qint64 countSlack = measured / 4;
    QStringList grown;
    for (size_t index = 0; index < measures.size(); ++index) {
        const Measure& measure = measures[index];
        const auto base = measure.values.begin() + warm - 1;
        const auto middle = base + 1 + measured / 2;
        const qint64 earlier = *std::max_element(base, middle);
        const qint64 later = *std::max_element(middle, measure.values.end());
        const double perRound = double(measure.values.back() - *base) / measured;
        std::printf("growth %s: %lld after warming, %lld after %d rounds, %+.1f a round\n", measure.name,
                    qlonglong(*base), qlonglong(measure.values.back()), measured, perRound);
        if (index == kResident)
            continue;
        const qint64 allowed = index == kHeap ? heapPerRound * measured / 2 : countSlack;
        if (later > earlier + allowed)
            grown << QString("%1 (%2 to %3)").arg(measure.name).arg(*base).arg(measure.values.back());
    }
    std::fflush(stdout);
    measures.clear();
    if (!grown.isEmpty())
        scenario.Fail("these grew round by round: " + grown.join(", "));
}

const Step steps[] = {
    {"sample", Sample},
    {"rounds", Rounds},
    {"steady", Steady},
};

} // namespace
} // namespace tavelmor
