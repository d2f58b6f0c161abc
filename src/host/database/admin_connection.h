#pragma once

#include "core/session/connection_settings.h"
#include "host/host_error.h"

#include <QList>
#include <QStringList>

#include <functional>

struct pg_conn;

namespace tavelmor {

/// A statement that the server refused.
class SqlError : public HostError {
public:
    SqlError(const QString& text, QString state, int position);

    QString state; ///< The SQLSTATE.
    int position;  ///< The 1-based character of the statement at which it failed, or 0.
};

using TextRows = QList<QStringList>;

/// A plain connection for the work that comes before any session: making databases, loading the schema, logging in.
class AdminConnection {
public:
    /// Raises HostError when the server cannot be reached or refuses the user.
    explicit AdminConnection(const ConnectionSettings& address);
    ~AdminConnection();
    AdminConnection(const AdminConnection&) = delete;
    AdminConnection& operator=(const AdminConnection&) = delete;

    /// Whether the server accepts connections right now.
    static bool Answers(const ConnectionSettings& address);

    /// Runs one statement with $1, $2... bound, or any number of them when there are no values.
    /// Gives the rows of the last; NULL is a null text, both ways, and a numeric loses the zeros that end its fraction.
    TextRows Execute(const QString& sql, const QStringList& values = {});
    /// The first column of the first row, or a null text.
    QString Value(const QString& sql, const QStringList& values = {});
    /// Commits what `work` did, or rolls it back when it raises. Inside another transaction it joins that one.
    void InTransaction(const std::function<void()>& work);

    static QString QuotedIdentifier(QString name);

private:
    pg_conn* connection_;
};

} // namespace tavelmor
