#pragma once

// The invoices of a period on which part of the VAT was withheld, one row each, as the partial-withholding annexes of
// the VAT returns list them: read from the commercial tables (headers, lines and their details, customers, the
// branch's withholding codes and e-invoice series), which it only reads. Sales invoices fill VAT return 1's annex of
// sales, purchase invoices the annex of purchases of VAT return 2.

#include "declarations/framework/declaration_fetch_part.h"
#include "platform/decimal.h"
#include "platform/errors.h"
#include "platform/messages.h"

#include <QDate>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tavelmor {

enum class InvoiceSide { Sales, Purchases };

struct WithholdingInvoiceOptions {
    InvoiceSide side = InvoiceSide::Sales;
    QDate from;
    QDate to;
    int branch = 0;
    /// The invoices of every branch, each read with its own branch's parameters and withholding codes, as a return
    /// made with the branches included counts them.
    bool allBranches = false;
    /// The VAT is worked out from the withheld amount and its ratio, rather than taken from the invoice.
    bool vatFromWithholding = false;
    /// The module's own invoice number stands for the invoice, rather than its e-invoice number.
    bool ownInvoiceNumber = false;
};

/// One invoice of the annex. Every invoice starts afresh, from the parameters' ratio.
struct WithholdingInvoice {
    /// The first 100 characters of the counterparty's name.
    QString name;
    QString tcKimlikNo;
    QString vergiNo;
    /// The counterparty's country code ("TR"); empty when its account names none.
    QString country;
    /// The whole invoice number.
    QString number;
    /// "Kağıt Fatura" without an e-invoice series of its branch, else the series' kind.
    QString documentType;
    QDate date;
    /// The amount after discounts, less the lines without withholding; all of it where every line's detail says it
    /// carries none, the withholding standing at the invoice's foot alone.
    Decimal base;
    /// The highest VAT rate of its lines, as a whole number.
    int vatRate = 0;
    Decimal vat;
    /// Positive.
    Decimal withheld;
    /// "a/b": the ratio of the last line with a withholding, else that of its special code or of the parameters.
    QString ratio;
    QString operationType;
};

/// The invoice parameters have no row, or their second sub-total is not the withholding.
struct ENoWithholdingParameters : EKovrelWarning {
    using EKovrelWarning::EKovrelWarning;
};

/// The side's invoices of the branch dated within the period whose second sub-total is negative, in the order of
/// their date and number. Reads the parameters first, raising `ENoWithholdingParameters` before anything else is read,
/// then the withholding codes of the branch once and the invoices with their lines in one statement. With all
/// branches, those of each branch that has such invoices or is the options' own; a branch without the parameters
/// has none, and `ENoWithholdingParameters` is raised only when no branch has them.
std::vector<WithholdingInvoice> ReadWithholdingInvoices(const WithholdingInvoiceOptions& options);

/// An annex of a VAT return that these invoices fill, by "Tüm Verileri Getir" and by the annex's own button. The fill
/// asks the user before it reads anything, unless the annex's grid takes its rows from a parameter, and reads the
/// invoices with the parameters on its own thread; the annex takes them at its turn. The button asks and reads at
/// once.
class WithholdingInvoiceAnnex : public DeclarationFetchPart {
public:
    /// Both are asked on the window's thread: `gridHasParameter` before the fill, `options` when the question is put.
    WithholdingInvoiceAnnex(std::function<bool()> gridHasParameter, std::function<WithholdingInvoiceOptions()> options);
    ~WithholdingInvoiceAnnex() override;

    void AskBeforeFetch() override;
    /// A stop passes on; any other failure is kept for the annex's turn, to be raised there as the annex's own
    /// reading would have raised it.
    void PrepareFetch() override;
    void FetchEnded() override;
    /// The invoices at the annex's turn: those that the fill read beforehand, or, while a run goes or without such a
    /// reading, those read now once the user agrees; none when the user did not agree.
    std::optional<std::vector<WithholdingInvoice>> Take(bool runGoing);

private:
    struct Fetch;
    std::function<bool()> gridHasParameter_;
    std::function<WithholdingInvoiceOptions()> options_;
    /// None outside a fill, or when the annex's grid has a parameter.
    std::unique_ptr<Fetch> fetch_;
};

} // namespace tavelmor
