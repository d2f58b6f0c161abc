#pragma once

// Publishes a report draft as a report of the web report portal, and keeps that report's data fresh.

#include <QJsonObject>
#include <QStringList>

#include <functional>

namespace tavelmor {

/// Who may see a draft.
enum class NavigatorDraftAuthority { BanaOzel, TumKullanicilar, GrupBazinda, KullaniciBazinda };

/// What publishing needs of a draft.
class NavigatorDraft {
public:
    int ModulNo = 0;
    int ProgramNo = 0;
    /// The draft's key.
    int Inckeyno = 0;
    NavigatorDraftAuthority Authority = NavigatorDraftAuthority::BanaOzel;
    /// "number;..." for each group or user that may see it.
    QStringList AuthorisedEntries;
    /// The portal's report; 0 while the draft is not published.
    int WebNavigatorRaportId = 0;
    /// Stores the draft's own row, with the portal's report id.
    std::function<void()> SaveRecord;
};

/// Every value of a "DateTime" column of the data, written in the screen's form, becomes "YYYY-MM-DD". A value that
/// reads as no date stays as it is.
QJsonObject WithPortalDates(QJsonObject data);
/// The users or groups whom the portal lets see the published report.
struct TAuthority;
std::vector<TAuthority> AuthoritiesOf(const NavigatorDraft& draft);

/// Asks for the name, folder and schedule, sends the template and then the data, and keeps the portal's id in the
/// draft. Tells the user how it went; a failed login does nothing.
void PublisAsNavigatorReport(NavigatorDraft& draft, const QJsonObject& templateDocument, const QJsonObject& data);
/// Sends new data to the published report; any failure is silent.
void UpdateNavigatorReport(const NavigatorDraft& draft, const QJsonObject& data);
/// Removes the published report; with `saveDraft` the draft forgets it in its row too.
void DeleteNavigatorReport(NavigatorDraft& draft, bool saveDraft);

class TRaporTaslakBilgi;

/// The same for a stored draft, which keeps the portal's id and saves itself with it.
void PublisAsNavigatorReport(TRaporTaslakBilgi& draft, const QJsonObject& templateDocument, const QJsonObject& data);
void UpdateNavigatorReport(TRaporTaslakBilgi& draft, const QJsonObject& data);
void DeleteNavigatorReport(TRaporTaslakBilgi& draft, bool saveDraft);

} // namespace tavelmor
