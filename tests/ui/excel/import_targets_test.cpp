#include "ui/excel/import_targets.h"

#include "platform/errors.h"
#include "support/printers.h"

#include <gtest/gtest.h>

namespace tavelmor {
namespace {

TEST(ImportColumns, RefuseWhatTheyCannotReadExactly)
{
    const ImportColumn amount{.type = CellType::Number};
    EXPECT_EQ(amount.Convert("1.234,5"), Variant(1234.5_d));
    EXPECT_TRUE(amount.Convert("").IsNull());
    for (const char* text : {"12.5", "1,234.5", "on", "5 TL"})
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
    // The blank workbook heads each column with its caption, in any order the user leaves them.
    EXPECT_EQ(MatchExcelFields(columns, {"Tarih(*)", "NOT", "Proje", "Tutar(*)", "Kod(*)"}),
              (QStringList{"Kod(*)", "Tutar(*)", "NOT", "Proje", "Tarih(*)"}));
}

} // namespace
} // namespace tavelmor
