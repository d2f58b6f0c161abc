/*
 * Guards the naming of spare columns by searching the project's own text with regular expressions.
 * Files are read into a map of path to content; one search looks through the C++ sources for bare
 * names outside the header, the other through the SQL scripts for declarations on tables that are
 * not the suite's. Both return sorted "file:line" entries, so an empty list means success and a
 * failure shows where to look. Two tests try the searches on small made-up sources, and the last
 * applies them to the real folders, which needs the project's root as working directory.
 */
#include "platform/turkish_text.h"

#include <QDirIterator>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

#include <algorithm>

namespace tavelmor {
namespace {

using Sources = QMap<QString, QString>;

/// The one header that names the spare columns.
const QString kHeader = "src/core/db/spare_columns.h";

/// The suite's tables, whose spare columns the suite defined and its other modules read; a table of this project's
/// own declares none. A table that a script creates from a template stands under the template's name.
const QSet<QString> kSuiteTables = {
    "KDINESNELERI",
    "KOVSES",     // the session registration
    "TBL%1$S",    // the deductible VAT of documents, and the customers' and own notes and cheques
    "TBL%1$SPAR", // the slips of notes and cheques
    "TBLBEYANBASIM",
    "TBLBEYANNAME",
    "TBLBEYANNAMEPRMTANIM",
    "TBLBEYANREHBER",
    "TBLBFORMU",
    "TBLBNKPARAMSUBE",
    "TBLCARIPARAM",
    "TBLCASABIT",
    "TBLDEKOTRA",
    "TBLEFATSERI",
    "TBLEFATURA",
    "TBLFATUIRS",
    "TBLIHRMASRAFDEKONT",
    "TBLINDKDVPRM",
    "TBLISLETMELER",
    "TBLKALEMDETAY",
    "TBLKASA",
    "TBLKASAEK",
    "TBLKULLANPROGP",
    "TBLMUPLAN",
    "TBLOTOSERINUM",
    "TBLPARAM",
    "TBLRAPORTASLAK",
    "TBLRAPORTASLAKYETKILILER",
    "TBLSTHAR",
    "TBLSTOKHESDEG",
    "TBLSTOKPARAM",
    "TBLSTSABITEK",
    "TBLTAVAGEC",
    "TBLTAVAPRM",
    "TBLTAVFIS",
    "TBLTAVFISEK",
    "TBLTAVMAS",
    "TBLTEVKIFATKOD",
    "TBLURTYENIALANTABLO",
    "TBLYKDV_KULLANIM",
    "TBLYKDV_RECETE",
};

// Case matters and digits must follow: C_YEDEK2 matches, while TavYedek8 and YEDEKLER do not. A
// dot ends a word, so F.S_YEDEK10 gives S_YEDEK10.
const QRegularExpression kSpareColumn(R"(\b\w*YEDEK\d+\b)");

qsizetype LineAt(const QString& source, qsizetype at)
{
    return QStringView(source).first(at).count(u'\n') + 1;
}

/// "file:line: column" for each spare column's name in the C++ sources outside the header.
QStringList BareSpareColumns(const Sources& sources)
{
    QStringList found;
    for (const auto& [file, source] : sources.asKeyValueRange()) {
        // Scripts are left to OwnTablesWithSpareColumns, as they have to declare the suite's
        // columns by name.
        if (file == kHeader || !(file.endsWith(".h") || file.endsWith(".cpp")))
            continue;
        // The search runs over plain text, so a name in a comment or a string literal counts as
        // well.
        for (const QRegularExpressionMatch& match : kSpareColumn.globalMatch(source))
            found += QString("%1:%2: %3").arg(file).arg(LineAt(source, match.capturedStart())).arg(match.captured());
    }
    found.sort();
    return found;
}

/// The SQL with its comments blanked out, lines kept.
QString WithoutComments(const QString& sql)
{
    static const QRegularExpression comment(R"(--[^\n]*|/\*[\s\S]*?\*/)");
    QString text = sql;
    for (const QRegularExpressionMatch& match : comment.globalMatch(sql)) {
        // Each character is replaced by exactly one, so a position in the result is the same
        // position in the original, and LineAt can be given the unchanged source.
        for (qsizetype at = match.capturedStart(); at < match.capturedEnd(); ++at)
            text[at] = sql[at] == u'\n' ? u'\n' : u' ';
    }
    return text;
}

/// The text from `open`, an opening parenthesis, to its closing one.
QString Parenthesised(const QString& text, qsizetype open)
{
    int depth = 0;
    // The opening parenthesis raises the depth to 1, and the one that brings it back to 0 ends the
    // text: "(a (b) c) d" gives "(a (b) c)".
    for (qsizetype at = open; at < text.size(); ++at) {
        if (text[at] == u'(')
            ++depth;
        else if (text[at] == u')' && --depth == 0)
            return text.mid(open, at - open + 1);
    }
    // Without a closing parenthesis, all the rest is taken.
    return text.mid(open);
}

/// "file:line: table.column" for each spare column that an SQL script declares, in CREATE TABLE or ALTER TABLE ...
/// ADD COLUMN, on a table that `suiteTables` does not list.
QStringList OwnTablesWithSpareColumns(const Sources& sources, const QSet<QString>& suiteTables)
{
    // The name may hold a schema, quotes or a format placeholder, as in TBL%1$sX. The match ends
    // on the parenthesis that opens the column list.
    static const QRegularExpression create(
        R"(\bCREATE\s+(?:UNLOGGED\s+)?TABLE\s+(?:IF\s+NOT\s+EXISTS\s+)?([\w.%$"]+)\s*\()",
        QRegularExpression::CaseInsensitiveOption);
    // The second group runs to the semicolon, so that one statement with several ADD clauses is
    // searched whole.
    static const QRegularExpression alter(R"(\bALTER\s+TABLE\s+(?:IF\s+EXISTS\s+)?(?:ONLY\s+)?([\w.%$"]+)([^;]*))",
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression added(R"(\bADD\s+(?:COLUMN\s+)?(?:IF\s+NOT\s+EXISTS\s+)?(\w*YEDEK\d+)\b)",
                                          QRegularExpression::CaseInsensitiveOption);
    // A declaration is a name after a parenthesis or comma, followed by blanks and the first
    // letter of its type. A name merely listed in a key, followed by a comma or a parenthesis, is
    // not one.
    static const QRegularExpression declared(R"((?:^|[(,])\s*(\w*YEDEK\d+)\s+[a-z])",
                                             QRegularExpression::CaseInsensitiveOption);
    QStringList found;
    const auto check = [&](const QString& file, const QString& source, const QString& table, qsizetype at,
                           const QString& column) {
        // Names are compared without schema and quotes and in capitals, so kovrel.TBLTAVFIS is
        // found as TBLTAVFIS. The entries of `suiteTables` must be written that way, which is why
        // the template's %1$s stands there as %1$S.
        const QString name = table.section(u'.', -1).remove(u'"').toUpper();
        // Table and column go into the message in a single arg call; in two calls, the %1 within a
        // name such as TBL%1$SX would be taken for a place to fill.
        if (!suiteTables.contains(name))
            found += QString("%1:%2: %3.%4").arg(file).arg(LineAt(source, at)).arg(name, column.toUpper());
    };
    for (const auto& [file, source] : sources.asKeyValueRange()) {
        if (!file.endsWith(".sql"))
            continue;
        // A comment between a comma and the next column would hide that column from `declared`,
        // and a parenthesis in a comment would upset the count in Parenthesised.
        const QString text = WithoutComments(source);
        for (const QRegularExpressionMatch& match : create.globalMatch(text)) {
            const qsizetype open = match.capturedEnd() - 1;
            const QString columns = Parenthesised(text, open);
            // The column's position is relative to the list, so the list's own start is added to
            // get the place in the file.
            for (const QRegularExpressionMatch& column : declared.globalMatch(columns))
                check(file, source, match.captured(1), open + column.capturedStart(1), column.captured(1));
        }
        for (const QRegularExpressionMatch& match : alter.globalMatch(text)) {
            for (const QRegularExpressionMatch& column : added.globalMatch(match.captured(2)))
                check(file, source, match.captured(1), match.capturedStart(2) + column.capturedStart(1),
                      column.captured(1));
        }
    }
    found.sort();
    return found;
}

Sources Read(const QString& folder, const QStringList& patterns)
{
    Sources sources;
    // The paths keep the folder they were asked for, as in "src/core/db/spare_columns.h", and
    // kHeader is compared with them in that form.
    for (QDirIterator files(folder, patterns, QDir::Files, QDirIterator::Subdirectories); files.hasNext();) {
        const QString file = files.next();
        sources[file] = ReadTextFile(file);
    }
    return sources;
}

TEST(SpareColumns, FindsSpareColumnsNamedOutsideTheHeader)
{
    const Sources sources = {
        {"src/ledger/a.cpp", "row[\"YEDEK6\"];\n// the C_YEDEK2 flag\nExecute(\"UPDATE T SET F.S_YEDEK10 = 1\");"},
        {"src/ledger/b.h", "QString TavYedek8; int YEDEKLER; QString KODYEDEK;"},
        {"src/ledger/d.sql", "SELECT YEDEK1 FROM T;"},
        {kHeader, "inline constexpr char Defter[] = \"YEDEK6\";"},
    };
    EXPECT_EQ(BareSpareColumns(sources).join(u'\n').toStdString(), "src/ledger/a.cpp:1: YEDEK6\n"
                                                                   "src/ledger/a.cpp:2: C_YEDEK2\n"
                                                                   "src/ledger/a.cpp:3: S_YEDEK10");
}

TEST(SpareColumns, FindsSpareColumnsDeclaredByTablesOfOurOwn)
{
    // The view and the DROP COLUMN name spare columns without declaring them, and TBLTAVFIS is
    // listed, so none of these is reported. The script in b.sql is found although it stands inside
    // a quoted text.
    const Sources sources = {
        {"db/a.sql", R"(CREATE TABLE IF NOT EXISTS TBLTAVFIS (ID integer, YEDEK6 smallint);
CREATE TABLE TBLOWN (
    ID integer, -- YEDEK1 was here
    YEDEKLER integer,
    S_YEDEK1 varchar(50),
    CHECK (length(KOD) > 0), C_YEDEK2 varchar(1)
);
CREATE VIEW V AS SELECT YEDEK6 FROM TBLTAVFIS;
ALTER TABLE TBLOWN ADD COLUMN IF NOT EXISTS I_YEDEK3 integer, ADD COLUMN KOD varchar(10);
ALTER TABLE kovrel.TBLTAVFIS ADD COLUMN IF NOT EXISTS YEDEK11 date;
ALTER TABLE TBLOWN DROP COLUMN YEDEK4;
)"},
        {"db/b.sql", "EXECUTE format($$ CREATE TABLE IF NOT EXISTS TBL%1$sX (D_YEDEK1 date) $$, source.name);"},
    };
    EXPECT_EQ(OwnTablesWithSpareColumns(sources, {"TBLTAVFIS"}).join(u'\n').toStdString(),
              "db/a.sql:5: TBLOWN.S_YEDEK1\n"
              "db/a.sql:6: TBLOWN.C_YEDEK2\n"
              "db/a.sql:9: TBLOWN.I_YEDEK3\n"
              "db/b.sql:1: TBL%1$SX.D_YEDEK1");
}

TEST(SpareColumns, AreNamedOnceAndOnlyTheSuitesTablesDeclareThem)
{
    const Sources code = Read("src", {"*.h", "*.cpp"});
    // With no sources read, the search below would find nothing and pass, so the test stops here
    // instead.
    ASSERT_TRUE(code.contains(kHeader)) << "the test runs in the project's root";
    EXPECT_EQ(BareSpareColumns(code).join(u'\n').toStdString(), "");

    const Sources scripts = Read("db", {"*.sql"});
    ASSERT_FALSE(scripts.isEmpty());
    EXPECT_EQ(OwnTablesWithSpareColumns(scripts, kSuiteTables).join(u'\n').toStdString(), "");
}

} // namespace
} // namespace tavelmor
