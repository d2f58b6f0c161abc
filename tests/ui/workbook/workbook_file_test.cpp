#include "core/lib/environment.h"
#include "core/session/commercial_session.h"
#include "core/session/custom_parameters.h"
#include "core/session/host.h"
#include "core/session/session.h"
#include "platform/errors.h"
#include "platform/turkish_text.h"
#include "support/printers.h"
#include "support/sum_chain.h"
#include "ui/controls/wait_dialog.h"
#include "ui/excel/sheet_reader.h"
#include "ui/workbook/containers.h"
#include "ui/workbook/excel_writer.h"
#include "ui/workbook/file_writers.h"
#include "ui/workbook/sheet_metrics.h"

#include <QApplication>
#include <QDir>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtEndian>

#include <csignal>
#include <sys/resource.h>

#include <freexl.h>

namespace tavelmor {
namespace {

using testing::HasSubstr;
using testing::Not;

class WorkbookFile : public testing::Test {
protected:
    WorkbookFile()
    {
        sheet.SheetName = "Mizan: 2025/03";
        sheet.SetTextRC(1, 1, "Çiğdem; \"Işık\" <b>");
        sheet.SetTextRC(1, 2, "=1+1");
        sheet.SetNumberRC(2, 1, -1234.5_d);
        sheet.ChangeFormat({2, 1, 2, 1}, [](TCellFormat& format) {
            format.NumberFormat = "#,##0.00";
            format.FontBold = true;
        });
        sheet.SetDateRC(2, 2, QDate(2025, 3, 15));
        SetColWidthAuto(sheet, sheet.UsedRange());
    }

    QString Written(const QString& name)
    {
        WriteWorkbook(book, folder.filePath(name));
        return folder.filePath(name);
    }

    static std::string Part(const QString& path, const char* name)
    {
        return ReadPackage(ReadFileBytes(path))[name].toStdString();
    }

    static QStringList PdfPages(const QString& path, const QString& password = {})
    {
        QProcess reader;
        reader.start("pdftotext", {"-layout", "-upw", password, path, "-"});
        reader.waitForFinished();
        return QString(reader.readAllStandardOutput()).split('\f', Qt::SkipEmptyParts);
    }

    QTemporaryDir folder;
    TRaporBook book;
    Worksheet& sheet = book.Sheet();
};

TEST_F(WorkbookFile, XlsxKeepsNumbersAsNumbersAndTextsAsTexts)
{
    const QString path = Written("a.XLSX");
    const std::string cells = Part(path, "xl/worksheets/sheet1.xml");
    EXPECT_THAT(cells, HasSubstr("<v>-1234.5</v>"));
    EXPECT_THAT(cells, HasSubstr("<v>45731</v>"));
    EXPECT_THAT(cells, HasSubstr("<t>=1+1</t>"));
    EXPECT_THAT(Part(path, "xl/workbook.xml"), HasSubstr("Mizan  2025 03"));
    const QString templatePath = Written("a.xltx");
    EXPECT_THAT(Part(templatePath, "[Content_Types].xml"), HasSubstr("template.main"));
    EXPECT_NO_THROW(CheckPackage(ReadFileBytes(templatePath)));
    // Each carries the second it was written in, which the next second's write does not share.
    const auto timeless = [](const QString& written) {
        PackageParts parts = ReadPackage(ReadFileBytes(written));
        QByteArray& properties = parts["docProps/core.xml"];
        properties =
            QString(properties).replace(QRegularExpression(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)"), "time").toUtf8();
        return parts;
    };
    EXPECT_EQ(timeless(templatePath), [&] {
        PackageParts parts = timeless(path);
        parts["[Content_Types].xml"].replace("sheet.main", "template.main");
        return parts;
    }()) << "a template is the workbook with the type of its main part changed";
}

// A text may hold characters that a sheet's markup cannot hold as they are, in a cell or in the page's header and
// footer (a company's name pasted with a word processor's line break): the sheet still reads to its end.
TEST_F(WorkbookFile, XlsxOfTextsThatMarkupCannotHoldReadsToItsEnd)
{
    sheet.SetTextRC(3, 1, QString("zil\a") + QChar(0xFFFE) + QChar(0xFFFF) + "son");
    sheet.SetTextRC(4, 1, "sonraki");
    book.Page.PrintHeader = {PageBand::Literal("Şişli\vÇağlayan\x01"), "Mizan" + QString(QChar(0xFFFF)), ""};
    book.Page.PrintFooter = {"", "", "Sayfa &P\x1f"};
    QDomDocument cells;
    QString error;
    ASSERT_TRUE(
        cells.setContent(QByteArray::fromStdString(Part(Written("a.xlsx"), "xl/worksheets/sheet1.xml")), &error))
        << error.toStdString();
    const QDomNodeList texts = cells.elementsByTagName("t");
    QStringList read;
    for (int i = 0; i < texts.size(); ++i)
        read << texts.at(i).toElement().text();
    EXPECT_EQ(read.mid(2), QStringList({QString("zil_x0007_\uFFFD\uFFFDson"), "sonraki"}));
    EXPECT_EQ(cells.elementsByTagName("oddHeader").at(0).toElement().text(),
              QString("&LŞişli\uFFFDÇağlayan\uFFFD&CMizan\uFFFD"));
    EXPECT_EQ(cells.elementsByTagName("oddFooter").at(0).toElement().text(), QString("&RSayfa &P\uFFFD"));
}

// A text that looks like the format's own escape of a character stands as it was typed, its underscore escaped, and
// reads back so; a text or a sheet's name cut to the format's length keeps a character outside the basic plane whole.
TEST_F(WorkbookFile, XlsxTextsThatLookEscapedOrAreCutStandAsTheyWere)
{
    sheet.SetTextRC(3, 1, "_x0041_ ve _x00e7_ ve _X0041_");
    sheet.SetTextRC(4, 1, "zil\a_x0007_ son_x41_ _x004G_ a_b");
    sheet.SetTextRC(5, 1, QString(32'766, u'a') + "\U0001F600");
    sheet.SetTextRC(6, 1, QString(32'755, u'a') + "_x0041_");
    book.Sheet().SheetName = QString(30, u'b') + "\U0001F600";
    const QString path = Written("a.xlsx");
    QDomDocument cells;
    ASSERT_TRUE(cells.setContent(QByteArray::fromStdString(Part(path, "xl/worksheets/sheet1.xml"))));
    const QDomNodeList texts = cells.elementsByTagName("t");
    ASSERT_EQ(texts.size(), 6);
    EXPECT_EQ(texts.at(2).toElement().text(), "_x005F_x0041_ ve _x005F_x00e7_ ve _X0041_");
    EXPECT_EQ(texts.at(3).toElement().text(), "zil_x0007__x005F_x0007_ son_x41_ _x004G_ a_b");
    EXPECT_EQ(texts.at(4).toElement().text(), QString(32'766, u'a'));
    // Its escape would take the text past the cell's length: it is cut, and written as it stands.
    EXPECT_EQ(texts.at(5).toElement().text(), QString(32'755, u'a') + "_x0041");
    EXPECT_THAT(Part(path, "xl/workbook.xml"), HasSubstr("name=\"" + std::string(30, 'b') + "\""));
    // Read back, each text is what was written, the control character included.
    const QList<SheetValues> read = ReadWorkbook(path);
    ASSERT_EQ(read[0].rows.size(), 6);
    EXPECT_EQ(read[0].rows[2][0].AsString(), "_x0041_ ve _x00e7_ ve _X0041_");
    EXPECT_EQ(read[0].rows[3][0].AsString(), "zil\a_x0007_ son_x41_ _x004G_ a_b");
}

TEST_F(WorkbookFile, XlsIsReadByAnotherProgramAlsoWhenItsTextsFillManyRecords)
{
    const auto textOf = [](int row) { return QString("Ğ%1").arg(row).repeated(row % 40 + 1); };
    for (int row = 3; row <= 900; ++row)
        sheet.SetTextRC(row, 1, textOf(row));

    const void* file = nullptr;
    ASSERT_EQ(freexl_open(Written("a.xls").toUtf8(), &file), FREEXL_OK);
    freexl_select_active_worksheet(file, 0);
    FreeXL_CellValue cell;
    freexl_get_cell_value(file, 1, 0, &cell);
    EXPECT_EQ(cell.value.double_value, -1234.5);
    freexl_get_cell_value(file, 1, 1, &cell);
    EXPECT_EQ(cell.type, FREEXL_CELL_DATE);
    for (int row = 3; row <= 900; ++row) {
        freexl_get_cell_value(file, row - 1, 0, &cell);
        ASSERT_EQ(QString(cell.value.text_value), textOf(row));
    }
    freexl_close(file);
}

// The repeated titles are the sheet's built-in name: its first rows, its first columns, or a list of both.
TEST_F(WorkbookFile, XlsRepeatsTheTitleRowsAndColumnsOnEachPage)
{
    for (const auto& [rows, cols, formula] :
         {std::tuple(1, 0, "3B 0000 0000 0000 0000 FF00"),
          {0, 1, "3B 0000 0000 FFFF 0000 0000"},
          {2, 1, "29 1700 3B 0000 0000 FFFF 0000 0000 3B 0000 0000 0100 0000 FF00 10"}}) {
        book.Page.PrintTitleRows = rows;
        book.Page.PrintTitleCols = cols;
        const QByteArray name = QByteArray::fromHex(QByteArray("0007") + QByteArray(formula).replace(' ', ""));
        EXPECT_TRUE(ReadFileBytes(Written("a.xls")).contains(name)) << rows << ' ' << cols;
        const void* file = nullptr;
        ASSERT_EQ(freexl_open(folder.filePath("a.xls").toUtf8(), &file), FREEXL_OK);
        freexl_close(file);
    }
}

TEST_F(WorkbookFile, TextKindsQuoteAndDefuse)
{
    EXPECT_EQ(ReadTextFile(Written("a.csv")), "\"Çiğdem; \"\"Işık\"\" <b>\";'=1+1\r\n-1234,50;15.03.2025\r\n");
    EXPECT_THAT(ReadFileBytes(Written("a.txt")).toStdString(), HasSubstr("-1234,50\t15.03.2025"));
    const std::string html = ReadFileBytes(Written("a.html")).toStdString();
    EXPECT_THAT(html, HasSubstr(">-1.234,50<"));
    EXPECT_THAT(html, Not(HasSubstr("<b>")));

    sheet.SetTextRC(3, 1, "zil\a");
    QDomDocument xml;
    ASSERT_TRUE(xml.setContent(ReadFileBytes(Written("a.xml"))));
    EXPECT_EQ(xml.elementsByTagName("Data").at(2).toElement().attribute("ss:Type"), "Number");
}

// What the user hid stays out of every file that holds the shown texts alone, as it does of the printed pages.
TEST_F(WorkbookFile, TextKindsLeaveOutHiddenRowsAndColumns)
{
    sheet.SetRowHidden(1, true);
    sheet.SetColHidden(2, true);
    EXPECT_EQ(ReadTextFile(Written("a.csv")).toStdString(), "-1234,50\r\n");
    EXPECT_EQ(ReadTextFile(Written("a.txt")).toStdString(), "-1234,50\r\n");
    EXPECT_THAT(ReadFileBytes(Written("a.html")).toStdString(), Not(HasSubstr("Çiğdem")));
}

TEST_F(WorkbookFile, PdfRepeatsTitlesNumbersItsPagesAndAsksForThePassword)
{
    sheet.SetTextRC(80, 1, "son");
    book.Page.PrintTitleRows = 1;
    book.Page.PrintFooter.Right = "Sayfa &P/&N";
    book.PdfPassWord = "gizli";
    const QString path = Written("a.pdf");

    EXPECT_TRUE(PdfPages(path).isEmpty());
    const QStringList pages = PdfPages(path, "gizli");
    ASSERT_EQ(pages.size(), 2);
    EXPECT_THAT(pages[0].toStdString(), HasSubstr("-1.234,50"));
    EXPECT_THAT(pages[1].toStdString(), testing::AllOf(HasSubstr("Çiğdem"), HasSubstr("son"), HasSubstr("Sayfa 2/2")));
}

TEST_F(WorkbookFile, PdfTextReadsAsTyped)
{
    // Turkish writes "fi" as two letters; a ligature would also leave "ﬁ" in the text that readers copy and search.
    const QString typed = "Ofis fişi, ffi fl İĞÜŞÖÇ ığüşöç";
    sheet.SetTextRC(3, 1, typed);
    EXPECT_THAT(PdfPages(Written("a.pdf")).join("").toStdString(), HasSubstr(typed.toStdString()));
}

TEST_F(WorkbookFile, PdfKeepsACrowdedHeaderOnThePage)
{
    // A company, a long title and the date do not fit beside each other: none of them may run off the paper.
    const QString company = "Şişli Çağlayan Öğretmenler Güçlü İşletme";
    const QString title = "Muavin Raporu 01.01.2025 - 31.12.2025 Tüm Şubeler, Tüm Hesaplar ve Tüm Projeler";
    book.Page.PrintHeader = {PageBand::Literal(company), PageBand::Literal(title), "Sayfa &P/&N"};
    book.Page.PrintFooter = {"", "", "Sayfa &P/&N"};
    const QString page = PdfPages(Written("a.pdf")).join("").simplified();
    EXPECT_TRUE(page.contains(company) && page.contains(title)) << page.toStdString();
    EXPECT_EQ(page.count("Sayfa 1/1"), 2) << page.toStdString();
}

TEST_F(WorkbookFile, PdfOfAResultWithoutRowsSaysWhatItIs)
{
    TRaporBook empty;
    empty.Page.PrintHeader = {"", "Aylık İcmal", ""};
    empty.Page.PrintFooter = {"", "", "Sayfa &P/&N"};
    const QString path = folder.filePath("bos.pdf");
    WriteWorkbook(empty, path);
    EXPECT_EQ(PdfPages(path).join("").simplified(), "Aylık İcmal Sayfa 1/1");
}

TEST_F(WorkbookFile, AFailureIsRaisedAndLeavesTheEarlierFile)
{
    const QString path = Written("a.xls");
    const QByteArray earlier = ReadFileBytes(path);
    sheet.SetTextRC(65'537, 1, "sığmaz");
    EXPECT_THROW(Written("a.xls"), EFileError);
    EXPECT_EQ(ReadFileBytes(path), earlier);
    EXPECT_THROW(Written("yok/a.csv"), EFileError);
    EXPECT_THROW(Written("a.doc"), EFileError);
}

/// A limit on the size of the files that the test writes, which stands for a disk that fills after 16 kB, until it
/// goes out of scope.
class FullDisk {
public:
    FullDisk()
    {
        getrlimit(RLIMIT_FSIZE, &before_);
        const rlimit small{16'384, before_.rlim_max};
        ignored_ = std::signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FullDisk()
    {
        setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, ignored_);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit before_{};
    void (*ignored_)(int) = nullptr;
};

// A disk that fills while the file is written takes only the first part of what it is handed: the save is refused,
// and neither that part nor a file of the program's own is left in the folder. A limit on the size of a file stands
// for the full disk; the workbook is built beforehand, and the document is written into the user's file page by page,
// so that it is the user's file that meets the limit.
TEST_F(WorkbookFile, AFileThatTheDiskTakesOnlyInPartIsRefusedAndLeftOut)
{
    for (int row = 3; row <= 3000; ++row)
        sheet.SetTextRC(row, 1, QString("satır %1 %2").arg(row).arg(row * 7919 % 100'003));
    for (const char* name : {"dolu.xls", "dolu.htm", "dolu.csv", "dolu.pdf"}) {
        const QString path = folder.filePath(name);
        try {
            const FullDisk full;
            WriteWorkbook(book, path);
            ADD_FAILURE() << name << " written";
        } catch (const EFileError& error) {
            EXPECT_EQ(error.Source.number, 14342) << name;
            EXPECT_FALSE(error.Details.isEmpty()) << name;
        }
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList()) << name;
    }
}

// A workbook, a template and a document with a password are built in temporary files first. A disk that fills there
// takes the first part of each, which the library that builds a workbook packed without a word: the save is refused,
// where a workbook cut after its first rows was saved as whole, and neither a file under the user's name nor a
// temporary file is left. A save that succeeds leaves no temporary file either. A limit on the size of a file stands
// for the full disk.
TEST_F(WorkbookFile, AFileBuiltInTemporaryFilesLeavesNoneOfThem)
{
    for (int row = 3; row <= 9000; ++row)
        sheet.SetTextRC(row, 1, QString("satır %1 %2").arg(row).arg(row * 7919 % 100'003));
    book.PdfPassWord = "gizli";
    const QTemporaryDir temporary;
    const QByteArray before = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temporary.path()));
    const auto left = [](const QString& path) {
        return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    for (const char* name : {"dolu.xlsx", "dolu.xltx", "dolu.pdf"}) {
        const QString path = folder.filePath(name);
        {
            const FullDisk full;
            EXPECT_THROW(WriteWorkbook(book, path), EFileError) << name;
        }
        EXPECT_EQ(left(folder.path()), QStringList()) << name;
        EXPECT_EQ(left(temporary.path()), QStringList()) << name;
        WriteWorkbook(book, path);
        EXPECT_EQ(left(folder.path()), QStringList(name)) << name;
        EXPECT_EQ(left(temporary.path()), QStringList()) << name;
        QFile::remove(path);
    }
    if (before.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", before);
}

// A package that the program built is whole where each part of markup ends by closing its root, also one that
// closes where it opens; a part cut short anywhere before, or a file that is no package, is not.
TEST(BuiltPackage, IsWholeWhereEachPartClosesItsRoot)
{
    const QByteArray sheet = R"(<?xml version="1.0"?>)"
                             "\n<worksheet xmlns=\"x\"><sheetData><row r=\"1\"/></sheetData></worksheet>\n";
    QTemporaryDir folder;
    const QString path = folder.filePath("a.xlsx");
    const struct {
        QByteArray part;
        bool whole;
    } cases[] = {
        {sheet, true},
        {R"(<?xml version="1.0"?><sst xmlns="x" count="0"/>)", true},
        {sheet.left(sheet.indexOf("</worksheet>")), false},
        {sheet.left(sheet.indexOf("</sheetData>")), false},
        {sheet.left(sheet.indexOf("<row")), false},
        {sheet.left(30), false},
        {"", false},
    };
    for (const auto& [part, whole] : cases) {
        WriteFileBytes(path, WritePackage({{"_rels/.rels", "<Relationships/>"}, {"xl/worksheets/sheet1.xml", part}}));
        EXPECT_EQ(BuiltPartsAreWhole(path), whole) << part.toStdString();
    }
    WriteFileBytes(path, sheet);
    EXPECT_FALSE(BuiltPartsAreWhole(path));
}

TEST_F(WorkbookFile, ASavedResultComesBackExactly)
{
    book.AddSheet("İkinci").SetNumberRC(3, 2, 123456789012345.12345678_d);
    book.Page.PrintHeader.Center = "Mizan";
    sheet.AddRowPageBreak(2);
    const QString path = folder.filePath("sonuc.VTS");
    SaveToFile(book, path);

    TRaporBook loaded;
    LoadFromFile(loaded, path);
    EXPECT_EQ(loaded.Sheet(2).NumberRC(3, 2), 123456789012345.12345678_d);
    EXPECT_EQ(loaded.Sheet().GetCellFormat(2, 1), sheet.GetCellFormat(2, 1));
    EXPECT_EQ(loaded.Sheet().DateRC(2, 2), QDate(2025, 3, 15));
    EXPECT_EQ(loaded.Sheet().ColWidth(1), sheet.ColWidth(1));
    EXPECT_EQ(loaded.Sheet().RowPageBreaks(), std::set{2});
    EXPECT_EQ(loaded.Page.PrintHeader.Center, "Mizan");

    const QString stored = folder.filePath("sonuc.vts");
    for (const QByteArray& foreign : {ReadFileBytes(stored).left(900), ReadFileBytes(Written("a.xlsx"))}) {
        WriteFileBytes(stored, foreign);
        EXPECT_THROW(LoadFromFile(loaded, stored), EFileError);
    }
}

// Each sum of a long chain is worked out once for the file, not once for each sum below it: a chain of two hundred
// thousand, as a saved result read again can hold, was never written.
TEST_F(WorkbookFile, ALongChainOfSumsIsWrittenInTimeThatGrowsWithIt)
{
    constexpr int kRows = 200'000;
    WriteChainOfSums(sheet, 3, kRows);
    // The sum of the third row adds -1234,5 and the date beside it, which counts as 0; each further row adds 2.
    for (const char* name : {"a.csv", "a.xlsx", "a.vts"}) {
        QElapsedTimer timer;
        timer.start();
        const QString path = Written(name);
        EXPECT_LT(timer.elapsed(), 30'000) << name;
        if (QString(name) == "a.csv")
            EXPECT_THAT(ReadFileBytes(path).toStdString(), HasSubstr("\n398759,5;2\r\n"));
    }
    QElapsedTimer timer;
    timer.start();
    TRaporBook loaded;
    LoadFromBytes(loaded, SaveToBytes(book));
    EXPECT_LT(timer.elapsed(), 30'000);
    EXPECT_EQ(loaded.Sheet().NumberRC(kRows, 1), 398759.5_d);
}

// A damaged saved result may hold a font size that no spreadsheet has, which measuring its texts cannot take: it is
// refused in words.
TEST_F(WorkbookFile, ASavedResultWithAnImpossibleFontSizeIsRefused)
{
    book.DefaultFontName = "Sentinel Sans";
    sheet.ChangeFormat({1, 1, 1, 1}, [](TCellFormat& format) {
        format.FontName = "Sentinel Mono";
        format.FontSize = 12;
    });
    const QByteArray saved = SaveToBytes(book);
    constexpr char kPart[] = "tavelmor/book.dat";
    const std::pair<const char*, qint32> damages[] = {
        {"Sentinel Sans", 100'000}, {"Sentinel Sans", -1}, {"Sentinel Mono", 410}, {"Sentinel Mono", -5}};
    for (const auto& [font, size] : damages) {
        PackageParts parts = ReadPackage(saved);
        QByteArray& part = parts[kPart];
        // A text is stored as its length in bytes and its UTF-16; the size follows the font's name.
        const QByteArray bigEndian = QStringEncoder(QStringEncoder::Utf16BE)(QString(font));
        const qsizetype at = part.indexOf(bigEndian);
        ASSERT_GE(at, 0) << font;
        qToBigEndian<qint32>(size, part.data() + at + bigEndian.size());
        TRaporBook loaded;
        EXPECT_THROW(LoadFromBytes(loaded, WritePackage(parts)), EFileError) << font << " " << size;
    }
    TRaporBook loaded;
    LoadFromBytes(loaded, saved);
    EXPECT_EQ(loaded.Sheet().GetCellFormat(1, 1).FontSize, 12);
}

// A damaged saved result may number a row or a column beyond any sheet, which writing it as a workbook would walk up
// to, or merge more cells than a column holds, each of which the workbook's writer fills: it is refused. Found by
// fuzzing, a row's height at row two billion.
TEST_F(WorkbookFile, ASavedResultWithARowOrColumnBeyondTheSheetIsRefused)
{
    // Numbers that the result holds once each, to be damaged one at a time.
    constexpr qint32 kInfoRow = 54'321;
    constexpr qint32 kInfoColumn = 4'321;
    constexpr qint32 kMergedTo = 43'210;
    constexpr qint32 kBreak = 32'109;
    sheet.SetRowInfo(kInfoRow, {.size = 20});
    sheet.SetColInfo(kInfoColumn, {.size = 12});
    sheet.MergeCells({kMergedTo - 1, 1, kMergedTo, 2});
    sheet.AddRowPageBreak(kBreak);
    const QByteArray saved = SaveToBytes(book);
    constexpr char kPart[] = "tavelmor/book.dat";
    const std::pair<qint32, qint32> damages[] = {{kInfoRow, 2'000'000'000},
                                                 {kInfoRow, 0},
                                                 {kInfoColumn, TRaporBook::kMaxCols + 1},
                                                 {kMergedTo, -7},
                                                 {kMergedTo, TRaporBook::kMaxRows + 1},
                                                 {kMergedTo, TRaporBook::kMaxRows},
                                                 {kBreak, -1},
                                                 {kBreak, 1'500'000'000}};
    for (const auto& [stored, damaged] : damages) {
        PackageParts parts = ReadPackage(saved);
        QByteArray& part = parts[kPart];
        QByteArray number(4, 0);
        qToBigEndian(stored, number.data());
        ASSERT_EQ(part.count(number), 1) << stored;
        qToBigEndian(damaged, part.data() + part.indexOf(number));
        TRaporBook loaded;
        EXPECT_THROW(LoadFromBytes(loaded, WritePackage(parts)), EFileError) << stored << " " << damaged;
    }
    TRaporBook loaded;
    LoadFromBytes(loaded, saved);
    EXPECT_EQ(loaded.Sheet().RowPageBreaks(), std::set{kBreak});
}

// The workbook is built in the temporary folder: one that cannot be written is told in the program's words, by its
// name, and the system's reason is folded away.
TEST_F(WorkbookFile, AnUnwritableTemporaryFolderIsToldInTheProgramsWords)
{
    book.AddSheet("Sayfa");
    // A file where the folder should be refuses even an administrator its folders.
    const QTemporaryDir scratch;
    const QString notAFolder = scratch.filePath("dosya");
    WriteTextFile(notAFolder, "x");
    const QByteArray before = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(notAFolder));
    try {
        (void)XlsxBytes(book);
        ADD_FAILURE() << "written";
    } catch (const EFileError& error) {
        EXPECT_EQ(error.Source.number, 14352) << qPrintable(error.Message);
        EXPECT_TRUE(error.Message.contains(notAFolder)) << qPrintable(error.Message);
        EXPECT_FALSE(error.Details.isEmpty());
    }
    qputenv("TMPDIR", before);
}

// The workbook library leaves the file that it streams a sheet without rows into open, and its disk space taken,
// until the program ends: a sheet without rows is written without streaming, and no file stays open. Found by fuzzing
// saved results, when the program had run out of files to open.
TEST_F(WorkbookFile, ASheetWithoutRowsLeavesNoFileOpen)
{
    const auto openFiles = [] {
        return QDir("/proc/self/fd").entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size();
    };
    book.AddSheet("Bos");
    (void)XlsxBytes(book);
    const qsizetype before = openFiles();
    for (int time = 0; time < 3; ++time) {
        const PackageParts parts = ReadPackage(XlsxBytes(book));
        EXPECT_TRUE(parts.contains("xl/worksheets/sheet2.xml"));
    }
    EXPECT_EQ(openFiles(), before);
}

// Whether a sheet's rows stream is the sheet's own choice: a report beside a sheet without rows or with a merge is
// still written row by row (its texts inline, not held for the shared list), where a year's sales records held
// their rows in memory for a sheet without rows beside them. The mixed workbook reads back whole.
TEST_F(WorkbookFile, EachSheetStreamsItsRowsUnlessItCannot)
{
    book.AddSheet("Bos");
    Worksheet& merged = book.AddSheet("Baslik");
    merged.SetTextRC(1, 1, "Başlık");
    merged.MergeCells({1, 1, 1, 3});
    const QString path = Written("mixed.xlsx");
    EXPECT_THAT(Part(path, "xl/worksheets/sheet1.xml"), HasSubstr("<is><t>=1+1</t></is>"));
    EXPECT_THAT(Part(path, "xl/worksheets/sheet3.xml"), HasSubstr(R"(<mergeCell ref="A1:C1"/>)"));
    EXPECT_THAT(Part(path, "xl/sharedStrings.xml"), HasSubstr("Başlık"));

    const QList<SheetValues> read = ReadWorkbook(path);
    ASSERT_EQ(read.size(), 3);
    EXPECT_EQ(read[0].rows.value(0).value(1).AsString(), "=1+1");
    EXPECT_TRUE(read[1].rows.isEmpty());
    EXPECT_EQ(read[2].rows.value(0).value(0).AsString(), "Başlık");
}

TEST_F(WorkbookFile, TheExcelWriterLaysOutAPrescribedForm)
{
    TExcelWriter writer;
    writer.OnWritingToCell += [](int row, int, TCellFormat& format) { format.FontBold = row == 1; };
    writer.WriteToCell(1, 1, "Başlık");
    writer.MergeCells("A1", "B1");
    writer.WriteToCellAsNumber(2, 1, "1.000,5");
    writer.WriteToCellAsNumber(2, 2, 7);
    EXPECT_THROW(writer.WriteToCellAsDate(2, 2, "31.02.2025"), EConvertError);
    writer.CopyRowsFromTo(2, 2, 3);
    writer.SetFormulaR1C1("A4", "B4", "=SUM(A2:A3)");
    writer.Group("A2", "B3", true);
    writer.SetShowLevel(1);
    writer.AddNewSheet();

    EXPECT_TRUE(writer.Sheet().GetCellFormat(1, 1).FontBold);
    EXPECT_EQ(writer.Book().Sheet(4).SheetName, "Sheet4");
    ASSERT_TRUE(writer.SaveAs(folder.filePath("form")));
    const std::string cells = Part(folder.filePath("form.xlsx"), "xl/worksheets/sheet1.xml");
    EXPECT_THAT(cells, HasSubstr("<f>SUM(B2:B3)</f><v>14</v>"));
    EXPECT_THAT(cells, HasSubstr(R"(<mergeCell ref="A1:B1"/>)"));
    EXPECT_THAT(cells, HasSubstr(R"(hidden="1" outlineLevel="1")"));

    EXPECT_FALSE(writer.SaveAs(folder.filePath("yok/form.xlsx")));
    EXPECT_TRUE(writer.LastError().contains("yok/form.xlsx"));
}

TEST(ExcelWriter, OnTheWebDesktopAsksTheUserToWaitAndHandsTheSavedFileOver)
{
    struct WebHost : IHost {
        void WebAction(const TWebActionData& action) override { files += action.LocalFileName; }
        QStringList files;
    } host;
    TG_VClass session;
    const SessionScope scope{session};
    session.SetHost(&host);
    session.GetCustomParams().AddPrgItem("INTERNAL_DESKTOP", "DESKTOP_WEB_STYLE");
    const auto waiting = [] {
        const QWidgetList windows = QApplication::topLevelWidgets();
        return std::ranges::count_if(
            windows, [](QWidget* window) { return dynamic_cast<TWaitDialog*>(window) && window->isVisible(); });
    };

    TExcelWriter writer;
    EXPECT_EQ(waiting(), 1);
    writer.WriteToCell(1, 1, "Beyan");
    ASSERT_TRUE(writer.SaveAs("/bir/yerde/beyan.xlsx"));
    EXPECT_EQ(waiting(), 0);
    ASSERT_EQ(host.files.size(), 1);
    EXPECT_TRUE(host.files[0].startsWith(GetTempDir()));
    EXPECT_TRUE(host.files[0].endsWith("/beyan.xlsx"));
    QFile::remove(host.files[0]);
}

/// The most memory that the process has held since the peak was last set back to what it holds now.
qint64 HeldKilobytes()
{
    QFile status("/proc/self/status");
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').value(0).toLongLong();
        }
    }
    return -1;
}

/// The memory that writing the report into a file of that kind takes beyond what the process held before it, and the
/// file's size, in a process of its own.
std::pair<qint64, qint64> GrowthAndSize(const TRaporBook& book, const QString& path)
{
    QFile sizes(path + ".sizes");
    EXPECT_EXIT(
        {
            QFile peak("/proc/self/clear_refs");
            if (!peak.open(QIODevice::WriteOnly) || peak.write("5") != 1)
                std::_Exit(2);
            peak.close();
            const qint64 before = HeldKilobytes();
            WriteWorkbook(book, path);
            const qint64 grown = HeldKilobytes() - before;
            WriteTextFile(sizes.fileName(), QString("%1 %2").arg(grown).arg(QFileInfo(path).size() / 1024));
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "");
    const QStringList read = ReadTextFile(sizes.fileName()).split(' ');
    return {read.value(0).toLongLong(), read.value(1).toLongLong()};
}

// A large report saved as a template or a document is written into its file as it is built, as the workbook is: the
// memory it takes does not grow with its rows beside the report's own, where the template held the workbook's file,
// each of its parts unpacked and the template's file at once, ten times the file, and the document its whole file
// twice. Eight times the rows take no more memory to write than the first; the file grows by megabytes.
TEST_F(WorkbookFile, ALargeReportIsWrittenWithoutItsFileHeldWhole)
{
    const auto report = [](int rows) {
        auto book = std::make_unique<TRaporBook>();
        Worksheet& sheet = book->Sheet();
        for (int row = 1; row <= rows; ++row) {
            sheet.SetTextRC(row, 1, QString("120.%1").arg(row % 997));
            sheet.SetTextRC(row, 2, QString("Müşteri %1").arg(row));
            sheet.SetDateRC(row, 3, QDate(2025, 1, 1).addDays(row % 365));
            sheet.SetTextRC(row, 4, QString("Fiş %1").arg(row * 7));
            for (int col = 5; col <= 8; ++col)
                sheet.SetNumberRC(row, col, Decimal(row * col) / Decimal(100));
        }
        return book;
    };
    const std::unique_ptr<TRaporBook> small = report(5'000);
    const std::unique_ptr<TRaporBook> large = report(40'000);
    for (const char* name : {"a.xlsx", "a.xltx", "a.pdf"}) {
        const auto [smallGrowth, smallSize] = GrowthAndSize(*small, folder.filePath(QString("s") + name));
        const auto [largeGrowth, largeSize] = GrowthAndSize(*large, folder.filePath(QString("l") + name));
        ASSERT_GT(largeSize - smallSize, 1'500) << name;
        EXPECT_LT(largeGrowth - smallGrowth, (largeSize - smallSize) / 2)
            << name << ": " << smallGrowth << " kB for " << smallSize << " kB, " << largeGrowth << " kB for "
            << largeSize << " kB";
    }
}
} // namespace
} // namespace tavelmor
