/*
 * Builds the SQL for configuration descriptions out of ESNYAPMAS, and lists stock captions from
 * numbered messages.
 */
#include "ledger/accounts/stock_descriptions.h"

#include "core/db/sql.h"
#include "core/lib/special_parameters.h"
#include "core/lib/sql_text.h"
#include "platform/messages.h"

namespace tavelmor {

namespace {

constexpr int kStockModule = 4;

/// Messages `first` to `last`, or `first` alone.
struct MessageRun {
    int first;
    // Falls back to the first number, so {1550} is a run of one and {1906, 1907} a run of two.
    int last = first;
};

// The runs are not sorted by number. Position 0 is 1550, 1 and 2 are 1906 and 1907, 3 is 1551; a
// run put in between shifts all that follow.
constexpr MessageRun kStockCaptions[] = {
    {1550}, {1906, 1907}, {1551}, {1908},       {1552},       {553},        {1553, 1555}, {1749}, {1751},
    {1753}, {1556, 1566}, {1839}, {1567, 1627}, {1638, 1685}, {1909, 1912}, {1686, 1693}, {1895}, {550},
    {1526}, {1516, 1517}, {1391}, {2078},       {2083, 2084}, {2079},       {2085, 2086}, {1979}};

} // namespace

QString EsnekYapAciklamaKolonu(const QString& field, const QString& alias)
{
    if (field.isEmpty())
        return {};
    return QString(" %1.GEN_ACIK %2 ").arg(field.contains(u'.') ? field.section(u'.', 0, 0) : "ESNYAPMAS", alias);
}

QString EsnekYapAciklamaSQL(bool ofStock, const QString& configuration, const QString& stock)
{
    QString sql = "SELECT " + EsnekYapAciklamaKolonu("YAPACIK", "YAPACIK") +
                  "FROM ESNYAPMAS WHERE YAPKOD = " + SQLQuotedStr(configuration);
    if (ofStock) {
        // The bracket opened here is closed by both branches. It keeps the OR inside the AND;
        // without it, shared rows of other configurations would match too.
        sql += "\nAND (YPLNDRSTOKKOD = " + SQLQuotedStr(stock) +
               (GetPrgParamBool("ESNEKYAP", "ORTAK_YAPKOD") ? "\n OR YPLNDRSTOKKOD IS NULL)" : "\n)");
    }
    return sql;
}

QString EsnekYapAciklamaGetir(const QString& configuration, const QString& stock)
{
    return SelectValue(EsnekYapAciklamaSQL(true, configuration, stock)).AsString();
}

void StokBaslikListesiDoldur(QStringList& captions)
{
    for (const MessageRun& run : kStockCaptions) {
        for (int number = run.first; number <= run.last; ++number)
            captions << GetModulMesaj(number, kStockModule);
    }
}

} // namespace tavelmor
