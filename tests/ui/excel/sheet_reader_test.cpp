#include "ui/excel/sheet_reader.h"

#include "platform/errors.h"
#include "platform/turkish_text.h"
#include "support/printers.h"
#include "ui/excel/import_targets.h"
#include "ui/workbook/containers.h"
#include "ui/workbook/file_writers.h"
#include "ui/workbook/workbook_file.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <array>

#include <gsf/gsf.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace tavelmor {
namespace {

// Our own files keep their texts in the cells rather than in a shared table; the import must read both.
TEST(SheetReader, ReadsBackWhatTheWorkbookWrote)
{
    for (const char* name : {"out.xlsx", "out.xls"}) {
        QTemporaryDir folder;
        const QString path = folder.filePath(name);
        TRaporBook book;
        Worksheet& sheet = book.Sheet();
        sheet.SheetName = "Hesaplar";
        sheet.SetTextRC(1, 1, "Kod");
        sheet.SetTextRC(1, 2, "Adı");
        sheet.SetTextRC(1, 3, "Tutar");
        sheet.SetTextRC(2, 1, "100");
        sheet.SetTextRC(2, 2, "KASA ĞÜŞİÖÇ ığüşiöç");
        sheet.SetNumberRC(2, 3, -1234.5_d);
        sheet.SetTextRC(3, 1, "=1+1");
        sheet.SetDateRC(3, 3, QDate(2025, 3, 14));
        book.AddSheet("İkinci").SetTextRC(2, 2, "şube");
        WriteWorkbook(book, path);

        const QList<SheetValues> sheets = ReadWorkbook(path);
        ASSERT_EQ(sheets.size(), 2) << name;
        EXPECT_EQ(sheets[0].name, "Hesaplar");
        ASSERT_EQ(sheets[0].rows.size(), 3) << name;
        EXPECT_EQ(sheets[0].rows[0], (QList<Variant>{"Kod", "Adı", "Tutar"})) << name;
        EXPECT_EQ(sheets[0].rows[1], (QList<Variant>{"100", "KASA ĞÜŞİÖÇ ığüşiöç", -1234.5_d})) << name;
        EXPECT_EQ(sheets[0].rows[2].value(0), Variant("=1+1")) << name;
        EXPECT_TRUE(sheets[0].rows[2].value(2) == Variant(QDate(2025, 3, 14)) ||
                    sheets[0].rows[2].value(2) == Variant(45730))
            << name << sheets[0].rows[2].value(2).AsString().toStdString();
        EXPECT_EQ(sheets[1].name, "İkinci");
        ASSERT_EQ(sheets[1].rows.size(), 1) << name;
        EXPECT_EQ(sheets[1].rows[0], (QList<Variant>{{}, "şube"})) << name;
    }
}

// A value in the last column of each of a thousand rows makes a file of ten kilobytes (wide.xlsx), whose rows kept up
// to their last values would take half a gigabyte: such a workbook is refused in words, and as many values at the left
// are read.
TEST(SheetReader, RefusesAWorkbookThatWouldKeepTooManyCells)
{
    try {
        ReadWorkbook("tests/ui/excel/wide.xlsx");
        ADD_FAILURE() << "the workbook was read";
    } catch (const EFileError& error) {
        EXPECT_TRUE(error.Message.contains("wide.xlsx") && error.Message.contains("16.777.216"))
            << error.Message.toStdString();
    }

    QTemporaryDir folder;
    const QString path = folder.filePath("dar.xlsx");
    TRaporBook narrow;
    for (int row = 1; row <= 1100; ++row)
        narrow.Sheet().SetNumberRC(row, 2, Decimal(row));
    WriteWorkbook(narrow, path);
    const QList<SheetValues> sheets = ReadWorkbook(path);
    ASSERT_EQ(sheets.value(0).rows.size(), 1100);
    EXPECT_EQ(sheets[0].rows.last(), (QList<Variant>{{}, Decimal(1100)}));
}

// Texts kept in their cells are read by their rows' numbers; a number that is no row of a sheet keeps no cells.
TEST(SheetReader, InlineTextsOfRowsOutsideTheSheetAreLeftOut)
{
    // The program's own package, its sheet's rows written by hand.
    QTemporaryDir folder;
    const QString path = folder.filePath("satirlar.xlsx");
    TRaporBook book;
    book.Sheet().SetTextRC(1, 1, "yer");
    WriteWorkbook(book, path);
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const PackageParts parts = ReadPackage(written.readAll());
    written.close();
    ASSERT_TRUE(parts.contains("xl/worksheets/sheet1.xml"));
    const auto package = [&parts](const QByteArray& rows) {
        PackageParts changed = parts;
        changed["xl/worksheets/sheet1.xml"] =
            R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)" + rows +
            "</sheetData></worksheet>";
        return WritePackage(changed);
    };
    const QByteArray sound = R"(<row r="2"><c r="A2" t="inlineStr"><is><t>100</t></is></c></row>)";
    for (const char* row : {"-2147483648", "1048577", "2147483647"}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(package(sound + QByteArray(R"(<row r=")") + row +
                           R"("><c t="inlineStr"><is><t>disarida</t></is></c></row>)"));
        file.close();
        const QList<SheetValues> sheets = ReadWorkbook(path);
        ASSERT_EQ(sheets.size(), 1) << row;
        EXPECT_EQ(sheets[0].rows, (QList<QList<Variant>>{{"100"}})) << row;
    }
}

/// A package of the parts given, with the parts that every workbook has, whose sheets are `sheets` of the workbook
/// and whose relationships are `relations`, each an id, a kind and a target.
QByteArray Package(const QByteArray& sheets, const QList<std::array<const char*, 3>>& relations, PackageParts parts)
{
    parts["[Content_Types].xml"] =
        R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="xml" )"
        R"(ContentType="application/xml"/></Types>)";
    parts["_rels/.rels"] = R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
                           R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/)"
                           R"(relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)";
    parts["xl/workbook.xml"] =
        R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.)"
        R"(openxmlformats.org/officeDocument/2006/relationships"><sheets>)" +
        sheets + "</sheets></workbook>";
    QByteArray rels = R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)";
    for (const auto& [id, kind, target] : relations)
        rels += QByteArray(R"(<Relationship Id=")") + id +
                R"(" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/)" + kind +
                R"(" Target=")" + target + R"("/>)";
    parts["xl/_rels/workbook.xml.rels"] = rels + "</Relationships>";
    return WritePackage(parts);
}

/// A package of one sheet, Fisler, whose part holds `sheet`.
QByteArray PackageOfSheet(const QByteArray& sheet)
{
    return Package(R"(<sheet name="Fisler" sheetId="1" r:id="rId1"/>)",
                   {{"rId1", "worksheet", "worksheets/sheet1.xml"}}, {{"xl/worksheets/sheet1.xml", sheet}});
}

QByteArray SheetOfText(const char* text)
{
    return QByteArray(R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)") +
           R"(<row r="1"><c r="A1" t="inlineStr"><is><t>)" + text + "</t></is></c></row></sheetData></worksheet>";
}

// Some writers keep a date as its text in the standard's form, which the parser passes over: such a cell is the date
// that it says, with its hour, the zone it was written in left aside; a text that is no date stays as it came.
TEST(SheetReader, ReadsTheDatesThatACellKeepsAsText)
{
    const QByteArray sheet =
        R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData><row r="1">)"
        R"(<c r="A1" t="d"><v>2025-03-14</v></c><c r="B1" t="d"><v>2025-03-14T00:00:00</v></c>)"
        R"(<c r="C1" t="d"><v>2025-03-31T18:30:00.000Z</v></c><c r="D1" t="d"><v>2025-03-31T18:30:00+03:00</v></c>)"
        R"(<c r="E1" t="d"><v>31.02.2025</v></c><c r="F1"><v>7</v></c></row></sheetData></worksheet>)";
    QTemporaryDir folder;
    const QString path = folder.filePath("tarihler.xlsx");
    WriteFileBytes(path, PackageOfSheet(sheet));
    const QList<SheetValues> sheets = ReadWorkbook(path);
    ASSERT_EQ(sheets.size(), 1);
    const Variant day = Variant::FromDateTime({2025, 3, 14}, {0, 0});
    const Variant evening = Variant::FromDateTime({2025, 3, 31}, {18, 30});
    EXPECT_EQ(sheets[0].rows, (QList<QList<Variant>>{{day, day, evening, evening, "31.02.2025", Decimal(7)}}));
}

// A spreadsheet counts its dates from 01.01.1900, serial 1, with a 29 February 1900 that never was: the days before
// 1 March 1900 that a workbook made elsewhere holds are the dates it shows, its 29 February is none, and the days that
// we write are the serials it reads as those days, and come back as themselves.
TEST(SheetReader, CountsTheDatesBeforeMarch1900AsASpreadsheetDoes)
{
    const ImportColumn date{.type = CellType::Date};
    const struct {
        int serial;
        QDate shown;
    } days[] = {
        {1, {1900, 1, 1}}, {46, {1900, 2, 15}}, {59, {1900, 2, 28}}, {61, {1900, 3, 1}}, {45726, {2025, 3, 10}}};
    QByteArray cells;
    for (const auto& [serial, shown] : days)
        cells += QByteArray("<c><v>") + QByteArray::number(serial) + "</v></c>";
    QTemporaryDir folder;
    WriteFileBytes(folder.filePath("elsewhere.xlsx"),
                   PackageOfSheet(R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
                                  R"(<sheetData><row r="1">)" +
                                  cells + R"(<c><v>60</v></c></row></sheetData></worksheet>)"));
    const QList<SheetValues> made = ReadWorkbook(folder.filePath("elsewhere.xlsx"));
    ASSERT_EQ(made.size(), 1);
    ASSERT_EQ(made[0].rows.size(), 1);
    for (int col = 0; col < int(std::size(days)); ++col)
        EXPECT_EQ(date.Convert(made[0].rows[0][col]), Variant(days[col].shown)) << days[col].serial;
    EXPECT_THROW(date.Convert(made[0].rows[0].value(int(std::size(days)))), EConvertError);

    TRaporBook book;
    for (int row = 1; row <= int(std::size(days)); ++row)
        book.Sheet().SetDateRC(row, 1, days[row - 1].shown);
    for (const char* name : {"out.xlsx", "out.xls"}) {
        const QString path = folder.filePath(name);
        WriteWorkbook(book, path);
        if (BookFileOf(path) == BookFile::Xlsx) {
            const QByteArray written = ReadPackage(ReadFileBytes(path))["xl/worksheets/sheet1.xml"];
            for (const auto& [serial, shown] : days)
                EXPECT_TRUE(written.contains("<v>" + QByteArray::number(serial) + "</v>")) << serial;
        }
        const QList<SheetValues> sheets = ReadWorkbook(path);
        ASSERT_EQ(sheets.size(), 1) << name;
        ASSERT_EQ(sheets[0].rows.size(), qsizetype(std::size(days))) << name;
        for (int row = 0; row < int(std::size(days)); ++row)
            EXPECT_EQ(date.Convert(sheets[0].rows[row][0]), Variant(days[row].shown))
                << name << " " << days[row].serial;
    }
}

// The parser follows the first of two relationships of one id, reads each of two sheets of one name, finds the
// workbook and its sheets where the relationships put them, also by steps back, and reads the tables that a sheet's
// relationships name. A part that it reads, cut short, would have it read beyond the part and stop the program, so
// every such part is checked whole; and the texts that a sheet keeps in its cells come from the part that the parser
// read for it.
TEST(SheetReader, ReadsAndChecksEachPartThatTheParserFollows)
{
    const QByteArray sound = SheetOfText("100");
    const QByteArray cut = sound.left(sound.indexOf("<c ") + 2);
    const QByteArray oneSheet = R"(<sheet name="Fisler" sheetId="1" r:id="rId1"/>)";
    const QByteArray twoSheets = oneSheet + R"(<sheet name="Fisler" sheetId="2" r:id="rId2"/>)";
    const char* first = "worksheets/sheet1.xml";
    const char* second = "worksheets/sheet2.xml";
    const auto parts = [&](const QByteArray& one, const QByteArray& two) {
        return PackageParts{{"xl/worksheets/sheet1.xml", one}, {"xl/worksheets/sheet2.xml", two}};
    };
    // The same package with its workbook in a folder of another name.
    const auto elsewhere = [](const QByteArray& package) {
        PackageParts moved;
        for (const auto& [path, part] : ReadPackage(package))
            moved[path.startsWith("xl/") ? "kitap/" + path.mid(3) : path] = part;
        moved["kitap/defter.xml"] = moved.extract("kitap/workbook.xml").mapped();
        moved["kitap/_rels/defter.xml.rels"] = moved.extract("kitap/_rels/workbook.xml.rels").mapped();
        moved["_rels/.rels"].replace("xl/workbook.xml", "kitap/defter.xml");
        return WritePackage(moved);
    };
    // The same package with its workbook named through a folder and back.
    const auto stepped = [](const QByteArray& package) {
        PackageParts parts = ReadPackage(package);
        parts["_rels/.rels"].replace("\"xl/workbook.xml\"", "\"kitap/../xl/workbook.xml\"");
        return WritePackage(parts);
    };
    const QList<QList<QList<Variant>>> refused;
    const struct {
        const char* name;
        QByteArray package;
        QList<QList<QList<Variant>>> sheets;
    } cases[] = {
        {"one id twice",
         Package(oneSheet, {{"rId1", "worksheet", first}, {"rId1", "worksheet", second}},
                 parts(sound, SheetOfText("yanlis"))),
         {{{"100"}}}},
        {"one id twice, the first cut short",
         Package(oneSheet, {{"rId1", "worksheet", first}, {"rId1", "worksheet", second}}, parts(cut, sound)), refused},
        {"one name twice",
         Package(twoSheets, {{"rId1", "worksheet", first}, {"rId2", "worksheet", second}},
                 parts(sound, SheetOfText("200"))),
         {{{"100"}}, {{"200"}}}},
        {"one name twice, the first cut short",
         Package(twoSheets, {{"rId1", "worksheet", first}, {"rId2", "worksheet", second}}, parts(cut, sound)), refused},
        {"the workbook elsewhere",
         elsewhere(Package(oneSheet, {{"rId1", "worksheet", first}}, parts(sound, {}))),
         {{{"100"}}}},
        {"the workbook elsewhere, its sheet cut short",
         elsewhere(Package(oneSheet, {{"rId1", "worksheet", first}}, parts(cut, {}))), refused},
        {"the workbook and its sheet named by steps back",
         stepped(
             Package(oneSheet, {{"rId1", "worksheet", "../sayfalar/sheet1.xml"}}, {{"sayfalar/sheet1.xml", sound}})),
         {{{"100"}}}},
        {"the workbook and its sheet named by steps back, the sheet cut short",
         stepped(Package(oneSheet, {{"rId1", "worksheet", "../sayfalar/sheet1.xml"}}, {{"sayfalar/sheet1.xml", cut}})),
         refused},
        {"a table of the sheet cut short",
         Package(oneSheet, {{"rId1", "worksheet", first}},
                 {{"xl/worksheets/sheet1.xml",
                   QByteArray(sound).replace("</sheetData>", R"(</sheetData><tableParts count="1"><tablePart )"
                                                             R"(xmlns:r="http://schemas.openxmlformats.org/)"
                                                             R"(officeDocument/2006/relationships" r:id="rId1"/>)"
                                                             "</tableParts>")},
                  {"xl/worksheets/_rels/sheet1.xml.rels",
                   R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
                   R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/)"
                   R"(relationships/table" Target="../tables/table1.xml"/></Relationships>)"},
                  {"xl/tables/table1.xml", R"(<table xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/)"
                                           R"(main" id="1" name="T" displayName="T" ref="A1:A2"><tableColumns)"}}),
         refused},
        {"shared texts elsewhere, cut short",
         Package(oneSheet, {{"rId1", "worksheet", first}, {"rId2", "sharedStrings", "metinler.xml"}},
                 {{"xl/worksheets/sheet1.xml", sound},
                  {"xl/metinler.xml", R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
                                      "<si><t>yar"}}),
         refused},
    };
    for (const auto& [name, package, expected] : cases) {
        QTemporaryDir folder;
        const QString path = folder.filePath("kitap.xlsx");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(package) == package.size());
        file.close();
        QList<QList<QList<Variant>>> read;
        try {
            for (const SheetValues& sheet : ReadWorkbook(path))
                read << sheet.rows;
        } catch (const EFileError& error) {
            EXPECT_TRUE(error.Message.contains("kitap.xlsx")) << name << error.Message.toStdString();
        }
        EXPECT_EQ(read, expected) << name;
    }
}

// The parser reads a part by the kind of relationship that names it, whatever its name ends in: shared texts kept
// under a name without ".xml" and cut short, at any place, are refused too, where some of the cuts stopped the program.
TEST(SheetReader, ChecksAPartOfMarkupWhateverItsNameEndsIn)
{
    QFile sound("tests/ui/excel/vouchers.xlsx");
    ASSERT_TRUE(sound.open(QIODevice::ReadOnly));
    const PackageParts parts = ReadPackage(sound.readAll());
    const QByteArray texts = parts.at("xl/sharedStrings.xml");
    QTemporaryDir folder;
    const QString path = folder.filePath("kitap.xlsx");
    const auto read = [&](const QByteArray& part) {
        PackageParts renamed = parts;
        renamed.erase("xl/sharedStrings.xml");
        renamed["xl/metinler"] = part;
        renamed["xl/_rels/workbook.xml.rels"].replace("sharedStrings.xml", "metinler");
        WriteFileBytes(path, WritePackage(renamed));
        try {
            return ReadWorkbook(path).size();
        } catch (const EFileError&) {
            return qsizetype(0);
        }
    };
    ASSERT_EQ(read(texts), 1);
    for (qsizetype cut = 1; cut < texts.lastIndexOf("</sst>"); ++cut)
        ASSERT_EQ(read(texts.left(cut)), 0) << cut;
}

// Each part that the parser may read is checked whole in one walk of the package: a package of thousands of parts,
// each named by a relationship, took a time that grew with the square of their number, 14 s for 4000.
TEST(SheetReader, ChecksAPackageOfManyPartsInOneWalk)
{
    constexpr int kTables = 5000;
    QByteArray rels = R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)";
    PackageParts parts{{"xl/worksheets/sheet1.xml", SheetOfText("100")}};
    for (int table = 1; table <= kTables; ++table) {
        const QByteArray name = "table" + QByteArray::number(table) + ".xml";
        rels +=
            R"(<Relationship Id="rId)" + QByteArray::number(table) +
            R"(" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/table" Target="../tables/)" +
            name + R"("/>)";
        parts["xl/tables/" + name] = R"(<table xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"/>)";
    }
    parts["xl/worksheets/_rels/sheet1.xml.rels"] = rels + "</Relationships>";
    QTemporaryDir folder;
    const QString path = folder.filePath("kitap.xlsx");
    WriteFileBytes(path, Package(R"(<sheet name="Fisler" sheetId="1" r:id="rId1"/>)",
                                 {{"rId1", "worksheet", "worksheets/sheet1.xml"}}, parts));
    QElapsedTimer clock;
    clock.start();
    const QList<SheetValues> sheets = ReadWorkbook(path);
    EXPECT_LT(clock.elapsed(), 3000);
    ASSERT_EQ(sheets.size(), 1);
    EXPECT_EQ(sheets[0].rows, (QList<QList<Variant>>{{"100"}}));
}

// Some writers name every part from the package's root, as "/xl/workbook.xml", and others by a step that stays in
// place, as "./worksheets/sheet1.xml": the parser follows neither, and such a workbook was refused, or its sheets were
// read empty. They are read as any other, as is one whose targets take steps back, and one whose targets start with
// two slashes, which other programs take from the root, where a sheet's texts kept in its cells were read and its
// numbers not. Such a sheet cut short is refused, as any other.
TEST(SheetReader, ReadsAWorkbookWhosePartsAreNamedFromTheRootOrInPlace)
{
    const QByteArray texts = R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="1" )"
                             R"(uniqueCount="1"><si><t>Kod</t></si></sst>)";
    const QByteArray sheet =
        R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData><row r="1">)"
        R"(<c r="A1" t="s"><v>0</v></c><c r="B1"><v>7</v></c><c r="C1" t="inlineStr"><is><t>Ad</t></is></c></row>)"
        R"(</sheetData></worksheet>)";
    const struct {
        const char* name;
        const char* workbook;
        const char* sheet;
        const char* texts;
    } cases[] = {
        {"from the root", "/xl/workbook.xml", "/xl/worksheets/sheet1.xml", "/xl/sharedStrings.xml"},
        {"the sheet and its texts from the root", "xl/workbook.xml", "/xl/worksheets/sheet1.xml",
         "/xl/sharedStrings.xml"},
        {"in place", "./xl/workbook.xml", "./worksheets/sheet1.xml", "./sharedStrings.xml"},
        {"by steps back", "xl/../xl/workbook.xml", "../xl/worksheets/sheet1.xml", "../xl/sharedStrings.xml"},
        {"by two slashes", "//xl/workbook.xml", "//xl/worksheets/sheet1.xml", "//xl/sharedStrings.xml"},
        {"the sheet by two slashes", "xl/workbook.xml", "//xl/worksheets/sheet1.xml", "sharedStrings.xml"},
    };
    QTemporaryDir folder;
    const QString path = folder.filePath("kok.xlsx");
    for (const auto& [name, workbook, sheetTarget, textsTarget] : cases) {
        PackageParts parts =
            ReadPackage(Package(R"(<sheet name="Fisler" sheetId="1" r:id="rId1"/>)",
                                {{"rId1", "worksheet", sheetTarget}, {"rId2", "sharedStrings", textsTarget}},
                                {{"xl/worksheets/sheet1.xml", sheet}, {"xl/sharedStrings.xml", texts}}));
        parts["_rels/.rels"].replace(R"(Target="xl/workbook.xml")", QByteArray(R"(Target=")") + workbook + '"');
        WriteFileBytes(path, WritePackage(parts));
        try {
            const QList<SheetValues> sheets = ReadWorkbook(path);
            ASSERT_EQ(sheets.size(), 1) << name;
            EXPECT_EQ(sheets[0].name, "Fisler") << name;
            EXPECT_EQ(sheets[0].rows, (QList<QList<Variant>>{{"Kod", Decimal(7), "Ad"}})) << name;
        } catch (const EFileError& error) {
            ADD_FAILURE() << name << ": " << error.Message.toStdString();
        }
    }
    WriteFileBytes(path, Package(R"(<sheet name="Fisler" sheetId="1" r:id="rId1"/>)",
                                 {{"rId1", "worksheet", "//xl/worksheets/sheet1.xml"}},
                                 {{"xl/worksheets/sheet1.xml", sheet.left(sheet.indexOf("<c r=\"B1\""))}}));
    EXPECT_THROW(ReadWorkbook(path), EFileError);
}

// The parser reads a table, a sheet or a pivot cache with what the part that names it says of the relationship's id:
// a relationship of one kind under an id that the part gives to another, a table under a sheet's id or a sheet under a
// pivot cache's, had it take the one for the other and stop the program. Such a package is refused; a table that its
// sheet names as a table is read as before.
TEST(SheetReader, RefusesARelationshipUnderAnIdThatItsPartGivesToAnotherKind)
{
    const QByteArray sheet = SheetOfText("100");
    const QByteArray table = R"(<table xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" id="1" )"
                             R"(name="T" displayName="T" ref="A1:A2"><tableColumns count="1"><tableColumn id="1" )"
                             R"(name="A"/></tableColumns></table>)";
    const QByteArray oneSheet = R"(<sheet name="Fisler" sheetId="1" r:id="rId1"/>)";
    const QByteArray withPivotCache = oneSheet + R"(</sheets><pivotCaches><pivotCache cacheId="3" r:id="rId5"/>)"
                                                 "</pivotCaches><sheets>";
    const std::array<const char*, 3> theSheet{"rId1", "worksheet", "worksheets/sheet1.xml"};
    const QByteArray tablePart = R"(<tableParts count="1"><tablePart xmlns:r="http://schemas.openxmlformats.org/)"
                                 R"(officeDocument/2006/relationships" r:id="rId1"/></tableParts>)";
    const struct {
        const char* name;
        QByteArray sheets;
        QList<std::array<const char*, 3>> relations;
        PackageParts parts;
        bool read;
    } cases[] = {
        {"a table under the sheet's id, after the sheet",
         oneSheet,
         {theSheet, {"rId1", "table", "tables/table1.xml"}},
         {{"xl/worksheets/sheet1.xml", sheet}},
         false},
        {"a table under the sheet's id, alone",
         oneSheet,
         {{"rId1", "table", "tables/table1.xml"}},
         {{"xl/worksheets/sheet1.xml", sheet}, {"xl/tables/table1.xml", table}},
         false},
        {"a sheet under a pivot cache's id",
         withPivotCache,
         {theSheet, {"rId5", "worksheet", "worksheets/sheet1.xml"}},
         {{"xl/worksheets/sheet1.xml", sheet}},
         false},
        {"a table under a pivot cache's id",
         withPivotCache,
         {theSheet, {"rId5", "table", "tables/table1.xml"}},
         {{"xl/worksheets/sheet1.xml", sheet}},
         false},
        {"a table that its sheet names",
         oneSheet,
         {theSheet},
         {{"xl/worksheets/sheet1.xml", QByteArray(sheet).replace("</sheetData>", "</sheetData>" + tablePart)},
          {"xl/worksheets/_rels/sheet1.xml.rels",
           R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
           R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/)"
           R"(table" Target="../tables/table1.xml"/></Relationships>)"},
          {"xl/tables/table1.xml", table}},
         true},
    };
    for (const auto& [name, sheets, relations, parts, read] : cases) {
        QTemporaryDir folder;
        const QString path = folder.filePath("kimlik.xlsx");
        WriteFileBytes(path, Package(sheets, relations, parts));
        // In a process of its own, which the parser would stop.
        EXPECT_EXIT(
            {
                int outcome = 3;
                try {
                    outcome = ReadWorkbook(path).value(0).rows == QList<QList<Variant>>{{"100"}} ? 1 : 3;
                } catch (const EFileError& error) {
                    outcome = error.Message.contains("kimlik.xlsx") ? 2 : 3;
                }
                fprintf(stderr, "outcome %d\n", outcome);
                std::_Exit(outcome == (read ? 1 : 2) ? 0 : 1);
            },
            testing::ExitedWithCode(0), "outcome")
            << name;
    }
}

// The parser reads the part that a relationship names, and the parts that that one's relationships name, for each
// relationship, so that relationships that lead back to a part they come from, a sheet's to its workbook, had it read
// on until the program stopped. Such a package is refused.
TEST(SheetReader, RefusesRelationshipsThatLeadBackToTheirPart)
{
    const struct {
        const char* name;
        const char* kind;
        const char* target;
    } cases[] = {
        {"a sheet's to its workbook, from the root", "officeDocument", "/xl/workbook.xml"},
        {"a sheet's to its workbook, by a step back", "officeDocument", "../workbook.xml"},
    };
    for (const auto& [name, kind, target] : cases) {
        QTemporaryDir folder;
        const QString path = folder.filePath("dongu.xlsx");
        WriteFileBytes(path,
                       Package(R"(<sheet name="Fisler" sheetId="1" r:id="rId1"/>)",
                               {{"rId1", "worksheet", "worksheets/sheet1.xml"}},
                               {{"xl/worksheets/sheet1.xml", SheetOfText("100")},
                                {"xl/worksheets/_rels/sheet1.xml.rels",
                                 QByteArray(R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/)"
                                            R"(relationships"><Relationship Id="rId1" Type="http://schemas.)"
                                            R"(openxmlformats.org/officeDocument/2006/relationships/)") +
                                     kind + R"(" Target=")" + target + R"("/></Relationships>)"}}));
        // In a process of its own, which the parser would stop.
        EXPECT_EXIT(
            {
                bool refused = false;
                try {
                    ReadWorkbook(path);
                } catch (const EFileError& error) {
                    refused = error.Message.contains("dongu.xlsx");
                }
                fprintf(stderr, "refused %d\n", int(refused));
                std::_Exit(refused ? 0 : 1);
            },
            testing::ExitedWithCode(0), "refused")
            << name;
    }
}

/// A package of the parts given that holds the part at `path` twice, `first` before `second`. The names in a package
/// are not packed: the first is written under a name of as many letters that comes before the other, then renamed.
QByteArray PackageWithPartTwice(PackageParts parts, const QByteArray& path, const QByteArray& first,
                                const QByteArray& second)
{
    const QByteArray before = path.chopped(1) + '0';
    parts[before] = first;
    parts[path] = second;
    QByteArray package = WritePackage(parts);
    EXPECT_EQ(package.count(before), 2) << path.toStdString();
    return package.replace(before, path);
}

// The parser takes the first of two parts of one name, and a walk of the package need not: a package that holds two is
// damaged, and refused, also where the two are whole. Where the workbook's relationships were twice, the first naming
// shared texts cut short, the texts were read in part.
TEST(SheetReader, RefusesAPackageThatHoldsAPartTwice)
{
    const QByteArray oneSheet = R"(<sheet name="Fisler" sheetId="1" r:id="rId1"/>)";
    const QByteArray texts = R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="2" )"
                             R"(uniqueCount="2"><si><t>100</t></si><si><t>200</t></si></sst>)";
    const QByteArray sheet =
        R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData><row r="1">)"
        R"(<c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c></row></sheetData></worksheet>)";
    PackageParts parts = ReadPackage(Package(
        oneSheet, {{"rId1", "worksheet", "worksheets/sheet1.xml"}, {"rId2", "sharedStrings", "sharedStrings.xml"}},
        {{"xl/worksheets/sheet1.xml", sheet}, {"xl/sharedStrings.xml", texts}}));
    // The texts cut short elsewhere, under a name of as many letters as their usual one's.
    parts["xl/metinler_yeni.xml"] = texts.left(texts.lastIndexOf("200") + 1);
    const QByteArray usual = parts.at("xl/_rels/workbook.xml.rels");
    const QByteArray elsewhere = QByteArray(usual).replace("sharedStrings.xml", "metinler_yeni.xml");
    // A sheet of as many bytes, whose text is kept in its cell.
    QByteArray inlineSheet = SheetOfText("300");
    inlineSheet.insert(inlineSheet.indexOf("</worksheet>"), QByteArray(sheet.size() - inlineSheet.size(), ' '));
    const struct {
        const char* name;
        QByteArray package;
    } cases[] = {
        {"the workbook's relationships, the first naming texts cut short",
         PackageWithPartTwice(parts, "xl/_rels/workbook.xml.rels", elsewhere, usual)},
        {"a sheet, both whole", PackageWithPartTwice(parts, "xl/worksheets/sheet1.xml", sheet, inlineSheet)},
    };
    QTemporaryDir folder;
    const QString path = folder.filePath("kitap.xlsx");
    WriteFileBytes(path, WritePackage(parts));
    ASSERT_EQ(ReadWorkbook(path).value(0).rows, (QList<QList<Variant>>{{"100", "200"}}));
    for (const auto& [name, package] : cases) {
        WriteFileBytes(path, package);
        try {
            const QList<SheetValues> sheets = ReadWorkbook(path);
            ADD_FAILURE() << name << ": read " << sheets.value(0).rows.value(0).value(0).AsString().toStdString();
        } catch (const EFileError& error) {
            EXPECT_TRUE(error.Message.contains("kitap.xlsx")) << name;
        }
    }
}

// The spreadsheet programs keep a cell's text in the shared table, a control character as its escape "_xHHHH_" and
// the underscore of a typed text that looks like one as "_x005F_": the import reads the texts as they were typed,
// also one in runs of several fonts.
TEST(SheetReader, SharedTextsReadAsTheyWereTyped)
{
    const QByteArray texts =
        R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
        "<si><t>A_x005F_x0041_B</t></si><si><t>Sat\xC4\xB1r_x000D_\nSonu</t></si><si><t>_x005F_x005F_ _x41_</t></si>"
        "<si><r><t>Kal_x005F_</t></r><r><t>x0041_</t></r></si></sst>";
    QByteArray cells;
    for (int row = 1; row <= 4; ++row)
        cells += QByteArray(R"(<row r=")") + QByteArray::number(row) + R"("><c r="A)" + QByteArray::number(row) +
                 R"(" t="s"><v>)" + QByteArray::number(row - 1) + "</v></c></row>";
    const QByteArray package =
        Package(R"(<sheet name="Fisler" sheetId="1" r:id="rId1"/>)",
                {{"rId1", "worksheet", "worksheets/sheet1.xml"}, {"rId2", "sharedStrings", "sharedStrings.xml"}},
                {{"xl/worksheets/sheet1.xml",
                  R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)" +
                      cells + "</sheetData></worksheet>"},
                 {"xl/sharedStrings.xml", texts}});
    QTemporaryDir folder;
    const QString path = folder.filePath("kitap.xlsx");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(package) == package.size());
    file.close();
    const QList<SheetValues> sheets = ReadWorkbook(path);
    ASSERT_EQ(sheets.size(), 1);
    EXPECT_EQ(sheets[0].rows,
              (QList<QList<Variant>>{{"A_x0041_B"}, {"Satır\r\nSonu"}, {"_x005F_ _x41_"}, {"Kal_x0041_"}}));
}

QByteArray XlsRecord(quint16 type, const QByteArray& body)
{
    QByteArray record(4, 0);
    qToLittleEndian(type, record.data());
    qToLittleEndian(quint16(body.size()), record.data() + 2);
    return record + body;
}

/// The records of a workbook of one sheet, named "Fisler", that holds a label; `workbook` follows the workbook's BOF
/// record, and `sheet` the sheet's record of its used cells.
QByteArray XlsRecords(const QByteArray& workbook, const QByteArray& sheet = {})
{
    const QByteArray bof = QByteArray::fromHex("0006 0500 0000 da7f b537 0000 da7f b537");
    const QByteArray sheetBof = QByteArray::fromHex("0006 1000 0000 da7f b537 0000 da7f b537");
    const QByteArray eof = XlsRecord(0x000A, {});
    const QByteArray name = QByteArray::fromHex("06 00") + "Fisler";
    QByteArray globals = XlsRecord(0x0809, bof) + workbook;
    QByteArray offset(4, 0);
    qToLittleEndian(quint32(globals.size() + 4 + 6 + name.size() + eof.size()), offset.data());
    globals += XlsRecord(0x0085, offset + QByteArray::fromHex("0000") + name) + eof;
    return globals + XlsRecord(0x0809, sheetBof) +
           XlsRecord(0x0200, QByteArray::fromHex("0000 0000 0100 0000 0000 0100 0000")) + sheet +
           XlsRecord(0x0204, QByteArray::fromHex("0000 0000 0000 0300 00") + "100") + eof;
}

// The xls library trusts a record's texts to lie within the record, and the sheet's extent to be the one it gave
// first, and reads out of its buffers when they do not: such a file is refused. Fuzzing found the first, a label of
// four bytes after the workbook's BOF record, the table of shared texts, and a second extent.
TEST(SheetReader, RefusesAnXlsRecordThatTheLibraryWouldReadBeyond)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("kisa.xls");
    WriteFileBytes(path, WriteCompoundDocument("Workbook", XlsRecords({})));
    const QList<SheetValues> sound = ReadWorkbook(path);
    ASSERT_EQ(sound.size(), 1);
    EXPECT_EQ(sound[0].rows, (QList<QList<Variant>>{{"100"}}));

    // A table of shared texts may carry a text on in CONTINUE records, as spreadsheet programs write long tables:
    // its characters there after a byte of flags, narrow or wide, and its formatting runs without one; the next text
    // may also begin at a CONTINUE record.
    const QByteArray texts =
        QByteArray::fromHex("0400 0000 0400 0000 0300 00") + "abc" + QByteArray::fromHex("0400 00") + "xy";
    const QByteArray continued[] = {
        XlsRecord(0x00FC, texts) +
            XlsRecord(0x003C, QByteArray::fromHex("00") + "zw" + QByteArray::fromHex("0100 00") + "d" +
                                  QByteArray::fromHex("0200 0801 00") + "ef" + QByteArray::fromHex("0000")) +
            XlsRecord(0x003C, QByteArray::fromHex("0000")),
        XlsRecord(0x00FC, texts) + XlsRecord(0x003C, QByteArray::fromHex("01 7a00 7700")) +
            XlsRecord(0x003C, QByteArray::fromHex("0100 00") + "d" + QByteArray::fromHex("0100 00") + "e"),
    };
    for (const QByteArray& workbook : continued) {
        WriteFileBytes(path, WriteCompoundDocument("Workbook", XlsRecords(workbook)));
        EXPECT_EQ(ReadWorkbook(path).value(0).rows, (QList<QList<Variant>>{{"100"}})) << workbook.toHex().toStdString();
    }

    const std::pair<QByteArray, QByteArray> damages[] = {
        {XlsRecord(0x0204, QByteArray(4, 0)), {}},
        {XlsRecord(0x0204, QByteArray::fromHex("0000 0000 0f00 ffff 01") + QByteArray(16, 'a')), {}},
        {XlsRecord(0x041E, QByteArray::fromHex("ffff ffff ff")), {}},
        {XlsRecord(0x041E, QByteArray::fromHex("a400 2000 00") + "0.00"), {}},
        {XlsRecord(0x00FC, QByteArray::fromHex("0100 0000 0100 0000 ffff 00") + "abc"), {}},
        {XlsRecord(0x00FC, QByteArray::fromHex("0200 0000 0200 0000 0300 00") + "abc") +
             XlsRecord(0x003C, QByteArray::fromHex("01") + "de"),
         {}},
        {{}, XlsRecord(0x0200, QByteArray::fromHex("0000 0000 0300 0000 0000 204b 0000"))},
        {{}, XlsRecord(0x0200, QByteArray::fromHex("0000 0300 0000 0100"))},
    };
    for (const auto& [workbook, sheet] : damages) {
        WriteFileBytes(path, WriteCompoundDocument("Workbook", XlsRecords(workbook, sheet)));
        EXPECT_THROW(ReadWorkbook(path), EFileError) << (workbook + sheet).toHex().toStdString();
    }
}

QByteArray Windows1254(const QString& text)
{
    return EncodeText(text, TextEncoding::Windows1254);
}

/// A compound document of the streams in their order.
QByteArray CompoundDocument(const std::pair<const char*, QByteArray> (&streams)[2])
{
    GsfOutput* memory = gsf_output_memory_new();
    GsfOutfile* folder = gsf_outfile_msole_new(memory);
    for (const auto& [name, bytes] : streams) {
        GsfOutput* stream = gsf_outfile_new_child(folder, name, false);
        gsf_output_write(stream, bytes.size(), reinterpret_cast<const guint8*>(bytes.constData()));
        gsf_output_close(stream);
        g_object_unref(stream);
    }
    gsf_output_close(GSF_OUTPUT(folder));
    const QByteArray document(reinterpret_cast<const char*>(gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(memory))),
                              gsf_output_size(memory));
    g_object_unref(folder);
    g_object_unref(memory);
    return document;
}

/// A workbook of the 1995 format, whose stream is named "Book": the workbook's records in code page 1254, then one
/// sheet, "Fişler", with its used cells and `cells`.
QByteArray Xls1995Records(const QByteArray& cells)
{
    const QByteArray eof = XlsRecord(0x000A, {});
    const QByteArray name = QByteArray::fromHex("06") + Windows1254("Fişler");
    QByteArray globals =
        XlsRecord(0x0809, QByteArray::fromHex("0005 0500 bb0d cc07")) + XlsRecord(0x0042, QByteArray::fromHex("e604"));
    QByteArray offset(4, 0);
    qToLittleEndian(quint32(globals.size() + 4 + 6 + name.size() + eof.size()), offset.data());
    globals += XlsRecord(0x0085, offset + QByteArray::fromHex("0000") + name) + eof;
    return globals + XlsRecord(0x0809, QByteArray::fromHex("0005 1000 bb0d cc07")) +
           XlsRecord(0x0200, QByteArray::fromHex("0000 0200 0000 0200 0000")) + cells + eof;
}

// The xls library reads the workbooks of the 1995 format too, from a stream named "Book", and trusts their records as
// it does those of the 1997 format: they are checked alike, in their own layout. Fuzzing found a label of no bytes
// after the workbook's BOF record, which the library copied sixty-four kilobytes from. The texts of such a file are in
// its code page, and the stored results of its formulas are read as those of the newer format are.
TEST(SheetReader, ReadsAnXlsFileOfThe1995FormatAndRefusesItsDamagedRecords)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("eski.xls");
    const QByteArray label = XlsRecord(0x0204, QByteArray::fromHex("0000 0000 0000 0b00") + Windows1254("Çekiç ığdır"));
    const QByteArray sum =
        XlsRecord(0x0006, QByteArray::fromHex("0000 0100 0000 0000 0000 0000 2440 0000 0000 0000 0300 1e05 00"));
    const QByteArray text =
        XlsRecord(0x0006, QByteArray::fromHex("0100 0000 0000 0000 0000 0000 ffff 0000 0000 0000 0300 1e05 00")) +
        XlsRecord(0x0207, QByteArray::fromHex("0600") + Windows1254("toplam"));
    WriteFileBytes(path, WriteCompoundDocument("Book", Xls1995Records(label + sum + text)));
    const QList<SheetValues> sheets = ReadWorkbook(path);
    ASSERT_EQ(sheets.size(), 1);
    EXPECT_EQ(sheets[0].name, "Fişler");
    EXPECT_EQ(sheets[0].rows, (QList<QList<Variant>>{{"Çekiç ığdır", 10_d}, {"toplam"}}));

    // A file that both kinds of program read holds a stream of each format, and the library reads the first that its
    // directory names: each is checked, and the formulas' results are those of the stream that the library reads.
    const QByteArray sound = Xls1995Records(label + sum + text);
    const QByteArray found = QByteArray::fromHex("0908 0800 0005 0000 b0ff ffff 0402 0000");
    const std::pair<const char*, QByteArray> both[][2] = {{{"Book", sound}, {"Workbook", XlsRecords({})}},
                                                          {{"Book", found}, {"Workbook", XlsRecords({})}},
                                                          {{"Workbook", XlsRecords({})}, {"Book", found}}};
    for (const auto& streams : both) {
        WriteFileBytes(path, CompoundDocument(streams));
        if (streams[0].second == sound)
            EXPECT_EQ(ReadWorkbook(path).value(0).rows, (QList<QList<Variant>>{{"Çekiç ığdır", 10_d}, {"toplam"}}));
        else
            EXPECT_THROW(ReadWorkbook(path), EFileError) << streams[0].first;
    }

    // The library also reads a document whose header counts no sectors of its allocation table, or too many, which the
    // container's reader refuses, so that nothing of it would be checked: the library read the label above so. Such a
    // document is refused, whatever its records.
    for (const quint32 sectors : {0u, 1000u}) {
        QByteArray document = WriteCompoundDocument("Book", sound);
        qToLittleEndian(sectors, document.data() + 44);
        WriteFileBytes(path, document);
        EXPECT_THROW(ReadWorkbook(path), EFileError) << sectors;
    }

    // The library reads a table of shared texts that a CONTINUE record carries on whatever format the BOF record
    // gives, as far as its texts say.
    const QByteArray texts = XlsRecord(0x0809, QByteArray::fromHex("0005 0500 bb0d cc07")) +
                             XlsRecord(0x00FC, QByteArray::fromHex("0100 0000 0100 0000 f6ff 01") + "abcd") +
                             XlsRecord(0x003C, QByteArray::fromHex("01") + "ab") + XlsRecord(0x000A, {});
    const std::pair<const char*, QByteArray> damages[] = {
        {"Book", found},
        {"Book", Xls1995Records(XlsRecord(0x0204, QByteArray::fromHex("0000 0000 0000 ff00") + "abc"))},
        {"Book", texts},
        {"Workbook", texts}};
    for (const auto& [stream, damage] : damages) {
        WriteFileBytes(path, WriteCompoundDocument(stream, damage));
        EXPECT_THROW(ReadWorkbook(path), EFileError) << stream << damage.toHex().toStdString();
    }
}

enum class Claim { InBothHeaders, InTheDirectoryOnly, BeyondTheDirectorysCount, PackedToo };

/// Gives the package's part `name` another unpacked size, in the directory and perhaps in its local header.
void ClaimSize(QByteArray& package, const QByteArray& name, quint32 size, Claim claim)
{
    int claims = 0;
    for (qsizetype at = 0; (at = package.indexOf("PK", at)) >= 0; ++at) {
        const char* header = package.constData() + at;
        const bool local = package.mid(at, 4) == QByteArray("PK\x03\x04", 4);
        const bool central = package.mid(at, 4) == QByteArray("PK\x01\x02", 4);
        const qsizetype nameAt = local ? 30 : 46;
        if ((!local && !central) || at + nameAt > package.size())
            continue;
        const quint16 length = qFromLittleEndian<quint16>(header + (local ? 26 : 28));
        if (package.mid(at + nameAt, length) == name && (central || claim == Claim::InBothHeaders)) {
            qToLittleEndian(size, package.data() + at + (local ? 22 : 24));
            // A packed size beyond the package's end, which one unpacker fills with what it finds there.
            if (claim == Claim::PackedToo)
                qToLittleEndian(size, package.data() + at + 20);
            ++claims;
        }
    }
    ASSERT_EQ(claims, claim == Claim::InBothHeaders ? 2 : 1) << name.toStdString();
    // The directory's end counts no entries, which one reader believes and another need not.
    if (claim == Claim::BeyondTheDirectorysCount) {
        const qsizetype end = package.lastIndexOf(QByteArrayView("PK\x05\x06", 4));
        ASSERT_GE(end, 0);
        qToLittleEndian(quint32(0), package.data() + end + 8);
    }
}

qint64 PeakMemoryKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// A few kilobytes whose directory says that a sheet unpacks to 700 MB: the parser would take that much memory, and
// more, before it read a byte of the sheet, whether the sheet's own header says so too or the two disagree, and also
// where the directory's end counts no entries, so that our unpacker finds none, or gives the sheet as many packed
// bytes, which our unpacker unpacks from whatever follows. The file is refused in words, and its reading takes no more
// memory than a sound one's.
TEST(SheetReader, RefusesAPartThatIsShorterThanItsEntrySays)
{
    for (const Claim claim :
         {Claim::InBothHeaders, Claim::InTheDirectoryOnly, Claim::BeyondTheDirectorysCount, Claim::PackedToo}) {
        QTemporaryDir folder;
        const QString path = folder.filePath("yalan.xlsx");
        TRaporBook book;
        book.Sheet().SetTextRC(1, 1, "Kod");
        book.Sheet().SetNumberRC(2, 1, 100);
        QByteArray package = XlsxBytes(book);
        ClaimSize(package, "xl/worksheets/sheet1.xml", 700'000'000, claim);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(package) == package.size());
        file.close();

        // In a process of its own, whose peak of memory is its own.
        constexpr qint64 kMemoryAllowedKilobytes = 64 * 1024;
        EXPECT_EXIT(
            {
                const qint64 before = PeakMemoryKilobytes();
                bool refused = false;
                try {
                    ReadWorkbook(path);
                } catch (const EFileError& error) {
                    refused = error.Message.contains("yalan.xlsx");
                }
                const qint64 grown = PeakMemoryKilobytes() - before;
                fprintf(stderr, "refused %d, grown by %lld kB\n", int(refused), grown);
                std::_Exit(refused && grown < kMemoryAllowedKilobytes ? 0 : 1);
            },
            testing::ExitedWithCode(0), "refused 1")
            << int(claim);
    }
}

// The entries of a package's directory may all give the one packed part under other names, each unpacking to as much
// as compression makes of it: a file of 45 kB unpacked 6 GB and took 17 s, and more entries take hours. All the parts
// of a package cannot unpack to more than compression makes of its bytes, and such a file is refused, at once.
TEST(SheetReader, RefusesAPackageWhoseEntriesShareTheirData)
{
    QByteArray sheet = SheetOfText("100");
    sheet.insert(sheet.indexOf("</worksheet>"), QByteArray(20 << 20, ' '));
    const QByteArray name = "xl/worksheets/sheet1.xml";
    QByteArray package = Package(R"(<sheet name="Fisler" sheetId="1" r:id="rId1"/>)",
                                 {{"rId1", "worksheet", "worksheets/sheet1.xml"}}, {{name, sheet}});
    QTemporaryDir folder;
    const QString path = folder.filePath("bomba.xlsx");
    WriteFileBytes(path, package);
    ASSERT_EQ(ReadWorkbook(path).value(0).rows, (QList<QList<Variant>>{{"100"}}));

    // Copies of the sheet's entry in the directory, which ends where its end's record starts.
    const qsizetype end = package.lastIndexOf(QByteArrayView("PK\x05\x06", 4));
    const auto word = [&](qsizetype at) { return qFromLittleEndian<quint16>(package.constData() + at); };
    qsizetype entry = 0;
    while ((entry = package.indexOf(QByteArrayView("PK\x01\x02", 4), entry + 1)) > 0 &&
           package.mid(entry + 46, word(entry + 28)) != name) {
    }
    ASSERT_TRUE(end > 0 && entry > 0);
    QByteArray copy = package.mid(entry, 46 + word(entry + 28) + word(entry + 30) + word(entry + 32));
    constexpr int kCopies = 300;
    QByteArray copies;
    for (int number = 0; number < kCopies; ++number)
        copies +=
            copy.replace(46, name.size(), "xl/bomba/" + QByteArray::number(number).rightJustified(11, '0') + ".xml");
    package.insert(end, copies);
    // The end's record counts them, on this disk and in all, and the directory's bytes.
    const qsizetype record = end + copies.size();
    qToLittleEndian(quint16(word(record + 8) + kCopies), package.data() + record + 8);
    qToLittleEndian(quint16(word(record + 10) + kCopies), package.data() + record + 10);
    qToLittleEndian(qFromLittleEndian<quint32>(package.constData() + record + 12) + quint32(copies.size()),
                    package.data() + record + 12);
    WriteFileBytes(path, package);
    QElapsedTimer clock;
    clock.start();
    EXPECT_THROW(ReadWorkbook(path), EFileError);
    EXPECT_LT(clock.elapsed(), 3000);

    // Before the copies, an entry whose 64-bit size is near the largest number: added to the sum, it would carry it
    // past that number to below the limit, and the copies would all be unpacked by a walk that passes over it.
    const QByteArray hugeName = "xl/buyuk/00000000000.xml";
    QByteArray huge = copy.replace(46, name.size(), hugeName);
    const QByteArray extra = QByteArray::fromHex("01000800") + QByteArray::fromHex("00ffffffffffff7f");
    huge.insert(46 + word(entry + 28), extra);
    qToLittleEndian(quint32(0xffffffff), huge.data() + 24);
    qToLittleEndian(quint16(qFromLittleEndian<quint16>(huge.constData() + 30) + extra.size()), huge.data() + 30);
    package.insert(end, huge);
    const qsizetype moved = end + copies.size() + huge.size();
    qToLittleEndian(quint16(word(moved + 8) + 1), package.data() + moved + 8);
    qToLittleEndian(quint16(word(moved + 10) + 1), package.data() + moved + 10);
    qToLittleEndian(qFromLittleEndian<quint32>(package.constData() + moved + 12) + quint32(huge.size()),
                    package.data() + moved + 12);
    clock.restart();
    EXPECT_THROW(TakeParts(
                     package, [&](const QByteArray& part) { return part != hugeName; },
                     [](const QByteArray&, const QByteArray&) {}),
                 EFileError);
    EXPECT_LT(clock.elapsed(), 3000);
}

// The package's format lets no part of markup declare a document type. One that declares an entity and names it many
// times over in an index file takes, from a file of 2 kB, 700 MB and seconds to check, and gigabytes and half a minute
// where the index is written anew for the parser (its targets named from the package's root): such a package is
// refused at once, whichever index declares it, and an index that the parser never reads is left as it is.
TEST(SheetReader, RefusesMarkupThatDeclaresADocumentType)
{
    const QByteArray oneSheet = R"(<sheet name="Fisler" sheetId="1" r:id="rId1"/>)";
    const auto declaring = [](QByteArray index) {
        index.prepend("<!DOCTYPE Relationships [<!ENTITY a \"" + QByteArray(4000, 'x') + "\">]>");
        return index.replace("<Relationship ", "<Relationship Dolgu=\"" + QByteArray("&a;").repeated(20000) + "\" ");
    };
    const struct {
        const char* name;
        const char* target;
        const char* index;
        bool read;
    } cases[] = {
        {"the workbook's index", "worksheets/sheet1.xml", "xl/_rels/workbook.xml.rels", false},
        {"the workbook's index, its target from the root", "/xl/worksheets/sheet1.xml", "xl/_rels/workbook.xml.rels",
         false},
        {"the package's index", "/xl/worksheets/sheet1.xml", "_rels/.rels", false},
        {"an index that no part has", "/xl/worksheets/sheet1.xml", "xl/_rels/yok.xml.rels", true},
    };
    for (const auto& [name, target, index, read] : cases) {
        PackageParts parts = ReadPackage(
            Package(oneSheet, {{"rId1", "worksheet", target}}, {{"xl/worksheets/sheet1.xml", SheetOfText("100")}}));
        parts[index] = declaring(parts.contains(index) ? parts[index] : parts["xl/_rels/workbook.xml.rels"]);
        QTemporaryDir folder;
        const QString path = folder.filePath("dtd.xlsx");
        WriteFileBytes(path, WritePackage(parts));
        // In a process of its own, whose peak of memory is its own.
        constexpr qint64 kMemoryAllowedKilobytes = 64 * 1024;
        EXPECT_EXIT(
            {
                const qint64 before = PeakMemoryKilobytes();
                QElapsedTimer clock;
                clock.start();
                int outcome = 0;
                try {
                    outcome = ReadWorkbook(path).value(0).rows == QList<QList<Variant>>{{"100"}} ? 1 : 3;
                } catch (const EFileError& error) {
                    outcome = error.Message.contains("dtd.xlsx") ? 2 : 3;
                }
                const qint64 grown = PeakMemoryKilobytes() - before;
                fprintf(stderr, "outcome %d, grown by %lld kB in %lld ms\n", outcome, grown, clock.elapsed());
                std::_Exit(outcome == (read ? 1 : 2) && grown < kMemoryAllowedKilobytes && clock.elapsed() < 1000 ? 0
                                                                                                                  : 1);
            },
            testing::ExitedWithCode(0), "outcome")
            << name;
    }
}

// The markup allows processing instructions anywhere, and some writers put them in the package's relationships or in
// its parts, which the parser refuses unless they read as attributes: such a workbook is read, with "<?" in the texts
// of its comments and character data left as they are. A part cut short after an instruction is refused still.
TEST(SheetReader, ReadsPartsThatHoldProcessingInstructions)
{
    const QByteArray instruction = "<?uygulama sürüm 2 ?>";
    const QByteArray sheet =
        R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData><row r="1">)"
        R"(<c r="A1" t="inlineStr"><is><t><![CDATA[a<?b?>c]]></t></is></c><c r="B1"><v>7</v></c></row>)"
        R"(</sheetData><!-- <?yorum?> --></worksheet>)";
    const struct {
        const char* name;
        const char* part;
        const char* before; ///< The instruction goes before this; empty for the part's end.
    } cases[] = {
        {"the package's relationships, before their root", "_rels/.rels", "<Relationships"},
        {"the workbook's relationships, among them", "xl/_rels/workbook.xml.rels", "<Relationship "},
        {"the workbook's relationships, after their root", "xl/_rels/workbook.xml.rels", ""},
        {"the workbook", "xl/workbook.xml", "<sheets>"},
        {"the sheet, before its root", "xl/worksheets/sheet1.xml", "<worksheet"},
        {"the sheet, among its rows", "xl/worksheets/sheet1.xml", "<row "},
        {"the types of the parts", "[Content_Types].xml", "<Default "},
    };
    QTemporaryDir folder;
    const QString path = folder.filePath("yonerge.xlsx");
    for (const auto& [name, part, before] : cases) {
        PackageParts parts = ReadPackage(PackageOfSheet(sheet));
        QByteArray& changed = parts[part];
        ASSERT_TRUE(*before == 0 || changed.contains(before)) << name;
        changed.insert(*before ? changed.indexOf(before) : changed.size(), instruction);
        changed.prepend(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)");
        WriteFileBytes(path, WritePackage(parts));
        try {
            const QList<SheetValues> sheets = ReadWorkbook(path);
            ASSERT_EQ(sheets.size(), 1) << name;
            EXPECT_EQ(sheets[0].rows, (QList<QList<Variant>>{{"a<?b?>c", Decimal(7)}})) << name;
        } catch (const EFileError& error) {
            ADD_FAILURE() << name << ": " << error.Message.toStdString();
        }
    }
    const QByteArray cut = sheet.left(sheet.indexOf("<c r=\"B1\"")).replace("<row ", instruction + "<row ");
    WriteFileBytes(path, PackageOfSheet(cut));
    EXPECT_THROW(ReadWorkbook(path), EFileError);
}

/// The package, written as some writers do, with every part's sizes in the 64-bit records, in its local header and in
/// the directory, and with `offsets` also the directory's place and each part's; the part `claimed`, if any, claims
/// the size `claim` there.
QByteArray WithLargeRecords(const QByteArray& package, bool offsets, const QByteArray& claimed = {}, quint64 claim = 0)
{
    const auto word = [&](qsizetype at) { return qFromLittleEndian<quint16>(package.constData() + at); };
    const auto number = [&](qsizetype at) { return qFromLittleEndian<quint32>(package.constData() + at); };
    const auto add = [](QByteArray& to, auto value) {
        char bytes[sizeof(value)];
        qToLittleEndian(value, bytes);
        to.append(bytes, sizeof(value));
    };
    const qsizetype end = package.lastIndexOf(QByteArrayView("PK\x05\x06", 4));
    QByteArray written;
    QByteArray directory;
    quint16 entries = 0;
    for (qsizetype at = number(end + 16); package.mid(at, 4) == QByteArrayView("PK\x01\x02", 4); ++entries) {
        const QByteArray name = package.mid(at + 46, word(at + 28));
        const quint32 packed = number(at + 20);
        const quint64 size = name == claimed ? claim : number(at + 24);
        const qsizetype local = number(at + 42);
        const QByteArray data = package.mid(local + 30 + word(local + 26) + word(local + 28), packed);
        const quint64 place = written.size();
        written += QByteArrayView("PK\x03\x04", 4);
        add(written, quint16(45));
        add(written, quint16(word(at + 8) & ~8)); // Without a descriptor after the data.
        add(written, word(at + 10));
        add(written, number(at + 12)); // Time and date.
        add(written, number(at + 16)); // Check sum.
        add(written, quint32(0xFFFFFFFF));
        add(written, quint32(0xFFFFFFFF));
        add(written, quint16(name.size()));
        add(written, quint16(20));
        written += name;
        add(written, quint16(1));
        add(written, quint16(16));
        add(written, size);
        add(written, quint64(packed));
        written += data;

        directory += QByteArrayView("PK\x01\x02", 4);
        add(directory, quint16(45));
        add(directory, quint16(45));
        add(directory, quint16(word(at + 8) & ~8));
        add(directory, word(at + 10));
        add(directory, number(at + 12));
        add(directory, number(at + 16));
        add(directory, quint32(0xFFFFFFFF));
        add(directory, quint32(0xFFFFFFFF));
        add(directory, quint16(name.size()));
        add(directory, quint16(offsets ? 28 : 20));
        add(directory, quint16(0));
        add(directory, quint16(0));
        add(directory, quint16(0));
        add(directory, number(at + 38)); // Attributes.
        add(directory, offsets ? quint32(0xFFFFFFFF) : quint32(place));
        directory += name;
        add(directory, quint16(1));
        add(directory, quint16(offsets ? 24 : 16));
        add(directory, size);
        add(directory, quint64(packed));
        if (offsets)
            add(directory, place);
        at += 46 + word(at + 28) + word(at + 30) + word(at + 32);
    }
    const quint64 directoryPlace = written.size();
    written += directory;
    if (offsets) {
        const quint64 end64 = written.size();
        written += QByteArrayView("PK\x06\x06", 4);
        add(written, quint64(44));
        add(written, quint16(45));
        add(written, quint16(45));
        add(written, quint32(0));
        add(written, quint32(0));
        add(written, quint64(entries));
        add(written, quint64(entries));
        add(written, quint64(directory.size()));
        add(written, directoryPlace);
        written += QByteArrayView("PK\x06\x07", 4);
        add(written, quint32(0));
        add(written, end64);
        add(written, quint32(1));
    }
    written += QByteArrayView("PK\x05\x06", 4);
    add(written, quint32(0));
    add(written, offsets ? quint16(0xFFFF) : entries);
    add(written, offsets ? quint16(0xFFFF) : entries);
    add(written, offsets ? quint32(0xFFFFFFFF) : quint32(directory.size()));
    add(written, offsets ? quint32(0xFFFFFFFF) : quint32(directoryPlace));
    add(written, quint16(0));
    return written;
}

// Some writers keep every part's sizes in the 64-bit records, however small the part, and the directory's place too,
// which the parser does not read: such a workbook is read as any other, where it was refused as damaged. A part whose
// 64-bit size claims more than the package could hold, or more than it holds, is refused still, at once.
TEST(SheetReader, ReadsAPackageThatKeepsItsSizesInLargeRecords)
{
    const QByteArray package =
        Package(R"(<sheet name="Fisler" sheetId="1" r:id="rId1"/>)", {{"rId1", "worksheet", "worksheets/sheet1.xml"}},
                {{"xl/worksheets/sheet1.xml", SheetOfText("100")}});
    QTemporaryDir folder;
    const QString path = folder.filePath("buyuk.xlsx");
    for (const bool offsets : {false, true}) {
        WriteFileBytes(path, WithLargeRecords(package, offsets));
        try {
            EXPECT_EQ(ReadWorkbook(path).value(0).rows, (QList<QList<Variant>>{{"100"}})) << offsets;
        } catch (const EFileError& error) {
            ADD_FAILURE() << offsets << ": " << error.Message.toStdString();
        }
    }
    for (const quint64 claim : {700'000'000ULL, 8ULL << 30, 1ULL << 63, 3ULL}) {
        WriteFileBytes(path, WithLargeRecords(package, true, "xl/worksheets/sheet1.xml", claim));
        QElapsedTimer clock;
        clock.start();
        EXPECT_THROW(ReadWorkbook(path), EFileError) << claim;
        EXPECT_LT(clock.elapsed(), 1000) << claim;
    }
}

/// The package `large`, which keeps its directory's place in the 64-bit records (see `WithLargeRecords`), with the
/// parts and the directory of the package `decoy` after its own, and an end whose older fields name the decoy's
/// directory and count its entries.
QByteArray WithDecoyDirectory(const QByteArray& large, QByteArray decoy)
{
    const auto word = [](const QByteArray& bytes, qsizetype at) {
        return qFromLittleEndian<quint16>(bytes.constData() + at);
    };
    const auto number = [](const QByteArray& bytes, qsizetype at) {
        return qFromLittleEndian<quint32>(bytes.constData() + at);
    };
    const qsizetype locator = large.lastIndexOf(QByteArrayView("PK\x06\x07", 4));
    const auto end64 = qsizetype(qFromLittleEndian<quint64>(large.constData() + locator + 8));
    const qsizetype decoyEnd = decoy.lastIndexOf(QByteArrayView("PK\x05\x06", 4));
    // The decoy's parts and directory move to where the large records were.
    for (qsizetype at = number(decoy, decoyEnd + 16); decoy.mid(at, 4) == QByteArrayView("PK\x01\x02", 4);
         at += 46 + word(decoy, at + 28) + word(decoy, at + 30) + word(decoy, at + 32))
        qToLittleEndian(quint32(number(decoy, at + 42) + end64), decoy.data() + at + 42);
    qToLittleEndian(quint32(number(decoy, decoyEnd + 16) + end64), decoy.data() + decoyEnd + 16);
    const QByteArray written = large.left(end64) + decoy.left(decoyEnd);
    QByteArray records = large.mid(end64, locator + 20 - end64);
    qToLittleEndian(quint64(written.size()), records.data() + records.size() - 12);
    return written + records + decoy.mid(decoyEnd);
}

// The unpacker, and the parser where the package is packed again for it, read the directory that the 64-bit records
// place, whatever the older fields of the directory's end say: a package whose older fields name another directory,
// which no writer makes, had the parts of that one handed to the parser unchecked, also two parts of one name, while
// the checks read the others. It is refused, whichever of the two holds what. One whose older fields give the same
// place as the 64-bit records, as some writers give it, is read as any other.
TEST(SheetReader, RefusesAPackageWhoseTwoDirectoriesDiffer)
{
    const auto book = [](const QByteArray& value, PackageParts more = {}) {
        const QByteArray sheet =
            R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData><row r="1">)"
            R"(<c r="A1"><v>)" +
            value + "</v></c></row></sheetData></worksheet>";
        more["xl/worksheets/sheet1.xml"] = sheet;
        return Package(R"(<sheet name="Fisler" sheetId="1" r:id="rId1"/>)",
                       {{"rId1", "worksheet", "worksheets/sheet1.xml"}}, more);
    };
    const QByteArray sheet = "xl/worksheets/sheet1.xml";
    const QByteArray twice = PackageWithPartTwice(ReadPackage(book("900")), sheet, ReadPackage(book("100")).at(sheet),
                                                  ReadPackage(book("200")).at(sheet));
    QTemporaryDir folder;
    const QString path = folder.filePath("iki.xlsx");
    const auto read = [&](const QByteArray& package) {
        WriteFileBytes(path, package);
        return ReadWorkbook(path).value(0).rows;
    };
    ASSERT_EQ(read(WithLargeRecords(book("900"), true)), (QList<QList<Variant>>{{Decimal(900)}}));
    // The older fields with the directory's real place and count, beside the 64-bit records.
    QByteArray both = WithLargeRecords(book("900"), true);
    const qsizetype end = both.lastIndexOf(QByteArrayView("PK\x05\x06", 4));
    const qsizetype end64 = both.lastIndexOf(QByteArrayView("PK\x06\x06", 4));
    qToLittleEndian(quint16(qFromLittleEndian<quint64>(both.constData() + end64 + 24)), both.data() + end + 8);
    qToLittleEndian(quint16(qFromLittleEndian<quint64>(both.constData() + end64 + 32)), both.data() + end + 10);
    qToLittleEndian(quint32(qFromLittleEndian<quint64>(both.constData() + end64 + 40)), both.data() + end + 12);
    qToLittleEndian(quint32(qFromLittleEndian<quint64>(both.constData() + end64 + 48)), both.data() + end + 16);
    EXPECT_EQ(read(both), (QList<QList<Variant>>{{Decimal(900)}}));

    const struct {
        const char* name;
        QByteArray large;
        QByteArray decoy;
    } cases[] = {
        {"the same parts, another value", WithLargeRecords(book("900"), true), book("100")},
        {"the decoy holding the sheet twice", WithLargeRecords(book("900"), true), twice},
        {"the sheet twice", WithLargeRecords(twice, true), book("900")},
        {"a sheet larger than the package could hold", WithLargeRecords(book("900"), true, sheet, 8ULL << 30),
         book("900")},
    };
    for (const auto& [name, large, decoy] : cases) {
        const QByteArray package = WithDecoyDirectory(large, decoy);
        EXPECT_THROW(CheckPackage(package), EFileError) << name;
        try {
            ADD_FAILURE() << name << ": read " << read(package).value(0).value(0).AsString().toStdString();
        } catch (const EFileError& error) {
            EXPECT_TRUE(error.Message.contains("iki.xlsx")) << name;
        }
    }
}

// A pivot table's sheet is read with the cells that the file keeps for it, beside the relationships of the table and
// its cache. A program that lays the table out as it opens the file may keep no cells there, and the sheet then reads
// empty, as it is in the file.
TEST(SheetReader, ReadsTheCellsOfAPivotTablesSheet)
{
    const QByteArray output =
        R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)"
        R"(<row r="3"><c r="A3" t="inlineStr"><is><t>Hesap</t></is></c><c r="B3" t="inlineStr"><is><t>Toplam</t>)"
        R"(</is></c></row><row r="4"><c r="A4" t="inlineStr"><is><t>100</t></is></c><c r="B4"><v>8</v></c></row>)"
        R"(</sheetData></worksheet>)";
    const QByteArray relations = R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/)"
                                 R"(relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/)"
                                 R"(officeDocument/2006/relationships/)";
    const QByteArray cache =
        R"(<pivotCacheDefinition xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
        R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" r:id="rId1" )"
        R"(recordCount="1"><cacheSource type="worksheet"><worksheetSource ref="A1:B2" sheet="Veri"/></cacheSource>)"
        R"(<cacheFields count="2"><cacheField name="Hesap" numFmtId="0"><sharedItems count="1"><s v="100"/>)"
        R"(</sharedItems></cacheField><cacheField name="Tutar" numFmtId="0"><sharedItems containsNumber="1" )"
        R"(count="1"><n v="8"/></sharedItems></cacheField></cacheFields></pivotCacheDefinition>)";
    const QByteArray table =
        R"(<pivotTableDefinition xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" name="Ozet" )"
        R"(cacheId="1" dataCaption="Values"><location ref="A3:B4" firstHeaderRow="1" firstDataRow="1" )"
        R"(firstDataCol="1"/><pivotFields count="2"><pivotField axis="axisRow" showAll="0"><items count="1">)"
        R"(<item x="0"/></items></pivotField><pivotField dataField="1" showAll="0"/></pivotFields><rowFields )"
        R"(count="1"><field x="0"/></rowFields><dataFields count="1"><dataField name="Toplam" fld="1"/>)"
        R"(</dataFields></pivotTableDefinition>)";
    const QByteArray records = R"(<pivotCacheRecords xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/)"
                               R"(main" count="1"><r><x v="0"/><x v="0"/></r></pivotCacheRecords>)";
    QTemporaryDir folder;
    const QString path = folder.filePath("ozet.xlsx");
    for (const bool kept : {true, false}) {
        PackageParts parts = ReadPackage(Package(
            R"(<sheet name="Veri" sheetId="1" r:id="rId1"/><sheet name="Ozet" sheetId="2" r:id="rId2"/></sheets>)"
            R"(<pivotCaches><pivotCache cacheId="1" r:id="rId3"/></pivotCaches><sheets>)",
            {{"rId1", "worksheet", "worksheets/sheet1.xml"},
             {"rId2", "worksheet", "worksheets/sheet2.xml"},
             {"rId3", "pivotCacheDefinition", "pivotCache/pivotCacheDefinition1.xml"}},
            {{"xl/worksheets/sheet1.xml", SheetOfText("Hesap")},
             {"xl/worksheets/sheet2.xml", kept ? output : SheetOfText("").replace("<row r=\"1\">", "<row>")},
             {"xl/worksheets/_rels/sheet2.xml.rels",
              relations + R"(pivotTable" Target="../pivotTables/pivotTable1.xml"/></Relationships>)"},
             {"xl/pivotTables/pivotTable1.xml", table},
             {"xl/pivotTables/_rels/pivotTable1.xml.rels",
              relations + R"(pivotCacheDefinition" Target="../pivotCache/pivotCacheDefinition1.xml"/>)"
                          "</Relationships>"},
             {"xl/pivotCache/pivotCacheDefinition1.xml", cache},
             {"xl/pivotCache/_rels/pivotCacheDefinition1.xml.rels",
              relations + R"(pivotCacheRecords" Target="pivotCacheRecords1.xml"/></Relationships>)"},
             {"xl/pivotCache/pivotCacheRecords1.xml", records}}));
        WriteFileBytes(path, WritePackage(parts));
        try {
            const QList<SheetValues> sheets = ReadWorkbook(path);
            ASSERT_EQ(sheets.size(), 2) << kept;
            EXPECT_EQ(sheets[1].name, "Ozet");
            EXPECT_EQ(sheets[1].rows, kept ? (QList<QList<Variant>>{{"Hesap", "Toplam"}, {"100", Decimal(8)}})
                                           : QList<QList<Variant>>{})
                << kept;
        } catch (const EFileError& error) {
            ADD_FAILURE() << kept << ": " << error.Message.toStdString();
        }
    }
}

// An instruction read away must not change what the rest of the part says: one before a document type, one that
// never ends, one that holds what looks like the part's end or a comment's start, one that closes at the first "?>"
// inside what looks like an attribute's value. Each part is read as the markup says it is, or refused.
TEST(SheetReader, ReadsAPartWithoutItsInstructionsAsTheMarkupSaysItIs)
{
    const QByteArray open = R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)";
    const QByteArray cells = R"(<sheetData><row r="1"><c r="A1"><v>1</v></c>)";
    const QByteArray close = "</row></sheetData></worksheet>";
    const struct {
        const char* name;
        QByteArray sheet;
        QList<QList<Variant>> rows; ///< None for a part refused.
    } cases[] = {
        {"a document type after an instruction",
         R"(<?x ?><!DOCTYPE worksheet [<!ENTITY a "aaaaaaaa">]>)" + open + cells + "<c r=\"B1\"><v>&a;</v></c>" + close,
         {}},
        {"an instruction that never ends", open + cells + "<?x <c r=\"B1\"><v>2</v></c>" + close, {}},
        {"the end inside an instruction", open + cells + "<?x " + close + " ?>", {}},
        {"the end after an unclosed one", open + cells + close + "<?x", {}},
        {"a comment's start inside one",
         open + cells + R"(<?x <!-- ?><c r="B1"><v>2</v></c><!-- -->)" + close,
         {{Decimal(1), Decimal(2)}}},
        {"its end inside a value",
         open + cells + R"(<?x a="?><c r="B1"><v>2</v></c><?y "?>)" + close,
         {{Decimal(1), Decimal(2)}}},
        {"character data after one",
         open + cells + R"(<?x?><c r="B1" t="inlineStr"><is><t><![CDATA[<?y]]></t>)" + "</is></c>" + close,
         {{Decimal(1), "<?y"}}},
        {"markup joined where one was", open + cells + "<<?x?>c r=\"B1\"><v>2</v></c>" + close, {}},
    };
    QTemporaryDir folder;
    const QString path = folder.filePath("yonerge.xlsx");
    for (const auto& [name, sheet, rows] : cases) {
        WriteFileBytes(path, PackageOfSheet(sheet));
        if (rows.isEmpty()) {
            EXPECT_THROW(ReadWorkbook(path), EFileError) << name;
            continue;
        }
        try {
            EXPECT_EQ(ReadWorkbook(path).value(0).rows, rows) << name;
        } catch (const EFileError& error) {
            ADD_FAILURE() << name << ": " << error.Message.toStdString();
        }
    }
}

// A target from the root that steps back beyond it names no part of the package: a sheet cut short under the name
// that the steps would reach from the root is refused, by one slash, by two, or by steps back from the folder.
TEST(SheetReader, RefusesACutSheetNamedBeyondThePackagesRoot)
{
    const QByteArray sheet = SheetOfText("100");
    QTemporaryDir folder;
    const QString path = folder.filePath("disari.xlsx");
    for (const char* target : {"//xl/../../x/sheet1.xml", "/xl/../../x/sheet1.xml", "../../x/sheet1.xml",
                               "//../x/sheet1.xml", "///x/sheet1.xml"}) {
        WriteFileBytes(path,
                       Package(R"(<sheet name="Fisler" sheetId="1" r:id="rId1"/>)", {{"rId1", "worksheet", target}},
                               {{"x/sheet1.xml", sheet.left(sheet.indexOf("</row>"))}}));
        try {
            const QList<SheetValues> sheets = ReadWorkbook(path);
            EXPECT_EQ(sheets.value(0).rows, QList<QList<Variant>>{}) << target;
        } catch (const EFileError&) {
        }
    }
}

} // namespace
} // namespace tavelmor
