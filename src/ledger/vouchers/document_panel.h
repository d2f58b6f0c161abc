#pragma once

#include "ledger/posting/voucher_lines.h"
#include "ledger/vouchers/voucher_totals.h"
#include "ui/controls/controls.h"
#include "ui/controls/link_label.h"

namespace tavelmor {

/// The document behind the current line, as the e-ledger reports it. The IFRS ledger keeps its type, number and date.
class DocumentPanel : public TFrame {
public:
    DocumentPanel(TDataSet& line, Ledger ledger);

    /// The stored document of the line; for a new line an empty one of the voucher's date.
    void BelgeBilgisiGoster(const VoucherKey& key, QDate voucherDate, bool editable);
    /// From a row of TAVFISEKR; a document without a date shows `fallbackDate`, none when that is empty.
    void ShowDocument(const DbRow& row, QDate fallbackDate);
    /// As `TypedDocument` gave it.
    void ShowDocument(const TavfisekRec& document);
    void SetDocumentDate(QDate date);
    /// The rate and the international code of the line's currency.
    void ShowRate(QDate date);

    /// As it is typed, for the line as it is now. A new document type is offered from then on.
    TavfisekRec TakeDocument();
    /// As it is typed, offering nothing new.
    TavfisekRec TypedDocument() const;

private:
    void FillDocumentTypes();
    void DescribeSourceRate();
    void Changed();

    TDataSet& line_;
    const Ledger ledger_;
    bool showing_ = false;
    bool editable_ = true;

    TKovComboBox& cbBelgeTuru = Add<TKovComboBox>("cbBelgeTuru", {.Editable = true, .Width = 16, .MaxLength = 50});
    TKovLabel& Lbl_neBelgeNo = Add<TKovLabel>("Lbl_neBelgeNo", 2103);
    TKovEdit& neBelgeNo = Add<TKovEdit>("neBelgeNo", {.MaxLength = ledger_ == Ledger::Ifrs ? 15 : 50, .Width = 17});
    TDateEdit& neBelgeTarih = Add<TDateEdit>("neBelgeTarih");
    TKovEdit& neOdemeTur = Add<TKovEdit>("neOdemeTur", {.MaxLength = 50, .Width = 12});
    TKovEdit& neKur = Add<TKovEdit>("neKur", {.Width = 8, .ReadOnly = true});
    TKovEdit& comboCurrencyCodes = Add<TKovEdit>("comboCurrencyCodes", {.Width = 4, .ReadOnly = true});
    TDateEdit& neDovKurTarih = Add<TDateEdit>("neDovKurTarih");
    TKovEdit& neKaynakDovKur = Add<TKovEdit>("neKaynakDovKur", {.MaxLength = 100, .Width = 14});
    TKovEdit& NEDovKurAcikBil = Add<TKovEdit>("NEDovKurAcikBil", {.ReadOnly = true});
};

} // namespace tavelmor
