#include "ledger/trialbalances/account_choice.h"

#include "core/db/sql.h"

#include <algorithm>

namespace tavelmor {

bool ListedAccount::IsDetail() const
{
    return level == "M";
}

std::vector<ListedAccount> AccountChoice::Read() const
{
    Conditions where = also;
    where.Range("P.HESAP_KODU", range).Outside("P.HESAP_KODU", leftOut).Like("P.HESAP_KODU", mask);
    if (level != LevelChoice::All)
        where.Equal("P.AGM", QString("AGM").mid(int(level), 1));
    if (differences != DifferenceAccounts::OwnRows)
        where.Add("COALESCE(P.CALIS_BAG, 'H') <> 'F'");

    // Only where differences are printed inside their accounts does the statement look for the accounts that take
    // them: an account's own, or else its main account's.
    const bool inside = differences == DifferenceAccounts::InsideRelated;
    const char* differenceJoins = R"(
        LEFT JOIN TBLMUPLAN A ON A.HESAP_KODU = SUBSTRING(P.HESAP_KODU, 1, 3)
        LEFT JOIN TBLMUPLAN OWN ON OWN.HESAP_KODU = P.ENF_FARK_HESKOD AND OWN.CALIS_BAG = 'F'
        LEFT JOIN TBLMUPLAN MAIN ON MAIN.HESAP_KODU = A.ENF_FARK_HESKOD AND MAIN.CALIS_BAG = 'F')";
    const QString sql = QString(R"(
        SELECT P.HESAP_KODU, P.HS_ADI, P.HS_YD_ADI, P.AGM, P.HS_GRKOD, P.OLCU_BIRIM, %1 AS FARK
        FROM MUPLAN P
        LEFT JOIN TBLMUPLANEK E ON E.KOD = P.HESAP_KODU %2
        WHERE %3 ORDER BY P.HESAP_KODU)")
                            .arg(inside ? "COALESCE(OWN.HESAP_KODU, MAIN.HESAP_KODU)" : "NULL",
                                 inside ? differenceJoins : "", where.Sql());
    const DbRows rows = Select(sql);
    enum { Code, Name, OtherName, Level, Group, Unit, Difference };
    const int name = otherLanguage ? OtherName : Name;
    std::vector<ListedAccount> accounts;
    accounts.reserve(size_t(rows.Count()));
    for (const DbRow& row : rows) {
        ListedAccount account{.code = row[Code].AsString(),
                              .name = row[name].AsString().replace("\r\n", " ").trimmed(),
                              .level = row[Level].AsString(),
                              .group = row[Group].AsString().trimmed(),
                              .unit = row[Unit].AsString()};
        // FARK names only accounts kept for differences: these alone are left out of the rows, and so are not
        // counted twice when printed inside another.
        if (inside && account.IsDetail() && row[Difference].AsString() != account.code)
            account.differenceAccount = row[Difference].AsString();
        accounts.push_back(std::move(account));
    }
    return accounts;
}

Turnovers AccountChoice::Counted(Turnovers own) const
{
    if (differences == DifferenceAccounts::LeftOut) {
        for (const QString& code : SelectTexts("SELECT HESAP_KODU FROM MUPLAN WHERE CALIS_BAG = 'F'"))
            own.erase(code);
    }
    return own;
}

QHash<QString, QString> AccountChoice::GroupNames() const
{
    return NamesByCode(QString("SELECT GRUP_KOD, %1 FROM MUGRUP").arg(otherLanguage ? "INGILIZCE_ISIM" : "GRUP_ISIM"));
}

TotalsRule::TotalsRule(LevelChoice level, bool byDetails, const std::vector<ListedAccount>& accounts)
    : level_(level), byDetails_(byDetails), accounts_(accounts)
{
    for (const ListedAccount& account : accounts) {
        if (!account.differenceAccount.isEmpty())
            held_.append(account.differenceAccount);
    }
    std::sort(held_.begin(), held_.end());
}

bool TotalsRule::Counts(std::size_t i)
{
    const ListedAccount& account = accounts_[i];
    // A range or a mask may list a main or group account without the accounts below it: it stands for them, unless
    // one of them is a difference account that a listed account prints inside itself, and so counts already.
    if (level_ == LevelChoice::All && byDetails_) {
        if (account.IsDetail())
            return true;
        const bool below = i + 1 < accounts_.size() && accounts_[i + 1].code.startsWith(account.code + '-');
        return !below && !HoldsDifferenceBelow(account.code);
    }
    // What lies below the last account counted is in it already. At all levels that account is mostly a main account,
    // but a range or a mask may list accounts without the main account above them, and these count by themselves.
    if (level_ != LevelChoice::Main && level_ != LevelChoice::Detail && !top_.isEmpty() &&
        account.code.startsWith(top_ + '-'))
        return false;
    top_ = account.code;
    return true;
}

bool TotalsRule::HoldsDifferenceBelow(const QString& code) const
{
    const QString below = code + '-';
    const auto next = std::lower_bound(held_.begin(), held_.end(), below);
    return next != held_.end() && next->startsWith(below);
}

QHash<QString, QString> NamesByCode(const QString& sql)
{
    QHash<QString, QString> names;
    for (const DbRow& row : Select(sql))
        names.insert(row[0].AsString(), row[1].AsString());
    return names;
}

} // namespace tavelmor
