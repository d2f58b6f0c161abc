#include "host/database/schema.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <algorithm>

namespace tavelmor {
namespace {

constexpr auto sharedSchema = "kovrel";

/// Two stations that start together must not load the same files at once.
void LockSchema(AdminConnection& connection)
{
    connection.Execute("SELECT pg_advisory_xact_lock(hashtext('tavelmor schema'))");
}

} // namespace

Schema::Schema(const QString& folder)
{
    for (QDirIterator next(folder, {"*.sql"}, QDir::Files, QDirIterator::Subdirectories); next.hasNext();) {
        QFile file(next.next());
        if (!file.open(QIODevice::ReadOnly))
            throw HostError(QString("%1 dosyası okunamadı.").arg(file.fileName()));
        const QString name = QDir(folder).relativeFilePath(file.fileName());
        files_ << File{name, QString::fromUtf8(file.readAll()), name.endsWith(".shared.sql")};
    }
    std::ranges::sort(files_, {}, [](const File& file) {
        return std::pair(file.name.section('/', -1).section('_', 0, 0).toInt(), file.name);
    });

    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const File& file : files_)
        hash.addData((file.name + '\n' + file.text).toUtf8());
    hash_ = hash.result().toHex();
}

void Schema::Upgrade(AdminConnection& connection) const
{
    if (IsLoaded(connection))
        return;
    connection.InTransaction([&] {
        LockSchema(connection);
        if (IsLoaded(connection))
            return;
        connection.Execute(R"(CREATE SCHEMA IF NOT EXISTS kovrel;
                              CREATE TABLE IF NOT EXISTS kovrel.loaded_schemas (
                                  name varchar PRIMARY KEY, hash varchar NOT NULL))");
        Load(connection, sharedSchema);
        for (const QStringList& company :
             connection.Execute("SELECT name FROM kovrel.loaded_schemas WHERE name <> 'kovrel' ORDER BY name"))
            Load(connection, company[0]);
    });
}

void Schema::AddCompany(AdminConnection& connection, const QString& company) const
{
    connection.InTransaction([&] {
        LockSchema(connection);
        connection.Execute("CREATE SCHEMA " + AdminConnection::QuotedIdentifier(company.toLower()));
        Load(connection, company.toLower());
    });
}

bool Schema::IsLoaded(AdminConnection& connection) const
{
    // Read from the catalogue's table: a name lookup could answer from a cache older than the lock we waited for.
    const bool listed =
        !connection.Value("SELECT 1 FROM pg_tables WHERE schemaname = 'kovrel' AND tablename = 'loaded_schemas'")
             .isNull();
    return listed && connection.Value("SELECT bool_and(hash = $1) FROM kovrel.loaded_schemas", {hash_}) == "t";
}

void Schema::Load(AdminConnection& connection, const QString& schema) const
{
    UseCompanyInTransaction(connection, schema);
    for (const File& file : files_) {
        if (file.shared == (schema == sharedSchema))
            RunSqlFile(connection, "db/" + file.name, file.text);
    }
    connection.Execute(R"(INSERT INTO kovrel.loaded_schemas VALUES ($1, $2)
                          ON CONFLICT (name) DO UPDATE SET hash = excluded.hash)",
                       {schema, hash_});
}

void UseCompanyInTransaction(AdminConnection& connection, const QString& company)
{
    connection.Execute("SET LOCAL search_path = " + AdminConnection::QuotedIdentifier(company.toLower()) + ", kovrel");
}

void RunSqlFile(AdminConnection& connection, const QString& name, const QString& text)
{
    try {
        connection.Execute(text);
    } catch (const SqlError& error) {
        const QString line = error.position ? QString(":%1").arg(text.left(error.position).count('\n') + 1) : "";
        throw HostError(QString("Veritabanı hazırlanamadı; hiçbir değişiklik yapılmadı. Bu iletiyi yetkilinize "
                                "gönderin.\n%1%2: %3")
                            .arg(name, line, error.what()));
    }
}

void EnsureDatabase(const ConnectionSettings& address)
{
    ConnectionSettings maintenance = address;
    maintenance.database = "postgres";
    AdminConnection server(maintenance);
    server.Execute("SELECT pg_advisory_lock(hashtext('tavelmor database'))");
    if (!server.Value("SELECT 1 FROM pg_database WHERE datname = $1", {address.database}).isNull())
        return;
    server.Execute("CREATE DATABASE " + AdminConnection::QuotedIdentifier(address.database) +
                   " TEMPLATE template0 ENCODING 'UTF8' LOCALE 'C.UTF-8'");
}

} // namespace tavelmor
