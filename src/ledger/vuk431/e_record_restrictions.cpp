#include "ledger/vuk431/e_record_restrictions.h"

#include "core/db/sql.h"
#include "reporting/parameters/view_filter.h"

namespace tavelmor {

QString StoredCondition(const QString& state, const QList<ReportField>& fields, QString* order)
{
    if (!state.contains("<?xml"))
        return {};
    ViewFilter filter{.fields = fields};
    filter.SetFullData(state);
    if (order)
        *order = filter.OrderTxt();
    return filter.SQLTxt();
}

namespace {

/// Leaves out the rows that the condition holds for, and only those: where it is unknown, as over an empty column, the
/// row stays, where "NOT (...)" would leave it out as well, so that a restriction of one project's invoices left out
/// those of no project.
QString Excluding(const QString& condition)
{
    return "\n AND CASE WHEN (" + condition + ") THEN 1 ELSE 0 END = 0";
}

} // namespace

QString EKayitRestriction::Conditions(const EKayitKind& kind) const
{
    QString text;
    if (!general.trimmed().isEmpty())
        text += Excluding(general);
    if (!own.trimmed().isEmpty())
        text += kind.ownPositive ? "\n AND (" + own + ")" : Excluding(own);
    return text;
}

void HoldRestrictions(TVUK431FilterData& filter)
{
    auto held = std::make_shared<std::map<int, EKayitStoredRestriction>>();
    for (const DbRow& row :
         Select("SELECT KAYITTIPI, GENELKISIT, KISIT1, KISIT2 FROM VUK431PRM WHERE ISLETME_KODU = session_unit()"))
        held->insert_or_assign(
            row["KAYITTIPI"].AsInteger(),
            EKayitStoredRestriction{row["GENELKISIT"].AsString(), row["KISIT1"].AsString(), row["KISIT2"].AsString()});
    filter.restrictions = std::move(held);
}

EKayitRestriction LoadRestriction(const TVUK431FilterData& filter, TVUK431DetayKayitTipi kind,
                                  const QList<ReportField>& fields)
{
    const EKayitKind& row = KindOf(kind);
    TVUK431FilterData read = filter;
    if (!read.restrictions)
        HoldRestrictions(read);
    EKayitRestriction restriction;
    const auto stored = read.restrictions->find(int(row.group));
    if (stored == read.restrictions->end())
        return restriction;
    restriction.general = StoredCondition(stored->second.general, fields, &restriction.order);
    if (const std::string_view own = row.ownRestriction; !own.empty())
        restriction.own = StoredCondition(own == "KISIT1" ? stored->second.first : stored->second.second, fields);
    return restriction;
}

} // namespace tavelmor
