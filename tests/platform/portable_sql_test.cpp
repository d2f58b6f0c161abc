/*
 * Searches the SQL in the sources for constructs that only PostgreSQL understands and allows them
 * just in the places listed in kPostgresOnly. SqlTexts cuts out the parts of a file that can hold
 * SQL, together with their positions; PostgresOnlySql runs its patterns over them and turns each
 * hit into a file and line. The first test tries this on a sample. The second runs it over src, by
 * relative path from the project's root, and also checks that the list is not out of date.
 */
#include "platform/turkish_text.h"

#include <QDirIterator>
#include <QMap>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <algorithm>

namespace tavelmor {
namespace {

using Sources = QMap<QString, QString>;

/// Where PostgreSQL's own SQL belongs, and why.
const QMap<QString, const char*> kPostgresOnly = {
    {"src/core/db/", "the drivers, each in its product's SQL"},
    {"src/core/lib/sql_text.", "the dialect helpers, which give each product its own form"},
    {"src/host/", "the host runs its private PostgreSQL cluster or a shared PostgreSQL server, and administers it"},
    {"src/ledger/eledger/journal_detail.cpp",
     "the journal-line correction tells another station's change of a listed line by PostgreSQL's row identity and "
     "version"},
    {"src/ledger/vatlists/vat_list.cpp",
     "the VAT lists tell another station's save of a listed line's document by the transaction that last wrote it"},
    {"src/ledger/vouchers/voucher_form_header.cpp",
     "voucher entry tells another station's change of the open voucher by PostgreSQL's row identity and version"},
};

/// Where each text starts in the source, and the text: each C++ literal, or the whole of an SQL file with its
/// comments blanked out. Literals are apart, so that "tavelmor::" "Named" is no SQL.
QList<std::pair<qsizetype, QString>> SqlTexts(const QString& file, const QString& source)
{
    // Group 2 is the body of a raw literal and group 3 that of a plain one. Comments and character
    // literals are matched without a group of their own, so they are consumed and give no text: a
    // quote inside them cannot open a literal.
    static const QRegularExpression cpp(
        R"re(//[^\n]*|/\*[\s\S]*?\*/|R"(\w*)\(([\s\S]*?)\)\1"|"((?:\\.|[^"\\\n])*+)"|'(?:\\.|[^'\\\n])')re");
    static const QRegularExpression sql(R"(--[^\n]*|/\*[\s\S]*?\*/)");
    if (file.endsWith(".sql")) {
        // Each character of a comment becomes a blank and newlines stay, so positions in the text
        // remain positions in the file.
        QString text = source;
        for (const QRegularExpressionMatch& match : sql.globalMatch(source)) {
            for (qsizetype at = match.capturedStart(); at < match.capturedEnd(); ++at)
                text[at] = source[at] == u'\n' ? u'\n' : u' ';
        }
        return {{0, text}};
    }
    QList<std::pair<qsizetype, QString>> texts;
    for (const QRegularExpressionMatch& match : cpp.globalMatch(source)) {
        for (const int group : {2, 3}) {
            // The start is -1 for a group that took no part in the match, which tells it from an
            // empty literal. Escapes are left as written, so that an offset in the text can be
            // added to this start.
            if (match.capturedStart(group) >= 0)
                texts.append({match.capturedStart(group), match.captured(group)});
        }
    }
    return texts;
}

/// "file:line: what" for each piece of PostgreSQL's own SQL outside the places that `allowed` names by prefix.
QStringList PostgresOnlySql(const Sources& sources, const QStringList& allowed)
{
    // The cast pattern wants a letter, an underscore or a quote after the colons. "tavelmor::"
    // alone is therefore no hit, nor is the single colon of a parameter such as ":x". The hashtext
    // pattern also covers longer names, such as hashtextextended, if a parenthesis follows.
    static const QList<std::pair<const char*, QRegularExpression>> kinds = {
        {"ctid", QRegularExpression(R"(\bctid\b)", QRegularExpression::CaseInsensitiveOption)},
        {"xmin", QRegularExpression(R"(\bxmin\b)", QRegularExpression::CaseInsensitiveOption)},
        {"hashtext", QRegularExpression(R"(\bhashtext\w*\s*\()", QRegularExpression::CaseInsensitiveOption)},
        {"::type", QRegularExpression(R"(::\s*[a-z_"])", QRegularExpression::CaseInsensitiveOption)},
    };
    QStringList found;
    for (const auto& [file, source] : sources.asKeyValueRange()) {
        // A prefix of the path is enough: "src/core/lib/sql_text." covers the header and the
        // source file alike.
        if (std::ranges::any_of(allowed, [&](const QString& place) { return file.startsWith(place); }))
            continue;
        for (const auto& [at, text] : SqlTexts(file, source)) {
            for (const auto& [kind, pattern] : kinds) {
                for (const QRegularExpressionMatch& match : pattern.globalMatch(text)) {
                    // The start of the text plus the offset within it is the place in the file,
                    // also for a raw literal that runs over several lines.
                    const qsizetype line = QStringView(source).first(at + match.capturedStart()).count(u'\n') + 1;
                    found += QString("%1:%2: %3").arg(file).arg(line).arg(kind);
                }
            }
        }
    }
    found.sort();
    return found;
}

TEST(PortableSql, FindsPostgresOnlySqlInTextsOutsideTheAllowedPlaces)
{
    // The colons in plain C++ code and the cast in its comment must not be found, nor what the
    // comments of the SQL file contain. The file under src/core/db/ has a real hit that its place
    // excuses.
    const Sources sources = {
        {"src/ledger/a.cpp", R"code(Select("SELECT ctid, XMIN FROM T");
            std::ranges::find(rows, name, &Row::name); // F.TARIH::date
            Select(R"sql(SELECT hashtextextended (KOD, 0),
                         TUTAR::numeric FROM T)sql");
            name.remove("tavelmor::"); name.section("::", -1) + "Named";
            Execute("SELECT 'a:b'", {{"x", ":x"}});)code"},
        {"src/ledger/b.sql", "-- KOD::text\nSELECT KOD:: text /* ctid */ FROM T;\n"},
        {"src/core/db/driver.cpp", R"(Select("SELECT xmin FROM T");)"},
    };
    EXPECT_EQ(PostgresOnlySql(sources, {"src/core/db/"}).join(u'\n').toStdString(), "src/ledger/a.cpp:1: ctid\n"
                                                                                    "src/ledger/a.cpp:1: xmin\n"
                                                                                    "src/ledger/a.cpp:3: hashtext\n"
                                                                                    "src/ledger/a.cpp:4: ::type\n"
                                                                                    "src/ledger/b.sql:2: ::type");
}

TEST(PortableSql, PostgresOnlySqlStandsOnlyWhereTheOtherProductsNeedNone)
{
    Sources sources;
    for (QDirIterator files("src", {"*.h", "*.cpp", "*.sql"}, QDir::Files, QDirIterator::Subdirectories);
         files.hasNext();) {
        const QString file = files.next();
        sources[file] = ReadTextFile(file);
    }
    // Stops a run from another folder, where no sources would be found and nothing could be wrong.
    ASSERT_TRUE(sources.contains("src/core/lib/sql_text.cpp")) << "the test runs in the project's root";
    // Each listed place must still match a file. An entry left over from a moved or deleted file
    // would otherwise go on excusing whatever is later put there.
    for (const QString& place : kPostgresOnly.keys()) {
        EXPECT_TRUE(std::ranges::any_of(sources.keys(), [&](const QString& file) { return file.startsWith(place); }))
            << qPrintable(place) << " is gone: take it off the list";
    }
    // The keys serve as the allowed prefixes; the reasons beside them are for the reader.
    // Comparing with an empty text makes a failure print the full list of hits.
    EXPECT_EQ(PostgresOnlySql(sources, kPostgresOnly.keys()).join(u'\n').toStdString(), "");
}

} // namespace
} // namespace tavelmor
