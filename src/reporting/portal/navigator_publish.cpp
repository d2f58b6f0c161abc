#include "reporting/portal/navigator_publish.h"

#include "core/lib/database_checks.h"
#include "core/lib/user_list.h"
#include "core/session/session.h"
#include "platform/errors.h"
#include "platform/formats.h"
#include "platform/message_box.h"
#include "platform/services.h"
#include "reporting/drafts/report_draft.h"
#include "reporting/portal/navigator_client.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace tavelmor {

namespace msg {
constexpr Message TaslakKaydedilemedi{14788};
} // namespace msg

namespace {

/// How the portal knows the kind of a published draft's result.
constexpr int kNavigatorJsonResult = 2;

QString Compact(const QJsonObject& object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

QString AdditionalInfo(const NavigatorDraft& draft)
{
    QJsonObject info{{"ModuleNo", draft.ModulNo},
                     {"ProgramNo", draft.ProgramNo},
                     {"DesignNo", draft.Inckeyno},
                     {"ReportResultFileType", kNavigatorJsonResult}};
    if (HasSession() && Session().GetUrunTipi() == ptCommercial) {
        info["Sirket"] = Session().GetSirket();
        info["SubeKodu"] = Session().GetValue();
    }
    return Compact(info);
}

int NumberOf(const QString& entry)
{
    return entry.section(';', 0, 0).trimmed().toInt();
}

const char* TypeName(TNavigatorReportType type)
{
    static const char* const names[] = {"Table", "QueryTable", "PivotTable", "PivotChart", "Chart"};
    return names[int(type)];
}

/// What publishing needs of a stored draft; saving it stores the whole draft again, with the portal's id.
void Describe(TRaporTaslakBilgi& draft, NavigatorDraft& published)
{
    published.ModulNo = draft.ModulNo;
    published.ProgramNo = draft.ProgramNo;
    published.Inckeyno = draft.Inckeyno;
    published.Authority = NavigatorDraftAuthority(draft.YetkilendirmeTipi);
    published.AuthorisedEntries = draft.YetkiliKullanicilar;
    published.WebNavigatorRaportId = draft.WebNavigatorRaportId;
    published.SaveRecord = [&draft, &published] {
        draft.WebNavigatorRaportId = published.WebNavigatorRaportId;
        if (!draft.SaveToDB())
            RaiseWarning(msg::TaslakKaydedilemedi);
    };
}

} // namespace

void PublisAsNavigatorReport(TRaporTaslakBilgi& draft, const QJsonObject& templateDocument, const QJsonObject& data)
{
    NavigatorDraft published;
    Describe(draft, published);
    PublisAsNavigatorReport(published, templateDocument, data);
}

void UpdateNavigatorReport(TRaporTaslakBilgi& draft, const QJsonObject& data)
{
    NavigatorDraft published;
    Describe(draft, published);
    UpdateNavigatorReport(published, data);
}

void DeleteNavigatorReport(TRaporTaslakBilgi& draft, bool saveDraft)
{
    NavigatorDraft published;
    Describe(draft, published);
    DeleteNavigatorReport(published, saveDraft);
    draft.WebNavigatorRaportId = published.WebNavigatorRaportId;
}

QString TWebNavigatorReportObject::Serialize() const
{
    QJsonArray authorities;
    for (const TAuthority& authority : Authorities)
        authorities.append(QJsonObject{{"Id", authority.Id},
                                       {"AuthType", authority.AuthType == TAuthorityType::Group ? "Group" : "User"}});
    return Compact({{"Name", Name},
                    {"FolderId", FolderId},
                    {"Template", Template},
                    {"AdditionalInfo", AdditionalInfo},
                    {"WebNavigatorReportObjectType", TypeName(WebNavigatorReportObjectType)},
                    {"Authorities", authorities},
                    {"ScheduledTasks", ScheduledTasks}});
}

QJsonObject WithPortalDates(QJsonObject data)
{
    QStringList dateColumns;
    for (const QJsonValue column : data["columns"].toArray())
        if (column["type"].toString() == "DateTime")
            dateColumns << column["name"].toString();
    if (dateColumns.isEmpty())
        return data;
    QJsonArray rows = data["data"].toArray();
    for (qsizetype at = 0; at < rows.size(); ++at) {
        QJsonObject row = rows[at].toObject();
        for (const QString& name : dateColumns) {
            const QDateTime moment = ParseDateTime(row[name].toString());
            if (moment.isValid())
                row[name] = moment.date().toString("yyyy-MM-dd");
        }
        rows[at] = row;
    }
    data["data"] = rows;
    return data;
}

std::vector<TAuthority> AuthoritiesOf(const NavigatorDraft& draft)
{
    std::vector<TAuthority> authorities;
    switch (draft.Authority) {
    case NavigatorDraftAuthority::BanaOzel: authorities.push_back({GetSSOUserId(), TAuthorityType::User}); break;
    case NavigatorDraftAuthority::TumKullanicilar: {
        TKullanPEngine users({.perBranch = false});
        for (const TKullanP& user : users.List)
            authorities.push_back({user.SSOUSERID, TAuthorityType::User});
        break;
    }
    case NavigatorDraftAuthority::GrupBazinda:
        for (const QString& entry : draft.AuthorisedEntries)
            authorities.push_back({NumberOf(entry), TAuthorityType::Group});
        break;
    case NavigatorDraftAuthority::KullaniciBazinda: {
        // An entry names a user by her number and branch, "2;1", where the list of persons would give the
        // single-sign-on id in place of the number: the rows of the users themselves are searched, in the branch in
        // which the draft's owner picked each, since each branch numbers its users from 1.
        TKullanPEngine users({.branches = skutDontUseSubeKoduRestriction});
        // A user who is no longer among the session's users has no single sign-on to be named by.
        for (const QString& entry : draft.AuthorisedEntries)
            if (const TKullanP* user = users.FindUserByKulNo(ktUser, NumberOf(entry), entry.section(';', 1)))
                authorities.push_back({user->SSOUSERID, TAuthorityType::User});
        break;
    }
    }
    return authorities;
}

void PublisAsNavigatorReport(NavigatorDraft& draft, const QJsonObject& templateDocument, const QJsonObject& data)
{
    WebNavigatorPortal& portal = RequireService<WebNavigatorPortal>();
    const std::unique_ptr<TWebNavigatorClient> client = portal.GetNewClient();
    TWebNavigatorReportObject report;
    // The user asked to publish: a portal that cannot be reached or refuses the login is told as a refusal is.
    const auto tellFailure = [&client] {
        MesajGoster(QString("Rapor Navigator üzerinde yayınlarıken hata oluştu %1").arg(client->LastError()));
    };
    try {
        if (!client->Login()) {
            tellFailure();
            return;
        }
        if (!portal.CreateNavigatorScheduleForm(*client, report, draft))
            return;
        const QJsonObject sent = WithPortalDates(data);
        report.Template = Compact(templateDocument);
        report.AdditionalInfo = AdditionalInfo(draft);
        report.WebNavigatorReportObjectType = TNavigatorReportType::Table;
        report.Authorities = AuthoritiesOf(draft);
        int id = 0;
        if (!client->CreateWebReport(QJsonDocument::fromJson(report.Serialize().toUtf8()).object(), id)) {
            tellFailure();
            return;
        }
        if (id == draft.WebNavigatorRaportId)
            return;
        draft.WebNavigatorRaportId = id;
        // The report stands on the portal even when its data did not reach it: the draft keeps its id, and its next
        // run sends the data again.
        const bool dataSent = client->SendWebReportData(id, sent);
        if (draft.SaveRecord)
            draft.SaveRecord();
        if (dataSent)
            MesajGoster("Rapor Navigator üzerinde yayınlandı");
        else
            tellFailure();
    } catch (const EAbort&) {
        throw;
    } catch (const Exception& error) {
        throw Exception(error.Message + '_' + client->LastError());
    }
}

void UpdateNavigatorReport(const NavigatorDraft& draft, const QJsonObject& data)
{
    if (draft.WebNavigatorRaportId <= 0)
        return;
    try {
        const std::unique_ptr<TWebNavigatorClient> client = RequireService<WebNavigatorPortal>().GetNewClient();
        if (client->Login())
            client->SendWebReportData(draft.WebNavigatorRaportId, WithPortalDates(data));
    } catch (const std::exception&) {
        // A later run sends the data again; the draft's own run must not fail for the portal.
    }
}

void DeleteNavigatorReport(NavigatorDraft& draft, bool saveDraft)
{
    const std::unique_ptr<TWebNavigatorClient> client = RequireService<WebNavigatorPortal>().GetNewClient();
    if (!client->Login() || !client->DeleteWebReport(draft.WebNavigatorRaportId))
        return;
    draft.WebNavigatorRaportId = 0;
    if (saveDraft && draft.SaveRecord)
        draft.SaveRecord();
}

} // namespace tavelmor
