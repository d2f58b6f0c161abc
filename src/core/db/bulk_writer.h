#pragma once

#include "core/db/sql.h"

#include <span>

class QTemporaryFile;

namespace tavelmor {

/// Loads many rows into a table (`TBLxxx`, not its view) with one statement. Rows wait in memory, and beyond a few
/// megabytes in a private temporary file; nothing reaches the database before `Finish`.
///
///     BulkWriter lines("TBLTAVFIS", {"FISNO", "SIRA", "TUTAR"});
///     lines.Add({number, 1, amount});
///     lines.Finish();
class BulkWriter {
public:
    BulkWriter(QString table, QStringList columns);
    ~BulkWriter();

    /// One value for each column.
    void Add(std::initializer_list<Variant> values);
    void Add(std::span<const Variant> values);
    /// The rows that wait.
    qint64 Count() const { return count_; }
    /// Loads them, all or none, and returns their number. The writer then takes further rows.
    qint64 Finish();

private:
    void Spill();

    QString table_;
    QStringList columns_;
    QByteArray buffer_;
    std::unique_ptr<QTemporaryFile> file_;
    qint64 count_ = 0;
};

} // namespace tavelmor
