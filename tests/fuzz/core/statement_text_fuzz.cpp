// Statements as users write them, for their own report columns, lookups and queries, read as the query layer reads
// them before the server does: masked of their literals and comments, their first word and kind, their parameters
// bound, their numbered places filled, and a query split into its clauses. An input is the statement and, after each
// zero byte, a text for its numbered places. Whatever it holds, each reader answers or refuses in words.

#include "../tolerate.h"
#include "core/db/sql_scan.h"

#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace tavelmor;

namespace {

[[noreturn]] void Fault(const QString& what, const QString& sql)
{
    std::fprintf(stderr, "%s\n%s\n", qPrintable(what), qPrintable(sql));
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QList<QByteArray> parts = QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)).split('\0');
    const QString sql = QString::fromUtf8(parts.first());
    QStringList texts;
    for (qsizetype part = 1; part < parts.size(); ++part)
        texts << QString::fromUtf8(parts[part]);

    if (const QString masked = MaskSQL(sql); masked.size() != sql.size())
        Fault("The masked statement is of another length", sql);
    (void)FirstKeyword(sql);
    (void)IsCommand(sql);
    (void)IsSQLName(sql);
    (void)BareName(sql);
    const Params params{
        {"kod", "100"}, {"tutar", 12.5_d}, {"kodlar", QStringList{"100", "'; x"}}, {"bos", QList<int>{}}};
    for (const Placeholders style : {Placeholders::Numbered, Placeholders::QuestionMarks}) {
        for (const TDataBaseType type : {dtPostgreSQL, dtMsSQL, dtOracle})
            Tolerate([&] { (void)BindParams(sql, params, style, type); });
    }
    Tolerate([&] { (void)SubstituteNumberedParams(sql, texts); });

    // A list of literals goes into a statement as it is, and is all that it adds there.
    for (const QString& text : texts) {
        if (IsLiteralList(text) && SubstituteNumberedParams("SELECT #0", {text}) != "SELECT " + text)
            Fault("A list of literals is changed in its place", text);
    }

    if (const SelectClauses clauses = SplitSelect(sql); clauses.Simple) {
        for (const QString& clause : {clauses.List, clauses.From, clauses.Where, clauses.Unordered}) {
            if (!sql.contains(clause))
                Fault("A clause that the statement does not hold: " + clause, sql);
        }
    }
    return 0;
}
