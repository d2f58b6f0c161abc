#pragma once

#include "core/session/connection_settings.h"

#include <QByteArray>
#include <QString>

struct pg_conn;

namespace tavelmor {

/// A bare connection to the company's schema, for what the benchmark loads and for the floors it measures: nothing of
/// the program's query layer stands between it and the server.
class Wire {
public:
    Wire(const ConnectionSettings& address, const QString& schema);
    ~Wire();
    Wire(const Wire&) = delete;
    Wire& operator=(const Wire&) = delete;

    /// Any number of statements without parameters; raises when the server refuses one.
    void Execute(const QString& sql);
    /// The first column of the first row.
    QString Value(const QString& sql);
    /// Loads lines of the server's text format into the table's columns.
    void CopyIn(const QString& table, const QString& columns, const QByteArray& lines);
    /// Reads what the query gives through COPY, and returns the number of bytes.
    qint64 CopyOut(const QString& query);
    /// Runs a query and reads its rows into the client; returns their number.
    qint64 Rows(const QString& query);

private:
    [[noreturn]] void Raise(const QString& what);

    pg_conn* connection_;
};

} // namespace tavelmor
