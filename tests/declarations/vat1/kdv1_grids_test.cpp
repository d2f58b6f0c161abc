#include "declarations/framework/grids/declaration_grid.h"
#include "declarations/framework/grids/grid_values.h"
#include "declarations/vat1/kdv1_engine.h"
#include "declarations/vat1/kdv1_versions.h"
#include "platform/table/table_view.h"
#include "platform/widgets/layout.h"
#include "support/printers.h"
#include "support/test_window.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace tavelmor {
namespace {

TEST(Kdv1Grids, AnAnnexOfThousandsOfRowsIsWorkedOutWellUnderASecond)
{
    const VersionDescriptor descriptor = Kdv1_37();
    TKDV1BeyannamesiEngine engine("000000000000001");
    TestWindow window;
    TableView& view = window.Add<TableView>("cxgrdtblvwKismiTevUygKap");
    Form{view}.AttachTo(window);
    DeclarationGrid grid(view, *descriptor.grids.Find("cxgrdtblvwKismiTevUygKap"),
                         GridServices{.Rehber = [&](const QString& name) { return engine.GetRehber(name); }});
    std::map<QString, Decimal> sums;
    int totals = 0;
    grid.OnSum += [&](const QString& target, Decimal sum) { sums[target] = sum; };
    grid.OnTotals += [&] { ++totals; };

    constexpr int kRows = 5000;
    const int code = grid.ColumnIndex("clKismiTevUygKapIslemtur");
    const int amount = grid.ColumnIndex("clKismiTevUygKapKDVHarTut");
    const int rate = grid.ColumnIndex("clKismiTevUygKapkdvOran");
    QElapsedTimer timer;
    timer.start();
    {
        const RecordChangeHold hold(view);
        for (int record = 0; record < kRows; ++record) {
            view.AppendRecord();
            SetGridValue(view, record, code, "602");
            SetGridValue(view, record, amount, Decimal(1000));
            SetGridValue(view, record, rate, "20");
            grid.ComputeRecord(record);
        }
    }
    const qint64 elapsed = timer.elapsed();
    EXPECT_LT(elapsed, 1000);
    RecordProperty("milliseconds", int(elapsed));
    // Each row: the VAT of 200, of which the kind's share of 9/10 is withheld; the sums come once.
    EXPECT_EQ(GetGridValue(view, kRows - 1, grid.ColumnIndex("clKismiTevUygKapTevOran")), Variant("9/10"));
    EXPECT_EQ(sums["txtKismiTevTutarToplami"], Decimal(1000 * kRows));
    EXPECT_EQ(sums["txtKismiTevKDVToplami"], Decimal(200 * kRows));
    EXPECT_EQ(sums["txtKismiTevTevkifatToplami"], Decimal(180 * kRows));
    EXPECT_EQ(totals, 1);
}

} // namespace
} // namespace tavelmor
