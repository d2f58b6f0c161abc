/*
 * Runs the window in which a user prepares a report, from offering fields to opening the result. A
 * click, Run or a draft started by number leads through TakeReport to the report's own
 * RaporBtn1Click; StartReport then opens the result window through MoveRaporYapi and starts the
 * work. The restriction and sort pages are built on criteria_, so replacing it has to be followed
 * by Refresh. Drafts pass through SaveCriteriaState and RestoreCriteriaState as JSON, while
 * storing them is left to CriteriaDraftService.
 */
#include "reporting/parameters/report_form.h"

#include "core/db/sql.h"
#include "core/lib/exception_engine.h"
#include "core/lib/sql_text.h"
#include "core/session/session.h"
#include "platform/services.h"
#include "platform/turkish_text.h"
#include "reporting/parameters/output_page.h"
#include "reporting/parameters/restriction_page.h"
#include "reporting/parameters/sort_page.h"
#include "reporting/result/result_form.h"

namespace tavelmor {
namespace {

namespace msg {
constexpr Message Etiket{-5015};
constexpr Message RaporAlinamadi{14587};
} // namespace msg

constexpr int kMostKeyColumns = 6;

// The condition is never true, so the result has no rows but still tells the names and types of
// the columns.
DbRows ColumnsOf(const QString& table)
{
    return Select("SELECT * FROM " + table + " WHERE 1=2");
}

} // namespace

// Both ends are included and numbers only count upwards: -10 to -8 gives three captions, -8 to -10
// gives none. An empty list is not harmless, since FieldsOf takes it as no captions at all and
// offers each column under its own name.
QList<Caption> MessageRange(int first, int last)
{
    QList<Caption> captions;
    for (int number = first; number <= last; ++number)
        captions << Message(number);
    return captions;
}

// The pages are given criteria_ while they are built, so it must stay declared before them in the
// class.
TOnSorguForm::TOnSorguForm(const ProgramContext& context)
    : TFormChild(context),
      kisit_(Add<TKisitPage>("Kisitlar", criteria_)),
      siralama_(Add<TSiralamaPage>("SiraSahalari", criteria_)),
      output_(Add<TOutputPage>("Cikti", GetCaption()))
{
    Form{Row{
             Grow{Tabs{OnSorguPCont, Page{KisitTabSheet, kisit_}, Page{SiralamaTabSheet, siralama_},
                       Page{tsOlcek, output_.ScaleGrid()}, Page{PrintTabSheet, output_}, Page{tsGecmis}}},
             Column{RaporBtn1, btnOku, btnSakla, HelpBtn1, mniZamanlanmisGorevEkle, btnRefresh, Stretch{}},
         }}
        .AttachTo(*this);
    // OfferFields brings back the first two; the page of earlier results waits for the draft
    // service.
    for (TTabSheet* page : {&KisitTabSheet, &SiralamaTabSheet, &tsGecmis})
        page->SetVisible(false);
    // A report of many pages, as the checks that each have one, keeps all their tabs in sight.
    OnSorguPCont.SetMultiLine(true);
    for (const auto& [button, icon] : {std::pair{&RaporBtn1, "media-playback-start"},
                                       {&btnOku, "document-open"},
                                       {&btnSakla, "document-save"},
                                       {&HelpBtn1, "document-properties"},
                                       {&mniZamanlanmisGorevEkle, "chronometer"},
                                       {&btnRefresh, "view-refresh"}}) {
        button->setIcon(QIcon::fromTheme(icon));
        button->setMinimumWidth(WidthOfCharacters(*button, 18));
    }
    mniZamanlanmisGorevEkle.SetHint("Zamanlanmış Görevlere Ekle");

    // The service is looked up at the click and not here, so the window can be built without one.
    // The buttons are set again afterwards because a command may change the draft number that they
    // depend on.
    const auto onDrafts = [this](TKovBitButton& button, void (CriteriaDraftService::*command)(TOnSorguForm&)) {
        button.OnClick += [this, command] {
            (RequireService<CriteriaDraftService>().*command)(*this);
            UpdateControlStates();
        };
    };
    onDrafts(btnSakla, &CriteriaDraftService::OnSorguSakla);
    onDrafts(HelpBtn1, &CriteriaDraftService::ShowDraftInformation);
    onDrafts(mniZamanlanmisGorevEkle, &CriteriaDraftService::AddScheduledTask);
    btnOku.OnClick += [this] { ReadDraft(CriteriaDraftService::kChosenByUser); };
    RaporBtn1.OnClick += [this] { TakeReport(); };
    // Starts over by opening the same program anew; this window closes only when that succeeded,
    // so a failure does not leave the user with nothing.
    btnRefresh.OnClick += [this] {
        if (OpenProgram(KovPrgNo(), KovMdlNo()))
            Close();
    };
    kisit_.OnChange += [this] { UpdateControlStates(); };
    OnSorguPCont.OnChange += [this] { UpdateControlStates(); };
    // A restriction that is still being edited holds the user on its page.
    OnSorguPCont.OnChanging += [this](bool& allow) { allow = !kisit_.IsEditing(); };
}

void TOnSorguForm::FormShow()
{
    TFormChild::FormShow();
    // Going from the last page to the first leaves the first visible one active, whichever pages
    // the report added or left hidden.
    for (int index = OnSorguPCont.PageCount(); index-- > 0;) {
        if (OnSorguPCont.PageAt(index)->Visible())
            OnSorguPCont.SetActivePage(*OnSorguPCont.PageAt(index));
    }
    // Drafts are optional here, so a missing service is passed over.
    if (auto* drafts = FindService<CriteriaDraftService>())
        drafts->Attach(*this);
    Refresh();
}

void TOnSorguForm::DoFormReady()
{
    TFormChild::DoFormReady();
    if (FindService<CriteriaDraftService>() && !ReportUnqId().isEmpty())
        ReadDraft(CriteriaDraftService::kUsersDefault);
}

void TOnSorguForm::DoFormLinkApplied(const QStringList& values)
{
    TFormChild::DoFormLinkApplied(values);
    // Each value has the form name=value: "XHizliErisimTaslakID=12" reads draft 12. A text that is
    // no number becomes 0, which is kChosenByUser.
    for (const QString& value : values) {
        if (SameText(value.section('=', 0, 0), "XHizliErisimTaslakID"))
            ReadDraft(value.section('=', 1).toInt());
    }
}

void TOnSorguForm::AddReportPage(TTabSheet& page)
{
    // The count of the report's own pages is also the position of the next one, which keeps them
    // in the order of the calls and ahead of the common pages.
    OnSorguPCont.AddPage(page, ownPages_++);
}

void TOnSorguForm::OfferFields(const QString& table, const QList<Caption>& captions, const QString& alias)
{
    OfferFields(FieldsOf(table, {}, captions, alias));
    OfferTagField(table, alias);
}

void TOnSorguForm::OfferFields(const QList<ReportField>& fields)
{
    // Fields add up over several calls, and any call shows both pages, even with an empty list.
    criteria_.fields += fields;
    KisitTabSheet.SetVisible(true);
    SiralamaTabSheet.SetVisible(true);
}

void TOnSorguForm::OfferUserFields(const QString& table, const QStringList& keys, const QStringList& reportKeys)
{
    QStringList join;
    // The two lists go together by position, so reportKeys must be at least as long as keys. Table
    // T with key K and report key R.ID gives "T.K = R.ID".
    for (qsizetype index = 0; index < keys.size(); ++index)
        join << table + '.' + keys[index] + " = " + reportKeys[index];
    const DbRows empty = ColumnsOf(table);
    for (const DbRow& row : Select(R"(SELECT YAT.ALANADI, YA.BASLIK FROM URTYENIALANTABLO YAT
                                      JOIN URTYENIALAN YA ON YA.TIP = YAT.TIP AND YA.ALANADI = YAT.ALANADI
                                      WHERE YAT.TABLOADI = :tablo ORDER BY YAT.ALANADI)",
                                   {{"tablo", table}})) {
        const int index = empty.Columns().IndexOf(row["ALANADI"].AsString());
        // A definition whose column the table does not have is skipped, and so are the keys, which
        // only serve to join.
        if (index < 0 || keys.contains(empty.Columns()[index].Name, Qt::CaseInsensitive))
            continue;
        const DbColumn& column = empty.Columns()[index];
        // The value is a subquery within the report's own statement, so the report needs no join
        // for it. The keys must single out one row, as such a subquery may not return more.
        const QString value = QString("(SELECT %1 FROM %2 WHERE %3)").arg(column.Name, table, join.join(" AND "));
        OfferFields({{row["BASLIK"].AsString(), value, column.DataType, table, column.Name}});
    }
}

/// Offered where the view's records can be tagged; its SQL is the key under which a tag knows a record.
void TOnSorguForm::OfferTagField(const QString& view, const QString& alias)
{
    // Payroll records are not tagged.
    if (Session().GetUrunTipi() == ptPayroll)
        return;
    const DbRow mapping =
        SelectRow("SELECT * FROM HASHTAGTABLEVIEW_MAPPING WHERE UPPER(VIEWNAME) = :view", {{"view", AsciiUpper(view)}});
    const DbRows empty = ColumnsOf(view);
    QStringList key;
    // The key ends at the first entry that names no column of the view: with COLUMN1 and COLUMN2
    // filled and COLUMN3 not, it has two parts. Without a mapping the loop does not run and no tag
    // field is offered.
    for (int number = 1; mapping && number <= kMostKeyColumns; ++number) {
        const int index = empty.Columns().IndexOf(mapping["COLUMN" + QString::number(number)].AsString());
        if (index < 0)
            break;
        key << CastToVarcharSQL((alias.isEmpty() ? "" : alias + '.') + empty.Columns()[index].Name);
    }
    // The separator keeps keys of several parts distinct: 1 and 23 would otherwise join to the
    // same text as 12 and 3.
    const QString separator = GetStrConcatOp() + SQLQuotedStr("#$$#") + GetStrConcatOp();
    if (!key.isEmpty())
        OfferFields(
            {{.caption = msg::Etiket.Text(), .sql = key.join(separator), .table = AsciiUpper(view), .isTag = true}});
}

void TOnSorguForm::SetReportTitle(const Caption& title)
{
    output_.Baslik.SetText(title.Text());
}

void TOnSorguForm::SetLandscape(bool landscape)
{
    // True becomes index 1, which MoveTo reads as landscape.
    output_.LandScape.SetItemIndex(landscape);
}

void TOnSorguForm::KeepsFormerName(const QString& formerName, const QString& name)
{
    // The pair works both ways: saving copies values to the former name, and restoring brings them
    // back to the present one.
    formerNames_.append({formerName, name});
}

void TOnSorguForm::UpdateControlStates()
{
    // While a restriction is being edited, running, reading, saving, scheduling and refreshing are
    // all off. Saving also needs complete criteria and, by way of btnOku, a report identity.
    const bool free = !kisit_.IsEditing();
    const bool complete = free && criteria_.IsComplete();
    RaporBtn1.SetEnabled(complete && OnSorguPCont.ActivePage() != &tsGecmis);
    btnOku.SetEnabled(free && !ReportUnqId().isEmpty());
    btnSakla.SetEnabled(complete && btnOku.Enabled());
    mniZamanlanmisGorevEkle.SetEnabled(btnSakla.Enabled());
    // Without a draft the number is -1, and there is nothing to tell about.
    HelpBtn1.SetEnabled(ReportIncKeyNo >= 1);
    btnRefresh.SetEnabled(free);
}

void TOnSorguForm::Refresh()
{
    kisit_.Refresh();
    siralama_.Refresh();
}

const QString& TOnSorguForm::ReportUnqId() const
{
    return Context().reportId;
}

QString TOnSorguForm::GetSettingsName() const
{
    // The report's identity keeps the settings of reports that share a program apart.
    return TFormChild::GetSettingsName() + '_' + ReportUnqId();
}

const Criteria& TOnSorguForm::GetCriteria() const
{
    return criteria_;
}

void TOnSorguForm::SetCriteria(const Criteria& criteria)
{
    criteria_ = criteria;
    Refresh();
}

QJsonObject TOnSorguForm::SaveCriteriaState() const
{
    // The two pages are left out because their state is kept under "criteria" and "groups", and
    // the file boxes because they go under "files", where they can be withheld from other users.
    QJsonObject controls = GetFormKontrolVerisi(
        QStringList{kisit_.Name(), siralama_.Name(), "PdfPassWordEdit", "dbpassword", "OncekiSirketSifre"} +
        TOutputPage::FileControls());
    // A station of an earlier build reads a renamed frame's values by its former name only: the draft keeps both.
    for (const auto& [former, name] : formerNames_) {
        // With the former name Old and the present name New, "New.Edit" is copied to "Old.Edit"
        // and stays as well. The list from keys() is a copy, so inserting does not disturb the
        // loop.
        for (const QString& key : controls.keys()) {
            if (key.startsWith(name + u'.', Qt::CaseInsensitive))
                controls.insert(former + key.mid(name.size()), controls.value(key));
        }
    }
    return {{"controls", controls},
            {"files", output_.SaveFiles()},
            {"criteria", criteria_.ToJson()},
            {"groups", siralama_.SaveOptions()},
            {"scales", output_.SaveScales()}};
}

QJsonObject TOnSorguForm::FilesOf(const QJsonObject& state)
{
    if (state.contains("files"))
        return state["files"].toObject();
    // Drafts of earlier builds kept the files among the other controls.
    QJsonObject files;
    const QJsonObject controls = state["controls"].toObject();
    for (const QString& key : controls.keys()) {
        // Only the part after the last dot counts, so "Cikti.PdfDosya" is found as PdfDosya
        // whatever frame it was kept in.
        if (const QString name = key.section(u'.', -1);
            TOutputPage::FileControls().contains(name) && !SameText(controls[key].toString(), ""))
            files[name] = controls[key];
    }
    return files;
}

void TOnSorguForm::RestoreCriteriaState(const QJsonObject& state, bool withFiles)
{
    criteria_.FromJson(state["criteria"].toObject());
    const QJsonObject files = FilesOf(state);
    QJsonObject controls = state["controls"].toObject();
    // File names are taken out of the controls in every case. Otherwise an older draft would bring
    // them back this way even when withFiles is false.
    for (const QString& key : controls.keys()) {
        if (TOutputPage::FileControls().contains(key.section(u'.', -1)))
            controls.remove(key);
    }
    for (const auto& [former, name] : formerNames_) {
        for (const QString& key : controls.keys()) {
            if (!key.startsWith(former + u'.', Qt::CaseInsensitive))
                continue;
            // When a draft holds both names, the value under the present one wins; the former key
            // is dropped either way.
            if (const QString renamed = name + key.mid(former.size()); !controls.contains(renamed))
                controls.insert(renamed, controls.value(key));
            controls.remove(key);
        }
    }
    SetFormKontrolVerisi(controls);
    // Without the files, the boxes are reset to the present user's folder and do not keep what
    // they held before.
    output_.RestoreFiles(withFiles ? files : QJsonObject());
    Refresh();
    // The groups follow Refresh, once the sort page has taken up the restored criteria.
    siralama_.RestoreOptions(state["groups"].toObject());
    output_.RestoreScales(state["scales"].toArray());
}

void TOnSorguForm::ReadDraft(int draftId)
{
    RequireService<CriteriaDraftService>().OnSorguOku(*this, draftId);
    UpdateControlStates();
}

void TOnSorguForm::Run()
{
    // A value still being typed is committed first, and the report does not run if that is
    // refused.
    if (CommitActiveControl())
        TakeReport();
}

void TOnSorguForm::TakeReport()
{
    // The report's own checks, before its result window opens, read the books as the report does: the server's words
    // may quote what they read, and are folded away as the report's are.
    try {
        RaporBtn1Click();
    } catch (...) {
        // The error is reworded but still leaves this method, so the caller of Run learns that the
        // report failed.
        std::rethrow_exception(InProgramWords(msg::RaporAlinamadi, std::current_exception()));
    }
}

IReportResult* TOnSorguForm::RaporTaslagiBaslat(int draftId)
{
    // Cleared first, so that a draft that was not read, or a run that opened no window, returns
    // null and not the result of an earlier run.
    result_ = nullptr;
    if (RequireService<CriteriaDraftService>().OnSorguOku(*this, draftId))
        Run();
    return ActiveRaporForm();
}

TRaporForm* TOnSorguForm::ActiveRaporForm() const
{
    // The pointer empties itself when the user closes the result window, and the cast then gives
    // null.
    return dynamic_cast<TRaporForm*>(result_.data());
}

// Opens the result window, fills it from the sort and output pages, then resets the choices. A
// report must therefore gather its restrictions before it calls this or StartReport: afterwards
// GetCriteria holds only the offered fields.
TRaporForm& TOnSorguForm::MoveRaporYapi()
{
    // The result outlives this window, so it is not its owner.
    auto& result = OpenWindow<TRaporForm>(
        {.module = KovMdlNo(), .program = KovPrgNo(), .caption = GetCaption(), .reportId = ReportUnqId()});
    result_ = &result;
    result.RapForDataSiraNo = ReportIncKeyNo;
    siralama_.MoveTo(result.Report.Layout);
    output_.MoveTo(result);

    // The next run starts afresh, unless a draft is read.
    SetCriteria({.fields = criteria_.fields});
    // Only the scales are reset on the output page; its title, files and other controls keep their
    // values for the next run.
    output_.RestoreScales({});
    return result;
}

TRaporForm& TOnSorguForm::StartReport(ReportWork work, std::function<void()> then)
{
    TRaporForm& result = MoveRaporYapi();
    // A page length that the run refused is mended where it is typed.
    result.OnFailed += [window = QPointer<QWidget>(this), this](const std::exception_ptr& error) {
        // Rethrowing is the way to tell the type of a stored exception. Errors other than a page
        // that is too short need nothing from this window.
        try {
            std::rethrow_exception(error);
        } catch (const EPageTooShort&) {
            if (window)
                output_.ShowPageLength();
        } catch (...) {
        }
    };
    // The handler is attached before the work starts, so that an early failure reaches it too.
    RunReport(result, std::move(work), std::move(then));
    return result;
}

} // namespace tavelmor
