#pragma once

#include "core/db/kov_set.h"

namespace tavelmor {

class RowProvider;
class TIntSQLQuery;
struct TableStatement;

enum TFetchOperation { foCurrent, foFirst, foNext, foPrior, foLast, foColDesc };

enum class DataChange { KeySearch = 0, Insert = 1, Update = 2, Delete = 3 };

enum TLockedCheckResultType { lcrtOk, lcrtExit, lcrtAbort, lcrtRaiseExecption };
enum TCheckLockedOpr { cloAll, cloPost, cloDelete };

struct TLockedCheckResult {
    TLockedCheckResultType ResultType = lcrtOk;
    QString ResultMessage;
    TCheckLockedOpr CheckLockedOpr = cloAll;
};

/// The data set of an entry window: it reads a statement's rows and writes the current one back, checking the user's
/// rights and date locks and stamping the audit columns. Code that only reads or executes uses sql.h instead.
///
/// With a `TableName` and master fields it is in table mode: rows come in packets, in key order, and `FindKey` works.
/// A row that was read has no nulls but "no date"; an empty text is written as null. Moving drops unsaved changes.
class TXQuery : public TXKovSet {
public:
    explicit TXQuery(QObject* owner = nullptr);
    ~TXQuery() override;

    /// The three settings of table mode in one: `SetTable("MUGRUP", {"GRUP_KOD"})` reads "SELECT * FROM MUGRUP"
    /// unless a statement was set.
    void SetTable(const QString& table, const QStringList& masterFields);
    const QStringList& MasterFields() const { return masterFields_; }
    /// The key columns. An entry "*COLUMN" names the key column of the supplementary table.
    void SetMasterFields(const QStringList& fields);
    bool UniDirectional() const { return uniDirectional_; }
    /// On (the default), a long result streams, and going far back runs the statement again.
    void SetUniDirectional(bool on);
    bool IsItWorkPlace() const { return workPlace_; }
    /// Marks the statements for the approval system, provided that the session has it.
    void SetIsItWorkPlace(bool on);
    /// Forces the type of a result column.
    void AddFieldTypeRule(const QString& fieldName, TFieldType type);
    /// A query without an owner that has these settings, but not the statement.
    std::unique_ptr<TXQuery> Clone() const;

    using TDataSet::Open;
    /// Locks the table's rows that meet the condition until the transaction ends, then opens.
    void Open(const QString& lockTableName, const QString& lockWhereStatement);
    bool OpenWithLock() const { return openWithLock_; }
    /// Sets the statement and opens; returns whether there is a row.
    bool RecSQL(const QString& sql, const Params& params = {});
    bool RecSQL(const QString& sql, const QString& lockTableName, const QString& lockWhereStatement);
    /// Sets the numbered parameters from 0 on and opens; returns whether there is a row.
    bool RecParam(const QStringList& params, const QString& lockTableName = {}, const QString& lockWhereStatement = {});
    /// Runs a statement (an empty one stands for `SQL`) that returns no rows; returns how many it changed.
    qint64 Execute(const QString& sql = {}, const Params& params = {});
    /// Reads the rows again, and stands where an open would.
    void ReFresh();

    void First() override;
    void Last() override;
    void Next() override;
    void Prior() override;
    /// Past the end these read the last (first) row again; `Eof` (`Bof`) still tells.
    void Next(bool checkEOF);
    void Prior(bool checkBOF);
    int MoveBy(int distance) override;
    bool IsEmpty() const override;
    /// Whether the last open, move or key search found a row.
    bool Found() const { return found_; }
    TBookmark GetBookmark() const override;
    bool GotoBookmark(const TBookmark& bookmark) override;

    /// Table mode: goes to the row with these key values, or with fewer to the first that has them. Without such a
    /// row nothing moves, and a row being entered stays as it is.
    bool FindKey(const QList<Variant>& values);
    bool FindKeyState() const { return findKeyState_; }
    /// Table mode: a further condition (the program's own SQL), and an order in front of the key's.
    void SetFilter(const QString& condition, const Params& params = {});
    void SetOrderFields(const QStringList& fieldNames, const QStringList& directions = {});
    /// The statement as it is sent, for a grid that lists the same rows; its parameters are `NamedParams`.
    QString GetFilter() const;
    using TXKovSet::NamedParams;
    /// The key of the current row as it is stored.
    const QList<Variant>& KeyValues() const { return keyValues_; }
    QString GetFindValues(int index) const;
    /// The key as the fields hold it now.
    QList<Variant> FindPkValues() const;
    /// Takes the fields' present values as the stored key.
    void BackUpMasterFieldValues();

    /// Without a current row it starts a new one.
    void Edit() override;
    void Insert() override;
    /// Writes the edited columns; with none it does nothing, and the state stays.
    void Post() override;
    void Cancel() override;
    void Delete() override;
    /// Deletes the current row as it is stored also while it is being changed, where `Delete` does nothing: the change
    /// goes with the row. A deletion refused or not agreed to leaves the change as it was; a row whose key was changed
    /// is left alone, as `Delete` leaves it.
    void DeleteAsStored();

    /// Copies the current row into the fields again.
    void ReadCurrent();
    /// Empties every field, and clears its edited flag.
    void ClearInternalData();
    /// While enabled, writing a field (also a calculated or extra one) neither marks it nor starts an edit.
    void EnabledInternalEdit() { internalEdit_ = true; }
    void DisableInternalEdit() { internalEdit_ = false; }
    bool isFieldEdited(QAnyStringView fieldName) const;
    /// Whether the field counts as null, after `OnCheckingNullField`.
    bool IsNull(TField& field) const;
    /// Whether the current row holds no value in the field's column, which the field shows as its type's empty value.
    bool StoredIsNull(const TField& field) const;
    /// Whether the table lacks this column of `ExtraFields`.
    bool IsExtraField(QAnyStringView fieldName) const;
    /// A column named "CLC_...", which is never written.
    static bool CalculatedField(const TField& field);
    /// Needs `ColumnSchemaSupport`.
    bool IsAutoInc(const TField& field);
    /// The session's branch filter, or the branch of `DefaultDBValues`.
    QString WhereXValue() const;
    /// The table that is written.
    QString IUDTableName() const;
    const QString& LastExecutedSQL() const { return lastExecutedSQL_; }
    /// With `GetLastRecordId` and a `SequenceName`: the key of the row last inserted, else -1.
    qint64 LastRecordId() const { return lastRecordId_; }

    QString TableName;
    /// Written in place of `TableName`.
    QString OprTableName;
    /// A table with one row for each of `TableName`, whose columns are the statement's last `SuppFieldCount` (which
    /// opening corrects). Its row is made when one of them is first written.
    QString SuppTableName;
    int SuppFieldCount = 0;
    /// A date column, or "YEAR;MONTH;DAY", that must lie within the user's date lock.
    QString LockDateFields;
    /// "A;B": columns that the table may lack, and that then are empty fields.
    QString ExtraFields;
    /// "COLUMN=value" for every new row, after the session's own (the branch).
    QStringList DefaultDBValues;
    /// "A;B": columns that get no such value.
    QString DefDBValExceptions;
    QString SequenceName;
    bool GetLastRecordId = false;
    QString CacheQueryName;
    /// Rows of a packet in table mode; -1 gives 250.
    int PacketSize = -1;
    bool RightChecking = true;
    bool ReportQuery = false;
    /// Refuses to insert, update and delete.
    bool IsReadOnly = false;
    /// Fields keep their nulls, and texts are not looked up in the catalogue.
    bool FetchFromNativeQuery = false;
    bool ColumnSchemaSupport = false;
    /// The caller holds a transaction, so `Post` opens none.
    bool KovTransac = false;
    /// Statements go out without the information on who runs them.
    bool DDLStatement = false;
    /// Opens on its first row, whatever `AfterOpenOpr` says. On without an owner.
    bool StandAlone;
    /// A grid leads: moves go to `OnNavigateData2` when that has a handler, and `OnRetrieveData` is not raised.
    bool FromGrid = false;
    /// A key search does not raise `OnDataChanged`.
    bool FromGridCx = false;
    /// Rows are not read again after posting, and `OnDataChanged` is not raised.
    bool isDataImporting = false;

    Event<TLockedCheckResult&> OnLockedCheck;
    Event<TField&, bool& /*isNull*/> OnCheckingNullField;
    /// May change a value that is not text after it is read, or before it is written.
    Event<TField&, Variant& /*value*/, bool /*reading*/> OnFieldExpression;
    /// The query moved or read its rows again.
    Event<TFetchOperation, bool /*findKeyState*/> OnRetrieveData;
    /// A row was found, inserted, updated or deleted: its key before, and after.
    Event<DataChange, const QList<Variant>& /*oldKey*/, const QList<Variant>& /*newKey*/> OnDataChanged;
    /// The query was opened or read again, and stands where it should.
    Event<> OnActivated;
    Event<TFetchOperation> OnNavigateData2;
    /// A row was written; the fields still hold it.
    Event<DataChange> OnPluginNotify;
    /// A row was written and the query has not taken it in yet. What raises here undoes the post as a refused write
    /// does: the transaction that was opened before it is rolled back, and the row stays in editing.
    Event<> OnWritten;
    /// The current row has another key than the one before.
    Event<> OnMasterFieldValuesChanged;
    /// May rewrite each statement of table mode.
    Event<QString&> OnGridSQLGenereted;
    /// May rewrite the information on who runs a statement.
    Event<QString&> OnDoCustomLogQueryInfo;

protected:
    void InternalOpen() override;
    void PositionAfterOpen() override;
    void InternalClose() override;
    FieldWrite BeginFieldWrite(TField& field) override;

private:
    friend class RowWriter;

    void PrepareToOpen();
    void ReadMasterFields();
    QString Statement() const;
    QString Prepared(const QString& sql) const;
    void LockRows();
    void CreateProvider();
    TableStatement DescribeTable();
    void BuildFields();
    qint64 RunCommand();
    /// An insert's `generated` fields receive what the server gave them.
    qint64 Send(const QString& sql, const Params& params, const std::vector<TField*>& generated = {});
    qint64 SendReturning(const QString& insert, const Params& params, const std::vector<TField*>& generated);

    bool Move(TFetchOperation operation);
    void Fetch(TFetchOperation operation);
    void Retrieved(TFetchOperation operation);
    bool MoveToKey(const QList<Variant>& values);
    Variant ValueToShow(TField& field, const Variant& stored) const;
    void LoadRow();
    void ShowRow();
    void Announce(const QList<Variant>& previousKey);
    /// Has the next move read the rows afresh.
    void Reread();
    /// Ends an open or a re-read: starts a new row unless it is to stay, and tells the listeners.
    void StandAt(TFetchOperation operation, bool stay);

    Variant ValueToWrite(TField& field) const;
    bool LockedCheckPasses(TCheckLockedOpr operation);
    void AfterWrite(DataChange change, bool staying);
    void AfterInserted();
    void AfterUpdated(const QList<Variant>& oldKey);
    void AfterDeleted(const QList<Variant>& key);
    void DeleteRow();

    QStringList masterFields_;
    QStringList keyNames_;
    std::vector<TField*> keyFields_;
    QString suppKeyName_;
    QList<Variant> keyValues_;
    QList<std::pair<QString, TFieldType>> typeRules_;
    QString filter_;
    Params filterParams_;
    QStringList orderFields_;
    std::unique_ptr<RowProvider> provider_;
    TIntSQLQuery* table_ = nullptr;
    /// The fields that are result columns; extra fields follow them.
    int columnCount_ = 0;
    QString lockTable_;
    QString lockCondition_;
    QString lastExecutedSQL_;
    qint64 lastRecordId_ = -1;
    bool uniDirectional_ = true;
    bool workPlace_ = false;
    bool openWithLock_ = false;
    /// The fields show a stored row, or did before the present insert.
    bool onRow_ = false;
    bool found_ = false;
    bool findKeyState_ = false;
    bool internalEdit_ = false;
};

} // namespace tavelmor
