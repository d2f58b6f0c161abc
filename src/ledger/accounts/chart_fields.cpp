#include "ledger/accounts/chart_fields.h"

#include "core/session/session.h"

#include <algorithm>
#include <optional>

namespace tavelmor {
namespace {

/// The year whose balances a restriction asks for: one that every listed row must be of, as its only condition on the
/// year. A year compared otherwise, or joined by "or", leaves the working year's, each account being listed once.
std::optional<int> NamedYear(const Criteria& criteria)
{
    const QList<Restriction>& rows = criteria.restrictions;
    const auto onYear = [](const Restriction& row) { return row.bracket == Bracket::None && row.field == kYearField; };
    const auto orJoined = [](const Restriction& row) { return row.joinedByOr || row.bracket != Bracket::None; };
    if (std::ranges::count_if(rows, onYear) != 1 || std::ranges::any_of(rows, orJoined))
        return std::nullopt;
    const Restriction& year = *std::ranges::find_if(rows, onYear);
    bool number = false;
    const int value = year.values.value(0).trimmed().toInt(&number);
    if (year.type != RestrictionType::Equal || year.negated || year.values.size() != 1 || !number)
        return std::nullopt;
    return value;
}

} // namespace

QString ChartFieldSource(const Criteria& criteria, bool allBranches, const QString& name)
{
    const QString plain = name.compare("MUPLAN", Qt::CaseInsensitive) == 0 ? QString("MUPLAN") : "MUPLAN " + name;
    if (!criteria.UsesFieldFrom(kFirstBalanceField))
        return plain;
    const bool ownBranch = !allBranches && !Session().HoldingMi();
    QStringList balances{"B.YIL_KODU"};
    for (const char* figure : {"BOAY_TUT", "ALAY_TUT", "BOAY_MIK", "ALAY_MIK"}) {
        for (int month = 1; month <= 12; ++month)
            balances << QString("B.%1%2").arg(figure).arg(month);
    }
    QStringList rows{QString("B.YIL_KODU = %1").arg(NamedYear(criteria).value_or(Session().GetSirketYili()))};
    if (ownBranch)
        rows << "B.SUBE_KODU = session_branch()";
    return QString(R"((SELECT P.*, %1 FROM %2 B JOIN MUPLAN P ON P.HESAP_KODU = B.HESAP_KODU
                       WHERE %3) %4)")
        .arg(balances.join(", "), ownBranch ? "MUPLANSUBEMIZANOTR" : "MUPLANSUBEMIZANTOPLAM", rows.join(" AND "), name);
}

} // namespace tavelmor
