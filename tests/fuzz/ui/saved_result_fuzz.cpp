// A saved report result as the program opens it again: a package whose own part holds the workbook. An input is that
// part; the result is then written as a workbook again, as a user who opened it may save it. A damaged part is refused
// in words. With TAVELMOR_FUZZ_SEED set to a path, the program writes there the part of a small result and stops, so
// that a corpus starts from what the program itself saves.

#include "platform/errors.h"
#include "ui/workbook/containers.h"
#include "ui/workbook/file_writers.h"
#include "ui/workbook/workbook.h"
#include "ui/workbook/workbook_file.h"
#include "ui/workbook/worksheet.h"

#include <QFile>
#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace tavelmor;

namespace {

constexpr char kPart[] = "tavelmor/book.dat";

void WriteSeed(const char* path)
{
    TRaporBook book;
    book.Title = "Mizan";
    Worksheet& sheet = book.Sheet();
    sheet.SheetName = "Hesaplar";
    TCellFormat bold;
    bold.FontBold = true;
    bold.NumberFormat = "#,##0.00";
    sheet.SetTextRC(1, 1, "Hesap Kodu");
    sheet.SetStyleRC(1, 1, book.Style(bold));
    sheet.SetTextRC(2, 1, "100-01");
    sheet.SetNumberRC(2, 2, -1234.5_d);
    sheet.SetDateRC(2, 3, QDate(2025, 12, 31));
    sheet.SetFormulaRC(3, 2, "SUM(B2:B2)");
    sheet.SetRowInfo(1, {.size = 20, .hidden = false, .outlineLevel = 1, .style = 0});
    sheet.SetColInfo(2, {.size = 12, .hidden = true, .outlineLevel = 0, .style = 0});
    sheet.MergeCells({1, 1, 1, 3});
    sheet.AddRowPageBreak(2);
    book.AddSheet("İkinci").SetTextRC(1, 1, "şube");
    QFile file(path);
    const QByteArray part = ReadPackage(VtsBytes(book), kPart)[kPart];
    if (!file.open(QIODevice::WriteOnly) || file.write(part) != part.size())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Writing a workbook measures its texts in their fonts.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(*argc, *argv);
    if (const char* seed = std::getenv("TAVELMOR_FUZZ_SEED")) {
        WriteSeed(seed);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray part(reinterpret_cast<const char*>(data), qsizetype(size));
    TRaporBook book;
    try {
        LoadFromBytes(book, WritePackage({{kPart, part}}));
        (void)XlsxBytes(book);
    } catch (const Exception&) {
    }
    return 0;
}
