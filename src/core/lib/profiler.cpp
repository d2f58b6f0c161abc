#include "core/lib/profiler.h"

#include "core/lib/environment.h"
#include "core/lib/special_parameters.h"
#include "core/lib/stop_watch.h"
#include "core/lib/trace.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/formats.h"
#include "platform/message_box.h"
#include "platform/settings.h"
#include "platform/turkish_text.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <malloc.h>

namespace tavelmor {
namespace {

using Row = QList<Variant>;

struct ResultColumn {
    const char* label;
    const char* key;
    bool text = false;
};

constexpr ResultColumn kColumns[] = {
    {"Description", "Description", true},
    {"Count", "Count"},
    {"Total Ticks", "Total_Ticks"},
    {"Total Milis", "Total_Milis"},
    {"Total Friendly", "Total_Friendly", true},
    {"Last Mem. Usage (MB)", "LastMemUsage"},
    {"Total Mem. Usage (MB)", "TotalMemUsage"},
    {"Avg Mem. Usage (MB)", "AvgMemUsage"},
    {"Min Ticks", "Min_Ticks"},
    {"Min Milis", "Min_Milis"},
    {"Min Index", "Min_Index"},
    {"Max Ticks", "Max_Ticks"},
    {"Max Milis", "Max_Milis"},
    {"Max Index", "Max_Index"},
    {"Avg Ticks", "Avg_Ticks"},
    {"Avg Milis", "Avg_Milis"},
};

qint64 GetAllocatedMemory()
{
    const struct mallinfo2 heap = mallinfo2();
    return static_cast<qint64>(heap.uordblks + heap.hblkhd);
}

Row RowOf(const QString& name, const TKovProfileItem& item)
{
    const auto millis = [](double ticks) { return ticks * 1000 / TStopWatch::kFrequency; };
    const auto megabytes = [](double bytes) { return bytes / 1024 / 1024; };
    const auto average = [&](double total) { return item.count > 0 ? total / item.count : 0; };
    const QTime total = QTime(0, 0).addMSecs(static_cast<int>(millis(item.totalTicks)));
    return {name,
            item.count,
            item.totalTicks,
            millis(item.totalTicks),
            FormatTime(total) + QString::asprintf(".%04d", total.msec()),
            megabytes(item.lastMemory),
            megabytes(item.totalMemory),
            megabytes(average(item.totalMemory)),
            item.minTicks,
            millis(item.minTicks),
            item.minIndex,
            item.maxTicks,
            millis(item.maxTicks),
            item.maxIndex,
            average(item.totalTicks),
            millis(average(item.totalTicks))};
}

QString JsonText(const QList<Row>& rows)
{
    QJsonArray items;
    for (const Row& row : rows) {
        QJsonObject item;
        for (qsizetype i = 0; const ResultColumn& column : kColumns) {
            const Variant value = row.value(i++);
            item[column.key] = column.text ? QJsonValue(value.AsString()) : QJsonValue(value.AsDouble());
        }
        items += item;
    }
    return QJsonDocument(QJsonObject{{"KovProfileItem", items}}).toJson(QJsonDocument::Compact);
}

QString ResultFile(const QString& prefix)
{
    return HomePath(prefix + Now().toString("yyyyMMdd_HHmmss") + ".csv");
}

void WriteDebugLine(const char* event, const QString& name)
{
    if (IsDebugMode())
        std::fprintf(stderr, "[KovProfiler] %s %s %s\n", qUtf8Printable(FormatTime(Now().time())), event,
                     qUtf8Printable(name));
}

} // namespace

void TKovProfileItem::Start(qint64 counter)
{
    if (depth++ > 0)
        return;
    startCounter = counter;
    startMemory = measuresMemory ? GetAllocatedMemory() : 0;
}

void TKovProfileItem::Stop(qint64 counter)
{
    ++count;
    if (--depth > 0)
        return;
    const qint64 elapsed = counter - startCounter;
    totalTicks += elapsed;
    lastMemory = measuresMemory ? GetAllocatedMemory() - startMemory : 0;
    totalMemory += lastMemory;
    if (minTicks == 0 || elapsed < minTicks) {
        minTicks = elapsed;
        minIndex = count;
    }
    if (maxTicks == 0 || elapsed > maxTicks) {
        maxTicks = elapsed;
        maxIndex = count;
    }
}

TKovProfiler& TKovProfiler::Instance()
{
    static TKovProfiler profiler;
    [[maybe_unused]] static const bool registered = [] {
        qAddPostRoutine([] { Guarded([] { profiler.Shutdown(); }); });
        return true;
    }();
    return profiler;
}

TKovProfiler::TKovProfiler()
{
    ReadSwitches();
}

void TKovProfiler::ReadSwitches()
{
    const std::lock_guard lock(mutex_);
    const bool snapshots = GetPrgParamBool("GENEL", "KOVPROFILER_SNAPSHOT");
    if (!snapshots && !IsProfilerMode() && !GetPrgParamBool("GENEL", "KOVPROFILER"))
        return;
    enabled_ = true;
    if (snapshotTicks_ > 0)
        return;
    snapshotTicks_ = GetCustomParamValue("GENEL", "KOVPROFILER_SNAPSHOT").toInt() * TStopWatch::kFrequency;
    snapshotFile_ = ResultFile("KovProfiler_SnapShot_");
    startCounter_ = TStopWatch::Counter();
}

void TKovProfiler::Start(QAnyStringView name, bool memory)
{
    if (!enabled_)
        return;
    const std::lock_guard lock(mutex_);
    const auto [entry, added] = items_.try_emplace(name.toString());
    if (added)
        entry->second.measuresMemory = memory && GetPrgParamBool("GENEL", "KOVPROFILER_MEM");
    entry->second.Start(TStopWatch::Counter());
    WriteDebugLine("START", entry->first);
}

void TKovProfiler::Stop(QAnyStringView name)
{
    if (!enabled_)
        return;
    const qint64 counter = TStopWatch::Counter();
    const std::lock_guard lock(mutex_);
    const auto entry = items_.find(name.toString());
    if (entry == items_.end() || entry->second.depth == 0)
        return;
    entry->second.Stop(counter);
    WriteDebugLine("STOP", entry->first);
    if (snapshotTicks_ > 0 && counter - startCounter_ >= (snapshotCount_ + 1) * snapshotTicks_) {
        snapshotCount_ = (counter - startCounter_) / snapshotTicks_;
        SaveResultsForSnapShot();
    }
}

QString TKovProfiler::BuildResultText() const
{
    if (!IsProfilerMode())
        return CsvText();
    const std::lock_guard lock(mutex_);
    QList<Row> rows;
    for (const auto& [name, item] : items_)
        rows.append(RowOf(name, item));
    return JsonText(rows);
}

QString TKovProfiler::CsvText() const
{
    const std::lock_guard lock(mutex_);
    QStringList fields;
    for (const ResultColumn& column : kColumns)
        fields += column.label;
    QString text = fields.join(u';') + u'\n';
    for (const auto& [name, item] : items_) {
        fields.clear();
        for (const Variant& value : RowOf(name, item))
            fields += value.AsString();
        text += fields.join(u';') + u'\n';
    }
    return text;
}

void TKovProfiler::SaveResults() const
{
    Save(this == &Instance() ? "KovProfiler_Instance_" : "KovProfiler_");
}

void TKovProfiler::Save(const QString& filePrefix) const
{
    if (!enabled_)
        return;
    if (IsProfilerMode())
        WriteDebugInfo("KOVPROFILER", BuildResultText());
    else
        WriteTextFile(ResultFile(filePrefix), BuildResultText() + u'\n');
}

void TKovProfiler::SaveResultsForSnapShot() const
{
    if (!enabled_)
        return;
    const std::lock_guard lock(mutex_);
    // This runs inside the measured work, which a full disk must not stop.
    if (IsProfilerMode())
        WriteDebugInfo("KOVPROFILER_SNAPHOT", BuildResultText());
    else if (QFile file(snapshotFile_); !file.open(QIODevice::Append) || file.write((CsvText() + u'\n').toUtf8()) < 0)
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(snapshotFile_), qUtf8Printable(file.errorString()));
}

void TKovProfiler::ShowResults() const
{
    Tell(CsvText());
}

void TKovProfiler::SendCizelgelemeInfo(const QStringList& lines)
{
    if (!IsProfilerMode())
        return;
    const bool header = !lines.isEmpty() && lines.first().startsWith(QString(kColumns[0].label) + u';');
    const QStringList rowLines = lines.mid(header ? 1 : 0);
    if (rowLines.isEmpty())
        return;
    QList<Row> rows;
    for (const QString& line : rowLines) {
        const QStringList fields = line.split(u';');
        Row& row = rows.emplaceBack();
        for (const ResultColumn& column : kColumns) {
            const QString field = fields.value(row.size());
            row += column.text ? Variant(field) : Variant(ParseNumber(field));
        }
    }
    WriteDebugInfo("KOVPROFILER_CIZELGELEME", JsonText(rows));
}

void TKovProfiler::Shutdown()
{
    QStringList unfinished;
    {
        const std::lock_guard lock(mutex_);
        if (!enabled_)
            return;
        for (const auto& [name, item] : items_) {
            if (item.depth > 0)
                unfinished += name;
        }
    }
    // Named before the results are saved, and outside the lock, so that a worker still measuring is not held while
    // the message is read.
    if (!unfinished.isEmpty())
        Tell("Sonlanmayan prosedürler: \n" + unfinished.join(u'\n'));
    const std::lock_guard lock(mutex_);
    Save("KovProfiler_");
    enabled_ = false;
    items_.clear();
}

ProfileScope::ProfileScope(const char* name, bool memory) : name_(name)
{
    TKovProfiler::Instance().Start(name_, memory);
}

ProfileScope::~ProfileScope()
{
    TKovProfiler::Instance().Stop(name_);
}

void ProfilerMark(QAnyStringView name)
{
    TKovProfiler::Instance().Start(name);
    TKovProfiler::Instance().Stop(name);
}

} // namespace tavelmor
