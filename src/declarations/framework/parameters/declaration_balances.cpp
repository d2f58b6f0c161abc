#include "declarations/framework/parameters/declaration_balances.h"

#include "core/db/sql.h"
#include "core/lib/accounting_settings.h"
#include "core/lib/database_checks.h"
#include "core/lib/date_helpers.h"
#include "core/session/session.h"
#include "ledger/accounts/balance_reader.h"

#include <QRegularExpression>

#include <algorithm>

namespace tavelmor {

namespace {

QDate LastDayOfMonth(QDate day)
{
    return day.isValid() ? QDate(day.year(), day.month(), day.daysInMonth()) : QDate();
}

} // namespace

DateSpan DonemAraligi(const DeclarationPeriod& declaration, TBynDonem period, int fiscalFirstMonth)
{
    const QDate start(declaration.basYil, declaration.basAy, 1);
    if (!start.isValid())
        return {};
    const QDate fiscalStart = MaliBaslangicTarihi(fiscalFirstMonth, {}, start);
    QDate last = LastDayOfMonth(QDate(declaration.bitYil, declaration.bitAy, 1));
    if (!last.isValid() || (declaration.donemTipi == 0 && last < LastDayOfMonth(start)))
        last = LastDayOfMonth(start);
    switch (period) {
    case TBynDonem::dAylik: return {start, last};
    // To the declaration's last month: a quarter's figure for the year so far is the one at the quarter's end, as
    // the provisional tax asks, not at the end of its first month. Months past the fiscal year's end belong to the
    // next year, not to this one so far.
    case TBynDonem::dYillik: return {fiscalStart, std::min(last, fiscalStart.addYears(1).addDays(-1))};
    case TBynDonem::dGecenAy: return {start.addMonths(-1), start.addDays(-1)};
    case TBynDonem::dGecenAyDevir: return {fiscalStart, start.addDays(-1)};
    case TBynDonem::dGecenYilDevir: return {fiscalStart.addMonths(-12), fiscalStart.addDays(-1)};
    }
    return {};
}

bool HesapKoduUyar(const QString& lineCode, const QString& account)
{
    if (!account.endsWith('%'))
        return lineCode == account;
    QString pattern;
    for (const QChar letter : account) {
        if (letter == '%')
            pattern += ".*";
        else if (letter == '_')
            pattern += '.';
        else
            pattern += QRegularExpression::escape(QString(letter));
    }
    static thread_local QHash<QString, QRegularExpression> compiled;
    auto found = compiled.find(pattern);
    if (found == compiled.end())
        found = compiled.insert(pattern, QRegularExpression(QRegularExpression::anchoredPattern(pattern),
                                                            QRegularExpression::DotMatchesEverythingOption));
    return found->match(lineCode).hasMatch();
}

DeclarationBalances::DeclarationBalances() : reader_(std::make_unique<BalanceReader>()) {}

DeclarationBalances::~DeclarationBalances() = default;

DeclarationBalances::Declaration& DeclarationBalances::DeclarationOf(const QString& beyannameNo)
{
    auto found = declarations_.find(beyannameNo);
    if (found != declarations_.end())
        return *found;
    Declaration declaration;
    if (const DbRow row = SelectRow(R"(SELECT BAS_YIL, BAS_AY, BIT_YIL, BIT_AY, DONEMTIPI, SUBELERDAHIL
                                       FROM BEYANNAME WHERE BEYANNAMENO = :no)",
                                    {{"no", beyannameNo}})) {
        declaration.exists = true;
        declaration.period = {.basYil = row["BAS_YIL"].AsInteger(),
                              .basAy = row["BAS_AY"].AsInteger(),
                              .bitYil = row["BIT_YIL"].AsInteger(),
                              .bitAy = row["BIT_AY"].AsInteger(),
                              .donemTipi = row["DONEMTIPI"].AsInteger(),
                              .subelerDahil = row["SUBELERDAHIL"].AsString() == "E"};
    }
    return *declarations_.insert(beyannameNo, declaration);
}

const DeclarationBalances::OrderedAccounts& DeclarationBalances::Ordered(const AccountSums& sums)
{
    auto found = ordered_.find(&sums);
    if (found != ordered_.end())
        return found->second;
    OrderedAccounts ordered;
    ordered.reserve(sums.ByAccount().size());
    for (const auto& [account, totals] : sums.ByAccount().asKeyValueRange())
        ordered.emplace_back(account, &totals);
    std::ranges::sort(ordered, {}, &OrderedAccounts::value_type::first);
    return ordered_.emplace(&sums, std::move(ordered)).first->second;
}

Decimal DeclarationBalances::HesapBakiyeGetir(const QString& beyannameNo, const QString& hesapKodu, TBynDonem donem,
                                              TBynBakiyeTip bakiyeTipi)
{
    Declaration& declaration = DeclarationOf(beyannameNo);
    if (!declaration.exists || hesapKodu.isEmpty())
        return 0;
    const DateSpan span = DonemAraligi(declaration.period, donem, TavSettings().TavBasAy);
    if (span.IsEmpty())
        return 0;

    // Its whole months come from the kept balances, which do not grow with the lines.
    LineFilter filter{.from = span.from, .to = span.to};
    if (!declaration.period.subelerDahil)
        filter.branchCondition = "SUBE_KODU = " + QString::number(Session().GetSubeKodu());
    // The year before, and the month before the fiscal year's first, may have been carried over from another
    // company, whose books hold them.
    const QDate start(declaration.period.basYil, declaration.period.basAy, 1);
    if (span.to < MaliBaslangicTarihi(TavSettings().TavBasAy, {}, start)) {
        if (!declaration.previousYearKnown) {
            const PreviousYear previous = DevirSirketiBul(start);
            declaration.previousYearCompany = previous.inThisCompany ? QString() : previous.company;
            declaration.previousYearKnown = true;
        }
        filter.company = declaration.previousYearCompany;
    }

    Decimal total = 0;
    const auto add = [&](const AccountTotals& totals) {
        const Decimal balance = totals.debit - totals.credit;
        switch (bakiyeTipi) {
        case TBynBakiyeTip::btBakiye: total += balance; break;
        case TBynBakiyeTip::btBorcTutar: total += totals.debit; break;
        case TBynBakiyeTip::btAlacakTutar: total += totals.credit; break;
        case TBynBakiyeTip::btBorcBakiye: total += balance > 0 ? balance : Decimal(0); break;
        case TBynBakiyeTip::btAlacakBakiye: total += balance < 0 ? balance : Decimal(0); break;
        }
    };
    const AccountSums& sums = reader_->Sums(filter);
    const QHash<QString, AccountTotals>& accounts = sums.ByAccount();
    // A hundred parameters over a chart of thousands: a code is looked up, and a pattern that only ends in "%" is a
    // prefix, the range of the accounts in code order that start with it; only other patterns are matched against
    // every account.
    const QString prefix = hesapKodu.chopped(hesapKodu.endsWith('%') ? 1 : 0);
    if (!hesapKodu.endsWith('%')) {
        if (const auto found = accounts.find(hesapKodu); found != accounts.end())
            add(*found);
    } else if (!prefix.contains('%') && !prefix.contains('_')) {
        const OrderedAccounts& ordered = Ordered(sums);
        auto account = std::ranges::lower_bound(ordered, prefix, {}, &OrderedAccounts::value_type::first);
        for (; account != ordered.end() && account->first.startsWith(prefix); ++account)
            add(*account->second);
    } else {
        for (const auto& [account, totals] : accounts.asKeyValueRange()) {
            if (HesapKoduUyar(account, hesapKodu))
                add(totals);
        }
    }
    return total;
}

} // namespace tavelmor
