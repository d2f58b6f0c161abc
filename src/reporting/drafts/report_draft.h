#pragma once

// A report draft: a report's saved criteria, who may use them, and how the result is shown. Listing, rights and the
// default marks of a user's list are the draft engine's (report_draft_engine.h).

#include "reporting/drafts/dynamic_date.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QStringList>

#include <memory>
#include <optional>

namespace tavelmor {

enum class TRaporTaslakYetkilendirmeTipi {
    tytBanaOzel,        ///< Only the owner.
    tytTumKullanicilar, ///< Everybody.
    tytGrupBazinda,     ///< The listed groups.
    tytKullaniciBazinda ///< The listed users.
};
inline constexpr int kYetkilendirmeTipiCount = 4;

enum class TRaporTaslakTipi {
    rttModulRaporlari, ///< A module's report, known by its RAPNO.
    rttRaporModulu     ///< A program of the report module, known by module and program.
};

enum class TRaporViewType { rvtSheet, rvtGrid, rvtPivot };

enum TTaslakBilgiFlag { fgNone = 0, fgPrepare = 1 };

class TRaporTaslakBilgi {
public:
    /// A new draft of the session's user, company, branch and program.
    explicit TRaporTaslakBilgi(TRaporTaslakTipi kind = TRaporTaslakTipi::rttModulRaporlari);
    ~TRaporTaslakBilgi();
    TRaporTaslakBilgi(const TRaporTaslakBilgi&) = delete;
    TRaporTaslakBilgi& operator=(const TRaporTaslakBilgi&) = delete;

    TRaporTaslakYetkilendirmeTipi YetkilendirmeTipi = TRaporTaslakYetkilendirmeTipi::tytBanaOzel;
    /// The session user's default draft of the report.
    bool VarsayilanTaslak = false;
    /// Users or groups, each "number;branch".
    QStringList YetkiliKullanicilar;
    /// `fgPrepare` while it is filled from the database.
    int TaslakBilgiFlags = fgNone;

    /// 0 until it is saved.
    int Inckeyno = 0;
    int RapForDataSirano = 0;
    int RapForDataPrgno = 0;
    QString RapForDataSirket;
    /// The branch in which the draft was made, which it keeps whoever saves it.
    QString RapForDataSube;
    /// "3.0_" and the report's key.
    QString RapForDataRapno;
    int RapForDataKulno = 0;
    QDateTime RapForDataTarih;
    /// The description.
    QString RapForDataAciklama;
    bool RapForDataYtl1 = false;
    bool RapForDataYtl2 = false;
    bool RapForDataYtl3 = false;
    bool RapForDataYtl4 = false;

    /// The owner.
    int KullaniciNo = 0;
    int ModulNo = 0;
    int ProgramNo = 0;
    QString ModulAd;
    QString ProgramAd;
    QString KullaniciAdi;
    TRaporTaslakTipi RaporTaslakTipi = TRaporTaslakTipi::rttModulRaporlari;
    /// Offered as an extra program of a module, under a number of 7000 or more.
    bool ModulRaporunaEkle = false;
    int ModulRaporunaEklenecekModulNo = -1;
    int ModulRaporunaEklenecekProgNo = -1;
    QString GrupAciklama;
    /// May be null.
    std::unique_ptr<TRaporTaslakDinamikTarihList> DinamikTarih;
    bool SubelerOrtak = false;
    int WebNavigatorRaportId = 0;
    TRaporViewType RaporViewType = TRaporViewType::rvtSheet;
    /// The grid's or the pivot's layout; none for a sheet.
    std::optional<QByteArray> Layout;
    /// Carried with the draft, never stored.
    QJsonObject ExtraFilter;

    bool WebNavigatorReport() const { return WebNavigatorRaportId > 0; }
    /// The kinds that keep a list of users or groups.
    bool YetkilendirmeTipiListelimi() const;
    /// Whether the session's user is the owner: his number, and in another branch of the commercial line, which numbers
    /// its users anew, his name too.
    bool OwnedBySessionUser() const;
    /// Whether an authorised entry, "number;branch", is stored: one of the draft's own branch or the session's, or any
    /// of a draft shared by the branches.
    bool KeepsAuthorisedEntry(const QString& entry) const;

    /// The criteria that the parameter window wrote, read on first use.
    const QByteArray& RapForDataOnSorgu();
    void SetRapForDataOnSorgu(const QByteArray& criteria);

    /// The link data, read on first use; none when empty.
    const std::optional<QByteArray>& RaporLinkData();
    void SetRaporLinkData(std::optional<QByteArray> data);

    /// The user's own columns of the result as their stored text, read on first use; always empty outside the
    /// commercial line. Set, it is stored with the next save.
    const QString& UserDefinedReportFields();
    void SetUserDefinedReportFields(const QString& text);
    /// Stores the columns' text now, and forgets it; refused with a warning when the draft is no longer stored.
    void SaveUserDefinedReportFields(const QString& text);
    void DeleteUserDefinedReportFields();

    const QString& DbObjectName() const { return dbObjectName_; }
    /// Stored at once for a saved draft, unless it is being filled.
    void SetDbObjectName(const QString& name);

    /// "Evet" or "Hayır".
    QString VarsayilanTaslakEkr() const;
    QString YetkilendirmeTipiEkr() const;
    static QString YetkilendirmeTipiText(TRaporTaslakYetkilendirmeTipi kind);

    /// Writes the criteria's row, the draft's row and its blobs, its users or groups and the session user's default
    /// mark; all or nothing. False when a step failed.
    bool SaveToDB();
    bool DeleteFromDB();

    /// The same content as a new object; without the web report, flags, layout, user columns and extra filter.
    std::unique_ptr<TRaporTaslakBilgi> Clone();
    QJsonObject ToJson() const;

private:
    void SaveCriteriaRow();
    void SaveDraftRow();
    void SaveAuthorised();
    void SaveDefaultMark();
    void ClearOtherDefaultMarks();
    int TargetProgramNumber() const;
    /// The number of rows written: 0 when the draft's row is gone.
    qint64 WriteDraftBlob(const QString& column, const std::optional<QByteArray>& data);

    std::optional<QByteArray> onSorgu_;
    std::optional<std::optional<QByteArray>> linkData_;
    std::optional<QString> customColumns_;
    QString dbObjectName_;
};

} // namespace tavelmor
