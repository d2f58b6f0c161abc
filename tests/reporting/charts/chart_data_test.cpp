#include "platform/decimal.h"
#include "reporting/charts/chart_caller.h"
#include "reporting/charts/chart_data.h"
#include "support/dialog_script.h"
#include "support/sum_chain.h"
#include "ui/controls/combo_box.h"
#include "ui/grid/string_grid.h"
#include "ui/workbook/workbook.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChartView>
#include <QElapsedTimer>
#include <QLineSeries>
#include <QPieSeries>
#include <QSet>

namespace tavelmor {
namespace {

/// A report's sheet: a title line, headings, two accounts, a total without a label, and a line of text.
void WriteReport(Worksheet& sheet)
{
    sheet.SetTextRC(1, 1, "Mizan");
    sheet.SetTextRC(3, 1, "Hesap Kodu");
    sheet.SetTextRC(3, 2, "Hesap Adı");
    sheet.SetTextRC(3, 3, "Borç");
    sheet.SetTextRC(3, 4, "Alacak");
    sheet.SetTextRC(4, 1, "100");
    sheet.SetTextRC(4, 2, "Kasa");
    sheet.SetNumberRC(4, 3, Decimal(700));
    sheet.SetTextRC(5, 1, "120");
    sheet.SetTextRC(5, 2, "Alıcılar");
    sheet.SetNumberRC(5, 3, *Decimal::Parse("600.5"));
    sheet.SetNumberRC(5, 4, Decimal(700));
    sheet.SetNumberRC(6, 3, *Decimal::Parse("1300.5"));
    sheet.SetNumberRC(6, 4, Decimal(700));
    sheet.SetTextRC(7, 3, "Bakiye");
    sheet.SetNumberRC(7, 4, *Decimal::Parse("600.5"));
}

TEST(ChartData, TakesAccountsAsCategoriesAndFigureColumnsAsSeries)
{
    TRaporBook book;
    WriteReport(book.Sheet());
    const ChartData whole = ChartDataOf(book.Sheet());
    EXPECT_EQ(whole.categories, QStringList({"100 Kasa", "120 Alıcılar"}));
    ASSERT_EQ(whole.series.size(), 2u);
    EXPECT_EQ(whole.series[0].name, "Borç");
    EXPECT_EQ(whole.series[0].values, std::vector<double>({700, 600.5}));
    EXPECT_EQ(whole.series[1].name, "Alacak");
    EXPECT_EQ(whole.series[1].values, std::vector<double>({0, 700}));

    // A selection is charted alone; one cell stands for the whole sheet.
    const ChartData selected = ChartDataOf(book.Sheet(), {.Row1 = 4, .Col1 = 2, .Row2 = 5, .Col2 = 3});
    EXPECT_EQ(selected.categories, QStringList({"Kasa", "Alıcılar"}));
    ASSERT_EQ(selected.series.size(), 1u);
    EXPECT_EQ(selected.series[0].name, "Seri 1");
    EXPECT_EQ(ChartDataOf(book.Sheet(), CellRange::Cell(4, 3)).categories, whole.categories);

    // Nothing to draw from texts alone.
    EXPECT_TRUE(ChartDataOf(book.Sheet(), {.Row1 = 1, .Col1 = 1, .Row2 = 3, .Col2 = 4}).IsEmpty());
}

TEST(ChartData, AFormulaIsAFigureWhereTheSheetShowsItsValue)
{
    // A sum typed in small letters shows its value, and is drawn as one; any other formula shows its text, and names.
    TRaporBook book;
    Worksheet& sheet = book.Sheet();
    WriteReport(sheet);
    sheet.SetTextRC(3, 5, "Toplam");
    sheet.SetFormulaRC(4, 5, "=sum(c4:d4)");
    sheet.SetFormulaRC(5, 5, "=sum(c5:d5)");
    sheet.SetFormulaRC(5, 6, "=SUM(C5;D5)");
    const ChartData chart = ChartDataOf(sheet, {.Row1 = 3, .Col1 = 1, .Row2 = 5, .Col2 = 6});
    EXPECT_EQ(chart.categories, QStringList({"100 Kasa", "120 Alıcılar =SUM(C5;D5)"}));
    ASSERT_EQ(chart.series.size(), 3u);
    EXPECT_EQ(chart.series[2].name, "Toplam");
    EXPECT_EQ(chart.series[2].values, std::vector<double>({700, 1300.5}));
}

// Each sum of a long chain is worked out once for the chart, where the chart of a column of fifty thousand sums, each
// of the one above, took an hour.
TEST(ChartData, ALongChainOfSumsIsChartedInTimeThatGrowsWithIt)
{
    TRaporBook book;
    Worksheet& sheet = book.Sheet();
    constexpr int kRows = 50'000;
    WriteChainOfSumsFromOne(sheet, 1, kRows - 1);
    QElapsedTimer timer;
    timer.start();
    const ChartData chart = ChartDataOf(sheet);
    EXPECT_LT(timer.elapsed(), 30'000);
    ASSERT_EQ(chart.series.size(), 2u);
    EXPECT_EQ(chart.series[0].values.back(), 1 + 2 * (kRows - 2));
}

TEST(ChartData, ReadsCopiedCellsAsTheScreenShowsThem)
{
    TRaporBook book;
    // A date that no calendar holds is no number of its digits, nor is a number whose point stands between no
    // thousands, as a workbook of another language copies 1234.5: each stays the text copied, and its row draws
    // nothing.
    ReadTabbedText("Ay\tTutar\r\nOcak\t1.234,50\r\nŞubat\t-20\n31.12.2024\t5\nMart\t31.02.2025\nNisan\t1234.5",
                   book.Sheet());
    const ChartData chart = ChartDataOf(book.Sheet());
    EXPECT_EQ(chart.categories, QStringList({"Ocak", "Şubat", "31.12.2024"}));
    ASSERT_EQ(chart.series.size(), 1u);
    EXPECT_EQ(chart.series[0].name, "Tutar");
    EXPECT_EQ(chart.series[0].values, std::vector<double>({1234.5, -20, 5}));
    EXPECT_EQ(book.Sheet().KindRC(4, 1), CellKind::Date);
    EXPECT_EQ(book.Sheet().KindRC(5, 2), CellKind::Text);
    EXPECT_EQ(book.Sheet().TextRC(5, 2), "31.02.2025");
    EXPECT_EQ(book.Sheet().KindRC(6, 2), CellKind::Text);
}

TEST(ChartData, AGridIsChartedByItsShownRows)
{
    TStrGrid grid;
    grid.SetColumns({{"AY", "Ay"}, {"TUTAR", "Tutar", ndstTutar}});
    grid.SetCells("AY", 1, "Ocak");
    grid.SetCells("TUTAR", 1, Decimal(250));
    grid.AddNewLine();
    grid.SetCells("AY", 2, "Şubat");
    grid.SetCells("TUTAR", 2, Decimal(400));
    int bars = 0;
    InNextDialog([&](TBasisKovForm& window) {
        auto* view = window.findChild<QChartView*>();
        ASSERT_TRUE(view);
        const auto series = view->chart()->series();
        ASSERT_EQ(series.size(), 1);
        bars = static_cast<QBarSeries*>(series.front())->barSets().front()->count();
    });
    EXPECT_TRUE(ChartDLLCaller::LoadChartFunction(grid));
    EXPECT_EQ(bars, 2);
}

// Rows of one name, as an extract's lines of one description, each keep their figure under that name, in columns and in
// lines alike, where the axis kept the name once and the later rows' figures were drawn under none.
TEST(ChartData, RowsOfOneNameEachKeepTheirFigures)
{
    TStrGrid grid;
    grid.SetColumns({{"ACIKLAMA", "Açıklama"}, {"TUTAR", "Tutar", ndstTutar}});
    const std::pair<const char*, int> rows[] = {{"Kira", 250}, {"Kira", 400}, {"Su", 50}};
    for (int row = 1; row <= 3; ++row) {
        if (row > 1)
            grid.AddNewLine();
        grid.SetCells("ACIKLAMA", row, rows[row - 1].first);
        grid.SetCells("TUTAR", row, Decimal(rows[row - 1].second));
    }
    QList<QStringList> names;
    QList<QAbstractSeries::SeriesType> kinds;
    InNextDialog([&](TBasisKovForm& window) {
        auto* view = window.findChild<QChartView*>();
        ASSERT_TRUE(view);
        for (const char* kind : {"Sütun", "Çizgi"}) {
            window.findChild<TKovComboBox*>("GrafikTipi")->Input(kind);
            kinds << view->chart()->series().front()->type();
            const auto axes = view->chart()->axes(Qt::Horizontal);
            ASSERT_FALSE(axes.isEmpty());
            QStringList shown = static_cast<QBarCategoryAxis*>(axes.front())->categories();
            for (QString& name : shown)
                name.remove(QChar(0x200B));
            names << shown;
        }
    });
    EXPECT_TRUE(ChartDLLCaller::LoadChartFunction(grid));
    EXPECT_EQ(kinds, QList({QAbstractSeries::SeriesTypeBar, QAbstractSeries::SeriesTypeLine}));
    EXPECT_EQ(names, QList<QStringList>(2, {"Kira", "Kira", "Su"}));
}

// An area stands between its figures and zero, where it reached down to the axis' end: a series of zeros then covered
// the figures below zero of all the others.
TEST(ChartData, AnAreaStandsBetweenItsFiguresAndZero)
{
    TStrGrid grid;
    grid.SetColumns({{"AY", "Ay"}, {"BAKIYE", "Bakiye", ndstTutar}, {"MIKTAR", "Miktar", ndstTutar}});
    grid.SetCells("AY", 1, "Mart");
    grid.SetCells("BAKIYE", 1, Decimal(-1250));
    grid.SetCells("MIKTAR", 1, Decimal(0));
    grid.AddNewLine();
    grid.SetCells("AY", 2, "Mayıs");
    grid.SetCells("BAKIYE", 2, Decimal(40));
    grid.SetCells("MIKTAR", 2, Decimal(0));
    QList<QList<QPointF>> bounds;
    InNextDialog([&](TBasisKovForm& window) {
        window.findChild<TKovComboBox*>("GrafikTipi")->Input("Alan");
        for (QAbstractSeries* series : window.findChild<QChartView*>()->chart()->series()) {
            auto* area = qobject_cast<QAreaSeries*>(series);
            ASSERT_TRUE(area);
            bounds << (area->lowerSeries() ? area->lowerSeries()->points() : QList<QPointF>());
        }
    });
    EXPECT_TRUE(ChartDLLCaller::LoadChartFunction(grid));
    EXPECT_EQ(bounds, QList<QList<QPointF>>(2, {{0, 0}, {1, 0}}));
}

// Each of many series has a colour of its own, in columns, lines and areas alike, where the sixth took the first's
// again and no legend told them apart, as the ten columns of an account's months.
TEST(ChartData, EachOfManySeriesHasItsOwnColour)
{
    TStrGrid grid;
    std::vector<TableColumn> columns = {{"AY", "Ay"}};
    for (int at = 1; at <= 12; ++at)
        columns.push_back({QString("S%1").arg(at), QString("Seri %1").arg(at), ndstTutar});
    grid.SetColumns(columns);
    grid.SetCells("AY", 1, "Ocak");
    for (int at = 1; at <= 12; ++at)
        grid.SetCells(QString("S%1").arg(at), 1, Decimal(at * 10));
    QList<int> colours;
    InNextDialog([&](TBasisKovForm& window) {
        for (const char* kind : {"Sütun", "Çizgi", "Alan"}) {
            window.findChild<TKovComboBox*>("GrafikTipi")->Input(kind);
            QSet<QRgb> distinct;
            for (QAbstractSeries* series : window.findChild<QChartView*>()->chart()->series()) {
                if (auto* bars = qobject_cast<QAbstractBarSeries*>(series))
                    for (QBarSet* set : bars->barSets())
                        distinct << set->color().rgb();
                else if (auto* line = qobject_cast<QLineSeries*>(series))
                    distinct << line->color().rgb();
                else if (auto* area = qobject_cast<QAreaSeries*>(series))
                    distinct << area->color().rgb();
            }
            colours << int(distinct.size());
        }
    });
    EXPECT_TRUE(ChartDLLCaller::LoadChartFunction(grid));
    EXPECT_EQ(colours, QList({12, 12, 12}));
}

// A pie leaves out the rows that add up others, as the "Toplam" of an account's months or a group's total, which were
// slices as large as all they add up and halved every share; a row of another name, or one named so that adds up
// nothing, keeps its slice.
TEST(ChartData, APieLeavesOutTheTotalsOfItsRows)
{
    using Rows = std::vector<std::pair<QString, int>>;
    const std::pair<Rows, std::vector<qreal>> cases[] = {
        {{{"Ocak", 0}, {"Mart", 1250}, {"Nisan", 400}, {"Toplam", 1650}}, {1250, 400}},
        {{{"Kira", 100}, {"Kira Toplamı", 100}, {"Su", 50}, {"SU TOPLAMI", 50}, {"Genel Toplam", 150}}, {100, 50}},
        {{{"Kasa", 30}, {"Banka", 30}, {"Alıcılar", 60}, {"Toplam Kalite", 45}}, {30, 30, 60, 45}},
    };
    for (const auto& [rows, wanted] : cases) {
        TStrGrid grid;
        grid.SetColumns({{"AD", "Ad"}, {"TUTAR", "Tutar", ndstTutar}});
        for (int row = 1; row <= int(rows.size()); ++row) {
            if (row > 1)
                grid.AddNewLine();
            grid.SetCells("AD", row, rows[row - 1].first);
            grid.SetCells("TUTAR", row, Decimal(rows[row - 1].second));
        }
        std::vector<qreal> slices;
        InNextDialog([&slices](TBasisKovForm& window) {
            window.findChild<TKovComboBox*>("GrafikTipi")->Input("Pasta");
            auto* pie = qobject_cast<QPieSeries*>(window.findChild<QChartView*>()->chart()->series().value(0));
            ASSERT_TRUE(pie);
            for (const QPieSlice* slice : pie->slices())
                slices.push_back(slice->value());
        });
        EXPECT_TRUE(ChartDLLCaller::LoadChartFunction(grid));
        EXPECT_EQ(slices, wanted) << rows.back().first.toStdString();
    }
}

} // namespace
} // namespace tavelmor
