#include "ui/excel/sheet_reader.h"

#include "platform/errors.h"
#include "support/printers.h"
#include "ui/workbook/workbook_file.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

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

} // namespace
} // namespace tavelmor
