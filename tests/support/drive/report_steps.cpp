// Steps on a report's result. Each waits for the running report first.

#include "core/db/sql.h"
#include "platform/errors.h"
#include "platform/formats.h"
#include "reporting/result/result_form.h"
#include "reporting/result/sheet_view.h"
#include "support/drive/scenario.h"
#include "ui/excel/sheet_reader.h"
#include "ui/workbook/workbook_file.h"

#include <QFontMetricsF>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QPointer>
#include <QTabBar>
#include <QTextDocument>

#include <algorithm>

namespace tavelmor {
namespace {

TRaporForm& Result(Scenario& scenario)
{
    const QPointer<TRaporForm> result = dynamic_cast<TRaporForm*>(&scenario.Window());
    scenario.WaitUntil([&] { return !result || !result->property("busy").toBool(); }, "the report");
    if (!result || !result->Finished())
        scenario.Fail("the active window shows no finished report");
    return *result;
}

/// A row's cells that are not empty, without the blanks around them.
QString RowText(const Worksheet& sheet, int row)
{
    QStringList cells;
    for (int col = 1; col <= sheet.LastCol(); ++col)
        cells << sheet.FormattedTextRC(row, col).simplified();
    cells.removeAll({});
    return cells.join('|');
}

QStringList RowTexts(Scenario& scenario)
{
    const Worksheet& sheet = *Result(scenario).View().Sheet();
    QStringList rows;
    for (int row = 1; row <= sheet.LastRow(); ++row)
        rows << RowText(sheet, row);
    rows.removeAll({});
    return rows;
}

/// The rows must come in this order; others may stand between them.
void ExpectRows(Scenario& scenario, QString wanted)
{
    const QStringList rows = RowTexts(scenario);
    qsizetype from = 0;
    for (const QString& row : wanted.split("; ")) {
        from = rows.indexOf(row.trimmed(), from) + 1;
        if (from == 0)
            scenario.Fail("missing: " + row + "\n" + rows.mid(0, 80).join('\n'));
    }
}

/// The same for the rows of a query, whose numbers are shown as amounts.
void ExpectQueriedRows(Scenario& scenario, QString sql)
{
    QStringList rows;
    for (const DbRow& row : Select(sql)) {
        QStringList cells;
        for (int column = 0; column < row.Columns().Count(); ++column)
            cells << (row[column].IsNumber() ? FormatNumber(row[column].AsDecimal()) : row[column].AsString());
        rows << cells.join('|');
    }
    if (rows.isEmpty())
        scenario.Fail("the query has no row");
    ExpectRows(scenario, rows.join("; "));
}

void ExpectAbsent(Scenario& scenario, QString text)
{
    const QStringList found = RowTexts(scenario).filter(Unquoted(text));
    if (!found.isEmpty())
        scenario.Fail("saw " + found.first());
}

void ExpectCell(Scenario& scenario, QString rest)
{
    const QString name = TakeWord(rest);
    const CellRange cell = CellRange::Named(name, name);
    const QString wanted = Unquoted(rest);
    QString shown = Result(scenario).View().Sheet()->FormattedTextRC(cell.Row1, cell.Col1);
    // Blanks that a quoted text begins with are an indent that the cell must show.
    if (wanted.startsWith(u' ')) {
        while (shown.endsWith(u' '))
            shown.chop(1);
    } else {
        shown = shown.trimmed();
    }
    scenario.Expect(shown, wanted);
}

/// "sheetlook A3 => bold #800000": how one cell is written, "plain" for a cell neither bold nor coloured.
void ExpectLook(Scenario& scenario, QString rest)
{
    const QString name = TakeWord(rest);
    const CellRange cell = CellRange::Named(name, name);
    const TCellFormat& format = Result(scenario).View().Sheet()->GetCellFormat(cell.Row1, cell.Col1);
    QStringList look;
    if (format.FontBold)
        look << "bold";
    if (format.FontColor != color::Black)
        look << QString("#%1").arg(format.FontColor, 6, 16, QChar('0'));
    scenario.Expect(look.isEmpty() ? "plain" : look.join(' '), rest.section("=>", 1).trimmed());
}

void OpenCell(Scenario& scenario, QString text)
{
    SheetView& view = Result(scenario).View();
    for (int row = 1; row <= view.Sheet()->LastRow(); ++row) {
        for (int col = 1; col <= view.Sheet()->LastCol(); ++col) {
            if (view.Sheet()->FormattedTextRC(row, col).trimmed() == text && view.Sheet()->LinkRC(row, col).target != 0)
                return view.OnCellOpen(row, col);
        }
    }
    scenario.Fail("no linked cell shows that");
}

/// A text of a chart that shows: the chart hides the figures of a set of bars that would cover others by their colour.
bool Shows(const QGraphicsTextItem* label)
{
    return label && label->isVisible() && label->defaultTextColor().alpha() > 0;
}

/// The texts that the chart of the active window draws: those of its legend, or those beside its figures.
QStringList ChartTexts(Scenario& scenario, bool legend)
{
    const auto* view = scenario.Window().findChild<QGraphicsView*>();
    if (!view || !view->scene())
        scenario.Fail("the window shows no chart");
    const auto inLegend = [](const QGraphicsItem* item) {
        for (; item; item = item->parentItem()) {
            if (const QGraphicsObject* object = item->toGraphicsObject(); object && object->inherits("QLegend"))
                return true;
        }
        return false;
    };
    QStringList texts;
    for (const QGraphicsItem* item : view->scene()->items()) {
        const auto* label = dynamic_cast<const QGraphicsTextItem*>(item);
        if (Shows(label) && inLegend(label) == legend)
            texts << label->toPlainText();
    }
    return texts;
}

/// "chartapart": no two texts of the open chart, its figures and the names and steps of its axes, cover one another:
/// the part of each that its letters and digits take, without the margins of its text and the room beneath the line.
/// The same text in the same place reads as one.
void ExpectChartApart(Scenario& scenario)
{
    const auto* view = scenario.Window().findChild<QGraphicsView*>();
    if (!view || !view->scene())
        scenario.Fail("the window shows no chart");
    struct Shown {
        QString text;
        QRectF box;
    };
    std::vector<Shown> shown;
    for (const QGraphicsItem* item : view->scene()->items()) {
        const auto* label = dynamic_cast<const QGraphicsTextItem*>(item);
        if (!Shows(label) || label->toPlainText().trimmed().isEmpty())
            continue;
        const QFontMetricsF metrics(label->font());
        const qreal margin = label->document()->documentMargin();
        const QRectF letters(margin, margin + metrics.ascent() - metrics.capHeight(),
                             metrics.horizontalAdvance(label->toPlainText()), metrics.capHeight());
        shown.push_back({label->toPlainText(), label->sceneTransform().mapRect(letters)});
    }
    QStringList covered;
    for (size_t one = 0; one < shown.size(); ++one) {
        for (size_t other = one + 1; other < shown.size(); ++other) {
            const Shown& a = shown[one];
            const Shown& b = shown[other];
            if (a.text == b.text && (a.box.topLeft() - b.box.topLeft()).manhattanLength() < 1)
                continue;
            if (const QRectF both = a.box.intersected(b.box); both.width() > 0.5 && both.height() > 0.5)
                covered << a.text + " and " + b.text;
        }
    }
    if (!covered.isEmpty())
        scenario.Fail("these cover one another: " + covered.join(", "));
}

/// One of those texts is the whole text, not cut short.
Step ChartText(const char* name, bool legend)
{
    return {name, [legend](Scenario& scenario, QString text) {
                const QStringList seen = ChartTexts(scenario, legend);
                if (!seen.contains(Unquoted(text)))
                    scenario.Fail((legend ? "its legend says " : "its labels are ") + seen.join(", "));
            }};
}

/// "openedbook TEXT": the oldest unclaimed notice says that a workbook was saved and could not be opened, as this
/// machine has nothing to open one with; a row of one of its sheets, its cells that are not empty joined by "|", holds
/// the text.
void ExpectOpenedBook(Scenario& scenario, QString wanted)
{
    static const QString cannotOpen = "Bu dosyayı açacak bir program bulunamadı: ";
    scenario.WaitUntil([&] { return !scenario.messages.unclaimed.isEmpty(); }, "a notice");
    const Notice notice = scenario.messages.unclaimed.first();
    if (!notice.text.startsWith(cannotOpen))
        return scenario.Fail("the notice was \"" + notice.text + "\"");
    scenario.messages.unclaimed.removeFirst();
    QStringList rows;
    // The name ends the line; the notice's next lines say what could not be done.
    const QString path = notice.text.mid(cannotOpen.size()).section('\n', 0, 0);
    QList<SheetValues> sheets;
    try {
        sheets = ReadWorkbook(path);
    } catch (const Exception& error) {
        return scenario.Fail("the workbook cannot be read: " + error.Message);
    }
    for (const SheetValues& sheet : sheets) {
        for (const QList<Variant>& row : sheet.rows) {
            QStringList cells;
            for (const Variant& cell : row) {
                if (const QString text = cell.AsString().simplified(); !text.isEmpty())
                    cells << text;
            }
            rows << cells.join('|');
        }
    }
    const QString text = Unquoted(wanted);
    if (!std::ranges::any_of(rows, [&](const QString& row) { return row.contains(text); }))
        scenario.Fail("no row holds it:\n" + rows.join('\n'));
}

const Step steps[] = {
    {"openedbook", ExpectOpenedBook},
    {"report",
     [](Scenario& scenario, QString file) {
         TRaporForm& result = Result(scenario);
         if (!file.isEmpty())
             result.SaveAs(file, BookFileOf(file).value_or(BookFile::Xlsx));
     }},
    {"sheet", [](Scenario& scenario, QString rows) { scenario.Expect(RowTexts(scenario).join("; "), rows); }},
    {"sheetrows", ExpectRows},
    {"sheetsql", ExpectQueriedRows},
    {"sheetlacks", ExpectAbsent},
    {"sheetcell", ExpectCell},
    {"sheetlook", ExpectLook},
    {"sheetopen", OpenCell},
    ChartText("chartlabel", false),
    {"chartapart", [](Scenario& scenario, QString) { ExpectChartApart(scenario); }},
    ChartText("chartlegend", true),
    {"sheettab",
     [](Scenario& scenario, QString number) {
         Result(scenario).Find<QTabBar>("Sayfalar")->setCurrentIndex(number.toInt() - 1);
     }},
    {"sheetsize",
     [](Scenario& scenario, QString points) {
         // How large the type reads on the screen: the book's size at the view's scale.
         TRaporForm& result = Result(scenario);
         const int shown = qRound(result.Report.Book.DefaultFontSize * result.View().ViewScale() / 100.0);
         scenario.Expect(QString::number(shown), points.trimmed());
     }},
};

} // namespace
} // namespace tavelmor
