#include "declarations/framework/declaration_factory.h"
#include "declarations/framework/grids/declaration_grid.h"
#include "declarations/framework/grids/grid_excel_import.h"
#include "declarations/framework/sheet_import.h"
#include "declarations/tourism/tourism_activities.h"
#include "declarations/tourism/tourism_form.h"
#include "declarations/tourism/tourism_rows.h"
#include "platform/table/table_view.h"
#include "platform/widgets/pages.h"
#include "support/company_fixture.h"
#include "support/fill_questions.h"
#include "support/grid_statement_books.h"
#include "support/printers.h"
#include "ui/controls/combo_box.h"
#include "ui/excel/import_row.h"

#include <QApplication>

namespace tavelmor {
namespace {

using namespace turizm;

TEST(TurizmExcel, EveryGridTakesASheetsRowsIntoColumnsItHas)
{
    ExpectSheetsFit(TurizmExcelGrids(), DeclarationVersion::Find(TBeyannameTipi::btTurizmKatkiPayi, "3")->Descriptor(),
                    true);
}

class TurizmWindow : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        Sql(R"(INSERT INTO TBLBEYANNAME (BEYANNAMENO, BEYANNAMETIPI, SURUM, BAS_YIL, BAS_AY, BIT_YIL, BIT_AY,
                                        DONEMTIPI, VERGIDAIRENO, DURUM)
               VALUES ('000000000000001', 4, '3', 2025, 5, 2025, 5, 0, '034251', 0))");
        window = std::make_unique<TFrmBeyannameTurizm>(
            ProgramContext{}, TBeyannameBaseData::Read("000000000000001"),
            DeclarationVersion::Find(TBeyannameTipi::btTurizmKatkiPayi, "3")->Descriptor());
        window->Show();
    }

    void Import(const QString& grid, const std::vector<std::map<QString, Variant>>& sheet)
    {
        ImportSheet(*window, grid, sheet);
    }

    QString Text(const char* control) { return window->Find<TKovEdit>(control)->Text(); }

    std::unique_ptr<TFrmBeyannameTurizm> window;
};

TEST_F(TurizmWindow, TheActivitiesAndTheReducedActivitiesStandTheirColumnsAtTheSamePlaces)
{
    window->Find<TPageControl>("pgcBeyanname")->SetActivePage(*window->Find<TTabSheet>(MatrahSayfasi));
    QApplication::processEvents();
    const TableView& activities = window->Grid(Faaliyet)->View();
    const TableView& reduced = window->Grid(Indirimli)->View();
    for (int column = 0; column < 5; ++column) {
        EXPECT_EQ(activities.TitleRect(column).left(), reduced.TitleRect(column).left()) << column;
        EXPECT_EQ(activities.ColumnWidth(column), reduced.ColumnWidth(column)) << column;
    }
    // The activity's name has the room the form gives it, more than the figures beside it.
    EXPECT_GT(activities.ColumnWidth(0), 2 * activities.ColumnWidth(1));
}

/// The wizard lists each grid's fields under the headings of the declaration's own sheets, and pairs a sheet's column
/// headed so: the rate as "Pay Oranı", the institution by the first words of its caption, which shows whole there.
TEST_F(TurizmWindow, EachGridsSheetIsReadUnderTheHeadingsOfItsOwnLayout)
{
    const std::pair<const char*, QStringList> layouts[] = {
        {Faaliyet,
         {"Turizm Payına Tabi Faaliyetler", "Vud Satış Tutarı", "Kira Geliri", "Pay Oranı", "Hesaplanan Turizm Payı"}},
        {Indirimli,
         {"İndirimli Turizm Payına Tabi Faaliyetler", "Vud Satış Tutarı", "Kira Geliri", "Pay Oranı",
          "Hesaplanan Turizm Payı"}},
        {Isletme,
         {"İndirimli Turizm Payına Tabi Faaliyetler", "İşletmenin Faaliyette Bulunacağı", "Tesis Adı",
          "Yazı Veya Belge Tarihi", "Yazı Veya Belge Sayısı"}},
    };
    for (const auto& [grid, titles] : layouts) {
        QStringList shown;
        for (const TKovFieldProperties& column : window->ExcelLayout(grid)->Columns)
            shown << column.Title;
        EXPECT_EQ(shown, titles) << grid;
    }
}

TEST_F(TurizmWindow, ASheetsActivityNumberIsItsActivityWhoseRateTheRowTakes)
{
    Import(Faaliyet, {{{"ExlTurPayTabFaa_1", 4}, {"ExlTurPayTabFaa_2", 1000}, {"ExlTurPayTabFaa_3", 0}},
                      {{"ExlTurPayTabFaa_1", 6}, {"ExlTurPayTabFaa_2", 0}, {"ExlTurPayTabFaa_3", 1000}}});
    const TableView& view = window->Grid(Faaliyet)->View();
    EXPECT_EQ(view.ValueAt(0, 0).AsString(), "Seyahat Acentaları İşletmeleri");
    EXPECT_EQ(view.ValueAt(3, 0), Variant(0.05_d));
    EXPECT_EQ(view.ValueAt(4, 0), Variant(0.5_d));
    EXPECT_EQ(view.ValueAt(3, 1), Variant(0.2_d));
    EXPECT_EQ(Text(FaaliyetPay), "2,50");
    EXPECT_EQ(Text(GenelPay), "2,50");
    EXPECT_EQ(Text(Matrah), "2.000,00");
    EXPECT_EQ(Text(OdenecekPay), "2,50");
}

TEST_F(TurizmWindow, TheBusinessesOfferEachReducedActivityOnceInTheOrderOfItsFirstRow)
{
    Import(Indirimli, {{{"ExlIndTurPayTab_1", 2}, {"ExlIndTurPayTab_2", 1000}, {"ExlIndTurPayTab_3", 200}},
                       {{"ExlIndTurPayTab_1", 1}, {"ExlIndTurPayTab_2", 10}, {"ExlIndTurPayTab_3", 0}},
                       {{"ExlIndTurPayTab_1", 2}, {"ExlIndTurPayTab_2", 0}, {"ExlIndTurPayTab_3", 10}}});
    EXPECT_EQ(window->cbIndIslBil_1.Values(),
              QStringList({"Termal Turizm Tesisi İşletmeleri", "Kış Turizmi Tesisi İşletmeleri"}));
    EXPECT_EQ(window->Grid(Indirimli)->View().ValueAt(4, 0), Variant(Decimal(3)));
    EXPECT_EQ(Text(IndirimliPay), "3,05");
}

/// A sheet's activity names one of its list's, by its place or its text, in any letters and with blanks about it, as
/// the recovery declaration's sheets do; one that names none is refused before anything is imported, where it was
/// imported to owe at no rate and be filed under code 0.
TEST_F(TurizmWindow, ASheetsActivityThatNamesNoneOfTheListIsRefusedBeforeTheImport)
{
    const std::tuple<const char*, std::map<QString, Variant>, bool> cases[] = {
        {Faaliyet, {{"ExlTurPayTabFaa_1", 99}, {"ExlTurPayTabFaa_2", 1000}, {"ExlTurPayTabFaa_3", 0}}, false},
        {Faaliyet, {{"ExlTurPayTabFaa_1", 0}, {"ExlTurPayTabFaa_2", 1000}, {"ExlTurPayTabFaa_3", 0}}, false},
        {Faaliyet,
         {{"ExlTurPayTabFaa_1", "Seyahat Acentaları"}, {"ExlTurPayTabFaa_2", 1000}, {"ExlTurPayTabFaa_3", 0}},
         false},
        {Faaliyet,
         {{"ExlTurPayTabFaa_1", "Seyahat Acentaları İşletmeleri"},
          {"ExlTurPayTabFaa_2", 1000},
          {"ExlTurPayTabFaa_3", 0}},
         true},
        {Faaliyet,
         {{"ExlTurPayTabFaa_1", "SEYAHAT ACENTALARI İŞLETMELERİ "},
          {"ExlTurPayTabFaa_2", 1000},
          {"ExlTurPayTabFaa_3", 0}},
         true},
        {Indirimli,
         {{"ExlIndTurPayTab_1", " kış turizmi tesisi işletmeleri"},
          {"ExlIndTurPayTab_2", 1000},
          {"ExlIndTurPayTab_3", 0}},
         true},
        {Indirimli, {{"ExlIndTurPayTab_1", 9}, {"ExlIndTurPayTab_2", 1000}, {"ExlIndTurPayTab_3", 0}}, false},
        {Indirimli, {{"ExlIndTurPayTab_1", 1}, {"ExlIndTurPayTab_2", 1000}, {"ExlIndTurPayTab_3", 0}}, true},
        {Isletme,
         {{"ExlIndIslBil_1", 9},
          {"ExlIndIslBil_2", "Kurum"},
          {"ExlIndIslBil_3", "Tesis"},
          {"ExlIndIslBil_4", "01.05.2025"},
          {"ExlIndIslBil_5", "12"}},
         false},
    };
    for (const auto& [grid, values, imported] : cases) {
        window->Grid(grid)->View().ClearRecords();
        const ImportRows rows = ImportSheet(*window, grid, {values});
        const int records = window->Grid(grid)->View().RecordCount();
        if (imported) {
            EXPECT_EQ(rows.front()->Status(), dsImportSuccess) << values.begin()->second.AsString().toStdString();
            ASSERT_EQ(records, 1);
            // The cell holds the list's own text, which the rate, the businesses' list and the file's code all read.
            const QStringList& items = grid == Faaliyet ? TurizmFaaliyetleri() : IndirimliTurizmFaaliyetleri();
            EXPECT_TRUE(items.contains(window->Grid(grid)->View().ValueAt(0, 0).AsString()));
        } else {
            EXPECT_EQ(rows.front()->Status(), dsFail) << values.begin()->second.AsString().toStdString();
            EXPECT_EQ(rows.front()->StatusMessage, Caption(Message{3200}).Text());
            EXPECT_EQ(records, 0);
        }
    }
}

/// A grid's statement fills it from its first row: fetching all values again takes the books as they stand, each
/// activity's figures once, two alike both kept.
TEST_F(TurizmWindow, FetchingAllValuesAgainGivesTheStatementsRowsOnceAsTheBooksStand)
{
    Sql(SalesLinesUnderGridStatement(5, 1000, Faaliyet,
                                     "SELECT TUTAR, 0 FROM TAVFIS WHERE HES_KOD = '600-01-001' ORDER BY SIRA"));
    FillAnsweringYes(*window, [] {});
    Sql("UPDATE TBLTAVFIS SET TUTAR = 1500 WHERE SIRA = 2");
    FillAnsweringYes(*window, [] {});
    const TableView& view = window->Grid(Faaliyet)->View();
    ASSERT_EQ(view.RecordCount(), 2);
    EXPECT_EQ(view.ValueAt(1, 0).AsString(), "1000");
    EXPECT_EQ(view.ValueAt(1, 1).AsString(), "1500");
}

} // namespace
} // namespace tavelmor
