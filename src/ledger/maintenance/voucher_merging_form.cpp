// Gathers the vouchers of one type and day into a new voucher of that day, for each day of a range.

#include "core/db/sql.h"
#include "core/lib/rights.h"
#include "core/lib/special_parameters.h"
#include "core/session/modules.h"
#include "core/session/session.h"
#include "ledger/maintenance/maintenance_dialog.h"
#include "ledger/maintenance/voucher_merging.h"
#include "ledger/posting/voucher_numbers.h"
#include "platform/errors.h"
#include "platform/formats.h"
#include "platform/message_box.h"
#include "ui/controls/changed_since_entered.h"

#include <QScopeGuard>

#include <memory>

namespace tavelmor {

namespace {

namespace msg {
constexpr Message BirlestirmeBitti{1823};
constexpr Message TarihKilidi{2340};
constexpr Message BirlestirmeDurduruldu{1726};
constexpr Message BirlestirilmeyenFisler{15058};
constexpr Message FisNo{651};
constexpr Message FisRehberi{652};
constexpr Message Aciklama{541};
} // namespace msg

constexpr int kMergingProgram = 248;

/// The end of a run: the vouchers that stayed as they were, and the day that the date lock stopped it at.
QString DoneText(const QStringList& kept, const QString& lockNotice)
{
    QString text = msg::BirlestirmeBitti.Text();
    if (!kept.isEmpty())
        text += "\n" + msg::BirlestirilmeyenFisler.Format(kept.join(", ")).Text();
    if (!lockNotice.isEmpty())
        text += "\n" + lockNotice;
    return text;
}

QString TypeLetter(VoucherType type)
{
    return QString(QChar(char(type)));
}

} // namespace

class TfrmTavFisBir : public MaintenanceDialog {
public:
    explicit TfrmTavFisBir(const ProgramContext& context) : MaintenanceDialog(context)
    {
        SetCaption("Fiş Birleştirme");
        Form{
            Field{"Tarih Aralığı", EdtTarih_1, EdtTarih_2},
            Panel{pnlorta, cbsubeler},
            VoucherNumberField(
                "Başlangıç Fiş No", fisnobas, [this] { return Lookup(); }, [this] { return Month(); }),
            VoucherNumberField(
                "Bitiş Fiş No", fisnobit, [this] { return Lookup(); }, [this] { return Month(); }),
            RGFisTip,
            CBSilme,
            CBAcik,
            ProgressLine(),
            OkCancel{"BtnTamam", [this] { BtnTamamClick(); }, "BtnIptal", [this] { StopOrClose(); }},
        }
            .AttachTo(*this);
        pnlorta.SetVisible(GetPrgParamBool("TAVELMOR", "FISBIRSUBE"));
        // A start that is typed is the end too, until the end is typed; passing through it leaves the end as it is.
        EdtTarih_1.OnExit += [this] {
            if (startChanged_())
                EdtTarih_2.SetText(EdtTarih_1.Text());
        };
        // The branch mode takes no number range: neither its edits nor their lookups.
        cbsubeler.OnClick += [this] {
            for (Control* control : {static_cast<Control*>(&fisnobas), static_cast<Control*>(&fisnobit),
                                     Find<Control>("fisnobas_Rehber"), Find<Control>("fisnobit_Rehber")})
                control->SetEnabled(!cbsubeler.Checked());
        };
        // The last number follows a first that is typed, also when the first is refused; passing through the first
        // leaves the last as it is.
        fisnobas.OnExit += [this] {
            const bool typed = firstNumberChanged_();
            const auto follow = qScopeGuard([this, typed] {
                if (typed)
                    fisnobit.SetText(fisnobas.Text());
            });
            RequireLines(fisnobas);
        };
        fisnobit.OnExit += [this] { RequireLines(fisnobit); };
    }

private:
    /// Where the labels of the numbers find their vouchers: in the month of the range's first day, before one is
    /// typed in the month that the session works in.
    Period Month() const
    {
        const QDate first = EdtTarih_1.AsDate();
        return Period::Of(first.isValid() ? first : Session().GetEntegrasyonTarihi());
    }

    /// The numbers of the lines dated in the range, each with the descriptions of its lines.
    LookupRequest Lookup() const
    {
        return {.Table = "TAVFIS",
                .Columns = {{"DISTINCT FISNO", msg::FisNo}, {"ACIKLAMA", msg::Aciklama}},
                .Title = msg::FisRehberi,
                .Restriction = "TARIH BETWEEN :ilk AND :son" + OwnVouchersOnly(),
                .Parameters = {{"ilk", Valid(EdtTarih_1.AsDate(), QDate(1900, 1, 1))},
                               {"son", Valid(EdtTarih_2.AsDate(), QDate(2079, 1, 1))}}};
    }

    /// With books per branch, a branch's own vouchers, also at the head office; the branch mode takes the others.
    static QString OwnVouchersOnly()
    {
        return Session().SubeliTavelmor ? QString(" AND SUBE_KODU = %1").arg(Session().GetSubeKodu()) : QString();
    }

    static QDate Valid(QDate date, QDate otherwise) { return date.isValid() ? date : otherwise; }

    /// A typed number must have lines.
    void RequireLines(TKovEdit& number)
    {
        if (number.Text().isEmpty() || ActiveControl() == Find<Control>("BtnIptal"))
            return;
        if (!Exists("SELECT 1 FROM TAVFIS WHERE FISNO = :fisno" + OwnVouchersOnly(), {{"fisno", number.Text()}}))
            RefuseAt(number);
    }

    QList<int> Branches() const
    {
        QList<int> branches;
        const QList<int> candidates = Session().MerkezMi ? Session().SubelerListesi : QList{Session().GetSubeKodu()};
        for (const int branch : candidates) {
            if (branch != Session().MerkezKodu)
                branches << branch;
        }
        return branches;
    }

    void BtnTamamClick()
    {
        if (Running())
            return;
        const QDate first = EdtTarih_1.AsDate();
        const QDate last = EdtTarih_2.AsDate();
        if (!first.isValid())
            RefuseAt(EdtTarih_1);
        if (!last.isValid())
            RefuseAt(EdtTarih_2);
        if (first > last)
            RefuseAt(EdtTarih_1);
        const bool byBranch = pnlorta.Visible() && cbsubeler.Checked();
        if (!byBranch) {
            for (TKovEdit* number : {&fisnobas, &fisnobit}) {
                try {
                    FisNoSayiya(number->Text());
                } catch (const Exception&) {
                    RefuseAt(*number);
                }
            }
        }
        // Without the right to add, every day would be refused, and the end told as a merge done that the date lock
        // stopped: the right is told once, before any day.
        if (!HakVeTarihKilidiKontrol(nmTavelmor, kMergingProgram, Access::Add))
            return;
        // The run keeps its own copy of the choices; it only reports the voucher that it copies.
        auto merge = std::make_shared<VoucherMerge>(VoucherMerge{.deleteOld = CBSilme.Checked(),
                                                                 .intoDescription2 = CBAcik.Checked(),
                                                                 .branches = byBranch ? Branches() : QList<int>{},
                                                                 .firstNumber = fisnobas.Text(),
                                                                 .lastNumber = fisnobit.Text()});
        if (Session().SubeliTavelmor && !byBranch)
            merge->ownBranch = Session().GetSubeKodu();
        merge->copying = [this, merge = merge.get()](const VoucherKey& from) {
            Progress(FormatDate(merge->day) + " " + TypeLetter(merge->type) + " " + from.number);
        };
        auto kept = std::make_shared<QStringList>();
        merge->kept = [kept, merge = merge.get()](const VoucherKey& key) {
            *kept << key.number + " (" + FormatDate(merge->day) + ")";
        };
        const QList<VoucherType> types = ChosenTypes(RGFisTip);

        // Each day and type is merged whole or not at all: a stop keeps the days before.
        auto lockNotice = std::make_shared<QString>();
        const QStringList subject{FormatDate(first), FormatDate(last), RGFisTip.Text()};
        RunInBackground({.subject = subject,
                         .run =
                             [this, merge, types, first, last, lockNotice] {
                                 for (QDate day = first; day <= last; day = day.addDays(1)) {
                                     bool open = false;
                                     OnWindowThread([&open, day] {
                                         open = HakVeTarihKilidiKontrol(nmTavelmor, kMergingProgram, Access::Add, day,
                                                                        true);
                                     });
                                     if (!open) {
                                         *lockNotice = msg::TarihKilidi.Format(FormatDate(day)).Text();
                                         break;
                                     }
                                     for (const VoucherType type : types) {
                                         Progress(FormatDate(day) + " " + TypeLetter(type));
                                         merge->type = type;
                                         merge->day = day;
                                         MergeVouchers(*merge);
                                     }
                                 }
                             },
                         .done = [kept, lockNotice] { return Caption(DoneText(*kept, *lockNotice)); },
                         .stopped = msg::BirlestirmeDurduruldu,
                         .after =
                             [this](bool worked) {
                                 // A failed run leaves the user at the range, as the window's other refusals do, not on
                                 // its button.
                                 if (!worked) {
                                     EdtTarih_1.SetFocus();
                                     EdtTarih_1.SelectAll();
                                     return;
                                 }
                                 RGFisTip.SetItemIndex(0);
                                 CBSilme.SetChecked(false);
                                 CBAcik.SetChecked(false);
                             }});
    }

    TDateEdit& EdtTarih_1 = Add<TDateEdit>("EdtTarih_1");
    TDateEdit& EdtTarih_2 = Add<TDateEdit>("EdtTarih_2");
    const ChangedSinceEntered startChanged_{EdtTarih_1};
    TKovCheckBox& cbsubeler = Add<TKovCheckBox>("cbsubeler", "Merkez hariç şubeler için çalışsın");
    TPanel& pnlorta = Add<TPanel>("pnlorta");
    TKovEdit& fisnobas = Add<TKovEdit>("fisnobas", {.MaxLength = 15});
    TKovEdit& fisnobit = Add<TKovEdit>("fisnobit", {.MaxLength = 15});
    const ChangedSinceEntered firstNumberChanged_{fisnobas};
    TRadioGroup& RGFisTip = AddVoucherTypes("RGFisTip", 0);
    TKovCheckBox& CBSilme = Add<TKovCheckBox>("CBSilme", "Eski Fişler Silinsin");
    TKovCheckBox& CBAcik = Add<TKovCheckBox>("CBAcik", "Değişen Fiş No Açıklama2'ye Atılsın");
};
REGISTER_FORM(TfrmTavFisBir);

} // namespace tavelmor
