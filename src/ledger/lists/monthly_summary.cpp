// One account's amounts and quantities, month by month and running.

#include "core/db/sql.h"
#include "core/lib/accounting_settings.h"
#include "core/lib/standard_lookups.h"
#include "core/session/session.h"
#include "ledger/accounts/balance_reader.h"
#include "ledger/lists/list_criteria.h"
#include "ledger/reports/accounting_report_form.h"
#include "reporting/result/result_form.h"

namespace tavelmor {
namespace {

namespace msg {
constexpr Message Hesap{604};
}

/// The months' names follow this message.
constexpr int kMonthTitle = 900;
constexpr int kMonthWidth = 10;

// What one run needs, copied from the edits. The first month must be from 1 to 12, because the
// months are computed from it.
struct SummaryOptions {
    QString account;
    QString nameColumn;
    int year;
    int firstMonth;
    bool allBranches;
    bool adjusted;
};

/// A fiscal year that starts after January ends in the next calendar year, whose year code its last months carry.
int LastYear(const SummaryOptions& options)
{
    return options.firstMonth > 1 ? options.year + 1 : options.year;
}

// The table's name is put together from two choices: plain or MIZAN, then OTR for rows by branch
// or TOPLAM for all branches. If the fiscal year starts in January, both years in the condition
// are the same.
QString SummaryStatement(const SummaryOptions& options)
{
    Conditions where;
    where.Equal("HESAP_KODU", options.account).In("YIL_KODU", {options.year, LastYear(options)});
    if (!options.allBranches)
        where.In("SUBE_KODU", {Session().GetSubeKodu(), -1});
    return QString("SELECT * FROM MUPLANSUBE%1%2 WHERE %3 ORDER BY YIL_KODU")
        .arg(options.adjusted ? "MIZAN" : "", options.allBranches ? "TOPLAM" : "OTR", where.Sql());
}

/// The balance rows of one block of the summary: the year code's, and the next year code's for the months after
/// December. Either may be missing.
struct FiscalYearRows {
    DbRow first;
    DbRow last;

    const DbRow& Any() const { return first ? first : last; }
};

// Sorts the balance rows into blocks, one for each branch, or a single one where the rows carry no
// branch. With a fiscal year 2024 from April, a branch's rows of 2024 and 2025 share a block as
// first and last.
QList<FiscalYearRows> FiscalYears(const SummaryOptions& options)
{
    QList<FiscalYearRows> blocks;
    QList<QString> keys;
    for (const DbRow& row : Select(SummaryStatement(options))) {
        const QString key = row.Has("SUBE_KODU") ? row["SUBE_KODU"].AsString() : QString();
        qsizetype at = keys.indexOf(key);
        // A second row for the same branch and year opens a block of its own instead of
        // overwriting the one already there.
        if (at < 0 || (row["YIL_KODU"].AsInteger() == options.year ? blocks[at].first : blocks[at].last)) {
            at = blocks.size();
            // Keys and blocks grow together, so that an index found in one is valid in the other.
            keys << key;
            blocks.append(FiscalYearRows{});
        }
        (row["YIL_KODU"].AsInteger() == options.year ? blocks[at].first : blocks[at].last) = row;
    }
    return blocks;
}

// Writes twelve lines for each block: the month's own movement, then the totals up to that month.
void WriteMonthlySummary(const SummaryOptions& options, ReportWriter& report)
{
    report.SetColumns({TextColumn(kMonthTitle).Exceptional(), AmountColumn(729), AmountColumn(730), AmountColumn(731),
                       AmountColumn(732), AmountColumn(772), QuantityColumn(735), QuantityColumn(736),
                       QuantityColumn(737), QuantityColumn(738), QuantityColumn(772)});
    BalanceReader balances;
    const BalanceOptions reading{.allBranches = options.allBranches, .companyCurrency = options.adjusted};
    report.Sheet().SetColWidth(1, kMonthWidth);
    report.Blank();
    for (const FiscalYearRows& rows : FiscalYears(options)) {
        report.Heading({msg::Hesap.Text() + " : " + options.account + ' ' + rows.Any()[options.nameColumn].AsString()});
        report.Titles();
        // The running totals begin at zero in each block, so no branch's amounts flow into the
        // next.
        AccountTotals running;
        for (int passed = 0; passed < 12; ++passed) {
            // Counts twelve months from the first one and wraps after December. With a first month
            // of 4, the passes 0 to 8 give April to December, and 9 to 11 give January to March.
            const int month = (options.firstMonth - 1 + passed) % 12 + 1;
            // Months before the first one come after the wrap and belong to the next year code:
            // with a start in April, March does and May does not.
            const bool inFirstYear = month >= options.firstMonth;
            // Empty if that year has no row. Unless adjusted values are wanted, the month then
            // counts as zero but still gets its line, with the running totals unchanged.
            const DbRow& row = inFirstYear ? rows.first : rows.last;
            // The lines are read for the account, whichever year's row names it; the columns only from the month's own.
            const AccountTotals moved = row || options.adjusted
                                            ? balances.HesapAyBakiyesi(inFirstYear ? options.year : LastYear(options),
                                                                       month, row ? row : rows.Any(), reading)
                                            : AccountTotals();
            running += moved;
            report.Line({ReportCell(Message{kMonthTitle + month}).With(look::Title), moved.debit, moved.credit,
                         running.debit, running.credit, running.Difference(), moved.debitQuantity, moved.creditQuantity,
                         running.debitQuantity, running.creditQuantity,
                         running.debitQuantity - running.creditQuantity});
        }
    }
}

class TRap_Aylikicmal : public TTavOnSorguFrm {
public:
    explicit TRap_Aylikicmal(const ProgramContext& context) : TTavOnSorguFrm(context)
    {
        LayOutCriteria({Field{1428, Yil_kodu}, Field{503, Bas_hesKodu, Reh_Tav1}, HesapAdi, EnfDuzBas});
        Bas_hesKodu.OnExit += [this] { CheckCode(Bas_hesKodu, AccountCodes()); };
        const bool adjusts = QString("IB").contains(Session().DovizliTavelmorVar);
        EnfDuzBas.SetVisible(adjusts);
        EnfDuzBas.SetEnabled(adjusts);
        PreferCompanyYear(Yil_kodu);
    }

private:
    void RaporBtn1Click() override
    {
        // A setting outside 1 to 12 falls back to January below.
        const int firstMonth = TavSettings().TavBasAy;
        const SummaryOptions options{.account = Bas_hesKodu.Text(),
                                     .nameColumn = HesapAdi.ItemIndex() == 1 ? "HS_YD_ADI" : "HS_ADI",
                                     .year = TypedYearOrZero(Yil_kodu),
                                     .firstMonth = firstMonth >= 1 && firstMonth <= 12 ? firstMonth : 1,
                                     .allBranches = SubeDahil.Checked(),
                                     .adjusted = EnfDuzBas.Checked()};
        // An unreadable year comes as 0; nothing is started then.
        if (options.year < 1)
            return;
        // Read only for the caption. An account that the chart lacks does not stop the report,
        // which then keeps the caption it has.
        const DbRow account = SelectRow("SELECT * FROM MUPLAN WHERE HESAP_KODU = :kod", {{"kod", options.account}});
        // The options are copied into the work, so it does not depend on the edits.
        TRaporForm& result = StartReport(std::bind_front(WriteMonthlySummary, options));
        if (account) {
            const QString name = account[options.nameColumn].AsString();
            // All three texts go into one call of arg, so a "%1" within an account's name is not
            // taken for a placeholder.
            result.SetCaption(QString("%1 ( %2 %3 )").arg(GetCaption(), options.account, name));
        }
    }

    TKovrelYilKodu& Yil_kodu = Add<TKovrelYilKodu>("Yil_kodu");
    TKovEdit& Bas_hesKodu = Add<TKovEdit>("Bas_hesKodu", {.MaxLength = 35, .Width = 20});
    // Declared after the edit that it fills, since members are initialised in this order.
    TRehberBtn& Reh_Tav1 = Add<TRehberBtn>("Reh_Tav1", Bas_hesKodu, AccountLookup());
    TRadioGroup& HesapAdi = Add<TRadioGroup>("HesapAdi", {.Caption = 706, .Items = {707, 708}});
    TKovCheckBox& EnfDuzBas = Add<TKovCheckBox>("EnfDuzBas", "Düzeltilmiş Değerler Basılsın");
};
REGISTER_FORM(TRap_Aylikicmal);

} // namespace
} // namespace tavelmor
