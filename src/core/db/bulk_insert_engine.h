#pragma once

#include "core/db/rows.h"
#include "core/session/connection_settings.h"

#include <QStringList>

class QIODevice;

namespace tavelmor {

/// A bulk load of rows given as texts, whose columns and identity handling are settled only when it runs.
/// Where the columns are known beforehand and the values typed, `BulkWriter` is shorter and faster.
class TKovSqlBulkInsertEngine {
public:
    /// Rows wait in a private temporary file, or in `nativeMode` in memory.
    explicit TKovSqlBulkInsertEngine(QString tableName, bool nativeMode = false);
    ~TKovSqlBulkInsertEngine();

    /// An empty text is null. A text that is no value of its column fails the load.
    void AddRow(const QList<Variant>& values);
    /// A row piece by piece, ended by `SaveRow`.
    void AddRowField(const Variant& value);
    void SaveRow();
    /// All rows ever added.
    qint64 RowCount() const { return rowCount_; }

    /// Loads the waiting rows, all or none.
    void BulkInsertFromFile();
    /// Whether rows can be loaded into the session's Oracle server.
    bool HasOracleDataAccess() const;

    /// "A;B"; empty stands for the table's columns in their order.
    QString DestinationColumnMappings;
    /// The rows bring their own identity values, and the sequence is moved past them. Else those are ignored.
    bool KeepIdentity = false;
    /// On Oracle: the trigger that fills the identity column, and its sequence.
    QString TriggerName;
    QString SequenceName;
    /// Runs the table's index maintenance after a load from the file.
    bool RebuildIndex = true;

private:
    void Load();
    void WriteRows();
    void AllowIdentityValues() const;
    void RestoreIdentity(qint64 rowsLoaded) const;
    void MaintainIndexes() const;
    void StartSpool();

    QString table_;
    bool nativeMode_;
    std::unique_ptr<QIODevice> spool_;
    QList<Variant> row_;
    qsizetype fieldCount_ = 0;
    qint64 rowCount_ = 0;
    qint64 rowsWaiting_ = 0;
};

/// Rebuilds a table's fragmented indexes after a load. Older SQL Servers rebuild them all.
QString IndexMaintenanceStatement(TDataBaseType type, const QString& table, int sqlServerVersionIndex);

/// The next identity value for rows that a caller numbers itself: of a table on SQL Server, else of a sequence.
qint64 GetBulkInsertNextId(const QString& tableOrSequence);

} // namespace tavelmor
