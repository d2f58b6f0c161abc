/*
 * Builds and runs the SQL that reads wage figures from the payroll books. PayrollMonth puts its
 * sums and counts through Statement, which joins two more tables when the earners are split by
 * wage and appends the condition from PayrollWorkplaceCondition; the free functions write their
 * own statements. Typed values are bound: each builder adds them to the same Params that goes to
 * the query with the text, so the two must be changed together. Every function that queries first
 * creates a PayrollReading on the books and keeps it until its rows are read.
 */
#include "declarations/pages/withholding_payroll.h"

#include "core/db/db_errors.h"
#include "core/db/sql.h"
#include "core/lib/conversions.h"
#include "core/lib/sql_text.h"
#include "declarations/pages/page_text.h"

#include <QStringList>

#include <algorithm>

namespace tavelmor::pages {

namespace {

// The test for an empty code is needed because all_of holds for an empty range. A sign, a blank
// inside or a letter makes the code a text.
bool IsNumber(const QString& code)
{
    return !code.isEmpty() && std::all_of(code.begin(), code.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

/// A workplace's number as the payroll's numeric column gives it as text: "007" is workplace 7.
QString AsNumber(const QString& typed)
{
    const QString code = typed.trimmed();
    if (!IsNumber(code))
        return code;
    // Stops one digit before the end, so that "007" becomes "7" and "000" becomes "0" rather than
    // an empty code.
    qsizetype zeros = 0;
    while (zeros + 1 < code.size() && code[zeros] == u'0')
        ++zeros;
    return code.mid(zeros);
}

} // namespace

QString PayrollWorkplaceCondition(const QString& typed, const QString& column, Params& params)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return {};
    const QString code = "CAST(" + column + " AS text)";
    // The range is looked for before the list. "01..5" gives the bounds "1" and "5"; an open end
    // such as "..5" leaves an empty bound, which is no number, so the comparison falls back to
    // text.
    if (const qsizetype range = text.indexOf(".."); range >= 0) {
        const QString low = AsNumber(text.left(range));
        const QString high = AsNumber(text.mid(range + 2));
        params << Param("isyeri_alt", low) << Param("isyeri_ust", high);
        if (!IsNumber(low) || !IsNumber(high))
            return code + " BETWEEN :isyeri_alt AND :isyeri_ust";
        // Numbered workplaces go by their numbers, as a numeric column compares them: 2 lies between 1 and 10, and
        // not between 10 and 20. Of codes of digits a shorter one is the smaller; those of one length compare as text.
        return QString("(LENGTH(%1) > LENGTH(:isyeri_alt) OR (LENGTH(%1) = LENGTH(:isyeri_alt) AND %1 >= :isyeri_alt))"
                       " AND (LENGTH(%1) < LENGTH(:isyeri_ust) OR (LENGTH(%1) = LENGTH(:isyeri_ust) AND %1 <= "
                       ":isyeri_ust))")
            .arg(code);
    }
    // A single code takes this way too, as a list of one. "01, 3,7" binds 1, 3 and 7, since
    // AsNumber trims each item and drops its leading zeros.
    QStringList codes;
    for (const QString& item : text.split(u','))
        codes << AsNumber(item);
    params << Param("isyerleri", codes);
    return code + " IN (:isyerleri)";
}

PayrollMonth::PayrollMonth(TPaketBaglantiBilgileri books, QString year, QString month, QString workplaces)
    : PayrollMonth(std::move(books), std::move(year), QStringList{month}, std::move(workplaces))
{
}

PayrollMonth::PayrollMonth(TPaketBaglantiBilgileri books, QString year, QStringList months, QString workplaces)
    : books_(std::move(books)), year_(std::move(year)), workplaces_(std::move(workplaces))
{
    // A month is rewritten from its number, "03" as "3", because Statement compares it with the
    // text of the month column. One that is no number stays as typed, only trimmed.
    for (const QString& month : months) {
        bool number = false;
        const int value = month.trimmed().toInt(&number);
        months_ << (number ? QString::number(value) : month.trimmed());
    }
}

QString PayrollMonth::Statement(const QString& expression, const QString& table, Earners earners, Params& params) const
{
    const QString line = "P";
    QString sql = "SELECT " + expression + " FROM " + GetDBTableName(books_.dbName, table) + " " + line;
    // S brings the earner's wage and G the minimum wage of that workplace and month. Both are
    // inner joins: a pay line without its row in either table drops out, so MinimumWage and Others
    // together can come to less than All, which joins nothing.
    if (earners != Earners::All) {
        sql += " JOIN " + GetDBTableName(books_.dbName, "SICILAY") +
               " S ON S.ISYERI = P.ISYERI AND S.SICILNO = P.SICILNO AND S.YIL = P.YIL AND S.AY = P.AY AND "
               "S.AYICI = P.AYICI JOIN " +
               GetDBTableName(books_.dbName, "GLOB") + " G ON G.ISYERI = P.ISYERI AND G.YIL = P.YIL AND G.AY = P.AY";
    }
    // Year and months are compared as texts, as the payroll keeps them.
    sql += " WHERE CAST(P.YIL AS text) = :yil AND CAST(P.AY AS text) IN (:aylar)";
    params << Param("yil", year_.trimmed()) << Param("aylar", months_);
    // A wage equal to the minimum belongs to MinimumWage; the two conditions must stay opposites,
    // or an earner would be counted twice or not at all.
    if (earners == Earners::MinimumWage)
        sql += " AND S.UCRETI <= G.ASG_UCRET";
    else if (earners == Earners::Others)
        sql += " AND S.UCRETI > G.ASG_UCRET";
    // The call also adds the workplace codes to params. An empty condition means that no workplace
    // was typed, and the statement then takes all of them.
    if (const QString workplaces = PayrollWorkplaceCondition(workplaces_, "P.ISYERI", params); !workplaces.isEmpty())
        sql += " AND (" + workplaces + ")";
    return sql;
}

Decimal PayrollMonth::Sum(const QString& column, Earners earners) const
{
    Params params;
    const PayrollReading reading(books_);
    // The column name is written into the statement as it is, so it must come from the code and
    // never from typed text.
    const Variant value = SelectValue(Statement("SUM(P." + column + ")", "PUAN", earners, params), params);
    // SUM over no rows gives a null, not 0, hence the test before the conversion.
    return value.IsEmpty() ? Decimal() : value.AsDecimal();
}

Decimal PayrollMonth::GrossPay(Earners earners) const
{
    return DecipheredSum("TBRUT", earners);
}

Decimal PayrollMonth::DecipheredSum(const QString& column, Earners earners) const
{
    Params params;
    const PayrollReading reading(books_);
    // Each line's stored value is deciphered and cast to a number inside the SUM, so the server
    // adds numbers and only the total comes back.
    const QString deciphered =
        "CAST(" + GetDBTableName(books_.dbName, "SIFRECOZ") + "(P." + column + ") AS numeric(28, 8))";
    const Variant value = SelectValue(Statement("SUM(" + deciphered + ")", "TBLPUAN", earners, params), params);
    return value.IsEmpty() ? Decimal() : value.AsDecimal();
}

int PayrollMonth::Count(Earners earners) const
{
    Params params;
    const PayrollReading reading(books_);
    // COUNT gives 0 where no line matches, so no test for an empty value is needed as in Sum.
    return SelectValue(Statement("COUNT(*)", "PUAN", earners, params), params).AsInteger();
}

bool HasPayLines(const TPaketBaglantiBilgileri& books)
{
    // Only a missing table is no pay lines: a server lost, a login or a right refused is told, as on every other read
    // of the payroll books. The savepoint keeps the reading usable after the probe.
    const PayrollReading reading(books);
    try {
        Transaction probe;
        // The condition never holds, so no row is fetched, yet the statement still fails when the
        // table does not exist.
        Select("SELECT ISYERI FROM " + GetDBTableName(books.dbName, "PUAN") + " WHERE 1 = 2");
        probe.Commit();
        return true;
    } catch (const Exception& error) {
        if (ExceptionIsDBErrorKind(error, DbErrorKind::TableMissing))
            return false;
        throw;
    }
}

QList<PaymentTypeSum> PayrollWageSums(const TPaketBaglantiBilgileri& books, const QStringList& workplaces)
{
    const PayrollReading reading(books);
    Params params{{"turler", QStringList{"011", "012"}}};
    QString sql = "SELECT ODEME_TUR_KODU, SUM(GAYRISAFI_TUTAR) AS GAYRISAFI, SUM(VERGI_KESINTI_TUTARI) AS VERGI FROM " +
                  GetDBTableName(books.dbName, "MATRAH_VERGI_BILDIRIM") + " WHERE ODEME_TUR_KODU IN (:turler)";
    if (!workplaces.isEmpty()) {
        // The workplaces are compared as given, without the treatment of AsNumber: "007" does not
        // match a numeric 7.
        sql += " AND CAST(ISYERI AS text) IN (:isyerleri)";
        params << Param("isyerleri", workplaces);
    }
    QList<PaymentTypeSum> sums;
    for (const DbRow& row : Select(sql + " GROUP BY ODEME_TUR_KODU ORDER BY ODEME_TUR_KODU", params))
        sums << PaymentTypeSum{row["ODEME_TUR_KODU"].AsString(), row["GAYRISAFI"].AsDecimal(),
                               row["VERGI"].AsDecimal()};
    return sums;
}

QList<WorkplaceBlock> PayrollWorkplaceBlocks(const TPaketBaglantiBilgileri& books, const QStringList& workplaces,
                                             int year, const QList<int>& months)
{
    const PayrollReading reading(books);
    QStringList monthTexts;
    for (const int month : months)
        monthTexts << QString::number(month);
    Params params{{"yil", year}, {"aylar", monthTexts}};
    QString sql = "SELECT * FROM " + GetDBTableName(books.dbName, "TBLMUHTASARISCI") +
                  " WHERE YIL = :yil AND CAST(AY AS text) IN (:aylar)";
    if (!workplaces.isEmpty()) {
        sql += " AND CAST(ISYERI AS text) IN (:isyerleri)";
        params << Param("isyerleri", workplaces);
    }
    QList<WorkplaceBlock> blocks;
    int month = -1;
    for (const DbRow& row : Select(sql + " ORDER BY AY", params)) {
        // The rows come sorted by month, so a new month number opens the next pair of blocks. Rows
        // of the months 1, 1 and 2 give four blocks, the first two for month 1. The test for an
        // empty list makes sure that a pair exists before the indexing below.
        if (row["AY"].AsInteger() != month || blocks.isEmpty()) {
            month = row["AY"].AsInteger();
            blocks << WorkplaceBlock{.month = month} << WorkplaceBlock{.month = month};
        }
        const QString type = row["TIPI"].AsString().trimmed();
        // A row of another type is passed over only after its month has its pair, so a month can
        // show two blocks of zeros.
        if (type != "011" && type != "012")
            continue;
        // The current month's pair is the last two blocks: "011" goes to the first of them, "012"
        // to the second. Amounts are added, since several workplaces can have rows for one month
        // and type.
        WorkplaceBlock& block = blocks[blocks.size() - (type == "011" ? 2 : 1)];
        block.counts[0] += SafeStrToInt(row[type == "011" ? "ASGUCRPERSAY" : "DIGERUCRPERSAY"].AsString());
        block.counts[1] += SafeStrToInt(row["GVMUAFPERSAY"].AsString());
        block.counts[2] += SafeStrToInt(row["SGKMUAFPERSAY"].AsString());
        // The order of the column names decides each amount's place in the block and must stay
        // that of the return's cells.
        int at = 0;
        // The package keeps its amounts as text; each is taken as a positive amount of two places.
        for (const char* column : {"GVMATRAHTOP", "ASGUCRGVTOP", "GVKESTOP", "ASGUCRDVTOP", "DVKESTOP"})
            block.amounts[at++] += SafeStrToFloat(DbAmountToStr(row[column].AsString()));
    }
    return blocks;
}

} // namespace tavelmor::pages
