// Steps on grids. Rows count from 1 as they are shown; a column is its field, or its position from 1.

#include "platform/table/table_view.h"
#include "platform/turkish_text.h"
#include "platform/widgets/focus.h"
#include "platform/widgets/user_input.h"
#include "support/drive/scenario.h"
#include "ui/grid/component_grid.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMenu>
#include <QTableView>
#include <QTextDocumentFragment>
#include <QToolTip>

#include <algorithm>
#include <cstdlib>

namespace tavelmor {
namespace {

TableView& TakeGrid(Scenario& scenario, QString& rest)
{
    auto& grid = scenario.Find<TableView>(TakeWord(rest));
    Reveal(grid);
    grid.Settle();
    return grid;
}

int TakeRecord(Scenario& scenario, const TableView& grid, QString& rest)
{
    const int record = grid.RecordOfRow(TakeWord(rest).toInt() - 1);
    if (record < 0)
        scenario.Fail(QString("the grid has %1 rows").arg(grid.ShownRowCount()));
    return record;
}

int TakeColumn(Scenario& scenario, const TableView& grid, QString& rest)
{
    const QString name = TakeWord(rest);
    if (name.isEmpty())
        return grid.VisibleColumns().at(0);
    const int column = grid.FindColumn(name.toInt() > 0 ? ColumnRef(name.toInt() - 1) : ColumnRef(name));
    if (column < 0)
        scenario.Fail("the grid has no column " + name);
    return column;
}

void ExpectRows(Scenario& scenario, QString rest)
{
    // Without the rows to compare, a grid without rows would pass.
    if (!rest.contains("=>"))
        scenario.Fail("grid NAME [COLUMN...] => a|b; c|d");
    const QString wanted = rest.section("=>", 1).trimmed();
    rest = rest.section("=>", 0, 0).trimmed();
    TableView& grid = TakeGrid(scenario, rest);
    std::vector<int> columns = rest.isEmpty() ? grid.VisibleColumns() : std::vector<int>();
    while (!rest.isEmpty())
        columns.push_back(TakeColumn(scenario, grid, rest));

    grid.FetchAllRecords();
    QStringList rows;
    for (const int record : grid.ShownRecords()) {
        QStringList cells;
        for (const int column : columns)
            cells << grid.TextAt(column, record);
        rows << cells.join('|');
    }
    scenario.Expect(rows.join("; "), wanted);
}

/// `gridtitles NAME => a|b`: the titles of the columns shown, in their order.
void ExpectTitles(Scenario& scenario, QString rest)
{
    const QString wanted = rest.section("=>", 1).trimmed();
    rest = rest.section("=>", 0, 0).trimmed();
    TableView& grid = TakeGrid(scenario, rest);
    QStringList titles;
    for (const int column : grid.VisibleColumns())
        titles << grid.ColumnAt(column).Title.Text();
    scenario.Expect(titles.join('|'), wanted);
}

/// `gridpicked NAME => 2`: the rows that the grid shows picked, by their number from 1; `none` when it shows none.
void ExpectPicked(Scenario& scenario, QString rest)
{
    const QString wanted = rest.section("=>", 1).trimmed();
    rest = rest.section("=>", 0, 0).trimmed();
    const TableView& grid = TakeGrid(scenario, rest);
    QStringList rows;
    for (const int record : grid.SelectedRecords())
        rows << QString::number(grid.RowOfRecord(record) + 1);
    scenario.Expect(rows.isEmpty() ? "none" : rows.join(' '), wanted);
}

void ChooseCommand(Scenario& scenario, QString rest)
{
    QMenu menu;
    TakeGrid(scenario, rest).BuildMenu(menu);
    for (QAction* action : menu.findChildren<QAction*>() + menu.actions()) {
        if (SameText(action->objectName(), rest) && action->isEnabled())
            return action->trigger();
    }
    scenario.Fail("the grid's menu offers no " + rest);
}

using CellAction = void (*)(Scenario&, TableView&, int column, int record, const QString& text);

Step OnCell(const QString& name, CellAction action)
{
    return {name, [action](Scenario& scenario, QString rest) {
                TableView& grid = TakeGrid(scenario, rest);
                const int record = TakeRecord(scenario, grid, rest);
                const int column = TakeColumn(scenario, grid, rest);
                action(scenario, grid, column, record, Unquoted(rest));
            }};
}

/// `gridlist NAME ROW COLUMN`: a list is open, dropped down from the cell as a list box drops its own: from the cell's
/// left edge, touching the cell, below it or, where the screen has no room below, above it.
void ExpectListAtCell(Scenario& scenario, TableView& grid, int column, int record, const QString&)
{
    // A few points of frame between the cell and the list's edge.
    constexpr int kNear = 4;
    QCoreApplication::processEvents();
    const QWidget* list = QApplication::activePopupWidget();
    if (!list || !list->isVisible())
        scenario.Fail("no list is open");
    const QRect inGrid = grid.CellRect(column, record);
    const QRect cell(grid.mapToGlobal(inGrid.topLeft()), inGrid.size());
    const QRect shown(list->mapToGlobal(QPoint()), list->size());
    const bool touches = shown.top() <= cell.bottom() + kNear && shown.bottom() >= cell.top() - kNear;
    if (!touches || std::abs(shown.left() - cell.left()) > kNear)
        scenario.Fail(QString("the list stands at %1,%2 from the cell's corner, which is %3 by %4")
                          .arg(shown.left() - cell.left())
                          .arg(shown.top() - cell.top())
                          .arg(cell.width())
                          .arg(cell.height()));
}

/// `under NAME GRID COLUMN`: the control stands below the grid, under the column and as wide as it, as a total
/// under the column it adds up.
void ExpectUnder(Scenario& scenario, QString rest)
{
    const QString name = TakeWord(rest);
    auto* control = dynamic_cast<QWidget*>(&scenario.Find(name));
    TableView& grid = TakeGrid(scenario, rest);
    const int column = TakeColumn(scenario, grid, rest);
    if (!control || !control->isVisible())
        scenario.Fail(name + " is not shown");
    // A column that the grid shows only in part, as it scrolls sideways, has its total under the part in sight.
    QRect title = grid.TitleRect(column).translated(grid.mapToGlobal(QPoint()));
    if (const auto* body = grid.findChild<const QTableView*>()) {
        const QWidget& cells = *body->viewport();
        const int left = cells.mapToGlobal(QPoint()).x();
        title.setLeft(std::max(title.left(), left));
        title.setRight(std::min(title.right(), left + cells.width() - 1));
    }
    // Nor does it stand outside what holds it, as a row of totals whose captions keep the room they need.
    if (const QWidget* holder = control ? control->parentWidget() : nullptr) {
        const int left = holder->mapToGlobal(QPoint()).x();
        title.setLeft(std::max(title.left(), left));
        title.setRight(std::min(title.right(), left + holder->width() - 1));
    }
    const QRect below(control->mapToGlobal(QPoint()), control->size());
    constexpr int kSlack = 2;
    if (title.width() <= 0) {
        if (below.width() > kSlack)
            scenario.Fail(name + " shows, though its column is scrolled out of sight");
        return;
    }
    if (below.top() < grid.mapToGlobal(QPoint(0, grid.height())).y() - kSlack ||
        std::abs(below.left() - title.left()) > kSlack || std::abs(below.right() - title.right()) > kSlack)
        scenario.Fail(QString("%1 stands from %2 to %3, the column from %4 to %5")
                          .arg(name)
                          .arg(below.left())
                          .arg(below.right())
                          .arg(title.left())
                          .arg(title.right()));
}

/// `gridwidth NAME COLUMN 300`: the column takes that many points, as the user drags the edge of its title.
void SetWidth(Scenario& scenario, QString rest)
{
    TableView& grid = TakeGrid(scenario, rest);
    const int column = TakeColumn(scenario, grid, rest);
    const int width = TakeWord(rest).toInt();
    if (width <= 0)
        scenario.Fail("a width in points, more than none");
    grid.findChild<QTableView*>()->horizontalHeader()->resizeSection(column, width);
    QCoreApplication::processEvents();
}

/// `gridroom NAME 8`: the grid has room for at least that many whole rows, however many it holds, beneath its titles
/// and above its bars and scroll bar, as the window opens on the screen that the test gives it.
void ExpectRoom(Scenario& scenario, QString rest)
{
    TableView& grid = TakeGrid(scenario, rest);
    const int wanted = TakeWord(rest).toInt();
    const QTableView* cells = grid.findChild<QTableView*>();
    const int rowHeight = cells->verticalHeader()->defaultSectionSize();
    const int rows = rowHeight > 0 ? cells->viewport()->height() / rowHeight : 0;
    if (rows < wanted)
        scenario.Fail(QString("the grid has room for %1 rows: %2 points of %3 in its window of %4")
                          .arg(rows)
                          .arg(cells->viewport()->height())
                          .arg(grid.height())
                          .arg(grid.window()->height()));
}

const Step steps[] = {
    {"grid", ExpectRows},
    {"under", ExpectUnder},
    {"gridwidth", SetWidth},
    {"gridroom", ExpectRoom},
    {"gridtitles", ExpectTitles},
    {"gridpicked", ExpectPicked},
    {"gridmenu", ChooseCommand},
    OnCell("gridcell", [](Scenario& scenario, TableView& grid, int column, int record,
                          const QString& text) { scenario.Expect(grid.TextAt(column, record), text); }),
    // `gridlook NAME ROW COLUMN => bold #ff0000`: how the cell is drawn, "plain" for the table's own look.
    OnCell("gridlook",
           [](Scenario& scenario, TableView& grid, int column, int record, const QString& text) {
               const CellStyle style = grid.StyleAt(column, record);
               QStringList look;
               if (style.bold)
                   look << "bold";
               if (style.italic)
                   look << "italic";
               if (style.text.isValid())
                   look << style.text.name();
               if (style.background.isValid())
                   look << "on " + style.background.name();
               scenario.Expect(look.isEmpty() ? "plain" : look.join(' '), text.section("=>", 1).trimmed());
           }),
    // `gridsight NAME ROW COLUMN => shown`: whether the whole cell is in sight, not scrolled away nor beneath a
    // frozen column; `hidden` otherwise.
    OnCell("gridsight",
           [](Scenario& scenario, TableView& grid, int column, int record, const QString& text) {
               const QTableView* cells = grid.findChild<QTableView*>();
               const QRect cell(cells->viewport()->mapFrom(&grid, grid.CellRect(column, record).topLeft()),
                                grid.CellRect(column, record).size());
               const auto seen = [&](QPoint point) {
                   return cells->viewport()->rect().contains(point) && cells->indexAt(point).column() == column;
               };
               // Its corners: a row half beneath the titles or the scroll bar is not in sight.
               const QRect inner = cell.adjusted(1, 1, -1, -1);
               const bool shown = !inner.isEmpty() && seen(inner.topLeft()) && seen(inner.topRight()) &&
                                  seen(inner.bottomLeft()) && seen(inner.bottomRight());
               scenario.Expect(shown ? "shown" : "hidden", text.section("=>", 1).trimmed());
           }),
    // `gridhint NAME ROW COLUMN => TEXT`: what the grid tells of the cell where the pointer rests on it; "none" when it
    // tells nothing.
    OnCell("gridhint",
           [](Scenario& scenario, TableView& grid, int column, int record, const QString& text) {
               QTableView* cells = grid.findChild<QTableView*>();
               const QPoint centre = cells->viewport()->mapFrom(&grid, grid.CellRect(column, record).center());
               const QPoint global = cells->viewport()->mapToGlobal(centre);
               // A hint that is taken away stays a moment, so that one the cell gives shows by its own text.
               const QString unset = "\u0001";
               QToolTip::showText(global, unset, cells->viewport());
               QHelpEvent help(QEvent::ToolTip, centre, global);
               QCoreApplication::sendEvent(cells->viewport(), &help);
               const QString given = QToolTip::isVisible() ? QToolTip::text() : unset;
               const QString shown =
                   given == unset ? QString("none") : QTextDocumentFragment::fromHtml(given).toPlainText();
               QToolTip::hideText();
               scenario.Expect(shown.simplified(), text.section("=>", 1).trimmed());
           }),
    // `gridat NAME ROW COLUMN`: the cell where the user stands in the grid.
    OnCell("gridat",
           [](Scenario& scenario, TableView& grid, int column, int record, const QString&) {
               if (grid.CurrentRow() != record || grid.CurrentColumn() != column)
                   scenario.Fail(
                       QString("the current cell is %1 of record %2")
                           .arg(grid.CurrentColumn() >= 0 ? grid.ColumnAt(grid.CurrentColumn()).DataField : "none")
                           .arg(grid.CurrentRow()));
           }),
    // `gridedits NAME ROW COLUMN => no`: whether the user may type into the cell.
    OnCell("gridedits",
           [](Scenario& scenario, TableView& grid, int column, int record, const QString& text) {
               scenario.Expect(grid.CanEditCell(column, record) ? "yes" : "no", text.section("=>", 1).trimmed());
           }),
    // A grid whose cells are edited through the window's controls is typed into as a user does.
    OnCell("gridset",
           [](Scenario&, TableView& grid, int column, int record, const QString& text) {
               if (auto* controls = dynamic_cast<TKovCompGrid*>(&grid)) {
                   controls->SetCurrentCell(column, record);
                   return controls->Input(text);
               }
               grid.InputCell(column, record, text);
           }),
    OnCell("gridlist", ExpectListAtCell),
    OnCell("gridclick",
           [](Scenario&, TableView& grid, int column, int record, const QString&) { grid.ClickCell(column, record); }),
    OnCell("gridopen", [](Scenario&, TableView& grid, int column, int record,
                          const QString&) { grid.DoubleClickCell(column, record); }),
    // The cell's buttons count from 1, as they stand from the left; the first by default.
    OnCell("gridbutton",
           [](Scenario& scenario, TableView& grid, int column, int record, const QString& text) {
               const int button = text.isEmpty() ? 1 : text.toInt();
               if (button < 1 || button > qsizetype(grid.ColumnAt(column).Buttons.size()))
                   scenario.Fail(QString("the cell has %1 buttons").arg(grid.ColumnAt(column).Buttons.size()));
               // As the mouse's press on the button: the grid takes the focus first, and its page scrolls it into
               // sight before the list that the button drops down opens under the cell. A press that the field
               // being left refused goes no further.
               FocusScope* scope = FocusScope::Of(&grid);
               if (scope && scope->ActiveControl() != &grid && !scope->ClickFocusTo(grid))
                   return;
               grid.ClickCellButton(column, record, button - 1);
           }),
};

} // namespace
} // namespace tavelmor
