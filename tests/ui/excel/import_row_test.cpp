/*
 * Checks how an import row turns itself into JSON and when it may be imported. A layout built from
 * the row type's column table makes the rows, and a row consults that layout again on each JSON
 * call, so a column switched off after the row was made still drops out.
 */
#include "ui/excel/import_row.h"

#include "support/printers.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace tavelmor {
namespace {

struct TCardExcelData : TFormExcelData {
    QString Kod;
    QString Isim;
    int Sira = 0;
    static ImportColumns Columns()
    {
        using Row = TCardExcelData;
        // FSira names no database field, so its value 3 never reaches the JSON.
        return {{"FKod", &Row::Kod, "Kod", "HES_KOD"},
                {"FIsim", &Row::Isim, "İsim", "HESAP_ISMI", OptionalColumn},
                {"FSira", &Row::Sira, "Sıra"}};
    }
};

TEST(ImportRow, GivesTheIncludedColumnsAndTheExtraOnesAsCompactAscii)
{
    const auto layout = ImportLayout::Of<TCardExcelData>();
    auto row = layout->NewRow();
    auto& card = static_cast<TCardExcelData&>(*row);
    card.Kod = "100";
    card.Isim = "Kasa Şubesi";
    card.Sira = 3;
    layout->Columns[1].InculededField = false;
    // An extra control is written even with IncludedField false; 42.0 becomes the text "42", and
    // the kind 7 control keeps its name but loses its value.
    card.ExJSon = QJsonDocument::fromJson(R"({"Controls": [
        {"RefControlName": "OZEL1", "TypeKind": 5, "RefControlValue": "Çeşme", "IncludedField": false},
        {"RefControlName": "OZEL2", "TypeKind": 129, "RefControlValue": 42.0},
        {"RefControlName": "OZEL3", "TypeKind": 7, "RefControlValue": "x"}]})")
                      .object();

    const QString expected = R"({"Controls":[{"Name":"HES_KOD","PropName":"","Value":"100"},)"
                             R"({"Name":"OZEL1","Value":"\u00C7e\u015Fme"},{"Name":"OZEL2","Value":"42"},)"
                             R"({"Name":"OZEL3"}]})";
    EXPECT_EQ(card.JsonData(), expected);
    // Nothing of one call is left for the next.
    EXPECT_EQ(card.JsonData(), expected);

    // With the extras emptied, index 1 can only be the HESAP_ISMI column, back after HES_KOD.
    layout->Columns[1].InculededField = true;
    card.ExJSon = {};
    EXPECT_EQ(QJsonDocument::fromJson(card.JsonData().toUtf8())["Controls"][1]["Value"].toString(), "Kasa Şubesi");
}

TEST(ImportRow, IsImportableOnlyWhileInitialAndNotSkipped)
{
    const auto layout = ImportLayout::Of<TCardExcelData>();
    auto row = layout->NewRow();
    // The layout numbers its rows from 1.
    EXPECT_EQ(row->ListIndex, 1);
    EXPECT_EQ(layout->NewRow()->ListIndex, 2);
    EXPECT_TRUE(row->CanImport());
    row->SetStatus(dsIgnore);
    EXPECT_TRUE(row->Ignore);
    EXPECT_FALSE(row->CanImport());
    row->SetStatus(dsInitial);
    EXPECT_FALSE(row->Ignore);
    EXPECT_TRUE(row->CanImport());
    // The flag alone blocks the import, though the status is still dsInitial.
    row->Ignore = true;
    EXPECT_FALSE(row->CanImport());
}

} // namespace
} // namespace tavelmor
