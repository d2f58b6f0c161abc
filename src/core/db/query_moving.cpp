// TXQuery: moving among the rows, and showing the current one in the fields.

#include "core/db/catalogue_text.h"
#include "core/db/table_provider.h"

namespace tavelmor {
namespace {

/// How scripts and grids spell a null key value.
constexpr auto kNullKey = "#Null#";

} // namespace

// `StandAlone` overrides `AfterOpenOpr`. It also keeps an empty result from starting a new row,
// since `StandAt` is then told to stay although `Move` found nothing.
void TXQuery::PositionAfterOpen()
{
    if (!StandAlone && AfterOpenOpr == aoInsert) {
        StandAt(foFirst, false);
        return;
    }
    const TFetchOperation edge = !StandAlone && AfterOpenOpr == aoLast ? foLast : foFirst;
    StandAt(edge, Move(edge) || StandAlone);
}

void TXQuery::First()
{
    Fetch(foFirst);
}

void TXQuery::Last()
{
    Fetch(foLast);
}

void TXQuery::Next()
{
    // Without a shown row the end flag does not block the step: `Reread` sets both flags, and
    // `Fetch` then turns this into a move to the first row.
    if (!Eof() || !onRow_)
        Fetch(foNext);
}

void TXQuery::Prior()
{
    if (!Bof() || !onRow_)
        Fetch(foPrior);
}

void TXQuery::Next(bool checkEOF)
{
    Next();
    // A `Last` that finds a row clears `Eof`, so the flag is set again for loops that test it. A
    // new row is left out because `Last` would abandon it.
    if (checkEOF && Eof() && State() != dsInsert) {
        Last();
        SetEnds(Bof(), true);
    }
}

void TXQuery::Prior(bool checkBOF)
{
    Prior();
    if (checkBOF && Bof() && State() != dsInsert) {
        First();
        SetEnds(true, Eof());
    }
}

// Steps the provider directly and loads the fields once at the end, so listeners hear of a single
// move. With three rows ahead, `MoveBy(5)` returns 3, sets `Eof` and leaves `found_` false.
int TXQuery::MoveBy(int distance)
{
    if (!provider_ || distance == 0 || (distance > 0 ? Eof() : Bof()))
        return 0;
    const TFetchOperation step = distance > 0 ? foNext : foPrior;
    int moved = 0;
    RememberingErrors([&] {
        while (moved < std::abs(distance) && provider_->Navigate(step))
            ++moved;
    });
    found_ = moved == std::abs(distance);
    findKeyState_ = false;
    SetEnds(!found_ && step == foPrior, !found_ && step == foNext);
    ShowRow();
    Retrieved(step);
    return distance > 0 ? moved : -moved;
}

bool TXQuery::IsEmpty() const
{
    return !provider_ || provider_->IsEmpty();
}

TBookmark TXQuery::GetBookmark() const
{
    return provider_ && provider_->Current() ? provider_->Bookmark() : TBookmark();
}

bool TXQuery::GotoBookmark(const TBookmark& bookmark)
{
    // An empty bookmark, or one that leads to no row, leaves the fields and flags as they are.
    if (!provider_ || bookmark.isEmpty() || !provider_->GotoBookmark(bookmark))
        return false;
    found_ = findKeyState_ = true;
    SetEnds(false, false);
    ShowRow();
    Retrieved(foCurrent);
    return true;
}

bool TXQuery::FindKey(const QList<Variant>& values)
{
    if (!table_ || !MoveToKey(values))
        return false;
    // The handler gets copies of the key, as it may move the query and so replace `keyValues_`
    // while the arguments are in use.
    if (!FromGridCx && !isDataImporting)
        OnDataChanged(DataChange::KeySearch, QList(keyValues_), QList(keyValues_));
    return true;
}

QString TXQuery::GetFindValues(int index) const
{
    return keyValues_.value(index).AsString();
}

void TXQuery::ReadCurrent()
{
    LoadRow();
    Notify(DataEvent::DataSetChanged);
}

bool TXQuery::StoredIsNull(const TField& field) const
{
    return provider_ && provider_->Current() && field.Index() < columnCount_ &&
           provider_->Current()[field.Index()].IsNull();
}

void TXQuery::ClearInternalData()
{
    for (const TField* field : Fields())
        LoadField(field->Index(), EmptyFieldValue(field->DataType()));
}

bool TXQuery::Move(TFetchOperation operation)
{
    found_ = false;
    if (provider_)
        RememberingErrors([&] { found_ = provider_->Navigate(operation); });
    findKeyState_ = false;
    const bool forwards = operation == foFirst || operation == foNext;
    const bool none = !provider_ || !provider_->Current();
    // Without a current row both ends are set. Otherwise a failed step sets only the end it ran
    // into: a `foNext` that fails on the last row gives `Eof` but not `Bof`.
    SetEnds(none || (!found_ && !forwards), none || (!found_ && forwards));
    // `ShowRow` raises events whose handlers may move again and overwrite `found_`, while the
    // caller needs the result of this move.
    const bool found = found_;
    ShowRow();
    return found;
}

void TXQuery::Fetch(TFetchOperation operation)
{
    // A new record has no next or prior row to go to, also where a grid leads: stepping away would drop what was typed
    // into it without a word. It stays until it is saved or given up.
    if (State() == dsInsert && (operation == foNext || operation == foPrior))
        return;
    // Code that walks the rows with the controls paused must not be led by a grid.
    if (FromGrid && OnNavigateData2 && !ControlsDisabled()) {
        OnNavigateData2(operation);
        return;
    }
    if (!Active())
        return;
    // From a set end, the first step inwards lands on the edge row: after `Prior` has run into
    // `Bof`, `Next` shows the first row, not the second.
    if (operation == foNext && Bof())
        operation = foFirst;
    else if (operation == foPrior && Eof())
        operation = foLast;
    Move(operation);
    Retrieved(operation);
}

void TXQuery::Retrieved(TFetchOperation operation)
{
    if (!FromGrid && !ControlsDisabled())
        OnRetrieveData(operation, findKeyState_);
}

// Converts the given values to the types of the key columns and drops any beyond the key; an empty
// value or "#Null#" is converted as an empty text. On failure only `found_` and `findKeyState_`
// change here.
bool TXQuery::MoveToKey(const QList<Variant>& values)
{
    QList<Variant> key;
    for (qsizetype i = 0; i < std::min(values.size(), qsizetype(keyFields_.size())); ++i) {
        const TFieldType type = keyFields_[i]->DataType();
        const bool none = values[i].IsEmpty() || values[i] == kNullKey;
        key.append(ConvertToFieldType(none ? Variant(QString()) : values[i], type));
    }
    found_ = false;
    // `AfterUpdated` also comes here outside table mode, where the search finds nothing.
    if (table_)
        RememberingErrors([&] { found_ = table_->FindKey(key); });
    findKeyState_ = true;
    if (!found_)
        return false;
    SetEnds(false, false);
    ShowRow();
    return true;
}

Variant TXQuery::ValueToShow(TField& field, const Variant& stored) const
{
    if (FetchFromNativeQuery)
        return stored;
    if (stored.IsNull())
        return EmptyFieldValue(field.DataType());
    Variant value = ConvertToFieldType(stored, field.DataType());
    if (!value.IsText())
        OnFieldExpression(field, value, true);
    else if (field.DataType() == ftString && IsCatalogueReference(value.AsString()))
        value = ResolveCatalogueReference(value.AsString());
    return value;
}

void TXQuery::LoadRow()
{
    const DbRow row = provider_ ? provider_->Current() : DbRow();
    for (TField* field : Fields()) {
        const int index = field->Index();
        LoadField(index, ValueToShow(*field, index < columnCount_ ? row[index] : Variant()));
    }
    onRow_ = static_cast<bool>(row);
    // The key is taken raw from the row and not from the fields, which may show converted or
    // resolved values that do not match the stored ones.
    keyValues_.clear();
    for (const TField* key : keyFields_)
        keyValues_.append(key->Index() < columnCount_ ? row[key->Index()] : Variant());
}

void TXQuery::ShowRow()
{
    // The old key must be copied before `LoadRow` replaces it. The state is set before `Announce`,
    // so that handlers meet a finished move.
    const QList<Variant> previousKey = keyValues_;
    LoadRow();
    SetState(dsBrowse);
    Announce(previousKey);
}

void TXQuery::Announce(const QList<Variant>& previousKey)
{
    Notify(DataEvent::DataSetChanged);
    // A key change made while the controls are paused is not announced later, as the next call
    // compares only with the key it replaces.
    if (ControlsDisabled())
        return;
    AfterScroll();
    if (keyValues_ != previousKey)
        OnMasterFieldValuesChanged();
}

// The fields keep their old contents until the next move. Setting both ends makes `Fetch` take a
// next step as first and a prior step as last.
void TXQuery::Reread()
{
    CreateProvider();
    onRow_ = false;
    SetEnds(true, true);
}

void TXQuery::StandAt(TFetchOperation operation, bool stay)
{
    if (!stay)
        Insert();
    Retrieved(operation);
    OnActivated();
}

} // namespace tavelmor
