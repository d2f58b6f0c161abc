#include "core/lib/trace.h"

#include "core/lib/environment.h"
#include "core/lib/profiler_client.h"
#include "core/session/session.h"
#include "platform/clock.h"
#include "platform/formats.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <cstdio>

namespace tavelmor {
namespace {

bool IsNeverTraced(const QString& text)
{
    static const QRegularExpression names(
        R"(^(DataGlobalManager|GenelDLL( (\d|10))?|Kovrel\.Core\.DllHandle|Kovrel_DLL)"
        R"(|DilDLL ([1-9]|[1-6]\d|7[0-8]))$)",
        QRegularExpression::CaseInsensitiveOption);
    return names.match(text.trimmed()).hasMatch();
}

ProfileKind KindOf(const QString& text)
{
    if (text.contains("KOVPROFILER"))
        return ProfileKind::Profiler;
    return text.contains("KSQL") || text.contains("EXEC") ? ProfileKind::Sql : ProfileKind::General;
}

QString DatabaseName()
{
    if (!HasSession())
        return {};
    return Session().GetDBType() == dtMsSQL ? Session().GetSirket() : Session().GetDBUser();
}

/// QJsonObject would sort the members by name.
QString OrderedObject(std::initializer_list<std::pair<const char*, QJsonValue>> members)
{
    QByteArrayList texts;
    for (const auto& [name, value] : members) {
        const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
        texts += '"' + QByteArray(name) + "\":" + array.sliced(1).chopped(1);
    }
    return QString::fromUtf8('{' + texts.join(',') + '}');
}

} // namespace

bool IsTracing()
{
    return IsProfilerMode() || IsDebugMode();
}

void WriteDebugInfo(const QString& text, const QString& command, const QString& parameterValues)
{
    if (IsProfilerMode()) {
        if (!IsNeverTraced(text))
            SendProfilerData({KindOf(text), QString("DebugInfo [ %1 ]").arg(text), command, parameterValues});
    } else if (IsDebugMode()) {
        const QString line = QString("[KDI] %1 %2 : %3\n").arg(FormatTime(Now().time()), text, command);
        std::fputs(qUtf8Printable(line), stderr);
    }
}

void SendProfilerData(const TKovrelProfilerData& data)
{
    try {
        TKovrelProfilerClient& client = TKovrelProfilerClient::Instance();
        if (!client.Connect())
            return;
        client.SendData(OrderedObject({{"Type", static_cast<int>(data.ProfileType)},
                                       {"TypeDesc", data.ProfileTypeDesc},
                                       {"DBName", DatabaseName()},
                                       {"ApplicationID", QString::number(QCoreApplication::applicationPid())},
                                       {"ApplicationName", client.ApplicationName()},
                                       {"Version", client.Version()},
                                       {"Command", data.ProfileText},
                                       {"ParamValues", data.ProfileParamValues},
                                       {"StackTrace", data.StackTrace},
                                       {"ScreenShot", client.GetScreenShot()}}));
    } catch (const std::exception&) {
        // Watching the program must not change what it does.
    }
}

} // namespace tavelmor
