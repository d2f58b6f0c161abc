#include "declarations/pages/annex_plastic_bags.h"

#include "core/db/spare_columns.h"
#include "core/db/sql.h"
#include "core/lib/conversions.h"
#include "core/lib/special_parameters.h"
#include "declarations/pages/annex_calculation.h"
#include "declarations/pages/annex_rules.h"
#include "platform/errors.h"
#include "platform/messages.h"

namespace tavelmor::pages {

namespace {

const char kSection[] = "FATURA";
const char kPackaging[] = "AMBALAJUYGULAMASI";
constexpr Message ParametreTamSayiDegil{14846};

} // namespace

QString GetPackagingMarkField()
{
    const QString value = GetCustomParamValue(kSection, kPackaging).trimmed();
    bool whole = false;
    const int number = value.toInt(&whole);
    if (!whole)
        throw EConvertError(ParametreTamSayiDegil.Format(kSection, kPackaging, value));
    return QString("kull%1s").arg(number >= 1 && number <= 8 ? number : 1);
}

bool FetchPlasticBagQuantities(QDate start, QDate end, AnnexCells& cells)
{
    if (!GetPrgParamBool(kSection, kPackaging))
        return false;
    // The field is one of the eight that the program names, never the parameter's text.
    const QString field = GetPackagingMarkField();
    // The bags that left stock: those bought or otherwise brought in are none of them, nor those that a transfer
    // moved to another warehouse or branch, where they stay in stock until they are sold. A transfer's exit is of
    // kind 8 and marked "D" (within the branch) or blank, where a warehouse slip of that kind is marked "X".
    const DbRows months = Select(QString(R"(SELECT CAST(EXTRACT(MONTH FROM h.STHAR_TARIH) AS integer) AS AYLAR,
                                                   SUM(h.STHAR_GCMIK) AS MIKTAR
                                            FROM STHAR h
                                            WHERE h.STOK_KODU IN (SELECT s.STOK_KODU FROM STSABITEK s WHERE s.%1 = 'P')
                                              AND h.STHAR_TARIH BETWEEN :bas AND :bit
                                              AND COALESCE(h.STHAR_GCKOD, '') <> 'G'
                                              AND NOT (COALESCE(h.STHAR_FTIRSIP, '') = '8'
                                                       AND COALESCE(TRIM(h.%2), '') IN ('', 'D'))
                                            GROUP BY 1 ORDER BY 1)")
                                     .arg(field, spare::sthar::EkIsaret),
                                 {{"bas", start}, {"bit", end}});
    if (months.IsEmpty())
        return false;
    cells.SetRowCount(1);
    cells.SetRowCount(months.Count() + 1);
    int r = 0;
    for (const DbRow& month : months) {
        ++r;
        // The row declares whole bags, and owes for the count that it declares.
        const Decimal count = month["MIKTAR"].AsDecimal().Round(0);
        cells.SetCell(5, r, QString::number(month["AYLAR"].AsInteger()));
        cells.SetCell(6, r, FloatToNumberStr(0, false, count));
        // At the rate of a count typed into the row: the bags of a month owe the same, however they were counted.
        cells.SetCell(7, r, AnnexAmount(count * AnnexRate("poset")));
    }
    return true;
}

} // namespace tavelmor::pages
