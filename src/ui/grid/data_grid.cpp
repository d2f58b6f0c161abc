/*
 * Adds to the list grid a copy of a query's rows, controls filled from the selected row, and
 * pasting from a spreadsheet by key. From the menu, `PasteSelections` tells which columns are
 * expected, hands the clipboard's text to `PasteFromExcel` and reports the counts.
 * `PasteFromExcel` finds the record for a line's key cells and edits it. The stored layout is
 * loaded at the first showing.
 */
#include "ui/grid/data_grid.h"

#include "core/session/session.h"
#include "platform/class_name.h"
#include "platform/errors.h"
#include "platform/message_box.h"
#include "platform/table/data_set_source.h"
#include "platform/turkish_text.h"
#include "ui/grid/grid_settings.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QScopedValueRollback>

namespace tavelmor {

namespace {

namespace msg {
constexpr Message IslemTamamlandi{-4593};
constexpr Message SecimleriYapistir{-6811};
constexpr Message AnahtarKolonlar{-7529};
constexpr Message DegerKolonlari{-7530};
constexpr Message OkunanSatir{-7531};
constexpr Message SecilenSatir{-7532};
} // namespace msg

QStringList LinesOf(QString text)
{
    // Copied cells usually end in a line break, which must not count as one more line:
    // "A\r\nB\r\n" gives just A and B.
    if (text.remove('\r').endsWith('\n'))
        text.chop(1);
    return text.split('\n');
}

QString KeyOf(const QStringList& cells)
{
    // The key cells "TR" and "06" become "tr_06", but stay "TR_06" on Oracle, where case counts.
    const QString key = cells.join('_').trimmed();
    return Session().GetDBType() == dtOracle ? key : TurkishLower(key);
}

} // namespace

TKovrelCxGrid::TKovrelCxGrid()
{
    SetFixedCols(0);
}

void TKovrelCxGrid::BindToQuery(TDataSet& query)
{
    BindSnapshot(*this, query);
    OnAfterBind();
}

int TKovrelCxGrid::SelectedIndex() const
{
    const std::vector<int> records = SelectedRecords();
    return records.empty() ? -1 : records.front();
}

void TKovrelCxGrid::SelectRow(int record)
{
    if (record < 0 || record >= RecordCount())
        return;
    SetCurrentRecord(record);
    SelectRecord(record);
}

void TKovrelCxGrid::BindControl(const QString& field, Control& control, std::function<void(const Variant&)> show)
{
    // The closure holds a reference, so the control must live as long as the grid may fill it. The
    // field is looked up by name at each filling, so its column may have moved meanwhile.
    boundControls_.push_back([this, field, &control, show](int record) {
        if (show)
            show(ValueAt(field, record));
        else
            control.SetText(ValueAt(field, record).AsString());
    });
}

void TKovrelCxGrid::FillBoundControls()
{
    if (const int record = SelectedIndex(); record >= 0) {
        for (const auto& fill : boundControls_)
            fill(record);
    }
}

int TKovrelCxGrid::PasteFromExcel(const QString& text)
{
    // Set for the length of the paste and put back even when an edit raises, so that handlers can
    // ask `PasteFromExcel_InProgress`.
    const QScopedValueRollback pasting(pasting_, true);
    QHash<QString, int> records;
    // Walked from the last record to the first, so that of several records with one key the first
    // stays in the map.
    for (int record = RecordCount() - 1; record >= 0; --record) {
        QStringList cells;
        for (const QString& field : PasteFromExcel_KeyList)
            cells << TextAt(field, record);
        records[KeyOf(cells)] = record;
    }

    const qsizetype keyCount = PasteFromExcel_KeyList.size();
    const QString& tick = PasteFromExcel_SelectionColumnName;
    int ticked = 0;
    int last = -1;
    {
        const TableUpdate update(*this);
        for (const QString& line : LinesOf(text)) {
            const QStringList cells = line.split('\t');
            // A blank line, or one with fewer cells than there are key fields, finds no record and
            // is skipped.
            const int record = line.trimmed().isEmpty() || cells.size() < keyCount
                                   ? -1
                                   : records.value(KeyOf(cells.first(keyCount)), -1);
            if (record < 0)
                continue;
            last = record;
            if (!tick.isEmpty() && CanEditCell(tick, record)) {
                EditCell(tick, record, ColumnAt(tick).CheckedValue);
                ++ticked;
            }
            // With two key fields, three value fields and a line of four cells, the first two
            // value fields are written and the third keeps its value.
            for (qsizetype at = 0; at < std::min(PasteFromExcel_ValueList.size(), cells.size() - keyCount); ++at) {
                if (const QString& field = PasteFromExcel_ValueList[at]; CanEditCell(field, record))
                    EditCell(field, record, FormatOf(field).Parse(cells[keyCount + at], ValueAt(field, record)));
            }
        }
    }
    // The user sees where the paste ended, unless a filter of theirs hides that row.
    if (last >= 0 && RowOfRecord(last) >= 0)
        SetCurrentRecord(last);
    // Counts ticks, not records found: without a tick column it is 0, even when values were
    // written.
    return ticked;
}

bool TKovrelCxGrid::PasteFromExcel_InProgress() const
{
    return pasting_;
}

QString TKovrelCxGrid::TitlesOf(const QStringList& fields) const
{
    QStringList titles;
    for (const QString& field : fields)
        titles << ColumnAt(field).Title.Text();
    return "\n-->" + titles.join(',');
}

void TKovrelCxGrid::PasteSelections()
{
    // Read before the message opens, so the paste takes what the clipboard held when the command
    // was chosen.
    const QString text = QGuiApplication::clipboard()->text();
    if (text.isEmpty())
        return;
    QString expected = msg::AnahtarKolonlar.Text() + TitlesOf(PasteFromExcel_KeyList);
    if (!PasteFromExcel_ValueList.isEmpty())
        expected += '\n' + msg::DegerKolonlari.Text() + TitlesOf(PasteFromExcel_ValueList);
    Tell(expected);
    const int ticked = PasteFromExcel(text);
    Tell(QString("%1\n%2 %3\n%4 %5")
             .arg(msg::IslemTamamlandi.Text(), msg::OkunanSatir.Text(), QString::number(LinesOf(text).size()),
                  msg::SecilenSatir.Text(), QString::number(ticked)));
}

QString TKovrelCxGrid::LayoutKey() const
{
    // The owner's class is part of the key, so grids of one name in two kinds of window keep
    // separate layouts. Without an owner that part is empty.
    const ComponentOwner* owner = Owner();
    return QStringList{ClassName(), Name(), owner ? ClassNameOf(typeid(*owner)) : QString(), GridSettingScope(Name())}
        .join('_');
}

void TKovrelCxGrid::DoDblClick()
{
    // The bound controls are filled first, so what the base does on a double click finds them
    // showing the row.
    FillBoundControls();
    TableView::DoDblClick();
}

void TKovrelCxGrid::AddMenuItems(QMenu& menu)
{
    const QList<QAction*> windowItems = menu.actions();
    TStrGrid2::AddMenuItems(menu);
    if (PasteFromExcel_Enabled) {
        QAction& paste =
            AddMenuCommand(menu, "mnPasteFromExcel", msg::SecimleriYapistir, [this] { PasteSelections(); });
        // The paste belongs with the other commands, above the layouts.
        for (QAction* item : menu.actions()) {
            // `insertAction` moves an action that is already in the menu. Where there is no layout
            // entry, the paste stays at the end.
            if (item->objectName() == "mnInternalSetLayout")
                menu.insertAction(item, &paste);
        }
    }
    // The grid's own entry takes the place of a window's item of the same caption.
    for (QAction* item : windowItems) {
        const bool taken = !item->isSeparator() && std::ranges::any_of(menu.actions(), [&](const QAction* own) {
            return !windowItems.contains(own) && own->text() == item->text();
        });
        if (taken)
            menu.removeAction(item);
    }
}

void TKovrelCxGrid::SaveLayoutGrid()
{
    if (SaveLayoutEnable)
        TStrGrid2::SaveLayoutGrid();
}

void TKovrelCxGrid::DeleteLayoutGrid()
{
    if (SaveLayoutEnable)
        TStrGrid2::DeleteLayoutGrid();
}

void TKovrelCxGrid::showEvent(QShowEvent* event)
{
    // `shown_` is set at the first showing even while layouts are off, so turning
    // `SaveLayoutEnable` on later loads nothing here.
    if (!std::exchange(shown_, true) && SaveLayoutEnable)
        Guarded([this] { LoadLayoutGrid(); });
    TStrGrid2::showEvent(event);
}

} // namespace tavelmor
