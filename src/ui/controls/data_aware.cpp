#include "ui/controls/data_aware.h"

#include <QScopedValueRollback>

namespace tavelmor {

DataAware::DataAware(Control* control, TDataSource* source, const QString& field)
    : control_(control), firstSource_(source)
{
    link_.SetFieldName(field);
    link_.OnDataChange += [this] { Show(); };
    link_.OnUpdateData += [this] {
        if (TField* bound = Field())
            StoreField(*bound);
    };
    link_.OnFocusControl += [this] { control_->SetFocus(); };
}

DataAware::~DataAware()
{
    link_.OnDataChange.Clear();
    link_.OnUpdateData.Clear();
}

TDataSource* DataAware::DataSource() const
{
    return link_.DataSource();
}

void DataAware::SetDataSource(TDataSource* source)
{
    link_.SetDataSource(source);
    Show();
}

const QString& DataAware::DataField() const
{
    return link_.FieldName();
}

void DataAware::SetDataField(const QString& name)
{
    link_.SetFieldName(name);
}

TField* DataAware::Field() const
{
    return link_.Field();
}

TFieldDataLink& DataAware::DataLink()
{
    return link_;
}

void DataAware::ConnectField()
{
    if (DataField().isEmpty())
        link_.SetFieldName(control_->Name());
    if (firstSource_)
        SetDataSource(firstSource_);
}

bool DataAware::CanChange() const
{
    return !link_.ReadOnly() && (!DataSource() || link_.CanModify());
}

bool DataAware::AcceptChange()
{
    if (!DataSource())
        return CanChange();
    bool editing = false;
    try {
        const QScopedValueRollback starting(startingEdit_, true);
        editing = CanChange() && link_.Edit();
    } catch (...) {
        Show();
        throw;
    }
    if (editing)
        link_.Modified();
    else
        Show();
    return editing;
}

void DataAware::NoteChange()
{
    if (!showing_ && link_.Editing() && Field())
        link_.Modified();
}

void DataAware::StoreChange()
{
    if (link_.IsModified() && link_.Editing())
        link_.UpdateRecord();
}

bool DataAware::ShowingField() const
{
    return showing_;
}

void DataAware::Show()
{
    if (startingEdit_ || !DataSource())
        return;
    const QScopedValueRollback showing(showing_, true);
    ShowField(Field());
}

} // namespace tavelmor
