// TXQuery: the steps and events of inserting, posting and deleting. The statements are RowWriter's.

#include "core/db/connection.h"
#include "core/db/row_provider.h"
#include "core/db/row_writer.h"

#include <QScopeGuard>

namespace tavelmor {

void TXQuery::Edit()
{
    if (State() == dsBrowse && !onRow_)
        Insert();
    else
        TDataSet::Edit();
}

void TXQuery::Insert()
{
    CheckActive();
    if (State() == dsInsert)
        return;
    BeforeInsert();
    // The new key holds a default value for each key column, and the former one is kept for
    // `Announce` to compare. `onRow_` is left alone, so it still tells whether the insert began
    // from a row.
    const QList<Variant> previousKey = std::exchange(keyValues_, QList<Variant>(keyFields_.size()));
    ClearInternalData();
    SetState(dsInsert);
    Announce(previousKey);
    AfterInsert();
    EndDefaults();
}

void TXQuery::Post()
{
    CheckActive();
    UpdateRecord();
    const bool inserting = State() == dsInsert;
    RowWriter writer(*this, inserting ? DataChange::Insert : DataChange::Update);
    // Permission is checked even if nothing was changed, whereas `OnLockedCheck` is raised only
    // when there is something to write.
    writer.CheckPermission();
    if (!writer.HasChanges() || !LockedCheckPasses(cloPost))
        return;
    // Stamping comes before `BeforePost`, so its handlers work on the stamped row just ahead of
    // the write.
    writer.Stamp();
    BeforePost();
    writer.Save();
    // The stored key, the state and the edited flags are updated only further down, so an
    // exception here leaves the row ready to be posted again.
    try {
        OnWritten();
    } catch (...) {
        DataBase()->RollBackTrans();
        throw;
    }

    // `FindPkValues` depends on the edited flags and the insert state, so the new key must be
    // taken before `AfterWrite` resets them. Changing key 5 to 7 gives `oldKey` 5 and `keyValues_`
    // 7.
    const QList<Variant> oldKey = keyValues_;
    BackUpMasterFieldValues();
    if (inserting)
        AfterInserted();
    else
        AfterUpdated(oldKey);
}

void TXQuery::Cancel()
{
    if (!Active())
        return;
    BeforeCancel();
    // A new row begun where the query stood on none, as an opening or a save that begins one leaves it, gives way to
    // the first row, as one begun from a row gives way to that row: else the fields would show a row that is not
    // there, with nothing to save or delete, while a grid shows the first.
    if (State() == dsInsert && provider_ && !provider_->Current())
        Move(foFirst);
    else
        ShowRow();
    AfterCancel();
}

void TXQuery::Delete()
{
    CheckActive();
    // With `xqoExternalDeleteSupport` the deletion goes on in other states too, and without a
    // shown row.
    if ((State() != dsBrowse || !onRow_) && !GetOptions(xqoExternalDeleteSupport))
        return;
    DeleteRow();
}

void TXQuery::DeleteAsStored()
{
    CheckActive();
    // A changed key would name another row.
    const bool keyChanged = std::ranges::any_of(keyFields_, [](const TField* field) { return field->IsEdited(); });
    // With the key fields unedited, `FindPkValues` yields the stored key even in dsEdit, so the
    // state test in `Delete` can be bypassed.
    if (State() != dsEdit || !onRow_ || keyChanged)
        return Delete();
    DeleteRow();
}

void TXQuery::DeleteRow()
{
    RowWriter writer(*this, DataChange::Delete);
    writer.CheckPermission();
    if (!LockedCheckPasses(cloDelete))
        return;
    ConfirmDelete();
    BeforeDelete();
    const QList<Variant> key = FindPkValues();
    writer.Delete();
    AfterDeleted(key);
}

QList<Variant> TXQuery::FindPkValues() const
{
    QList<Variant> key;
    // `key.size()` is the index of the part being added: with stored key 1, 20 and only the second
    // field edited to 30, the result is 1, 30. An unedited part comes from `keyValues_`, because
    // its field may show something other than what is stored.
    for (TField* field : keyFields_)
        key.append(field->IsEdited() || State() == dsInsert ? ValueToWrite(*field) : keyValues_.value(key.size()));
    return key;
}

void TXQuery::BackUpMasterFieldValues()
{
    keyValues_ = FindPkValues();
}

bool TXQuery::isFieldEdited(QAnyStringView fieldName) const
{
    const TField* field = FindField(fieldName);
    return field && field->IsEdited();
}

bool TXQuery::IsNull(TField& field) const
{
    bool isNull = field.IsNull();
    OnCheckingNullField(field, isNull);
    return isNull;
}

TDataSet::FieldWrite TXQuery::BeginFieldWrite(TField& field)
{
    // This test must come first, or internal filling of calculated fields would be ignored by the
    // next one.
    if (internalEdit_)
        return FieldWrite::Unmarked;
    if (field.FieldKind() != fkData || CalculatedField(field))
        return FieldWrite::Ignored;
    return TDataSet::BeginFieldWrite(field);
}

Variant TXQuery::ValueToWrite(TField& field) const
{
    if (IsNull(field) || field.Value().IsEmpty())
        return {};
    Variant value = field.Value();
    if (!value.IsText())
        OnFieldExpression(field, value, false);
    return value;
}

// Without a handler the default `lcrtOk` lets the write go on. `lcrtExit` returns false, on which
// both callers leave without writing and without a message.
bool TXQuery::LockedCheckPasses(TCheckLockedOpr operation)
{
    TLockedCheckResult result{.CheckLockedOpr = operation};
    OnLockedCheck(result);
    if (result.ResultType == lcrtAbort)
        Abort();
    if (result.ResultType == lcrtRaiseExecption)
        RaiseWarning(result.ResultMessage);
    return result.ResultType == lcrtOk;
}

void TXQuery::AfterWrite(DataChange change, bool staying)
{
    // The query may stay on this row without reading it again, and must then not fall back to the old values.
    DbRow updated;
    // Builds a one-row block from the stored row with the edited columns replaced: stored 7, 20, 3
    // with the second field edited to 25 becomes 7, 25, 3. After an insert or a deletion the
    // provider is handed an empty row instead.
    if (const DbRow stored = provider_ ? provider_->Current() : DbRow(); stored && change == DataChange::Update) {
        auto block = std::make_shared<DbBlock>(DbBlock{std::make_shared<DbColumns>(stored.Columns()), {}, 1});
        for (int i = 0; i < columnCount_; ++i)
            block->values.push_back(Fields(i).IsEdited() ? ValueToWrite(Fields(i)) : stored[i]);
        updated = DbRow(std::move(block), 0);
    }
    if (provider_)
        provider_->Changed(updated);

    if (!staying) {
        onRow_ = true;
        SetState(dsBrowse);
    }
    ClearModified();
    // Runs on leaving, also when a handler throws, so `AfterPost` and `OnPluginNotify` can still
    // ask which fields were edited. The flags survive only if the query is editing by then.
    const auto saved = qScopeGuard([this] {
        for (TField* field : Fields())
            field->SetEdited(field->IsEdited() && Editing());
    });
    if (change == DataChange::Delete)
        AfterDelete();
    else
        AfterPost();
    OnPluginNotify(change);
}

void TXQuery::AfterInserted()
{
    // Copied because the moves below replace `keyValues_`, and `OnDataChanged` must still name the
    // inserted row.
    const QList<Variant> key = keyValues_;
    AfterWrite(DataChange::Insert, AfterInsertOpr == aiNone);
    if (AfterInsertOpr == aiNone) {
        Retrieved(foFirst);
    } else if (!isDataImporting && Active()) {
        Reread();
        const TFetchOperation edge = AfterInsertOpr == aiLast ? foLast : foFirst;
        // For `aiInsert` the move is skipped and a new row begins at once; the same happens when
        // the move finds no row.
        StandAt(edge, AfterInsertOpr != aiInsert && Move(edge));
    }
    if (!isDataImporting)
        OnDataChanged(DataChange::Insert, key, key);
}

void TXQuery::AfterUpdated(const QList<Variant>& oldKey)
{
    const QList<Variant> key = keyValues_;
    AfterWrite(DataChange::Update, AfterUpdateOpr == auNone);
    if (!isDataImporting)
        OnDataChanged(DataChange::Update, oldKey, key);
    if (AfterUpdateOpr == auNone) {
        Retrieved(foFirst);
        return;
    }
    // Checked after the events, since a handler may have closed the query.
    if (isDataImporting || !Active())
        return;

    Reread();
    if (AfterUpdateOpr == auNext || AfterUpdateOpr == auPrior) {
        const TFetchOperation step = AfterUpdateOpr == auNext ? foNext : foPrior;
        // The fresh provider does not know where the query stood, so the updated row is sought by
        // its new key before stepping from it.
        MoveToKey(key);
        Move(step);
        // `onRow_` decides here and not the result of `Move`: a step that fails but leaves a
        // current row stays on that row, and a new row begins only without one.
        StandAt(step, onRow_);
    } else {
        const TFetchOperation edge = AfterUpdateOpr == auLast ? foLast : foFirst;
        StandAt(edge, AfterUpdateOpr != auInsert && Move(edge));
    }
}

void TXQuery::AfterDeleted(const QList<Variant>& key)
{
    // Passing true keeps `onRow_` and the state from being set as if a stored row were shown.
    AfterWrite(DataChange::Delete, true);
    const bool stepping = AfterDeleteOpr == adNext || AfterDeleteOpr == adPrior;
    const TFetchOperation operation = AfterDeleteOpr == adNext    ? foNext
                                      : AfterDeleteOpr == adPrior ? foPrior
                                      : AfterDeleteOpr == adLast  ? foLast
                                                                  : foFirst;
    // The neighbour must be found before `Reread` replaces the provider. With rows 10, 20, 30,
    // deleting 20 under `adNext` notes 30 and seeks it afterwards; deleting 30 finds none, so a
    // new row begins. The fields are not reloaded yet.
    const TBookmark neighbour = stepping && table_ && provider_->Navigate(operation) ? GetBookmark() : TBookmark();
    if (!isDataImporting)
        OnDataChanged(DataChange::Delete, key, key);
    if (AfterDeleteOpr == adNone) {
        Retrieved(foFirst);
        return;
    }
    if (!Active())
        return;

    Reread();
    // `AfterWrite` left the state alone, and in dsInsert the `Insert` called by `StandAt` would
    // return without beginning a fresh row.
    SetState(dsBrowse);
    StandAt(operation,
            stepping ? !neighbour.isEmpty() && MoveToKey(neighbour) : AfterDeleteOpr != adInsert && Move(operation));
}

} // namespace tavelmor
