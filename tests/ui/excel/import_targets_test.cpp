#include "ui/excel/import_targets.h"

#include "platform/errors.h"
#include "support/printers.h"
#include "ui/workbook/excel_writer.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tavelmor {
namespace {

TEST(ImportColumns, RefuseWhatTheyCannotReadExactly)
{
    const ImportColumn amount{.type = CellType::Number};
    EXPECT_EQ(amount.Convert("1.234,5"), Variant(1234.5_d));
    EXPECT_TRUE(amount.Convert("").IsNull());
    for (const char* text : {"12.5", "1,234.5", "on", "5 TL", "1E5"})
        EXPECT_THROW(amount.Convert(text), Exception) << text;
    EXPECT_THROW((ImportColumn{.type = CellType::Integer}).Convert("1,5"), Exception);

    const ImportColumn date{.type = CellType::Date};
    EXPECT_EQ(date.Convert(45726), Variant(QDate(2025, 3, 10)));
    for (const char* text : {"", "31.02.2025"})
        EXPECT_THROW(date.Convert(text), Exception) << text;
}

TEST(ImportColumns, AreMatchedByNameAndRequiredOnesElseByPosition)
{
    const QList<ImportColumn> columns{{.caption = "Kod(*)"},
                                      {.caption = "Tutar(*)"},
                                      {.caption = "Not", .optional = true, .matchingName = "Açıklama"},
                                      {.caption = "Proje", .optional = true},
                                      {.caption = "Tarih(*)"}};
    EXPECT_EQ(MatchExcelFields(columns, {"AÇIKLAMA", "Bedel", "Kod(*)", "Başka"}),
              (QStringList{"Kod(*)", "Bedel", "AÇIKLAMA", "", ""}));
    // A sheet that lacks a required column's heading gives it none of the others' own: it is left to be chosen.
    EXPECT_EQ(MatchExcelFields(columns, {"Kod", "Tarih", "Proje"}), (QStringList{"Kod", "", "", "Proje", "Tarih"}));
    EXPECT_EQ(MatchExcelFields(columns, {"Tutar", "Proje", "Başka"}), (QStringList{"", "Tutar", "", "Proje", ""}));
    // The blank workbook heads each column with its caption, in any order the user leaves them.
    EXPECT_EQ(MatchExcelFields(columns, {"Tarih(*)", "NOT", "Proje", "Tutar(*)", "Kod(*)"}),
              (QStringList{"Kod(*)", "Tutar(*)", "NOT", "Proje", "Tarih(*)"}));
}

// A sheet names a required column by its title, a title's own mark included, and the caption adds one; a mark
// that a heading drops or adds names no column, as the blank workbook's own headings do.
TEST(ImportColumns, AreNamedByTheirTitleWithItsOwnMarks)
{
    const QList<ImportColumn> columns{
        {.caption = "Açıklama(*)"}, {.caption = "Cari Dönem (*)(*)"}, {.caption = "Proje", .optional = true}};
    const struct {
        QStringList headings;
        QStringList matches;
    } cases[] = {
        {{"Cari Dönem (*)", "Açıklama", "PROJE"}, {"Açıklama", "Cari Dönem (*)", "PROJE"}},
        {{"Cari Dönem", "Açıklama", "Proje(*)"}, {"Açıklama", "", ""}},
        {{"Cari Dönem (*)(*)", "Proje", "Açıklama(*)"}, {"Açıklama(*)", "Cari Dönem (*)(*)", "Proje"}},
    };
    for (const auto& [headings, matches] : cases)
        EXPECT_EQ(MatchExcelFields(columns, headings), matches) << headings.join('|').toStdString();
}

// The blank workbook that the wizard offers comes back with every column in its place, also when the user has
// moved them.
TEST(ImportColumns, FindTheirOwnBlankWorkbook)
{
    const QList<ImportColumn> columns{{.caption = "Hesap Kodu(*)"},
                                      {.caption = "Açıklama", .optional = true, .matchingName = "ACIKLAMA1"},
                                      {.caption = "Tutar(*)", .type = CellType::Number}};
    QTemporaryDir folder;
    const QString path = folder.filePath("bos.xlsx");
    TExcelWriter writer;
    for (int column = 1; column <= columns.size(); ++column)
        writer.WriteToCell(1, column, columns[columns.size() - column].caption);
    ASSERT_TRUE(writer.SaveAs(path)) << writer.LastError().toStdString();

    const QStringList headings = SheetColumnNames(ReadWorkbook(path).value(0), true);
    EXPECT_EQ(MatchExcelFields(columns, headings), (QStringList{"Hesap Kodu(*)", "Açıklama", "Tutar(*)"}));
}

} // namespace
} // namespace tavelmor
