#pragma once

#include "reporting/parameters/conditions.h"
#include "reporting/parameters/report_fields.h"
#include "reporting/result/report_writer.h"
#include "reporting/thread/report_thread.h"
#include "ui/controls/controls.h"
#include "ui/forms/kov_form.h"
#include "ui/forms/unattended_report.h"

namespace tavelmor {

class TKisitPage;
class TOutputPage;
class TSiralamaPage;

/// The window that a report opens before it runs; see docs/guide/reports.md. It has the restriction, sort, scale and
/// output pages and the buttons. A report adds its own pages, and answers `RaporBtn1Click` with `StartReport`.
class TOnSorguForm : public TFormChild, public IReportDraftForm {
public:
    explicit TOnSorguForm(const ProgramContext& context);

    const QString& ReportUnqId() const;
    /// The serial number of the draft that was read or saved last; -1 for none.
    int ReportIncKeyNo = -1;

    const Criteria& GetCriteria() const;
    void SetCriteria(const Criteria& criteria);
    /// All that the user chose, except the PDF password; and the way back.
    QJsonObject SaveCriteriaState() const;
    /// The output files only `withFiles`: for the owner of the draft that holds them.
    void RestoreCriteriaState(const QJsonObject& state, bool withFiles);
    /// The output files that a kept state names, also where a draft of an earlier build kept them among its controls.
    static QJsonObject FilesOf(const QJsonObject& state);

    /// Opens a result window with the output options, for a result that is not written by `StartReport`.
    TRaporForm& MoveRaporYapi();
    /// The result window that was opened last, while it lives.
    TRaporForm* ActiveRaporForm() const;
    /// Runs the report as its button does.
    void Run();
    IReportResult* RaporTaslagiBaslat(int draftId) override;
    QString GetSettingsName() const override;

    TPageControl& OnSorguPCont = Add<TPageControl>("OnSorguPCont");
    TTabSheet& KisitTabSheet = Add<TTabSheet>("KisitTabSheet", -1224);
    TTabSheet& SiralamaTabSheet = Add<TTabSheet>("SiralamaTabSheet", -1225);
    TTabSheet& tsOlcek = Add<TTabSheet>("tsOlcek", "Ölçekleme");
    TTabSheet& PrintTabSheet = Add<TTabSheet>("PrintTabSheet", -1243);
    TTabSheet& tsGecmis = Add<TTabSheet>("tsGecmis", "Rapor Geçmişi");
    TKovBitButton& RaporBtn1 = Add<TKovBitButton>("RaporBtn1", "&Rapor");

protected:
    /// Checks the report's own controls, gathers their values, and calls `StartReport`.
    virtual void RaporBtn1Click() = 0;
    TRaporForm& StartReport(ReportWork work, std::function<void()> then = {});

    /// Adds a page of the report's own, after its earlier ones and before the common pages.
    void AddReportPage(TTabSheet& page);
    /// Offers the columns of a table or view on the restriction and sort pages, which are hidden without this. The
    /// captions go with the columns by position; a column with an empty caption, or beyond them, is not offered.
    /// `alias` is the table's name in the report's statement, where the bare column would be ambiguous.
    void OfferFields(const QString& table, const QList<Caption>& captions, const QString& alias = {});
    /// Adds single fields.
    void OfferFields(const QList<ReportField>& fields);
    /// Adds the fields that the company has defined in an extension table, whose `keys` equal `reportKeys`.
    void OfferUserFields(const QString& table, const QStringList& keys, const QStringList& reportKeys);
    /// The title of the pages, where the caption is not enough; the user may still change it.
    void SetReportTitle(const Caption& title);
    void SetLandscape(bool landscape);
    /// A frame of controls that drafts of earlier builds keep under `formerName`: their values come back to it.
    void KeepsFormerName(const QString& formerName, const QString& name);

    void FormShow() override;
    void DoFormReady() override;
    void DoFormLinkApplied(const QStringList& values) override;

private:
    /// `RaporBtn1Click`, whose server errors are told in the program's words, as those of the report that it starts.
    void TakeReport();
    void OfferTagField(const QString& view, const QString& alias);
    void UpdateControlStates();
    void ReadDraft(int draftId);
    void Refresh();

    Criteria criteria_;
    TKisitPage& kisit_;
    TSiralamaPage& siralama_;
    TOutputPage& output_;
    QPointer<QWidget> result_;
    int ownPages_ = 0;
    QList<std::pair<QString, QString>> formerNames_;
    TKovBitButton& btnOku = Add<TKovBitButton>("btnOku", "&Oku");
    TKovBitButton& btnSakla = Add<TKovBitButton>("btnSakla", "&Sakla");
    TKovBitButton& HelpBtn1 = Add<TKovBitButton>("HelpBtn1", "Taslak &Bilgisi");
    TKovBitButton& mniZamanlanmisGorevEkle = Add<TKovBitButton>("mniZamanlanmisGorevEkle", "&Zamanla");
    TKovBitButton& btnRefresh = Add<TKovBitButton>("btnRefresh", "&Yenile");
};

/// The captions `first` to `last` of the module's catalogue.
QList<Caption> MessageRange(int first, int last);

/// Those who keep a report's drafts and results.
struct CriteriaDraftService {
    static constexpr const char* kServiceName = "Rapor kısıtlarının saklanması";
    static constexpr int kChosenByUser = 0;
    static constexpr int kUsersDefault = -1;
    virtual ~CriteriaDraftService() = default;

    /// The window is being shown: the place to fill or hide its page of earlier results, which starts hidden.
    virtual void Attach(TOnSorguForm& form) = 0;
    virtual void OnSorguSakla(TOnSorguForm& form) = 0;
    /// Reads a draft by its number, or as one of the two constants says. False when the window was not filled.
    virtual bool OnSorguOku(TOnSorguForm& form, int draftId) = 0;
    virtual void ShowDraftInformation(TOnSorguForm& form) = 0;
    virtual void AddScheduledTask(TOnSorguForm& form) = 0;
};

} // namespace tavelmor
