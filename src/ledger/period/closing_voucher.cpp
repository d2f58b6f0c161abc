#include "ledger/period/closing_voucher.h"

#include "core/db/sql.h"
#include "core/lib/accounting_settings.h"
#include "core/session/session.h"
#include "ledger/accounts/account_sums.h"
#include "ledger/posting/voucher_numbers.h"
#include "platform/messages.h"

#include <map>
#include <set>

namespace tavelmor {

namespace {

namespace msg {
constexpr Message KapanisFisi{562, 24};
constexpr Message KapanisKaydi{567, 24};
} // namespace msg

/// What is closed by itself. A breakdown that was not asked for is empty.
struct Group {
    QString account;
    QString project;
    int currency = 0;
    QString reference;

    bool operator<(const Group& other) const
    {
        return std::tie(account, project, currency, reference) <
               std::tie(other.account, other.project, other.currency, other.reference);
    }
};

/// Each is debit less credit.
struct Balance {
    Decimal local;
    Decimal quantity;
    Decimal foreign;
    Decimal company;

    Balance& operator+=(const Balance& other)
    {
        local += other.local;
        quantity += other.quantity;
        foreign += other.foreign;
        company += other.company;
        return *this;
    }
};

using Balances = std::map<Group, Balance>;

bool KeepsCurrenciesApart(const ClosingOptions& options)
{
    return options.byCurrency || options.inflation;
}

/// Drops the accounts that carry nothing into the new year in any currency. The result closing closes an account
/// whole, in lira, with its foreign amounts of every currency summed on a line of no currency, so that an exchange gain
/// or a sale in dollars and its closing line stand under different currencies: carried apart, they would reach the
/// opening as lines that cancel, and the new year would revalue a currency that the account does not hold. An account
/// is left out only when its lira, quantity, foreign and company-currency amounts net to nothing and it holds no
/// foreign amount in any currency or a line of no currency took its foreign amounts, whatever their sides: a sale in
/// dollars and a return in euros are closed whole too. Dollars owed against euros held are carried, each in its own.
void DropAccountsClosedWhole(Balances& balances)
{
    const auto whole = [](Group group) {
        group.currency = 0;
        return group;
    };
    Balances totals;
    for (const auto& [group, balance] : balances)
        totals[whole(group)] += balance;
    std::set<Group> carried;
    for (const auto& [group, balance] : balances) {
        if (group.currency == 0 || balance.foreign == 0)
            continue;
        const auto untyped = balances.find(whole(group));
        if (untyped == balances.end() || untyped->second.foreign == 0)
            carried.insert(whole(group));
    }
    std::erase_if(balances, [&](const auto& entry) {
        const Group key = whole(entry.first);
        const Balance& total = totals[key];
        return total.local == 0 && total.quantity == 0 && total.foreign == 0 && total.company == 0 &&
               !carried.contains(key);
    });
}

/// A closing by account stops at the closing month; one with a breakdown takes all of a single calendar year.
QList<MonthStretch> MonthsToClose(const ClosingOptions& options)
{
    const Period last = Period::Of(options.date);
    const QList<MonthStretch> months = MonthsUpTo(last.year, ToDBMonth(TavSettings().TavBasAy), last.month);
    return months.size() == 1 && options.HasBreakdown() ? QList<MonthStretch>{{last.year}} : months;
}

Balances ReadBalances(const ClosingOptions& options, int branch)
{
    QString where = MonthsCondition(MonthsToClose(options), "F");
    // As in the balance views, the lines of no particular branch count under the session's.
    if (Session().SubeliTavelmor)
        where += branch == Session().GetSubeKodu() ? " AND F.SUBE_KODU IN (:sube, -1)" : " AND F.SUBE_KODU = :sube";
    if (!options.restriction.isEmpty())
        where += " AND F.HES_KOD IN (SELECT HESAP_KODU FROM MUPLAN WHERE " + options.restriction + ")";

    const QString sql =
        QString(R"(
        SELECT HES_KOD, %1 AS PROJE, %2 AS DOVIZ, %3 AS REFERANS,
               SUM(CASE BA WHEN '1' THEN TUTAR ELSE -TUTAR END) AS TUTAR,
               SUM(CASE BA WHEN '1' THEN MIKTAR ELSE -MIKTAR END) AS MIKTAR,
               SUM(CASE BA WHEN '1' THEN DOVIZTUT ELSE -DOVIZTUT END) AS DOVIZTUT,
               SUM(CASE BA WHEN '1' THEN FIRMADOVTUT ELSE -FIRMADOVTUT END) AS FIRMADOVTUT
        FROM TAVFIS F WHERE %4 GROUP BY 1, 2, 3, 4)")
            .arg(options.byProject ? "PROJE_KODU" : "''", KeepsCurrenciesApart(options) ? "DOVIZTIP" : "0",
                 options.byReference ? "REF_KOD" : "''", where);
    // The codes are grouped as they are, which is quicker than grouping what COALESCE makes of them; a code that is
    // empty rather than missing joins the missing one here.
    Balances balances;
    for (const DbRow& row : Select(sql, {{"sube", branch}}))
        balances[{row["HES_KOD"].AsString(), row["PROJE"].AsString(), row["DOVIZ"].AsInteger(),
                  row["REFERANS"].AsString()}] += {row["TUTAR"].AsDecimal(), row["MIKTAR"].AsDecimal(),
                                                   row["DOVIZTUT"].AsDecimal(), row["FIRMADOVTUT"].AsDecimal()};
    return balances;
}

/// A line without amounts yet, on the side that closes `balance`.
TavFis_rec& AddLine(Voucher& voucher, const Group& group, Decimal balance)
{
    TavFis_rec& line = voucher.Add(group.account, SideOfSign(-balance), 0, msg::KapanisKaydi.Text());
    line.EVRAKTARIHI = voucher.date;
    line.PROJE_KODU = group.project;
    line.DOVIZTIP = group.currency;
    line.REF_KOD = group.reference;
    return line;
}

void AddCompanyCurrencyLine(Voucher& voucher, Group group, Decimal balance)
{
    group.currency = 0;
    TavFis_rec& line = AddLine(voucher, group, balance);
    line.FIRMADOVTIP = Session().Firma_Dov_Tipi;
    line.FIRMADOVTUT = balance.Abs();
}

void CloseGroup(Voucher& voucher, const Group& group, const Balance& balance, const ClosingOptions& options)
{
    if (balance.local == 0 && (balance.foreign == 0 || !KeepsCurrenciesApart(options)))
        return;
    const Decimal leading = balance.local != 0 ? balance.local : balance.foreign;
    const auto opposed = [&](Decimal amount) { return amount != 0 && SideOfSign(amount) != SideOfSign(leading); };
    const Decimal foreign = options.HasBreakdown() ? balance.foreign : Decimal();
    const Decimal company = options.byCurrency ? balance.company : Decimal();

    TavFis_rec& line = AddLine(voucher, group, leading);
    line.TUTAR = balance.local.Abs();
    line.MIKTAR = balance.quantity.Abs();
    line.DOVIZTUT = opposed(foreign) ? Decimal() : foreign.Abs();
    line.FIRMADOVTIP = options.byCurrency ? Session().Firma_Dov_Tipi : 0;
    line.FIRMADOVTUT = opposed(company) ? Decimal() : company.Abs();
    if (opposed(foreign))
        AddLine(voucher, group, foreign).DOVIZTUT = foreign.Abs();
    if (opposed(company))
        AddCompanyCurrencyLine(voucher, group, company);
}

/// Closes what is left in the company currency once the voucher's lines so far are counted.
void CloseCompanyCurrency(Voucher& voucher, Balances balances)
{
    for (const TavFis_rec& line : voucher.lines)
        balances[{line.HES_KOD, line.PROJE_KODU, line.DOVIZTIP, line.REF_KOD}].company +=
            Signed(line.BA, line.FIRMADOVTUT);
    for (const auto& [group, balance] : balances)
        if (balance.company != 0)
            AddCompanyCurrencyLine(voucher, {group.account, group.project}, balance.company);
}

/// Whatever the numbering scheme, the branch leads the number, and the counter follows the branch's highest.
QString ClosingNumber(Period period, int branch)
{
    const QString highest =
        SelectValue(
            "SELECT MAX(MAS_FISNO) FROM TBLTAVMAS WHERE YIL_KODU = :yil AND AY_KODU = :ay AND SUBE_KODU = :sube",
            {{"yil", period.year}, {"ay", period.month}, {"sube", branch}})
            .AsString();
    QString number =
        QString::number(branch).rightJustified(5, u'0') + FisNoArttir(highest.isEmpty() ? "0" : highest).mid(5);
    while (VoucherExists({period, number}))
        number = FisNoArttir(number);
    return number;
}

} // namespace

Voucher BuildClosingVoucher(const ClosingOptions& options, int branch)
{
    Voucher voucher{.date = options.date,
                    .type = VoucherType::Closing,
                    .MASACIK1 = msg::KapanisFisi.Text(),
                    .branch = branch,
                    .columns = {{"VERSIYON", kClosingVersion}}};
    Balances balances = ReadBalances(options, branch);
    if (KeepsCurrenciesApart(options))
        DropAccountsClosedWhole(balances);
    for (const auto& [group, balance] : balances)
        CloseGroup(voucher, group, balance, options);
    if (options.inflation)
        CloseCompanyCurrency(voucher, std::move(balances));
    if (!options.companyCurrencyLines)
        std::erase_if(voucher.lines, [](const TavFis_rec& line) { return line.TUTAR == 0 && line.DOVIZTUT == 0; });
    return voucher;
}

QStringList WriteClosingVoucher(const ClosingOptions& options, int branch,
                                const std::function<void(const QString&)>& say)
{
    Transaction transaction;
    // Taken before the balances are read, so that two stations cannot both close them, and so that a voucher that
    // another station is posting into the month is waited for and closed with the rest.
    const Period period = Period::Of(options.date);
    LockVoucherNumbersSaying(period, say);
    Voucher voucher = BuildClosingVoucher(options, branch);
    voucher.number = ClosingNumber(period, branch);

    QStringList accounts;
    for (const TavFis_rec& line : voucher.lines)
        accounts << line.HES_KOD;
    accounts.removeDuplicates();
    if (!WriteVoucher(std::move(voucher)))
        return {};
    transaction.Commit();
    return accounts;
}

} // namespace tavelmor
