// Copies or moves a voucher to another month.

#include "core/db/internal_log.h"
#include "core/db/spare_columns.h"
#include "core/db/sql.h"
#include "core/lib/accounting_settings.h"
#include "core/lib/local_calendar.h"
#include "core/session/modules.h"
#include "ledger/posting/voucher_numbers.h"
#include "ledger/vouchers/numbers_wait.h"
#include "ledger/vouchers/voucher_copier.h"
#include "ledger/vouchers/voucher_guards.h"
#include "ledger/vouchers/voucher_tools.h"
#include "platform/errors.h"
#include "platform/message_box.h"
#include "ui/controls/controls.h"
#include "ui/controls/link_label.h"
#include "ui/controls/period_edits.h"
#include "ui/forms/kov_form.h"
#include "ui/links/form_link.h"
#include "ui/services/window_run.h"

#include <optional>

namespace tavelmor {

namespace {

namespace msg {
constexpr Message AydanAyaAktarim{454};
constexpr Message KaynakAy{464};
constexpr Message KaynakFis{465};
constexpr Message HedefAy{466};
constexpr Message HedefFis{467};
constexpr Message HedefFisVar{1220};
constexpr Message TarihlerFarkli{1344};
constexpr Message BaskaSubeninFisi{1367};
constexpr Message TarihAyaUymuyor{2984};
constexpr Message BaskaDefterinFisi{15080};
constexpr Message NumaraGecersiz{925};
} // namespace msg

constexpr int kTransferProgram = 16;
/// As the voucher window's steps: a short wait in turn with the other stations before waiting beside the dialog.
constexpr std::chrono::milliseconds kNumbersWaitInTurn{1000};

/// The edits that name one of the two vouchers.
struct VoucherEdits {
    TKovrelYilKodu& year;
    TKovrelAyKodu& month;
    TKovEdit& number;

    VoucherKey Key() const { return {{year.AsYearCode(), month.AsDBMonthCode()}, number.Text()}; }

    /// False when there is no number.
    bool Pad() const
    {
        const QString typed = number.Text().trimmed();
        number.SetText(typed.isEmpty() ? typed : typed.rightJustified(15, u'0'));
        return !typed.isEmpty();
    }

    LookupRequest Lookup() const
    {
        return {.Table = "TAVMAS",
                .Columns = {{"MAS_FISNO", 651}, {"MASACIK1", 541}, {"MASACIK3", 1813}},
                .Title = 652,
                .Restriction = "YIL_KODU = :yil AND AY_KODU = :ay",
                .Parameters = Key().ToParams()};
    }

    void Link(TKovLabel& label) const
    {
        label.SetKovFormLinkEnabled(true);
        label.OnKovlinkExecute += [this, &label] {
            const VoucherKey key = Key();
            label.KovFormLink = [key] {
                OpenLink(ActYevmiyeFis,
                         {QString::number(key.period.year), QString::number(key.period.month), key.number});
            };
        };
    }
};

bool IsIfrsVoucher(const VoucherKey& key)
{
    return Exists(QString("SELECT 1 FROM TAVMAS") + kWhereHeader + "AND " + spare::tavmas::Defter + " = 'U'",
                  key.ToParams());
}

[[noreturn]] void RefuseAt(TCustomEdit& edit)
{
    if (edit.Enabled()) {
        edit.SetFocus();
        edit.SelectAll();
    }
    Abort();
}

} // namespace

class TTavfisakform : public TKovForm {
public:
    explicit TTavfisakform(const ProgramContext& context) : TKovForm(context)
    {
        SetCaption("Aydan Aya Fiş Aktarımı");
        Form{
            Group{"Kaynak", Row{Field{1428, Kyil}, Field{529, kay}, kfisno_l, kfisno, kRehber}},
            Group{"Hedef", Row{Field{1428, Hyil}, Field{529, hay}, hfisno_l, hfisno, hRehber}},
            Field{"Hedef Fiş Tarihi", htarih},
            cbEvrakTarDeg,
            Field{"Değişecek Açıklama", EAcik},
            Field{"Yeni Açıklama", YAcik},
            silcheckbox,
            Row{lblDurum, Stretch{}, btnIptal},
            OkCancel{"tamambtn", [this] { Transfer(); }, "iptalbtn"},
        }
            .AttachTo(*this);
        btnIptal.OnClick += [this] { run_.Stop(); };
        lblDurum.SetVisible(false);
        btnIptal.SetVisible(false);
        source_.Link(kfisno_l);
        target_.Link(hfisno_l);
        // A target number or date that the user gave stays while the fields before it are only passed through: the
        // month proposes its number again where the number is the one proposed, none, one that no voucher may have,
        // or given for another month, and the number its date where the date is the one proposed, none, or given for
        // another voucher.
        hay.OnExit += [this] {
            const QString number = hfisno.Text();
            if (number.isEmpty() || !IsVoucherNumberText(number) || number == proposedNumber_ ||
                numberFor_ != TargetMonth())
                ProposeNumber();
        };
        kfisno.OnExit += [this] {
            if (source_.Pad())
                ReadSourceDate();
        };
        hfisno.OnExit += [this] {
            target_.Pad();
            numberFor_ = TargetMonth();
            if (!htarih.AsDate().isValid() || htarih.Text() == proposedDate_ || dateFor_ != TargetVoucher())
                ProposeDate();
        };
    }

    void FixSource(const VoucherKey& key, QDate date)
    {
        FromYevmiye = true;
        Kyil.SetDateValue(SameDayIn(key.period, date));
        kay.SetDateValue(SameDayIn(key.period, date));
        kfisno.SetText(key.number);
        for (Control* control : std::initializer_list<Control*>{&Kyil, &kay, &kfisno, &kRehber, &silcheckbox})
            control->SetEnabled(false);
        KaynakTarih = date;
        ProposeDate();
    }

private:
    void ProposeNumber()
    {
        if (ActiveControl() == Find<Control>("iptalbtn"))
            return;
        if (Hyil.AsInteger() <= 0)
            RefuseAt(Hyil);
        // The month edit refuses a month that is not 1 to 12 after this handler, bringing the last one back: a number
        // proposed for it would be that of another month.
        if (!LocalizationConvert::IsFarsiMonth(hay.Text().trimmed()))
            return;
        const bool perBranch = TavSettings().Is(spare::tavaprm::SubeBazindaFisNo);
        const NumberScheme scheme{.prefix = Session().GetSubeKodu(),
                                  .ownVouchersOnly = perBranch && Session().SubeliTavelmor,
                                  .prefixed = perBranch};
        hfisno.SetText(GetNextMasFisNo(target_.Key().period, {}, scheme));
        proposedNumber_ = hfisno.Text();
        numberFor_ = TargetMonth();
    }

    QString TargetMonth() const { return Hyil.Text().trimmed() + '/' + hay.Text().trimmed(); }
    QString TargetVoucher() const { return TargetMonth() + '/' + hfisno.Text(); }

    void ReadSourceDate()
    {
        const QDate date = VoucherDate(source_.Key());
        if (!date.isValid())
            RefuseAt(kfisno);
        KaynakTarih = date;
    }

    void ProposeDate()
    {
        const QDate stored = target_.Pad() ? VoucherDate(target_.Key()) : QDate();
        htarih.SetValue(stored.isValid() ? stored : SameDayIn(target_.Key().period, KaynakTarih));
        proposedDate_ = htarih.Text();
        dateFor_ = TargetVoucher();
    }

    void CheckNumbers()
    {
        if (!source_.Pad())
            RefuseAt(kfisno);
        if (!target_.Pad() || source_.Key() == target_.Key())
            RefuseAt(hfisno);
        // As the voucher window: a number of other signs would stop every next number of its month.
        if (!IsVoucherNumberText(hfisno.Text())) {
            Tell(msg::NumaraGecersiz);
            RefuseAt(hfisno);
        }
        if (Session().SubeliTavelmor &&
            !FisNoSubeKontrol(hfisno.Text(), TavSettings().Is(spare::tavaprm::SubeBazindaFisNo)))
            RefuseAt(hfisno);
        ReadSourceDate();
        if (silcheckbox.Checked() &&
            !HakVeTarihKilidiKontrol(nmTavelmor, kTransferProgram, Access::Delete, KaynakTarih))
            RefuseAt(kfisno);
    }

    void ConfirmExistingTarget(const VoucherKey& target)
    {
        if (!VoucherExists(target))
            return;
        const DbRow header = SelectRow(QString("SELECT SUBE_KODU FROM TAVMAS") + kWhereHeader, target.ToParams());
        if (!header || (Session().SubeliTavelmor && header["SUBE_KODU"].AsInteger() != Session().GetSubeKodu()))
            TellAndAbort(msg::BaskaSubeninFisi);
        // The lines keep their amounts as their own ledger books them: under a header of the other ledger they would
        // be in neither window, and a statutory line under an IFRS header in no statutory book.
        if (IsIfrsVoucher(source_.Key()) != IsIfrsVoucher(target)) {
            Tell(msg::BaskaDefterinFisi);
            RefuseAt(hfisno);
        }
        if (!Ask(msg::HedefFisVar))
            RefuseAt(hfisno);
        const QDate typed = htarih.AsDate();
        if (VoucherDate(target).isValid() && typed.isValid() && typed != KaynakTarih && !Ask(msg::TarihlerFarkli))
            RefuseAt(kfisno);
    }

    QDate CheckedTargetDate(Period period)
    {
        const QDate date = htarih.AsDate().isValid() ? htarih.AsDate() : SameDayIn(period, KaynakTarih);
        if (Period::Of(date) != period) {
            Tell(msg::TarihAyaUymuyor);
            RefuseAt(hay);
        }
        if (!HakVeTarihKilidiKontrol(nmTavelmor, kTransferProgram, Access::Add, date))
            RefuseAt(hay);
        return date;
    }

    void Transfer()
    {
        // A transfer that waits for the target month goes as agreed once the wait has ended.
        if (run_.Running())
            Abort();
        CheckNumbers();
        // As the user agrees to them: the month may be renumbered while the questions wait for an answer.
        const QString sourceSeen = VoucherAsSeen(source_.Key());
        const QString targetSeen = VoucherAsSeen(target_.Key());
        ConfirmExistingTarget(target_.Key());
        pending_ = TTavAydanAyaFisAktar{
            .Kaynak = source_.Key(),
            .Hedef = target_.Key(),
            .DegisAcik = EAcik.Text(),
            .AktYeniAcik = YAcik.Text(),
            .HedefFisTarih = CheckedTargetDate(target_.Key().period),
            .EvrakTarHedefTarOl = cbEvrakTarDeg.Checked(),
            .AktEskiFisSil = silcheckbox.Checked(),
            .numbersTaken = [](Period period) { return LockVoucherNumbersInTurnWithin(period, kNumbersWaitInTurn); },
            .KaynakAsSeen = sourceSeen,
            .HedefAsSeen = targetSeen};
        WriteInternalLog("Tavelmor", msg::AydanAyaAktarim.Text() + msg::KaynakAy.Text() + kay.Text() +
                                         msg::KaynakFis.Text() + kfisno.Text() + msg::HedefAy.Text() + hay.Text() +
                                         msg::HedefFis.Text() + hfisno.Text());
        RunTransfer();
    }

    /// Where another station's work on the numbers of the source or the target month goes on, as its renumbering or
    /// the preparation of its e-ledger, the transfer waits for it beside the dialog, saying so, with İptal to stop the
    /// wait; then it goes without a second question.
    void RunTransfer()
    {
        pending_->Calistir();
        if (const std::optional<Period> period = pending_->numbersHeld) {
            ShowWaiting(true);
            AwaitVoucherNumbers(
                run_, *period, [this] { RunTransfer(); }, [this] { ShowWaiting(false); });
            return;
        }
        const TTavAydanAyaFisAktar transfer = *std::exchange(pending_, std::nullopt);
        PresentNotice({.text = transfer.uyarino, .details = transfer.ayrinti});

        kfisno.Clear();
        hfisno.Clear();
        htarih.Clear();
        if (FromYevmiye) {
            Close(ModalResult::Ok);
        } else {
            kay.SetFocus();
            kay.SelectAll();
        }
    }

    TKovrelYilKodu& Kyil = Add<TKovrelYilKodu>("Kyil");
    TKovrelAyKodu& kay = Add<TKovrelAyKodu>("kay");
    TKovLabel& kfisno_l = Add<TKovLabel>("kfisno_l", "Kaynak Fişno");
    TKovEdit& kfisno = Add<TKovEdit>("kfisno", {.MaxLength = 15});
    TKovrelYilKodu& Hyil = Add<TKovrelYilKodu>("Hyil");
    TKovrelAyKodu& hay = Add<TKovrelAyKodu>("hay");
    TKovLabel& hfisno_l = Add<TKovLabel>("hfisno_l", "Hedef Fişno");
    TKovEdit& hfisno = Add<TKovEdit>("hfisno", {.MaxLength = 15});
    const VoucherEdits source_{Kyil, kay, kfisno};
    const VoucherEdits target_{Hyil, hay, hfisno};
    TRehberBtn& kRehber =
        Add<TRehberBtn>("kRehber", kfisno, TRehberBtn::RequestMaker([this] { return source_.Lookup(); }));
    TRehberBtn& hRehber =
        Add<TRehberBtn>("hRehber", hfisno, TRehberBtn::RequestMaker([this] { return target_.Lookup(); }));
    TDateEdit& htarih = Add<TDateEdit>("htarih");
    /// What was proposed last, and for which target month and voucher: a number or a date that differs was given.
    QString proposedNumber_, numberFor_, proposedDate_, dateFor_;
    TKovCheckBox& cbEvrakTarDeg = Add<TKovCheckBox>("cbEvrakTarDeg", "Evrak Tarihi Hedef Fiş Tarihi Olsun");
    TKovEdit& EAcik = Add<TKovEdit>("EAcik", {.MaxLength = 35});
    TKovEdit& YAcik = Add<TKovEdit>("YAcik", {.MaxLength = 35});
    TKovCheckBox& silcheckbox = Add<TKovCheckBox>("silcheckbox", "Eski Fişno Silinsin");
    TLabel& lblDurum = Add<TLabel>("lblDurum");
    TKovBitButton& btnIptal = Add<TKovBitButton>("btnIptal", "İptal");
    WindowRun run_{*this, lblDurum};
    /// The transfer that the user agreed to, while it waits for the target month.
    std::optional<TTavAydanAyaFisAktar> pending_;

    void ShowWaiting(bool waiting)
    {
        lblDurum.SetVisible(waiting);
        btnIptal.SetVisible(waiting);
        Find<Control>("tamambtn")->SetEnabled(!waiting);
    }

    bool FromYevmiye = false;
    QDate KaynakTarih;
};
REGISTER_FORM(TTavfisakform);

void ShowVoucherCopy(TBasisKovForm& owner, const VoucherKey& source, QDate date)
{
    TTavfisakform dialog({.module = nmTavelmor, .program = kTransferProgram, .owner = &owner});
    dialog.FixSource(source, date);
    dialog.ShowModal();
}

} // namespace tavelmor
