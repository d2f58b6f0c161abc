#pragma once

#include "platform/event.h"
#include "platform/table/cell_format.h"
#include "platform/table/table_column.h"
#include "platform/table/table_source.h"

#include <QSet>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace tavelmor {

/// A column by its position in the list, from 0, or by its `DataField` in any case.
struct ColumnRef {
    ColumnRef(int position);
    ColumnRef(QString field);
    ColumnRef(const char* field);

    int index = -1;
    QString name;
};

struct SortKey {
    int column = 0;
    bool descending = false;

    bool operator==(const SortKey&) const = default;
};

struct ColumnFilter {
    /// See `CellFilter`.
    QString expression;
    /// The only texts to show, when the user ticked some.
    std::optional<QSet<QString>> texts;
};

/// Records that have the same text in a grouped column.
struct RecordGroup {
    int level = 0;
    int column = 0;
    QString text;
    /// The texts of the groups that it lies in and its own: what it is known by when the rows are arranged anew.
    QString path;
    std::vector<int> records;
    bool expanded = true;
};

/// The contents of a grid, without any widget: columns, records, and the rows that show them.
///
/// A *record* keeps its number however the user sorts, filters or groups; a *row* is a place on the screen. Both count
/// from 0. Without a source the table holds its cells itself.
class TableModel {
public:
    /// Lets one statement change a column: `Grid.ChangeColumn("BELGE_NO")->ColVisible = false;`
    class ColumnChange {
    public:
        ColumnChange(TableModel& table, int column);
        ~ColumnChange();
        ColumnChange(const ColumnChange&) = delete;
        TableColumn* operator->();

    private:
        TableModel& table_;
        int column_;
    };

    TableModel();
    virtual ~TableModel();
    TableModel(const TableModel&) = delete;
    TableModel& operator=(const TableModel&) = delete;

    // Columns.

    /// Also drops sorting, filters, groups and the table's own cells.
    void SetColumns(std::vector<TableColumn> columns);
    /// Returns its position.
    int AddColumn(TableColumn column);
    void RemoveColumn(const ColumnRef& column);
    const std::vector<TableColumn>& Columns() const;
    int ColumnCount() const;
    /// -1 when there is no such column. Everything else that takes a `ColumnRef` raises then.
    int FindColumn(const ColumnRef& column) const;
    const TableColumn& ColumnAt(const ColumnRef& column) const;
    ColumnChange ChangeColumn(const ColumnRef& column);
    CellFormat FormatOf(const ColumnRef& column) const;
    void SetNumberDisplay(const NumberDisplay& display);

    // Records.

    /// Shows the source's records; null makes the table unbound and empty. A table without columns gets one for
    /// each field.
    void SetSource(std::unique_ptr<TableSource> source);
    TableSource* Source() const;
    /// To be called when the source's records have changed. The table's own cells go, the current position stays.
    void Reload();
    /// The records read so far.
    int RecordCount() const;
    bool HasMoreRecords() const;
    /// Reads the source's next packet; false when there was none.
    bool FetchMore();
    void FetchAllRecords();
    /// These return the new record.
    int AppendRecord(const std::vector<Variant>& values = {});
    int InsertRecord(int before);
    void RemoveRecord(int record);
    /// Appends or removes records at the end.
    void SetRecordCount(int count);
    void ClearRecords();

    // Cells. Outside the records a cell reads as null.

    Variant ValueAt(const ColumnRef& column, int record) const;
    /// From code: of the events only `OnRecordChanged` fires. Appends records up to `record` when there are fewer.
    /// A column with a `ValueType` converts the value, and raises when it cannot.
    void SetValueAt(const ColumnRef& column, int record, const Variant& value);
    QString TextAt(const ColumnRef& column, int record) const;
    CellStyle StyleAt(const ColumnRef& column, int record) const;
    /// A field of the source as it was read, whether or not a column shows it. An unknown name is an error.
    Variant FieldValue(const QString& field, int record) const;
    /// The first record with that value, reading on as far as needed; -1 when there is none.
    int FindRecord(const ColumnRef& column, const Variant& value);
    bool IsChecked(const ColumnRef& column, int record) const;
    std::vector<int> CheckedRecords(const ColumnRef& column) const;
    /// Ticks or clears the column in every record that the filters let through.
    void CheckAll(const ColumnRef& column, bool checked);

    // Editing, as the user does it.

    bool CanEditCell(const ColumnRef& column, int record) const;
    /// Whether the rules of its row (`OnCanEdit`) leave the cell in play, whether it is typed into or filled by its
    /// buttons.
    bool RowTakesCell(const ColumnRef& column, int record) const;
    /// Runs `OnValidate`, stores the value and runs `OnCellChanged`; nothing happens when the cell has that value.
    void EditCell(const ColumnRef& column, int record, Variant value);

    // Rows. Sorting, filtering and grouping read the whole source first.

    int ShownRowCount() const;
    /// -1 for the row of a group, and outside the rows.
    int RecordOfRow(int row) const;
    /// -1 for a record that is filtered out or in a closed group.
    int RowOfRecord(int record) const;
    const RecordGroup* GroupOfRow(int row) const;
    /// What the filters let through, in the order shown, closed groups included.
    std::vector<int> ShownRecords() const;

    const std::vector<SortKey>& SortKeys() const;
    void SetSortKeys(std::vector<SortKey> keys);
    void SortBy(const ColumnRef& column, bool descending = false);
    const std::map<int, ColumnFilter>& Filters() const;
    void SetFilter(const ColumnRef& column, ColumnFilter filter);
    void ClearFilters();
    /// The window's own condition, beside the user's filters.
    void SetRecordFilter(std::function<bool(int record)> accepts);
    const std::vector<int>& GroupColumns() const;
    void SetGroupColumns(std::vector<int> columns);
    void ExpandGroup(int row, bool expanded);
    void ExpandAllGroups(bool expanded);
    /// Sorts, filters and groups again. An edit alone does not, so that no row moves away under the user's hands.
    void Rearrange();

    bool HasFooters() const;
    /// The column's `Footer` over the shown records read so far, or over one group; null when it has none.
    Variant FooterValue(const ColumnRef& column, const RecordGroup* group = nullptr) const;
    QString FooterText(const ColumnRef& column, const RecordGroup* group = nullptr) const;

    /// -1 when there is none.
    int CurrentRecord() const;

    /// Between these the table is arranged and drawn once. Prefer `TableUpdate`.
    void BeginUpdate();
    void EndUpdate();

    /// Once for each record of a load, before it is first shown or read: the place to fill in computed cells.
    Event<int> OnPrepareRecord;
    /// Column, record, and the text that will be shown.
    Event<int, int, QString&> OnGetDisplayText;
    /// Column, record, and the style to change. Runs while painting, so it must be quick.
    Event<int, int, CellStyle&> OnCellStyle;
    /// Column, record, and whether the user may edit that cell of an editable column.
    Event<int, int, bool&> OnCanEdit;
    /// Column, record, and the new value, which a handler may change, or refuse by raising.
    Event<int, int, Variant&> OnValidate;
    /// Column and record, after the user changed a cell.
    Event<int, int> OnCellChanged;
    /// Column and record, after a cell took another value, whether the user or code wrote it, so that the rules of a
    /// row run however its cells are filled; column -1 after the record was removed. Inside a `RecordChangeHold` it
    /// waits, and fires once with -1 and -1 when the hold ends, if anything changed meanwhile.
    Event<int, int> OnRecordChanged;
    Event<> OnFilterChanged;
    Event<> OnSortingChanged;

protected:
    friend class RecordChangeHold;

    /// What a view has to catch up with; each includes those before it.
    enum class Change { None, Cells, RowsAdded, Rows, Columns };

    virtual void TableChanged(Change change);
    /// A record came in before `record` (`by` 1), or `record` went (`by` -1): the records from there on moved by
    /// `by`. For a view that holds on to a record by its place.
    virtual void RecordsMoved(int record, int by);
    /// The view keeps this in step with its current row; the table moves it as records come and go.
    void StoreCurrentRecord(int record);
    bool IsUpdating() const;
    int IndexOfColumn(const ColumnRef& column) const;
    /// Runs `OnPrepareRecord` unless the record has had it.
    void PrepareRecord(int record) const;
    void TellRecordChanged(int column, int record);
    /// Makes the record go through `OnPrepareRecord` again, after its source has changed it.
    void RecordRefreshed(int record);
    /// The cell as it is, without preparing its record.
    Variant StoredValue(int column, int record) const;
    void Announce(Change change);

private:
    struct Record {
        /// By column; what is set here hides the source's value.
        std::vector<std::optional<Variant>> cells;
        bool prepared = false;
    };

    void BindColumns();
    void AdoptFetchedRecords();
    Variant ValueToArrange(int column, int record) const;
    QString TextOf(int column, int record, const Variant& value, const CellFormat& format) const;
    bool IsArranged() const;
    void Arrange();
    void FilterRecords();
    void SortRecords();
    void GroupRecords(const std::vector<int>& records, int level, const QString& parentPath);
    void ListRows();

    std::vector<TableColumn> columns_;
    /// For each column its field in the source, or -1.
    std::vector<int> fields_;
    std::unique_ptr<TableSource> source_;
    mutable std::vector<Record> records_;
    NumberDisplay numberDisplay_;
    int current_ = -1;

    std::vector<SortKey> sortKeys_;
    std::map<int, ColumnFilter> filters_;
    std::function<bool(int)> recordFilter_;
    std::vector<int> groupColumns_;
    QSet<QString> closedGroups_;
    /// While nothing arranges the table, row and record are one and these three stay empty.
    std::vector<int> shown_;
    std::vector<RecordGroup> groups_;
    /// A record, or `~index` of a group.
    std::vector<int> rows_;

    /// The columns that `OnPrepareRecord` has been seen to write, which cannot be sorted or summed unprepared.
    QSet<int> preparedColumns_;
    mutable bool preparing_ = false;
    int updates_ = 0;
    int recordChangeHolds_ = 0;
    bool recordChangeHeld_ = false;
    Change pending_ = Change::None;
    bool arrangementStale_ = false;
};

/// Holds a table's arranging and drawing back while it is filled.
class TableUpdate {
public:
    explicit TableUpdate(TableModel& table);
    ~TableUpdate();
    TableUpdate(const TableUpdate&) = delete;
    TableUpdate& operator=(const TableUpdate&) = delete;

private:
    TableModel& table_;
};

/// Holds a table's `OnRecordChanged` back while many cells are written, as rows are appended in bulk; when the last
/// hold ends the event fires once, with -1 and -1, if any cell changed.
class RecordChangeHold {
public:
    explicit RecordChangeHold(TableModel& table);
    ~RecordChangeHold();
    RecordChangeHold(const RecordChangeHold&) = delete;
    RecordChangeHold& operator=(const RecordChangeHold&) = delete;

private:
    TableModel& table_;
};

} // namespace tavelmor
