#pragma once

#include "ledger/vouchers/voucher_totals.h"
#include "ui/controls/controls.h"

namespace tavelmor {

/// The other party of the current line, for the Ba and Bs forms and the lists of deductible VAT.
class PartyPanel : public TFrame {
public:
    PartyPanel(TDataSource& source, Ledger ledger);

    /// Whether voucher lines keep their B-form party: from the host's 4.0.10 on. The panel and the grid's column of
    /// the party show only then.
    static bool InForce();

    void BFormBilgisiGoster();
    void SetSide(Side side);

    /// The edit that must be filled or corrected before the line can be saved; null when there is none.
    Control* Incomplete() const;
    /// Writes the line's columns.
    void Store();
    /// Whether the line, as it was stored, has a VAT document to be entered.
    bool WantsVatDocument() const;
    /// Asks for that document, and stores it.
    void IndKdvGirisi(const VoucherKey& key);

private:
    bool InBForm() const;
    bool NeedsParty() const;
    void ChoiceChanged();
    void EnableParty();
    void ShowParty();
    void RhbCariClick();
    QString GoodsKind() const;

    TDataSet& line_;
    const Ledger ledger_;
    bool showing_ = false;

    TKovComboBox& cmbBform = Add<TKovComboBox>("cmbBform", {.Items = {-6770, -6771, -6772}});
    TKovCheckBox& chkBForm = Add<TKovCheckBox>("chkBForm", 2100);
    TKovCheckBox& chkIndKdv = Add<TKovCheckBox>("chkIndKdv", -6444);
    TKovEdit& edtCariKod = Add<TKovEdit>("edtCariKod", {.MaxLength = 15, .Width = 12});
    TRehberBtn& RhbCari = Add<TRehberBtn>("RhbCari");
    TKovEdit& edtcariisim = Add<TKovEdit>("edtcariisim", {.ReadOnly = true});
    TKovEdit& edtVergiDaire = Add<TKovEdit>("edtVergiDaire", {.Width = 12, .ReadOnly = true});
    TKovEdit& edtvergiNo = Add<TKovEdit>("edtvergiNo", {.Width = 11, .ReadOnly = true});
    TKovEdit& edtTckimlikNo = Add<TKovEdit>("edtTckimlikNo", {.Width = 12, .ReadOnly = true});
    TKovEdit& EDTBELGENO = Add<TKovEdit>("EDTBELGENO", {.MaxLength = 16});
};

} // namespace tavelmor
