/*
 * Holds the rows in a vector and loads the current one into the fields, which carry pending
 * changes until Post copies them back. Moves, sorts and inserts first go through FinishEditing,
 * which posts or drops a pending edit; Show then loads a row, sets the end flags and returns to
 * the browse state. A row being inserted lives in the fields alone, with its place in insertAt_,
 * while current_ still names the row it was begun from.
 */
#include "platform/data/memory_data_set.h"

#include <algorithm>

namespace tavelmor {

TMemoryDataSet::TMemoryDataSet(const std::vector<TFieldDef>& definitions, QObject* owner) : TDataSet(owner)
{
    SetFieldDefs(definitions);
}

void TMemoryDataSet::SetFieldDefs(const std::vector<TFieldDef>& definitions)
{
    // Rows keep their values by field position, so they cannot outlive the definitions they were
    // stored under.
    Close();
    rows_.clear();
    DefineFields(definitions);
}

int TMemoryDataSet::RecordIndex() const
{
    return State() == dsInsert ? insertAt_ : current_;
}

void TMemoryDataSet::SetRecordIndex(int index)
{
    FinishEditing();
    Show(index);
}

const Variant& TMemoryDataSet::ValueAt(int row, int column) const
{
    return rows_.at(row).values.at(Fields(column).Index());
}

void TMemoryDataSet::AppendRecord(const Record& values)
{
    Append();
    try {
        for (int i = 0; i < values.size(); ++i)
            Fields(i) = values[i];
        Post();
    } catch (...) {
        // A refused value or a failed Post drops the new row and shows the one that was current
        // before it.
        Cancel();
        throw;
    }
}

void TMemoryDataSet::EmptyDataSet()
{
    // A pending edit is dropped, not posted. lastId_ goes on counting, so the bookmark of a
    // removed row cannot match a later one.
    rows_.clear();
    if (Active())
        Show(0);
}

void TMemoryDataSet::Sort(const std::function<bool(const Record&, const Record&)>& less)
{
    FinishEditing();
    // Holds the row's id, since sorting changes the positions.
    const TBookmark current = GetBookmark();
    std::ranges::stable_sort(rows_, less, &Row::values);
    GotoBookmark(current);
}

void TMemoryDataSet::First()
{
    FinishEditing();
    Show(0, true, false);
}

void TMemoryDataSet::Last()
{
    FinishEditing();
    Show(RecordCount() - 1, false, true);
}

void TMemoryDataSet::Next()
{
    MoveBy(1);
}

void TMemoryDataSet::Prior()
{
    MoveBy(-1);
}

int TMemoryDataSet::MoveBy(int distance)
{
    FinishEditing();
    const int from = current_;
    // Summed in 64 bits so that a huge distance cannot overflow. With 3 rows, a step of 1 from row
    // 2 aims at 3: the end flag is set, Show stays on row 2 and the result is 0.
    const qint64 target = qint64(from) + distance;
    Show(static_cast<int>(std::clamp<qint64>(target, 0, RecordCount())), target < 0, target >= RecordCount());
    return current_ - from;
}

TBookmark TMemoryDataSet::GetBookmark() const
{
    return current_ < 0 ? TBookmark() : TBookmark{rows_[current_].id};
}

bool TMemoryDataSet::GotoBookmark(const TBookmark& bookmark)
{
    FinishEditing();
    const auto row = std::ranges::find(rows_, bookmark.value(0).AsInt64(), &Row::id);
    if (row == rows_.end())
        return false;
    Show(static_cast<int>(row - rows_.begin()));
    return true;
}

void TMemoryDataSet::Edit()
{
    if (State() == dsBrowse && IsEmpty())
        Insert();
    else
        TDataSet::Edit();
}

void TMemoryDataSet::Insert()
{
    BeginInsert(false);
}

void TMemoryDataSet::Append()
{
    BeginInsert(true);
}

void TMemoryDataSet::Post()
{
    CheckActive();
    if (!Editing())
        return;
    UpdateRecord();
    BeforePost();
    // Collected after BeforePost, so that what its handlers write is stored too.
    Record values;
    for (const TField* field : Fields())
        values.append(field->Value());
    const int index = RecordIndex();
    if (State() == dsInsert)
        rows_.insert(rows_.begin() + index, {++lastId_, std::move(values)});
    else
        rows_[index].values = std::move(values);
    Show(index);
    AfterPost();
}

void TMemoryDataSet::Cancel()
{
    if (!Editing())
        return;
    BeforeCancel();
    Show(current_);
    AfterCancel();
}

void TMemoryDataSet::Delete()
{
    CheckActive();
    if (State() == dsInsert) {
        Cancel();
        return;
    }
    if (IsEmpty())
        return;
    BeforeDelete();
    rows_.erase(rows_.begin() + current_);
    // The following row has moved into this place; if the last row was deleted, Show clamps to the
    // new last one.
    Show(current_);
    AfterDelete();
}

void TMemoryDataSet::InternalOpen() {}

void TMemoryDataSet::PositionAfterOpen()
{
    First();
}

void TMemoryDataSet::InternalClose()
{
    current_ = -1;
}

void TMemoryDataSet::FinishEditing()
{
    CheckActive();
    // Runs before Modified is read, so that a change it writes into a field still counts.
    UpdateRecord();
    if (Modified())
        Post();
    else
        Cancel();
}

void TMemoryDataSet::BeginInsert(bool atEnd)
{
    FinishEditing();
    BeforeInsert();
    // A new row goes before the current one, or to place 0 when there are no rows; rows_ itself is
    // untouched until Post.
    insertAt_ = atEnd ? RecordCount() : std::max(current_, 0);
    for (int i = 0; i < FieldCount(); ++i)
        LoadField(i, {});
    SetState(dsInsert);
    Notify(DataEvent::DataSetChanged);
    AfterInsert();
    EndDefaults();
}

void TMemoryDataSet::Show(int index, bool bof, bool eof)
{
    current_ = IsEmpty() ? -1 : std::clamp(index, 0, RecordCount() - 1);
    for (int i = 0; i < FieldCount(); ++i)
        LoadField(i, IsEmpty() ? Variant() : rows_[current_].values[i]);
    SetEnds(bof || IsEmpty(), eof || IsEmpty());
    SetState(dsBrowse);
    Notify(DataEvent::DataSetChanged);
    if (!ControlsDisabled())
        AfterScroll();
}

} // namespace tavelmor
