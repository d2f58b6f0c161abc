// Carries a month's closing vouchers into the next month, reversed.

#include <memory>

#include "core/db/spare_columns.h"
#include "core/db/sql.h"
#include "core/lib/accounting_settings.h"
#include "core/lib/rights.h"
#include "core/session/modules.h"
#include "core/session/session.h"
#include "ledger/maintenance/closing_transfer.h"
#include "ledger/maintenance/maintenance_dialog.h"
#include "ledger/posting/voucher_numbers.h"
#include "platform/errors.h"
#include "platform/message_box.h"

namespace tavelmor {

namespace {

namespace msg {
constexpr Message KapatmaFisleri{410};
constexpr Message Ay{455};
constexpr Message FisNo{456};
constexpr Message YilKodu{1428};
constexpr Message AyKodu{529};
constexpr Message Aciklama2{536};
constexpr Message IlkFisNo{651};
constexpr Message AktarimDurduruldu{1725};
} // namespace msg

constexpr int kClosingProgram = 18;

} // namespace

// Takes the month to carry, the text that marks its closing vouchers and a first number for the
// copies, and hands them to TransferClosingVouchers in the background. Year and month come before
// the number, since leaving the month proposes one.
class TTavKapAkForm : public MaintenanceDialog {
public:
    explicit TTavKapAkForm(const ProgramContext& context) : MaintenanceDialog(context)
    {
        SetCaption("Kapatma Fişleri Aktarımı");
        Form{
            Row{Field{msg::YilKodu, yilkodu}, Field{msg::AyKodu, aykodu}},
            VoucherNumberField("Yeni İlk Fiş No", fisno, [this] { return Source(); }),
            Field{msg::Aciklama2, aciklama2,
                  LookupButton{aciklama2, TRehberBtn::RequestMaker([this] { return MarkerLookup(); })}},
            ProgressLine(),
            OkCancel{"tamambtn", [this] { tamambtnClick(); }, "iptalbtn", [this] { StopOrClose(); }},
        }
            .AttachTo(*this);
        RequireYear(yilkodu);
        aykodu.OnExit += [this] {
            if (ActiveControl() != Find<Control>("iptalbtn"))
                ProposeNumber();
        };
        fisno.OnExit += [this] {
            const QString typed = fisno.Text().trimmed();
            // Anything but digits empties the box, and the OK handler then refuses it. The
            // comparison with 0 to 9 keeps out the digits of other scripts, which QChar::isDigit
            // would accept.
            const bool digits = std::ranges::all_of(typed, [](QChar c) { return c >= u'0' && c <= u'9'; });
            fisno.SetText(digits ? PaddedNumber(typed) : QString());
        };
        aciklama2.OnExit += [this] {
            if (!aciklama2.Text().isEmpty() && ActiveControl() != Find<Control>("iptalbtn") && !HasMarked())
                RefuseAt(aciklama2);
        };
    }

private:
    // Reads the boxes anew at each call, so lookups and checks see the month as it stands then;
    // the run gets a value taken before it starts.
    Period Source() const { return {yilkodu.AsYearCode(), aykodu.AsDBMonthCode()}; }
    Params SourceParams() const { return {{"yil", Source().year}, {"ay", Source().month}}; }

    LookupRequest MarkerLookup() const
    {
        if (yilkodu.Text().trimmed().isEmpty() || yilkodu.AsInteger() < 1)
            RefuseAt(yilkodu);
        // Text that is no number gives 0 from toInt and fails the same range test.
        if (const int month = aykodu.Text().trimmed().toInt(); month < 1 || month > 12)
            RefuseAt(aykodu);
        return {.Table = "TAVMAS",
                .Columns = {{"MASACIK2", msg::Aciklama2}, {"MAS_FISNO", msg::KapatmaFisleri}},
                .Title = msg::IlkFisNo,
                .Restriction = "YIL_KODU = :yil AND AY_KODU = :ay AND MASACIK2 IS NOT NULL",
                .Parameters = SourceParams()};
    }

    // Vouchers that were carried already count here too, and the run leaves those out by their
    // mark. A marker whose vouchers have all been carried thus passes, and the run makes no
    // copies.
    bool HasMarked() const
    {
        return Exists("SELECT 1 FROM TAVMAS WHERE MASACIK2 = :aciklama AND YIL_KODU = :yil AND AY_KODU = :ay",
                      Params{{"aciklama", aciklama2.Text()}} + SourceParams());
    }

    /// The next free number of the month that the copies go to.
    void ProposeNumber()
    {
        // Leaving the month again replaces the number in the box, even one that was typed.
        const Period target = Source().Next();
        fisno.SetText(GetNextMasFisNo(target, {}, NumberScheme::Current()));
    }

    void tamambtnClick()
    {
        if (Running())
            return;
        if (Session().SubeliTavelmor &&
            !FisNoSubeKontrol(fisno.Text(), TavSettings().Is(spare::tavaprm::SubeBazindaFisNo)))
            RefuseAt(fisno);
        // This asks about the month carried only. The days in the next month follow from the
        // voucher lines, which the run reads and checks itself.
        if (!HakVeTarihKilidiKontrol(nmTavelmor, kClosingProgram, Access::Add, DayOfMonth(yilkodu, aykodu, true),
                                     false))
            RefuseAt(aykodu);
        if (fisno.Text().isEmpty())
            RefuseAt(fisno);
        if (aciklama2.Text().isEmpty())
            RefuseAt(aciklama2);

        const ClosingTransfer transfer{Source(), aciklama2.Text(), fisno.Text()};
        const QStringList subject{GetCaption(), msg::Ay.Text(),        aykodu.Text(),   msg::FisNo.Text(),
                                  fisno.Text(), msg::Aciklama2.Text(), aciklama2.Text()};
        // Shared by the two handlers below, and held by a shared pointer because it has to outlive
        // this method.
        auto clash = std::make_shared<bool>(false);
        Progress(aciklama2.Text());
        RunInBackground({.subject = subject,
                         .run =
                             [this, transfer, clash] {
                                 // The clash is noted here and thrown on, so that the run still
                                 // fails. The last handler gets only a yes or no and could not
                                 // tell this error from another.
                                 try {
                                     TransferClosingVouchers(transfer, [this](const QString& text) { Progress(text); });
                                 } catch (const ETargetNumberTaken&) {
                                     *clash = true;
                                     throw;
                                 }
                             },
                         .stopped = msg::AktarimDurduruldu,
                         .after =
                             [this, clash](bool worked) {
                                 // RefuseAt leaves the handler, so after a clash the fields keep
                                 // their text and the user can change just the number. Otherwise
                                 // the form is cleared, after a failed run too.
                                 if (!worked && *clash)
                                     RefuseAt(fisno);
                                 for (TCustomEdit* edit :
                                      std::initializer_list<TCustomEdit*>{&yilkodu, &aykodu, &fisno, &aciklama2})
                                     edit->Clear();
                                 yilkodu.SetFocus();
                             }});
    }

    TKovrelYilKodu& yilkodu = Add<TKovrelYilKodu>("yilkodu");
    TKovrelAyKodu& aykodu = Add<TKovrelAyKodu>("aykodu");
    TKovEdit& fisno = Add<TKovEdit>("fisno", {.MaxLength = 15});
    TKovEdit& aciklama2 = Add<TKovEdit>("aciklama2", {.MaxLength = 50, .Width = 30});
};
REGISTER_FORM(TTavKapAkForm);

} // namespace tavelmor
