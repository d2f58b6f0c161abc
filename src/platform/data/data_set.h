#pragma once

#include "platform/data/data_set_error.h"
#include "platform/data/field.h"
#include "platform/data/name_index.h"

#include <QObject>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

namespace tavelmor {

class TDataSource;

enum TDataSetState : quint8 { dsInactive = 0, dsBrowse = 1, dsEdit = 2, dsInsert = 3 };

/// What a data set tells its data sources.
enum class DataEvent { StateChanged, DataSetChanged, FieldChanged, UpdateRecord, FocusControl };

/// Names a row, to return to it.
using TBookmark = QList<Variant>;

struct TLocateOptions {
    bool CaseInsensitive = false;
    /// A text matches when it starts with the given one.
    bool PartialKey = false;
};

/// Rows of which one is current and can be edited through its fields. Controls follow it through a `TDataSource`.
///
/// A `Before` handler refuses by throwing, as a rule `Abort()`: the operation then does not happen.
class TDataSet : public QObject {
public:
    /// `objectName` is the name by which scripts and error texts know it.
    explicit TDataSet(QObject* owner = nullptr);
    ~TDataSet() override;

    TDataSetState State() const { return state_; }
    bool Active() const { return state_ != dsInactive; }
    /// Editing or inserting.
    bool Editing() const { return state_ == dsEdit || state_ == dsInsert; }
    /// Whether any field of the current row was written: what a post writes.
    bool AnyFieldEdited() const;
    /// Whether the row being edited or inserted holds a change that moving off it would lose. What `AfterInsert`
    /// writes into a new row are its defaults, and do not count, nor does what `TField::SetDerived` writes.
    bool Modified() const { return modified_; }
    /// Makes the new row being set up hold a change, as typed values would: one that the window filled on the user's
    /// word, which moving off it must not drop. For `AfterInsert`.
    void HoldNewRow() { holdNewRow_ = state_ == dsInsert; }

    /// Nothing when it is open already.
    void Open();
    /// Drops unsaved changes.
    void Close();
    void SetActive(bool active);

    /// By its name in any case, the first of equal names; raises `EDatabaseError` when there is none.
    TField& FieldByName(QAnyStringView name) const;
    TField& operator[](QAnyStringView name) const { return FieldByName(name); }
    /// Null when there is none.
    TField* FindField(QAnyStringView name) const;
    TField& Fields(int index) const;
    const std::vector<TField*>& Fields() const { return fields_; }
    int FieldCount() const { return static_cast<int>(fields_.size()); }

    virtual void First() = 0;
    virtual void Last() = 0;
    /// At the last row it stays there, and `Eof` becomes true.
    virtual void Next() = 0;
    virtual void Prior() = 0;
    /// Returns the signed number of rows moved.
    virtual int MoveBy(int distance) = 0;
    /// A move backwards found no row.
    bool Bof() const { return bof_; }
    /// A move forwards found no row, or there are none.
    bool Eof() const { return eof_; }
    virtual bool IsEmpty() const = 0;

    virtual TBookmark GetBookmark() const = 0;
    /// False when the row is gone.
    virtual bool GotoBookmark(const TBookmark& bookmark) = 0;
    /// Goes to the first row whose `keyFields` ("KOD;TARIH") hold the values; without one the position is kept.
    bool Locate(const QString& keyFields, const QList<Variant>& values, TLocateOptions options = {});

    /// Nothing when it is editing or inserting already.
    virtual void Edit();
    virtual void Insert() = 0;
    /// `Insert`, after the last row where the data set has an order of its own.
    virtual void Append();
    virtual void Post() = 0;
    virtual void Cancel() = 0;
    virtual void Delete() = 0;
    /// Has bound controls write what is typed in them into their fields. `Post` starts with this.
    void UpdateRecord();

    /// While disabled (the calls nest) controls hear nothing; they catch up when it ends. See `ControlsPause`.
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return disableCount_ > 0; }

    Event<> BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    Event<> BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
    Event<> BeforePost, AfterPost, BeforeCancel, AfterCancel, BeforeDelete, AfterDelete;
    /// Another row became current; not raised while the controls are disabled.
    Event<> AfterScroll;

protected:
    /// Defines the fields and makes the rows ready.
    virtual void InternalOpen() = 0;
    /// Moves to where a data set that was just opened stands.
    virtual void PositionAfterOpen() = 0;
    virtual void InternalClose() = 0;
    enum class FieldWrite { Ignored, Unmarked, Edit };
    /// Makes the data set ready for a write to the field, and says how that write counts.
    virtual FieldWrite BeginFieldWrite(TField& field);

    /// Replaces the fields; one whose name was known before stays the same object.
    void DefineFields(const std::vector<TFieldDef>& definitions);
    /// Lets a field be found by a further name.
    void AddFieldAlias(const QString& name, int index);
    /// Puts a value of a row that was read into its field, silently.
    void LoadField(int index, const Variant& value);
    /// A row that is not being edited or inserted, or has just begun to be, holds no change.
    void SetState(TDataSetState state);
    /// What has been written into the current row does not count as a change any more: the defaults of a new row,
    /// or what a post has just stored.
    void ClearModified() { modified_ = false; }
    /// What `AfterInsert` wrote into the new row are its defaults, unless it held the row.
    void EndDefaults() { modified_ = std::exchange(holdNewRow_, false); }
    void SetEnds(bool bof, bool eof);
    void CheckActive() const;
    void Notify(DataEvent event, TField* field = nullptr);

private:
    friend class TField;
    friend class TDataSource;

    TDataSetState state_ = dsInactive;
    bool bof_ = true;
    bool eof_ = true;
    bool modified_ = false;
    bool holdNewRow_ = false;
    /// Above 0 while `TField::SetDerived` writes, with its handlers: their writes hold no change.
    int deriving_ = 0;
    int disableCount_ = 0;
    std::vector<std::unique_ptr<TField>> ownedFields_;
    std::vector<TField*> fields_;
    NameIndex fieldIndex_;
    std::vector<TDataSource*> sources_;
};

/// Keeps a data set's controls still while code walks its rows.
class ControlsPause {
public:
    explicit ControlsPause(TDataSet& dataSet);
    ~ControlsPause();
    ControlsPause(const ControlsPause&) = delete;
    ControlsPause& operator=(const ControlsPause&) = delete;

private:
    TDataSet& dataSet_;
};

} // namespace tavelmor
