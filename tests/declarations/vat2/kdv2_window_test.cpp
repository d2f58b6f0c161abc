/*
 * Exercises the window of one stored KDV2 declaration from the outside: rows laid out as a
 * spreadsheet gives them are validated, then imported, and the tests read back statuses, messages,
 * cells and totals. Validation happens as a row is built, while the import takes a whole batch, so
 * a row can pass the first and still be refused by the second. Other tests type into cells, run
 * the fill with its questions answered, or send resize and wheel events. One check needs no window
 * and holds the sheet layouts against the descriptor of another version.
 */
#include "declarations/framework/declaration_factory.h"
#include "declarations/framework/grids/declaration_grid.h"
#include "declarations/framework/grids/grid_excel_import.h"
#include "declarations/framework/sheet_import.h"
#include "declarations/vat2/kdv2_form.h"
#include "declarations/vat2/kdv2_rows.h"
#include "platform/table/table_view.h"
#include "support/company_fixture.h"
#include "support/fill_questions.h"
#include "support/printers.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

namespace tavelmor {
namespace {

using namespace kdv2;

TEST(Kdv2Excel, EveryGridTakesASheetsRowsIntoColumnsItHas)
{
    ExpectSheetsFit(Kdv2ExcelGrids(), DeclarationVersion::Find(TBeyannameTipi::btKDV2, "15")->Descriptor(), true);
}

// Gives each test its own declaration and shown window, so rows imported by one test never reach
// the totals of another.
class Kdv2Window : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        // The number and the version are repeated in the calls below, where the number finds this
        // row and the version picks the descriptor; change them together. The period begins and
        // ends in May 2025.
        Sql(R"(INSERT INTO TBLBEYANNAME (BEYANNAMENO, BEYANNAMETIPI, SURUM, BAS_YIL, BAS_AY, BIT_YIL, BIT_AY,
                                        VERGIDAIRENO, DURUM)
               VALUES ('000000000000001', 1, '16', 2025, 5, 2025, 5, '034251', 0))");
        window =
            std::make_unique<TFrmBeyannameKDV2>(ProgramContext{}, TBeyannameBaseData::Read("000000000000001"),
                                                DeclarationVersion::Find(TBeyannameTipi::btKDV2, "16")->Descriptor());
        window->Show();
    }

    // Lays the values out by the grid's sheet fields, not its columns, and validates the row at
    // once. The caller therefore gets a row whose status is already set: dsInitial if nothing was
    // found wrong, dsFail with a message otherwise. Nothing is in the grid until RunDataImport.
    std::unique_ptr<TBaseExcel> Row(const QString& grid, const std::map<QString, Variant>& values)
    {
        std::unique_ptr<TBaseExcel> row = LayoutRow(*window->ExcelLayout(grid), values);
        window->DataImportValidation(*row);
        return row;
    }

    // Destroyed with the fixture object, so after TearDown has run but before the base class's own
    // members go.
    std::unique_ptr<TFrmBeyannameKDV2> window;
};

TEST_F(Kdv2Window, ASellerNeedsExactlyOneIdentityNumberAndItsRowsKeepTheirWithheldVat)
{
    ImportRows rows;
    rows.push_back(Row(Kesinti, {{"ExlKesSoyadi", "ABC LTD"},
                                 {"ExlKesVKNo", "9876543210"},
                                 {"ExlKesVTMatrah", 1000},
                                 {"ExlKesTevkifKdvTut", 180},
                                 {"ExlKesOdemeTuru", "102"}}));
    EXPECT_EQ(rows.back()->Status(), dsInitial);
    // Both numbers at once fail in validation, before any import.
    rows.push_back(Row(Kesinti, {{"ExlKesTcNo", "12345678901"}, {"ExlKesVKNo", "9876543210"}}));
    EXPECT_EQ(rows.back()->Status(), dsFail);
    EXPECT_EQ(rows.back()->StatusMessage,
              "Alıcının TCKN ve VKN alanları aynı anda girilemez. Sadece biri girilmelidir.");
    // The failed row is passed along on purpose: the single record expected below shows that the
    // import leaves it out.
    window->RunDataImport(rows);
    const TableView& sellers = window->Grid(Kesinti)->View();
    ASSERT_EQ(sellers.RecordCount(), 1);
    // The sheet names no rate, so the withheld VAT stays as the sheet gives it, and the totals follow.
    EXPECT_EQ(sellers.ValueAt(KesTevkifKdvTut, 0), Variant(Decimal(180)));
    EXPECT_EQ(window->Find<TKovEdit>(GenelUygTevkif)->Text(), "180,00");

    // Its operation, picked before its rate, gives the share and leaves the withheld VAT as long as there is no rate
    // to work it out from; the rate then does, and emptying the rate again takes it away.
    TableView& grid = window->Grid(Kesinti)->View();
    grid.InputCell(KesIslemTuru, 0, "203");
    EXPECT_EQ(grid.TextAt(KesTevOran, 0), "7/10");
    EXPECT_EQ(grid.TextAt(KesTevkifKdvTut, 0), "180,00");
    EXPECT_EQ(window->Find<TKovEdit>(GenelUygTevkif)->Text(), "180,00");
    // Now there is a rate to work from: 1000 at 20 percent is 200, and 7/10 of that is 140, which
    // replaces the sheet's 180.
    grid.InputCell(KesKdvOran, 0, "20");
    EXPECT_EQ(grid.TextAt(KesTevkifKdvTut, 0), "140,00");
    // An empty rate empties the cell instead of bringing back the sheet's 180, and the total falls
    // to zero.
    grid.InputCell(KesKdvOran, 0, "");
    EXPECT_EQ(grid.TextAt(KesTevkifKdvTut, 0), "");
    EXPECT_EQ(window->Find<TKovEdit>(GenelUygTevkif)->Text(), "0,00");
}

/// The file's checks ask only that the annex's seller be given, so the sheet's texts are refused where typing refuses
/// them, in its words; so are the sellers' names.
TEST_F(Kdv2Window, TheSheetsNamesAndIdentityNumbersAreRefusedWhereTypingRefusesThem)
{
    // A row that the import accepts as it stands, so that a refusal below can come only from the
    // one field that a case changes.
    const std::map<QString, Variant> document = {{"ExlIBTTUKVkn", "1111111111"},
                                                 {"ExlIBTTUKUnvan", "SATICI LTD"},
                                                 {"ExlIBTTUKFatBelgeTar", QDate(2025, 5, 6)},
                                                 {"ExlIBTTUKFatBelgeSiraNo", "12"},
                                                 {"ExlIBTTUKIslemTur", "304"},
                                                 {"ExlIBTTUKIslemTut", 1000},
                                                 {"ExlIBTTUKKdvOran", 20},
                                                 {"ExlIBTTUKVergi", 200}};
    // Forty characters, ten beyond the limit that the message names.
    const QString name40 = "ÜÇÜNCÜ TİCARET VE SANAYİ LİMİTED ŞİRKETİ";
    // An empty `refused` marks a text that must be imported. The accepted identity number joins
    // the tax number already in the row: this annex takes both, where the Kesinti sheet refuses
    // the pair.
    const struct {
        QString grid;
        QString field;
        QString text;
        QString refused;
    } cases[] = {
        {IBTTUK, "ExlIBTTUKTcNo", "ABC",
         "Satıcının T.C. Kimlik Numarası alanına \"ABC\" değeri girilemez. Bu kolonun istediği biçimde yazın."},
        {IBTTUK, "ExlIBTTUKTcNo", "1234567890",
         "Satıcının T.C. Kimlik Numarası alanına \"1234567890\" değeri girilemez. Bu kolonun istediği biçimde "
         "yazın."},
        {IBTTUK, "ExlIBTTUKVkn", "123",
         "Satıcının Vergi Kimlik Numarası alanına \"123\" değeri girilemez. Bu kolonun istediği biçimde yazın."},
        {IBTTUK, "ExlIBTTUKUnvan", name40,
         "Satıcının Adı/Soyadı Unvanı alanına \"" + name40 + "\" değeri girilemez. En çok 30 karakter yazılabilir."},
        {Kesinti, "ExlKesSoyadi", name40,
         "Soyadı(Unvanı) alanına \"" + name40 + "\" değeri girilemez. En çok 30 karakter yazılabilir."},
        {IBTTUK, "ExlIBTTUKTcNo", "12345678901", {}},
        {Kesinti, "ExlKesSoyadi", "ABC LTD", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(qPrintable(c.field + " " + c.text));
        std::map<QString, Variant> values = document;
        // The other grid has its own sheet fields, so its row replaces the annex's entirely.
        if (c.grid == Kesinti)
            values = {{"ExlKesVKNo", "9876543210"}, {"ExlKesVTMatrah", 1000}, {"ExlKesOdemeTuru", "102"}};
        values[c.field] = c.text;
        ImportRows rows;
        rows.push_back(Row(c.grid, values));
        // Validation lets even the bad texts through; the refusal has to come from the import.
        ASSERT_EQ(rows.back()->Status(), dsInitial);
        const TableView& grid = window->Grid(c.grid)->View();
        // All cases share one window and accepted rows stay in it, so only the growth in records
        // is compared.
        const int before = grid.RecordCount();
        window->RunDataImport(rows);
        EXPECT_EQ(rows.back()->Status(), c.refused.isEmpty() ? dsImportSuccess : dsImportFail);
        if (!c.refused.isEmpty())
            EXPECT_EQ(rows.back()->StatusMessage, c.refused);
        EXPECT_EQ(grid.RecordCount(), before + (c.refused.isEmpty() ? 1 : 0));
    }
}

/// The tables' sums leave an amount below zero out, while the file would list its row: a sheet's base or tax below zero
/// is refused where typing it is, in its words, and the import stops there; the rows before it stand, and the totals
/// are theirs.
TEST_F(Kdv2Window, ASheetsAmountBelowZeroIsRefusedAsTypingRefusesIt)
{
    // The tax is 20 percent of the base in each row, leaving the sign as the only thing wrong with
    // the second.
    const auto operation = [this](int base, int tax) {
        return Row(TTU, {{"ExlTTUIslemTuru", "101"},
                         {"ExlTTUMatrah", Decimal(base)},
                         {"ExlTTUOran", "20"},
                         {"ExlTTUVergi", Decimal(tax)}});
    };
    ImportRows rows;
    rows.push_back(operation(1000, 200));
    rows.push_back(operation(-500, -100));
    rows.push_back(operation(300, 60));
    window->RunDataImport(rows);
    EXPECT_EQ(rows[0]->Status(), dsImportSuccess);
    EXPECT_EQ(rows[1]->Status(), dsImportFail);
    // Base and tax are both below zero, yet the message tells of the base alone.
    EXPECT_EQ(rows[1]->StatusMessage, "Matrah alanına \"-500\" değeri girilemez. Bu kolonun istediği biçimde yazın.");
    // Still dsInitial: the import never came to this row, though it is good.
    EXPECT_EQ(rows[2]->Status(), dsInitial);
    const TableView& operations = window->Grid(TTU)->View();
    ASSERT_EQ(operations.RecordCount(), 1);
    EXPECT_EQ(operations.ValueAt(TTUVergi, 0), Variant(Decimal(200)));
    // Only the first row counts: the tax of all three would sum to 160, and skipping just the
    // negative one would give 260.
    EXPECT_EQ(window->Find<TKovEdit>(TTUToplamVergi)->Text(), "200,00");
}

/// "Tüm Verileri Getir" asks whether the sellers come from the invoices before it reads anything: a definition made
/// while the question stands is read, and the question is not asked again at the sellers' turn.
TEST_F(Kdv2Window, TheFillAsksForTheSellersInvoicesBeforeItReads)
{
    Sql("INSERT INTO TBLAFATUPRM (SUBE_KODU, FAT_ALTM2_TANIM, TEVKIFATORANIPAY, TEVKIFATORANIPAYDA)"
        " VALUES (0, 'TEVKİFAT', 9, 10)");
    const QList<Notice> notices = FillAnsweringYes(*window, [this] {
        Sql("INSERT INTO TBLBEYANNAMEPRMTANIM (BEYANNAMENO, ALANADI, TANIMTIPI, DEGER)"
            " VALUES ('000000000000001', 'txtBynDuzSoyadi', 0, 'YILMAZ')");
    });
    // Asking again at the sellers' turn would add a third notice.
    ASSERT_EQ(notices.size(), 2);
    EXPECT_TRUE(notices[0].Holds(Message{10645}));
    // The period has no invoice with a withholding.
    EXPECT_TRUE(notices[1].Holds(Message{11778}));
    EXPECT_EQ(window->FindComponent("txtBynDuzSoyadi")->Text(), "YILMAZ");
}

TEST_F(Kdv2Window, APartialWithholdingTakesTheSheetsShareAndTax)
{
    ImportRows rows;
    // The sheet's tax agrees with its share: 1000 at 20 percent is 200, and 7/10 of it is 140.
    rows.push_back(Row(KTU, {{"ExlKTUIslemTuru", "203"},
                             {"ExlKTUMatrah", 1000},
                             {"ExlKTUOran", 20},
                             {"ExlKTUTevOran", "7/10"},
                             {"ExlKTUVergi", 140}}));
    window->RunDataImport(rows);
    EXPECT_EQ(window->Find<TKovEdit>(KTUTopVergi)->Text(), "140,00");
    EXPECT_EQ(window->Find<TKovEdit>(VBOdenGerekKdv)->Text(), "140,00");
}

TEST_F(Kdv2Window, TheTaxNoteScrollsByTheWheelOverItsGridsAndTheSellersTakeTheirWidthOnAResize)
{
    // The low height makes the page overflow, without which there would be nothing to scroll.
    window->resize(1200, 420);
    window->pgcBeyanname.SetActivePage(*window->Find<TTabSheet>(VergiBildirimiSayfasi));
    // Lets the pending resize and layout take effect before the scroll range and column widths are
    // read.
    QApplication::processEvents();
    TableView& grid = *window->Find<TableView>(KTU);
    QWidget* page = grid.parentWidget();
    // Climbs from the grid to the nearest scroll area around it, ending at null if there is none.
    while (page && !qobject_cast<QScrollArea*>(page))
        page = page->parentWidget();
    ASSERT_NE(page, nullptr);
    QScrollBar& bar = *qobject_cast<QScrollArea*>(page)->verticalScrollBar();
    ASSERT_GT(bar.maximum(), 0);
    bar.setValue(0);
    // The wheel goes to a widget inside the grid when it has one, as it would under a real
    // pointer, so the event has to find its way out to the page.
    QWidget& target = *grid.findChildren<QWidget*>().value(0, &grid);
    // An angle of -120 is one notch of a common wheel, turned towards the user.
    QWheelEvent down(QPointF(5, 5), target.mapToGlobal(QPointF(5, 5)), {}, QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&target, &down);
    EXPECT_GT(bar.value(), 0);

    const TableView& sellers = *window->Find<TableView>(Kesinti);
    EXPECT_EQ(sellers.ColumnWidth(0), 300);
    EXPECT_EQ(sellers.ColumnWidth(sellers.ColumnCount() - 1), 300);
}

} // namespace
} // namespace tavelmor
