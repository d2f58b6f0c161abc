/*
 * Turns a report's options into a line filter, has the sums of all accounts read once for that
 * filter, and picks out the account asked for. Routines that take a chart row answer from its
 * monthly columns when the options allow it. A filter starts in BooksOf, is narrowed by the
 * routine, and must be complete before Sums, which uses all of it as the key to what is
 * remembered. Branch totals go another way: balances per account come from monthly figures, then
 * opening and closing vouchers are subtracted. The two free functions at the end remember nothing
 * and query on each call.
 */
#include "ledger/accounts/balance_reader.h"

#include "core/db/sql.h"
#include "core/lib/accounting_settings.h"
#include "core/lib/local_calendar.h"
#include "core/session/session.h"
#include "ledger/accounts/balance_columns.h"
#include "platform/errors.h"
#include "platform/message_box.h"

namespace tavelmor {

namespace {

namespace msg {
constexpr Message MaliYilBaslangiciYok{1715};
constexpr Message TarihAraligiGecersiz{14900};
} // namespace msg

constexpr const char* kOpening = "A";
constexpr const char* kClosing = "K";

bool IsMonth(int month)
{
    return month >= 1 && month <= 12;
}

// Throws on an invalid date, so that a bound which was never filled in stops the report instead of
// reaching the filter.
QDate Required(QDate date)
{
    if (!date.isValid())
        throw EConvertError(msg::TarihAraligiGecersiz);
    return date;
}

void SetDates(LineFilter& filter, QDate start, QDate end)
{
    filter.from = Required(start);
    filter.to = Required(end);
}

/// The filter that every routine starts from: the branches, the company and the currency.
LineFilter BooksOf(const BalanceOptions& options)
{
    // The caller's condition counts only with allBranches; otherwise the session's own replaces
    // it, whatever the caller has set.
    return {.branchCondition = options.allBranches ? options.branchCondition : OwnBranchCondition(),
            .companyCurrency = options.companyCurrency,
            .company = options.otherCompany};
}

void LeaveOutAccounts(LineFilter& filter, const BalanceOptions& options)
{
    filter.leftOutAccounts = options.leftOutAccounts;
    // Qt treats a null and an empty string as equal, so this one call removes both.
    filter.leftOutAccounts.removeAll(QString());
}

/// The filter of the two routines that take a chart row, still without its period.
LineFilter ChartRowFilter(const BalanceOptions& options, bool unionRule)
{
    LineFilter filter = BooksOf(options);
    // Takes back the session's branch condition that BooksOf has just set, unless the session's
    // SubeliTavelmor is on. A condition that came with allBranches stays.
    if (!options.allBranches && !Session().SubeliTavelmor)
        filter.branchCondition.clear();
    LeaveOutAccounts(filter, options);
    filter.withoutReflection = options.withoutReflection;
    filter.ranges = options.ranges;
    // Company currency shuts the temporary lines out before anything else is looked at. The
    // caller's own withTemporary has no say for chart rows.
    filter.withTemporary = !options.companyCurrency && (unionRule || options.monthsFromVouchers);
    return filter;
}

/// A date of the report's range in the books that are read: another company holds the year before.
QDate InBooks(QDate date, const BalanceOptions& options)
{
    // The date is checked before it is moved. With another company 15 March 2024 becomes 15 March
    // 2023, and 29 February 2024 becomes 28 February 2023, the last day which that month has.
    return Required(date).addYears(options.otherCompany.isEmpty() ? 0 : -1);
}

/// A caller that walks the months of a date range gets the first and the last one clipped to it.
void ClipToRange(LineFilter& filter, int month, const BalanceOptions& options)
{
    if (!options.dateRange)
        return;
    using namespace LocalizationConvert;
    const bool starts = DateToDBMonth(Required(options.start)) == month;
    const bool ends = DateToDBMonth(Required(options.end)) == month;
    // For a range from 10 March to 20 May, month 3 gets 10 to 31 March and month 5 gets 1 to 20
    // May, while month 4 gets no dates and stays whole. A range within one month gets both of its
    // own ends. The dates come on top of the months already in the filter.
    if (starts || ends) {
        SetDates(filter, starts ? options.start : GetFirstDayDateOfMonth(options.end),
                 ends ? options.end : GetLastDayDateOfMonth(options.start));
    }
}

AccountTotals ColumnsLess(const DbRow& row, const DbRow& subtracted, const QList<MonthStretch>& months)
{
    return MonthlyColumns(row, months) -= MonthlyColumns(subtracted, months);
}

QString BranchTotalCondition(const BranchTotalOptions& options)
{
    return options.allBranches ? options.branchCondition : Session().WhereXValue();
}

// Returns the entry with an equal key, or reads and appends one. The containers must stay deques
// that grow only at the end, since callers keep references to the sums and a vector would move
// them. The key has to hold whatever tells one read from another, or a caller gets another's sums.
// If the read throws, nothing has been added yet and the next call tries again.
template <class Key, class Read>
const AccountSums& Remembered(std::deque<std::pair<Key, AccountSums>>& known, const Key& key, const Read& read)
{
    const auto found = std::find_if(known.begin(), known.end(), [&](const auto& entry) { return entry.first == key; });
    return found != known.end() ? found->second : known.emplace_back(key, read()).second;
}

} // namespace

// The account must stay out of the filter: a report over a thousand accounts then costs one read,
// not a thousand.
const AccountSums& BalanceReader::Sums(const LineFilter& filter)
{
    return Remembered(sums_, filter, [&] { return AccountSums(filter); });
}

int BalanceReader::CheckedFirstMonth(int firstMonth)
{
    // The zero is tested first, so a valid month does not use up the single warning.
    if (firstMonth == 0 && !std::exchange(warned_, true))
        Warn(msg::MaliYilBaslangiciYok);
    return std::max(firstMonth, 1);
}

// Takes one of two ways: a plain month without company currency or monthsFromVouchers is read from
// the row's columns, and the rest is summed from voucher lines under a filter whose period is
// chosen below.
AccountTotals BalanceReader::HesapAyBakiyesi(int year, int month, const DbRow& row, const BalanceOptions& options,
                                             OpeningPart opening, const DbRow& subtracted)
{
    if (!IsMonth(month))
        return {};
    const bool byMonths = options.companyCurrency || options.monthsFromVouchers;
    const bool plainMonth = !options.dateRange && opening == OpeningPart::No;
    if (!byMonths && plainMonth)
        return ColumnsLess(row, subtracted, {{year, month, month}});

    // A month is always of its year code: year 0, which no voucher has, reads nothing rather than every year's month.
    const bool monthOfYear = (byMonths && !options.dateRange) || opening == OpeningPart::EarlierMonths;
    if (monthOfYear && year < 1)
        return {};
    LineFilter filter = ChartRowFilter(options, plainMonth);
    if (byMonths && !options.dateRange)
        filter.months = {{year, month, month}};
    else if (opening == OpeningPart::No)
        SetDates(filter, InBooks(options.start, options), InBooks(options.end, options));
    else if (opening == OpeningPart::EarlierMonths)
        filter.months = {{year, 1, month - 1}};
    else
        filter.to = InBooks(options.start, options).addDays(-1);
    return Sums(filter).Of(row);
}

AccountTotals BalanceReader::HesapAyAraligiBakiyesi(int firstMonth, int year, int month, const DbRow& row,
                                                    const BalanceOptions& options, const DbRow& subtracted)
{
    if (!IsMonth(month))
        return {};
    // The year belongs to the first month here: year 2023, first month 7 and month 3 run from July
    // 2023 to March 2024. HesapKumulatifFirmaDovizToplami counts from the other end and would be
    // given 2024 for the same months.
    const QList<MonthStretch> months = MonthsFrom(year, CheckedFirstMonth(firstMonth), month);
    const bool byMonths = options.companyCurrency || options.monthsFromVouchers;
    if (!byMonths && !options.dateRange)
        return ColumnsLess(row, subtracted, months);

    LineFilter filter = ChartRowFilter(options, !options.dateRange);
    // Months win over a date range here, whereas HesapAyBakiyesi goes by months only when no date
    // range is set.
    if (byMonths)
        filter.months = months;
    else
        SetDates(filter, InBooks(options.start, options), InBooks(options.end, options));
    return Sums(filter).Of(row);
}

// Takes the filter by value because it still changes it: the currency and the temporary lines are
// part of the key and must be set before Sums is called. Both adjustment accounts are then
// answered from the same sums.
AccountTotals BalanceReader::OwnOrInflationAccounts(LineFilter filter, const QString& account,
                                                    const BalanceOptions& options)
{
    filter.companyCurrency = true;
    filter.withTemporary = options.withTemporary;
    const AccountSums& sums = Sums(filter);
    if (!options.inflationAccounts || TavSettings().TavDovizliKod != u'I')
        return sums.Own(account);

    const DbRow parameters = TavSettings().TavParam;
    const QString credited = parameters["ENF_DUZ_HESKOD_ALACAK"].AsString();
    const QString debited = parameters["ENF_DUZ_HESKOD_BORC"].AsString();
    // If both parameters name the same account it is taken once, as adding it to itself would
    // double its totals. The addition belongs to the last operand alone.
    return credited == debited ? sums.Own(credited) : sums.Own(credited) += sums.Own(debited);
}

AccountTotals BalanceReader::HesapAyFirmaDovizToplami(int year, int month, const QString& account,
                                                      const BalanceOptions& options)
{
    if (!IsMonth(month))
        return {};
    // Starts from BooksOf, not ChartRowFilter, so left-out accounts, analysis ranges and
    // withoutReflection have no effect here.
    LineFilter filter = BooksOf(options);
    if (options.dateRange)
        SetDates(filter, options.start, options.end);
    else
        filter.months = {{year, month, month}};
    return OwnOrInflationAccounts(filter, account, options);
}

AccountTotals BalanceReader::HesapKumulatifFirmaDovizToplami(int firstMonth, int year, int month,
                                                             const QString& account, const BalanceOptions& options)
{
    if (!IsMonth(month))
        return {};
    LineFilter filter = BooksOf(options);
    filter.months = MonthsUpTo(year, CheckedFirstMonth(firstMonth), month);
    return OwnOrInflationAccounts(filter, account, options);
}

AccountTotals BalanceReader::InVouchersOfType(const QString& type, int year, int month, const QString& account,
                                              const BalanceOptions& options)
{
    // Shared by the opening and the closing routine, which differ in the voucher type, in how they
    // treat month 0 and in what they return. The month is set first, and ClipToRange then narrows
    // it if it holds an end of the range.
    LineFilter filter = BooksOf(options);
    filter.companyCurrency = true;
    filter.voucherTypes = {type};
    filter.months = {{year, month, month}};
    ClipToRange(filter, month, options);
    return Sums(filter).Own(account);
}

AccountTotals BalanceReader::HesapAcilisFisiToplami(int year, int month, const QString& account,
                                                    const BalanceOptions& options)
{
    return InVouchersOfType(kOpening, year, std::max(month, 1), account, options);
}

Decimal BalanceReader::HesapKapanisFisiToplami(int year, int month, const QString& account,
                                               const BalanceOptions& options)
{
    return InVouchersOfType(kClosing, year, month, account, options).Difference();
}

AccountTotals BalanceReader::HesapDonemBakiyesi(int year, int month, const QString& account,
                                                const BalanceOptions& options)
{
    month = std::max(month, 1);
    LineFilter filter = BooksOf(options);
    filter.voucherTypes = {kOpening};
    filter.months = {{year, month, month}};
    filter.ranges = options.ranges;
    // The currency decides which options count. In the company's currency accounts and reflection
    // can be left out and the month is taken whole; otherwise those options are passed over and
    // the month is clipped to the date range.
    if (options.companyCurrency) {
        LeaveOutAccounts(filter, options);
        filter.withoutReflection = options.withoutReflection;
    } else {
        ClipToRange(filter, month, options);
    }
    return Sums(filter).Below(account);
}

AccountTotals BalanceReader::ClosingVoucherTotals(int year, int month, bool thatMonthOnly, const QString& account,
                                                  const BalanceOptions& options)
{
    LineFilter filter = BooksOf(options);
    filter.voucherTypes = {kClosing};
    filter.ranges = options.ranges;
    // A request for temporary lines overrides withoutReflection, so with both set the reflection
    // is not filtered out.
    filter.withoutReflection = options.withoutReflection && !options.withTemporary;
    // The temporary lines are a statement's own reflection, none of the books' closing vouchers, though their voucher
    // may bear the number of one in its month: they would be taken back out with that voucher's lines.
    if (options.companyCurrency)
        LeaveOutAccounts(filter, options);
    // With a date range the year, the month and thatMonthOnly are not looked at. Without one,
    // month 5 means May alone or January to May.
    if (options.dateRange)
        SetDates(filter, options.start, options.end);
    else
        filter.months = {{year, thatMonthOnly ? month : 1, month}};
    return Sums(filter).Below(account);
}

Decimal BalanceReader::HesapTarihAraligiToplami(int year, int month, bool thatMonthOnly, const QString& account,
                                                int decimals, const BalanceOptions& options)
{
    const Decimal difference = ClosingVoucherTotals(year, month, thatMonthOnly, account, options).Difference();
    // The number of decimals matters only for another company's figure; the own company's
    // difference is returned unrounded.
    return options.otherCompany.isEmpty() ? difference : YTLDonusumu(decimals, difference);
}

AccountTotals BalanceReader::FisHesapBakiyesi(int year, int month, const QString& voucher, const QString& account,
                                              bool subAccounts, const BalanceOptions& options)
{
    // An empty voucher number must not get as far as the filter, where the other routines leave
    // the voucher unset to take in all vouchers of the period.
    if (!IsMonth(month) || voucher.isEmpty() || account.isEmpty())
        return {};
    LineFilter filter = BooksOf(options);
    // BooksOf has put the other company in; clearing it keeps the lookup in the own company's
    // books.
    filter.company.clear();
    filter.months = {{year, month, month}};
    filter.voucher = voucher;
    const AccountSums& sums = Sums(filter);
    return subAccounts ? sums.Below(account) : sums.Own(account);
}

AccountTotals BalanceReader::HesapSonFisBakiyesi(int year, int month, QString voucher, const QString& account,
                                                 const BalanceOptions& options)
{
    if (voucher.isEmpty()) {
        QString sql =
            QString("SELECT MAX(MAS_FISNO) FROM TAVMAS WHERE YIL_KODU = %1 AND AY_KODU = %2").arg(year).arg(month);
        if (const QString branches = BooksOf(options).branchCondition; !branches.isEmpty())
            sql += " AND (" + branches + ")";
        // The query text is the key, so each year, month and branch condition has its own entry.
        // Testing for the key and not for a filled value means that a month without vouchers is
        // asked for only once; an empty number then gives zeros in FisHesapBakiyesi.
        if (!lastVouchers_.contains(sql))
            lastVouchers_.insert(sql, SelectValue(sql).AsString());
        voucher = lastVouchers_.value(sql);
    }
    return FisHesapBakiyesi(year, month, voucher, account, true, options);
}

QList<MonthStretch> BalanceReader::BranchTotalMonths(const BranchTotalOptions& options)
{
    if (!options.cumulative)
        return {{options.year, options.month, options.month}};
    QList<MonthStretch> months = MonthsUpTo(options.year, CheckedFirstMonth(options.firstMonth), options.month);
    // MonthsUpTo places the months after the closing one in the year before. For first month 7,
    // month 3 and year 2024 the first stretch is July to December 2023; without crossesYear it is
    // moved to 2024, so that both stretches are of one year.
    if (!options.crossesYear)
        months.first().year = options.year;
    return months;
}

// Keeps balances, not turnovers: each row read is netted to its debit or credit side before it is
// added, so an account in debit and one in credit do not cancel out under a common parent.
const AccountSums& BalanceReader::DetailBalances(const BranchTotalOptions& options)
{
    return Remembered(detailBalances_, options, [&] {
        const QList<MonthStretch> months = BranchTotalMonths(options);
        const QString condition = BranchTotalCondition(options);
        const bool chosenBranches = options.allBranches && !condition.isEmpty();
        const char* source = chosenBranches        ? "MUPLANSUBETOPLAMSUBEDETAYLI"
                             : options.allBranches ? "MUPLANSUBETOPLAM"
                                                   : "MUPLANSUBEOTR";
        // A single arg call fills all the places at once, so a percent sign with a digit inside
        // the condition is not taken for a place. The four sums must keep their order, as the loop
        // reads them by position.
        const QString sql =
            QString(R"(SELECT HESAP_KODU, %1, %2, %3, %4 FROM %5
                       WHERE AGM = 'M' AND YIL_KODU BETWEEN :ilk AND :son AND (%6) GROUP BY HESAP_KODU%7)")
                .arg(SumOfMonths("BOAY_TUT", months), SumOfMonths("ALAY_TUT", months), SumOfMonths("BOAY_MIK", months),
                     SumOfMonths("ALAY_MIK", months), source, condition.isEmpty() ? "1 = 1" : condition,
                     chosenBranches && options.perBranch ? ", SUBE_KODU" : "");
        AccountSums balances;
        for (const DbRow& row : Select(sql, {{"ilk", months.first().year}, {"son", months.last().year}})) {
            const AccountTotals totals{row[1].AsDecimal(), row[2].AsDecimal(), row[3].AsDecimal(), row[4].AsDecimal()};
            balances.Add(row[0].AsString(), totals.Balance());
        }
        return balances;
    });
}

AccountTotals BalanceReader::SubeToplamBakiyeSQL(const QString& account, const BranchTotalOptions& options)
{
    if (!IsMonth(options.month))
        return {};
    AccountTotals totals = DetailBalances(options).OwnAndBelow(account);

    // Without a condition of the caller's, the balances count the lines of no particular branch under the session's
    // branch: the vouchers taken out of them are read so too.
    LineFilter leftOut{.months = BranchTotalMonths(options),
                       .branchCondition = options.allBranches ? options.branchCondition : OwnBranchCondition()};
    if (options.withoutOpening)
        leftOut.voucherTypes << kOpening;
    if (options.withoutClosing)
        leftOut.voucherTypes << kClosing;
    // Without a voucher type the filter would cover vouchers of all types and take away far more
    // than asked. A cumulative first month of 0 also returns the balances as they stand.
    if (leftOut.voucherTypes.isEmpty() || (options.cumulative && options.firstMonth == 0))
        return totals;

    totals -= Sums(leftOut).OwnAndBelow(account);
    // The balances are net but the vouchers come off gross, so a side can fall below zero. With
    // 1000 opening debit, 200 further debit and 900 credit the balance is 300 debit; less the
    // opening it is -700, which is netted again to 700 credit. Quantities stay as subtracted.
    if (totals.debit < 0 || totals.credit < 0) {
        const AccountTotals net = totals.Balance();
        totals.debit = net.debit;
        totals.credit = net.credit;
    }
    return totals;
}

std::optional<int> ResYevmNoGetir(int year, int month, const QString& voucher, bool ifrs)
{
    // A voucher number is looked up together with its year and month, never alone.
    const DbRow row = SelectRow(R"(SELECT RES_YEVM_NO, IAS_RES_YEVM_NO FROM TAVMAS
                                   WHERE YIL_KODU = :yil AND AY_KODU = :ay AND MAS_FISNO = :fisno)",
                                {{"yil", year}, {"ay", month}, {"fisno", voucher}});
    if (!row)
        return std::nullopt;
    return row[ifrs ? "IAS_RES_YEVM_NO" : "RES_YEVM_NO"].AsInteger();
}

bool HesapCalisTipiUygunMu(const QString& account, const QString& side)
{
    const DbRow row = SelectRow("SELECT CALIS_TIP FROM MUPLAN WHERE HESAP_KODU = :kod", {{"kod", account}});
    // An unknown account passes, and the missing row is tested before its column is read. B goes
    // with side 1, and whatever else the column holds goes with side 2.
    return !row || side == (row["CALIS_TIP"].AsString() == "B" ? "1" : "2");
}

} // namespace tavelmor
