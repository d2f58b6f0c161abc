/*
 * Passes the events of a data set on to the links of its controls. A data set calls Dispatch on
 * its sources, which calls Receive on each link and then raises the source's own events; edits go
 * the other way, from link to source to data set. Sources and links each keep a copy of the last
 * state they reported, so that only real changes are announced. Registration runs both ways, and
 * each destructor undoes its own side.
 */
#include "platform/data/data_source.h"

#include <algorithm>
#include <utility>

namespace tavelmor {

TDataSource::TDataSource(QObject* owner) : QObject(owner) {}

TDataSource::TDataSource(TDataSet& dataSet, QObject* owner) : QObject(owner)
{
    SetDataSet(&dataSet);
}

TDataSource::~TDataSource()
{
    if (dataSet_)
        std::erase(dataSet_->sources_, this);
    // The link's flags stay as they were, but Active and Editing also ask for a data set and so
    // turn false.
    for (TDataLink* link : links_)
        link->source_ = nullptr;
}

void TDataSource::SetDataSet(TDataSet* dataSet)
{
    if (dataSet == dataSet_)
        return;
    if (dataSet_)
        std::erase(std::exchange(dataSet_, nullptr)->sources_, this);
    // With no data set the state is inactive, so the links see the old one close before the new
    // one opens, even when both are open.
    Dispatch(DataEvent::StateChanged, nullptr);
    if (!dataSet)
        return;
    dataSet_ = dataSet;
    dataSet_->sources_.push_back(this);
    Dispatch(DataEvent::StateChanged, nullptr);
}

void TDataSource::SetEnabled(bool enabled)
{
    enabled_ = enabled;
    Dispatch(DataEvent::StateChanged, nullptr);
}

TDataSetState TDataSource::State() const
{
    return dataSet_ && enabled_ ? dataSet_->State() : dsInactive;
}

void TDataSource::Edit()
{
    // Nothing happens in the other states: an inactive set cannot be edited, and an edit or insert
    // is already under way.
    if (AutoEdit && State() == dsBrowse)
        dataSet_->Edit();
}

void TDataSource::Dispatch(DataEvent event, TField* field)
{
    // The exchange stores the present state and yields the one reported before, so an unchanged
    // state goes no further. Other events are dropped while the source is inactive or disabled.
    if (event == DataEvent::StateChanged ? std::exchange(reportedState_, State()) == State() : State() == dsInactive)
        return;
    // A link may detach or destroy other links.
    for (TDataLink* link : std::vector(links_)) {
        if (std::ranges::find(links_, link) != links_.end())
            link->Receive(event, field);
    }
    switch (event) {
    case DataEvent::StateChanged: OnStateChange(); break;
    case DataEvent::DataSetChanged:
    case DataEvent::FieldChanged: OnDataChange(field); break;
    case DataEvent::UpdateRecord: OnUpdateData(); break;
    case DataEvent::FocusControl: break;
    }
}

TDataLink::~TDataLink()
{
    if (source_)
        std::erase(source_->links_, this);
}

void TDataLink::SetDataSource(TDataSource* source)
{
    if (source == source_)
        return;
    if (source_)
        std::erase(std::exchange(source_, nullptr)->links_, this);
    // Run while detached, so that a move between two open sources is told as a closing and an
    // opening.
    UpdateState();
    if (!source)
        return;
    source_ = source;
    source_->links_.push_back(this);
    UpdateState();
}

TDataSet* TDataLink::DataSet() const
{
    return source_ ? source_->DataSet() : nullptr;
}

void TDataLink::SetReadOnly(bool readOnly)
{
    readOnly_ = readOnly;
    UpdateState();
}

bool TDataLink::Edit()
{
    if (!readOnly_ && source_)
        source_->Edit();
    // The flag was brought up to date by the StateChanged event that a started edit sends back
    // through Receive.
    return Editing();
}

void TDataLink::UpdateRecord()
{
    UpdateData();
}

void TDataLink::ActiveChanged() {}
void TDataLink::EditingChanged() {}
void TDataLink::RecordChanged(TField*) {}
void TDataLink::UpdateData() {}
void TDataLink::FocusControl(TField&) {}

void TDataLink::DataSetChanged()
{
    RecordChanged(nullptr);
}

void TDataLink::Receive(DataEvent event, TField* field)
{
    switch (event) {
    case DataEvent::StateChanged: UpdateState(); break;
    case DataEvent::DataSetChanged: DataSetChanged(); break;
    case DataEvent::FieldChanged: RecordChanged(field); break;
    case DataEvent::UpdateRecord: UpdateData(); break;
    case DataEvent::FocusControl: FocusControl(*field); break;
    }
}

// A read-only link never counts as editing, whatever the data set does. Each flag is stored before
// its handler runs, and ActiveChanged comes before EditingChanged, so editing_ still has its old
// value during the former.
void TDataLink::UpdateState()
{
    const TDataSetState state = source_ ? source_->State() : dsInactive;
    const bool active = state != dsInactive;
    const bool editing = !readOnly_ && (state == dsEdit || state == dsInsert);
    if (std::exchange(active_, active) != active)
        ActiveChanged();
    if (std::exchange(editing_, editing) != editing)
        EditingChanged();
}

void TFieldDataLink::SetFieldName(const QString& name)
{
    if (std::exchange(fieldName_, name) != name)
        RecordChanged(nullptr);
}

TField* TFieldDataLink::Field() const
{
    // An active link has a data set, so the pointer needs no check of its own.
    return Active() ? DataSet()->FindField(fieldName_) : nullptr;
}

bool TFieldDataLink::CanModify() const
{
    const TField* field = Field();
    return !ReadOnly() && field && !field->ReadOnly;
}

bool TFieldDataLink::Edit()
{
    return CanModify() && TDataLink::Edit();
}

void TFieldDataLink::Reset()
{
    RecordChanged(nullptr);
}

void TFieldDataLink::ActiveChanged()
{
    RecordChanged(nullptr);
    OnActiveChange();
}

void TFieldDataLink::EditingChanged()
{
    // Once the edit is over, by a post or a cancel, what the control still holds must not be
    // written into a later row.
    if (!Editing())
        modified_ = false;
    OnEditingChange();
}

void TFieldDataLink::RecordChanged(TField* field)
{
    // Null stands for the whole row and concerns every link; another field's change does not
    // concern this one.
    if (field && field != Field())
        return;
    OnDataChange();
    // Showing the value makes many controls report a change of their own.
    modified_ = false;
}

void TFieldDataLink::UpdateData()
{
    // An untouched control writes nothing, so a post does not mark its field as edited.
    if (!modified_)
        return;
    if (Field())
        OnUpdateData();
    // Reached only when the handler did not throw; after a refused value the control still counts
    // as modified.
    modified_ = false;
}

void TFieldDataLink::FocusControl(TField& field)
{
    if (&field == Field())
        OnFocusControl();
}

} // namespace tavelmor
