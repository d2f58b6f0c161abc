#pragma once

// The rules that a VAT return keeps before its file is written. A version's rules are a list in the order in which
// they run; the first broken one tells its message and nothing is written. A later version is the list of the one
// before with rules added, dropped or replaced, and a rule that versions word differently takes the wording as a
// parameter. A rule reads the window through `Kdv1Denetim` and changes nothing.

#include "declarations/framework/version_descriptor.h"
#include "platform/decimal.h"
#include "platform/variant.h"

#include <QDate>

#include <functional>
#include <map>
#include <memory>

namespace tavelmor {

class DeclarationSource;
class TKDV1BeyannamesiXmlHazirla;
class TKDV1BeyannamesiEngine;

/// The grid of a version's deductions, its columns of kind and tax, and the field of their total: "İndirimler" until
/// version 39, "Diğer İndirimler" from 40 on.
struct IndirimTablosu {
    QString grid = "cxgrdtblvwIndirimler";
    QString tur = "clIndrmlrIndirimTuru";
    QString vergi = "clIndrmlrVergi";
    QString toplam = "txtIndirimlerToplami";
};

/// What the rules read of the return: cells, fields, sums; and how a broken rule ends the writing.
class Kdv1Denetim {
public:
    explicit Kdv1Denetim(TKDV1BeyannamesiXmlHazirla& writer);
    ~Kdv1Denetim();

    /// Tells the message and stops the writing.
    [[noreturn]] void Fail(const Caption& message) const;
    /// Whether "nothing to declare" is ticked.
    bool BeyanimYok() const;
    int Yil() const;
    int Ay() const;
    /// "aylik" or "3aylik".
    QString DonemTipi() const;
    bool IsTarihInDonem(QDate date) const;

    int Rows(const QString& grid) const;
    Variant Cell(const QString& grid, int row, const QString& column) const;
    /// The cell as text, as it stands; empty for an empty cell.
    QString Text(const QString& grid, int row, const QString& column) const;
    bool Empty(const QString& grid, int row, const QString& column) const;
    /// The cell as an amount; 0 for an empty or unreadable one.
    Decimal Amount(const QString& grid, int row, const QString& column) const;
    QDate Date(const QString& grid, int row, const QString& column) const;
    QString Field(const QString& control) const;
    Decimal FieldAmount(const QString& control) const;

    /// The sum of the column's amounts that are above 0; with a filter, over the rows whose `filterColumn` holds
    /// `code`.
    Decimal Sum(const QString& grid, const QString& column) const;
    Decimal Sum(const QString& grid, const QString& column, const QString& filterColumn, const QString& code) const;
    /// An amount as the window shows it: to the places of amounts that the user sees.
    static Decimal Rounded(Decimal amount);
    /// Whether some row's column holds that code (compared as trimmed texts, numbers by value).
    bool Has(const QString& grid, const QString& column, const QString& code) const;
    /// The row of the first cell of that code; -1 when none holds it.
    int FindRow(const QString& grid, const QString& column, const QString& code) const;
    /// Whether no two rows hold the same value in the column.
    bool Unique(const QString& grid, const QString& column) const;
    /// Whether the grid has no row, or a row with an empty cell among the version's columns of the grid.
    bool TableEmpty(const QString& grid) const;
    /// The `field` of a code in a code list of the return; the code itself when the list lacks it.
    QString ListField(const QString& list, const QString& code, const QString& field) const;
    /// Whether a code list of the return holds the code.
    bool InList(const QString& list, const QString& code) const;
    /// Asks a yes-or-no question; true for yes.
    bool Ask(const Caption& question) const;
    /// The version's deductions.
    const IndirimTablosu& Indirimler() const;
    /// Whether the version's grid has the column.
    bool HasColumn(const QString& grid, const QString& column) const;

private:
    /// The return's engine, made when a code list is first asked.
    TKDV1BeyannamesiEngine& Engine() const;

    TKDV1BeyannamesiXmlHazirla& writer_;
    DeclarationSource& form_;
    mutable std::unique_ptr<TKDV1BeyannamesiEngine> engine_;
    IndirimTablosu indirimler_;
};

/// One rule of a version: its name, its check, and whether it is kept also for a return with nothing to declare.
struct Kdv1Kural {
    QString id;
    std::function<void(const Kdv1Denetim&)> run;
    bool beyanimYoktaDa = true;

    const QString& Key() const { return id; }
};
using Kdv1Kurallar = RowList<Kdv1Kural>;

/// The rules of version 37, in their order.
Kdv1Kurallar Kdv1_37Kurallari();
/// Version 37's, with the amounts of the year against the month's and of the 109 annex against its deduction, the
/// air force's share in one row, and no tax office asked of a seller of the placeholder tax number.
Kdv1Kurallar Kdv1_38Kurallari();
/// Version 38's, of the grids of version 40: the deductions carried from the previous period and the other ones, the
/// special base, the sellers' investment annex and an invoice's kind and series in the annexes; each row of the
/// deductions and of the partial withholding's refunds names its kind.
Kdv1Kurallar Kdv1_40Kurallari();
/// Version 40's, and the kind of notification of each special-base row with the rates its code allows.
Kdv1Kurallar Kdv1_41Kurallari();
/// Version 41's without the rule that some main table be filled, a special base held to its kind and rates in the
/// place of its deduction, and the partial withholding's codes worded anew.
Kdv1Kurallar Kdv1_42Kurallari();
/// Version 42's, and the financial leasing company's tax number of ten digits in the sellers' investment annex.
Kdv1Kurallar Kdv1_43Kurallari();
/// Version 43's, with the description of a deduction carried forward by a merger or a takeover, and last the annex
/// of the invoices taken out of the VAT carried forward.
Kdv1Kurallar Kdv1_44Kurallari();
/// Version 44's, with this period's deductible VAT by rate held to the other deductions kind by kind, and the
/// invoices taken out of the VAT carried forward held to the deductions of a purchase invoice taken out.
Kdv1Kurallar Kdv1_45Kurallari();
/// The rules of a version by its text. Raises `EDescriptorKey` for a version that has none.
Kdv1Kurallar Kdv1Kurallari(const QString& surum);
/// Runs the rules in order; the first broken one stops the writing.
void Kdv1KurallariniUygula(TKDV1BeyannamesiXmlHazirla& writer, const Kdv1Kurallar& rules);

/// The rows of the 109 annex, as saving from the toolbar keeps them: the offset's columns for a payment offset
/// against a refund file, a period not before 2024, the date and the amount. The first broken one is told and stops
/// the saving.
void Check109KayitSatirlari(DeclarationSource& form);

/// The Law 7440 table: no negative base or rate, only the accepted rates (named in the message), each in one row.
void Check7440SayiliKanun(const Kdv1Denetim& d, const QList<int>& oranlar);

} // namespace tavelmor
