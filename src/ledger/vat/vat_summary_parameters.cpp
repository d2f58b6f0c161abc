/*
 * Reads what is stored for one source of the VAT summary and turns its texts into parts a query
 * can use. ReadVatSourceParameters fetches the raw row of the session's unit. From there
 * StoredCondition makes a restriction into SQL over the fields that VatSourceFields lists, and
 * ReceiptGrouping makes the grouping into a list of columns.
 */
#include "ledger/vat/vat_summary_parameters.h"

#include "core/db/sql.h"
#include "core/session/session.h"
#include "reporting/parameters/report_fields.h"
#include "reporting/parameters/view_filter.h"

namespace tavelmor {

std::optional<VatSourceParameters> ReadVatSourceParameters(const VatSourceTable& source)
{
    const DbRows rows = Select(R"(SELECT GENELKISIT, KDVTUTARKISIT, KDVMATRAHKISIT, SIRA, GRUP FROM TBLKDVICMALPRM
                                  WHERE ISLETME_KODU = :isletme AND MODULTIPI = :modul)",
                               {{"isletme", Session().Isletme_Kodu}, {"modul", QString(source.letter)}});
    if (rows.IsEmpty())
        return std::nullopt;
    const DbRow row = rows[0];
    return VatSourceParameters{row["GENELKISIT"].AsString(), row["KDVTUTARKISIT"].AsString(),
                               row["KDVMATRAHKISIT"].AsString(), row["SIRA"].AsString(), row["GRUP"].AsString()};
}

// The result is meant to be appended to the stored text: "DEKOTRA.FISNO" gives
// ",DEKOTRA.SERI_NO,DEKOTRA.DEKONT_NO", while an empty text gives both without a leading comma.
QString GrupSabitAlanEkle(const QString& stored)
{
    static const QStringList fixed{"DEKOTRA.SERI_NO", "DEKOTRA.DEKONT_NO"};
    if (stored.isEmpty())
        return fixed.join(',');
    QString added;
    for (const QString& column : fixed) {
        if (!stored.contains(column))
            added += ',' + column;
    }
    return added;
}

QStringList ReceiptGrouping(const QString& stored)
{
    const QString text = (stored + GrupSabitAlanEkle(stored)).trimmed();
    QStringList columns;
    for (const QString& part : text.split(',', Qt::SkipEmptyParts)) {
        // The check above for the fixed columns minds case, so "dekotra.seri_no" gets a second
        // entry in capitals; this comparison drops it and keeps the first spelling.
        if (const QString column = part.trimmed(); !columns.contains(column, Qt::CaseInsensitive))
            columns << column;
    }
    return columns;
}

QList<ReportField> VatSourceFields(const VatSourceTable& source, const QString& alias)
{
    return FieldsOf(source.table, {}, {}, alias);
}

QString StoredCondition(const QString& state, const QList<ReportField>& fields)
{
    if (!state.contains("<?xml"))
        return {};
    ViewFilter filter{.fields = fields};
    filter.SetFullData(state);
    return filter.SQLTxt();
}

} // namespace tavelmor
