// The electronic control: the checks to run, and a page of options for each.

#include "core/db/list_condition.h"
#include "core/db/sql.h"
#include "core/lib/date_helpers.h"
#include "core/lib/lookup.h"
#include "core/lib/parameter_cache.h"
#include "core/lib/rights.h"
#include "core/lib/version.h"
#include "core/session/modules.h"
#include "core/session/session.h"
#include "ledger/controls/account_tree.h"
#include "ledger/controls/electronic_control.h"
#include "ledger/reports/accounting_report_form.h"
#include "platform/clock.h"
#include "platform/dates.h"
#include "platform/message_box.h"
#include "platform/table/list_source.h"
#include "platform/table/table_view.h"
#include "ui/controls/focus_on_page.h"
#include "ui/controls/link_label.h"
#include "ui/controls/lookup_button.h"
#include "ui/grid/grid_box.h"
#include "ui/links/form_link.h"

namespace tavelmor {

namespace {
namespace msg {
constexpr Message KontrolSecilmedi{3040};
constexpr Message KontrolYetkisiYok{14256};
// This message and the next are formatted with the entry that was refused, so that the user sees
// which register or month of a longer list is amiss.
constexpr Message KasaDenetlenmiyor{15112};
constexpr Message AyYilDegil{15113};
constexpr Message EDefterAylari{3058};
} // namespace msg

/// The days of a check's page: leaving one puts the other right where they cross.
struct DateRange {
    // The struct holds references to the window's fields, so a copy of it still works on the same
    // two controls.
    TDateEdit& first;
    TDateEdit& last;

    void Prepare() const
    {
        // The days start as the whole month of the date worked out from the company's year and
        // today. A result of 15.02.2024 gives 01.02.2024 to 29.02.2024.
        const QDate today = SirketYiliTarihi(Session().GetSirketYili(), Today());
        first.SetValue(QDate(today.year(), today.month(), 1));
        last.SetValue(LastDayOfMonth(today));
        // Both handlers keep this object's address, so it must not move once prepared: a vector
        // that holds it may not grow or be refilled afterwards. The field being left takes the
        // other's day. With 10.03 to 05.03, leaving the first sets it to 05.03, while leaving the
        // last sets that to 10.03. With an empty field on either side nothing is changed.
        first.OnExit += [this] {
            if (first.AsDate().isValid() && last.AsDate().isValid() && first.AsDate() > last.AsDate())
                first.SetValue(last.AsDate());
        };
        last.OnExit += [this] {
            if (first.AsDate().isValid() && last.AsDate().isValid() && last.AsDate() < first.AsDate())
                last.SetValue(first.AsDate());
        };
    }

    /// A check over no days would find nothing and report that as clean: its run waits at the empty field.
    void Require() const
    {
        // The first field is looked at before the last, so with both empty the run stops at the
        // first.
        if (!first.AsDate().isValid())
            AbortAt(first);
        if (!last.AsDate().isValid())
            AbortAt(last);
    }
};

// Only the exact value "E" counts as in use. An empty column or another letter reads as not used.
bool Uses(TKovModulPrm parameters, const char* column)
{
    return OpenCachedQuery(parameters)[column].AsString() == "E";
}

/// A check runs only from a box that the user may tick: a draft that another user saved may hold a box ticked that
/// the window keeps disabled for want of the check's right.
bool Chosen(const TKovCheckBox& box)
{
    return box.Enabled() && box.Checked();
}

} // namespace

// The window gathers the choices for a run of the electronic control and hands them over as one
// TReportParams. The constructor builds a page for each check that has options, hides it until the
// check's box is ticked, and disables what the user's rights or the company's settings rule out.
// On the report button, RaporBtn1Click turns the ticked boxes and their pages into parameters,
// refuses bad entries at their field, and starts the report. A check whose optional parameters
// stay unset is left out of the run.
class TfrmElektronikKontrol : public TTavOnSorguFrm {
public:
    explicit TfrmElektronikKontrol(const ProgramContext& context) : TTavOnSorguFrm(context)
    {
        SetCaption("Elektronik Kontrol Raporu");
        SetReportTitle("Elektronik Kontrol Raporu");
        // Room for the account grid's columns, whose page is hidden while the window takes its size.
        SetDesignedSize(104, 0);
        // The boxes stand in the order of TReport, which is the order in which the checks run.
        LayOutCriteria({chkEDocStatusReport, chkELedgerConnectionReport, chkSequentialNumberReport,
                        chkContraAccountControl, chkRejectionInvoiceControl, chkCashBalanceControl,
                        chkUserDefinedControl, chkOutlierDetection});
        // The box is never shown by this window, yet its state is still what the outlier
        // parameters pass on.
        SubeDahil.SetVisible(false);
        // The loop goes by reference because the click handler below keeps a reference to the
        // check. A copy made for each pass would be gone by the time the user clicks.
        for (const Check& check : checks_) {
            // The outlier check's page comes last, as its box does.
            if (&check.page != &tsOutlierCorrection)
                AddReportPage(check.page);
            LayoutItems boxes;
            for (QWidget* box : check.boxes)
                boxes.push_back(*box);
            Form{Row{Field{"Kontrol Tarih Aralığı", check.dates.first}, check.dates.last, Stretch{}}, Column{boxes},
                 Stretch{}}
                .AttachTo(check.page);
            check.dates.Prepare();
            check.page.SetVisible(false);
            // The box depends on the user's query right for the check's own program number, 306
            // for the first entry of checks_. Chosen relies on this state again when the run
            // starts.
            check.box.SetEnabled(HakVeTarihKilidiKontrol(nmTavelmor, check.program, Access::Query, {}, false));
            check.box.OnClick += [&check] { check.page.SetVisible(check.box.Checked()); };
        }
        // The places follow TEDocType, since the loop below uses the kind itself as the index: 0
        // is the e-invoice, 3 the e-producer document. A new kind needs its entry here at the same
        // place.
        const std::array<bool, 4> uses{Uses(PRM_EFAT, "EFATENTEG"), Uses(PRM_EARSIV, "EARSIVENTEG"),
                                       Uses(PRM_EFAT, "IRSALIYE"), Uses(PRM_EMUSTAHSIL, "EMUSTENTEG")};
        for (const Check& check : checks_) {
            // The bound is the number of kinds, not of boxes: the outlier check has two boxes but
            // no kinds, so its boxes are passed over here and enabled further down.
            for (size_t index = 0; index < check.kinds.size(); ++index) {
                auto* box = static_cast<TKovCheckBox*>(check.boxes[index]);
                // The kind is looked up in the check's own table because the box's place does not
                // give it. In the e-ledger connection check the third box, at index 2, is the
                // e-producer document, whose kind is 3, as that check offers no e-dispatch.
                const bool used = uses[check.kinds[index]];
                // A kind that the company does not use is both disabled and unticked. Params looks
                // at the tick alone, so disabling it would not keep it out of the run.
                box->SetEnabled(used);
                box->SetChecked(used);
            }
        }
        chkOutlierProjectCodeControl.SetEnabled(Session().ProjeUygulamasi);
        chkOutlierRefCodeControl.SetEnabled(Uses(PRM_TAVELMOR, "REF"));
        chkUserDefinedControl.SetVisible(IsVersionAtLeast(9, 0, 50));
        chkUserDefinedControl.SetEnabled(HakVeTarihKilidiKontrol(nmTavelmor, 317, Access::Query, {}, false));
        // The outlier service serves the commercial line only.
        if (!IsVersion957Line0())
            chkOutlierDetection.SetEnabled(false);
        // The pages follow the boxes of the general page.
        PrepareContraAccounts();
        // The order of these calls matters, as each one adds its own page: after the three
        // e-document pages come the contra accounts, the rejected invoices and the cash balance.
        PrepareRejectedInvoices();
        PrepareCashBalance();
        AddReportPage(tsOutlierCorrection);
    }

private:
    /// The chart is read when the page is first shown, and choices and swapped working types stay while the window
    /// is open.
    void PrepareContraAccounts()
    {
        AddReportPage(tsContraAccountControl);
        Form{Row{Field{"Kontrol Tarih Aralığı", contraDates_.first}, contraDates_.last, Stretch{}},
             Add<TLabel>("lblKontrolHesap", "Kontrol Edilecek Hesap Seçimi"), cxKontrolHesapView}
            .AttachTo(tsContraAccountControl);
        contraDates_.Prepare();
        tsContraAccountControl.SetVisible(false);
        chkContraAccountControl.SetVisible(IsVersionAtLeast(9, 0, 43));
        chkContraAccountControl.SetEnabled(HakVeTarihKilidiKontrol(nmTavelmor, 310, Access::Query, {}, false));
        // Ticking the box fills the grid before its page appears, so no account is read for a user
        // who leaves this check alone. Unticking only hides the page.
        chkContraAccountControl.OnClick += [this] {
            if (chkContraAccountControl.Checked()) {
                accounts_.PrepareAccountData();
                shownAccounts_ = accounts_.AccountDataList();
                cxKontrolHesapView.Reload();
            }
            tsContraAccountControl.SetVisible(chkContraAccountControl.Checked());
        };
        using Data = TBaseAccountData*;
        // The double-click handler below knows the working type by its place, 4, counted from 0 at
        // Secim. A column put in or moved here changes that number. Only the first column has a
        // setter, so it is the only one the user can edit.
        BindList(cxKontrolHesapView, shownAccounts_,
                 {{[](const Data& account) { return Variant(account->Secim()); },
                   TableColumn("Secim", "Seçim", 50).Check().Editable(),
                   [this](Data& account, const Variant& value) {
                       account->SetSecim(value.AsBool());
                       cxKontrolHesapView.Reload();
                   }},
                  {[](const Data& account) { return Variant(account->HesapKod); }, {"HesapKod", "Hesap Kodu", 120}},
                  {[](const Data& account) { return Variant(account->HesapTur()); }, {"HesapTur", "Hesap Tür", 90}},
                  {[](const Data& account) { return Variant(account->HesapAd); }, {"HesapAd", "Hesap İsmi", 175}},
                  {[](const Data& account) { return Variant(account->CalismaTipAcik()); },
                   {"CalismaTipAcik", "Çalışma Tipi", 100}}});
        // A double click on the working type swaps it for this run and the next of the window.
        cxKontrolHesapView.OnDblClick += [this] {
            // The record number is used directly as an index into shownAccounts_, so it is checked
            // against both ends first. That covers a click with no current record and a grid that
            // is still empty.
            const int record = cxKontrolHesapView.CurrentRecord();
            if (record < 0 || record >= int(shownAccounts_.size()) || cxKontrolHesapView.CurrentColumn() != 4)
                return;
            // The swap changes the account object itself, not just its row. ContraAccountParams
            // later copies the working type from the same object, which is how the swap reaches
            // the run.
            shownAccounts_[record]->SwapCalismaTip();
            cxKontrolHesapView.Reload();
        };
    }

    void PrepareCashBalance()
    {
        AddReportPage(tsCashBalanceControl);
        Form{Row{Field{"Kontrol Tarih Aralığı", cashDates_.first}, cashDates_.last, Stretch{}},
             Field{neCashBalanceControlList_L, neCashBalanceControlList, rbCashBalanceControlList}, Stretch{}}
            .AttachTo(tsCashBalanceControl);
        // The caption opens the cash register's card, at the register where only one is chosen.
        LinkLabel(neCashBalanceControlList_L, ActKasaTanimlama, [this] {
            const QStringList registers = ChosenRegisters();
            // With no register or several there is no single card to open, so the link gets one
            // empty text instead of a code.
            return QStringList{registers.size() == 1 ? registers.front() : QString()};
        });
        cashDates_.Prepare();
        tsCashBalanceControl.SetVisible(false);
        chkCashBalanceControl.SetVisible(IsVersionAtLeast(9, 0, 44));
        chkCashBalanceControl.SetEnabled(HakVeTarihKilidiKontrol(nmTavelmor, 313, Access::Query, {}, false));
        chkCashBalanceControl.OnClick += [this] { tsCashBalanceControl.SetVisible(chkCashBalanceControl.Checked()); };
        ShowChoicePlain(rbCashBalanceControlList, neCashBalanceControlList);
    }

    void PrepareRejectedInvoices()
    {
        AddReportPage(tsRejectionInvoiceControl);
        Form{Field{"Kontrol Edilecek Ay/Yıl", neRejectionInvoiceDateList, NRRejectionInvoiceControlDate}, Stretch{}}
            .AttachTo(tsRejectionInvoiceControl);
        // The months do not come from the button's own lookup request, which names no table, but
        // from the grid box that ChooseMonths opens.
        NRRejectionInvoiceControlDate.OnClick += [this] { ChooseMonths(); };
        tsRejectionInvoiceControl.SetVisible(false);
        chkRejectionInvoiceControl.SetVisible(IsVersionAtLeast(9, 0, 43));
        chkRejectionInvoiceControl.SetEnabled(HakVeTarihKilidiKontrol(nmTavelmor, 311, Access::Query, {}, false));
        chkRejectionInvoiceControl.OnClick +=
            [this] { tsRejectionInvoiceControl.SetVisible(chkRejectionInvoiceControl.Checked()); };
    }

    /// The e-ledger months of the company to tick, by their month and year, those of the edit already ticked; the
    /// month/year text that the edit takes stays behind them. A choice of none, or a box left, empties the edit.
    void ChooseMonths()
    {
        // The hidden column AY_YIL_KODU is the one that counts: it is returned for each ticked row
        // and compared with the edit's entries for the ticks set beforehand. The other two are
        // there to be read, and they sort the list by year first, so that 12/2024 stands before
        // 01/2025.
        TKovGridBoxParams box{
            .AOwner = this,
            .Caption = msg::EDefterAylari,
            .SQL = "SELECT DISTINCT AY_KODU, YIL_KODU, AY_YIL_KODU FROM EDEFTERAYLARI WHERE SIRKET = :sirket "
                   "ORDER BY YIL_KODU, AY_KODU",
            .SQLParams = {{"sirket", Session().CompanyKey()}},
            .Columns = {TableColumn("AY_KODU", 529, 125), TableColumn("YIL_KODU", 1428, 120),
                        TableColumn("AY_YIL_KODU", 1428).Hidden()},
            .SelectionField = true,
            .ReturnField = "AY_YIL_KODU",
            .ReturnRow = true,
            .MaxAllowedSelection = 100,
            .PreSelectedList = Entries(neRejectionInvoiceDateList),
            .Width = 650,
            .Height = 600,
            .FilterRow = false,
            .ApplyBestFit = false,
            .KovrelProgramNo = 311,
        };
        // When the box reports no result, the edit keeps the text it had.
        if (!ShowGridBox(box))
            return;
        QStringList chosen;
        // The box returns whole rows, each as a list of named cells, so the month's text is picked
        // out by the name of its cell.
        for (const std::vector<TGridRow>& row : box.ResultList) {
            for (const TGridRow& cell : row) {
                if (cell.name == box.ReturnField)
                    chosen << cell.value;
            }
        }
        // The text takes the same bracketed form as a lookup choice, for example (01/2025,02/2025)
        // between two carriage returns, so Entries can read it back for the run and for the next
        // opening of the box.
        if (!chosen.isEmpty())
            neRejectionInvoiceDateList.SetText("\r(" + chosen.join(',') + ")\r");
        else if (box.ReturnValue == 1 || box.ReturnValue == -1)
            neRejectionInvoiceDateList.SetText({});
        neRejectionInvoiceDateList.SetHint(chosen.isEmpty() ? QString() : neRejectionInvoiceDateList.Text());
    }

    /// "03/2025" or "3/2025" as 202503; none for what is no month of a year.
    static std::optional<int> MonthOf(const QString& entry)
    {
        // The year is everything after the first slash. Hence "03/2025/1" fails, as "2025/1" is no
        // number, and "2025" alone fails for want of a second part. "3/25" is read but refused,
        // because its year lies below 1900.
        bool monthRead = false, yearRead = false;
        const int month = entry.section('/', 0, 0).toInt(&monthRead);
        const int year = entry.section('/', 1).toInt(&yearRead);
        if (!monthRead || !yearRead || month < 1 || month > 12 || year < 1900 || year > 9999)
            return {};
        // The factor 100 leaves two digits for the month: 2025 * 100 + 3 gives 202503. Such
        // numbers sort in the order of time, across years too.
        return year * 100 + month;
    }

    /// The months of the edit. One typed amiss is refused at the edit: passed over, it would leave the check out of
    /// the run, or the run without that month, and the user would take it as checked.
    QList<int> ChosenMonths() const
    {
        QList<int> months;
        for (const QString& entry : Entries(neRejectionInvoiceDateList)) {
            const std::optional<int> month = MonthOf(entry);
            // The line after this reads the month without another test, so it relies on RefuseAt
            // not returning.
            if (!month)
                RefuseAt(neRejectionInvoiceDateList, msg::AyYilDegil.Format(entry));
            months << *month;
        }
        return months;
    }

    /// The registers of the edit, a list or one code.
    QStringList ChosenRegisters() const { return Entries(neCashBalanceControlList); }

    /// A choice from the lookup shows as its plain values in brackets, "(K1,K2)", as the user reads them.
    static void ShowChoicePlain(TRehberBtn& button, TKovEdit& edit)
    {
        // An empty ResultStr means that the lookup brought no choice, and the text that the user
        // typed stays as it is. Otherwise the text is rebuilt from Entries, which drops the
        // quotes: 'K1','K2' becomes (K1,K2).
        button.OnClick += [&button, &edit] {
            if (button.ResultStr.isEmpty())
                return;
            if (const QStringList chosen = Entries(edit); !chosen.isEmpty())
                edit.SetText("\r(" + chosen.join(',') + ")\r");
        };
    }

    /// A multiple choice, or what was typed, split at its commas.
    static QStringList Entries(const TKovEdit& edit)
    {
        // Quotes and outer blanks are removed before the test for an empty code, so stray commas
        // add nothing: once the brackets are off, 'K1', 'K2',, gives K1 and K2. An empty edit
        // gives an empty list, which the callers take as no choice. The order is kept, and so are
        // repeated codes.
        QStringList codes;
        for (QString code : StripConditionLineBrackets(edit.Text()).split(',')) {
            code = code.remove('\'').trimmed();
            if (!code.isEmpty())
                codes << code;
        }
        return codes;
    }

    // Gives no parameters when the check is not chosen or no detail account is ticked. The run
    // then leaves the check out and does not ask for its days either.
    std::optional<TContraAccountParams> ContraAccountParams() const
    {
        if (!Chosen(chkContraAccountControl))
            return {};
        TContraAccountParams params{.StartDate = contraDates_.first.AsDate(), .EndDate = contraDates_.last.AsDate()};
        // Accounts of the upper levels can stand in the grid as well, but only ticked subsidiary
        // accounts are passed on. Code, name and working type are copied, so the run does not
        // depend on the account objects of the window.
        for (const TBaseAccountData* account : accounts_.AccountDataList()) {
            if (account->AccountType() == actSubsidiary && account->Secim())
                params.SelectedAccDataList.push_back({account->HesapKod, account->HesapAd, account->CalismaTip});
        }
        if (params.SelectedAccDataList.empty())
            return {};
        return params;
    }

    // One check whose page is built by the constructor's loop. Where kinds is filled, it runs
    // parallel to boxes: the box at an index stands for the kind at the same index.
    struct Check {
        TKovCheckBox& box;
        int program;
        TTabSheet& page;
        DateRange dates;
        std::vector<QWidget*> boxes;
        std::vector<TEDocType> kinds;

        // Needs one kind for each box. It must not be called for the outlier check, whose boxes
        // have no kinds and would be read past the end of the empty list.
        TEDocParams Params() const
        {
            TEDocParams params{.startDate = dates.first.AsDate(), .endDate = dates.last.AsDate()};
            for (size_t index = 0; index < boxes.size(); ++index) {
                if (static_cast<TKovCheckBox*>(boxes[index])->Checked())
                    params.selectedDocTypes.insert(kinds[index]);
            }
            return params;
        }
    };

    void RaporBtn1Click() override
    {
        // A new check's box must be added here too. Otherwise a run with that box alone ticked
        // would be refused as if nothing were chosen.
        const std::array<TKovCheckBox*, 8> offered{&chkRejectionInvoiceControl, &chkEDocStatusReport,
                                                   &chkELedgerConnectionReport, &chkSequentialNumberReport,
                                                   &chkContraAccountControl,    &chkCashBalanceControl,
                                                   &chkUserDefinedControl,      &chkOutlierDetection};
        // Where the user may run none of the checks, asking for a tick would send them looking for one.
        if (std::ranges::none_of(offered, [](const TKovCheckBox* box) { return box->Enabled(); }))
            TellAndAbort(msg::KontrolYetkisiYok);
        if (std::ranges::none_of(offered, [](const TKovCheckBox* box) { return Chosen(*box); }))
            TellAndAbort(msg::KontrolSecilmedi);
        TReportParams params;
        // The slots stand in the order of the first three entries of checks_, because the loops
        // below use one index for both. Changing the order on one side would give a check the days
        // and kinds of another.
        std::array<std::optional<TEDocParams>*, 3> slots{&params.eDocStatusParams, &params.eLedgerConnectionParams,
                                                         &params.seqNumberParams};
        for (size_t index = 0; index < slots.size(); ++index) {
            const Check& check = checks_[index];
            // A check whose page chooses no e-document does not run.
            if (Chosen(check.box) && !check.Params().selectedDocTypes.empty())
                *slots[index] = check.Params();
        }
        params.ContraAccountParams = ContraAccountParams();
        // ChosenMonths may stop the run here at a month typed amiss. A ticked check with an empty
        // edit is simply left out.
        if (Chosen(chkRejectionInvoiceControl) && !ChosenMonths().isEmpty())
            params.RejectionInvoiceParams = TRejectionInvoiceParams{ChosenMonths()};
        // A register is one that the lookup offers: a code typed amiss would find no movement and show the check
        // clean, and a register whose balance is not watched would be judged against limits that it does not have.
        if (Chosen(chkCashBalanceControl)) {
            for (const QString& code : ChosenRegisters()) {
                // The condition is the same as the restriction of the register lookup, and the two
                // must change together. A register with no value in KONTROLTURU is refused as
                // well, since SQL does not take a comparison with NULL as true.
                if (!Exists("SELECT 1 FROM KASAMAS WHERE KSMAS_KOD = :kod AND KONTROLTURU <> 'H'", {{"kod", code}}))
                    RefuseAt(neCashBalanceControlList, msg::KasaDenetlenmiyor.Format(code));
            }
        }
        if (Chosen(chkCashBalanceControl) && !ChosenRegisters().isEmpty())
            params.CashBalanceParams = TCashBalanceParams{.StartDate = cashDates_.first.AsDate(),
                                                          .EndDate = cashDates_.last.AsDate(),
                                                          .SelectedCashList = ChosenRegisters()};
        // This check has no page and no parameters, so a plain flag is enough.
        params.userDefined = Chosen(chkUserDefinedControl);
        // Unlike the e-document checks, this one runs with neither of its boxes ticked, as they
        // only set the two flags of the parameters.
        if (Chosen(chkOutlierDetection))
            params.outlierDetectionParams = TOutlierDetectionParams{
                .startDate = checks_[3].dates.first.AsDate(),
                .endDate = checks_[3].dates.last.AsDate(),
                .projectCodeControl = chkOutlierProjectCodeControl.Checked(),
                .refCodeControl = chkOutlierRefCodeControl.Checked(),
                .SubeDahil = SubeDahil.Checked(),
            };
        // The days are demanded last, and only of checks that really take part. A check that was
        // ticked but dropped above, for want of a document or an account, does not hold up the run
        // with an empty date.
        for (size_t index = 0; index < slots.size(); ++index) {
            if (*slots[index])
                checks_[index].dates.Require();
        }
        if (params.ContraAccountParams)
            contraDates_.Require();
        if (params.CashBalanceParams)
            cashDates_.Require();
        if (params.outlierDetectionParams)
            checks_[3].dates.Require();
        // The parameters are captured by value, because this method's own copy ends with it while
        // the report's worker may still be running. The worker thus has no need to read the
        // window's controls.
        StartReport([params](ReportWriter& report) { WriteElektronikDenetleme(params, report); });
    }

    TKovCheckBox& chkEDocStatusReport = Add<TKovCheckBox>("chkEDocStatusReport", "e-Belge Durum Kontrolü");
    TKovCheckBox& chkELedgerConnectionReport =
        Add<TKovCheckBox>("chkELedgerConnectionReport", "e-Belge e-Defter Bağlantı Kontrolü");
    TKovCheckBox& chkSequentialNumberReport =
        Add<TKovCheckBox>("chkSequentialNumberReport", "e-Belge Sıralı Belge Kontrolü");
    TKovCheckBox& chkContraAccountControl =
        Add<TKovCheckBox>("chkContraAccountControl", "Yevmiye Ters Bakiye Kontrolü");
    TKovCheckBox& chkRejectionInvoiceControl =
        Add<TKovCheckBox>("chkRejectionInvoiceControl", "E-Defter Ret Fatura Kontrolü");
    TKovCheckBox& chkCashBalanceControl = Add<TKovCheckBox>("chkCashBalanceControl", "Kasa Bakiye Kontrolü");
    TKovCheckBox& chkUserDefinedControl =
        Add<TKovCheckBox>("chkUserDefinedControl", "Kullanıcı Tanımlı Kontrol (KULTANIMDENETLEME)");
    TKovCheckBox& chkOutlierDetection = Add<TKovCheckBox>("chkOutlierDetection", "Yevmiye Aykırı Tutar Kontrolü");

    TTabSheet& tsEDocStatusReport = Add<TTabSheet>("tsEDocStatusReport", "e-Belge Durum Kontrolü");
    TTabSheet& tsELedgerConnection = Add<TTabSheet>("tsELedgerConnection", "e-Belge e-Defter Bağlantı Kontrolü");
    TTabSheet& tsSequentialNumber = Add<TTabSheet>("tsSequentialNumber", "e-Belge Numara Kontrolü");
    TTabSheet& tsOutlierCorrection = Add<TTabSheet>("tsOutlierCorrection", "Yevmiye Aykırı Tutar Kontrolü");

    TTabSheet& tsContraAccountControl = Add<TTabSheet>("tsContraAccountControl", "Ters Bakiye Kontrolü");
    // The days of this check are kept outside checks_, since its page holds an account grid rather
    // than boxes and is built by its own method.
    DateRange contraDates_{Add<TDateEdit>("dtpContraAccountControlDate__1"),
                           Add<TDateEdit>("dtpContraAccountControlDate__2")};
    TableView& cxKontrolHesapView = Add<TableView>("cxKontrolHesapView");
    TAccountManager accounts_;
    // The grid's rows, as pointers to the accounts that accounts_ gives out. The list is taken
    // anew after each PrepareAccountData, so that it matches what was read last.
    std::vector<TBaseAccountData*> shownAccounts_;

    TTabSheet& tsRejectionInvoiceControl = Add<TTabSheet>("tsRejectionInvoiceControl", "E-Defter Ret Fatura Kontrolü");
    TKovEdit& neRejectionInvoiceDateList = Add<TKovEdit>("neRejectionInvoiceDateList", {.Width = 30});
    TRehberBtn& NRRejectionInvoiceControlDate =
        Add<TRehberBtn>("NRRejectionInvoiceControlDate", neRejectionInvoiceDateList,
                        LookupRequest{.Title = msg::EDefterAylari, .MultipleChoice = true});
    TTabSheet& tsCashBalanceControl = Add<TTabSheet>("tsCashBalanceControl", "Kasa Bakiye Kontrolü");
    DateRange cashDates_{Add<TDateEdit>("dtpCashBalanceControlDate__1"),
                         Add<TDateEdit>("dtpCashBalanceControlDate__2")};
    TKovLabel& neCashBalanceControlList_L = Add<TKovLabel>("neCashBalanceControlList_L", "Kontrol Edilecek Kasalar");
    TKovEdit& neCashBalanceControlList = Add<TKovEdit>("neCashBalanceControlList", {.Width = 30});
    // The lookup offers only registers whose KONTROLTURU is not 'H'. A code can also be typed past
    // it, which is why the run tests each one again.
    TRehberBtn& rbCashBalanceControlList =
        Add<TRehberBtn>("rbCashBalanceControlList", neCashBalanceControlList,
                        LookupRequest{.Table = "KASAMAS",
                                      .Columns = {{"KSMAS_KOD", 962}, {"KSMAS_NAME", 3069}},
                                      .Title = 173,
                                      .Restriction = "KONTROLTURU <> 'H'",
                                      .MultipleChoice = true});

    TKovCheckBox& chkOutlierProjectCodeControl =
        Add<TKovCheckBox>("chkOutlierProjectCodeControl", "Proje Kodu Bazında Kontrol");
    TKovCheckBox& chkOutlierRefCodeControl =
        Add<TKovCheckBox>("chkOutlierRefCodeControl", "Referans Kodu Bazında Kontrol");

    // The order is fixed by its users: entries 0 to 2 fill the slots of RaporBtn1Click, and entry
    // 3 is addressed there by number for the outlier check. The list is declared after the boxes
    // and pages it refers to, because members are initialised in the order of their declaration
    // and these references must be bound first.
    std::vector<Check> checks_{
        {chkEDocStatusReport,
         306,
         tsEDocStatusReport,
         {Add<TDateEdit>("dtpEDocStatusDate__1"), Add<TDateEdit>("dtpEDocStatusDate__2")},
         {&Add<TKovCheckBox>("chkEDocStatusEInvoice", "e-Fatura"),
          &Add<TKovCheckBox>("chkEDocStatusEArchive", "e-Arşiv"),
          &Add<TKovCheckBox>("chkEDocStatusEDispatch", "e-İrsaliye"),
          &Add<TKovCheckBox>("chkEDocStatusEProducer", "e-Müstahsil")},
         {dtEInvoice, dtEArchive, dtEDispatch, dtEProducer}},
        {chkELedgerConnectionReport,
         307,
         tsELedgerConnection,
         {Add<TDateEdit>("dtpELedgerConnDate__1"), Add<TDateEdit>("dtpELedgerConnDate__2")},
         {&Add<TKovCheckBox>("chkELedgerConnEInvoice", "e-Fatura"),
          &Add<TKovCheckBox>("chkELedgerConnEArchive", "e-Arşiv"),
          &Add<TKovCheckBox>("chkELedgerConnEProducer", "e-Müstahsil")},
         {dtEInvoice, dtEArchive, dtEProducer}},
        {chkSequentialNumberReport,
         308,
         tsSequentialNumber,
         {Add<TDateEdit>("dtpSeqNumberDate__1"), Add<TDateEdit>("dtpSeqNumberDate__2")},
         {&Add<TKovCheckBox>("chkSeqNumberEInvoice", "e-Fatura"), &Add<TKovCheckBox>("chkSeqNumberEArchive", "e-Arşiv"),
          &Add<TKovCheckBox>("chkSeqNumberEDispatch", "e-İrsaliye"),
          &Add<TKovCheckBox>("chkSeqNumberEProducer", "e-Müstahsil")},
         {dtEInvoice, dtEArchive, dtEDispatch, dtEProducer}},
        {chkOutlierDetection,
         312,
         tsOutlierCorrection,
         {Add<TDateEdit>("dtpOutlierCorrDate__1"), Add<TDateEdit>("dtpOutlierCorrDate__2")},
         {&chkOutlierProjectCodeControl, &chkOutlierRefCodeControl},
         {}},
    };
};
REGISTER_FORM(TfrmElektronikKontrol);

} // namespace tavelmor
