/*
 * Checks that an import template survives being saved as text: one is serialized, compared
 * character by character with the expected JSON, and read back from that same text. The exact
 * comparison pins key order and escaping as well as the values.
 */
#include "ui/excel/import_template.h"

#include "support/printers.h"

#include <gtest/gtest.h>

namespace tavelmor {
namespace {

TEST(ImportTemplate, IsKeptAsCompactAsciiAndReadBack)
{
    const TImportTemplate kept{"Şubat",
                               isFastEntry,
                               false,
                               "",
                               1,
                               false,
                               "TTavYevExcelData",
                               {{"B/A (1/2)(*)", "", true, "2"}, {"Açıklama 1", "", true, "Kira \"ön\""}}};
    const QString text = kept.Serialize();
    const QString expected =
        R"j({"CLASSNAME":"TTavYevExcelData","HASHEADER":false,"INCORRECTRECORDSPOLICY":1,"NAME":"\u015Eubat",)j"
        R"j("ONLYNEWRECORDS":false,"SETTINGSGRIDROWS":[)j"
        R"j({"COLUMNNAME":"B\/A (1\/2)(*)","DEFVALUE":"2","EXCELCOLUMNNAME":"","SELECTED":true},)j"
        R"j({"COLUMNNAME":"A\u00E7\u0131klama 1","DEFVALUE":"Kira \"\u00F6n\"","EXCELCOLUMNNAME":"",)j"
        R"j("SELECTED":true}],"SHEET":"","SOURCE":1})j";
    EXPECT_EQ(text, expected);

    const TImportTemplate read = TImportTemplate::DeSerialize(text);
    EXPECT_EQ(read.Name, "Şubat");
    EXPECT_EQ(read.Source, isFastEntry);
    EXPECT_EQ(read.InCorrectRecordsPolicy, 1);
    // Stops the test here if rows are lost, since the next lines index them.
    ASSERT_EQ(read.SettingsGridRows.size(), 2);
    EXPECT_EQ(read.SettingsGridRows[0].ColumnName, "B/A (1/2)(*)");
    EXPECT_EQ(read.SettingsGridRows[1].DefValue, "Kira \"ön\"");
    EXPECT_TRUE(read.SettingsGridRows[1].Selected);
}

} // namespace
} // namespace tavelmor
