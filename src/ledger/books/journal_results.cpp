#include "ledger/books/journal_results.h"

#include "core/lib/accounting_settings.h"
#include "core/session/session.h"
#include "reporting/parameters/conditions.h"

namespace tavelmor {

QString ResultsOfYear(int year)
{
    return Conditions().Equal("YIL_KODU", year).Add(Session().SubeliTavelmor ? Session().WhereXValue() : "").Sql();
}

DbRow ReadResults(int year)
{
    return SelectRow("SELECT * FROM TAVARES WHERE " + ResultsOfYear(year) + " ORDER BY SUBE_KODU");
}

QString ResultColumn(bool adjusted, const QString& figure, int month)
{
    return (adjusted ? "IAS" : "") + figure + QString::number(month).rightJustified(2, u'0');
}

QStringList JournalNumberingLocks(int year, int month, bool adjusted)
{
    const auto numbering = [&](int ofYear, int ofMonth) {
        return QString("TAVARES %1 %2").arg(ofYear).arg(ResultColumn(adjusted, "YEVMIYE", ofMonth));
    };
    QStringList locks{numbering(year, month)};
    // The month before, as the numbering reads its end: none in the fiscal year's first month, and for January of a
    // year that starts later December of the year before, or of the same row where the year before has none.
    if (month == TavSettings().TavBasAy)
        return locks;
    if (month > 1)
        return locks << numbering(year, month - 1);
    return locks << numbering(year - 1, 12) << numbering(year, 12);
}

void AddResults(int year)
{
    // Two stations of two branches that each find the year without its row would each add one under their own
    // branch, and each read only its own from then on: the second waits for the first's row to be saved, or given
    // up, and finds it.
    Transaction transaction;
    LockUntilTransactionEnds(QString("TAVARES %1").arg(year));
    if (!ReadResults(year))
        Execute("INSERT INTO TBLTAVARES (YIL_KODU, SUBE_KODU) VALUES (:yil, :sube) ON CONFLICT DO NOTHING",
                {{"yil", year}, {"sube", Session().GetSubeKodu()}});
    transaction.Commit();
}

} // namespace tavelmor
