#include "ledger/books/journal_results.h"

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
