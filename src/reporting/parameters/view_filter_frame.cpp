/*
 * Edits a restriction and a sort order over a list of fields, keeping both in `filter_` and
 * drawing them in two grids. An edit in the lines' grid goes through LineChanged into
 * `filter_.lines`; Changed then sets DataChanged, redraws through ShowLines and raises
 * OnChangeData. On the order page the grid leads instead: OrderChanged rebuilds `filter_.order`
 * from its checked rows. Lines and sort levels name a field by its position in `filter_.fields`,
 * so that list must not change without them. Loading a saved filter or adding a comparison needs
 * Activate first, because the fields come from there.
 */
#include "reporting/parameters/view_filter_frame.h"

#include "platform/errors.h"
#include "platform/settings.h"
#include "platform/turkish_text.h"
#include "ui/forms/lookup_keys.h"

namespace tavelmor {
namespace {

// The values are the positions of the columns in SetUpColumns and of the cells in ShowLines, so
// all three change together. Their order counts too: LineChanged takes the columns before Value1
// as codes, and ClearLine empties from one column rightwards.
enum LineColumn { Join, Negation, FieldName, Comparison, Value1, Value2 };
enum OrderColumn { Chosen, OrderField, Direction };

constexpr char kShowTextSetting[] = "ViewKisit/SHOWSQL";
constexpr QColor kLockedColor(0xC0, 0xDC, 0xC0);

} // namespace

TViewKisit::TViewKisit()
{
    // The move buttons stand beside the grids they move lines of, and stay when the text is hidden.
    Column{Row{Grow{Tabs{PC, Page{TS_Where, ncGrid}, Page{TS_Order, ncOrder}}},
               Column{Stretch{}, BTN_MoveUp, BTN_MoveDown, Stretch{}}},
           Panel{PAN_SQL, Row{Grow{LBL_SQL}}}}
        .AttachTo(*this);
    LBL_SQL.setWordWrap(true);
    // The text holds comparison signs and whatever the user typed, which a label left to detect
    // the format could take for markup.
    LBL_SQL.setTextFormat(Qt::PlainText);
    // A comparison's field, its operator and its order take no account's code: F2 opens only a value's list.
    TakeNoAccountCode(*this);
    PAN_SQL.SetVisible(Settings::User().Read(kShowTextSetting, 1).AsInteger() != 0);
    // Lines move by these buttons, by the menu and by Ctrl+Up and Ctrl+Down, as they cannot be dragged.
    BTN_MoveUp.OnClick += [this] { MoveRow(-1); };
    BTN_MoveDown.OnClick += [this] { MoveRow(1); };

    const auto toggleText = [this] {
        PAN_SQL.SetVisible(!PAN_SQL.Visible());
        Settings::User().Write(kShowTextSetting, int(PAN_SQL.Visible()));
    };
    Popup.AddItems({{"mnAddRow", "Satır Ekle\tInsert", [this] { InsertLine(int(filter_.lines.size())); }},
                    {"mnInsRow", "Araya Satır Ekle\tCtrl+Insert", [this] { InsertLine(ncGrid.CurrentRow()); }},
                    {"mnDelRow", "Satır Sil\tDelete", [this] { RemoveLine(); }},
                    {"mnClear", "Temizle\tBackspace", [this] { ClearLine(); }},
                    {"mnMoveUp", "Yukarı Kaydır\tCtrl+Up", [this] { MoveRow(-1); }},
                    {"mnMoveDown", "Aşağı Kaydır\tCtrl+Down", [this] { MoveRow(1); }},
                    {},
                    {"mnShowSQL", "Cümleyi Göster", toggleText}});
    // The menu is brought up to date each time it opens, since the page, the activation and the
    // current line may have changed since the last time.
    Popup.OnPopup += [this] {
        for (const char* name : {"mnAddRow", "mnInsRow", "mnDelRow", "mnClear"})
            Popup.Item(name).SetVisible(Activated() && PC.ActivePage() == &TS_Where);
        Popup.Item("mnShowSQL").SetChecked(PAN_SQL.Visible());
        UpdateMoveStates();
    };
    for (TableView* grid : {&ncGrid, &ncOrder}) {
        grid->SetPopupMenu(&Popup);
        grid->SetPreferredRows(5);
        grid->OnKeyDown += [this](KeyStroke& key) { GridKeyDown(key); };
        grid->OnFocusRowChanged += [this](int, int) { UpdateMoveStates(); };
        grid->MovesOnToFirstRow = true;
    }
    ncGrid.OnCanEdit += [this](int column, int line, bool& can) { can = TakesInput(column, line); };
    // A locked line is coloured over its whole width, even in cells that take input; on other
    // lines the window's colour marks the cells that take none.
    ncGrid.OnCellStyle += [this](int column, int line, CellStyle& style) {
        if (IsLocked(line) || !TakesInput(column, line))
            style.background = IsLocked(line) ? kLockedColor : palette().window().color();
    };
    ncGrid.OnCellChanged += [this](int column, int line) { LineChanged(column, line); };
    ncOrder.OnCellChanged += [this](int, int) { OrderChanged(); };
    // Space or a double click on a field takes it into the order or out of it, as its check box does.
    ncOrder.OnDblClick += [this] {
        if (const int record = ncOrder.CurrentRecord(); record >= 0 && ncOrder.CurrentColumn() == OrderField)
            ncOrder.EditCell(Chosen, record, !ncOrder.ValueAt(Chosen, record).AsBool());
    };
    PC.OnChange += [this] { ShowText(); };
    // Leaves the frame with no fields and one empty line. It comes after the menu is filled,
    // because ShowLines ends in UpdateMoveStates, which looks the menu's items up by name.
    DeActivate();
}

void TViewKisit::Activate(QList<ReportField> fields)
{
    // Sorted before it is stored, because lines and sort levels refer to a field by its index in
    // this list. Fields with equal captions keep the order in which the caller gave them.
    std::ranges::stable_sort(fields,
                             [](const auto& a, const auto& b) { return TurkishCompare(a.caption, b.caption) < 0; });
    filter_ = {fields};
    DataChanged = false;
    SetUpColumns();
    ShowLines();
}

void TViewKisit::DeActivate()
{
    Activate({});
}

bool TViewKisit::Activated() const
{
    return !filter_.fields.isEmpty();
}

void TViewKisit::SetUpColumns()
{
    // A field's choice code is its index in `filter_.fields`, which is what the cells of both
    // grids hold and what LineChanged and OrderChanged read back.
    std::vector<CellChoice> fields;
    for (const ReportField& field : filter_.fields)
        fields.push_back({int(fields.size()), field.caption});
    // Brackets are picked in the same column as fields, so their codes must stay clear of the
    // indexes; tests such as `field >= 0` tell a real field from them.
    std::vector<CellChoice> withBrackets = fields;
    withBrackets.insert(withBrackets.end(), {{FilterLine::kOpen, "("}, {FilterLine::kClose, ")"}});
    std::vector<CellChoice> operators;
    // Counts on the operators being numbered without gaps, with IsNotNull last. None is not
    // offered, as an empty cell stands for it.
    for (int code = 0; code <= int(FilterOperator::IsNotNull); ++code) {
        if (code != int(FilterOperator::None))
            operators.push_back({code, OperatorWord(FilterOperator(code))});
    }
    // A list is typed: one value looked up would take the place of all of it.
    const auto valueColumn = [this](const char* name, const Caption& title, int column) {
        return TableColumn(name, title, 120)
            .Editable()
            .Button(
                {.caption = "...",
                 .click = [this, column](int line) { LookUp(column, line); },
                 .worksOn = [this](int line) { return filter_.lines.value(line).comparison != FilterOperator::In; }});
    };
    ncGrid.SetColumns({TableColumn("AO", -1907).Choices({{1, -1216}, {2, -1217}}).Editable(),
                       TableColumn("INV", -1908).Choices({{0, ""}, {2, -1912}}).Editable(),
                       TableColumn("FLD", -1627, 170).Choices(withBrackets).Editable(),
                       TableColumn("OP", -1909, 110).Choices(operators).Editable(), valueColumn("VAL1", -1910, Value1),
                       valueColumn("VAL2", -1911, Value2)});
    ncOrder.SetColumns({TableColumn("ALLOW", -1934).Check().Editable(), TableColumn("FLD", -1935, 220).Choices(fields),
                        TableColumn("ORD", -1225).Choices({{1, -1241}, {2, -1242}}).Editable()});
    // The lines' order is their meaning.
    for (TableView* grid : {&ncGrid, &ncOrder}) {
        for (int column = 0; column < grid->ColumnCount(); ++column) {
            grid->ChangeColumn(column)->Sortable = false;
            grid->ChangeColumn(column)->Filterable = false;
        }
    }
}

// Redraws both grids from `filter_`. It neither sets DataChanged nor raises OnChangeData, so
// loading and adding by program can use it too.
void TViewKisit::ShowLines(int current)
{
    QList<FilterLine>& lines = filter_.lines;
    // At least one line stays for the user to type in, and AddFilter relies on it when it takes
    // the last line.
    if (lines.isEmpty())
        lines += FilterLine();
    ncGrid.SetRecordCount(int(lines.size()));
    for (int index = 0; index < lines.size(); ++index) {
        const FilterLine& line = lines[index];
        // The codes match the choices of SetUpColumns and the tests in LineChanged: 2 is the "or"
        // join and the negation. A line that joins nothing shows an empty cell.
        const Variant cells[] = {filter_.Joins(index) ? Variant(line.joinedByOr ? 2 : 1) : Variant(),
                                 line.negated ? Variant(2) : Variant(),
                                 line.field == FilterLine::kNoField ? Variant() : Variant(line.field),
                                 line.comparison == FilterOperator::None ? Variant() : Variant(int(line.comparison)),
                                 line.value1,
                                 line.value2};
        for (int column = 0; const Variant& cell : cells)
            ncGrid.SetValueAt(column++, index, cell);
    }
    if (!ncGrid.IsEditing() && current != ncGrid.CurrentRow())
        ncGrid.SetCurrentRecord(std::clamp(current, 0, int(lines.size()) - 1));

    // The chosen fields come first, in their sort order, then the others in the order of their
    // captions. A redraw therefore undoes moves among unchosen fields and sets their direction
    // back to 1.
    ncOrder.ClearRecords();
    for (const SortLevel& level : filter_.order)
        ncOrder.AppendRecord({true, level.field, level.descending ? 2 : 1});
    for (int field = 0; field < filter_.fields.size(); ++field) {
        if (std::ranges::find(filter_.order, field, &SortLevel::field) == filter_.order.end())
            ncOrder.AppendRecord({false, field, 1});
    }
    ShowText();
}

void TViewKisit::ShowText()
{
    LBL_SQL.setText(PC.ActivePage() == &TS_Order ? filter_.UserOrderTxt() : filter_.UserSQLTxt());
    UpdateMoveStates();
}

bool TViewKisit::CanMove(int step) const
{
    const bool onLines = PC.ActivePage() != &TS_Order;
    const TableView& grid = onLines ? ncGrid : ncOrder;
    const int from = grid.CurrentRow();
    const int to = from + step;
    return Activated() && from >= 0 && to >= 0 && to < grid.RecordCount() &&
           (!onLines || (!IsLocked(from) && !IsLocked(to)));
}

void TViewKisit::UpdateMoveStates()
{
    Popup.Item("mnInsRow").SetEnabled(ncGrid.CurrentRow() >= 0 && !IsLocked(ncGrid.CurrentRow()));
    Popup.Item("mnMoveUp").SetEnabled(CanMove(-1));
    Popup.Item("mnMoveDown").SetEnabled(CanMove(1));
    BTN_MoveUp.SetEnabled(CanMove(-1));
    BTN_MoveDown.SetEnabled(CanMove(1));
}

bool TViewKisit::IsLocked(int index) const
{
    // `value` gives a default line for an index past the end, so InsertLine may ask about the
    // position after the last line.
    const int field = filter_.lines.value(index).field;
    return field >= 0 && FixFldList.contains(filter_.fields[field].column, Qt::CaseInsensitive) &&
           std::ranges::find(filter_.lines, field, &FilterLine::field) == filter_.lines.begin() + index;
}

// Decides both which cells can be edited and which are greyed. A locked line refuses a new field
// but still takes an operator and values.
bool TViewKisit::TakesInput(int column, int index) const
{
    if (index >= filter_.lines.size())
        return false;
    const FilterLine& line = filter_.lines[index];
    switch (column) {
    case Join: return filter_.Joins(index);
    case Negation: return line.field == FilterLine::kOpen;
    case FieldName: return Activated() && !IsLocked(index);
    case Comparison: return line.field >= 0;
    // Relies on IsNull and IsNotNull being the last operators: they compare with nothing and so
    // take no value.
    case Value1: return line.field >= 0 && line.comparison < FilterOperator::IsNull;
    default: return line.comparison == FilterOperator::Between;
    }
}

void TViewKisit::LineChanged(int column, int index)
{
    FilterLine& line = filter_.lines[index];
    const Variant value = ncGrid.ValueAt(column, index);
    // The value columns hold text, so a code is read only from the columns before them.
    const int code = int(column < Value1 ? value.AsInteger() : 0);
    switch (column) {
    case Join: line.joinedByOr = code == 2; break;
    case Negation: line.negated = code == 2; break;
    case Comparison: line.comparison = value.IsNull() ? FilterOperator::None : FilterOperator(code); break;
    case Value1: line.value1 = value.AsString(); break;
    case Value2: line.value2 = value.AsString(); break;
    default:
        // A new field makes the old operator, values and negation meaningless, so the line starts
        // afresh and keeps only its join.
        line = {.field = value.IsNull() ? FilterLine::kNoField : code, .joinedByOr = line.joinedByOr};
        if (line.field >= 0)
            line.comparison = FilterOperator::Equal;
        // An opening bracket brings an empty line and its closing bracket, both added at the end
        // of the list: opening one at B in A, B, C gives A, (, C, empty, ). The append may move
        // the list's storage, so `line` must not be used after it.
        if (line.field == FilterLine::kOpen)
            filter_.lines << FilterLine() << FilterLine{FilterLine::kClose};
    }
    Changed(index);
}

void TViewKisit::OrderChanged()
{
    // The grid's rows are the source here, so it is read and not redrawn; the rows stay where the
    // user put them.
    filter_.order.clear();
    for (const int record : ncOrder.CheckedRecords(Chosen))
        filter_.order +=
            {int(ncOrder.ValueAt(OrderField, record).AsInteger()), ncOrder.ValueAt(Direction, record).AsInteger() == 2};
    DataChanged = true;
    ShowText();
}

void TViewKisit::Changed(int current)
{
    // The flag, the lines and the text are all up to date before the listeners are called.
    DataChanged = true;
    ShowLines(current);
    OnChangeData();
}

void TViewKisit::GridKeyDown(KeyStroke& key)
{
    const bool onLines = PC.ActivePage() == &TS_Where;
    // While a cell is being edited, the keys belong to its editor.
    if (!Activated() || ncGrid.IsEditing() || ncOrder.IsEditing())
        return;
    if (key.Is(Qt::Key_Up, Qt::ControlModifier) || key.Is(Qt::Key_Down, Qt::ControlModifier))
        MoveRow(key.Key == Qt::Key_Up ? -1 : 1);
    else if (onLines && key.Key == Qt::Key_Insert)
        InsertLine(key.Is(Qt::Key_Insert) ? int(filter_.lines.size()) : ncGrid.CurrentRow());
    else if (onLines && key.Is(Qt::Key_Delete))
        RemoveLine();
    else if (onLines && key.Is(Qt::Key_Backspace))
        ClearLine();
    else
        return;
    // Reached only by keys that were acted on, so the grid still gets the others.
    key.Handled = true;
}

void TViewKisit::InsertLine(int before)
{
    // Refuses a missing current line, and a place directly before a locked line, which would be
    // pushed down. An index equal to the number of lines appends.
    if (before < 0 || IsLocked(before))
        return;
    filter_.lines.insert(before, FilterLine());
    // The new line is still empty, so nothing is reported as changed until LineChanged fills it.
    ShowLines(before);
}

void TViewKisit::RemoveLine()
{
    const int index = ncGrid.CurrentRow();
    if (index < 0 || IsLocked(index))
        return;
    filter_.lines.removeAt(index);
    // Removing the only line is allowed, as the redraw puts an empty one in its place.
    Changed(index);
}

/// From the current column on.
void TViewKisit::ClearLine()
{
    const int index = ncGrid.CurrentRow();
    if (index < 0)
        return;
    // On a locked line clearing starts no further left than the operator, so its field survives
    // wherever the cursor stands.
    const int from = IsLocked(index) ? std::max<int>(ncGrid.CurrentColumn(), Comparison) : ncGrid.CurrentColumn();
    FilterLine& line = filter_.lines[index];
    // With the cursor on the operator, the field, join and negation stay, while the operator and
    // both values go. With it on the second value only that goes, as it is the last column and is
    // cleared in every case.
    line = {from <= FieldName ? FilterLine::kNoField : line.field,
            from <= Comparison ? FilterOperator::None : line.comparison,
            from <= Value1 ? QString() : line.value1,
            {},
            line.joinedByOr,
            from > FieldName && line.negated};
    Changed(index);
}

void TViewKisit::MoveRow(int step)
{
    TableView& grid = PC.ActivePage() == &TS_Order ? ncOrder : ncGrid;
    const int from = grid.CurrentRow();
    const int to = from + step;
    if (!CanMove(step))
        return;
    // Each page swaps where its truth lies: the order page swaps the grid's cells and OrderChanged
    // reads them back, the other swaps the lines and Changed redraws them. The moved row stays
    // current, so pressing again moves it further.
    if (&grid == &ncOrder) {
        for (int column = 0; column < grid.ColumnCount(); ++column) {
            const Variant moved = grid.ValueAt(column, from);
            grid.SetValueAt(column, from, grid.ValueAt(column, to));
            grid.SetValueAt(column, to, moved);
        }
        grid.SetCurrentRecord(to);
        OrderChanged();
    } else {
        filter_.lines.swapItemsAt(from, to);
        Changed(to);
    }
}

void TViewKisit::LookUp(int column, int index)
{
    // Beyond refusing cells without input, this ensures that the line names a real field, which
    // the indexing below needs.
    if (!TakesInput(column, index))
        return;
    const ReportField& field = filter_.fields[filter_.lines[index].field];
    QString value = ncGrid.ValueAt(column, index).AsString();
    // A handler replaces the lookup altogether, even for a field that has a table. With neither,
    // the cell's own value is kept.
    if (OnNeedGuide)
        OnNeedGuide(field, value);
    else if (!field.table.isEmpty())
        value = RehberCagir(ValueLookup(field));
    // An empty answer leaves the cell as it was. The value is entered as an edit because `filter_`
    // learns of new values through OnCellChanged.
    if (!value.isEmpty())
        ncGrid.EditCell(column, index, value);
}

const ViewFilter& TViewKisit::Filter() const
{
    return filter_;
}

void TViewKisit::SetFullData(const QString& text)
{
    if (!Activated())
        return;
    filter_.SetFullData(text);
    // What was just loaded counts as unchanged.
    DataChanged = false;
    ShowLines();
}

void TViewKisit::AddFilter(const QString& name, FilterOperator comparison, const QString& value1, const QString& value2)
{
    const int field = FieldCalled(filter_.fields, name);
    if (field < 0)
        throw Exception(QString("Kısıt sahası bulunamadı: %1").arg(name));
    // An empty last line is filled rather than left behind: after Activate the first call uses the
    // waiting line and the second adds one.
    if (filter_.lines.last().field != FilterLine::kNoField)
        filter_.lines += FilterLine();
    filter_.lines.last() = {field, comparison, value1, value2};
    ShowLines();
}

void TViewKisit::SetShowWhereTab(bool show)
{
    TS_Where.SetVisible(show);
    // Hiding the lines forces the order page to show, so one page is always left; showing them
    // leaves the order page as it was.
    TS_Order.SetVisible(TS_Order.Visible() || !show);
    PC.SetActivePage(show ? TS_Where : TS_Order);
    PC.SetTabsVisible(TS_Where.Visible() && TS_Order.Visible());
}

void TViewKisit::SetShowOrderTab(bool show)
{
    TS_Order.SetVisible(show);
    // Ends in the other method, which picks the active page and the tabs. Hiding the order passes
    // true, so the lines appear even if they were hidden.
    SetShowWhereTab(TS_Where.Visible() || !show);
}

QString TViewKisit::Text() const
{
    return filter_.UserSQLTxt();
}

bool TViewKisit::HasValue() const
{
    return true;
}

QString TViewKisit::SaveState() const
{
    return filter_.XMLData();
}

void TViewKisit::RestoreState(const QString& state)
{
    SetFullData(state);
}

} // namespace tavelmor
