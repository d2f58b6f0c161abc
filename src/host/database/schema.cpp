/*
 * Loads the SQL files into the database and records their common hash, so that a later start can
 * tell whether anything has to be run. The constructor reads, orders and hashes the files. Upgrade
 * compares that hash with the records in kovrel and in the companies' schemas, then runs Load for
 * what differs, inside one transaction and under an advisory lock. Load depends on that
 * transaction, because both its search path and the lock end with it.
 */
#include "host/database/schema.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <algorithm>

namespace tavelmor {
namespace {

// The SQL below also spells this name out, so the two must change together.
constexpr auto sharedSchema = "kovrel";
/// In each company's schema, which files it was loaded from.
constexpr auto companyRecord = "loaded_schema";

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
    // Orders by the number before the first underscore of the file name, whatever the folder:
    // b/2_x.sql runs before a/10_y.sql, and equal numbers go by path. A name without a number
    // counts as 0 and comes first. The iterator promises no order, and both loading and the hash
    // depend on one.
    std::ranges::sort(files_, {}, [](const File& file) {
        return std::pair(file.name.section('/', -1).section('_', 0, 0).toInt(), file.name);
    });

    QCryptographicHash hash(QCryptographicHash::Sha256);
    // The name is hashed too, so renaming a file causes a reload just as editing it does.
    for (const File& file : files_)
        hash.addData((file.name + '\n' + file.text).toUtf8());
    hash_ = hash.result().toHex();
}

void Schema::Upgrade(AdminConnection& connection) const
{
    // Tried first without the lock, so that an up-to-date database makes nobody wait. The
    // comparisons are repeated below under the lock, since another station may have loaded the
    // files meanwhile.
    if (IsLoaded(connection))
        return;
    connection.InTransaction([&] {
        LockSchema(connection);
        connection.Execute(R"(CREATE SCHEMA IF NOT EXISTS kovrel;
                              CREATE TABLE IF NOT EXISTS kovrel.loaded_schemas (
                                  name varchar PRIMARY KEY, hash varchar NOT NULL))");
        if (SharedHash(connection) != hash_)
            Load(connection, sharedSchema);
        for (const QString& company : CompaniesToLoad(connection))
            Load(connection, company);
    });
}

void Schema::AddCompany(AdminConnection& connection, const QString& company) const
{
    connection.InTransaction([&] {
        LockSchema(connection);
        // Without IF NOT EXISTS, a name already taken fails here instead of being loaded over.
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
    // The order matters: SharedHash reads a table that must first be known to exist.
    return listed && SharedHash(connection) == hash_ && CompaniesToLoad(connection).isEmpty();
}

QString Schema::SharedHash(AdminConnection& connection) const
{
    return connection.Value("SELECT hash FROM kovrel.loaded_schemas WHERE name = $1", {sharedSchema});
}

QStringList Schema::CompaniesToLoad(AdminConnection& connection) const
{
    // A company whose schema is gone is passed over: its files would make their tables in kovrel.
    const TextRows companies = connection.Execute(QString(R"(
        SELECT l.name, EXISTS (SELECT 1 FROM pg_class c WHERE c.relnamespace = n.oid AND c.relname = '%1'
                                                          AND c.relkind = 'r')
        FROM kovrel.loaded_schemas l JOIN pg_namespace n ON n.nspname = l.name
        WHERE l.name <> $1 ORDER BY l.name)")
                                                      .arg(companyRecord),
                                                  {sharedSchema});
    QStringList stale;
    QStringList checks;
    QStringList values{hash_};
    // Files of another kind, as tests load, may have no reading roles.
    const bool readingRoles =
        connection.Value("SELECT to_regprocedure('kovrel.has_reading_role(text)') IS NOT NULL") == "t";
    for (const QStringList& company : companies) {
        // Without a record table of its own the company is stale at once; naming that table in the
        // query below would fail the whole query.
        if (company[1] != "t") {
            stale << company[0];
            continue;
        }
        values << company[0];
        // $1 is the hash and each company adds one value: the first is $2, the second $3. The name
        // is passed as a value to be returned, but quoted into the text as a schema, because an
        // identifier cannot be a parameter. A row comes back only for a stale company.
        checks << QString("SELECT $%1::text AS name WHERE NOT EXISTS (SELECT 1 FROM %2.%3 WHERE hash = $1)%4")
                      .arg(values.size())
                      .arg(AdminConnection::QuotedIdentifier(company[0]), companyRecord,
                           readingRoles ? QString(" OR NOT kovrel.has_reading_role($%1)").arg(values.size()) : "");
    }
    if (!checks.isEmpty()) {
        for (const QStringList& company : connection.Execute(checks.join("\nUNION ALL "), values))
            stale << company[0];
    }
    // Companies without a record were added before those the query found, so the order by name has
    // to be restored.
    std::ranges::sort(stale);
    return stale;
}

void Schema::Load(AdminConnection& connection, const QString& schema) const
{
    UseCompanyInTransaction(connection, schema);
    for (const File& file : files_) {
        // For kovrel the right side is true and only the .shared.sql files run; for a company it
        // is false and only the others do.
        if (file.shared == (schema == sharedSchema))
            RunSqlFile(connection, "db/" + file.name, file.text);
    }
    // The list of companies stays in kovrel; a company's own record goes with its schema into a dump and back.
    connection.Execute(R"(INSERT INTO kovrel.loaded_schemas VALUES ($1, $2)
                          ON CONFLICT (name) DO UPDATE SET hash = excluded.hash)",
                       {schema, hash_});
    if (schema == sharedSchema)
        return;
    const QString record = AdminConnection::QuotedIdentifier(schema) + '.' + companyRecord;
    connection.Execute("CREATE TABLE IF NOT EXISTS " + record + " (hash varchar NOT NULL)");
    // The table has no key, so emptying it first keeps a single row and drops any older hash,
    // which could otherwise still match.
    connection.Execute("DELETE FROM " + record);
    connection.Execute("INSERT INTO " + record + " VALUES ($1)", {hash_});
}

void UseCompanyInTransaction(AdminConnection& connection, const QString& company)
{
    // Quoting makes the name case-sensitive, so it is lowered as in AddCompany: Acme becomes
    // "acme". SET LOCAL has no effect outside a transaction.
    connection.Execute("SET LOCAL search_path = " + AdminConnection::QuotedIdentifier(company.toLower()) + ", kovrel");
}

void RunSqlFile(AdminConnection& connection, const QString& name, const QString& text)
{
    try {
        connection.Execute(text);
    } catch (const SqlError& error) {
        // Counts the line breaks up to the position: in "a;\nb" position 4 has one before it,
        // giving ":2". A position of 0 leaves the line out.
        const QString line = error.position ? QString(":%1").arg(text.left(error.position).count('\n') + 1) : "";
        throw HostError(QString("Veritabanı hazırlanamadı; hiçbir değişiklik yapılmadı. Bu iletiyi yetkilinize "
                                "gönderin.\n%1%2: %3")
                            .arg(name, line, error.what()));
    }
}

void EnsureDatabase(const ConnectionSettings& address)
{
    // One cannot connect to a database that may not exist yet, so the check goes through
    // "postgres".
    ConnectionSettings maintenance = address;
    maintenance.database = "postgres";
    AdminConnection server(maintenance);
    // A session lock, because CREATE DATABASE cannot run inside a transaction block. It lasts
    // until the connection closes on return, so a second station looks only after the first has
    // finished.
    server.Execute("SELECT pg_advisory_lock(hashtext('tavelmor database'))");
    if (!server.Value("SELECT 1 FROM pg_database WHERE datname = $1", {address.database}).isNull())
        return;
    server.Execute("CREATE DATABASE " + AdminConnection::QuotedIdentifier(address.database) +
                   " TEMPLATE template0 ENCODING 'UTF8' LOCALE 'C.UTF-8'");
}

} // namespace tavelmor
