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

QString EKayitRestriction::Conditions(const EKayitKind& kind) const
{
    QString text;
    if (!general.trimmed().isEmpty())
        text += "\n AND NOT (" + general + ")";
    if (!own.trimmed().isEmpty())
        text += (kind.ownPositive ? "\n AND (" : "\n AND NOT (") + own + ")";
    return text;
}

EKayitRestriction LoadRestriction(TVUK431DetayKayitTipi kind, const QList<ReportField>& fields)
{
    const EKayitKind& row = KindOf(kind);
    EKayitRestriction restriction;
    const DbRow stored = SelectRow(
        "SELECT GENELKISIT, KISIT1, KISIT2 FROM VUK431PRM WHERE ISLETME_KODU = session_unit() AND KAYITTIPI = :group",
        {{"group", int(row.group)}});
    if (!stored)
        return restriction;
    restriction.general = StoredCondition(stored["GENELKISIT"].AsString(), fields, &restriction.order);
    if (const QString own = QString::fromLatin1(row.ownRestriction); !own.isEmpty())
        restriction.own = StoredCondition(stored[own].AsString(), fields);
    return restriction;
}

} // namespace tavelmor
