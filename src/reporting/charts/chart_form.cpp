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
#include <QGraphicsTextItem>
#include <QHash>
#include <QHorizontalBarSeries>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPieSeries>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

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

/// A text as the chart shows it: the chart lays out its title, its names and its legend as rich text, in which a name's
/// "<" or "&" would begin markup and a part of the name would not show, as "<Merkez>" of "Kasa <Merkez> & Şube".
QString AsShown(const QString& text)
{
    return text.toHtmlEscaped();
}

/// The names beneath the figures, one for each: the axis keeps a name only once, so a name that repeats, as the same
/// text on two rows, would leave the later figures without one and move the names after it onto others. A repetition
/// is told apart by zero-width spaces, and reads the same.
QStringList AxisNames(const QStringList& names)
{
    QHash<QString, int> seen;
    QStringList unique;
    for (const QString& name : names)
        unique << AsShown(name) + QString(seen[name]++, QChar(0x200B));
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

/// The digits that a figure shows at most: enough for an amount of billions with its kuruş, few enough to leave out
/// the noise of a sum's last binary digits.
constexpr int kFigureDigits = 15;

/// Room about a figure beside its bar or point that keeps it apart from the next one.
constexpr qreal kFigurePadding = 4;

/// Where a figure's text lies on the plot: from `from` to `to` along the names' axis, from `low` to `high` along the
/// figures' axis.
struct FigurePlace {
    qreal from, to, low, high;
    QString text;

    /// The same text in the same place, as the zeros of the empty months of two lines.
    bool Repeats(const FigurePlace& other) const
    {
        return text == other.text && std::abs(from - other.from) < 1 && std::abs(low - other.low) < 1;
    }

    /// A repetition reads as one.
    bool Covers(const FigurePlace& other) const
    {
        return !Repeats(other) && from < other.to && other.from < to && low < other.high && other.low < high;
    }
};

/// Of groups of figures in their order, as the sets of bars or the lines, those that show: each unless one of its
/// figures would cover another of its own or one of a group shown before it.
std::vector<bool> GroupsShown(const std::vector<std::vector<FigurePlace>>& groups)
{
    std::vector<bool> shown;
    std::vector<FigurePlace> kept;
    for (const std::vector<FigurePlace>& places : groups) {
        bool covers = false;
        for (size_t one = 0; one < places.size() && !covers; ++one) {
            const auto coveredBy = [&](const FigurePlace& other) { return places[one].Covers(other); };
            covers =
                std::ranges::any_of(kept, coveredBy) || std::any_of(places.begin() + one + 1, places.end(), coveredBy);
        }
        shown.push_back(!covers);
        if (!covers)
            kept.insert(kept.end(), places.begin(), places.end());
    }
    return shown;
}

/// Where the figures' axis puts a figure: its distance from the axis' start along a plot of `length`.
qreal FigureAt(const QValueAxis& figures, qreal value, qreal length)
{
    return (value - figures.min()) / (figures.max() - figures.min()) * length;
}

/// Of the sets of bars in their order, those whose figures show (`GroupsShown`), where the bars of a name take `width`
/// of its share of the names' axis and each figure stands across its bar (angle 0) or on end (angle -90). A bar of
/// nothing shows no figure; a bar below 0 shows its figure above 0, beyond the edge of the bar that is farther along
/// the figures' axis.
std::vector<bool> SetsShown(const QAbstractBarSeries& bars, const QValueAxis& figures, const QRectF& plot, bool columns,
                            qreal width, int angle, qreal& reach)
{
    reach = 0;
    const int sets = bars.count();
    int names = 0;
    for (const QBarSet* set : bars.barSets())
        names = std::max(names, set->count());
    if (sets == 0 || names == 0 || figures.max() <= figures.min())
        return std::vector<bool>(size_t(sets), true);
    const qreal namesLength = columns ? plot.width() : plot.height();
    const qreal figuresLength = columns ? plot.height() : plot.width();
    const qreal share = namesLength / double(names);
    const qreal slot = share * width / double(sets);
    // A figure's text runs along the names' axis where it stands across a column or on end beside a bar.
    const bool textAlongNames = (angle == 0) == columns;
    const QLocale locale = bars.chart() ? bars.chart()->locale() : QLocale();
    std::vector<std::vector<FigurePlace>> groups;
    for (int at = 0; at < sets; ++at) {
        const QBarSet* set = bars.barSets().at(at);
        const QFontMetricsF metrics(set->labelFont());
        std::vector<FigurePlace>& places = groups.emplace_back();
        for (int name = 0; name < set->count(); ++name) {
            const qreal value = set->at(name);
            if (value == 0)
                continue;
            const QString text = locale.toString(value, 'g', bars.labelsPrecision());
            const qreal length = metrics.horizontalAdvance(text) + kFigurePadding;
            const qreal thickness = metrics.capHeight() + kFigurePadding;
            const qreal along = textAlongNames ? length : thickness;
            const qreal beyond = textAlongNames ? thickness : length;
            const qreal centre = (name + 0.5) * share - share * width / 2 + (at + 0.5) * slot;
            const qreal edge = FigureAt(figures, std::max(value, 0.0), figuresLength);
            places.push_back({centre - along / 2, centre + along / 2, edge, edge + beyond, text});
        }
    }
    const std::vector<bool> shown = GroupsShown(groups);
    for (size_t at = 0; at < groups.size(); ++at) {
        for (const FigurePlace& place : groups[at])
            reach = shown[at] ? std::max(reach, place.high / figuresLength) : reach;
    }
    return shown;
}

/// The figures stand across their bars where they can all be read so; where two would cover one another, as the
/// six figures of a month of an account's totals in a window of the usual size, the bars take more of their name's
/// share and the figures stand on end. A set whose figures would still cover those of a set before it shows none, so
/// that those shown can be read; the figures' axis tells the rest. The axis reaches on by whole steps until the
/// figures shown end within it, as the highest figure standing on end takes more room than the step above it.
void PlaceFigures(QChart& chart, QAbstractBarSeries& bars, QValueAxis& figures, bool columns, const QColor& text)
{
    QObject::connect(&chart, &QChart::plotAreaChanged, &bars, [&bars, &figures, columns, text](const QRectF& plot) {
        struct Way {
            qreal width;
            int angle;
        };
        Way chosen{0.5, 0};
        std::vector<bool> shown;
        for (int steps = 0;; ++steps) {
            chosen = {0.5, 0};
            qreal reach = 0;
            shown = SetsShown(bars, figures, plot, columns, chosen.width, chosen.angle, reach);
            if (std::ranges::find(shown, false) != shown.end()) {
                const Way onEnd{0.8, -90};
                qreal standingReach = 0;
                std::vector<bool> standing =
                    SetsShown(bars, figures, plot, columns, onEnd.width, onEnd.angle, standingReach);
                if (std::ranges::count(standing, true) > std::ranges::count(shown, true)) {
                    chosen = onEnd;
                    shown = std::move(standing);
                    reach = standingReach;
                }
            }
            if (reach <= 1 || steps == 10)
                break;
            const double step = (figures.max() - figures.min()) / std::max(1, figures.tickCount() - 1);
            figures.setMax(figures.max() + step);
            figures.setTickCount(figures.tickCount() + 1);
        }
        bars.setBarWidth(chosen.width);
        bars.setLabelsAngle(chosen.angle);
        for (int at = 0; at < bars.count(); ++at)
            bars.barSets().at(at)->setLabelColor(shown[size_t(at)] ? text : QColor(Qt::transparent));
    });
}

/// Room between a line's point and the figure above it.
constexpr qreal kFigureRise = 4;

/// The figures of the lines, each centred above its point: texts of the chart's own, which show an amount whole where
/// a line's own labels show six digits (1,23457E+07). A figure shows unless it would cover one shown before it, or
/// repeat it in the same place, as the zeros of the empty months of two lines; the figures' axis tells the rest.
void PlaceLineFigures(QChart& chart, const std::vector<QLineSeries*>& lines, const QValueAxis& figures,
                      const QColor& colour)
{
    struct Figure {
        QGraphicsTextItem* text;
        QPointF point;
    };
    std::vector<Figure> all;
    qsizetype names = 1;
    for (const QLineSeries* line : lines) {
        const QList<QPointF> points = line->points();
        names = std::max(names, points.size());
        for (const QPointF& point : points) {
            auto* text = new QGraphicsTextItem(chart.locale().toString(point.y(), 'g', kFigureDigits), &chart);
            text->setFont(line->pointLabelsFont());
            text->setDefaultTextColor(colour);
            // Above the lines and their points.
            text->setZValue(100);
            all.push_back({text, point});
        }
    }
    QObject::connect(&chart, &QChart::plotAreaChanged, &figures, [all, names, &figures](const QRectF& plot) {
        std::vector<FigurePlace> kept;
        for (const Figure& figure : all) {
            const QFontMetricsF metrics(figure.text->font());
            const QString text = figure.text->toPlainText();
            const qreal width = metrics.horizontalAdvance(text);
            // The names stand at the middles of their shares of the plot's width.
            const qreal x = plot.left() + (figure.point.x() + 0.5) / double(names) * plot.width();
            const qreal up = figures.max() > figures.min() ? FigureAt(figures, figure.point.y(), plot.height()) : 0;
            const FigurePlace place{x - (width + kFigurePadding) / 2, x + (width + kFigurePadding) / 2,
                                    up + kFigureRise, up + kFigureRise + metrics.capHeight() + kFigurePadding, text};
            const bool shows = std::ranges::none_of(
                kept, [&](const FigurePlace& other) { return place.Covers(other) || place.Repeats(other); });
            figure.text->setVisible(shows);
            if (!shows)
                continue;
            kept.push_back(place);
            const qreal margin = figure.text->document()->documentMargin();
            figure.text->setPos(x - width / 2 - margin, plot.bottom() - up - kFigureRise - metrics.ascent() - margin);
        }
    });
}

/// The theme has five colours for lines and areas, and gave the sixth series the first one's again, so that neither the
/// plot nor its legend told them apart, as the ten columns of an account's months: a series whose colour an earlier one
/// has takes one of its own. Columns take theirs apart from the theme already.
QColor OwnColour(std::vector<QColor>& used, QColor colour)
{
    static const QColor more[] = {QColor("#e377c2"), QColor("#7f7f7f"), QColor("#bcbd22"), QColor("#1f3a93"),
                                  QColor("#2e7d32"), QColor("#000000"), QColor("#00897b")};
    for (size_t next = 0; std::ranges::find(used, colour) != used.end(); ++next)
        colour = next < std::size(more) ? more[next] : used[next % used.size()].darker(150 + int(next));
    used.push_back(colour);
    return colour;
}

/// The legend stands beneath the plot while its entries fit there whole, side by side; else at the right, an entry to a
/// line, where the names of many series, as the ten columns of an account's months, were each cut to "Aylık ...".
void PlaceLegend(QChart& chart, qreal width)
{
    const QFontMetricsF metrics(chart.legend()->font());
    qreal needed = 0;
    for (const QLegendMarker* marker : chart.legend()->markers())
        needed += metrics.horizontalAdvance(QTextDocumentFragment::fromHtml(marker->label()).toPlainText()) +
                  2 * metrics.height();
    chart.legend()->setAlignment(needed > width ? Qt::AlignRight : Qt::AlignBottom);
}

/// The rows that add up others, as the "Toplam" of an account's months or a group's total in a report: named a total,
/// and as much as the rows since the last total or as all rows that are none. In a pie such a row would be a slice as
/// large as those it adds up, and halve each of their shares.
std::vector<bool> TotalRows(const QStringList& names, const std::vector<double>& values)
{
    static const QRegularExpression total(R"(\btoplam)", QRegularExpression::CaseInsensitiveOption |
                                                             QRegularExpression::UseUnicodePropertiesOption);
    const auto same = [](double figure, double sum) { return std::abs(figure - sum) < 0.005; };
    std::vector<bool> totals(values.size(), false);
    double group = 0, all = 0;
    bool inGroup = false, any = false;
    for (size_t at = 0; at < values.size(); ++at) {
        if (names.value(int(at)).contains(total) &&
            ((inGroup && same(values[at], group)) || (any && same(values[at], all)))) {
            totals[at] = true;
            group = 0;
            inGroup = false;
            continue;
        }
        group += values[at];
        all += values[at];
        inGroup = any = true;
    }
    return totals;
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
        chart->setTitle(AsShown(title_));
        chart->setLocalizeNumbers(true);
        chart->setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
        chart->setAnimationOptions(QChart::NoAnimation);
        const ChartKind kind = ChartKind(std::max(0, GrafikTipi.ItemIndex()));
        switch (kind) {
        case ChartKind::Columns: AddBars(*chart, new QBarSeries(), Qt::Vertical); break;
        case ChartKind::Bars: AddBars(*chart, new QHorizontalBarSeries(), Qt::Horizontal); break;
        case ChartKind::Lines: AddLines(*chart, false); break;
        case ChartKind::Areas: AddLines(*chart, true); break;
        case ChartKind::Pie: AddPie(*chart); break;
        }
        if (kind != ChartKind::Pie)
            PlaceLegend(*chart, std::max(Grafik.width(), Grafik.minimumWidth()));
        QChart* old = Grafik.chart();
        Grafik.setChart(chart);
        delete old;
    }

    void AddBars(QChart& chart, QAbstractBarSeries* bars, Qt::Orientation orientation)
    {
        for (const ChartSeries& series : data_.series) {
            auto* set = new QBarSet(AsShown(series.name));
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
        // Amounts in full, as 12.345.678,9, where six digits showed 1,23457E+07.
        bars->setLabelsPrecision(kFigureDigits);
        bars->setLabelsVisible(true);
        PlaceFigures(chart, *bars, *values, orientation == Qt::Vertical, palette().color(QPalette::WindowText));
    }

    void AddLines(QChart& chart, bool areas)
    {
        auto* categories = new QBarCategoryAxis();
        categories->append(AxisNames(data_.categories));
        auto* values = new QValueAxis();
        chart.addAxis(categories, Qt::AlignBottom);
        chart.addAxis(values, Qt::AlignLeft);
        FitNames(chart, *categories);
        std::vector<QLineSeries*> labelled;
        std::vector<QColor> colours;
        for (const ChartSeries& series : data_.series) {
            auto* line = new QLineSeries();
            for (size_t at = 0; at < series.values.size(); ++at)
                line->append(double(at), series.values[at]);
            line->setPointsVisible(true);
            if (!areas)
                labelled.push_back(line);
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
            shown->setName(AsShown(series.name));
            chart.addSeries(shown);
            if (auto* area = qobject_cast<QAreaSeries*>(shown)) {
                const QColor colour = OwnColour(colours, area->color());
                if (colour != area->color())
                    area->setColor(colour);
            } else {
                line->setColor(OwnColour(colours, line->color()));
            }
            shown->attachAxis(categories);
            shown->attachAxis(values);
        }
        ScaleFigures(*values, data_.series);
        PlaceLineFigures(chart, labelled, *values, palette().color(QPalette::WindowText));
    }

    /// Of the first series that has a share to draw; a share of zero or below cannot be drawn, so it is left out, and
    /// so is a total of other rows. Each slice shows its amount beside it, and the legend what the slice is: labels of
    /// both would be cut short beside the legend once the names and amounts are as long as a company's.
    void AddPie(QChart& chart)
    {
        auto* pie = new QPieSeries();
        const ChartSeries& series = PieSeries();
        const std::vector<bool> totals = TotalRows(data_.categories, series.values);
        QStringList names;
        for (size_t at = 0; at < series.values.size(); ++at) {
            if (series.values[at] <= 0 || totals[at])
                continue;
            pie->append(chart.locale().toString(series.values[at], 'f', 2), series.values[at]);
            names << AsShown(data_.categories[int(at)]);
        }
        pie->setLabelsVisible(true);
        // Room at both sides of the pie for the amounts of the slices there.
        pie->setPieSize(0.45);
        pie->setName(AsShown(series.name));
        chart.addSeries(pie);
        chart.legend()->setAlignment(Qt::AlignRight);
        const QList<QLegendMarker*> markers = chart.legend()->markers(pie);
        for (qsizetype at = 0; at < markers.size(); ++at)
            markers[at]->setLabel(names.value(at));
    }

    /// The first series that has a share to draw: the first column of an income statement, the year before, is empty
    /// in a company's first year, and its pie showed nothing.
    const ChartSeries& PieSeries() const
    {
        for (const ChartSeries& series : data_.series) {
            const std::vector<bool> totals = TotalRows(data_.categories, series.values);
            for (size_t at = 0; at < series.values.size(); ++at) {
                if (series.values[at] > 0 && !totals[at])
                    return series;
            }
        }
        return data_.series.front();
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
