// The part of TableView that takes the user's input: keys, clicks, the cell editor and the clipboard.

#include "platform/errors.h"
#include "platform/table/table_bars.h"
#include "platform/table/table_body.h"
#include "platform/table/table_view.h"
#include "platform/whole_characters.h"
#include "platform/widgets/guarded.h"
#include "platform/widgets/typed_search.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QScopedValueRollback>

#include <exception>
#include <memory>
#include <stdexcept>

namespace tavelmor {

namespace {

QString EditorText(const QWidget& editor)
{
    if (const auto* combo = dynamic_cast<const QComboBox*>(&editor))
        return combo->currentText();
    return static_cast<const QLineEdit&>(editor).text();
}

/// A list that searches what is typed quickly as one text, as every list that takes no text does. The choice is the
/// cell's as the typing ends, by Enter, Tab or leaving: taken at once, as the list's own choice is, the first word's
/// item "boş" would end "boş değil" there.
class ChoiceEditor : public QComboBox {
public:
    TypedSearch Search;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        const QString text = event->text();
        const bool typing = text.size() == 1 && text.front().isPrint() &&
                            !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if (typing && (text != " " || Search.GoesOn()))
            Search.Type(*this, text);
        else
            QComboBox::keyPressEvent(event);
    }
};

QComboBox* MakeChoiceEditor(const TableColumn& column, const QString& text, const std::optional<QString>& typed)
{
    auto* combo = new ChoiceEditor;
    for (const CellChoice& choice : column.Items)
        combo->addItem(choice.text.Text());
    combo->setCurrentIndex(combo->findText(text));
    // The key that opened the list begins what the keys after it spell.
    if (typed)
        combo->Search.Type(*combo, *typed);
    return combo;
}

QLineEdit* MakeTextEditor(const TableColumn& column, const QString& text, const std::optional<QString>& typed)
{
    auto* edit = new QLineEdit;
    // A longer value that is there already must not be cut by being looked at. Qt's own limit counts units of the
    // text and would cut through a character outside the basic plane: it leaves room for the limit's characters of
    // any kind, and what is put in is cut here, in whole characters.
    const qsizetype limit = column.MaxLength > 0 ? std::max(qsizetype(column.MaxLength), CharacterCount(text)) : 0;
    if (limit > 0)
        edit->setMaxLength(int(std::max(2 * limit, text.size())));
    edit->setText(typed ? FirstCharacters(*typed, limit > 0 ? limit : typed->size()) : text);
    if (!typed)
        edit->selectAll();
    if (column.Typing) {
        OnSignal(edit, &QLineEdit::textEdited, [edit, typing = column.Typing] {
            if (const QString shaped = typing(edit->text()); shaped != edit->text())
                edit->setText(shaped);
            edit->end(false);
        });
    }
    if (limit > 0) {
        auto shown = std::make_shared<QString>(edit->text());
        OnSignal(edit, &QLineEdit::textEdited, [edit, limit, shown] {
            if (const CutText cut = CutToCharacters(*shown, edit->text(), limit); cut.text != edit->text()) {
                edit->setText(cut.text);
                edit->setCursorPosition(int(cut.caret));
            }
            *shown = edit->text();
        });
    }
    return edit;
}

} // namespace

bool TableView::BeginEdit(const std::optional<QString>& typed)
{
    const int column = CurrentColumn();
    const int record = CurrentRecord();
    if (IsEditing() || !CanEditCell(column, record))
        return IsEditing();
    const Variant value = ValueAt(column, record);
    const CellFormat format = FormatOf(column);
    if (format.TypeOf(value) == CellType::Check)
        return false;

    editColumn_ = column;
    editRecord_ = record;
    editStart_ = format.EditText(value);
    if (format.Type() == CellType::Choice) {
        QComboBox* combo = MakeChoiceEditor(ColumnAt(column), editStart_, typed);
        editStart_ = combo->findText(editStart_) < 0 ? QString() : editStart_;
        OnSignal(combo, &QComboBox::activated, [this] {
            // The list picks on Enter before the same press comes on to the grid, which would move on from the cell
            // as well, and past the last cell add a row. Only the press that picked is spent: it comes at once.
            listPicked_ = true;
            RunLater(this, [this] { listPicked_ = false; });
            PostEdit();
        });
        editor_ = combo;
    } else {
        QLineEdit* edit = MakeTextEditor(ColumnAt(column), editStart_, typed);
        edit->setAlignment(format.Alignment(value) | Qt::AlignVCenter);
        OnSignal(edit, &QLineEdit::textEdited,
                 [this, edit, column, record] { OnEditTextChanged(column, record, edit->text()); });
        editor_ = edit;
    }
    editor_->setParent(body_->viewport());
    editor_->installEventFilter(body_);
    PlaceEditor();
    editor_->show();
    editor_->setFocus();
    // A first key that opened the editor has changed its text already.
    if (typed && !dynamic_cast<QComboBox*>(editor_.data()) && EditorText(*editor_) != editStart_)
        OnEditTextChanged(column, record, EditorText(*editor_));
    if (auto* combo = dynamic_cast<QComboBox*>(editor_.data()); combo && !typed)
        combo->showPopup();
    return true;
}

bool TableView::IsEditing() const
{
    return !editor_.isNull();
}

void TableView::PlaceEditor()
{
    const QModelIndex index = editor_ ? body_->model()->index(RowOfRecord(editRecord_), editColumn_) : QModelIndex();
    if (index.isValid() && editColumn_ < ColumnCount())
        editor_->setGeometry(body_->TextRect(index));
}

void TableView::PostEdit()
{
    if (!IsEditing() || posting_)
        return;
    if (const QString text = EditorText(*editor_); text != editStart_) {
        const QScopedValueRollback guard(posting_, true);
        EditCell(editColumn_, editRecord_, FormatOf(editColumn_).Parse(text, ValueAt(editColumn_, editRecord_)));
        // What was typed is the cell's own now.
        editStart_ = text;
    }
    CancelEdit();
}

void TableView::CancelEdit()
{
    QWidget* editor = std::exchange(editor_, nullptr);
    if (!editor)
        return;
    const bool unstored = !dynamic_cast<QComboBox*>(editor) && EditorText(*editor) != editStart_;
    if (window()->focusWidget() == editor)
        body_->setFocus();
    editor->hide();
    editor->deleteLater();
    // Whoever followed the typing goes back to what the cell holds.
    if (unstored && editColumn_ < ColumnCount() && editRecord_ < RecordCount())
        OnEditTextChanged(editColumn_, editRecord_, FormatOf(editColumn_).EditText(ValueAt(editColumn_, editRecord_)));
}

void TableView::DoExit()
{
    PostEdit();
    // A row that Tab or Down added past the end and that was left as it came is taken back: it was only passed
    // through, and the form's rules would ask for its cells.
    const int appended = std::exchange(appended_, -1);
    const auto filled = [&](int column) { return !ValueAt(column, appended).IsEmpty(); };
    if (appended >= 0 && appended == RecordCount() - 1 && NextColumn(-1, 1, filled) < 0)
        RemoveRecord(appended);
    body_->viewport()->update();
    Control::DoExit();
}

void TableView::TakeKeyboard(Qt::FocusReason reason)
{
    (editor_ ? editor_.data() : body_)->setFocus(reason);
    body_->viewport()->update();
}

bool TableView::WantsKey(const KeyStroke& key) const
{
    if (IsEditing())
        return true;
    const bool inFilterRow = dynamic_cast<const QLineEdit*>(focusWidget()) && focusWidget()->isVisibleTo(this);
    return key.Is(Qt::Key_Return) &&
           (inFilterRow || GroupOfRow(CurrentRow()) || CanEditCell(CurrentColumn(), CurrentRecord()));
}

bool TableView::SpendListEnter(const KeyStroke& key)
{
    return key.Key == Qt::Key_Return && std::exchange(listPicked_, false);
}

void TableView::KeyDown(KeyStroke& key)
{
    if (SpendListEnter(key)) {
        key.Handled = true;
        return;
    }
    if (KeysGoThroughColumns && GoThroughColumns(key)) {
        key.Handled = true;
        return;
    }
    const bool forward = key.Is(Qt::Key_Tab);
    if (!TabMovesOn || IsEditing() || (!forward && !key.Is(Qt::Key_Tab, Qt::ShiftModifier)) ||
        dynamic_cast<QLineEdit*>(focusWidget()) || CurrentRecord() < 0)
        return;
    // From a cell that the user fills, Tab goes on as from its editor; from one that is only read, only to a cell
    // ahead.
    const int step = forward ? 1 : -1;
    if (!HasEditableAhead(step) && !(forward && IsTabStop(CurrentColumn(), CurrentRecord())))
        return;
    key.Handled = true;
    MoveToNextEditable(step);
}

bool TableView::GoThroughColumns(const KeyStroke& key)
{
    const bool moves = key.Is(Qt::Key_Tab) || key.Is(Qt::Key_Tab, Qt::ShiftModifier) || key.Is(Qt::Key_Return) ||
                       key.Is(Qt::Key_Return, Qt::ShiftModifier);
    if (!moves || IsEditing() || dynamic_cast<QLineEdit*>(focusWidget()) || CurrentRecord() < 0 ||
        GroupOfRow(CurrentRow()))
        return false;
    const auto any = [](int) { return true; };
    if (const int column = NextColumn(CurrentColumn(), 1, any); column >= 0)
        MoveTo(CurrentRow(), column);
    else if (CurrentRow() + 1 < ShownRowCount())
        MoveTo(CurrentRow() + 1, NextColumn(-1, 1, any));
    else if (key.Is(Qt::Key_Tab))
        return false; // past the last cell Tab leaves: the buttons under the grid have no other key
    return true;
}

bool TableView::HasEditableAhead(int step) const
{
    int from = CurrentColumn();
    for (int row = CurrentRow(); row >= 0 && row < ShownRowCount(); row += step, from = -1) {
        if (NextColumn(from, step, [&](int next) { return IsTabStop(next, RecordOfRow(row)); }) >= 0)
            return true;
    }
    return false;
}

bool TableView::IsTabStop(int column, int record) const
{
    if (CanEditCell(column, record))
        return true;
    // In a form of rows, a cell whose value only its button chooses, such as a code from a list, is filled as much as
    // one that is typed into: passing it over would leave the keyboard no way to it. Where the rule of its row leaves
    // the cell out, as a declaration's row of one kind does, Tab passes it over as it passes over a cell typed into.
    const TableColumn& shown = ColumnAt(column);
    return TabMovesOn && record >= 0 && shown.ColEnabled && shown.Type != CellType::Button &&
           shown.LookupButton() >= 0 && RowTakesCell(column, record);
}

bool TableView::HandleKey(const KeyStroke& key)
{
    // Keys that the editor or the filter row did not use come by here.
    if (IsEditing() || dynamic_cast<QLineEdit*>(focusWidget()))
        return key.Is(Qt::Key_Return);
    if (GroupOfRow(CurrentRow()) && HandleGroupKey(key))
        return true;

    const int column = CurrentColumn();
    const int record = CurrentRecord();
    const bool editable = CanEditCell(column, record);
    const bool check = editable && FormatOf(column).TypeOf(ValueAt(column, record)) == CellType::Check;
    const bool hasButton = record >= 0 && column >= 0 && !ColumnAt(column).Buttons.empty();
    const int lookup = hasButton ? ColumnAt(column).LookupButton() : -1;
    const bool opens = key.Is(Qt::Key_F2) || key.Is(Qt::Key_Down, Qt::AltModifier);

    if (key.Is(Qt::Key_C, Qt::ControlModifier) || key.Is(Qt::Key_Insert, Qt::ControlModifier))
        CopyToClipboard();
    else if (key.Is(Qt::Key_V, Qt::ControlModifier) || key.Is(Qt::Key_Insert, Qt::ShiftModifier))
        PasteFromClipboard();
    else if (AllowAppend && key.Is(Qt::Key_Insert))
        InsertRowByUser(std::max(record, 0));
    else if (AllowAppend && key.Is(Qt::Key_Down) && CurrentRow() == ShownRowCount() - 1)
        InsertRowByUser(RecordCount());
    else if (key.Is(Qt::Key_Up) && CurrentRow() <= 0 && FilterRowVisible())
        body_->Header().FocusFilter(column); // the filter row stands above the first row
    else if (AllowDelete && key.Is(Qt::Key_Delete, Qt::ControlModifier))
        DeleteRowsByUser();
    else if (opens && lookup >= 0)
        ClickCellButton(column, record, lookup);
    else if (hasButton && key.Is(Qt::Key_Space) && ColumnAt(column).Type == CellType::Button)
        ClickCellButton(column, record);
    else if (key.Is(Qt::Key_Space) && check)
        ToggleCheck();
    else if (key.Is(Qt::Key_Space) && record >= 0)
        DoubleClickCell(column, record);
    else if (!editable)
        return false;
    else if (key.Is(Qt::Key_Return))
        MoveToNextEditable(1);
    else if (key.Is(Qt::Key_Delete))
        InputCell(column, record, {});
    else if (opens)
        BeginEdit();
    else
        return !key.Character.isNull() && BeginEdit(QString(key.Character));
    return true;
}

bool TableView::HandleGroupKey(const KeyStroke& key)
{
    if (key.Is(Qt::Key_Return) || key.Is(Qt::Key_Space))
        ExpandGroup(CurrentRow(), !GroupOfRow(CurrentRow())->expanded);
    else if (key.Is(Qt::Key_Left) || key.Is(Qt::Key_Right))
        ExpandGroup(CurrentRow(), key.Key == Qt::Key_Right);
    else
        return false;
    return true;
}

bool TableView::HandleEditorKey(const KeyStroke& key)
{
    const bool inList = dynamic_cast<QComboBox*>(editor_.data());
    if (key.Is(Qt::Key_Escape)) {
        CancelEdit();
    } else if (key.Key == Qt::Key_Return || key.Key == Qt::Key_Tab) {
        PostEdit();
        MoveToNextEditable(key.Modifiers & Qt::ShiftModifier ? -1 : 1);
    } else if (key.Is(Qt::Key_F2) && ColumnAt(editColumn_).LookupButton() >= 0) {
        ClickCellButton(editColumn_, editRecord_, ColumnAt(editColumn_).LookupButton());
    } else if (!inList && (key.Is(Qt::Key_Up) || key.Is(Qt::Key_Down))) {
        PostEdit();
        SetCurrentRow(CurrentRow() + (key.Key == Qt::Key_Up ? -1 : 1));
    } else {
        return false;
    }
    return true;
}

void TableView::MoveToNextEditable(int step)
{
    int from = CurrentColumn();
    for (int row = CurrentRow(); row >= 0 && row < ShownRowCount(); row += step, from = -1) {
        const int column = NextColumn(from, step, [&](int next) { return IsTabStop(next, RecordOfRow(row)); });
        if (column >= 0)
            return MoveTo(row, column);
    }
    if (step < 0)
        return;
    for (int row = 0; MovesOnToFirstRow && row <= CurrentRow(); ++row) {
        const int column = NextColumn(-1, 1, [&](int next) { return IsTabStop(next, RecordOfRow(row)); });
        if (column >= 0)
            return MoveTo(row, column);
    }
    if (!AllowAppend || !InsertRowByUser(RecordCount()))
        FocusNext();
}

void TableView::ToggleCheck()
{
    const TableColumn& column = ColumnAt(CurrentColumn());
    const bool checked = IsChecked(CurrentColumn(), CurrentRecord());
    EditCell(CurrentColumn(), CurrentRecord(), checked ? column.UncheckedValue : column.CheckedValue);
}

bool TableView::InsertRowByUser(int before)
{
    // One empty row at a time is enough.
    const auto filled = [this](int column) { return !ValueAt(column, CurrentRecord()).IsEmpty(); };
    if (CurrentRecord() >= 0 && NextColumn(-1, 1, filled) < 0)
        return false;
    const int record = AddRowByUser ? AppendRowByOwner() : InsertRecord(before);
    if (record < 0)
        return false;
    if (record == RecordCount() - 1)
        appended_ = record;
    SetCurrentCell(std::max(NextColumn(-1, 1, [&](int column) { return IsTabStop(column, record); }), 0), record);
    return true;
}

int TableView::AppendRowByOwner()
{
    const int count = RecordCount();
    AddRowByUser();
    return RecordCount() > count ? RecordCount() - 1 : -1;
}

void TableView::DeleteRowsByUser()
{
    // Each row on its own: a row that its handler keeps stays, selected, the others go, and then the user hears why.
    std::vector<int> records = SelectedRecords();
    std::ranges::sort(records, std::greater());
    std::vector<int> kept;
    std::exception_ptr refusal;
    {
        const TableUpdate update(*this);
        for (const int record : records) {
            try {
                OnDeleteRecord(record);
            } catch (...) {
                if (!refusal)
                    refusal = std::current_exception();
                kept.push_back(record);
                continue;
            }
            RemoveRecord(record);
            // The rows kept so far lie after this one.
            for (int& each : kept)
                --each;
        }
    }
    if (!refusal)
        return;
    SetCurrentRecord(kept.back());
    ClearSelection();
    for (const int record : kept)
        SelectRecord(record);
    std::rethrow_exception(refusal);
}

void TableView::DoDblClick()
{
    OnDblClick();
}

void TableView::DoRecordPicked() {}

void TableView::ClickCell(const ColumnRef& column, int record)
{
    const int index = IndexOfColumn(column);
    SetCurrentCell(index, record);
    if (CanEditCell(index, record) && FormatOf(index).TypeOf(ValueAt(index, record)) == CellType::Check)
        ToggleCheck();
    DoRecordPicked();
    OnCellClick(index, record);
}

void TableView::DoubleClickCell(const ColumnRef& column, int record)
{
    const QPointer<TableView> alive = this;
    SetCurrentCell(column, record);
    DoDblClick();
    if (alive && Focused())
        BeginEdit();
}

void TableView::ClickCellButton(const ColumnRef& column, int record, int button)
{
    // The button supplies the value, so half-typed text is dropped and not judged.
    if (editColumn_ == IndexOfColumn(column) && editRecord_ == record)
        CancelEdit();
    SetCurrentCell(column, record);
    if (!CellButtonsWork(column, record))
        return;
    if (const auto click = ColumnAt(column).Buttons.at(button).click)
        click(record);
}

bool TableView::CellButtonsWork(const ColumnRef& column, int record) const
{
    // A cell's buttons fill or define its value, so a cell that the rule of its row leaves out takes nothing from
    // them either; a button cell is an action of its row, and no value of it.
    const TableColumn& shown = ColumnAt(column);
    return shown.ColEnabled && (shown.Type == CellType::Button || RowTakesCell(column, record)) &&
           std::ranges::all_of(
               shown.Buttons, [record](const CellButton& button) { return !button.worksOn || button.worksOn(record); });
}

void TableView::InputCell(const ColumnRef& column, int record, const QString& text)
{
    if (!CanEditCell(column, record))
        throw std::invalid_argument(QString("That cell of %1 cannot be edited").arg(Name()).toStdString());
    SetCurrentCell(column, record);
    CancelEdit();
    EditCell(column, record, FormatOf(column).Parse(text, ValueAt(column, record)));
}

void TableView::Input(const QString& text)
{
    InputCell(CurrentColumn(), CurrentRecord(), text);
}

void TableView::SetLookupValue(const QString& value)
{
    if (CanEditCell(CurrentColumn(), CurrentRecord()))
        Input(value);
}

void TableView::Click()
{
    if (CurrentRecord() >= 0)
        ClickCell(CurrentColumn(), CurrentRecord());
}

void TableView::ClickTitle(int column, bool add)
{
    if (!ColumnAt(column).Sortable)
        return;
    PostEdit();
    const auto sorted = std::ranges::find(SortKeys(), column, &SortKey::column);
    const SortKey key{column, sorted != SortKeys().end() && !sorted->descending};
    std::vector<SortKey> keys = add ? SortKeys() : std::vector<SortKey>();
    if (const auto place = std::ranges::find(keys, column, &SortKey::column); place != keys.end())
        *place = key;
    else
        keys.push_back(key);
    SetSortKeys(keys);
}

namespace {

/// Beside the texts that the grid shows, which other programs take, a copy keeps each cell as its editor opens with
/// it: a code that a list names, an amount without its grouping. A paste into a grid takes those back, as typed.
constexpr char kCellsFormat[] = "application/x-tavelmor-cells";

} // namespace

void TableView::CopyToClipboard() const
{
    const std::vector<int> records = SelectedRecords();
    const auto typed = [this](int column, int record) { return FormatOf(column).EditText(ValueAt(column, record)); };
    QString lines;
    QString cells;
    if (records.size() <= 1) {
        if (CurrentRecord() < 0)
            return;
        lines = Text();
        cells = CurrentColumn() < 0 ? QString() : typed(CurrentColumn(), CurrentRecord());
    } else {
        const std::vector<int> columns = VisibleColumns();
        for (const int record : records) {
            QStringList shown;
            QStringList edited;
            for (const int column : columns) {
                shown << TextAt(column, record).remove('\r').replace('\n', ' ').replace('\t', ' ');
                edited << typed(column, record).remove('\r').replace('\n', ' ').replace('\t', ' ');
            }
            lines += shown.join('\t') + '\n';
            cells += edited.join('\t') + '\n';
        }
    }
    auto* data = new QMimeData;
    data->setText(lines);
    data->setData(kCellsFormat, cells.toUtf8());
    QApplication::clipboard()->setMimeData(data);
}

void TableView::PasteFromClipboard()
{
    PostEdit();
    const QMimeData* data = QApplication::clipboard()->mimeData();
    // What this program copied, as typed; else the text that another program put there.
    const bool ours = data && data->hasFormat(kCellsFormat);
    QString pasted = ours ? QString::fromUtf8(data->data(kCellsFormat)) : QApplication::clipboard()->text();
    QStringList lines = pasted.remove('\r').split('\n');
    if (lines.last().isEmpty())
        lines.removeLast();
    std::vector<int> columns = VisibleColumns();
    if (const auto first = std::ranges::find(columns, CurrentColumn()); first != columns.end())
        columns.erase(columns.begin(), first);

    int row = std::max(CurrentRow(), 0);
    for (const QString& line : lines) {
        while (GroupOfRow(row))
            ++row;
        if (row >= ShownRowCount() && !AllowAppend)
            break;
        const int record = row < ShownRowCount() ? RecordOfRow(row)
                           : AddRowByUser        ? AppendRowByOwner()
                                                 : AppendRecord();
        if (record < 0)
            break;
        const QStringList cells = line.split('\t');
        for (int cell = 0; cell < std::min<qsizetype>(cells.size(), std::ssize(columns)); ++cell) {
            // The cell becomes current, so that a value that is refused is the one in front of the user.
            if (CanEditCell(columns[cell], record))
                InputCell(columns[cell], record, cells[cell]);
        }
        ++row;
    }
}

} // namespace tavelmor
