// Renumbers a month's vouchers by date.

#include "core/db/spare_columns.h"
#include "core/lib/accounting_settings.h"
#include "core/lib/lookup.h"
#include "core/lib/rights.h"
#include "core/session/modules.h"
#include "core/session/session.h"
#include "ledger/maintenance/maintenance_dialog.h"
#include "ledger/posting/e_ledger_lock.h"
#include "ledger/posting/voucher.h"
#include "ledger/posting/voucher_numbers.h"
#include "ledger/renumbering/date_renumbering.h"
#include "platform/errors.h"
#include "platform/formats.h"
#include "platform/message_box.h"
#include "ui/controls/controls.h"
#include "ui/controls/link_label.h"
#include "ui/controls/list_box.h"
#include "ui/controls/period_edits.h"
#include "ui/controls/progress_bar.h"
#include "ui/controls/status_bar.h"
#include "ui/forms/kov_form.h"
#include "ui/links/form_link.h"

#include <QScopeGuard>

namespace tavelmor {

namespace {

namespace msg {
constexpr Message FisNo{456};
constexpr Message IlkFisNo{587};
constexpr Message Acik2{588};
constexpr Message Toplam{644};
constexpr Message Kontrol{688};
constexpr Message Yapilan{689};
constexpr Message Tahsil{702};
constexpr Message Tediye{703};
constexpr Message Mahsup{704};
constexpr Message BossaYaz{1301};
constexpr Message Kapanis{1359};
constexpr Message IsletmelerDahil{1399};
constexpr Message SubelerDahil{1429};
constexpr Message SubelerTekSirada{1708};
constexpr Message DigerSubelerDe{1709};
constexpr Message DigerIsletmelerDe{1710};
constexpr Message FisTipiBazinda{1810};
constexpr Message Acilis{2082};
constexpr Message SadeceMerkez{2137};
constexpr Message NumaralandirmaDurduruldu{1722};
constexpr Message SubelerNumaralandi{1723};
} // namespace msg

constexpr int kRenumberingProgram = 17;

// Does not return: Abort leaves the click handler, so none of its later steps run. The focus goes
// to the box only while it is enabled.
[[noreturn]] void RefuseAtBox(TKovCheckBox& box)
{
    if (box.Enabled())
        box.SetFocus();
    Abort();
}

} // namespace

// BitBtnTamamClick reads the options, puts them through the checks and copies them to
// `parameters_`. Run then starts Renumber on a background thread, and the engine's callbacks post
// their news to the window, where ShowProgress displays it. `renumbered_` carries the finished
// branches from that thread to StoppedText.
class TTavFSortForm : public MaintenanceDialog {
public:
    explicit TTavFSortForm(const ProgramContext& context) : MaintenanceDialog(context)
    {
        SetCaption("Tarih Bazında Yeniden Numarala");
        Form{
            Row{Field{1428, yilkodu}, Field{529, aykodu}},
            Row{fisno_l, ilkfisno_edit, HesapRehber},
            cbFisTip,
            Row{TrvFistip, Column{BtnUp, BtnDown, Stretch{}}},
            Acik2,
            BossaYaz,
            SubeDahil,
            cbSadeceMerkez,
            Panel{pnlEYontem, Say, Info},
            Panel{pnlYeni, sbInfo},
            ProgressLine(),
            OkCancel{"BitBtnTamam", [this] { BitBtnTamamClick(); }, "iptalbtn", [this] { StopOrClose(); }},
        }
            .AttachTo(*this);

        // The panels go in pairs: an even one holds a caption, and the odd one after it the
        // figure. ShowProgress fills panels 1, 3, 5 and 7 and ClearProgress empties the same four,
        // so a change to their order has to be made in all three places.
        Info.SetPanelText(0, msg::FisNo.Text().trimmed());
        Info.SetPanelText(2, msg::Kontrol.Text());
        Info.SetPanelText(4, msg::Yapilan.Text());
        Info.SetPanelText(6, msg::Toplam.Text());
        Info.SetWidePanel(1);
        // Room for a whole voucher number and large counts, so that the figures do not push each other aside.
        Info.FitPanelTo(1, "000000000000000");
        for (const int count : {3, 5, 7})
            Info.FitPanelTo(count, "000000");
        sbInfo.SetPanelText(0, "Durum");
        sbInfo.SetWidePanel(1);
        sbInfo.FitPanelTo(1, "Yeniden numaralandırma işlem sonuçları kontrol ediliyor...");
        BossaYaz.SetEnabled(false);
        const bool branches = Session().SubeliTavelmor && (Session().HoldingMi() || Session().MerkezMi);
        SubeDahil.SetVisible(branches);
        cbSadeceMerkez.SetVisible(branches);
        SubeDahil.SetEnabled(Session().HoldingMi() || Session().MerkezMi);
        SubeDahil.SetCaption(Session().HoldingMi() ? msg::IsletmelerDahil : msg::SubelerDahil);
        StatusBarInfo.SetVisible(false);
        for (const Message type : {msg::Acilis, msg::Tahsil, msg::Tediye, msg::Mahsup, msg::Kapanis})
            TrvFistip.AddItem(type.Text());
        TrvFistip.setDragDropMode(QAbstractItemView::InternalMove);
        for (Control* control : std::initializer_list<Control*>{&TrvFistip, &BtnUp, &BtnDown})
            control->SetEnabled(false);
        checked_ = TTarihBaziFisNoOzelPrmHelper::AlternatifYontemKullanilsin();
        pnlEYontem.SetVisible(!checked_);
        pnlYeni.SetVisible(checked_);

        yilkodu.SetDateValue(Session().GetEntegrasyonTarihi());
        aykodu.SetDateValue(Session().GetEntegrasyonTarihi());
        ilkfisno_edit.SetText(DefaultFirstNumber());
        fisno_l.SetKovFormLinkEnabled(true);
        fisno_l.OnKovlinkExecute += [this] {
            // The key is taken when the link is executed and held by copy, so the link opens the
            // voucher that the window showed then, even if the month or number is edited
            // afterwards.
            const VoucherKey key{Month(), ilkfisno_edit.Text()};
            fisno_l.KovFormLink = [key] {
                OpenLink(ActYevmiyeFis,
                         {QString::number(key.period.year), QString::number(key.period.month), key.number});
            };
        };

        RequireYear(yilkodu);
        // Leaving the month puts the default back over a number typed before, so a first number of
        // one's own has to be entered after the month.
        aykodu.OnExit += [this] { ilkfisno_edit.SetText(DefaultFirstNumber()); };
        ilkfisno_edit.OnExit += [this] {
            const QString typed = PaddedNumber(ilkfisno_edit.Text());
            ilkfisno_edit.SetText(typed.isEmpty() ? DefaultFirstNumber() : typed);
        };
        Acik2.OnClick += [this] { Acik2Click(); };
        cbFisTip.OnClick += [this] { Acik2Click(); };
        SubeDahil.OnClick += [this] {
            // Including the branches and renumbering only the head office exclude each other.
            // Ticking the first hides the second and also clears it, since a hidden tick would
            // still reach the run as `headquartersOnly`.
            cbSadeceMerkez.SetVisible(!SubeDahil.Checked());
            if (SubeDahil.Checked())
                cbSadeceMerkez.SetChecked(false);
        };
        BtnUp.OnClick += [this] { MoveType(-1); };
        BtnDown.OnClick += [this] { MoveType(1); };
    }

private:
    Period Month() const { return {yilkodu.AsYearCode(), aykodu.AsDBMonthCode()}; }

    QString DefaultFirstNumber() const
    {
        // With books per branch the number starts with the branch code in five digits: branch 12
        // gives 00012, nine zeros and 1, that is 000120000000001, fifteen characters like the
        // plain default. A session that is both holding and head office gets the plain default.
        if (Session().SubeliTavelmor && !(Session().HoldingMi() && Session().MerkezMi))
            return QString::number(Session().GetSubeKodu()).rightJustified(5, u'0') + "000000000" + "1";
        return "000000000000001";
    }

    /// With books per branch, the session's own vouchers unless the branches are renumbered in one sequence.
    LookupRequest Lookup() const
    {
        QString restriction = "YIL_KODU = :yil AND AY_KODU = :ay";
        if (Session().SubeliTavelmor && !IsBranchesIncluded())
            restriction += QString(" AND SUBE_KODU = %1").arg(Session().GetSubeKodu());
        return VoucherLookup(restriction, VoucherKey{Month(), {}}.ToParams());
    }

    void Acik2Click()
    {
        BossaYaz.SetEnabled(Acik2.Checked());
        BossaYaz.SetChecked(Acik2.Checked());
        for (Control* control : std::initializer_list<Control*>{&TrvFistip, &BtnUp, &BtnDown})
            control->SetEnabled(cbFisTip.Checked());
        // MoveType needs a selected item, so the first one is selected as soon as the list can be
        // used.
        if (cbFisTip.Checked())
            TrvFistip.SetItemIndex(0);
    }

    // Moves the selected type one place, up for -1 and down for 1. With five types, index 4 and
    // step 1 give 5, which is out of range, so nothing moves. `from` is checked too, because an
    // index of -1 with step 1 would give the valid-looking target 0.
    void MoveType(int step)
    {
        const int from = TrvFistip.ItemIndex();
        const int to = from + step;
        if (from >= 0 && to >= 0 && to < TrvFistip.Count())
            TrvFistip.MoveItem(from, to);
    }

    bool IsBranchesIncluded() const { return (Session().MerkezMi || Session().HoldingMi()) && SubeDahil.Checked(); }

    // Asks and checks before anything starts, and changes `parameters_` only after the last check,
    // so a refused click leaves the data of the run before as it was.
    void BitBtnTamamClick()
    {
        const TTarihBaziFisNoParamData asked{.month = Month().month,
                                             .year = Month().year,
                                             .firstNumber = ilkfisno_edit.Text().trimmed(),
                                             .typeOrdered = cbFisTip.Checked(),
                                             .typeOrder = cbFisTip.Checked() ? TrvFistip.Items() : QStringList(),
                                             .writeOldNumber = Acik2.Checked(),
                                             .onlyIfBlank = BossaYaz.Checked(),
                                             .includeBranches = IsBranchesIncluded(),
                                             .headquartersOnly = cbSadeceMerkez.Checked()};
        // One sequence across the branches needs the user's consent. Otherwise the first number
        // has to pass FisNoSubeKontrol, except when only the head office is renumbered.
        if (Session().SubeliTavelmor) {
            if (SubeDahil.Checked()) {
                if (!Ask(msg::SubelerTekSirada))
                    RefuseAtBox(SubeDahil);
            } else if (!cbSadeceMerkez.Checked() &&
                       !FisNoSubeKontrol(ilkfisno_edit.Text(), TavSettings().Is(spare::tavaprm::SubeBazindaFisNo))) {
                RefuseAt(ilkfisno_edit);
            }
        }
        // The right to change and the date lock are asked for at two days of the month, and below
        // at each day that LineDaysOutsideTheMonth returns, because a lock may cover one of these
        // days and not another.
        if (!HakVeTarihKilidiKontrol(nmTavelmor, kRenumberingProgram, Access::Change,
                                     DayOfMonth(yilkodu, aykodu, false)) ||
            !HakVeTarihKilidiKontrol(nmTavelmor, kRenumberingProgram, Access::Change,
                                     DayOfMonth(yilkodu, aykodu, true)))
            RefuseAt(aykodu);
        for (const QDate day : LineDaysOutsideTheMonth(asked)) {
            if (!HakVeTarihKilidiKontrol(nmTavelmor, kRenumberingProgram, Access::Change, day))
                RefuseAt(aykodu);
        }
        if (Session().SubeliTavelmor && Session().MerkezMi && !SubeDahil.Checked() && !cbSadeceMerkez.Checked())
            AskOrAbort(Session().HoldingMi() ? msg::DigerIsletmelerDe : msg::DigerSubelerDe);
        if (!EDefterTarihKontrol(nmTavelmor, kRenumberingProgram, true, DayOfMonth(yilkodu, aykodu, false)))
            Abort();

        // Replaces the options of the run before together with what that run filled in, so each
        // run starts from a fresh number map.
        parameters_ = asked;
        Run();
    }

    /// The run goes on a thread of its own, so that the window answers and shows how far it is; `iptalbtn` and
    /// closing the window stop it. It takes its options as they were at its start, so only starting another waits.
    /// The run tells its own outcome, and words its own failures.
    void Run()
    {
        // Should the new run end before Renumber has set its guard, StoppedText must not list the
        // branches of the previous run.
        renumbered_.clear();
        // While the button is off, no second click can overwrite `parameters_` under the thread
        // that uses it. `ended` turns it on again.
        Find<Control>("BitBtnTamam")->SetEnabled(false);
        RunInBackground(
            {.run = [this] { Renumber(); },
             .done = [] { return Caption(); },
             .stoppedText = [this] { return StoppedText(); },
             .after = WindowRun::ClosingOnceWorked(*this),
             .ownFailureWords = true,
             .logLine = [](Message stage) { return stage == WindowRun::Stopped ? stage.Text() : QString(); },
             .ended =
                 [this] {
                     Find<Control>("BitBtnTamam")->SetEnabled(true);
                     StatusBarInfo.SetVisible(false);
                     ClearProgress();
                 }});
    }

    /// Once the run has ended, as before it began: a stop or a failure undoes the work at hand, which the counts and
    /// the status would still show as done or going on, and a bar that only showed that the run went would go on
    /// showing it.
    void ClearProgress()
    {
        // ShowProgress may have left the bar without an end by Start(0); a range of 100 turns it
        // back into an idle bar.
        Say.Start(100);
        for (const int value : {1, 3, 5, 7})
            Info.SetPanelText(value, {});
        sbInfo.SetPanelText(1, {});
    }

    /// The window shows the last of what came meanwhile; the run does not wait for it.
    void Renumber()
    {
        TXTavTarihBaziNumaralandirma engine(parameters_);
        engine.OnProgress = [this](const TXTavTarihBaziProcessInfo* info) {
            // `info` is copied into the capture because the posted call runs later, when the
            // pointer may no longer be valid. A null pointer carries no news and is passed over.
            if (info)
                PostToWindow([this, info = *info] { ShowProgress(info); });
        };
        engine.OnStatus = [this, &engine] {
            // The status is fetched here and not in the posted call, which could come after
            // `engine`, a local of this method, is gone.
            PostToWindow([this, status = engine.Status()] { sbInfo.SetPanelText(1, status); });
        };
        engine.BetweenSteps = [this] { AbortIfStopped(); };
        // The window says why the run does not go on, on the line that its stop is told on.
        engine.OnWaiting = [this](bool waiting) {
            Progress(waiting ? kVoucherNumbersAwaited.Text() : QString());
            PostToWindow([this, waiting] { StatusBarInfo.SetVisible(waiting); });
        };
        // Runs when Process returns and also when a stop or a failure throws out of it, so
        // StoppedText still learns which branches were finished. It is declared after `engine` and
        // therefore runs before the engine is destroyed.
        const auto keep = qScopeGuard([&] { renumbered_ = engine.Renumbered(); });
        engine.Process();
    }

    /// Of a stopped run, the branch at hand is undone, and with the checked method the whole run.
    Caption StoppedText() const
    {
        QStringList done;
        if (!checked_) {
            for (const int branch : renumbered_)
                done << QString::number(branch);
        }
        if (done.isEmpty())
            return msg::NumaralandirmaDurduruldu;
        return msg::NumaralandirmaDurduruldu.Text() + "\r\n" + msg::SubelerNumaralandi.Format(done.join(", ")).Text();
    }

    void ShowProgress(const TXTavTarihBaziProcessInfo& info)
    {
        // No number and no total starts a bar without an end; no number with a total, say 250,
        // sets the maximum to 250; a voucher number leaves the maximum alone and only moves the
        // position. That is why the total in panel 7 is read from the bar and not from `info`.
        if (info.number.isEmpty() && info.total == 0)
            Say.Start(0);
        else if (info.number.isEmpty())
            Say.setMaximum(info.total);
        Say.SetPosition(info.done);
        Info.SetPanelText(1, info.number);
        Info.SetPanelText(3, FormatNumber(Decimal(info.control), 0));
        Info.SetPanelText(5, FormatNumber(Decimal(info.done), 0));
        Info.SetPanelText(7, FormatNumber(Decimal(Say.maximum()), 0));
    }

    TKovrelYilKodu& yilkodu = Add<TKovrelYilKodu>("yilkodu");
    TKovrelAyKodu& aykodu = Add<TKovrelAyKodu>("aykodu");
    TKovLabel& fisno_l = Add<TKovLabel>("fisno_l", msg::IlkFisNo);
    TKovEdit& ilkfisno_edit = Add<TKovEdit>("ilkfisno_edit", {.MaxLength = 15});
    // Must stay declared after `ilkfisno_edit`, to which it is bound, since members are
    // initialised in the order of their declaration. The request comes from Lookup, so it follows
    // the month and branch option as they stand at that call.
    TRehberBtn& HesapRehber =
        Add<TRehberBtn>("HesapRehber", ilkfisno_edit, TRehberBtn::RequestMaker([this] { return Lookup(); }));
    TKovCheckBox& cbFisTip = Add<TKovCheckBox>("cbFisTip", msg::FisTipiBazinda);
    TListBox& TrvFistip = Add<TListBox>("TrvFistip", ListOptions{.Lines = 5, .Width = 20});
    TKovBitButton& BtnUp = Add<TKovBitButton>("BtnUp", "Yukarı");
    TKovBitButton& BtnDown = Add<TKovBitButton>("BtnDown", "Aşağı");
    TKovCheckBox& Acik2 = Add<TKovCheckBox>("Acik2", msg::Acik2);
    TKovCheckBox& BossaYaz = Add<TKovCheckBox>("BossaYaz", msg::BossaYaz);
    TKovCheckBox& cbSadeceMerkez = Add<TKovCheckBox>("cbSadeceMerkez", msg::SadeceMerkez);
    TPanel& pnlEYontem = Add<TPanel>("pnlEYontem");
    TProgressBar& Say = Add<TProgressBar>("Say");
    TKovStatusBar& Info = Add<TKovStatusBar>("Info");
    TPanel& pnlYeni = Add<TPanel>("pnlYeni");
    TKovStatusBar& sbInfo = Add<TKovStatusBar>("sbInfo");

    /// Read by the run, which fills in its number map.
    TTarihBaziFisNoParamData parameters_;
    bool checked_ = false;
    /// Of the run: written by it, read once it has ended.
    QList<int> renumbered_;
};
REGISTER_FORM(TTavFSortForm);

} // namespace tavelmor
