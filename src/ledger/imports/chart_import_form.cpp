// Adds accounts to the chart from a text file of fixed-width lines, and lists those it added.

#include "core/db/sql.h"
#include "core/session/modules.h"
#include "core/session/session.h"
#include "ledger/imports/chart_text_import.h"
#include "ledger/imports/text_import_form.h"
#include "ledger/reports/accounting_report_form.h"
#include "platform/clock.h"
#include "platform/formats.h"
#include "ui/forms/branch_selector.h"
#include "ui/forms/form_registry.h"
#include "ui/links/link_action.h"

namespace tavelmor {

namespace {

namespace msg {
constexpr Message RaporHazirlaniyor{1027};
constexpr Message RaporTamamlandi{1028};
constexpr Message HesapKodu{1100};
constexpr Message HesapAdi{1102};
constexpr Message AktarimDurduruldu{1713};
constexpr Message IsletmeKodu{1808, nmCari};
constexpr Message SubeKodu{1809, nmCari};
} // namespace msg

// Counted from one, as the error messages count, so the loop starts at index 3. Of the lines
// before it only the second is read, for the name of the import.
constexpr int kFirstAccountLine = 4;
// The program number that the list runs under, in place of the import's own.
constexpr int kListProgram = 35;

/// The accounts that an import added, with their names, in the order of the file.
void WriteAddedAccounts(const QStringList& codes, ReportWriter& report)
{
    report.SetColumns({TextColumn(msg::HesapKodu).Linked(ActMuplan), TextColumn(msg::HesapAdi)});
    report.Titles();
    // One query fetches the names of all the codes. It promises no order, so the rows are kept by
    // code and the loop below follows the order of the file.
    QHash<QString, QString> names;
    for (const DbRow& row :
         Select("SELECT HESAP_KODU, HS_ADI FROM TBLMUPLAN WHERE HESAP_KODU IN (:kodlar)", {{"kodlar", codes}}))
        names.insert(row[0].AsString(), row[1].AsString());
    for (const QString& code : codes) {
        // An account that is no longer in the chart, for example one deleted since the import, is
        // left out of the list.
        if (!names.contains(code))
            continue;
        report.SetStatus(FormatTime(TimeOfDay()) + " " + msg::RaporHazirlaniyor.Text() + " " + code);
        report.Detail({code, names[code]});
    }
    report.SetStatus(msg::RaporTamamlandi);
}

} // namespace

/// The list of the accounts that an import added.
class TfrmMuPlanAktarR : public TTavOnSorguFrm {
public:
    // The codes are taken by value, so the form keeps a list of its own.
    TfrmMuPlanAktarR(const ProgramContext& context, QStringList inserted)
        : TTavOnSorguFrm(context), inserted_(std::move(inserted))
    {
        SetCaption("Hesap Planı Aktarım Listesi");
        SetReportTitle("Hesap Planı Aktarım Listesi");
        // The list is of the accounts just added, wherever they belong.
        SubeDahil.SetVisible(false);
        LayOutCriteria({});
    }

private:
    /// There is nothing to choose but the output.
    void FormShow() override
    {
        // The base class sets up its pages first; hiding the criteria and turning to the output
        // page come after it, so that they have the last word.
        TTavOnSorguFrm::FormShow();
        TabGenelKst.SetVisible(false);
        OnSorguPCont.SetActivePage(PrintTabSheet);
    }

    void RaporBtn1Click() override
    {
        // The codes are copied into the closure, because the form closes on the next line and the
        // report must not depend on it.
        StartReport([codes = inserted_](ReportWriter& report) { WriteAddedAccounts(codes, report); });
        Close(ModalResult::Ok);
    }

    QStringList inserted_;
};

// Asks for the file and for the unit and branch that will own the accounts, then imports line by
// line. ParseChartLine checks a line by itself and InsertImportedAccount checks it against the
// chart and writes it. The codes added go into the caller's list, and the faults are gathered
// until the last line has been read.
class TfrmMuPlanAktar : public TTextImportForm {
public:
    TfrmMuPlanAktar(const ProgramContext& context, QStringList& inserted)
        : TTextImportForm(context, {.keyword = "PLAN", .errorFile = "MUPLANAKTAR.ERR"}), FInserted(inserted)
    {
        SetCaption("Hesap Planı Aktarımı");
        LayOut({Field{msg::IsletmeKodu, IslKodu, NRIslKodu, IslKoduAck, IsletmelerdeOrtakBtn},
                Field{msg::SubeKodu, SubeKodu, NRSubeKodu, SubeKoduAck, SubelerdeOrtakBtn}});
        // Their captions say what the buttons do: the picture alone does not.
        IsletmelerdeOrtakBtn.SetShowCaption(true);
        SubelerdeOrtakBtn.SetShowCaption(true);
        IslKodu.OnExit += [this] { IslKoduExit(); };
        SubeKodu.OnExit += [this] { SubeKoduExit(); };
        IsletmelerdeOrtakBtn.OnClick += [this] { MakeCommonToUnits(); };
        // Only the branch becomes common here; the unit stays as chosen, unlike with the button
        // for units.
        SubelerdeOrtakBtn.OnClick += [this] {
            SubeKodu.SetText(QString::number(CommonOwner));
            SubeKoduAck.SetText(CommonOwnerName());
        };
        IslKodu.SetText(QString::number(Session().Isletme_Kodu));
        SubeKodu.SetText(QString::number(Session().GetSubeKodu()));
        // The unit goes first: the branch is looked up within it, and a common unit makes the
        // branch common too.
        IslKoduExit();
        SubeKoduExit();
    }

private:
    // The arguments can only narrow what the session allows. Even with true for both, the unit's
    // controls stay off without HoldingMi() and the branch's without MerkezMi.
    void SetScopeControls(bool unitEnabled, bool branchEnabled)
    {
        unitEnabled = unitEnabled && Session().HoldingMi();
        branchEnabled = branchEnabled && Session().MerkezMi;
        for (Control* part : std::initializer_list<Control*>{&IslKodu, &NRIslKodu, &IsletmelerdeOrtakBtn})
            part->SetEnabled(unitEnabled);
        for (Control* part : std::initializer_list<Control*>{&SubeKodu, &NRSubeKodu, &SubelerdeOrtakBtn})
            part->SetEnabled(branchEnabled);
    }

    // toInt gives 0 for an empty or non-numeric text, so such an entry is treated as unit 0.
    int Unit() const { return IslKodu.Text().trimmed().toInt(); }
    int Branch() const { return SubeKodu.Text().trimmed().toInt(); }

    // An account common to all units has no single branch, so the branch becomes common as well
    // and its controls are locked. The unit's controls stay open as far as the session allows,
    // which is the way back: leaving the edit with another unit unlocks the branch.
    void MakeCommonToUnits()
    {
        IslKodu.SetText(QString::number(CommonOwner));
        SubeKodu.SetText(QString::number(CommonOwner));
        IslKoduAck.SetText(CommonOwnerName());
        SubeKoduAck.SetText(CommonOwnerName());
        SetScopeControls(true, false);
    }

    void IslKoduExit()
    {
        // Writes the number back in plain form, so that " 07" becomes "7".
        IslKodu.SetText(QString::number(Unit()));
        if (Unit() == CommonOwner)
            return MakeCommonToUnits();
        // Lifts the lock that a common unit put on the branch. It also comes before the test of
        // Enabled() below, which decides whether an unknown unit can take the focus back.
        SetScopeControls(true, true);
        if (const std::optional<QString> name = UnitName(Unit()))
            IslKoduAck.SetText(*name);
        else if (IslKodu.Enabled())
            IslKodu.SetFocus();
    }

    void SubeKoduExit()
    {
        SubeKodu.SetText(QString::number(Branch()));
        if (Branch() == CommonOwner)
            return SubeKoduAck.SetText(CommonOwnerName());
        // The same branch code can be known in one unit and unknown in another. A user who is
        // already returning to the unit edit is therefore not pulled back here, since the unit may
        // be what needs changing.
        if (const std::optional<QString> name = BranchName(Unit(), Branch()))
            SubeKoduAck.SetText(*name);
        else if (SubeKodu.Enabled() && ActiveControl() != &IslKodu)
            SubeKodu.SetFocus();
    }

    LookupRequest UnitLookup() const
    {
        QString restriction = "AKTIF = 'E' AND ISLETME_KODU <> -1";
        Params values;
        // Without HoldingMi() the lookup offers the session's own unit alone.
        if (!Session().HoldingMi()) {
            restriction += " AND ISLETME_KODU = :isletme";
            values = {{"isletme", Session().Isletme_Kodu}};
        }
        return UnitLookupRequest(restriction, values);
    }

    LookupRequest BranchLookup() const
    {
        QString restriction = "AKTIF = 'E' AND SUBE_KODU <> -1";
        Params values;
        // This condition and the next are independent, so the values are appended: the query may
        // take either, both or neither.
        if (!Session().HoldingMi() && !Session().MerkezMi) {
            restriction += " AND SUBE_KODU = :sube";
            values << Param{"sube", Session().GetSubeKodu()};
        }
        // The text is tested rather than Unit(), which would turn an empty edit into unit 0 and
        // restrict the list to it.
        if (!IslKodu.Text().trimmed().isEmpty()) {
            restriction += " AND ISLETME_KODU = :isletme";
            values << Param{"isletme", Unit()};
        }
        return BranchLookupRequest(restriction, values);
    }

    void OkbtnClick() override
    {
        if (!CheckFileName())
            return;
        // Leaving an edit does not guarantee a known code, so both are checked again before the
        // file is read. The common owner is exempt, as it is not looked up by name.
        if (Unit() != CommonOwner && !UnitName(Unit())) {
            IslKodu.SetFocus();
            return;
        }
        // Also catches a branch that was valid until the unit was changed, because leaving the
        // unit edit does not look at the branch again.
        if (Branch() != CommonOwner && !BranchName(Unit(), Branch())) {
            SubeKodu.SetFocus();
            return;
        }
        const std::optional<QStringList> lines = LoadFile();
        if (!lines)
            return;
        // value() gives an empty text when the file has no second line, where indexing would be
        // out of bounds.
        const QString importName = lines->value(1).trimmed();
        // Fixed once for the run, so that every account of the file gets the same owner.
        const ChartOwner owner{Unit(), Branch()};
        Run(
            importName,
            [this, lines = *lines, owner, importName] {
                QStringList errors;
                for (int index = kFirstAccountLine - 1; index < lines.size(); ++index) {
                    // Asked between accounts, so that a stop does not fall between the checking
                    // and the writing of one.
                    StopIfCancelled();
                    const std::optional<MuPlanRec> account = ParseChartLine(lines[index], index + 1, errors);
                    if (!account)
                        continue;
                    Progress("Aktarılan hesap: " + account->HesapKodu);
                    // False means either a fault, now in errors, or an account that the chart
                    // already has, which is passed over silently. Neither goes into the list of
                    // added accounts.
                    if (InsertImportedAccount(*account, owner, importName, index + 1, errors))
                        FInserted << account->HesapKodu;
                }
                // Raised after the last line, so the user sees the faults of the whole file at
                // once. The accounts written before stay in the chart.
                if (!errors.isEmpty())
                    RaiseErrors(errors);
            },
            [this] { Close(ModalResult::Ok); });
    }

    /// Each account is written on its own, so those added before the stop stay.
    Caption CancelledMessage() const override { return msg::AktarimDurduruldu.Format(int(FInserted.size())); }

    // Belongs to the caller and has to outlive the form.
    QStringList& FInserted;
    TKovEdit& IslKodu = Add<TKovEdit>("IslKodu", {.TypeOfField = taInteger, .MaxLength = 7, .Width = 7});
    TRehberBtn& NRIslKodu = Add<TRehberBtn>("NRIslKodu", IslKodu, [this] { return UnitLookup(); });
    TKovEdit& IslKoduAck = Add<TKovEdit>("IslKoduAck", {.Width = 28, .ReadOnly = true});
    TKovSpeedButton& IsletmelerdeOrtakBtn =
        Add<TKovSpeedButton>("IsletmelerdeOrtakBtn", "İşletmelerde Ortak", nbtnSelectAll);
    TKovEdit& SubeKodu = Add<TKovEdit>("SubeKodu", {.TypeOfField = taInteger, .MaxLength = 7, .Width = 7});
    // The request is built when the lookup is used, so it follows the unit that stands in the edit
    // at that moment.
    TRehberBtn& NRSubeKodu = Add<TRehberBtn>("NRSubeKodu", SubeKodu, [this] { return BranchLookup(); });
    TKovEdit& SubeKoduAck = Add<TKovEdit>("SubeKoduAck", {.Width = 28, .ReadOnly = true});
    TKovSpeedButton& SubelerdeOrtakBtn = Add<TKovSpeedButton>("SubelerdeOrtakBtn", "Şubelerde Ortak", nbtnSelectAll);
};

namespace {

/// The import, and when it added accounts without a fault, their list.
void ImportChart(const ProgramContext& context)
{
    // Declared before the form that refers to it, and so destroyed after it.
    QStringList inserted;
    TfrmMuPlanAktar import(context, inserted);
    if (import.ShowModal() != ModalResult::Ok || inserted.isEmpty())
        return;
    // The context is copied because only the list is to run under the other program number.
    ProgramContext list = context;
    list.program = kListProgram;
    TfrmMuPlanAktarR(list, inserted).ShowModal();
}

} // namespace

REGISTER_PROGRAM(ChartTextImport, ImportChart);

} // namespace tavelmor
