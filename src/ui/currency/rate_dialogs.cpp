/*
 * Asks for a foreign currency, its rate and, in two of the three dialogs, an amount. RateDialog
 * holds the shared edits and the database lookups; the derived dialogs lay them out and decide
 * when a rate is fetched. Leaving the currency edit runs ReadCurrency, which sets the unit that
 * RateIn divides by, so it has to come before any rate lookup for that currency. TDoviz_oku writes
 * into its caller's variables itself, while the other two are read through getters once they have
 * closed with Ok. The free functions at the end run the dialogs modally.
 */
#include "ui/currency/rate_dialogs.h"

#include "core/db/sql.h"
#include "core/lib/currency.h"
#include "core/lib/parameter_cache.h"
#include "core/lib/standard_lookups.h"
#include "core/lib/version.h"
#include "core/session/modules.h"
#include "core/session/session.h"
#include "platform/clock.h"
#include "platform/formats.h"
#include "platform/message_box.h"
#include "ui/controls/controls.h"
#include "ui/forms/kov_form.h"
#include "ui/links/form_link.h"

namespace tavelmor {

namespace {

namespace msg {
constexpr Message DovizTipiYok{-209};
constexpr Message SayiGecersiz{468};
constexpr Message TipVeTurSecilmeli{210, nmAMenu};
constexpr Message TutarVeKurGerekli{387, nmAMenu};
constexpr Message Alis{368, nmAMenu};
constexpr Message Satis{370, nmAMenu};
constexpr Message EfektifAlis{372, nmAMenu};
constexpr Message EfektifSatis{374, nmAMenu};
} // namespace msg

/// The rate columns, in the order of the rate kinds.
constexpr auto kSelectRates = "SELECT DOV_ALIS, DOV_SATIS, EFF_ALIS, EFF_SATIS FROM ";

// A missing row or column counts as switched off; only "E" switches a parameter on.
bool CustomerParameter(const char* name)
{
    const DbRow parameters = OpenCachedQuery(PRM_CARI);
    return parameters && parameters.Has(name) && parameters[name] == "E";
}

bool HasOwnRates(const QString& customer)
{
    return !customer.isEmpty() && IsVersionAtLeast(9, 0, 27);
}

/// From 0: the customer's own kind of rate, else the company's.
int UsualRateKind(const QString& customer)
{
    const int own = HasOwnRates(customer) ? CariDovizCevrimGetir(customer) : -1;
    // The customer's kinds 2 to 5 become 0 to 3, so 4 gives 2, the EFF_ALIS column. Anything else,
    // also the -1 for no own rates, falls back to the company's kind, which counts from 1: 2 gives
    // 1, and 0 is clamped to 0.
    return own >= 2 && own <= 5 ? own - 2 : std::clamp(Session().Doviz_Cevrim - 1, 0, 3);
}

/// What the three dialogs share: the currency, the rate, and where rates come from.
class RateDialog : public TKovForm {
protected:
    RateDialog(int currency, QDate date, QString customer, const ProgramContext& context = {})
        : TKovForm(context), date_(date), customer_(std::move(customer))
    {
        SetCaption("Döviz Bilgileri");
        SetCanDoSaveFormLayout(false);
        doviz_tipi.SetValue(currency);
        Tarih.SetValue(date);
        cevrim_tipi.SetItemIndex(UsualRateKind(customer_));
        // An empty edit may be left; text that is no number brings the focus back. The pointer is
        // captured by value because the loop variable is gone when the handler runs.
        for (TKovEdit* edit : {&kur, &tutar}) {
            edit->OnExit += [edit] {
                if (!edit->Text().isEmpty() && !ParseNumber(edit->Text())) {
                    Tell(msg::SayiGecersiz);
                    edit->SetFocus();
                }
            };
        }
    }

    LayoutItem CurrencyField() { return Field{580, doviz_tipi, SpeedButton1, scr_doviz_tipi}; }

    /// An empty currency reads as none.
    void ZeroWhenEntered()
    {
        // An edit left untouched then takes the same path as a typed 0, which closes the dialogs
        // that use this.
        doviz_tipi.OnEnter += [this] {
            if (doviz_tipi.Text().isEmpty())
                doviz_tipi.SetText("0");
        };
    }

    void EnableCurrency(bool enabled)
    {
        doviz_tipi.SetEnabled(enabled);
        SpeedButton1.SetEnabled(enabled);
    }

    /// Shows the typed currency's name; false when there is no such currency.
    bool ReadCurrency()
    {
        const DbRow row = SelectRow("SELECT ISIM, BIRIM FROM KUR WHERE SIRA = :tip", {{"tip", doviz_tipi.AsInteger()}});
        scr_doviz_tipi.SetText(row["ISIM"].AsString());
        // A rate is quoted for this many units: 25 for a BIRIM of 100 is 0.25 for one. The lower
        // bound of 1 keeps RateIn from dividing by zero.
        unit_ = std::max(1, row["BIRIM"].AsInteger());
        return bool(row);
    }

    /// The same, but an unknown currency is refused.
    bool RequireCurrency()
    {
        if (ReadCurrency())
            return true;
        Tell(msg::DovizTipiYok);
        doviz_tipi.SetFocus();
        return false;
    }

    void RepairDate()
    {
        // An empty or unreadable date falls back to the one the dialog was built with, so the
        // queries get a usable day.
        if (!Tarih.AsDate().isValid())
            Tarih.SetValue(date_);
    }

    /// The customer's agreed rate for the day, which may not be open to change; else the day's own. 0 without either.
    Decimal RateOfTheDay()
    {
        const Params params{{"tip", doviz_tipi.AsInteger()}, {"tarih", Tarih.AsDate()}, {"cari", customer_}};
        DbRow rates;
        if (HasOwnRates(customer_)) {
            // Where agreed periods overlap, the one that began last comes first.
            rates = SelectRow(kSelectRates + QString("CARIKUR WHERE CARI_KOD = :cari AND DOVIZ_TIPI = :tip "
                                                     "AND :tarih BETWEEN BASTARIH AND BITTARIH ORDER BY BASTARIH DESC"),
                              params);
        }
        // Decided anew at each lookup: an agreed rate locks the edit when the parameter is "E",
        // and a later currency or day without one opens it again.
        kur.SetEnabled(!rates || !CustomerParameter("CARIKUR_DEGIS"));
        if (!rates)
            rates = SelectRow(kSelectRates + QString("DOVIZ WHERE SIRA = :tip AND TARIH = :tarih"), params);
        return RateIn(rates);
    }

    // The chosen item is used as the column position, so the radio items and kSelectRates must
    // keep the same order. With no choice, -1 is raised to the first column.
    Decimal RateIn(const DbRow& rates) const { return rates[std::max(0, cevrim_tipi.ItemIndex())].AsDecimal() / unit_; }

    // The day the dialog was built with, kept for RepairDate and for comparing with what the user
    // enters.
    const QDate date_;
    // Not const, because TDoviz_oku_b takes over a code typed in the dialog.
    QString customer_;
    // Belongs to the currency last read by ReadCurrency; a rate fetched for another currency would
    // be divided by the wrong unit.
    int unit_ = 1;

    TKovEdit& doviz_tipi = Add<TKovEdit>("doviz_tipi", {.TypeOfField = taByte});
    TRehberBtn& SpeedButton1 = Add<TRehberBtn>("SpeedButton1", doviz_tipi, CurrencyLookup());
    TKovEdit& scr_doviz_tipi = Add<TKovEdit>("scr_doviz_tipi", {.Width = 20, .ReadOnly = true});
    // Also read by RateIn in the dialog that hides it, where it keeps the usual kind set by the
    // constructor.
    TRadioGroup& cevrim_tipi =
        Add<TRadioGroup>("cevrim_tipi", {.Items = {msg::Alis, msg::Satis, msg::EfektifAlis, msg::EfektifSatis}});
    TDateEdit& Tarih = Add<TDateEdit>("Tarih");
    TKovEdit& kur = Add<TKovEdit>("kur", {.TypeOfField = taDouble, .Width = 18, .Text = "0"});
    // The lambda is called on the spot, to take the usual options of an amount edit and change
    // only width and text.
    TKovEdit& tutar = Add<TKovEdit>("tutar", [] {
        EditOptions amount = AmountEdit(ndstDovTutar);
        amount.Width = 18;
        amount.Text = "0";
        return amount;
    }());
};

// The session's integration date counts only while Mh_Hes_Ent is set and the date is valid;
// otherwise it is today.
QDate WorkDate()
{
    const QDate date = Session().GetEntegrasyonTarihi();
    return Session().Mh_Hes_Ent && date.isValid() ? date : Today();
}

// Asks for currency, date, rate and amount, and works out the amount in local money. ApplyRate
// writes that local amount as soon as a rate is fetched, before the user confirms.
class TDoviz_oku : public RateDialog {
public:
    TDoviz_oku(int& currency, Decimal& amount, Decimal& localAmount, const QString& customer, QDate date,
               bool selectable)
        : RateDialog(currency, WorkDate(), customer), doviztip(currency), doviztut(amount), TL_tutar(localAmount)
    {
        Form{CurrencyField(),   Field{"Kur Türü", cevrim_tipi},
             Field{533, Tarih}, Field{"Kur", kur},
             Field{637, tutar}, OkCancel{"tamam", [this] { tamamClick(); }, "iptal"}}
            .AttachTo(*this);
        // A currency given by the caller stays fixed even when selection is allowed.
        EnableCurrency(selectable && currency <= 0);
        if (date.isValid())
            Tarih.SetValue(date);
        // Only a positive amount is taken over, which also keeps the division below from a zero
        // divisor.
        if (amount > 0) {
            tutar.SetValue(amount);
            kur.SetValue(localAmount / amount);
        }
        // Called directly, because the OnExit handlers are attached only after the starting values
        // are in place.
        if (currency != 0)
            doviz_tipiExit();
        ZeroWhenEntered();
        doviz_tipi.OnExit += [this] { doviz_tipiExit(); };
        Tarih.OnExit += [this] { TarihExit(); };
    }

    // Written only by tamamClick on a complete entry; DovizTutarKurSor returns it.
    Decimal dovizkur;

private:
    void doviz_tipiExit()
    {
        // Currency 0 means no foreign currency: the edits and the caller's three values are
        // cleared together, and the dialog ends.
        if (doviz_tipi.AsInteger() == 0) {
            for (TKovEdit* edit : {&doviz_tipi, &tutar, &kur})
                edit->SetText("0");
            doviztip = 0;
            doviztut = TL_tutar = 0;
            Close();
        } else if (RequireCurrency()) {
            ApplyRate();
        }
    }

    void TarihExit()
    {
        RepairDate();
        if (doviz_tipi.Text().isEmpty()) {
            Tell(msg::TipVeTurSecilmeli);
            return;
        }
        ApplyRate();
        // The rate comes next, or the amount when the rate is fixed; a button that was pressed keeps its press.
        if (dynamic_cast<TButton*>(ActiveControl()))
            return;
        if (!kur.CanFocus() || !kur.SetFocus())
            tutar.SetFocus();
    }

    void ApplyRate()
    {
        RepairDate();
        // A negative rate or amount counts as 0, so the product cannot become negative. A rate of
        // 25 and an amount of 20 give 500.
        const Decimal rate = std::max(RateOfTheDay(), Decimal(0));
        kur.SetValue(rate);
        TL_tutar = rate * std::max(tutar.AsDecimal(), Decimal(0));
    }

    void tamamClick()
    {
        // Currency, amount and rate must all be positive before they are handed over. The local
        // amount is worked out again, since the user may have typed another rate or amount after
        // ApplyRate.
        if (doviz_tipi.AsInteger() > 0 && tutar.AsDecimal() > 0 && kur.AsDecimal() > 0) {
            doviztip = doviz_tipi.AsInteger();
            doviztut = tutar.AsDecimal();
            dovizkur = kur.AsDecimal();
            TL_tutar = dovizkur * doviztut;
        } else if (doviz_tipi.AsInteger() > 0) {
            Tell(msg::TutarVeKurGerekli);
        }
        Close(ModalResult::Ok);
    }

    // These refer to the caller's own variables, which must outlive the dialog.
    int& doviztip;
    Decimal& doviztut;
    Decimal& TL_tutar;
};

// Asks for currency and rate without an amount, and in some programs for the customer too. It
// remembers the currency, rate and day it was opened with, to tell whether the user has moved away
// from them.
class TDoviz_oku_b : public RateDialog {
public:
    TDoviz_oku_b(int currency, Decimal rate, bool selectable, QDate date, std::optional<int> rateKind,
                 const QString& customer, int module)
        : RateDialog(currency, date, customer, {.module = module, .program = Session().GetProgramNo()}),
          EskiDovTip(currency),
          EskiKur(rate),
          givenKind_(rateKind)
    {
        const LookupRequest customers{
            .Table = "CASABIT", .Columns = {{"CARI_KOD", 961}, {"CARI_ISIM", -243}}, .Title = 497};
        Form{AsksForCustomer() ? Field{Cari_Kod_L, Cari_Kod, LookupButton{Cari_Kod, customers}} : LayoutItem(),
             CurrencyField(),
             Field{"Kur Türü", cevrim_tipi},
             Field{533, Tarih},
             Field{"Kur", kur},
             OkCancel{"tamam", [this] { Close(ModalResult::Ok); }, "iptal"}}
            .AttachTo(*this);
        LinkLabel(Cari_Kod_L, ActCasabit, {&Cari_Kod});
        // The label and edit exist in either case, so they are hidden when the form has no row for
        // them.
        Cari_Kod_L.SetVisible(AsksForCustomer());
        Cari_Kod.SetVisible(AsksForCustomer());
        EnableCurrency(selectable);
        kur.SetValue(rate);
        // The caller counts rate kinds from 1 and the items count from 0: kind 3 selects item 2.
        if (rateKind)
            cevrim_tipi.SetItemIndex(*rateKind - 1);
        if (currency != 0)
            doviz_tipiExit();

        ZeroWhenEntered();
        Cari_Kod.OnExit += [this] { Cari_KodExit(); };
        doviz_tipi.OnExit += [this] { doviz_tipiExit(); };
        // A rate of the former kind no longer holds; with 0 here Changed() is true, and leaving
        // the date edit fetches one of the new kind. Attached after the choice is set above, since
        // OnClick also fires for changes made by code and would discard the given rate.
        cevrim_tipi.OnClick += [this] { EskiKur = 0; };
        Tarih.OnExit += [this] {
            RepairDate();
            // With currency, day and rate kind as given, the rate passed in or typed by hand
            // stays.
            if (Changed())
                kur.SetValue(RateOfTheDay());
        };
    }

    int Currency() const { return doviz_tipi.AsInteger(); }
    Decimal Rate() const { return kur.AsDecimal(); }

private:
    /// The receipts module's bank transfer and quick collection.
    bool AsksForCustomer() const
    {
        const int program = KovPrgNo();
        return KovMdlNo() == nmDekont && (program == 12 || program == 14) && IsVersionAtLeast(9, 0, 28);
    }

    // A starting rate of 0 or less counts as changed from the outset, so there is no given rate to
    // protect.
    bool Changed() const { return EskiKur <= 0 || Currency() != EskiDovTip || Tarih.AsDate() != date_; }

    void doviz_tipiExit()
    {
        if (Currency() == 0) {
            Close(ModalResult::Ok);
        } else if (RequireCurrency()) {
            const bool changedAsTyped = Changed();
            RepairDate();
            if (!changedAsTyped || Changed())
                kur.SetValue(RateOfTheDay());
        }
    }

    void Cari_KodExit()
    {
        const QString code = Cari_Kod.Text().trimmed();
        // A rate kind fixed by the caller also keeps the caller's customer; otherwise later
        // lookups use the agreed rates of the code typed here.
        if (!givenKind_ && !code.isEmpty())
            customer_ = code;
        cevrim_tipi.SetItemIndex(givenKind_ ? *givenKind_ - 1 : UsualRateKind(code));
        // The currency stays open unless the parameter ties it to the customer's card. Then
        // DOVIZLIMI decides, and a code without a card leaves the edits as they were.
        if (code.isEmpty() || !IsVersionAtLeast(9, 0, 40) || !CustomerParameter("DOVCARI_BELGEDE"))
            EnableCurrency(true);
        else if (const DbRow card = SelectRow("SELECT DOVIZLIMI FROM CASABIT WHERE CARI_KOD = :kod", {{"kod", code}}))
            EnableCurrency(card["DOVIZLIMI"] == "E");
    }

    const int EskiDovTip;
    // Set to 0 when the rate kind changes, so it is not a lasting record of the given rate.
    Decimal EskiKur;
    const std::optional<int> givenKind_;

    TKovLabel& Cari_Kod_L = Add<TKovLabel>("Cari_Kod_L", 961);
    TKovEdit& Cari_Kod = Add<TKovEdit>("Cari_Kod", {.MaxLength = 15});
};

// Asks for currency, rate and amount for a fixed day. Unlike the other two it accepts the newest
// rate up to that day, so a day without an entry still gets one.
class TDoviz_oku_d : public RateDialog {
public:
    TDoviz_oku_d(int currency, Decimal rate, Decimal amount, QDate date, bool mandatory)
        : RateDialog(currency, date, {}), mandatory_(mandatory)
    {
        Form{CurrencyField(), Field{"Kur", kur}, Field{637, tutar},
             OkCancel{"tamam", [this] { tamamClick(); }, "iptal"}}
            .AttachTo(*this);
        // The line's own date counts, at the company's kind of rate.
        cevrim_tipi.SetVisible(false);
        Tarih.SetVisible(false);
        // The line's amount, always with two decimals.
        tutar.SetNDSType(ndstNone);
        tutar.SetDecimals(2);
        // A mandatory entry cannot be cancelled by the button, and its currency is open only when
        // none was given.
        FindComponent("iptal")->SetEnabled(!mandatory);
        EnableCurrency(!mandatory || currency == 0);
        tutar.SetValue(amount);
        // The order of the tests matters: currency 0 is not looked up, and ReadCurrency shows the
        // name and sets the unit before LatestRate divides by it. A positive rate from the caller
        // is kept.
        kur.SetValue(currency != 0 && ReadCurrency() && rate <= 0 ? LatestRate() : rate);
        doviz_tipi.OnExit += [this] { doviz_tipiExit(); };
    }

    int Currency() const { return doviz_tipi.AsInteger(); }
    Decimal Rate() const { return kur.AsDecimal(); }
    Decimal Amount() const { return tutar.AsDecimal(); }

private:
    Decimal LatestRate() const
    {
        // With entries for the 3rd and the 7th, a line of the 5th gets the rate of the 3rd. The
        // day is date_, as the date edit is hidden here.
        return RateIn(
            SelectRow(kSelectRates + QString("DOVIZ WHERE SIRA = :tip AND TARIH = (SELECT MAX(TARIH) FROM DOVIZ "
                                             "WHERE SIRA = :tip AND TARIH <= :tarih)"),
                      {{"tip", Currency()}, {"tarih", date_}}));
    }

    void doviz_tipiExit()
    {
        const bool known = ReadCurrency();
        // The company's book currency is worth 1 of itself, so it takes no rate from the table. An
        // unknown currency leaves the rate alone and returns the focus.
        if (IsBookCurrency(Currency()))
            kur.SetValue(1);
        else if (known)
            kur.SetValue(LatestRate());
        else
            doviz_tipi.SetFocus();
    }

    void tamamClick()
    {
        // A mandatory amount must at least read as a number; 0 passes here and needs no rate
        // below.
        if (mandatory_ && !ParseNumber(tutar.Text())) {
            tutar.SetFocus();
        } else if (Currency() > 0 && Amount() != 0 && Rate() <= 0) {
            // A currency with no rate up to the line's day: at 0 the line, of either sign, would be worth nothing in
            // liras.
            Tell(msg::TutarVeKurGerekli);
            kur.SetFocus();
        } else {
            Close(ModalResult::Ok);
        }
    }

    const bool mandatory_;
};

} // namespace

void DovizTutarSor(int& currency, Decimal& amount, Decimal& localAmount, const QString& customer, QDate date,
                   bool currencySelectable)
{
    // The same dialog for callers that have no use for the rate.
    DovizTutarKurSor(currency, amount, localAmount, customer, date, currencySelectable);
}

Decimal DovizTutarKurSor(int& currency, Decimal& amount, Decimal& localAmount, const QString& customer, QDate date,
                         bool currencySelectable)
{
    TDoviz_oku dialog(currency, amount, localAmount, customer, date, currencySelectable);
    // The modal result is not needed, since the dialog writes its answers through the references.
    dialog.ShowModal();
    return dialog.dovizkur;
}

void DovizKuruSor(int& currency, Decimal& rate, bool currencySelectable, QDate date, std::optional<int> rateKind,
                  const QString& customer, int module)
{
    // A negative module number stands for the session's current module.
    TDoviz_oku_b dialog(currency, rate, currencySelectable, date, rateKind, customer,
                        module < 0 ? Session().GetModulNo() : module);
    const bool confirmed = dialog.ShowModal() == ModalResult::Ok;
    // Cancelling sets both values to 0 instead of keeping what the caller passed in.
    currency = confirmed ? dialog.Currency() : 0;
    rate = confirmed ? dialog.Rate() : Decimal(0);
}

bool DovizKurTutarSor(int& currency, Decimal& rate, Decimal& amount, QDate date, bool mandatory)
{
    TDoviz_oku_d dialog(currency, rate, amount, date, mandatory);
    // Here cancelling leaves the caller's three values untouched, and the false tells it so.
    if (dialog.ShowModal() != ModalResult::Ok)
        return false;
    currency = dialog.Currency();
    rate = dialog.Rate();
    amount = dialog.Amount();
    return true;
}

bool IsBookCurrency(int currency)
{
    // Two conditions must hold: the session's setting is found in "IB", and the currency is the
    // company's own.
    return QStringView(u"IB").contains(Session().DovizliTavelmorVar) && currency == Session().Firma_Dov_Tipi;
}

} // namespace tavelmor
