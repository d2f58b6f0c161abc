#include "ledger/statements/cost_of_sales.h"

#include "core/db/snapshot_reader.h"
#include "core/db/sql.h"
#include "core/lib/accounting_settings.h"
#include "core/lib/currency.h"
#include "core/lib/sql_text.h"
#include "core/session/session.h"
#include "ledger/accounts/balance_columns.h"
#include "ledger/accounts/balance_reader.h"
#include "reporting/parameters/conditions.h"
#include "reporting/result/report_writer.h"

namespace tavelmor {
namespace {

/// The lines' texts follow each other in the catalogue.
constexpr int kFirstLine = 830;

constexpr auto kSemiFinished = "151";
constexpr auto kFinished = "152";
constexpr auto kMerchandise = "153";
constexpr int kVoucherNumberLength = 15;

/// One column of the statement: a period in one company's books.
class CostBooks {
public:
    CostBooks(const CostOfSalesOptions& options, QString company, int decimals)
        : options_(options),
          company_(std::move(company)),
          decimals_(decimals),
          period_(company_.isEmpty() ? options.period : options.period.YearBefore())
    {
        if (!period_.ClosesFiscalYear())
            return;
        closes_ = true;
        closingVoucher_ = company_.isEmpty() ? options.closingVoucher : QString();
    }

    /// Of a cost account, before every closing voucher of the period: the reflection closes the cost accounts on their
    /// reflection accounts by a closing voucher in whichever month it is run, as the year's end closes the result
    /// accounts. The voucher typed stands for the closing of the fiscal year's last month.
    Decimal Balance(const QString& account)
    {
        Decimal closed;
        if (closingVoucher_.isEmpty()) {
            closed = InClosingVouchers(account, period_);
        } else {
            if (period_.cumulative && period_.month != TavSettings().TavBasAy) {
                const QDate before = QDate(period_.year, period_.month, 1).addMonths(-1);
                closed = InClosingVouchers(account, StatementPeriod::Month(before.year(), before.month(), true));
            }
            closed += InVoucher(account, period_, closingVoucher_);
        }
        return Converted(Totals(account, period_).Difference() - closed);
    }

    /// What is in stock at the end of the period, before the closing of the fiscal year: in a month's statement too, a
    /// stock is what the year has brought together, not what the month moved. What a reflection, closing voucher though
    /// it is, brings into a stock stays in it.
    Decimal ClosingStock(const QString& account)
    {
        StatementPeriod year = period_;
        year.cumulative = true;
        return Converted(Totals(account, year).Difference() - InYearEndClosing(account));
    }

    Decimal OpeningStock(const QString& account)
    {
        const int start = TavSettings().TavBasAy;
        if (period_.cumulative || period_.month == start) {
            const auto firstMonth =
                StatementPeriod::Month(period_.year - (period_.month < start ? 1 : 0), start, false);
            return Converted(
                InVouchers(account, firstMonth,
                           OpeningVouchers(firstMonth, company_.isEmpty() ? options_.openingVoucher
                                                                          : options_.previousOpeningVoucher)));
        }
        const QDate before = QDate(period_.year, period_.month, 1).addMonths(-1);
        return Converted(Totals(account, StatementPeriod::Month(before.year(), before.month(), true)).Difference());
    }

    /// The group's main accounts, without those that reflect them, before the closing voucher as every other line.
    Decimal GroupSum(const QString& group)
    {
        Decimal sum;
        for (const QString& account :
             SelectTexts("SELECT HESAP_KODU FROM " + Table("MUPLAN") +
                             " WHERE AGM = 'A' AND HS_GRKOD = :grup AND HESAP_KODU NOT LIKE '__1%'",
                         {{"grup", group}}))
            sum += Balance(account);
        return sum;
    }

    Decimal Purchases()
    {
        return Converted(Totals(kMerchandise, period_).debit) -
               (period_.cumulative ? OpeningStock(kMerchandise) : Decimal());
    }

private:
    QString Table(const QString& name) const { return company_.isEmpty() ? name : GetDBTableName(company_, name); }
    Decimal Converted(Decimal amount) const { return company_.isEmpty() ? amount : YTLDonusumu(decimals_, amount); }

    /// What the closing of the fiscal year's last month moved: the voucher typed, else every closing voucher of the
    /// month, as the year's end closes the cost accounts on their reflection accounts, the result accounts and the
    /// balances each by a voucher of its own, and vouchers may follow them.
    Decimal InYearEndClosing(const QString& account)
    {
        if (!closes_)
            return {};
        if (!closingVoucher_.isEmpty())
            return InVoucher(account, period_, closingVoucher_);
        StatementPeriod month = period_;
        month.cumulative = false;
        return InClosingVouchers(account, month);
    }

    Decimal InClosingVouchers(const QString& account, const StatementPeriod& period)
    {
        LineFilter lines = options_.Lines(period, company_);
        lines.voucherTypes = {"K"};
        return balances_.Sums(lines).OwnAndBelow(account).Difference();
    }

    /// The opening vouchers that `number` names: in a statement of every branch of books kept per branch, also each
    /// other branch's opening voucher of the same count under that branch's code, as each branch numbers its own.
    QStringList OpeningVouchers(const StatementPeriod& month, const QString& number)
    {
        QStringList numbers{number};
        if (!options_.allBranches || !Session().SubeliTavelmor || number.size() != kVoucherNumberLength)
            return numbers;
        for (const DbRow& opening :
             Select("SELECT SUBE_KODU, MAS_FISNO FROM " + Table("TAVMAS") +
                        " WHERE YIL_KODU = :yil AND AY_KODU = :ay AND FISTIP = 'A' AND SUBE_KODU >= 0",
                    {{"yil", month.year}, {"ay", month.month}})) {
            const QString own =
                QString::number(opening["SUBE_KODU"].AsInteger()).rightJustified(5, u'0') + number.mid(5);
            if (opening["MAS_FISNO"].AsString() == own && own != number)
                numbers << own;
        }
        return numbers;
    }

    Decimal InVouchers(const QString& account, const StatementPeriod& month, const QStringList& vouchers)
    {
        Decimal sum;
        for (const QString& voucher : vouchers)
            sum += InVoucher(account, month, voucher);
        return sum;
    }

    AccountTotals Totals(const QString& account, const StatementPeriod& period)
    {
        return balances_.Sums(options_.Lines(period, company_)).OwnAndBelow(account);
    }

    Decimal InVoucher(const QString& account, StatementPeriod month, const QString& voucher)
    {
        if (voucher.isEmpty())
            return {};
        month.cumulative = false;
        LineFilter lines = options_.Lines(month, company_);
        lines.voucher = voucher;
        return balances_.Sums(lines).OwnAndBelow(account).Difference();
    }

    const CostOfSalesOptions& options_;
    const QString company_;
    const int decimals_;
    const StatementPeriod period_;
    bool closes_ = false;
    QString closingVoucher_;
    BalanceReader balances_;
};

/// Both columns. The previous one is empty without its company.
class BothBooks {
public:
    BothBooks(const CostOfSalesOptions& options, int decimals) : current_(options, {}, decimals)
    {
        if (const QString& company = options.previousCompany; !company.isEmpty())
            previous_.emplace(options, company, decimals);
    }

    bool HasPrevious() const { return previous_.has_value(); }

    Figures Read(auto figure, const auto&... arguments)
    {
        return {previous_ ? std::invoke(figure, *previous_, arguments...) : Decimal(),
                std::invoke(figure, current_, arguments...)};
    }

private:
    CostBooks current_;
    std::optional<CostBooks> previous_;
};

class CostOfSales {
public:
    CostOfSales(const CostOfSalesOptions& options, ReportWriter& report) : options_(options), report_(report) {}

    void Write()
    {
        report_.SetColumns({TextColumn(), AmountColumn({}), AmountColumn(800), AmountColumn({}), AmountColumn(801)});
        report_.Titles();

        const Figures materials = Balance("790");
        const Figures labour = Balance("791");
        const Figures rest = Balance("799") - materials - labour;
        Figures total = GroupLine("71", materials);
        total += GroupLine("72", labour);
        total += GroupLine("73", {std::max(rest.previous, Decimal()), std::max(rest.current, Decimal())});
        total += StockLines(kSemiFinished);
        Line({}, total);
        total += StockLines(kFinished);
        Line({}, total);
        const Figures merchandise = StockLines(kMerchandise, options_.purchases);
        Line({}, merchandise);
        const Figures services = Balance("622");
        Line({}, services);
        Line({}, total + merchandise + services);
    }

private:
    Figures Balance(const QString& account) { return books_.Read(&CostBooks::Balance, account); }

    Figures GroupLine(const QString& group, const Figures& byKind)
    {
        const Figures cost = books_.Read(&CostBooks::GroupSum, group) + byKind;
        Line({}, cost, groups_.value(group));
        return cost;
    }

    /// What was used up of a stock, then the figures that it comes from.
    Figures StockLines(const QString& account, const std::optional<Figures>& purchases = {})
    {
        const Figures opening = books_.Read(&CostBooks::OpeningStock, account);
        Figures closing = books_.Read(&CostBooks::ClosingStock, account);
        // The stock that closed the year before is the one that opened this year.
        if (options_.period.ClosesFiscalYear() && options_.period.cumulative)
            closing.previous = opening.current;
        const Figures used = opening + purchases.value_or(Figures()) - closing;
        Line({}, used);
        Line(opening, {});
        if (purchases)
            Line(*purchases, {});
        Line(closing, {});
        return used;
    }

    void Line(const Figures& detail, const Figures& main, const QString& name = {})
    {
        const auto cell = [this](Decimal amount, bool shown = true) {
            amount = ScaleAmountByUnit(options_.scale, amount);
            return shown && !amount.IsZero() ? ReportCell(amount) : ReportCell();
        };
        const Message title(nextLine_++);
        report_.Line({name.isEmpty() ? title.Text() : name, cell(detail.previous, books_.HasPrevious()),
                      cell(main.previous, books_.HasPrevious()), cell(detail.current), cell(main.current)});
    }

    const CostOfSalesOptions& options_;
    ReportWriter& report_;
    BothBooks books_{options_, AmountDecimals(report_)};
    const QMap<QString, QString> groups_ = GroupNames(options_.otherNames);
    int nextLine_ = kFirstLine;
};

} // namespace

Figures MerchandisePurchases(const CostOfSalesOptions& options, int decimals)
{
    Figures purchases;
    // The debits and the opening voucher's stock are read apart.
    ReadOnOneSnapshot([&] { purchases = BothBooks(options, decimals).Read(&CostBooks::Purchases); });
    return purchases;
}

void WriteCostOfSales(const CostOfSalesOptions& options, ReportWriter& report)
{
    // The kept balances and the sums of the opening and closing vouchers are read apart: a voucher that another
    // station books or takes away meanwhile would be taken off sums that do not hold it, or left in them.
    ReadOnOneSnapshot([&] { CostOfSales(options, report).Write(); });
}

} // namespace tavelmor
