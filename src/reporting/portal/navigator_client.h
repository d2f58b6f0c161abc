#pragma once

// What publishing a draft asks of the web report portal's client. The portal's client lives outside this module; where
// nobody supplies it, publishing says that it is unavailable.

#include <QJsonObject>
#include <QString>

#include <memory>
#include <vector>

namespace tavelmor {

enum class TNavigatorReportType { Table, QueryTable, PivotTable, PivotChart, Chart };
enum class TAuthorityType { Group, User };

struct TAuthority {
    int Id = 0;
    TAuthorityType AuthType = TAuthorityType::User;
};

/// A report of the portal as it is sent. The publishing dialog fills the name, the folder and the schedule.
struct TWebNavigatorReportObject {
    QString Name;
    int FolderId = 0;
    QString Template;
    QString AdditionalInfo;
    TNavigatorReportType WebNavigatorReportObjectType = TNavigatorReportType::Table;
    std::vector<TAuthority> Authorities;
    /// As the dialog gives them.
    QJsonObject ScheduledTasks;

    QString Serialize() const;
};

class TWebNavigatorClient {
public:
    virtual ~TWebNavigatorClient() = default;
    /// True when the client obtained its token.
    virtual bool Login() = 0;
    virtual QString LastError() const = 0;
    /// True, with the portal's id of the new report, when no error was recorded.
    virtual bool CreateWebReport(const QJsonObject& report, int& id) = 0;
    virtual bool SendWebReportData(int id, const QJsonObject& data) = 0;
    virtual bool DeleteWebReport(int id) = 0;
};

class NavigatorDraft;

/// The portal's client and its publishing dialog.
struct WebNavigatorPortal {
    static constexpr const char* kServiceName = "Web rapor portalı";
    virtual ~WebNavigatorPortal() = default;
    /// Configured from the settings.
    virtual std::unique_ptr<TWebNavigatorClient> GetNewClient() = 0;
    /// The report's name, folder and schedule, modally; false unless the user confirmed.
    virtual bool CreateNavigatorScheduleForm(TWebNavigatorClient& client, TWebNavigatorReportObject& report,
                                             const NavigatorDraft& draft) = 0;
};

} // namespace tavelmor
