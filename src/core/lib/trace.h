#pragma once

#include <QString>

namespace tavelmor {

/// Whether `WriteDebugInfo` writes anything: ask before composing a costly text.
bool IsTracing();
/// In profiler mode sends an item to the profiler tool; else in debug mode writes a line, without the parameter
/// values, to standard error. Never raises.
void WriteDebugInfo(const QString& text, const QString& command = {}, const QString& parameterValues = {});

enum class ProfileKind { General = 0, Sql = 1, Profiler = 2, Exception = 3 };

/// One item for the profiler tool. The session and the client add who sent it.
struct TKovrelProfilerData {
    ProfileKind ProfileType = ProfileKind::General;
    QString ProfileTypeDesc;
    QString ProfileText;
    QString ProfileParamValues;
    QString StackTrace;
};

/// An item that cannot be delivered is dropped.
void SendProfilerData(const TKovrelProfilerData& data);

} // namespace tavelmor
