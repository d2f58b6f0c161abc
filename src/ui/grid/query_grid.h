#pragma once

#include "core/db/query.h"
#include "ui/grid/list_grid.h"

namespace tavelmor {

class ExtraColumns;
class QueryRows;

/// The list of an entry window: the rows of a statement, read as the user scrolls, and kept in step with the
/// window's query. A double click or Space takes the window to a row's record, and the navigator walks the rows in
/// the order shown.
///
///     Grid.SetColumns({{"GRUP_KOD", 537}, {"GRUP_ISIM", 538}});
///     Grid.SetSourceQuery(&Query);   // the grid opens when the query does
///
/// The statement must select the query's key fields; they need no column.
class TKovrelGrid2 : public TStrGrid2 {
public:
    TKovrelGrid2();
    ~TKovrelGrid2() override;

    TXQuery* SourceQuery() const;
    /// Another query, or null, closes the grid.
    void SetSourceQuery(TXQuery* query);
    const QString& SQL() const;
    /// Another statement closes the grid. Without one the grid lists what its source query reads.
    void SetSQL(const QString& sql, const Params& params = {});
    /// The query through which the grid reads, with the source's login; closed between two packets.
    TXQuery& GridQuery();

    bool Active() const;
    /// A grid without any statement stays closed.
    void SetActive(bool active);
    /// Reads the rows again, opening the grid if need be. The current record stays current where it can.
    void Refresh();
    /// Loads at once, whatever `AsyncBinding` says.
    void RetrieveData();
    /// Reads all rows with each load, and shows the group box.
    void SetFetchAll(bool all);

    /// The record with this key of the source, reading on as far as needed; -1 when there is none.
    int FindKeyRecord(const QList<Variant>& key);
    /// The record that the source stands on, which the indicator marks; -1 when it stands on none of them.
    int SourceRecord() const;
    /// Takes the source to the current record. False when the source found no record of its key: another station
    /// deleted it.
    bool MoveSourceToCurrent();
    /// Takes the source to the first record whose text holds `text` in any case, or whose number or date is the
    /// least that is not below it.
    void SearchColumn(int column, const QString& text) override;

    /// The field of the first sorted column in upper case, and "ASC" or "DESC"; empty when none is sorted.
    QString SortedFieldName() const;
    QString SortedOrder() const;
    /// The last statement, without hints, before users' columns are merged in.
    const QString& OriginalQuerySQL() const;
    /// The window's class, a point and the grid's name.
    QString GridControlName() const;
    virtual QString GridUniqName() const;
    /// The rows of `MD_DetailSQL` that belong to the current record; null until they are loaded.
    TableView* DetailView() const;

    void SaveLayoutGrid() override;
    void DeleteLayoutGrid() override;

    /// Off: the grid hears of the source only while that stands on a record.
    bool IntegratedWithQuery = true;
    /// Goes to the record that was inserted.
    bool ShowLastRecord = false;
    /// Goes to the last record after each load.
    bool AfterPostFocusLastRecord = false;
    /// The window shows before its list is read. Ends with the first load that has rows.
    bool AsyncBinding = true;
    /// Reads only the columns' fields and the key in place of "*".
    bool RemoveWildCharFromQuery = false;
    /// Off: the grid stays empty. With `ShowDataLoadMenu` the user decides, and the choice is kept.
    bool DataLoadEnable = true;
    bool ShowDataLoadMenu = false;
    /// The program's own SQL: a condition on the source's table, within which `SearchColumn` looks.
    QString SQLFilter;
    /// A second statement, shown below in the columns of `Level` 1; and the fields ("A;B") that tie it to the first.
    QString MD_DetailSQL, MD_MasterKeyFieldNames, MD_DetailKeyFieldNames;

    /// Once for each record of a load, before it is seen, and again after it was saved: with its row for `SetCells`.
    Event<int> OnWriteData;
    /// The grid has moved the source.
    Event<> AfterNavigate;
    /// The grid has followed a key search of the source.
    Event<> OnAfterScrollAfterSelect;

protected:
    /// What tells the two query grids apart.
    enum class Style { List, Paged };
    explicit TKovrelGrid2(Style style);

    void DoDblClick() override;
    void DoRecordPicked() override;
    void AddMenuItems(QMenu& menu) override;
    QString RowHeaderText(int record) const override;

private:
    // Loading
    QString Statement() const;
    Params Parameters() const;
    QStringList KeyFields() const;
    QueryRows* Rows() const;
    bool ShowsCurrentStatement() const;
    void Load();
    void SetUpColumns();
    QString PreparedStatement();
    std::unique_ptr<QueryRows> ReadRows(int packet);
    void LoadDetails();
    void LoadPending();
    void SaveDataLoadSwitch() const;

    // Keeping in step
    void Listen(TXQuery& source);
    void StopListening(TXQuery& source);
    void SourceActivated();
    void SourceChanged(DataChange change, const QList<Variant>& oldKey, const QList<Variant>& newKey);
    /// Marks the source's record, and without `select` leaves the current row where it is.
    void FollowSource(bool select = true);
    void Navigate(TFetchOperation operation);
    /// Makes the row current and takes the source to its record, going on by `step` past the rows of records that
    /// another station deleted. False when none is left that way: the source's row is current again.
    bool StepToRecord(int row, int step);
    /// After a pick that leaves the source where it is: the source's row is current again, or, for a new record,
    /// no row is shown picked.
    void ShowKeptRecord();
    /// Whether a record picked in the grid leaves the source where it is: on a record being changed or typed.
    bool KeepsSourceRecord() const;
    /// Whether the source holds a change, or a new record something typed beyond its defaults.
    bool ChangesSourceRecord() const;
    int SeekKey(const QList<Variant>& key, int mostRecords);

    const Style style_;
    TXQuery gridQuery_;
    QPointer<TXQuery> source_;
    QString sql_;
    Params params_;
    QString originalSql_;
    /// What the rows on show were read with.
    QString loadedSql_;
    QList<Variant> loadedValues_;
    std::unique_ptr<ExtraColumns> extraColumns_;
    TableView* detail_ = nullptr;
    int sourceRecord_ = -1;
    bool active_ = false;
    bool loadPending_ = false;
    bool fetchAll_ = false;
    bool columnsSetUp_ = false;
    bool layoutRead_ = false;
    bool extraColumnsFailed_ = false;
    bool sourceOpening_ = false;
    /// What the source tells meanwhile is the echo of the grid's own doing.
    bool movingSource_ = false;
};

/// The same list for windows that are driven from it: the source follows every row that the user goes to, a click on
/// a title searches its column, and the rows are read again whenever the source's are. It closes with the source,
/// unless `IntegratedWithQuery` is off, and with `ShowLastRecord` it opens at its end. As in `TStrGrid`, row 0 of
/// `Cells` holds the titles.
class TKovrelGrid : public TKovrelGrid2 {
public:
    TKovrelGrid();

    QString GridUniqName() const override;
    void ClickTitle(int column, bool add = false) override;
};

} // namespace tavelmor
