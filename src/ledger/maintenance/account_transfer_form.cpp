// Moves booked amounts from one detail account to another.

#include "core/lib/rights.h"
#include "core/lib/standard_lookups.h"
#include "core/lib/version.h"
#include "core/session/modules.h"
#include "core/session/session.h"
#include "ledger/maintenance/account_transfer.h"
#include "ledger/maintenance/maintenance_dialog.h"
#include "ledger/posting/account_codes.h"
#include "ledger/posting/voucher_numbers.h"
#include "ledger/vouchers/line_rules.h"
#include "platform/dates.h"
#include "platform/errors.h"
#include "platform/formats.h"
#include "platform/message_box.h"
#include "ui/controls/changed_since_entered.h"
#include "ui/links/form_link.h"

namespace tavelmor {

namespace {

namespace msg {
constexpr Message Baslangic{469};
constexpr Message Bitis{470};
constexpr Message EskiHesap{471};
constexpr Message YeniHesap{472};
constexpr Message Borc{514};
constexpr Message Alacak{515};
constexpr Message Hepsi{705};
constexpr Message AktarilsinMi{2814};
constexpr Message TarihDisinda{-303};
constexpr Message AktarimDurduruldu{1725};
constexpr Message DegismeyecekSatirlar{1326};
} // namespace msg

constexpr int kTransferProgram = 19;
// A day on or before this one counts as not set. A program's own lock needs both ends after it to
// replace the user's, and a period with such an end passes without a question.
const QDate kNoDay(1900, 1, 1);

/// Whether the user may rewrite the lines of that period; the text says why not. An administrator always may; anyone
/// else confirms a period inside the date lock.
std::optional<QString> PeriodRefusal(QDate from, QDate to)
{
    if (Session().GetAdminKullanici())
        return {};
    const std::optional<DateLock> own = GetProgramTarihKilidi(nmTavelmor, kTransferProgram);
    DateLock allowed = Session().User().dateLock;
    if (own && own->start > kNoDay && own->end > kNoDay && own->end > own->start)
        allowed = *own;
    if (from <= kNoDay || to <= kNoDay)
        return {};
    // A user without a lock of his own may work on any day.
    const auto inside = [&allowed](QDate day) { return allowed.Contains(day); };
    if (inside(from) && inside(to)) {
        if (!Ask(FormatDate(from) + " - " + FormatDate(to) + " " + msg::AktarilsinMi.Text()))
            Abort();
        return {};
    }
    // Names the end that lies outside, the start if both do. With a lock from 1 to 31 March, a
    // period from 10 March to 5 April shows 5 April, and one from 15 February to 10 March shows 15
    // February.
    return msg::TarihDisinda.Text() + " (" + FormatDate(inside(from) ? to : from) + ")\r\n" +
           FormatDate(allowed.start) + "-" + FormatDate(allowed.end);
}

} // namespace

// Collects a period, two accounts, a range of voucher numbers and a side, and turns them into one
// AccountTransfer. The exit handlers correct fields as the user moves through them, but the OK
// handler makes its own checks before it starts the run in the background.
class TTavHesAkForm : public MaintenanceDialog {
public:
    explicit TTavHesAkForm(const ProgramContext& context) : MaintenanceDialog(context)
    {
        SetCaption("Hesap Kodu Aktarımı");
        Form{
            Panel{pnltopay, Row{Field{"Başlangıç Ayı", basay}, Field{"Bitiş Ayı", bitay}}},
            Panel{pnltoptarih, Field{"Tarih Aralığı", EdtTarih_1, EdtTarih_2}},
            AccountField("Eski Hesap Kodu", eskimuavin, eskimuavinisim, eskihesref),
            AccountField("Yeni Hesap Kodu", yenimuavin, yenimuavinisim, yenihesref),
            VoucherNumberField("İlk Fiş No", ilkfisno, [this] { return Month(true); }),
            VoucherNumberField("Son Fiş No", sonfisno, [this] { return Month(false); }),
            aktartur,
            BranchChoice(),
            ProgressLine(),
            OkCancel{"tamambtn", [this] { tamambtnClick(); }, "iptalbtn", [this] { StopOrClose(); }},
        }
            .AttachTo(*this);
        // Both panels are laid out and only one shows; the rest of the class asks dateMode_ which
        // pair of fields to read.
        pnltoptarih.SetVisible(dateMode_);
        pnltopay.SetVisible(!dateMode_);
        basay.OnExit += [this] {
            if (!Leaving())
                return;
            if (basay.Text().trimmed().isEmpty())
                RefuseAt(basay);
            // As the first date: a start month that is typed is the end month too, until that is typed.
            const bool typed = startMonthChanged_();
            basay.SetText(AyKoduDuzelt(basay.Text()));
            if (typed)
                bitay.SetText(basay.Text());
        };
        bitay.OnExit += [this] {
            if (!Leaving())
                return;
            if (bitay.Text().trimmed().isEmpty())
                RefuseAt(bitay);
            bitay.SetText(AyKoduDuzelt(bitay.Text()));
        };
        // A start that is typed is the end too, until the end is typed; passing through it leaves the end as it is.
        EdtTarih_1.OnExit += [this] {
            if (startChanged_())
                EdtTarih_2.SetText(EdtTarih_1.Text());
        };
    }

private:
    // False once the focus has gone to the cancel button, found by the name that OkCancel gave it.
    // The exit handlers of the months and accounts ask this first, so that the user can give up
    // with a field empty or wrong.
    bool Leaving() const { return ActiveControl() != Find<Control>("iptalbtn"); }

    // Months are typed without a year, so they all belong to the year of the session's date, and a
    // range of months cannot cross the end of a year.
    int Year() const { return Session().GetEntegrasyonTarihi().year(); }

    /// The month of the start or of the end, in which the voucher lookup looks.
    Period Month(bool start) const
    {
        if (dateMode_) {
            const QDate day = (start ? EdtTarih_1 : EdtTarih_2).AsDate();
            return Period::Of(day.isValid() ? day : Session().GetEntegrasyonTarihi());
        }
        return {Year(), ToDBMonth((start ? basay : bitay).Text().toInt())};
    }

    LayoutItem AccountField(const Caption& caption, TKovEdit& code, TKovEdit& name, bool& needsReference)
    {
        auto& label = Add<TKovLabel>(code.Name() + "_L", caption);
        LinkLabel(label, ActMuplan, {&code});
        // The handler keeps references to the boxes and the flag after this method has returned,
        // so callers must pass members, not locals. An emptied code leaves the old name and flag
        // as they were; tamambtnClick refuses it.
        code.OnExit += [this, &code, &name, &needsReference] {
            if (!Leaving() || code.Text().isEmpty())
                return;
            QString typed = code.Text();
            QString shown;
            if (!HesapKoduKontrol(typed, shown))
                RefuseAt(code);
            code.SetText(typed);
            name.SetText(shown);
            needsReference = LineAccount::Read(typed).needsReference;
        };
        return Field{label, code, LookupButton{code, AccountLookup("AGM = 'M'")}, name};
    }

    // The order of the steps matters: TypedPeriod refuses bad dates and puts good ones in order,
    // CheckRights and PeriodRefusal then judge those dates, and the lines that stay are counted
    // once accounts, numbers, sides and rights are all filled in.
    void tamambtnClick()
    {
        if (Running())
            return;
        AccountTransfer transfer = TypedPeriod();
        CheckRights(transfer);
        // A box still empty after the padding opens the range on its side: fifteen zeros for the
        // first number, fifteen nines for the last.
        for (auto [edit, whole] : {std::pair{&ilkfisno, "000000000000000"}, std::pair{&sonfisno, "999999999999999"}}) {
            edit->SetText(PaddedNumber(edit->Text()));
            if (edit->Text().isEmpty())
                edit->SetText(whole);
        }
        for (TKovEdit* code : {&eskimuavin, &yenimuavin}) {
            if (code->Text().isEmpty())
                RefuseAt(*code);
        }
        if (const std::optional<QString> refusal = PeriodRefusal(transfer.from, transfer.to)) {
            Tell(*refusal);
            Abort();
        }
        transfer.oldAccount = eskimuavin.Text();
        transfer.newAccount = yenimuavin.Text();
        transfer.firstNumber = ilkfisno.Text();
        transfer.lastNumber = sonfisno.Text();
        transfer.sides = AccountTransfer::Sides(aktartur.ItemIndex());
        // True in one case of four: the old account needed a reference and the new one does not.
        // If both need one, the codes stay on the lines.
        transfer.clearReference = eskihesref && !yenihesref;
        transfer.branchCondition = OwnBranchOnly("SUBE_KODU");
        transfer.rights = LineRights::OfSession(kTransferProgram);
        RequireTransferOpen(transfer);
        if (const qint64 kept = LinesKept(transfer); kept > 0 && !Ask(msg::DegismeyecekSatirlar.Format(kept)))
            RefuseAt(eskimuavin);

        const QStringList subject{msg::Baslangic.Text(), dateMode_ ? EdtTarih_1.Text() : basay.Text(),
                                  msg::Bitis.Text(),     dateMode_ ? EdtTarih_2.Text() : bitay.Text(),
                                  msg::EskiHesap.Text(), transfer.oldAccount,
                                  msg::YeniHesap.Text(), transfer.newAccount};
        Progress(transfer.oldAccount + " > " + transfer.newAccount);
        // The run works on its own copy of the transfer, so changes to the fields cannot reach it.
        // The last handler ignores its flag and clears the fields after a failed run as well.
        RunInBackground({.subject = subject,
                         .run = [transfer] { TransferAccount(transfer); },
                         .stopped = msg::AktarimDurduruldu,
                         .after = [this](bool) { ClearFields(); }});
    }

    void ClearFields()
    {
        for (TCustomEdit* edit : std::initializer_list<TCustomEdit*>{&basay, &bitay, &EdtTarih_1, &EdtTarih_2,
                                                                     &eskimuavin, &yenimuavin, &ilkfisno, &sonfisno})
            edit->Clear();
        eskimuavinisim.Clear();
        yenimuavinisim.Clear();
        if (dateMode_)
            EdtTarih_1.SetFocus();
        else
            basay.SetFocus();
    }

    /// The period in order: typed backwards, it is taken forwards and shown so.
    AccountTransfer TypedPeriod()
    {
        AccountTransfer transfer;
        if (dateMode_) {
            if (EdtTarih_1.AsDate() > EdtTarih_2.AsDate()) {
                const QString first = EdtTarih_1.Text();
                EdtTarih_1.SetText(EdtTarih_2.Text());
                EdtTarih_2.SetText(first);
            }
            transfer.from = EdtTarih_1.AsDate();
            transfer.to = EdtTarih_2.AsDate();
            if (!transfer.from.isValid())
                RefuseAt(EdtTarih_1);
            if (!transfer.to.isValid())
                RefuseAt(EdtTarih_2);
            return transfer;
        }
        bool ok = false;
        int first = basay.Text().toInt(&ok);
        if (!ok || first < 1 || first > 12)
            RefuseAt(basay);
        int last = bitay.Text().toInt(&ok);
        if (!ok || last < 1 || last > 12)
            RefuseAt(bitay);
        if (first > last) {
            std::swap(first, last);
            basay.SetText(AyKoduDuzelt(QString::number(first)));
            bitay.SetText(AyKoduDuzelt(QString::number(last)));
        }
        // Typed as 7 and 3, the months have become 3 and 7 here: from is 1 March, to is 31 July,
        // and months holds both as ToDBMonth gives them. In date mode months stays empty, which is
        // how CheckRights tells the two kinds of period apart.
        transfer.from = QDate(Year(), first, 1);
        transfer.to = LastDayOfMonth(Year(), last);
        transfer.months = {ToDBMonth(first), ToDBMonth(last)};
        return transfer;
    }

    void CheckRights(const AccountTransfer& transfer)
    {
        // In months, each month's last day counts.
        const QDate start = transfer.months ? LastDayOfMonth(Year(), transfer.from.month()) : transfer.from;
        // Each end is paired with the box it was typed in, so that a refusal lands there. For
        // months 3 to 7 the days asked about are 31 March and 31 July, not 1 March, and nothing is
        // asked about the months between.
        const std::pair<QDate, TCustomEdit*> ends[] = {
            {start, dateMode_ ? static_cast<TCustomEdit*>(&EdtTarih_1) : &basay},
            {transfer.to, dateMode_ ? static_cast<TCustomEdit*>(&EdtTarih_2) : &bitay}};
        for (const auto& [day, edit] : ends) {
            if (!HakVeTarihKilidiKontrol(nmTavelmor, kTransferProgram, Access::Add, day, true))
                RefuseAt(*edit);
        }
    }

    const bool dateMode_ = IsVersionAtLeast(9, 0, 20);
    // Both flags are set when a code box is left with an account that passed the check, and are
    // read together when OK is pressed.
    bool eskihesref = false;
    bool yenihesref = false;

    TPanel& pnltopay = Add<TPanel>("pnltopay");
    TKovEdit& basay = Add<TKovEdit>("basay", {.MaxLength = 2, .Width = 3});
    TKovEdit& bitay = Add<TKovEdit>("bitay", {.MaxLength = 2, .Width = 3});
    // Must stay below basay, which its initialiser uses, as members are built in the order of
    // declaration. The same holds for startChanged_ and EdtTarih_1.
    const ChangedSinceEntered startMonthChanged_{basay};
    TPanel& pnltoptarih = Add<TPanel>("pnltoptarih");
    TDateEdit& EdtTarih_1 = Add<TDateEdit>("EdtTarih_1");
    TDateEdit& EdtTarih_2 = Add<TDateEdit>("EdtTarih_2");
    const ChangedSinceEntered startChanged_{EdtTarih_1};
    TKovEdit& eskimuavin = Add<TKovEdit>("eskimuavin", {.MaxLength = 35, .Width = 16});
    TKovEdit& eskimuavinisim = Add<TKovEdit>("eskimuavinisim", {.Width = 30, .ReadOnly = true});
    TKovEdit& yenimuavin = Add<TKovEdit>("yenimuavin", {.MaxLength = 35, .Width = 16});
    TKovEdit& yenimuavinisim = Add<TKovEdit>("yenimuavinisim", {.Width = 30, .ReadOnly = true});
    TKovEdit& ilkfisno = Add<TKovEdit>("ilkfisno", {.MaxLength = 15});
    TKovEdit& sonfisno = Add<TKovEdit>("sonfisno", {.MaxLength = 15});
    // The items must keep the order of AccountTransfer::Sides, since the OK handler casts the
    // index: 0 is all lines, 1 debit, 2 credit.
    TRadioGroup& aktartur = Add<TRadioGroup>(
        "aktartur", {.Caption = "Aktarım", .Items = {msg::Hepsi, msg::Borc, msg::Alacak}, .Columns = 3});
};
REGISTER_FORM(TTavHesAkForm);

} // namespace tavelmor
