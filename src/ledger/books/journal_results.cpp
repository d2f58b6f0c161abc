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
    Execute("INSERT INTO TBLTAVARES (YIL_KODU, SUBE_KODU) VALUES (:yil, :sube) ON CONFLICT DO NOTHING",
            {{"yil", year}, {"sube", Session().GetSubeKodu()}});
}

} // namespace tavelmor
