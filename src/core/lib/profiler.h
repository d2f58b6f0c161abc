#pragma once

#include <QStringList>

#include <atomic>
#include <map>
#include <mutex>

namespace tavelmor {

/// The statistics of one name. Nested measurements count as calls, but only the outermost one is timed.
struct TKovProfileItem {
    void Start(qint64 counter);
    void Stop(qint64 counter);

    bool measuresMemory = false;
    int depth = 0;
    qint64 count = 0;
    qint64 startCounter = 0;
    qint64 totalTicks = 0;
    qint64 minTicks = 0;
    qint64 minIndex = 0;
    qint64 maxTicks = 0;
    qint64 maxIndex = 0;
    qint64 startMemory = 0;
    qint64 lastMemory = 0;
    qint64 totalMemory = 0;
};

/// Counts and times named operations, on any thread. It is off, and then costs one test of a flag, unless the program
/// runs in profiler mode or GENEL/KOVPROFILER or GENEL/KOVPROFILER_SNAPSHOT (whose value is seconds) is set.
/// Results go to a CSV file in the home folder, or in profiler mode as JSON to the profiler tool.
class TKovProfiler {
public:
    /// The process's profiler, which is shut down with the application object.
    static TKovProfiler& Instance();
    TKovProfiler();

    /// Switches it on if the session asks for that. A login calls this once its special parameters are loaded.
    void ReadSwitches();
    bool Enabled() const { return enabled_; }

    /// Memory is measured where asked for, and GENEL/KOVPROFILER_MEM is set.
    void Start(QAnyStringView name, bool memory = false);
    /// A name that is not running is ignored.
    void Stop(QAnyStringView name);

    QString BuildResultText() const;
    void SaveResults() const;
    void SaveResultsForSnapShot() const;
    void ShowResults() const;
    /// In profiler mode, sends the rows of a CSV result to the tool under the scheduling tag.
    static void SendCizelgelemeInfo(const QStringList& lines);
    /// Names what is still running, saves the results, and switches off.
    void Shutdown();

private:
    QString CsvText() const;
    void Save(const QString& filePrefix) const;

    std::atomic<bool> enabled_ = false;
    mutable std::recursive_mutex mutex_;
    std::map<QString, TKovProfileItem> items_;
    qint64 startCounter_ = 0;
    qint64 snapshotTicks_ = 0;
    qint64 snapshotCount_ = 0;
    QString snapshotFile_;
};

/// Measures the block that it lives in.
class ProfileScope {
public:
    explicit ProfileScope(const char* name, bool memory = false);
    ~ProfileScope();
    ProfileScope(const ProfileScope&) = delete;
    ProfileScope& operator=(const ProfileScope&) = delete;

private:
    const char* name_;
};

/// Counts an event.
void ProfilerMark(QAnyStringView name);

} // namespace tavelmor
