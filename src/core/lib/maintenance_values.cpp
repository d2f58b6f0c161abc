#include "core/lib/maintenance_values.h"

#include "core/db/sql.h"
#include "core/lib/sql_text.h"
#include "core/session/session.h"
#include "platform/dates.h"

namespace tavelmor {

int VarsayilanBakimDurumu()
{
    return SelectValue("SELECT MIN(INCKEYNO) FROM BKMDURUM WHERE ISDEFAULT = 'E'").AsInteger();
}

double VarToSayi(const Variant& value)
{
    return value.AsDouble();
}

QDateTime VarToTarih(const Variant& value)
{
    // The engines write it into columns that take no null.
    return value.IsEmpty() ? QDateTime(EmptyDate(), QTime(0, 0)) : value.AsDateTime();
}

QString MetinSQLDegeri(const QString& text)
{
    if (!text.trimmed().isEmpty())
        return SQLQuotedStr(text);
    // Oracle would take '' for NULL, and PostgreSQL refuses the character 0.
    return Session().GetDBType() == dtOracle ? " CHR(0) " : "''";
}

} // namespace tavelmor
