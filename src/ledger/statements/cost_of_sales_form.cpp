// The window of the cost of sales statement.

#include "core/lib/accounting_settings.h"
#include "core/lib/special_parameters.h"
#include "core/session/session.h"
#include "ledger/posting/voucher_numbers.h"
#include "ledger/reports/journal_helpers.h"
#include "ledger/statements/cost_of_sales.h"
#include "ledger/statements/statement_form.h"
#include "platform/message_box.h"

#include <QWidget>

namespace tavelmor {
namespace {

namespace msg {
constexpr Message Donemi{818};
constexpr Message KapanisFisiniGiriniz{820};
constexpr Message OncekiSirket{1245};
constexpr Message SirketteKiSifreniz{1820};
} // namespace msg

constexpr int kFisNoLength = 15;

class TSatislarinMaliyeti : public TStatementForm {
public:
    explicit TSatislarinMaliyeti(const ProgramContext& context) : TStatementForm(context)
    {
        LayOutCriteria(
            {Row{Field{1428, Yil_kodu}, Field{529, Ay_kodu}},
             Row{Field{msg::OncekiSirket, OncekiSirket}, Field{msg::SirketteKiSifreniz, OncekiSirketSifre}},
             kumuleAylik, olcek, cbProjeKirilimi, Field{1894, nedtProje},
             Row{Group{800, Above{"Açılış Fiş No", AcFisNo__1}, Above{"Dönem içi Ticari Alışlar", alislar__1},
                       Stretch{}},
                 Group{801, Above{"Açılış Fiş No", AcFisNo__2}, Above{"Dönem içi Ticari Alışlar", alislar__2},
                       Above{"Kapanış Fiş No", cariKapFisNo}, Stretch{}}}});
        if (GetPrgParamBool("TAVELMOR", "RAPORDASIRKETYILIKULLAN"))
            Yil_kodu.SetText(QString::number(Session().GetSirketYili()));
        for (TKovEdit* number : {&AcFisNo__1, &AcFisNo__2})
            number->SetText(QString::number(Session().GetSubeKodu()).rightJustified(5, u'0') + "0000000001");
        alislar__1.SetValue(0);
        alislar__2.SetValue(0);
        // The closing voucher's number shows in the year's last month alone; its room is kept in every month, so that
        // the window, which keeps the size it opened with, squeezes nothing once it shows.
        for (Control* closing : {static_cast<Control*>(&cariKapFisNo), cariKapFisNo.CompanionLabel()}) {
            if (!closing)
                continue;
            QSizePolicy policy = closing->Widget().sizePolicy();
            policy.setRetainSizeWhenHidden(true);
            closing->Widget().setSizePolicy(policy);
        }
        cariKapFisNo.SetVisible(InLastMonth());

        Ay_kodu.OnExit += [this] { Ay_koduExit(); };
        // The purchases offered are those of the year typed: a year typed after the month would otherwise print
        // another year's purchases beside this year's stocks.
        Yil_kodu.OnExit += [this] { OfferPurchases(!OncekiSirket.Text().isEmpty(), true); };
        // A voucher's number is typed as in every other window, without its leading zeros.
        for (TKovEdit* number : {&AcFisNo__1, &AcFisNo__2, &cariKapFisNo}) {
            number->OnExit += [number] {
                if (const QString typed = number->Text().trimmed(); !typed.isEmpty())
                    number->SetText(typed.rightJustified(kFisNoLength, u'0'));
            };
        }
        AcFisNo__1.OnExit += [this] { OfferPurchases(!OncekiSirket.Text().isEmpty(), false); };
        AcFisNo__2.OnExit += [this] { OfferPurchases(false, true); };
        kumuleAylik.OnClick += [this] { OfferPurchases(!OncekiSirket.Text().isEmpty(), true); };
        // The purchases offered are those of the branches the box names: ticked after they were filled, they would
        // stay the head office's beside stocks of every branch.
        SubeDahil.OnClick += [this] { OfferPurchases(!OncekiSirket.Text().isEmpty(), true); };
        // And those of the projects chosen, once the range is in force or changed.
        cbProjeKirilimi.OnClick += [this] { OfferPurchases(!OncekiSirket.Text().isEmpty(), true); };
        for (TKovEdit* bound : {nedtProje.First, nedtProje.Last})
            bound->OnExit += [this] { OfferPurchases(!OncekiSirket.Text().isEmpty(), true); };
    }

private:
    int Month() const { return Ay_kodu.Text().toInt(); }
    bool InLastMonth() const { return Month() == OncekiAy(TavSettings().TavBasAy); }

    void Ay_koduExit()
    {
        cariKapFisNo.SetVisible(InLastMonth());
        const bool firstMonth = Month() == TavSettings().TavBasAy;
        if (firstMonth)
            kumuleAylik.SetItemIndex(0);
        kumuleAylik.SetEnabled(!firstMonth);
        if (InLastMonth())
            Tell(msg::KapanisFisiniGiriniz);
        OfferPurchases(true, true);
    }

    void OfferPurchases(bool previous, bool current)
    {
        const std::optional<CostOfSalesOptions> options = ReadOptions(previous, false);
        if (!options)
            return;
        const Figures purchases = MerchandisePurchases(*options, TavOndalikAyari(KovPrgNo(), DecimalsOf::Amount));
        if (previous)
            alislar__1.SetValue(purchases.previous);
        if (current)
            alislar__2.SetValue(purchases.current);
    }

    /// With the previous company's books when `previous` holds and they may be read; `run` tells a refusal again.
    std::optional<CostOfSalesOptions> ReadOptions(bool previous, bool run)
    {
        if (Month() < 1 || Month() > 12 || Yil_kodu.Text().toInt() < 1)
            return std::nullopt;
        const auto period =
            StatementPeriod::Month(Yil_kodu.AsYearCode(), Ay_kodu.AsDBMonthCode(), kumuleAylik.ItemIndex() == 0);
        CostOfSalesOptions options{CommonOptions(period),
                                   AcFisNo__2.Text(),
                                   AcFisNo__1.Text(),
                                   cariKapFisNo.Text(),
                                   {alislar__1.AsDecimal(), alislar__2.AsDecimal()}};
        if (previous)
            options.previousCompany = PreviousCompanyOf({OncekiSirket.Text(), {}, OncekiSirketSifre.Text()}, run);
        return options;
    }

    void RaporBtn1Click() override
    {
        if (const std::optional<CostOfSalesOptions> options = ReadOptions(true, true)) {
            StartStatement(Yil_kodu.Text() + "-" + Ay_kodu.Text().rightJustified(2, u'0') + " " + msg::Donemi.Text() +
                               " " + GetCaption(),
                           [options](ReportWriter& report) { WriteCostOfSales(*options, report); });
        }
    }

    TKovrelYilKodu& Yil_kodu = Add<TKovrelYilKodu>("Yil_kodu");
    TKovrelAyKodu& Ay_kodu = Add<TKovrelAyKodu>("Ay_kodu");
    /// The user's password in that company, kept nowhere.
    TKovEdit& OncekiSirketSifre = Add<TKovEdit>("OncekiSirketSifre", {.MaxLength = 100, .Width = 20, .Password = true});
    TRadioGroup& kumuleAylik = Add<TRadioGroup>("kumuleAylik", {.Caption = 2470, .Items = {750, 749}});
    TKovEdit& AcFisNo__1 = Add<TKovEdit>("AcFisNo__1", {.MaxLength = kFisNoLength});
    TKovEdit& AcFisNo__2 = Add<TKovEdit>("AcFisNo__2", {.MaxLength = kFisNoLength});
    TKovEdit& alislar__1 = Add<TKovEdit>("alislar__1", AmountEdit());
    TKovEdit& alislar__2 = Add<TKovEdit>("alislar__2", AmountEdit());
    TKovEdit& cariKapFisNo = Add<TKovEdit>("cariKapFisNo", {.MaxLength = kFisNoLength});
};
REGISTER_FORM(TSatislarinMaliyeti);

} // namespace
} // namespace tavelmor
