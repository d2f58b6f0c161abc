#include "declarations/framework/declaration_factory.h"
#include "declarations/framework/grids/declaration_grid.h"
#include "declarations/framework/grids/grid_excel_import.h"
#include "declarations/framework/sheet_import.h"
#include "declarations/recovery/recovery_form.h"
#include "declarations/recovery/recovery_rows.h"
#include "platform/table/table_view.h"
#include "support/company_fixture.h"
#include "support/fill_questions.h"
#include "support/grid_statement_books.h"
#include "support/printers.h"
#include "ui/excel/import_targets.h"

namespace tavelmor {
namespace {

using namespace poset;

TEST(RecoveryExcel, EveryGridTakesASheetsRowsIntoColumnsItHas)
{
    ExpectSheetsFit(PosetExcelGrids(), DeclarationVersion::Find(TBeyannameTipi::btPoset, "9")->Descriptor(), true);
}

class PosetWindow : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        Open("9");
    }

    void Open(const QString& surum)
    {
        window.reset();
        Sql("DELETE FROM TBLBEYANNAME");
        Sql(QString(R"(INSERT INTO TBLBEYANNAME (BEYANNAMENO, BEYANNAMETIPI, SURUM, BAS_YIL, BAS_AY, BIT_YIL, BIT_AY,
                                        DONEMTIPI, VERGIDAIRENO, DURUM)
               VALUES ('000000000000001', 9, '%1', 2025, 1, 2025, 3, 1, '034251', 0))")
                .arg(surum));
        window = std::make_unique<TFrmBeyannamePoset>(
            ProgramContext{}, TBeyannameBaseData::Read("000000000000001"),
            DeclarationVersion::Find(TBeyannameTipi::btPoset, surum)->Descriptor());
        window->Show();
    }

    void Import(const QString& grid, const std::vector<std::map<QString, Variant>>& sheet)
    {
        ImportSheet(*window, grid, sheet);
    }

    QStringList Cells(const QString& grid, int record)
    {
        const TableView& view = window->Grid(grid)->View();
        QStringList cells;
        for (int column = 0; column < view.ColumnCount(); ++column)
            cells << view.ValueAt(column, record).AsString();
        return cells;
    }

    std::unique_ptr<TFrmBeyannamePoset> window;
};

TEST_F(PosetWindow, ASheetsCodesAreThreeDigitsItsListNumbersTheirItemsAndItsLinesAreWorkedOut)
{
    // A code with blanks about it is the code, as typing it gives it.
    Import(YurtIci, {{{"ExlYurIciUrePiy_1", 5}, {"ExlYurIciUrePiy_4", 10}},
                     {{"ExlYurIciUrePiy_1", "010"}},
                     {{"ExlYurIciUrePiy_1", "020 "}, {"ExlYurIciUrePiy_4", 10}}});
    EXPECT_EQ(Cells(YurtIci, 0), QStringList({"005", "", "170 TL/KG", "10", "1700"}));
    EXPECT_EQ(Cells(YurtIci, 1), QStringList({"010", "", "800 KR/KG", "", ""}));
    EXPECT_EQ(Cells(YurtIci, 2), QStringList({"020", "", "170 KR/KG", "10", "17"}));
    Import(PlaPos, {{{"ExlPlaPosAitBil_1", 2},
                     {"ExlPlaPosAitBil_2", " 034"},
                     {"ExlPlaPosAitBil_3", "12345678901"},
                     {"ExlPlaPosAitBil_4", "ALICI"},
                     {"ExlPlaPosAitBil_5", 9},
                     {"ExlPlaPosAitBil_6", 1000}}});
    EXPECT_EQ(Cells(PlaPos, 0), QStringList({"Yurtdışı", "034", "12345678901", "ALICI", "EYLÜL", "1000", "860"}));
    Import(TahsilEdilmeyen, {{{"ExlGekTahEdiUru_1", 1}, {"ExlGekTahEdiUru_2", 65}, {"ExlGekTahEdiUru_4", 2}}});
    EXPECT_EQ(Cells(TahsilEdilmeyen, 0).mid(0, 2),
              QStringList({"GEKAP Yönetmeliği Madde 5/10 kapsamında Araç", "065"}));
    EXPECT_EQ(Cells(TahsilEdilmeyen, 0).mid(2), QStringList({"33 TL/ADET", "2", "66"}));
    EXPECT_EQ(window->Find<TKovEdit>(SonucPil)->Text(), "1.700,00");
    EXPECT_EQ(window->Find<TKovEdit>(SonucOdenecek)->Text(), "2.577,00");
}

/// A sheet's quantity is read as the import reads its numbers, where a point only groups thousands: one written with
/// a point for its decimals is no quantity, and its row is refused in the run, which stops there.
TEST_F(PosetWindow, ASheetsQuantityWithAPointForItsDecimalsIsRefused)
{
    for (const char* quantity : {"12.5", "1,250.00", "1.2.3"}) {
        Open("7");
        const ImportRows rows =
            ImportSheet(*window, YurtIci, {{{"ExlYurIciUrePiy_1", "010"}, {"ExlYurIciUrePiy_4", quantity}}});
        EXPECT_EQ(rows.front()->Status(), dsImportFail) << quantity;
        EXPECT_EQ(rows.front()->StatusMessage, Message{14913}.Format(quantity).Text());
        EXPECT_EQ(window->Grid(YurtIci)->View().RecordCount(), 0) << quantity;
    }
    Import(YurtIci, {{{"ExlYurIciUrePiy_1", "010"}, {"ExlYurIciUrePiy_4", "1.250"}}});
    EXPECT_EQ(Cells(YurtIci, 0).mid(2), QStringList({"470 KR/KG", "1250", "5875"}));
}

/// A sheet's country, month or basis names one of its hidden list's items, by its place or its text in any letters;
/// one that names none is refused before anything is imported, where it was imported to owe nothing and be filed
/// as code 0. A supplier's identity takes its digits, and no more than eleven, and a text loses the blanks about it,
/// as typing does.
TEST_F(PosetWindow, ASheetsCellThatTypingCouldNotGiveIsRefusedBeforeTheImport)
{
    const QString arac = window->cbGekTahEdiUruDayanak.Values().value(0);
    const QString yok = "!" + Caption(Message{3200}).Text();
    const std::tuple<const char*, std::map<QString, Variant>, QString> cases[] = {
        {TahsilEdilmeyen, {{"ExlGekTahEdiUru_1", 13}, {"ExlGekTahEdiUru_2", "029"}, {"ExlGekTahEdiUru_4", 10}}, yok},
        {TahsilEdilmeyen, {{"ExlGekTahEdiUru_1", 0}, {"ExlGekTahEdiUru_2", "029"}, {"ExlGekTahEdiUru_4", 10}}, yok},
        {TahsilEdilmeyen,
         {{"ExlGekTahEdiUru_1", "Madde 5/10"}, {"ExlGekTahEdiUru_2", "029"}, {"ExlGekTahEdiUru_4", 10}},
         yok},
        {TahsilEdilmeyen,
         {{"ExlGekTahEdiUru_1", "gekap yönetmeliği madde 5/10 kapsamında araç"},
          {"ExlGekTahEdiUru_2", "029"},
          {"ExlGekTahEdiUru_4", 10}},
         arac + "|029|700 KR/KG|10|70"},
        {TahsilEdilmeyen,
         {{"ExlGekTahEdiUru_1", 1}, {"ExlGekTahEdiUru_2", 29}, {"ExlGekTahEdiUru_4", 5}},
         arac + "|029|700 KR/KG|5|35"},
        {PlaPos, {{"ExlPlaPosAitBil_1", 3}, {"ExlPlaPosAitBil_5", 4}, {"ExlPlaPosAitBil_6", 10}}, yok},
        {PlaPos, {{"ExlPlaPosAitBil_1", 1}, {"ExlPlaPosAitBil_5", 13}, {"ExlPlaPosAitBil_6", 10}}, yok},
        {PlaPos,
         {{"ExlPlaPosAitBil_1", "YURTDIŞI"}, {"ExlPlaPosAitBil_5", "nisan"}, {"ExlPlaPosAitBil_6", 10}},
         "Yurtdışı||||NİSAN|10|8,6"},
        {PlaPos,
         {{"ExlPlaPosAitBil_1", 1}, {"ExlPlaPosAitBil_3", "ABC"}, {"ExlPlaPosAitBil_6", 10}},
         "!" + Message{15094}.Format("ABC").Text()},
        {PlaPos,
         {{"ExlPlaPosAitBil_1", 1}, {"ExlPlaPosAitBil_3", "12345678901234"}, {"ExlPlaPosAitBil_6", 10}},
         "!" + Message{3218}.Format(11).Text()},
        {PlaPos,
         {{"ExlPlaPosAitBil_1", 1}, {"ExlPlaPosAitBil_3", "123 456 789 0"}, {"ExlPlaPosAitBil_6", 10}},
         "Yurtiçi||1234567890|||10|8,6"},
        {PlaPos,
         {{"ExlPlaPosAitBil_1", 1}, {"ExlPlaPosAitBil_3", 12345678901LL}, {"ExlPlaPosAitBil_6", 10}},
         "Yurtiçi||12345678901|||10|8,6"},
        // A text is taken without the blanks about it, as typing takes it.
        {PlaPos,
         {{"ExlPlaPosAitBil_1", 1}, {"ExlPlaPosAitBil_4", " ALICI "}, {"ExlPlaPosAitBil_6", 10}},
         "Yurtiçi|||ALICI||10|8,6"},
        {YurtIci,
         {{"ExlYurIciUrePiy_1", "010"}, {"ExlYurIciUrePiy_2", " D-2 "}, {"ExlYurIciUrePiy_4", 10}},
         "010|D-2|800 KR/KG|10|80"},
    };
    for (const auto& [grid, values, outcome] : cases) {
        Open("9");
        const ImportRows rows = ImportSheet(*window, grid, {values});
        const int records = window->Grid(grid)->View().RecordCount();
        if (outcome.startsWith('!')) {
            EXPECT_EQ(rows.front()->Status(), dsFail) << outcome.toStdString();
            EXPECT_EQ(rows.front()->StatusMessage, outcome.mid(1));
            EXPECT_EQ(records, 0);
        } else {
            EXPECT_EQ(rows.front()->Status(), dsImportSuccess) << outcome.toStdString();
            ASSERT_EQ(records, 1);
            EXPECT_EQ(Cells(grid, 0).join('|'), outcome);
        }
    }
}

/// A sheet's cells as the import window reads them, each through its column's converter: a supplier abroad without an
/// identity number is taken as typing takes it, where the empty cell refused the row; a required cell left empty, as
/// the supplier's name, is still refused.
TEST_F(PosetWindow, ASheetsSupplierWithoutAnIdentityNumberIsTakenAsTypingTakesIt)
{
    const std::shared_ptr<ImportLayout> layout = window->ExcelLayout(PlaPos);
    const QList<ImportColumn> columns = OfferedColumns(*layout, {});
    const std::map<QString, Variant> sheet = {{"ExlPlaPosAitBil_1", 2},  {"ExlPlaPosAitBil_2", 34},
                                              {"ExlPlaPosAitBil_3", ""}, {"ExlPlaPosAitBil_4", "ALICI"},
                                              {"ExlPlaPosAitBil_5", 4},  {"ExlPlaPosAitBil_6", 10}};
    std::map<QString, Variant> read;
    for (const ImportColumn& column : columns) {
        const Variant value = sheet.contains(column.name) ? sheet.at(column.name) : Variant();
        if (column.name == "ExlPlaPosAitBil_4")
            EXPECT_THROW(column.Convert(Variant(QString())), Exception);
        if (column.name == "ExlPlaPosAitBil_3")
            EXPECT_TRUE(column.optional);
        ASSERT_NO_THROW(read[column.name] = column.Convert(value)) << column.name.toStdString();
    }
    const ImportRows rows = ImportSheet(*window, PlaPos, {read});
    EXPECT_EQ(rows.front()->Status(), dsImportSuccess);
    ASSERT_EQ(window->Grid(PlaPos)->View().RecordCount(), 1);
    EXPECT_EQ(Cells(PlaPos, 0).join('|'), "Yurtdışı|034||ALICI|NİSAN|10|8,6");
}

TEST_F(PosetWindow, AProductThatItsBasisForbidsIsRefusedInVersion9sListAndAnEmptiedProductOwesNothing)
{
    DeclarationGrid& grid = *window->Grid(TahsilEdilmeyen);
    TableView& view = grid.View();
    view.AppendRecord();
    grid.WriteRecord(0, {{1, "065"}, {3, 2}});
    EXPECT_EQ(Cells(TahsilEdilmeyen, 0).mid(2), QStringList({"33 TL/ADET", "2", "66"}));
    EXPECT_THROW(grid.WriteRecord(0, {{0, window->cbGekTahEdiUruDayanak.Values().value(10)}}), EKovrelWarning);
    grid.WriteRecord(0, {{0, Variant()}, {1, Variant()}});
    EXPECT_EQ(Cells(TahsilEdilmeyen, 0).mid(2), QStringList({"", "2", ""}));
    EXPECT_EQ(window->Find<TKovEdit>(TahsilEdilmeyenToplam)->Text(), "0,00");
}

/// A basis that the row's product refuses is told on every change of the row and stays in its cell; the row's rate
/// and amount still follow the product and the quantity typed after it.
TEST_F(PosetWindow, ARowWhoseBasisItsProductRefusesIsStillWorkedOut)
{
    const std::tuple<const char*, const char*, const char*, const char*> cases[] = {
        {"7", "010|470 KR/KG|30|141", "020|100 KR/KG|30|30", "30,00"},
        {"9", "010|800 KR/KG|30|240", "020|170 KR/KG|30|51", "51,00"},
    };
    for (const auto& [surum, quantity, product, total] : cases) {
        Open(surum);
        DeclarationGrid& grid = *window->Grid(TahsilEdilmeyen);
        grid.View().AppendRecord();
        grid.WriteRecord(0, {{1, "010"}, {3, 20}});
        // Basis 12 is for batteries: neither oil allows it.
        EXPECT_THROW(grid.WriteRecord(0, {{0, window->cbGekTahEdiUruDayanak.Values().value(11)}}), EKovrelWarning);
        EXPECT_THROW(grid.WriteRecord(0, {{3, 30}}), EKovrelWarning);
        EXPECT_EQ(Cells(TahsilEdilmeyen, 0).mid(1).join('|'), quantity) << surum;
        EXPECT_THROW(grid.WriteRecord(0, {{1, "020"}}), EKovrelWarning);
        EXPECT_EQ(Cells(TahsilEdilmeyen, 0).mid(1).join('|'), product) << surum;
        EXPECT_EQ(window->Find<TKovEdit>(TahsilEdilmeyenToplam)->Text(), total) << surum;
        EXPECT_EQ(Cells(TahsilEdilmeyen, 0).first(), window->cbGekTahEdiUruDayanak.Values().value(11)) << surum;
    }
}

TEST_F(PosetWindow, ABagsCountOrAProductsQuantityEmptiedOwesNothing)
{
    for (const char* surum : {"7", "9"}) {
        Open(surum);
        DeclarationGrid& bags = *window->Grid(PlaPos);
        bags.View().AppendRecord();
        bags.WriteRecord(0, {{5, 1000}});
        DeclarationGrid& home = *window->Grid(YurtIci);
        home.View().AppendRecord();
        home.WriteRecord(0, {{0, "010"}, {3, 1000}});
        ASSERT_EQ(window->Find<TKovEdit>(SonucOdenecek)->Text(), surum == QString("7") ? "5.560,00" : "8.860,00");
        bags.WriteRecord(0, {{5, Variant()}});
        EXPECT_EQ(Cells(PlaPos, 0).mid(5), QStringList({"", ""})) << surum;
        home.WriteRecord(0, {{3, Variant()}});
        EXPECT_EQ(Cells(YurtIci, 0).mid(3), QStringList({"", ""})) << surum;
        EXPECT_EQ(window->Find<TKovEdit>(SonucOdenecek)->Text(), "0,00") << surum;
    }
}

/// A bag's count or a product's quantity is one of the file's whole numbers: one beyond them is refused as it is typed
/// and the cell keeps its count, where it stood beside the amount of the count before, in the totals and the draft.
TEST_F(PosetWindow, ACountBeyondTheFilesWholeNumbersIsRefusedAsItIsTyped)
{
    const std::tuple<const char*, const char*, int, const char*> cases[] = {
        {"7", PlaPos, 5, "1000|860"}, {"9", PlaPos, 5, "1000|860"},   {"9", YurtIci, 3, "1000|8000"},
        {"9", Ithal, 3, "1000|8000"}, {"9", OncekiYil, 3, "1000|86"}, {"9", TahsilEdilmeyen, 3, "1000|8000"},
    };
    for (const auto& [surum, grid, column, kept] : cases) {
        Open(surum);
        TableView& view = window->Grid(grid)->View();
        view.AppendRecord();
        if (grid != PlaPos)
            view.InputCell(grid == TahsilEdilmeyen ? 1 : 0, 0, grid == OncekiYil ? "022" : "010");
        view.InputCell(column, 0, "1000");
        const QString payable = window->Find<TKovEdit>(SonucOdenecek)->Text();
        for (const char* beyond : {"2147483648", "3000000000"}) {
            try {
                view.InputCell(column, 0, beyond);
                ADD_FAILURE() << grid << " took " << beyond;
            } catch (const Exception& error) {
                EXPECT_EQ(std::string(error.what()), Message{14935}.Format(beyond).Text().toStdString()) << grid;
            }
            EXPECT_EQ(Cells(grid, 0).mid(column, 2).join('|').toStdString(), kept) << grid << " " << beyond;
            EXPECT_EQ(window->Find<TKovEdit>(SonucOdenecek)->Text().toStdString(), payable.toStdString()) << grid;
        }
        view.InputCell(column, 0, "2147483647");
        EXPECT_EQ(Cells(grid, 0).value(column), "2147483647") << grid;
    }
}

TEST_F(PosetWindow, TheResultsAreBoldLabelsThatStayDarkBesideFiguresThatAreNeverTyped)
{
    int lines = 0;
    for (const FieldRow& field : window->Descriptor()->fields) {
        if (field.section != SonucGrubu)
            continue;
        ++lines;
        const auto* label = window->Find<TLabel>("lbl" + field.control.mid(3));
        ASSERT_TRUE(label) << field.control.toStdString();
        EXPECT_EQ(label->Text(), field.caption.Text());
        EXPECT_TRUE(label->font().bold()) << field.control.toStdString();
        EXPECT_TRUE(label->isEnabled()) << field.control.toStdString();
        EXPECT_FALSE(window->Find<TKovEdit>(field.control)->isEnabled()) << field.control.toStdString();
    }
    EXPECT_EQ(lines, 15);
    EXPECT_TRUE(window->Find<TLabel>("lblUrunIlGekap")->font().bold());
}

TEST_F(PosetWindow, OneLineOwesEachVersionsRate)
{
    const std::tuple<const char*, const char*, const char*, const char*> cases[] = {
        {"7", "470 KR/KG", "4700", "4.700,00"},
        {"8", "670 KR/KG", "6700", "6.700,00"},
        {"9", "800 KR/KG", "8000", "8.000,00"},
    };
    for (const auto& [surum, rate, amount, payable] : cases) {
        Open(surum);
        Import(YurtIci, {{{"ExlYurIciUrePiy_1", "010"}, {"ExlYurIciUrePiy_4", 1000}}});
        EXPECT_EQ(Cells(YurtIci, 0).mid(2), QStringList({rate, "1000", amount})) << surum;
        EXPECT_EQ(window->Find<TKovEdit>(SonucOdenecek)->Text(), payable) << surum;
    }
}

/// A grid's statement fills it from its first row: fetching all values again takes the books as they stand, each
/// line once, two alike both kept.
TEST_F(PosetWindow, FetchingAllValuesAgainGivesTheStatementsRowsOnceAsTheBooksStand)
{
    Sql(SalesLinesUnderGridStatement(2, 10, YurtIci,
                                     "SELECT '005', '', TUTAR FROM TAVFIS WHERE HES_KOD = '600-01-001' ORDER BY SIRA"));
    FillAnsweringYes(*window, [] {});
    Sql("UPDATE TBLTAVFIS SET TUTAR = 12 WHERE SIRA = 2");
    FillAnsweringYes(*window, [] {});
    ASSERT_EQ(window->Grid(YurtIci)->View().RecordCount(), 2);
    EXPECT_EQ(Cells(YurtIci, 0), QStringList({"005", "", "170 TL/KG", "10", "1700"}));
    EXPECT_EQ(Cells(YurtIci, 1), QStringList({"005", "", "170 TL/KG", "12", "2040"}));
}

} // namespace
} // namespace tavelmor
