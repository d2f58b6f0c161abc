// The half of the query grids that keeps them in step with the window's query.

#include "core/session/session.h"
#include "platform/formats.h"
#include "platform/message_box.h"
#include "ui/grid/query_grid.h"
#include "ui/grid/query_rows.h"

#include <QScopedValueRollback>

namespace tavelmor {

namespace {

namespace msg {
constexpr Message KayitBulunamadi{-1429};
} // namespace msg

/// Typing a code must stay quick, so a list is not read further than this merely to point at the code's row.
constexpr int kMostRecordsToFollow = 50'000;

// A search folds case itself, because a code column's collation knows only ASCII. It takes every kind of i for one.
const QString kLowerLetters = "abcdefghijklmnopqrstuvwxyzçğıİöşü";
const QString kUpperLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZÇĞIIÖŞÜ";

QString Folded(QString text)
{
    for (QChar& letter : text) {
        if (const qsizetype at = kLowerLetters.indexOf(letter); at >= 0)
            letter = kUpperLetters[at];
    }
    return text;
}

/// Null when the text is no value of the type, or the type cannot be searched.
Variant SearchValue(TFieldType type, const QString& text)
{
    if (IsTextFieldType(type))
        return '%' + Folded(text) + '%';
    if (CellTypeOfField(type) == CellType::Date)
        return ParseDateTime(text);
    const std::optional<Decimal> number = IsNumericFieldType(type) ? ParseNumber(text) : std::nullopt;
    return number && (number->IsWhole() || !IsIntegerFieldType(type)) ? Variant(*number) : Variant();
}

} // namespace

void TKovrelGrid2::Listen(TXQuery& source)
{
    source.BeforeOpen.Add(this, [this] { sourceOpening_ = true; });
    source.OnActivated.Add(this, [this] { SourceActivated(); });
    source.OnDataChanged.Add(this, [this](DataChange change, const QList<Variant>& oldKey,
                                          const QList<Variant>& newKey) { SourceChanged(change, oldKey, newKey); });
    for (Event<>* moved : {&source.AfterScroll, &source.AfterInsert, &source.AfterCancel})
        moved->Add(this, [this] { FollowSource(); });

    if (style_ == Style::List) {
        source.FromGrid = source.FromGridCx = true;
        source.OnNavigateData2.Add(this, [this](TFetchOperation operation) { Navigate(operation); });
    } else {
        source.AfterClose.Add(this, [this] {
            if (IntegratedWithQuery)
                SetActive(false);
        });
    }
}

void TKovrelGrid2::StopListening(TXQuery& source)
{
    for (Event<>* event : {&source.BeforeOpen, &source.OnActivated, &source.AfterScroll, &source.AfterInsert,
                           &source.AfterCancel, &source.AfterClose})
        event->Remove(this);
    source.OnDataChanged.Remove(this);
    source.OnNavigateData2.Remove(this);
    source.FromGrid = source.FromGridCx = bool(source.OnNavigateData2);
}

void TKovrelGrid2::SourceActivated()
{
    sourceOpening_ = false;
    if (style_ == Style::Paged ? IntegratedWithQuery : !active_ || !ShowsCurrentStatement())
        Refresh();
    else
        FollowSource();
}

void TKovrelGrid2::SourceChanged(DataChange change, const QList<Variant>& oldKey, const QList<Variant>& newKey)
{
    if (!Rows() || loadPending_ || movingSource_ || (!IntegratedWithQuery && !source_->Found()))
        return;
    if (change == DataChange::KeySearch) {
        FollowSource();
        // A record that the rows, read to their end, lack was added since they were read: they are read again, so
        // that the list shows where its source went.
        if (sourceRecord_ < 0 && source_->Found() && Rows()->HasKey() && !Rows()->HasMore())
            RetrieveData();
        OnAfterScrollAfterSelect();
        return;
    }
    if (change == DataChange::Insert) {
        // An integrated paged grid has been read again together with its source.
        if (style_ == Style::List || !IntegratedWithQuery || source_->AfterInsertOpr == aiNone)
            RetrieveData();
        if (ShowLastRecord && style_ == Style::List)
            SetCurrentRecord(
                FindKeyRecord(source_->LastRecordId() == -1 ? newKey : QList<Variant>{source_->LastRecordId()}));
        return;
    }

    // A record that has not been read yet will be read as it is now.
    const int record = Rows()->FindKey(oldKey);
    if (record < 0)
        return;
    if (change == DataChange::Delete) {
        sourceRecord_ = -1;
        RemoveRecord(record);
    } else {
        Rows()->TakeRow(record, *source_);
        RecordRefreshed(record);
        PrepareRecord(record);
        OnAfterScroll();
    }
}

int TKovrelGrid2::SeekKey(const QList<Variant>& key, int mostRecords)
{
    if (!Rows() || !Rows()->HasKey())
        return -1;
    for (int from = 0;;) {
        const int record = Rows()->FindKey(key, from);
        from = RecordCount();
        if (record >= 0 || from >= mostRecords || !FetchMore())
            return record;
    }
}

int TKovrelGrid2::FindKeyRecord(const QList<Variant>& key)
{
    LoadPending();
    return SeekKey(key, std::numeric_limits<int>::max());
}

int TKovrelGrid2::SourceRecord() const
{
    return sourceRecord_;
}

void TKovrelGrid2::FollowSource(bool select)
{
    if (sourceOpening_ || movingSource_)
        return;
    const bool onRecord =
        source_ && source_->Active() && source_->State() != dsInsert && !source_->KeyValues().isEmpty();
    sourceRecord_ = onRecord ? SeekKey(source_->KeyValues(), kMostRecordsToFollow) : -1;
    // The user's filter is not given up for a record that it hides.
    if (const int row = RowOfRecord(sourceRecord_); row >= 0 && select)
        SetCurrentRow(row);
    Announce(Change::Cells);
}

QString TKovrelGrid2::RowHeaderText(int record) const
{
    if (!source_)
        return TStrGrid2::RowHeaderText(record);
    return record == sourceRecord_ ? CurrentRowSign() : QString();
}

bool TKovrelGrid2::MoveSourceToCurrent()
{
    const int record = CurrentRecord();
    if (!source_ || !Rows() || record < 0 || movingSource_)
        return true;
    bool found = true;
    if (const QList<Variant> key = Rows()->KeyOf(record); !key.isEmpty()) {
        const QScopedValueRollback guard(movingSource_, true);
        found = source_->FindKey(key);
    }
    FollowSource();
    AfterNavigate();
    return found;
}

void TKovrelGrid2::ShowKeptRecord()
{
    FollowSource();
    // A new record has no row of its own. The row that was picked must not look taken into the window, which
    // still shows the new record.
    if (sourceRecord_ < 0)
        ClearSelection();
}

bool TKovrelGrid2::KeepsSourceRecord() const
{
    // Moving the source would drop what was typed into a new record, or the change of a stored one, without a word.
    // It stays until that is saved or given up, as it does for the navigator's buttons and keys. A new record that
    // holds only its defaults is given up.
    return ChangesSourceRecord() && CurrentRecord() != sourceRecord_;
}

bool TKovrelGrid2::ChangesSourceRecord() const
{
    return source_ && source_->Editing() && source_->Modified();
}

void TKovrelGrid2::DoRecordPicked()
{
    if (style_ != Style::Paged || CurrentRecord() == sourceRecord_)
        return;
    if (KeepsSourceRecord())
        return ShowKeptRecord();
    // A key or a click that reaches the row of a record deleted since the rows were read goes on past it the way it
    // went, instead of back to the source's row, from where the next press would reach the same row again; at the end
    // of the rows, as Ctrl+End to a deleted last record, it comes back to the nearest record still there.
    const int row = CurrentRow();
    const int step = CurrentRecord() < sourceRecord_ ? -1 : 1;
    if (!StepToRecord(row, step))
        StepToRecord(row - step, -step);
}

void TKovrelGrid2::DoDblClick()
{
    // A record that is kept stays in the window, and the double click counts as one on it: its handler finds it in
    // the source and, when it has a row, as the current row, and puts the cursor in its fields as on any other.
    if (KeepsSourceRecord()) {
        ShowKeptRecord();
        return TStrGrid2::DoDblClick();
    }
    // The source moves first, so that a handler finds the record that was clicked; it may also close the window.
    if (style_ == Style::List || CurrentRecord() != sourceRecord_)
        MoveSourceToCurrent();
    TStrGrid2::DoDblClick();
}

void TKovrelGrid2::Navigate(TFetchOperation operation)
{
    LoadPending();
    if (operation == foLast)
        FetchAllRecords();
    else if (operation == foNext && CurrentRow() == ShownRowCount() - 1)
        FetchMore();

    if (operation == foCurrent || operation == foColDesc)
        return;
    const int step = operation == foFirst || operation == foNext ? 1 : -1;
    StepToRecord(operation == foFirst ? 0 : operation == foLast ? ShownRowCount() - 1 : CurrentRow() + step, step);
}

bool TKovrelGrid2::StepToRecord(int row, int step)
{
    for (;;) {
        while (GroupOfRow(row))
            row += step;
        if (step > 0 && row >= ShownRowCount() && FetchMore())
            continue;
        if (RecordOfRow(row) < 0)
            return false;
        SetCurrentRow(row);
        if (MoveSourceToCurrent())
            return true;
        // Another station deleted the row's record since the rows were read, and the source stayed where it was: the
        // step goes on to the next record that is still there, instead of going nowhere again at each press.
        row += step;
    }
}

void TKovrelGrid2::SearchColumn(int column, const QString& text)
{
    LoadPending();
    if (!source_ || !Rows() || !Rows()->HasKey())
        return TStrGrid2::SearchColumn(column, text);
    // A search would move the source off a record being changed or typed, and drop what was typed.
    if (ChangesSourceRecord())
        return ShowKeptRecord();
    const int field = Rows()->FieldIndex(ColumnAt(column).DataField);
    const Variant value = field < 0 ? Variant() : SearchValue(Rows()->DataType(field), text.trimmed());
    if (value.IsNull())
        return;

    // Searching the grid's own statement also finds what is joined to the table, and keeps to its conditions.
    const QString name = Rows()->FieldNames()[field];
    const QString keys = KeyFields().join(", ");
    const bool inStatement = SQLFilter.trimmed().isEmpty() && Session().GetDBType() == dtPostgreSQL;
    QString sql =
        "SELECT " + keys + " FROM " + (inStatement ? "(\n" + Rows()->SQL() + "\n) GRID_ROWS" : source_->TableName);
    sql += value.IsText()
               ? QString(" WHERE TRANSLATE(%1, '%2', '%3') LIKE :aranan").arg(name, kLowerLetters, kUpperLetters)
               : QString(" WHERE %1 >= :aranan").arg(name);
    if (!SQLFilter.trimmed().isEmpty())
        sql += " AND (" + SQLFilter + ")";
    sql += " ORDER BY " +
           (value.IsText() || KeyFields().first().compare(name, Qt::CaseInsensitive) == 0 ? keys : name + ", " + keys);

    TXQuery search;
    search.CopyLoginFrom(gridQuery_);
    const QueryRows found(search, sql, Parameters() << Param("aranan", value), KeyFields(), 1);
    if (found.RecordCount() == 0)
        return;
    if (!source_->FindKey(found.KeyOf(0)))
        return Warn(msg::KayitBulunamadi);
    SetCurrentRecord(FindKeyRecord(found.KeyOf(0)));
    FollowSource();
}

} // namespace tavelmor
