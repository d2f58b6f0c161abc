// The three lists with which a month is checked: unbalanced vouchers, accounts that moved against their working side,
// and accounts that did not move.

#include "core/db/sql.h"
#include "core/session/session.h"
#include "ledger/accounts/balance_columns.h"
#include "ledger/lists/list_criteria.h"
#include "ledger/posting/voucher.h"
#include "ledger/reports/accounting_report_form.h"
#include "ledger/reports/journal_filter.h"
#include "ui/links/link_action.h"

namespace tavelmor {
namespace {

namespace msg {
constexpr Message AlacakBorctanBuyuk{798};
constexpr Message BorcAlacaktanBuyuk{799};
} // namespace msg

// The month and branch choice of one run. It is copied into the report's work, so edits that
// change later do not alter a run.
struct CheckedMonth {
    Period period;
    bool allBranches;

    /// The year's rows; unless all branches count, strictly those of the session's branch.
    Conditions OfYear() const
    {
        Conditions where;
        where.Equal("YIL_KODU", period.year);
        if (!allBranches)
            where.Equal("SUBE_KODU", Session().GetSubeKodu());
        return where;
    }

    /// The month's journal lines; unless all branches count, those of the session's branch and of no branch, which
    /// its trial balance takes in too.
    Conditions LinesOfMonth() const
    {
        Conditions where;
        where.Equal("YIL_KODU", period.year).Equal("AY_KODU", period.month);
        if (!allBranches)
            where.In("SUBE_KODU", {Session().GetSubeKodu(), -1});
        return where;
    }
};

/// An amount of the journal lines in which a voucher should balance.
struct BalancedAmount {
    // An SQL aggregate that is pasted into the statement as it stands; it has to be one, because
    // the rows are grouped by voucher and side.
    QString sum;
    TNDSType kind;
    int debitTitle;
    int creditTitle;
    int differenceTitle;
};

// The order of the list must match the items of HangiBak, whose index is the choice. It must be 0,
// 1 or 2; nothing here catches another value.
BalancedAmount BalancedAmountAt(int choice)
{
    return QList<BalancedAmount>{{"SUM(TUTAR)", ndstTutar, 795, 796, 772},
                                 {SumRoundSQL("DOVIZTUT", 2), ndstDovTutar, 1269, 1270, 1271},
                                 {SumRoundSQL("FIRMADOVTUT", 2), ndstFirmaDovTut, 1272, 1273, 1274}}[choice];
}

// Lists each voucher of the month whose two sides differ in the chosen amount, with a link to the
// voucher and totals at the end.
void WriteUnbalancedVouchers(const CheckedMonth& month, const BalancedAmount& amount, ReportWriter& report)
{
    report.SetColumns({TextColumn(791), NumberColumn(amount.debitTitle, amount.kind).Summed(),
                       NumberColumn(amount.creditTitle, amount.kind).Summed(),
                       NumberColumn(amount.differenceTitle, amount.kind).Summed()});
    report.Titles();
    // The innermost query sums each side of a voucher, and the next one puts both sums into one
    // row. COALESCE is needed for a voucher with lines on one side only: debits of 100 and no
    // credits give 100 and 0, where a NULL would make the comparison fail and hide the voucher.
    // Differences up to 0.001 count as balanced.
    const QString statement = QString(R"(
        SELECT * FROM (SELECT FISNO, COALESCE(SUM(TOPLAM) FILTER (WHERE BA = '1'), 0) AS BORC,
                              COALESCE(SUM(TOPLAM) FILTER (WHERE BA <> '1'), 0) AS ALACAK
                       FROM (SELECT FISNO, BA, %1 AS TOPLAM FROM TAVFIS WHERE %2 GROUP BY FISNO, BA) YANLAR
                       GROUP BY FISNO) FISLER
        WHERE ABS(BORC - ALACAK) > 0.001 ORDER BY FISNO)")
                                  .arg(amount.sum, month.LinesOfMonth().Sql());
    for (const DbRow& row : Select(statement)) {
        const QString number = row["FISNO"].AsString();
        const Decimal debit = row["BORC"].AsDecimal();
        const Decimal credit = row["ALACAK"].AsDecimal();
        // The linked voucher is found by year, month and number together, so the key carries all
        // three in this order.
        const QStringList key{QString::number(month.period.year), QString::number(month.period.month), number};
        // The difference keeps its sign, unlike the test in the statement: a debit of 100 against
        // a credit of 110 shows -10. In the total, differences of opposite sign therefore offset
        // each other.
        report.Detail({ReportCell(number).Linked(ActYevmiyeFis, key), debit, credit, debit - credit});
    }
    report.Total(report.GrandTotal());
}

// Compares each account's debit and credit of the month with its CALIS_TIP. The month's number is
// part of the column names: for March the statement reads BOAY_TUT3 and ALAY_TUT3. With all
// branches, an account can appear once for each of its branch rows.
void WriteAccountsAgainstTheirSide(const CheckedMonth& month, ReportWriter& report)
{
    const auto rows = Select(QString(R"(SELECT HESAP_KODU, HS_ADI, CALIS_TIP, BOAY_TUT%1 AS BORC, ALAY_TUT%1 AS ALACAK
                                        FROM MUPLANSUBEOTR WHERE AGM = 'M' AND %2 ORDER BY HESAP_KODU, SUBE_KODU)")
                                 .arg(QString::number(month.period.month), month.OfYear().Sql()));
    // The test is on the accounts read, not on those that offend: without rows the report stays
    // empty, while rows that are all in order still give the titles.
    if (rows.IsEmpty())
        return;
    report.SetColumns({TextColumn(503).Linked(ActMuplan), TextColumn(706), TextColumn(541)});
    report.Titles();
    for (const DbRow& row : rows) {
        const QString side = row["CALIS_TIP"].AsString();
        const Decimal movement = row["BORC"].AsDecimal() - row["ALACAK"].AsDecimal();
        // A "B" account with a debit of 40 and a credit of 100 moves by -60 and is listed. A
        // movement of zero passes, as does an account whose side is neither "B" nor "A".
        if (side == "B" && movement < 0)
            report.Detail({row["HESAP_KODU"], row["HS_ADI"], msg::AlacakBorctanBuyuk});
        else if (side == "A" && movement > 0)
            report.Detail({row["HESAP_KODU"], row["HS_ADI"], msg::BorcAlacaktanBuyuk});
    }
}

// Starts from the chart and not from balance rows, so an account that has no balance row is listed
// too.
void WriteIdleAccounts(const CheckedMonth& month, ReportWriter& report)
{
    // The month stands twice, as the first and last of a range of one month.
    const JournalFilter movements{.months = {{month.period.year, month.period.month, month.period.month}},
                                  .allBranches = month.allBranches,
                                  .withoutOpening = true};
    // The condition is made for the alias F, which the subquery must give to TAVFIS. Its
    // parameters travel separately and have to be passed along with the text.
    const BoundCondition where = movements.Where("F");
    const auto rows = Select(QString(R"(SELECT HESAP_KODU, HS_ADI FROM MUPLAN P WHERE AGM = 'M'
                                        AND NOT EXISTS (SELECT 1 FROM TAVFIS F WHERE F.HES_KOD = P.HESAP_KODU AND %1)
                                        ORDER BY HESAP_KODU)")
                                 .arg(where.sql),
                             where.params);
    if (rows.IsEmpty())
        return;
    report.SetColumns({TextColumn(503).Linked(ActMuplan), TextColumn(706)});
    report.Titles();
    for (const DbRow& row : rows)
        report.Detail({row["HESAP_KODU"], row["HS_ADI"]});
}

/// Asks for a month, and starts nothing until it is a valid one.
class TControlListForm : public TTavOnSorguFrm {
protected:
    using TTavOnSorguFrm::TTavOnSorguFrm;

    // Called once the month is valid. What the work needs from further edits is to be read here
    // and bound by value, as the work receives only the report writer.
    virtual ReportWork WorkFor(const CheckedMonth& month) const = 0;

    TKovrelYilKodu& Yil_kodu = Add<TKovrelYilKodu>("Yil_kodu");
    TKovrelAyKodu& Ay_kodu = Add<TKovrelAyKodu>("Ay_kodu");

private:
    void RaporBtn1Click() override
    {
        const int year = TypedYearOrZero(Yil_kodu);
        const int month = Ay_kodu.Text().toInt();
        // An unreadable year arrives as 0 and a month that is no number as 0 too, so both end
        // here, without a message.
        if (year < 1 || month < 1 || month > 12)
            return;
        // The month is written back in two digits, "3" as "03", before the next line reads the
        // edit again.
        Ay_kodu.SetText(QString::number(month).rightJustified(2, '0'));
        StartReport(WorkFor({{year, Ay_kodu.AsDBMonthCode()}, SubeDahil.Checked()}));
    }
};

class TKapatilmamisFisler : public TControlListForm {
public:
    explicit TKapatilmamisFisler(const ProgramContext& context) : TControlListForm(context)
    {
        LayOutCriteria({Field{1428, Yil_kodu}, Field{529, Ay_kodu}, HangiBak});
        PreferCompanyYear(Yil_kodu);
    }

private:
    ReportWork WorkFor(const CheckedMonth& month) const override
    {
        // The choice is resolved into an amount now, before the run starts.
        return std::bind_front(WriteUnbalancedVouchers, month, BalancedAmountAt(HangiBak.ItemIndex()));
    }

    TRadioGroup& HangiBak = Add<TRadioGroup>("HangiBak", {.Caption = 1265, .Items = {1266, 1267, 1268}});
};
REGISTER_FORM(TKapatilmamisFisler);

/// A list of accounts that needs nothing but the month.
template <void (*Write)(const CheckedMonth&, ReportWriter&)>
class TAccountCheckForm : public TControlListForm {
public:
    explicit TAccountCheckForm(const ProgramContext& context) : TControlListForm(context)
    {
        LayOutCriteria({Field{1428, Yil_kodu}, Field{529, Ay_kodu}});
        Yil_kodu.SetText(QString::number(Session().GetSirketYili()));
    }

private:
    ReportWork WorkFor(const CheckedMonth& month) const override { return std::bind_front(Write, month); }
};

// A type of its own, so that the form can be registered under this name; everything else is
// inherited.
struct TBorcAlacakKarsilastirma : TAccountCheckForm<WriteAccountsAgainstTheirSide> {
    using TAccountCheckForm::TAccountCheckForm;
};
REGISTER_FORM(TBorcAlacakKarsilastirma);

struct TCalismayanHesaplar : TAccountCheckForm<WriteIdleAccounts> {
    using TAccountCheckForm::TAccountCheckForm;
};
REGISTER_FORM(TCalismayanHesaplar);

} // namespace
} // namespace tavelmor
