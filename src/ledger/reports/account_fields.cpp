/*
 * Lists the MUPLANEK columns KULL1N to KULL8N and then KULL1S to KULL8S as report fields.
 */
#include "ledger/reports/account_fields.h"

#include "reporting/parameters/report_form.h"

namespace tavelmor {

QList<ReportField> AccountExtraFields(const QString& alias)
{
    QStringList columns;
    for (const char* kind : {"N", "S"}) {
        for (int number = 1; number <= 8; ++number)
            columns << QString("KULL%1%2").arg(number).arg(kind);
    }
    // Sixteen columns for the sixteen messages 1896 to 1911, so the two have to change together.
    return FieldsOf("MUPLANEK", columns, MessageRange(1896, 1911), alias);
}

} // namespace tavelmor
