/*
 * Carries what data sets have in common: opening and closing, the fields, the search for a row,
 * and telling the data sources what changed. Derived classes supply the rows and the moves through
 * virtual methods, which Open, Close and Locate call in a fixed order. State changes go through
 * SetState, which also settles whether the row holds a change, and Notify passes events on unless
 * the controls are disabled. Field objects are owned here and outlive a redefinition, so that
 * pointers to them stay valid.
 */
#include "platform/data/data_set.h"

#include "platform/data/data_source.h"
#include "platform/turkish_text.h"

#include <algorithm>

namespace tavelmor {
namespace {

// The options count for text fields only; for other types the wanted value is converted to the
// field's type and must be equal.
bool Matches(const TField& field, const Variant& wanted, TLocateOptions options)
{
    if (!IsTextFieldType(field.DataType()))
        return field.Value() == ConvertToFieldType(wanted, field.DataType());
    const auto folded = [&](const QString& text) { return options.CaseInsensitive ? TurkishLower(text) : text; };
    const QString text = folded(field.AsString());
    const QString key = folded(wanted.AsString());
    return options.PartialKey ? text.startsWith(key) : text == key;
}

} // namespace

TDataSet::TDataSet(QObject* owner) : QObject(owner) {}

TDataSet::~TDataSet()
{
    // Controls may be half destroyed by now, so they are told nothing.
    for (TDataSource* source : sources_)
        source->dataSet_ = nullptr;
}

bool TDataSet::AnyFieldEdited() const
{
    return std::ranges::any_of(fields_, &TField::IsEdited);
}

void TDataSet::Open()
{
    if (Active())
        return;
    BeforeOpen();
    try {
        InternalOpen();
    } catch (...) {
        // The state is still inactive here, so Close would do nothing; what a half-done opening
        // left is cleared directly.
        InternalClose();
        throw;
    }
    SetState(dsBrowse);
    PositionAfterOpen();
    AfterOpen();
}

void TDataSet::Close()
{
    if (!Active())
        return;
    BeforeClose();
    InternalClose();
    // The field objects stay, so their values are emptied, and before SetState tells the
    // listeners, who then find no old row.
    for (int index = 0; index < FieldCount(); ++index)
        LoadField(index, {});
    SetEnds(true, true);
    SetState(dsInactive);
    AfterClose();
}

void TDataSet::SetActive(bool active)
{
    if (active)
        Open();
    else
        Close();
}

TField& TDataSet::FieldByName(QAnyStringView name) const
{
    if (TField* field = FindField(name))
        return *field;
    throw EDatabaseError(
        QString("%1: \"%2\" alanı bulunamadı.").arg(objectName().isEmpty() ? "Sorgu" : objectName(), name.toString()));
}

TField* TDataSet::FindField(QAnyStringView name) const
{
    const int index = fieldIndex_.Find(name);
    return index < 0 ? nullptr : fields_[index];
}

TField& TDataSet::Fields(int index) const
{
    if (index < 0 || index >= FieldCount())
        throw EDatabaseError(QString("Sorgunun %1. alanı yok.").arg(index + 1));
    return *fields_[index];
}

// Walks the rows from the first and compares each key field with the value at the same place in
// the list. An unknown field name raises before the position moves.
bool TDataSet::Locate(const QString& keyFields, const QList<Variant>& values, TLocateOptions options)
{
    CheckActive();
    std::vector<const TField*> keys;
    for (const QString& name : keyFields.split(';', Qt::SkipEmptyParts))
        keys.push_back(&FieldByName(name.trimmed()));
    const auto isWanted = [&] {
        for (int i = 0; i < std::ssize(keys); ++i) {
            if (!Matches(*keys[i], values.value(i), options))
                return false;
        }
        return true;
    };

    const TBookmark start = GetBookmark();
    TBookmark found;
    {
        const ControlsPause pause(*this);
        for (First(); !Eof() && !isWanted(); Next()) {
        }
        if (Eof()) {
            // Still under the pause, so the controls never see the rows walked over.
            GotoBookmark(start);
            return false;
        }
        found = GetBookmark();
    }
    // Once more, for the listeners who were paused.
    return GotoBookmark(found);
}

void TDataSet::Edit()
{
    CheckActive();
    if (Editing())
        return;
    // A handler that throws here leaves the data set browsing.
    BeforeEdit();
    SetState(dsEdit);
    AfterEdit();
}

void TDataSet::Append()
{
    Insert();
}

void TDataSet::UpdateRecord()
{
    if (Editing())
        Notify(DataEvent::UpdateRecord);
}

void TDataSet::DisableControls()
{
    ++disableCount_;
}

void TDataSet::EnableControls()
{
    // Only the call that ends the outermost pause goes on; one without a matching DisableControls
    // is ignored.
    if (disableCount_ == 0 || --disableCount_ > 0)
        return;
    // The state goes first, because a source that still counts as inactive has links that would
    // not yet take themselves for active when the rows are announced.
    Notify(DataEvent::StateChanged);
    Notify(DataEvent::DataSetChanged);
}

TDataSet::FieldWrite TDataSet::BeginFieldWrite(TField&)
{
    Edit();
    return FieldWrite::Edit;
}

void TDataSet::DefineFields(const std::vector<TFieldDef>& definitions)
{
    NameIndex known;
    for (int i = 0; i < std::ssize(ownedFields_); ++i) {
        // Marks each known field as unused; those that no definition claims keep -1 but stay
        // owned.
        ownedFields_[i]->index_ = -1;
        known.Add(ownedFields_[i]->FieldName(), i);
    }
    // Starts at the first field of that name and goes on past those already taken, so two columns
    // named KOD get two different objects, the same two at each redefinition.
    const auto unusedNamed = [&](const QString& name) -> TField* {
        for (int i = known.Find(name); i >= 0 && i < std::ssize(ownedFields_); ++i) {
            if (ownedFields_[i]->index_ < 0 && SameText(ownedFields_[i]->FieldName(), name))
                return ownedFields_[i].get();
        }
        return nullptr;
    };

    fields_.clear();
    fieldIndex_.Clear();
    for (const TFieldDef& definition : definitions) {
        TField* field = unusedNamed(definition.Name);
        if (!field)
            field = ownedFields_.emplace_back(std::make_unique<TField>(*this, definition)).get();
        field->definition_ = definition;
        // Taken before the field is added, so the count is the position it is about to get.
        field->index_ = FieldCount();
        fields_.push_back(field);
        fieldIndex_.Add(definition.Name, field->index_);
        LoadField(field->index_, {});
    }
}

void TDataSet::AddFieldAlias(const QString& name, int index)
{
    fieldIndex_.Add(name, index);
}

void TDataSet::LoadField(int index, const Variant& value)
{
    TField& field = *fields_[index];
    field.value_ = value;
    field.oldValue_ = value;
    field.edited_ = false;
}

void TDataSet::SetState(TDataSetState state)
{
    const TDataSetState before = std::exchange(state_, state);
    // Going from edit to browse or from browse to insert clears both marks; setting the edit state
    // again while editing keeps them.
    if (before != state || !Editing())
        modified_ = holdNewRow_ = false;
    if (before != state)
        Notify(DataEvent::StateChanged);
}

void TDataSet::SetEnds(bool bof, bool eof)
{
    bof_ = bof;
    eof_ = eof;
}

void TDataSet::CheckActive() const
{
    if (!Active())
        throw EDatabaseError(
            QString("%1 açık değilken bu işlem yapılamaz.").arg(objectName().isEmpty() ? "Sorgu" : objectName()));
}

void TDataSet::Notify(DataEvent event, TField* field)
{
    // Events are dropped, not queued, during a pause; EnableControls makes up for them with two
    // general ones.
    if (sources_.empty() || ControlsDisabled())
        return;
    // A listener may detach or destroy other sources.
    for (TDataSource* source : std::vector(sources_)) {
        if (std::ranges::find(sources_, source) != sources_.end())
            source->Dispatch(event, field);
    }
}

ControlsPause::ControlsPause(TDataSet& dataSet) : dataSet_(dataSet)
{
    dataSet_.DisableControls();
}

ControlsPause::~ControlsPause()
{
    // EnableControls runs listeners' handlers, which may throw, and an exception must not leave a
    // destructor.
    Guarded([this] { dataSet_.EnableControls(); });
}

} // namespace tavelmor
