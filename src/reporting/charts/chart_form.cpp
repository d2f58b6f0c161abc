#include "reporting/charts/chart_form.h"

#include "ui/controls/controls.h"
#include "ui/forms/kov_form.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QFontMetricsF>
#include <QHash>
#include <QHorizontalBarSeries>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPieSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tavelmor {

namespace {

enum class ChartKind { Columns, Bars, Lines, Areas, Pie };

/// Room that the axis keeps at both sides of a name beneath its figures: the margins of its text and the padding of
/// its label, with a little to spare for the rounding of the text's layout.
constexpr qreal kNamePadding = 24;

/// The names beneath the figures lie across where each fits in its share of the plot's width; where one does not, as
/// the months and the total of an account's totals in a window of the usual size, they all stand on end, for which
/// the axis takes room beneath the plot, rather than be cut short. The axis cuts a name across short to the plot's
/// width shared among one more than the names, so that is the share that a name has.
void FitNames(QChart& chart, QBarCategoryAxis& names)
{
    QObject::connect(&chart, &QChart::plotAreaChanged, &names, [&names](const QRectF& plot) {
        const QFontMetricsF metrics(names.labelsFont());
        qreal widest = 0;
        for (const QString& name : names.categories())
            widest = std::max(widest, metrics.horizontalAdvance(name));
        const qreal share = plot.width() / double(names.count() + 1);
        names.setLabelsAngle(widest + kNamePadding > share ? -90 : 0);
    });
}

/// The names beneath the figures, one for each: the axis keeps a name only once, so a name that repeats, as the same
/// text on two rows, would leave the later figures without one and move the names after it onto others. A repetition
/// is told apart by zero-width spaces, and reads the same.
QStringList AxisNames(const QStringList& names)
{
    QHash<QString, int> seen;
    QStringList unique;
    for (const QString& name : names)
        unique << name + QString(seen[name]++, QChar(0x200B));
    return unique;
}

/// The figures' axis from the lowest figure to the highest, and 0, in round steps whose labels tell them apart: with as
/// many decimals as a step below 1 needs. Figures that are all alike, as a year of empty months, still get an axis, and
/// the highest figure keeps room above it for its label, which a round figure at the axis' end would lose.
void ScaleFigures(QValueAxis& axis, const std::vector<ChartSeries>& data)
{
    double low = 0, high = 0;
    double top = -std::numeric_limits<double>::infinity();
    for (const ChartSeries& series : data) {
        for (const double value : series.values) {
            low = std::min(low, value);
            high = std::max(high, value);
            top = std::max(top, value);
        }
    }
    axis.setRange(low, high == low ? low + 1 : high);
    axis.applyNiceNumbers();
    const double step = (axis.max() - axis.min()) / std::max(1, axis.tickCount() - 1);
    if (axis.max() - top < step / 2) {
        axis.setMax(axis.max() + step);
        axis.setTickCount(axis.tickCount() + 1);
    }
    const int decimals = step < 1 ? int(std::ceil(-std::log10(step) - 1e-9)) : 0;
    axis.setLabelFormat(QString("%.%1f").arg(decimals));
}

class TGrafikForm : public TKovForm {
public:
    TGrafikForm(const ChartData& data, const QString& title, TBasisKovForm* owner)
        : TKovForm({.owner = owner, .caption = "Grafik"}), data_(data), title_(title)
    {
        SetCaption(title.isEmpty() ? QString("Grafik") : "Grafik - " + title);
        Form{Row{Field{"Grafik Tipi", GrafikTipi}, Stretch{}, btnKapat}, Grow{Grafik}}.AttachTo(*this);
        SetDesignedSize(110, 34);
        Grafik.setRenderHint(QPainter::Antialiasing);
        Grafik.setMinimumSize(640, 400);
        GrafikTipi.OnChange += [this] { Draw(); };
        btnKapat.OnClick += [this] { Close(); };
        Draw();
    }

private:
    void Draw()
    {
        auto* chart = new QChart();
        chart->setTitle(title_);
        chart->setLocalizeNumbers(true);
        chart->setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
        chart->setAnimationOptions(QChart::NoAnimation);
        chart->legend()->setAlignment(Qt::AlignBottom);
        switch (ChartKind(std::max(0, GrafikTipi.ItemIndex()))) {
        case ChartKind::Columns: AddBars(*chart, new QBarSeries(), Qt::Vertical); break;
        case ChartKind::Bars: AddBars(*chart, new QHorizontalBarSeries(), Qt::Horizontal); break;
        case ChartKind::Lines: AddLines(*chart, false); break;
        case ChartKind::Areas: AddLines(*chart, true); break;
        case ChartKind::Pie: AddPie(*chart); break;
        }
        QChart* old = Grafik.chart();
        Grafik.setChart(chart);
        delete old;
    }

    void AddBars(QChart& chart, QAbstractBarSeries* bars, Qt::Orientation orientation)
    {
        for (const ChartSeries& series : data_.series) {
            auto* set = new QBarSet(series.name);
            // The figures stand above the bars, where the default white would not show.
            set->setLabelColor(palette().color(QPalette::WindowText));
            for (const double value : series.values)
                set->append(value);
            bars->append(set);
        }
        chart.addSeries(bars);
        auto* categories = new QBarCategoryAxis();
        categories->append(AxisNames(data_.categories));
        auto* values = new QValueAxis();
        chart.addAxis(categories, orientation == Qt::Vertical ? Qt::AlignBottom : Qt::AlignLeft);
        chart.addAxis(values, orientation == Qt::Vertical ? Qt::AlignLeft : Qt::AlignBottom);
        bars->attachAxis(categories);
        bars->attachAxis(values);
        if (orientation == Qt::Vertical)
            FitNames(chart, *categories);
        ScaleFigures(*values, data_.series);
        bars->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
        bars->setLabelsVisible(true);
    }

    void AddLines(QChart& chart, bool areas)
    {
        auto* categories = new QBarCategoryAxis();
        categories->append(AxisNames(data_.categories));
        auto* values = new QValueAxis();
        chart.addAxis(categories, Qt::AlignBottom);
        chart.addAxis(values, Qt::AlignLeft);
        FitNames(chart, *categories);
        for (const ChartSeries& series : data_.series) {
            auto* line = new QLineSeries();
            for (size_t at = 0; at < series.values.size(); ++at)
                line->append(double(at), series.values[at]);
            line->setPointsVisible(true);
            line->setPointLabelsVisible(!areas);
            line->setPointLabelsFormat("@yPoint");
            QAbstractSeries* shown = line;
            if (areas) {
                // An area stands between its figures and zero, above it or below: without that bound it would reach
                // down to the axis' end, and a series of zeros would cover the figures below zero of all others.
                auto* zero = new QLineSeries();
                for (size_t at = 0; at < series.values.size(); ++at)
                    zero->append(double(at), 0);
                shown = new QAreaSeries(line, zero);
                line->setParent(shown);
                zero->setParent(shown);
            }
            shown->setName(series.name);
            chart.addSeries(shown);
            shown->attachAxis(categories);
            shown->attachAxis(values);
        }
        ScaleFigures(*values, data_.series);
    }

    /// Of the first series; a share of zero or below cannot be drawn, so it is left out. Each slice shows its amount
    /// beside it, and the legend what the slice is: labels of both would be cut short beside the legend once the names
    /// and amounts are as long as a company's.
    void AddPie(QChart& chart)
    {
        auto* pie = new QPieSeries();
        const ChartSeries& series = data_.series.front();
        QStringList names;
        for (size_t at = 0; at < series.values.size(); ++at) {
            if (series.values[at] <= 0)
                continue;
            pie->append(chart.locale().toString(series.values[at], 'f', 2), series.values[at]);
            names << data_.categories[int(at)];
        }
        pie->setLabelsVisible(true);
        // Room at both sides of the pie for the amounts of the slices there.
        pie->setPieSize(0.45);
        pie->setName(series.name);
        chart.addSeries(pie);
        chart.legend()->setAlignment(Qt::AlignRight);
        const QList<QLegendMarker*> markers = chart.legend()->markers(pie);
        for (qsizetype at = 0; at < markers.size(); ++at)
            markers[at]->setLabel(names.value(at));
    }

    ChartData data_;
    QString title_;
    TKovComboBox& GrafikTipi =
        Add<TKovComboBox>("GrafikTipi", {.Items = {"Sütun", "Çubuk", "Çizgi", "Alan", "Pasta"}, .ItemIndex = 0});
    QChartView& Grafik = Add<QChartView>("Grafik");
    TKovBitButton& btnKapat = Add<TKovBitButton>("btnKapat", "Kapat", nbtnCancel);
};

} // namespace

void ShowChart(const ChartData& data, const QString& title, TBasisKovForm* owner)
{
    TGrafikForm(data, title, owner).ShowModal();
}

} // namespace tavelmor
