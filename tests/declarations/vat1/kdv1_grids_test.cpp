/*
 * Runs the window's grids without the full form: rows are typed or imported from a sheet, the
 * grid's rules fill the derived cells, and the column sums arrive through events. An imported row
 * is built from field names and values, may be checked by ValidateKdv1ExcelRow, and is written by
 * WriteKdv1ExcelRow, which throws when a cell is refused. WithholdingAnnex bundles the view, grid,
 * import entry and collected sums that most of the tests share. Bulk writes stand inside a
 * RecordChangeHold, and the sums are read after it has ended.
 */
#include "declarations/framework/declaration_factory.h"
#include "declarations/framework/grids/declaration_grid.h"
#include "declarations/framework/grids/grid_values.h"
#include "declarations/framework/sheet_import.h"
#include "declarations/vat1/kdv1_engine.h"
#include "declarations/vat1/kdv1_excel_import.h"
#include "declarations/vat1/kdv1_versions.h"
#include "platform/table/table_view.h"
#include "platform/widgets/layout.h"
#include "support/cpu_timer.h"
#include "support/printers.h"
#include "support/test_window.h"

#include <gtest/gtest.h>

namespace tavelmor {
namespace {

// The limit guards against work that grows faster than the row count, such as summing the whole
// grid again for each row added.
TEST(Kdv1Grids, AnAnnexOfThousandsOfRowsIsWorkedOutWellUnderASecond)
{
    const VersionDescriptor descriptor = Kdv1_37();
    TKDV1BeyannamesiEngine engine("000000000000001");
    TestWindow window;
    TableView& view = window.Add<TableView>("cxgrdtblvwKismiTevUygKap");
    Form{view}.AttachTo(window);
    // The callback holds the engine by reference, so the engine is declared before the grid and
    // outlives it.
    DeclarationGrid grid(view, *descriptor.grids.Find("cxgrdtblvwKismiTevUygKap"),
                         GridServices{.Rehber = [&](const QString& name) { return engine.GetRehber(name); }});
    std::map<QString, Decimal> sums;
    int totals = 0;
    // Keeps the latest sum per target field; totals counts the separate signal, which shows how
    // many times summing took place.
    grid.OnSum += [&](const QString& target, Decimal sum) { sums[target] = sum; };
    grid.OnTotals += [&] { ++totals; };

    constexpr int kRows = 5000;
    const int code = grid.ColumnIndex("clKismiTevUygKapIslemtur");
    const int amount = grid.ColumnIndex("clKismiTevUygKapKDVHarTut");
    const int rate = grid.ColumnIndex("clKismiTevUygKapkdvOran");
    // Measures the processor time of this thread instead of elapsed clock time, so a busy machine
    // does not fail the test.
    const ThreadCpuTimer timer;
    {
        // Holds back the summing while rows are added. The inner block ends before the timer is
        // read, so the work done on release is part of the measured time.
        const RecordChangeHold hold(view);
        for (int record = 0; record < kRows; ++record) {
            view.AppendRecord();
            SetGridValue(view, record, code, "602");
            SetGridValue(view, record, amount, Decimal(1000));
            SetGridValue(view, record, rate, "20");
            // Comes after the three cells are set, because the ratio, the VAT and the withheld
            // part are derived from them.
            grid.ComputeRecord(record);
        }
    }
    const qint64 elapsed = timer.Elapsed();
    EXPECT_LT(elapsed, 1000);
    // Puts the measured time into the test report, also when the limit is kept.
    RecordProperty("milliseconds", int(elapsed));
    // Each row: the VAT of 200, of which the kind's share of 9/10 is withheld; the sums come once.
    EXPECT_EQ(GetGridValue(view, kRows - 1, grid.ColumnIndex("clKismiTevUygKapTevOran")), Variant("9/10"));
    // For 5,000 rows the sums are 5,000,000 of base, 1,000,000 of VAT (20 % of 1,000 is 200 a row)
    // and 900,000 withheld (9/10 of 200 is 180 a row).
    EXPECT_EQ(sums["txtKismiTevTutarToplami"], Decimal(1000 * kRows));
    EXPECT_EQ(sums["txtKismiTevKDVToplami"], Decimal(200 * kRows));
    EXPECT_EQ(sums["txtKismiTevTevkifatToplami"], Decimal(180 * kRows));
    // More than one signal would mean that the hold did not gather the changes.
    EXPECT_EQ(totals, 1);
}

/// A grid of version 37 over a view of its own, as the window has it; by default the annex of partial withholding.
struct WithholdingAnnex {
    // The name has to be a grid of version 37 that also has an import entry, since both lookups
    // are dereferenced unchecked. The callbacks capture this, so an annex must stay where it was
    // constructed and not be copied or moved.
    explicit WithholdingAnnex(const QString& name = "cxgrdtblvwKismiTevUygKap")
        : view(window.Add<TableView>(name)),
          grid(view, *descriptor.grids.Find(name),
               GridServices{.Rehber = [this](const QString& name) { return engine.GetRehber(name); }}),
          entry(*FindKdv1ExcelGrid(name))
    {
        // Handlers are attached in the body, when sums and totals, declared after the grid,
        // already exist.
        Form{view}.AttachTo(window);
        grid.OnSum += [this](const QString& target, Decimal sum) { sums[target] = sum; };
        grid.OnTotals += [this] { ++totals; };
    }

    /// A sheet's row, by the fields' names.
    std::unique_ptr<TBaseExcel> Row(const std::map<QString, Variant>& values) { return LayoutRow(*layout, values); }

    // Members are initialised in the order of declaration, whatever the constructor's list says.
    // The descriptor, engine and window must stay above the view and grid that use them, and the
    // layout below the entry and grid it is built from.
    const VersionDescriptor descriptor = Kdv1_37();
    TKDV1BeyannamesiEngine engine{"000000000000001"};
    TestWindow window;
    TableView& view;
    DeclarationGrid grid;
    const Kdv1ExcelGrid& entry;
    std::shared_ptr<ImportLayout> layout = Kdv1ExcelLayout(entry, grid);
    std::map<QString, Decimal> sums;
    int totals = 0;
};

// The check runs both ways: from the versions' grids to the import entries, and from the entries'
// fields back to the versions' columns.
TEST(Kdv1Grids, EveryGridOfTheWindowTakesASheetsRowsIntoColumnsItHas)
{
    // Every grid of every version but the 109 annex and the invoices taken out of the VAT carried forward, and each
    // field into a column that some version has.
    const QStringList without{"cxgrdtblvw109SifOdeKdv", "cxgrdtblvwOncDonDevKDVCikFatIliBil"};
    QList<VersionDescriptor> versions;
    // Gathers the descriptors of versions 37 to 45. Find is dereferenced at once, so each number
    // in the range has to be registered; a new version needs the upper bound raised.
    for (int surum = 37; surum <= 45; ++surum)
        versions << DeclarationVersion::Find(TBeyannameTipi::btKDV1, QString::number(surum))->Descriptor();
    for (const VersionDescriptor& descriptor : versions) {
        for (const GridRow& grid : descriptor.grids)
            EXPECT_EQ(FindKdv1ExcelGrid(grid.name) == nullptr, without.contains(grid.name))
                << descriptor.surum.toStdString() << " " << grid.name.toStdString();
    }
    for (const Kdv1ExcelGrid& entry : Kdv1ExcelGrids()) {
        // One version with the column is enough, because columns differ between versions. A
        // misspelt column name matches in none and is reported with its grid.
        for (const ExcelField& field : entry.fields)
            EXPECT_TRUE(std::ranges::any_of(versions,
                                            [&](const VersionDescriptor& descriptor) {
                                                // A version may lack the entry's grid altogether,
                                                // hence the null test before its columns are
                                                // searched.
                                                const GridRow* grid = descriptor.grids.Find(entry.grid);
                                                return grid && grid->columns.Find(field.column);
                                            }))
                << entry.grid.toStdString() << " " << field.column.toStdString();
    }
}

// Blanks are dropped before the length is checked, so "123 456 789 01" counts as 11 digits.
// Letters are dropped too, which leaves "ABCDEFGHIJK" empty and reported as missing instead of as
// too short.
TEST(Kdv1Grids, ASheetsRowIsCheckedAndWrittenWholeOrNotAtAll)
{
    WithholdingAnnex annex;
    // The buyer is one of the two identity numbers, of the right length; only digits count.
    const std::pair<std::map<QString, Variant>, QString> checks[] = {
        {{{"ExlKismiTevUygKaptcKimlikNo", "123 456 789 01"}}, ""},
        {{{"ExlKismiTevUygKapvergiNo", "1234567890"}}, ""},
        {{{"ExlKismiTevUygKaptcKimlikNo", "1234567890"}}, "Alıcının TCKN 11 haneli olmalıdır."},
        {{{"ExlKismiTevUygKaptcKimlikNo", "12345678901"}, {"ExlKismiTevUygKapvergiNo", "1234567890"}},
         "Alıcının TCKN ve VKN alanları aynı anda girilemez. Sadece biri girilmelidir."},
        {{{"ExlKismiTevUygKaptcKimlikNo", "ABCDEFGHIJK"}},
         "Alıcının TCKN veya VKN alanlarından en az biri girilmelidir."},
    };
    for (const auto& [values, reason] : checks) {
        std::unique_ptr<TBaseExcel> row = annex.Row(values);
        // The verdict is left on the row as status and message; nothing is thrown. A row that
        // passes keeps dsInitial.
        ValidateKdv1ExcelRow(annex.entry, annex.grid, dynamic_cast<Kdv1ExcelRow&>(*row));
        EXPECT_EQ(row->Status(), reason.isEmpty() ? dsInitial : dsFail) << reason.toStdString();
        if (!reason.isEmpty())
            EXPECT_EQ(row->StatusMessage, reason);
    }

    // The sheet's ratio stands over the one that the operation type proposes; a VAT rate that the list lacks is
    // refused after the cells before it were written, and leaves no record.
    const std::map<QString, Variant> good = {{"ExlKismiTevUygKapvergiNo", "1234567890"},
                                             {"ExlKismiTevUygKapIslemtur", "602"},
                                             {"ExlKismiTevUygKapKDVHaricTutar", Decimal(1000)},
                                             {"ExlKismiTevUygKapkdvOran", "20"},
                                             {"ExlKismiTevUygKapTevOran", "5/10"}};
    // Differs from the good row in the rate alone, so the refusal can have no other cause.
    std::map<QString, Variant> bad = good;
    bad["ExlKismiTevUygKapkdvOran"] = "7";
    {
        const RecordChangeHold hold(annex.view);
        // The row made by annex.Row is a temporary that lives to the end of the statement, long
        // enough for the call that refers to it.
        WriteKdv1ExcelRow(annex.entry, annex.grid, dynamic_cast<Kdv1ExcelRow&>(*annex.Row(good)));
        EXPECT_THROW(WriteKdv1ExcelRow(annex.entry, annex.grid, dynamic_cast<Kdv1ExcelRow&>(*annex.Row(bad))),
                     Exception);
    }
    // The good row remains and the half-written one has been taken back.
    ASSERT_EQ(annex.view.RecordCount(), 1);
    EXPECT_EQ(GetGridValue(annex.view, 0, annex.grid.ColumnIndex("clKismiTevUygKapTevOran")), Variant("5/10"));
    // The VAT is 20 % of 1,000, that is 200, and 5/10 of it is 100. The 9/10 that type 602
    // proposes would have given 180.
    EXPECT_EQ(annex.sums["txtKismiTevTevkifatToplami"], Decimal(100));
}

TEST(Kdv1Grids, ASheetsAmountBelowZeroIsRefusedAsTypingRefusesIt)
{
    // The grids' sums leave a cell below zero out, while the file would list it beside them: the row is refused in the
    // words that typing its amount gives, and leaves no record. Zero and an amount of more decimals than shown pass.
    struct Case {
        const char* grid;
        std::map<QString, Variant> values;
        QString refused;
    };
    const Case cases[] = {
        {"cxgrdtblvwTevUyglnmynIslmlr",
         {{"ExMatrah", Decimal(-1000)}, {"ExKdvOrani", Decimal(20)}},
         u"Matrah alanına \"-1000\" değeri girilemez. Bu kolonun istediği biçimde yazın."_qs},
        {"cxgrdtblvwIndirimler",
         {{"ExlIndrmlrIndirimTuru", "108"}, {"ExlIndrmlrVergi", -25.5_d}},
         u"Vergi alanına \"-25,5\" değeri girilemez. Bu kolonun istediği biçimde yazın."_qs},
        {"cxgrdtblvwTevUyglnmynIslmlr", {{"ExMatrah", Decimal(0)}, {"ExKdvOrani", Decimal(20)}}, ""},
        {"cxgrdtblvwIndirimler", {{"ExlIndrmlrIndirimTuru", "108"}, {"ExlIndrmlrVergi", 10.555_d}}, ""},
    };
    // Each case builds a new annex for its own grid, so the record counts start from 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refused.toStdString());
        WithholdingAnnex sheet(c.grid);
        std::unique_ptr<TBaseExcel> row = sheet.Row(c.values);
        if (c.refused.isEmpty()) {
            WriteKdv1ExcelRow(sheet.entry, sheet.grid, dynamic_cast<Kdv1ExcelRow&>(*row));
            EXPECT_EQ(sheet.view.RecordCount(), 1);
            continue;
        }
        // EXPECT_THROW could not compare the message, hence the explicit try. ADD_FAILURE reports
        // a missing refusal without leaving the test, and the record count below is still checked.
        try {
            WriteKdv1ExcelRow(sheet.entry, sheet.grid, dynamic_cast<Kdv1ExcelRow&>(*row));
            ADD_FAILURE() << "written";
        } catch (const Exception& refusal) {
            EXPECT_EQ(refusal.Message, c.refused);
        }
        EXPECT_EQ(sheet.view.RecordCount(), 0);
    }
}

TEST(Kdv1Grids, AnOperationTypeOutsideItsGridsListIsRefusedBeforeImport)
{
    // Each of the three grids checks its own list: a type of another grid's list is refused, an empty one passes.
    struct Case {
        const char* grid;
        const char* code;
        bool accepted;
    };
    // Code 602 is accepted for partial withholding and refused in the other two grids, which shows
    // that the lists are not pooled. Surrounding blanks do not count: " 602 " passes.
    const Case cases[] = {
        {"cxgrdtblvwDigerIslemler", "506", true},          {"cxgrdtblvwDigerIslemler", "", true},
        {"cxgrdtblvwDigerIslemler", "602", false},         {"cxgrdtblvwKismiTevUygIslmlr", "602", true},
        {"cxgrdtblvwKismiTevUygIslmlr", "802", false},     {"cxgrdtblvwIstBagTamTevUygIslmlr", "802", true},
        {"cxgrdtblvwIstBagTamTevUygIslmlr", "602", false}, {"cxgrdtblvwKismiTevUygIslmlr", " 602 ", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.grid) + " " + c.code);
        WithholdingAnnex sheet(c.grid);
        std::unique_ptr<TBaseExcel> row = sheet.Row({{"ExIslemTuru", QString(c.code)}, {"ExMatrah", Decimal(100)}});
        ValidateKdv1ExcelRow(sheet.entry, sheet.grid, dynamic_cast<Kdv1ExcelRow&>(*row));
        EXPECT_EQ(row->Status(), c.accepted ? dsInitial : dsFail);
        EXPECT_EQ(row->StatusMessage, c.accepted ? u"Aktarıma Hazır"_qs : u"Girilen kod listede bulunmuyor."_qs);
        // The code is written as it was checked.
        if (c.accepted && *c.code) {
            // An empty code is valid but leaves nothing to compare, so only the filled ones are
            // written and read back.
            WriteKdv1ExcelRow(sheet.entry, sheet.grid, dynamic_cast<Kdv1ExcelRow&>(*row));
            // Relies on the operation type being the first field in the entries of these three
            // grids. The cell has to hold the trimmed code, since the list knows no " 602 ".
            EXPECT_EQ(GetGridValue(sheet.view, 0, sheet.grid.ColumnIndex(sheet.entry.fields[0].column)),
                      Variant(QString(c.code).trimmed()));
        }
    }
}

// The sheet brings only the number of tickets. The share is filled in for each record, and the
// totals follow from it: 100 x 0.05 = 5 and 40 x 0.05 = 2.
TEST(Kdv1Grids, EveryImportedRowOfTheAirForceShareTakesTheShareOfATicket)
{
    // Its add-row button allows one row; a sheet may bring more, each with the share of 0.05 and its total.
    WithholdingAnnex share("cxgrdtblvwTurkHavaKuvGuc");
    {
        const RecordChangeHold hold(share.view);
        for (const int tickets : {100, 40})
            WriteKdv1ExcelRow(share.entry, share.grid,
                              dynamic_cast<Kdv1ExcelRow&>(*share.Row({{"ExlTurkHavaKuvGuctxtSatilanBilet", tickets}})));
    }
    // Stops here if a record is missing, because the lines below read records 0 and 1.
    ASSERT_EQ(share.view.RecordCount(), 2);
    const int pay = share.grid.ColumnIndex("clTurkHavaKuvGucBilBasPay");
    const int total = share.grid.ColumnIndex("clTurkHavaKuvGucTopPay");
    EXPECT_EQ(GetGridValue(share.view, 0, pay), Variant(0.05_d));
    EXPECT_EQ(GetGridValue(share.view, 1, pay), Variant(0.05_d));
    EXPECT_EQ(GetGridValue(share.view, 0, total), Variant(Decimal(5)));
    EXPECT_EQ(GetGridValue(share.view, 1, total), Variant(Decimal(2)));
}

TEST(Kdv1Grids, ThousandsOfImportedRowsRunTheirRulesOnceEachWellUnderASecond)
{
    WithholdingAnnex annex;
    constexpr int kRows = 3000;
    // The rows are built before the timer starts, so only writing them and the summing at the end
    // are measured.
    std::vector<std::unique_ptr<TBaseExcel>> rows;
    for (int index = 0; index < kRows; ++index) {
        rows.push_back(annex.Row({{"ExlKismiTevUygKapvergiNo", "1234567890"},
                                  {"ExlKismiTevUygKapIslemtur", "602"},
                                  {"ExlKismiTevUygKapKDVHaricTutar", Decimal(1000)},
                                  {"ExlKismiTevUygKapkdvOran", "20"},
                                  {"ExlKismiTevUygKapTevOran", "9/10"}}));
    }
    const ThreadCpuTimer timer;
    {
        const RecordChangeHold hold(annex.view);
        for (const auto& row : rows)
            WriteKdv1ExcelRow(annex.entry, annex.grid, dynamic_cast<Kdv1ExcelRow&>(*row));
    }
    const qint64 elapsed = timer.Elapsed();
    EXPECT_LT(elapsed, 1000);
    RecordProperty("milliseconds", int(elapsed));
    // For 3,000 rows that is 600,000 of VAT and 540,000 withheld.
    EXPECT_EQ(annex.sums["txtKismiTevKDVToplami"], Decimal(200 * kRows));
    EXPECT_EQ(annex.sums["txtKismiTevTevkifatToplami"], Decimal(180 * kRows));
    // The single signal comes from the release of the hold; writing a row must not bring sums of
    // its own while the hold lasts.
    EXPECT_EQ(annex.totals, 1);
}

} // namespace
} // namespace tavelmor
