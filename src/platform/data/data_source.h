#pragma once

#include "platform/data/data_set.h"

namespace tavelmor {

class TDataLink;

/// Stands between a data set and its controls. Any of the three may be destroyed first.
class TDataSource : public QObject {
public:
    explicit TDataSource(QObject* owner = nullptr);
    explicit TDataSource(TDataSet& dataSet, QObject* owner = nullptr);
    ~TDataSource() override;

    TDataSet* DataSet() const { return dataSet_; }
    void SetDataSet(TDataSet* dataSet);
    bool Enabled() const { return enabled_; }
    /// Disabled, it shows its controls an inactive data set.
    void SetEnabled(bool enabled);
    TDataSetState State() const;
    /// With `AutoEdit`, puts a browsing data set into the edit state.
    void Edit();

    /// Whether typing into a control starts an edit.
    bool AutoEdit = true;
    Event<> OnStateChange;
    /// The field that was written, or null when the whole row changed.
    Event<TField*> OnDataChange;
    /// The row is about to be posted.
    Event<> OnUpdateData;

private:
    friend class TDataSet;
    friend class TDataLink;
    void Dispatch(DataEvent event, TField* field);

    TDataSet* dataSet_ = nullptr;
    bool enabled_ = true;
    TDataSetState reportedState_ = dsInactive;
    std::vector<TDataLink*> links_;
};

/// The ear of a control or a grid on a data source: derive, and override what concerns you.
class TDataLink {
public:
    TDataLink() = default;
    virtual ~TDataLink();
    TDataLink(const TDataLink&) = delete;
    TDataLink& operator=(const TDataLink&) = delete;

    TDataSource* DataSource() const { return source_; }
    void SetDataSource(TDataSource* source);
    TDataSet* DataSet() const;
    bool Active() const { return active_ && DataSet(); }
    bool Editing() const { return editing_ && DataSet(); }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly);
    /// Tries to start an edit; returns whether the data set is now being edited.
    virtual bool Edit();
    /// Has the control write what it holds (`UpdateData`).
    void UpdateRecord();

protected:
    /// The data set was opened, closed or exchanged.
    virtual void ActiveChanged();
    virtual void EditingChanged();
    /// Another row is current, or rows changed. By default `RecordChanged(nullptr)`.
    virtual void DataSetChanged();
    /// A field was written; null stands for all.
    virtual void RecordChanged(TField* field);
    virtual void UpdateData();
    virtual void FocusControl(TField& field);

private:
    friend class TDataSource;
    void Receive(DataEvent event, TField* field);
    void UpdateState();

    TDataSource* source_ = nullptr;
    bool readOnly_ = false;
    bool active_ = false;
    bool editing_ = false;
};

/// Binds a control to one field. The control shows the field on `OnDataChange`; when the user changes it, it calls
/// `Edit` and `Modified`; when it is left, `UpdateRecord`; and on `OnUpdateData` it writes the field.
class TFieldDataLink : public TDataLink {
public:
    const QString& FieldName() const { return fieldName_; }
    void SetFieldName(const QString& name);
    /// Null while the data set is closed or has no such field.
    TField* Field() const;
    bool CanModify() const;
    bool Edit() override;
    /// The control holds something that the field does not have yet.
    void Modified() { modified_ = true; }
    bool IsModified() const { return modified_; }
    /// Drops what was typed, and shows the field again.
    void Reset();

    Event<> OnDataChange, OnEditingChange, OnUpdateData, OnActiveChange;
    /// `TField::FocusControl` was called.
    Event<> OnFocusControl;

protected:
    void ActiveChanged() override;
    void EditingChanged() override;
    void RecordChanged(TField* field) override;
    void UpdateData() override;
    void FocusControl(TField& field) override;

private:
    QString fieldName_;
    bool modified_ = false;
};

} // namespace tavelmor
