#include "declarations/pages/withholding_payroll.h"

#include "core/db/sql.h"
#include "core/lib/sql_text.h"

#include <QStringList>

namespace tavelmor::pages {

QString PayrollWorkplaceCondition(const QString& typed, const QString& column, Params& params)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return {};
    const QString code = "CAST(" + column + " AS text)";
    if (const qsizetype range = text.indexOf(".."); range >= 0) {
        params << Param("isyeri_alt", text.left(range).trimmed()) << Param("isyeri_ust", text.mid(range + 2).trimmed());
        return code + " BETWEEN :isyeri_alt AND :isyeri_ust";
    }
    QStringList codes;
    for (const QString& item : text.split(u','))
        codes << item.trimmed();
    params << Param("isyerleri", codes);
    return code + " IN (:isyerleri)";
}

PayrollMonth::PayrollMonth(QString database, QString year, QString month, QString workplaces)
    : database_(std::move(database)),
      year_(std::move(year)),
      month_(std::move(month)),
      workplaces_(std::move(workplaces))
{
}

QString PayrollMonth::Statement(const QString& expression, const QString& table, Earners earners, Params& params) const
{
    const QString line = "P";
    QString sql = "SELECT " + expression + " FROM " + GetDBTableName(database_, table) + " " + line;
    if (earners != Earners::All) {
        sql += " JOIN " + GetDBTableName(database_, "SICILAY") +
               " S ON S.ISYERI = P.ISYERI AND S.SICILNO = P.SICILNO AND S.YIL = P.YIL AND S.AY = P.AY AND "
               "S.AYICI = P.AYICI JOIN " +
               GetDBTableName(database_, "GLOB") + " G ON G.ISYERI = P.ISYERI AND G.YIL = P.YIL AND G.AY = P.AY";
    }
    // Year and month are compared as the texts typed, as the payroll keeps them.
    sql += " WHERE CAST(P.YIL AS text) = :yil AND CAST(P.AY AS text) = :ay";
    params << Param("yil", year_.trimmed()) << Param("ay", month_.trimmed());
    if (earners == Earners::MinimumWage)
        sql += " AND S.UCRETI <= G.ASG_UCRET";
    else if (earners == Earners::Others)
        sql += " AND S.UCRETI > G.ASG_UCRET";
    if (const QString workplaces = PayrollWorkplaceCondition(workplaces_, "P.ISYERI", params); !workplaces.isEmpty())
        sql += " AND (" + workplaces + ")";
    return sql;
}

Decimal PayrollMonth::Sum(const QString& column, Earners earners) const
{
    Params params;
    const Variant value = SelectValue(Statement("SUM(P." + column + ")", "PUAN", earners, params), params);
    return value.IsEmpty() ? Decimal() : value.AsDecimal();
}

Decimal PayrollMonth::GrossPay(Earners earners) const
{
    Params params;
    const QString deciphered = "CAST(" + GetDBTableName(database_, "SIFRECOZ") + "(P.TBRUT) AS numeric(28, 8))";
    const Variant value = SelectValue(Statement("SUM(" + deciphered + ")", "TBLPUAN", earners, params), params);
    return value.IsEmpty() ? Decimal() : value.AsDecimal();
}

int PayrollMonth::Count(Earners earners) const
{
    Params params;
    return SelectValue(Statement("COUNT(*)", "PUAN", earners, params), params).AsInteger();
}

} // namespace tavelmor::pages
