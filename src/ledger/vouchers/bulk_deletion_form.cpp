// Lists the vouchers of a range, and deletes those that the user marks.

#include "core/db/sql.h"
#include "core/session/session.h"
#include "ledger/posting/voucher_numbers.h"
#include "ledger/vouchers/bulk_deletion.h"
#include "platform/clock.h"
#include "platform/dates.h"
#include "platform/message_box.h"
#include "platform/table/list_source.h"
#include "platform/table/table_view.h"
#include "platform/widgets/containers.h"
#include "ui/controls/controls.h"
#include "ui/controls/date_picker.h"
#include "ui/controls/link_label.h"
#include "ui/controls/progress_bar.h"
#include "ui/controls/status_line.h"
#include "ui/forms/kov_form.h"
#include "ui/links/form_link.h"
#include "ui/services/background_worker.h"

namespace tavelmor {

namespace {

namespace msg {
constexpr Message FislerSilindi{3362};
constexpr Message SilinemeyenFisler{3363};
constexpr Message FisSecilmedi{3366};
constexpr Message FislerSilinsinMi{3367};
constexpr Message IslemSuruyor{3368};
} // namespace msg

/// The run's report while it waits for another station that holds the voucher in hand, and once the wait has ended.
constexpr int kWaitingFeedback = 1;
constexpr int kNumberLength = 15;

TableColumn BranchColumn()
{
    TableColumn column("SubeKodu", 1369);
    column.ColVisible = Session().MerkezMi;
    return column;
}

class RefusedVouchersForm : public TKovForm {
public:
    RefusedVouchersForm(const ProgramContext& context, const std::vector<TYevmiyeFisOprResultData>& results)
        : TKovForm(context)
    {
        SetCaption(msg::SilinemeyenFisler);
        SetDesignedSize(120, 18);
        TableView& grid = Add<TableView>("Liste");
        TButton& close = Add<TButton>("btnTamam", 402, nbtnOk);
        Form{grid, Buttons{close}}.AttachTo(*this);
        close.OnClick += [this] { Close(); };
        grid.SetColumns({BranchColumn(), {"FisNo", 532}, {"Tarih", 533}, {"FisTip", -1354}, {"Aciklama", 541}});
        const TableUpdate update(grid);
        for (const auto& [voucher, reason] : results)
            grid.AppendRecord(
                {voucher.SubeKodu, voucher.Key.number, voucher.Tarih, voucher.FisTipAcik, reason.simplified()});
    }
};

} // namespace

class TfrmTopluYevmiyeFisSilme : public TFormChild {
public:
    explicit TfrmTopluYevmiyeFisSilme(const ProgramContext& context) : TFormChild(context)
    {
        SetCaption("Toplu Yevmiye Fişi Silme");
        SetDesignedSize(100, 28);
        LayOut();
        dtBaslangicTarihi.SetValue(FirstDayOfMonth(Today()));
        dtBitisTarihi.SetValue(LastDayOfMonth(Today()));
        cbSubeDahil.SetVisible(Session().MerkezMi);
        TBtnYevmiyeFisSil.SetEnabled(false);

        neFisNo_L.SetKovFormLinkEnabled(true);
        neFisNo_L.OnKovlinkExecute += [this] {
            neFisNo_L.KovFormLink = [period = PeriodOfNumber(), number = neFisNo__1.Text()] {
                OpenLink(ActYevmiyeFis, {QString::number(period.year), QString::number(period.month), number});
            };
        };
        neFisNo__1.OnExit += [this] {
            if (CheckNumber(neFisNo__1) && neFisNo__2.Text().isEmpty())
                neFisNo__2.SetText(neFisNo__1.Text());
        };
        neFisNo__2.OnExit += [this] { CheckNumber(neFisNo__2); };
        TBtnYevmiyeFisKayitGetir.OnClick += [this] { Fetch(); };
        TBtnYevmiyeFisTumunuSec.OnClick += [this] { grid_.CheckAll("Secim", true); };
        TBtnYevmiyeFisTumunuKaldir.OnClick += [this] { grid_.CheckAll("Secim", false); };
        TBtnYevmiyeFisSil.OnClick += [this] { StartDeleting(); };
        worker_.OnWork += [this] {
            manager_.DeleteYevmiyeFisList([this] { worker_.ReportProgress(0); },
                                          [this](bool waiting) { worker_.ReportFeedback(kWaitingFeedback, waiting); });
        };
        worker_.OnWorkProgress += [this](int) { pbYevmiyeFis.StepIt(); };
        worker_.OnWorkFeedback += [this](int id, int value) {
            if (id == kWaitingFeedback)
                ShowWaiting(value != 0);
        };
        // What was deleted before stays deleted, and the result tells it.
        btnIptal.OnClick += [this] { worker_.Stop(); };
        // The line keeps its room while it is hidden, as the status line does, so that the grid keeps its size.
        QSizePolicy policy = btnIptal.sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        btnIptal.setSizePolicy(policy);
        ShowWaiting(false);
        worker_.OnWorkComplete += [this](bool) { Finish(); };
    }

    /// Gone without being closed, as with the window that opened it: the run still deletes each voucher it reaches
    /// whole, and its end is waited for before the parts that it reads go.
    ~TfrmTopluYevmiyeFisSilme() override { worker_.Abandon(false); }

protected:
    /// Closing during a run asks whether the window should go once the run has ended; it does not wait meanwhile.
    bool FormCloseQuery() override
    {
        if (worker_.IsWorking()) {
            closeWhenDone_ = closeWhenDone_ || Ask(msg::IslemSuruyor);
            return false;
        }
        return TFormChild::FormCloseQuery();
    }

    /// The run is not broken off: each voucher that it reaches is deleted whole, and the results are still shown.
    void FormClose() override
    {
        worker_.Cancel();
        worker_.WaitFor();
    }

private:
    void LayOut()
    {
        const LookupRequest vouchers{
            .Table = "TAVMAS", .Columns = {{"MAS_FISNO", 651}, {"MASACIK3", 1813}, {"MASACIK1", 541}}, .Title = 652};
        Form{
            Panel{pnlUst,
                  Row{neFisNo_L, neFisNo__1, Add<TRehberBtn>("rbFisNo__1", neFisNo__1, vouchers), neFisNo__2,
                      Add<TRehberBtn>("rbFisNo__2", neFisNo__2, vouchers), Stretch{}},
                  Row{Field{"Tarih Aralığı", dtBaslangicTarihi, dtBitisTarihi}, Field{"Fiş Tipi", ncmbFisTip},
                      cbSubeDahil},
                  Row{TBtnYevmiyeFisKayitGetir, TBtnYevmiyeFisTumunuSec, TBtnYevmiyeFisTumunuKaldir, Stretch{},
                      TBtnYevmiyeFisSil}},
            grid_,
            Row{Grow{lblDurum}, btnIptal},
            pbYevmiyeFis,
        }
            .AttachTo(*this);
        using Data = TYevmiyeFisData;
        BindList(grid_, manager_.YevmiyeFisList,
                 {{&Data::Secim, TableColumn("Secim", -6140).Check().Editable()},
                  {&Data::SubeKodu, BranchColumn()},
                  {[](const Data& voucher) { return Variant(voucher.Key.number); }, {"FisNo", 532}},
                  {&Data::Tarih, {"Tarih", 533}},
                  {&Data::FisTipAcik, {"FisTipAcik", -1354}},
                  {&Data::Aciklama, {"Aciklama", 541, 250}}});
    }

    /// A number is used again each month: the caption's voucher is the first of that number that the window's dates
    /// take, as the list shows it, and the work date's month only where they take none.
    Period PeriodOfNumber() const
    {
        const DbRow voucher =
            SelectRow("SELECT YIL_KODU, AY_KODU FROM TAVFIS WHERE FISNO = :no AND TARIH BETWEEN :ilk AND :son "
                      "ORDER BY TARIH, YIL_KODU, AY_KODU",
                      {{"no", neFisNo__1.Text().trimmed().rightJustified(kNumberLength, u'0')},
                       {"ilk", dtBaslangicTarihi.AsDate()},
                       {"son", dtBitisTarihi.AsDate()}});
        if (!voucher)
            return {Session().GetSirketYili(), Today().month()};
        return {int(voucher["YIL_KODU"].AsInteger()), int(voucher["AY_KODU"].AsInteger())};
    }

    bool CheckNumber(TKovEdit& edit)
    {
        if (edit.Text().trimmed().isEmpty())
            return false;
        edit.SetText(edit.Text().trimmed().rightJustified(kNumberLength, u'0'));
        if (Exists("SELECT 1 FROM TAVMAS WHERE MAS_FISNO = :no", {{"no", edit.Text()}}))
            return true;
        edit.SetFocus();
        edit.SelectAll();
        return false;
    }

    void Fetch()
    {
        manager_.RefreshYevmiyeFisList({neFisNo__1.Text().trimmed(), neFisNo__2.Text().trimmed(),
                                        dtBaslangicTarihi.AsDate(), dtBitisTarihi.AsDate(),
                                        ncmbFisTip.Values().value(ncmbFisTip.ItemIndex()), cbSubeDahil.Checked()});
        grid_.Reload();
        pbYevmiyeFis.SetPosition(0);
        TBtnYevmiyeFisSil.SetEnabled(true);
    }

    void StartDeleting()
    {
        if (manager_.SelectedCount() == 0)
            TellAndAbort(msg::FisSecilmedi);
        AskOrAbort(msg::FislerSilinsinMi);
        pbYevmiyeFis.Start(manager_.SelectedCount());
        SetBusy(true);
        worker_.Execute();
    }

    void SetBusy(bool busy)
    {
        setProperty("busy", busy);
        pnlUst.SetEnabled(!busy);
        grid_.SetEnabled(!busy);
        // Switched off, the control with the focus let the keyboard go; switched on, it takes it back.
        if (Control* control = ActiveControl(); !busy && control && Active() == this)
            control->SetFocus();
    }

    /// While the run waits for another station, it says so, with İptal to stop it; then its progress alone again.
    void ShowWaiting(bool waiting)
    {
        lblDurum.SetCaption(waiting ? kVoucherNumbersAwaited.Text() : QString());
        lblDurum.SetVisible(waiting);
        btnIptal.SetVisible(waiting);
    }

    void Finish()
    {
        SetLocalMPNoToGlobal();
        ShowWaiting(false);
        SetBusy(false);
        // The results are told over the list as it was run; then the list is fetched again.
        if (manager_.CountSuccess > 0)
            Tell(msg::FislerSilindi.Format(manager_.CountSuccess));
        if (!manager_.ResOprInfoList.empty())
            RefusedVouchersForm(OwnedContext(), manager_.ResOprInfoList).ShowModal();
        Fetch();
        if (std::exchange(closeWhenDone_, false))
            Close();
    }

    TYevmiyeFisManager manager_;
    TPanel& pnlUst = Add<TPanel>("pnlUst");
    TKovLabel& neFisNo_L = Add<TKovLabel>("neFisNo_L", "Fiş No Aralığı");
    TKovEdit& neFisNo__1 = Add<TKovEdit>("neFisNo__1", {.MaxLength = 15});
    TKovEdit& neFisNo__2 = Add<TKovEdit>("neFisNo__2", {.MaxLength = 15});
    TDateTimePicker& dtBaslangicTarihi = Add<TDateTimePicker>("dtBaslangicTarihi");
    TDateTimePicker& dtBitisTarihi = Add<TDateTimePicker>("dtBitisTarihi");
    TKovComboBox& ncmbFisTip = Add<TKovComboBox>(
        "ncmbFisTip", {.Items = {705, 704, 702, 703, 1353, 1358}, .Values = {"", "M", "T", "E", "A", "K"}});
    TKovCheckBox& cbSubeDahil = Add<TKovCheckBox>("cbSubeDahil", Session().HoldingMi() ? Message{1399} : Message{1368});
    TButton& TBtnYevmiyeFisKayitGetir = Add<TButton>("TBtnYevmiyeFisKayitGetir", "Kayıtları Getir");
    TButton& TBtnYevmiyeFisTumunuSec = Add<TButton>("TBtnYevmiyeFisTumunuSec", "Tümünü Seç");
    TButton& TBtnYevmiyeFisTumunuKaldir = Add<TButton>("TBtnYevmiyeFisTumunuKaldir", "Tümünü Kaldır");
    TButton& TBtnYevmiyeFisSil = Add<TButton>("TBtnYevmiyeFisSil", "Belgeleri Sil", nbtnDelete);
    TableView& grid_ = Add<TableView>("cxYevmiyeFisContainer");
    StatusLine& lblDurum = Add<StatusLine>("lblDurum");
    TKovBitButton& btnIptal = Add<TKovBitButton>("btnIptal", "İptal");
    TProgressBar& pbYevmiyeFis = Add<TProgressBar>("pbYevmiyeFis");
    TKovBackgroundWorker& worker_ = Add<TKovBackgroundWorker>("KovBackgroundWorker");
    /// The user chose, during the run, that the window goes once it has ended.
    bool closeWhenDone_ = false;
};
REGISTER_FORM(TfrmTopluYevmiyeFisSilme);

} // namespace tavelmor
