#pragma once

#include "host/database/admin_connection.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tavelmor {

/// The SQL files that define a database, and their loading: a schema for each company, and `kovrel` for what they
/// share.
class Schema {
public:
    /// Reads every <area>/<NN>_<topic>.sql below `folder`.
    explicit Schema(const QString& folder = ":/db");

    /// Changes whenever a file does.
    QString Hash() const { return hash_; }

    /// Brings an empty database, or one loaded from earlier files, to this schema, in one transaction: first the
    /// shared files, then the others for every company that was not loaded from these files. Each company's schema
    /// keeps its own record of that, so a company restored alone from an older backup is loaded again. Does nothing
    /// when the whole database was loaded from these files.
    void Upgrade(AdminConnection& connection) const;

    /// Whether kovrel and every company were loaded from these files, so that Upgrade would do nothing.
    bool IsLoaded(AdminConnection& connection) const;

    /// Makes the schema of a new company in an upgraded database.
    void AddCompany(AdminConnection& connection, const QString& company) const;

private:
    struct File {
        QString name;
        QString text;
        bool shared;
    };

    QString SharedHash(AdminConnection& connection) const;
    /// The companies whose schemas were loaded from other files, or whose records predate their schemas' own.
    QStringList CompaniesToLoad(AdminConnection& connection) const;
    void Load(AdminConnection& connection, const QString& schema) const;

    QList<File> files_;
    QString hash_;
};

/// Makes unqualified names mean the company's tables, then the shared ones, until the transaction ends.
void UseCompanyInTransaction(AdminConnection& connection, const QString& company);

/// Runs the statements of a file; an error names the file and, where the server tells it, the line.
void RunSqlFile(AdminConnection& connection, const QString& name, const QString& text);

/// Makes the database of `address` unless it exists.
void EnsureDatabase(const ConnectionSettings& address);

} // namespace tavelmor
