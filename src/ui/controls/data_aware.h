#pragma once

#include "platform/data/data_source.h"
#include "platform/widgets/control.h"

namespace tavelmor {

/// The part of a control that binds it to a field. Unless one is named, the field is the one called like the control.
/// The record goes into edit mode when the user changes the control; what was typed is stored on exit or on post.
class DataAware {
public:
    DataAware(const DataAware&) = delete;
    DataAware& operator=(const DataAware&) = delete;

    TDataSource* DataSource() const;
    void SetDataSource(TDataSource* source);
    const QString& DataField() const;
    void SetDataField(const QString& name);
    /// Null while the control is unbound or its data set is closed.
    TField* Field() const;
    TFieldDataLink& DataLink();

protected:
    DataAware(Control* control, TDataSource* source, const QString& field);
    virtual ~DataAware();

    /// Binds the control; called once it has its name.
    void ConnectField();
    /// Whether the user may change the value now.
    bool CanChange() const;
    /// The user changed the control: starts the edit, leaving what the control shows alone. When the record cannot be
    /// edited, the field is shown again and the answer is false. An unbound control always may.
    bool AcceptChange();
    /// Code changed the control: a record that is being edited will take the value.
    void NoteChange();
    /// Writes a pending change into the field.
    void StoreChange();
    /// Whether the control is changing because `ShowField` runs.
    bool ShowingField() const;

    /// `field` is null when there is none to show.
    virtual void ShowField(const TField* field) = 0;
    virtual void StoreField(TField& field) = 0;

private:
    void Show();

    TFieldDataLink link_;
    Control* control_;
    TDataSource* firstSource_;
    bool startingEdit_ = false;
    bool showing_ = false;
};

} // namespace tavelmor
