// What entering and leaving the edits of a voucher line does.

#include "core/db/spare_columns.h"
#include "core/lib/accounting_settings.h"
#include "core/lib/exchange_rate.h"
#include "core/lib/special_parameters.h"
#include "core/lib/standard_lookups.h"
#include "core/session/session.h"
#include "ledger/posting/account_codes.h"
#include "ledger/vouchers/voucher_form.h"
#include "platform/formats.h"
#include "platform/message_box.h"
#include "ui/currency/rate_dialogs.h"

namespace tavelmor {

namespace {

namespace msg {
constexpr Message MuavinDegil{927};
} // namespace msg

bool RepeatsDescription()
{
    return GetPrgParamBool("TAVELMOR", "ACIKLAMAYITEKRARET");
}

/// Merely passing through a stored line must not start to edit it.
void SetIfDifferent(TField& field, const Variant& value)
{
    if (field.Value() != value && !(field.Value().IsEmpty() && value.IsEmpty()))
        field = value;
}

} // namespace

void TTavYevForm::SetUpFields()
{
    OnUserMove(HES_KOD.OnExit, &TTavYevForm::HES_KODExit);
    OnUserMove(REF_KOD.OnExit, &TTavYevForm::REF_KODExit);
    OnUserMove(proje_kodu.OnExit, &TTavYevForm::proje_koduExit);
    OnUserMove(ACIKLAMA1.OnExit, &TTavYevForm::ACIKLAMA1Exit);
    OnUserMove(ACIKLAMA2.OnExit, &TTavYevForm::ACIKLAMA2Exit);
    OnUserMove(TUTAR.OnEnter, &TTavYevForm::TUTAREnter);
    OnUserMove(TUTAR.OnExit, &TTavYevForm::TUTARExit);
    OnUserMove(DovGir.OnExit, &TTavYevForm::DovGirExit);
    BA.OnClick += [this] { pnlbform.SetSide(BA.ItemIndex() == 1 ? Side::Credit : Side::Debit); };
    kdvcheckbox.OnClick += [this] { kdvedit.SetEnabled(kdvcheckbox.Checked()); };
    kdvedit.OnDblClick += [this] { KdvIzlemeClick(); };
    ProjeRehberBtn.Lookup = ProjectLookup();
    ProjeRehberBtn.LUCustomEdit = &proje_kodu;
    for (const auto& pair : {std::pair(&ACIKLAMA1_COMBO, &ACIKLAMA1), std::pair(&ACIKLAMA2_COMBO, &ACIKLAMA2)}) {
        TKovComboBox& list = *pair.first;
        TDBNEdit& edit = *pair.second;
        list.SetTabStop(false);
        list.OnChange += [this, &list, &edit] {
            *edit.Field() = list.Text();
            list.SetItemIndex(-1);
            PlaceFocus(edit);
        };
    }
    kdvedit.SetEnabled(false);
    EnableLineEdits();
}

void TTavYevForm::EnableLineEdits()
{
    const AccountingSettings settings = TavSettings();
    const bool reference = account_.exists ? account_.needsReference : !IsIfrs() && settings.Is("REF");
    const bool companyCurrency = !IsIfrs() && HeaderType() == VoucherType::Opening && OpeningTakesCompanyCurrency() &&
                                 !account_.isInflationDifference;
    const std::pair<Control*, bool> states[] = {
        {&HES_KOD, true},
        {&BA, true},
        {&ACIKLAMA1, true},
        {&ACIKLAMA1_COMBO, true},
        {&ACIKLAMA2, true},
        {&ACIKLAMA2_COMBO, true},
        {&ACIKLAMA3, true},
        {&EVRAKTARIHI, settings.TavParam[spare::tavaprm::BelgeTarihiSorulur] != "H"},
        {&REF_KOD, reference},
        {&SpeedButton3, reference},
        {&proje_kodu, Session().ProjeUygulamasi},
        {&ProjeRehberBtn, Session().ProjeUygulamasi},
        {&MIKTAR, account_.takesQuantity},
        {&DovGir, !IsIfrs() && Session().Doviz_Takibi && account_.currency == 0},
        {&kdvcheckbox, true},
        {&TUTAR, true},
        {&FirmaDovTut, companyCurrency},
        {&VadeGunu, QStringView(u"IBEN").contains(Session().DovizliTavelmorVar)},
    };
    for (const auto& [edit, enabled] : states)
        edit->SetEnabled(enabled && !protected_);
}

void TTavYevForm::ShowAccount()
{
    const QString code = TavFis_Inq["HES_KOD"].AsString();
    account_ = LineAccount::Read(code);
    importedRowAccount_ = ImportDataFlag() ? std::optional(code) : std::nullopt;
    // A name beside a code says that the line takes that account; a group account's is refused as it is left.
    HesapAdiEdit.SetText(account_.isDetail ? account_.name : QString());
    EnableLineEdits();
}

bool TTavYevForm::IsLeavingTheLine() const
{
    // The İptal of a wait for the month's numbers is reached from an account not yet typed too.
    const Control* next = ActiveControl();
    return !next || !TavFis_Inq.Active() || next == &TavFis_Grid || next == &YevPageControl || next == &KapamaBtn ||
           next == &YeniFis || next == &btnIptal;
}

void TTavYevForm::HES_KODExit()
{
    if (!TavFis_Inq.Active())
        return;
    if (QString code = HES_KOD.Text().trimmed(); HesapKoduFormatla(code))
        SetIfDifferent(TavFis_Inq["HES_KOD"], code);
    const bool hadCurrency = account_.currency != 0;
    ShowAccount();
    // The first line's description, repeated, is no more the user's than the new line's defaults are.
    if (RepeatsDescription() && !repeatedDescription_.isEmpty() && TavFis_Inq.State() == dsInsert)
        TavFis_Inq["ACIKLAMA"].SetDerived(repeatedDescription_);

    if (!account_.isDetail) {
        if (account_.exists)
            Tell(msg::MuavinDegil);
        if (account_.exists || !IsLeavingTheLine()) {
            PlaceFocus(HES_KOD);
            HES_KOD.SelectAll();
        }
        return;
    }
    if (!account_.needsReference && TavFis_Inq.Editing())
        SetIfDifferent(TavFis_Inq["REF_KOD"], "");
    // The box shows what the line holds: a currency amount taken on the account before stays on the line, where it
    // can be taken off by the box, and must not be saved under a box that says the line has none.
    if (!IsIfrs() && (hadCurrency || account_.currency != 0))
        DovGir.SetChecked(account_.currency != 0 || TavFis_Inq["DOVIZTIP"].AsInteger() != 0);
}

void TTavYevForm::REF_KODExit()
{
    // Going back to the account is the way out of a line that needs no code after all.
    if (!IsLeavingTheLine() && ActiveControl() != &HES_KOD && !ReferenceExists(REF_KOD.Text()))
        PlaceFocus(REF_KOD);
}

void TTavYevForm::proje_koduExit()
{
    if (IsLeavingTheLine())
        return;
    if (!ProjectExists(proje_kodu.Text()))
        PlaceFocus(proje_kodu);
    else if (ImportDataFlag())
        importedRowProject_ = proje_kodu.Text();
}

void TTavYevForm::ACIKLAMA1Exit()
{
    if (!TavFis_Inq.Editing())
        return;
    const QString typed = ACIKLAMA1.Text();
    if (const std::optional<QString> standard = StandardDescription(typed))
        TavFis_Inq["ACIKLAMA"] = *standard;
    else if (const std::optional<VatShortcut> shortcut = VatShortcut::Parse(typed))
        ApplyVatShortcut(*shortcut);
    if (!stored_)
        repeatedDescription_ = TavFis_Inq["ACIKLAMA"].AsString();
}

void TTavYevForm::ACIKLAMA2Exit()
{
    if (const std::optional<QString> standard = StandardDescription(ACIKLAMA2.Text()); standard && TavFis_Inq.Editing())
        TavFis_Inq["ACIKLAMA2"] = *standard;
}

void TTavYevForm::ApplyVatShortcut(VatShortcut shortcut)
{
    if (shortcut.kind == VatShortcut::VatLine && previousAmount_ > 0 && Amount().AsDecimal().IsZero()) {
        Amount() = Decimal::MulDiv(previousAmount_, shortcut.rate, 100, Places(ndstTutar));
        TavFis_Inq["ACIKLAMA"] = previousDescription_ + " KDV SI";
        invoiceRate_ = 0;
    } else {
        invoiceRate_ = shortcut.rate;
        invoiceBase_.reset();
        TavFis_Inq["ACIKLAMA"] = "";
    }
    if (shortcut.kind == VatShortcut::Invoice) {
        vatByRate_.Add(shortcut.rate, 0);
        Tell("Fatura girerken tutar kısmına KDV Dahil tutarı girin!...");
    }
    PlaceFocus(ACIKLAMA1);
}

void TTavYevForm::TUTAREnter()
{
    if (IsIfrs() || !Session().Doviz_Takibi || ImportDataFlag() || !TavFis_Inq.Active())
        return;
    TXQuery& line = TavFis_Inq;
    if (account_.currency != 0 && DovGir.Checked()) {
        const int currency = line["DOVIZTIP"].AsInteger() != 0 ? line["DOVIZTIP"].AsInteger() : account_.currency;
        const Decimal local = Amount().AsDecimal();
        Decimal foreign = line["DOVIZTUT"].AsDecimal();
        Decimal rate = foreign > 0 ? local / foreign : Decimal(0);
        // A line that holds its currency amount keeps the rate that it was booked at, which may be the bank's typed
        // over the day's: the dialog cannot be cancelled here, and passing the amount again would otherwise book the
        // line anew at the day's rate. Liras without a currency amount take the day's rate.
        if (local > 0 && foreign <= 0) {
            rate = KurBul(currency, Session().Doviz_Cevrim, date_);
            foreign = rate.IsZero() ? foreign : local / rate;
        } else if (const Decimal shown = rate.Round(Places(ndstKur));
                   (shown * foreign).Round(Places(ndstTutar)) == local) {
            // The rate as it was typed, where it books the same liras.
            rate = shown;
        }
        AskCurrency(currency, rate, foreign, true);
    }
    // The company-currency amount follows the foreign amount: what the user typed there counts, this does not.
    const int currency = line["DOVIZTIP"].AsInteger();
    if (line.Editing() && (FirmaDovTut.Enabled() || FirmaDovizUygulanirMi(currency)))
        line["FIRMADOVTUT"].SetDerived(currency == Session().Firma_Dov_Tipi ? line["DOVIZTUT"].AsDecimal()
                                                                            : Decimal(0));
}

void TTavYevForm::DovGirExit()
{
    if (ImportDataFlag() || !TavFis_Inq.Active())
        return;
    TXQuery& line = TavFis_Inq;
    // Unchecked, the box takes the currency off the line also on the way out of the line, or as the line is saved
    // from it: the line must not keep a currency that its box says it has not.
    if (!DovGir.Checked()) {
        SetIfDifferent(line["DOVIZTIP"], 0);
        SetIfDifferent(line["DOVIZTUT"], 0);
        return;
    }
    if (IsLeavingTheLine())
        return;
    const int currency = line["DOVIZTIP"].AsInteger();
    const Decimal foreign = line["DOVIZTUT"].AsDecimal();
    AskCurrency(currency,
                foreign <= 0               ? Decimal(0)
                : IsBookCurrency(currency) ? Decimal(1)
                                           : Amount().AsDecimal() / foreign,
                foreign, false);
    TUTAR.SetFocus();
}

void TTavYevForm::AskCurrency(int currency, Decimal rate, Decimal amount, bool mandatory)
{
    if (!DovizKurTutarSor(currency, rate, amount, date_, mandatory))
        return;
    SetIfDifferent(TavFis_Inq["DOVIZTIP"], currency);
    SetIfDifferent(TavFis_Inq["DOVIZTUT"], amount);
    SetIfDifferent(Amount(), (rate * amount).Round(Places(ndstTutar)));
    const QDate documentDate = TavFis_Inq["EVRAKTARIHI"].AsDate();
    pnlbelgebilgi.ShowRate(documentDate.isValid() ? documentDate : date_);
}

void TTavYevForm::TUTARExit()
{
    if (invoiceRate_ == 0 || !TavFis_Inq.Editing())
        return;
    // Passing the edit again must not take the VAT off once more.
    const Decimal gross = Amount().AsDecimal();
    if (gross <= 0 || gross == invoiceBase_)
        return;
    invoiceBase_ = VatBase(gross, invoiceRate_, Places(ndstTutar));
    Amount() = previousAmount_ = *invoiceBase_;
    vatByRate_.Add(invoiceRate_, gross - *invoiceBase_);
}

void TTavYevForm::KdvIzlemeClick()
{
    TTavKDVForm table(OwnedContext());
    Decimal total;
    for (size_t index = 0; const VatByRate::Slot& slot : vatByRate_.Slots()) {
        table.oran[index]->SetCaption(QString::number(index + 1) + ". %" + QString::number(slot.rate));
        table.tutar[index]->SetCaption(FormatNumber(slot.amount, Places(ndstTutar)));
        total += slot.amount;
        table.toplamtutar.SetCaption(FormatNumber(total, Places(ndstTutar)));
        ++index;
    }
    table.ShowModal();
}

} // namespace tavelmor
