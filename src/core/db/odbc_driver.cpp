/*
 * Runs statements over ODBC for the database layer. Execute, Open and CopyIn each create a
 * Statement, which owns one ODBC handle, binds the values, runs the text and reads the results;
 * Open hands it out as the cursor. A Statement works through its driver's connection and error
 * check, so it must not outlive the driver. It also enters its handle in the driver, where Cancel
 * finds it under a mutex. Failed calls that go through Check become exceptions, and Check also
 * decides whether the connection is lost, which later calls read from `connected_`.
 */
#include "core/db/copy_text.h"
#include "core/db/db_errors.h"
#include "core/db/driver.h"
#include "core/db/statement_text.h"
#include "platform/settings.h"

#include <QIODevice>
#include <QRegularExpression>
#include <QScopedValueRollback>

#include <sql.h>
#include <sqlext.h>

#include <deque>
#include <mutex>

namespace tavelmor {
namespace {

constexpr int kRowsPerBatch = 1000;
/// Beyond this a server wants a text or binary parameter declared as a long one.
constexpr qsizetype kLongestShortValue = 2000;
/// SQL Server's own numbers for TIME and DATETIMEOFFSET.
constexpr SQLSMALLINT kSqlServerTime = -154;
constexpr SQLSMALLINT kSqlServerOffsetTime = -155;

// ODBC declares its input texts without const. The pointer is good only while `text` lives
// unchanged, so callers keep the string in a variable over the call.
SQLWCHAR* Wide(const QString& text)
{
    return const_cast<SQLWCHAR*>(reinterpret_cast<const SQLWCHAR*>(text.utf16()));
}

// A size of -1 reads up to the terminating zero.
QString FromWide(const SQLWCHAR* text, qsizetype size = -1)
{
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(text), size);
}

QString ConnectionString(const TConnParam& login)
{
    const ConnectionSettings& server = login.Server;
    // An empty value drops the whole pair. A value with special characters or outer blanks is put
    // in braces, with its closing braces doubled: "a;b}" becomes "{a;b}}}".
    const auto pair = [](const char* key, QString value) {
        static const QRegularExpression special(R"([;{}=]|^\s|\s$)");
        if (value.contains(special))
            value = '{' + value.replace('}', "}}") + '}';
        return value.isEmpty() ? QString() : QString("%1=%2;").arg(key, value);
    };
    const auto driver = [&](const char* setting, const char* usual) {
        return pair("Driver", Settings::User().Read(setting, usual).AsString());
    };
    const QString credentials = pair("UID", server.user) + pair("PWD", server.password);
    const QString port = server.port > 0 ? QString::number(server.port) : QString();

    // A host with "=" in it is taken as a connection string of its own, so neither a driver nor
    // the port is added.
    if (server.host.contains('='))
        return server.host + (server.host.endsWith(';') ? "" : ";") + credentials +
               pair("Database", server.type == dtMsSQL ? login.DBName : QString());
    if (server.type == dtOracle)
        return driver("ODBC/Oracle", "Oracle") + pair("DBQ", server.host) + credentials;
    // SQL Server takes the port after a comma: host db1 with port 1500 gives "Server=db1,1500;".
    return driver("ODBC/MSSQL", "ODBC Driver 18 for SQL Server") +
           pair("Server", port.isEmpty() ? server.host : server.host + ',' + port) + pair("Database", login.DBName) +
           credentials + pair("APP", login.APPName) + "AutoTranslate=No;";
}

TFieldType FieldTypeOf(SQLSMALLINT type, int size, int scale)
{
    // Types without a case count as text, which Read can fetch as characters.
    switch (type) {
    case SQL_BIT: return ftBoolean;
    case SQL_TINYINT:
    case SQL_SMALLINT: return ftSmallint;
    case SQL_INTEGER: return ftInteger;
    case SQL_BIGINT: return ftLargeint;
    case SQL_DECIMAL:
    case SQL_NUMERIC: return ExactNumberType(size, scale);
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE: return ftFloat;
    case SQL_TYPE_DATE: return ftDate;
    case SQL_TYPE_TIME:
    case kSqlServerTime: return ftTime;
    case SQL_TYPE_TIMESTAMP:
    case kSqlServerOffsetTime: return ftDateTime;
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY: return ftBlob;
    case SQL_LONGVARCHAR:
    case SQL_WLONGVARCHAR: return ftMemo;
    default: return ftString;
    }
}

/// The values of one parameter, one for each row of the statement, in the layout that the driver reads.
struct ParameterColumn {
    // Values lie one after another, each padded to the same width, so that the driver finds row n
    // at n times the width.
    QByteArray data;
    // The real size of each value in bytes, without the padding, or SQL_NULL_DATA for a null.
    std::vector<SQLLEN> lengths;
};

class OdbcDriver : public DbDriver {
public:
    ~OdbcDriver() override { Close(); }

    Placeholders PlaceholderStyle() const override { return Placeholders::QuestionMarks; }
    void Connect(const TConnParam& login) override;
    void Disconnect() noexcept override { Close(); }
    bool Connected() const override { return connected_; }
    qint64 Execute(const BoundStatement& statement) override;
    DbRows Select(const BoundStatement& statement) override { return Open(statement)->Fetch(-1); }
    std::unique_ptr<DbCursor> Open(const BoundStatement& statement) override;
    void CopyIn(const QString& table, const QStringList& columns, QIODevice& rows) override;
    // ODBC has no call to begin: with auto-commit off, the next statement opens the transaction.
    void Begin() override { SetAutoCommit(false); }
    void Commit() override { EndTransaction(SQL_COMMIT); }
    void Rollback() override { EndTransaction(SQL_ROLLBACK); }
    void Cancel() noexcept override;

private:
    class Statement;

    void Close() noexcept;
    void SetAutoCommit(bool on);
    void EndTransaction(SQLSMALLINT how);
    /// Returns false for "no data".
    bool Check(SQLRETURN result, SQLSMALLINT handleType, SQLHANDLE handle);

    SQLHENV environment_ = nullptr;
    SQLHDBC connection_ = nullptr;
    TDataBaseType type_ = dtMsSQL;
    bool connected_ = false;
    // Follows the auto-commit setting: true while that is off.
    bool inTransaction_ = false;
    /// The statement under way writes outside a transaction, or commits one: the server may have done it although
    /// the connection goes before it answers.
    bool mayBeDoneIfLost_ = false;
    bool mapsLetters_ = false;
    // Guards `running_` and `cancelled_`, since a stop may come from another thread. It also keeps
    // a handle from being freed while SQLCancel uses it.
    std::mutex cancelMutex_;
    SQLHSTMT running_ = nullptr;
    /// The statement that a stop was sent to.
    SQLHSTMT cancelled_ = nullptr;
};

class OdbcDriver::Statement : public DbCursor {
public:
    explicit Statement(OdbcDriver& driver) : driver_(driver)
    {
        // Checked against the connection, because a failed allocation leaves no statement handle
        // to ask for the error.
        driver_.Check(SQLAllocHandle(SQL_HANDLE_STMT, driver_.connection_, &handle_), SQL_HANDLE_DBC,
                      driver_.connection_);
        const std::lock_guard lock(driver_.cancelMutex_);
        driver_.running_ = handle_;
    }

    ~Statement() override
    {
        const std::lock_guard lock(driver_.cancelMutex_);
        driver_.running_ = nullptr;
        // A later statement may get the same handle value, and would then pass for a cancelled
        // one.
        if (driver_.cancelled_ == handle_)
            driver_.cancelled_ = nullptr;
        SQLFreeHandle(SQL_HANDLE_STMT, handle_);
    }

    /// Runs the text once for each row of values.
    void Run(const QString& sql, const QList<QList<Variant>>& rows)
    {
        // Tells the driver how many rows of values the bound columns hold. `rows` needs at least
        // one entry, if only an empty one for a text without parameters, since the loop below
        // reads the first.
        Check(SQLSetStmtAttr(handle_, SQL_ATTR_PARAMSET_SIZE, reinterpret_cast<SQLPOINTER>(rows.size()), 0));
        for (int column = 0; column < rows.first().size(); ++column)
            Bind(column, rows);
        const QString text = Outgoing(UpperCaseSQLOutsideQuotes(sql, driver_.type_));
        Check(SQLExecDirectW(handle_, Wide(text), SQLINTEGER(text.size())));
    }

    /// Passes every further result, since a later statement of the text may have failed; returns the last count.
    qint64 Finish()
    {
        SQLLEN changed = 0;
        do {
            // A count of -1 means that none is known, and is passed over: counts of 3 and then -1
            // return 3.
            if (SQLLEN count = -1; SQL_SUCCEEDED(SQLRowCount(handle_, &count)) && count >= 0)
                changed = count;
        } while (Check(SQLMoreResults(handle_)));
        finished_ = true;
        return changed;
    }

    DbRows Fetch(int maxRows) override
    {
        if (!columns_)
            Describe();
        auto block = std::make_shared<DbBlock>(DbBlock{columns_});
        // A `maxRows` of -1 never equals the row count, so it reads to the end; 0 gives a block
        // with columns and no rows.
        for (; !finished_ && block->rowCount != maxRows; ++block->rowCount) {
            if (!Check(SQLFetch(handle_))) {
                Finish();
                break;
            }
            // Columns are read from left to right, the order that SQLGetData can rely on with
            // every driver.
            for (int column = 0; column < columns_->Count(); ++column)
                block->values.push_back(Read(column));
        }
        return DbRows(std::move(block));
    }

private:
    bool Check(SQLRETURN result)
    {
        try {
            return driver_.Check(result, SQL_HANDLE_STMT, handle_);
        } catch (EKovrelADOLayerException& error) {
            // A stop that finds the statement between two calls closes its cursor, and the next call is then out of
            // sequence: it is the stop that ended the statement.
            const std::lock_guard lock(driver_.cancelMutex_);
            // HY008 is ODBC's state for a cancelled operation. The exception is held by reference,
            // so the bare throw below passes on the changed state.
            if (driver_.cancelled_ == handle_ && (error.Failure.State == "HY010" || error.Failure.State == "24000"))
                error.Failure.State = "HY008";
            throw;
        }
    }
    QString Outgoing(const QString& text) const { return driver_.mapsLetters_ ? MapTurkishCharsForSQL(text) : text; }

    /// Everything but bytes travels as text, which the driver converts to the declared type.
    QByteArray Encode(const Variant& value) const
    {
        if (value.GetType() == Variant::Type::Bytes)
            return value.AsBytes();
        const QString text = value.GetType() == Variant::Type::Bool ? QString::number(value.AsBool())
                                                                    : Outgoing(value.AsInvariantString());
        // The length is in bytes, two for each UTF-16 unit: "AB" gives four.
        return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    }

    void Bind(int column, const QList<QList<Variant>>& rows)
    {
        // The driver keeps pointers into this entry until the statement runs. A deque leaves
        // earlier entries in place as it grows.
        ParameterColumn& parameter = parameters_.emplace_back();
        // A column of nulls only stays text; otherwise the last value that is not null sets the
        // type for all rows.
        Variant::Type type = Variant::Type::Text;
        QByteArrayList values;
        // Starts at one UTF-16 unit, so that empty texts and nulls do not declare a parameter of
        // size zero.
        qsizetype width = 2;
        for (const QList<Variant>& row : rows) {
            values.append(Encode(row[column]));
            parameter.lengths.push_back(row[column].IsNull() ? SQL_NULL_DATA : values.last().size());
            width = std::max(width, values.last().size());
            if (!row[column].IsNull())
                type = row[column].GetType();
        }
        // "A" and "ABC" take 2 and 6 bytes: the width is 6, the first gets four zero bytes, and
        // the lengths stay 2 and 6. The buffer must be complete before its address is bound below.
        for (const QByteArray& value : values)
            parameter.data += value.leftJustified(width, '\0');

        const auto bind = [&](SQLSMALLINT sqlType, SQLULEN size, SQLSMALLINT scale = 0) {
            Check(SQLBindParameter(handle_, SQLUSMALLINT(column + 1), SQL_PARAM_INPUT,
                                   type == Variant::Type::Bytes ? SQL_C_BINARY : SQL_C_WCHAR, sqlType, size, scale,
                                   parameter.data.data(), width, parameter.lengths.data()));
        };
        // Measured in bytes, so a text becomes a long one from 1001 UTF-16 units (2002 bytes) on.
        const bool isLong = width > kLongestShortValue;
        switch (type) {
        case Variant::Type::Bool: return bind(SQL_BIT, 1);
        // 19 digits hold the largest 64-bit integer.
        case Variant::Type::Integer: return bind(driver_.type_ == dtOracle ? SQL_NUMERIC : SQL_BIGINT, 19);
        case Variant::Type::Decimal:
        case Variant::Type::Double: return bind(SQL_NUMERIC, 38, Decimal::kPlaces);
        case Variant::Type::Date: return bind(SQL_TYPE_DATE, 10);
        // "yyyy-mm-dd hh:mm:ss.fff" has 23 characters, three of them decimals of the second.
        case Variant::Type::DateTime: return bind(SQL_TYPE_TIMESTAMP, 23, 3);
        case Variant::Type::Bytes: return bind(isLong ? SQL_LONGVARBINARY : SQL_VARBINARY, width);
        default: return bind(isLong ? SQL_WLONGVARCHAR : SQL_WVARCHAR, width / 2);
        }
    }

    void Describe()
    {
        // A text of several statements may have counts in front of its rows.
        SQLSMALLINT count = 0;
        while (Check(SQLNumResultCols(handle_, &count)) && count == 0 && Check(SQLMoreResults(handle_))) {
        }
        // When no result has columns, the loop has already passed them all. Fetch then returns an
        // empty block without calling SQLFetch, which fails where there is no cursor.
        finished_ = count == 0;

        std::vector<DbColumn> columns;
        for (int column = 0; column < count; ++column) {
            SQLWCHAR name[256] = {};
            SQLSMALLINT sqlType = 0, scale = 0;
            SQLULEN size = 0;
            // ODBC counts columns from 1, the layer from 0.
            Check(SQLDescribeColW(handle_, SQLUSMALLINT(column + 1), name, std::size(name), nullptr, &sqlType, &size,
                                  &scale, nullptr));
            const TFieldType type = FieldTypeOf(sqlType, int(size), scale);
            columns.push_back(DescribeColumn(FromWide(name), column, type, type == ftString ? int(size) : 0));
        }
        columns_ = std::make_shared<DbColumns>(std::move(columns));
    }

    Variant Read(int column)
    {
        const TFieldType type = (*columns_)[column].DataType;
        const bool binary = type == ftBlob;
        alignas(SQLWCHAR) char chunk[8192];
        // Each piece of text ends with a zero character, which takes two bytes of the buffer;
        // bytes have none.
        const SQLLEN room = sizeof chunk - (binary ? 0 : sizeof(SQLWCHAR));
        QByteArray bytes;
        // The starting value lets the first pass run. `left` is what remained before the call:
        // 10000 bytes of text arrive as 8190, then as 1810, which fits and ends the loop.
        for (SQLLEN left = SQL_NO_TOTAL; left == SQL_NO_TOTAL || left > room;) {
            // A piece that does not fill the value comes back as success with state 01004, which
            // Check lets pass as a warning. "No data" ends a value whose total the driver could
            // not tell.
            if (!Check(SQLGetData(handle_, SQLUSMALLINT(column + 1), binary ? SQL_C_BINARY : SQL_C_WCHAR, chunk,
                                  sizeof chunk, &left)))
                break;
            if (left == SQL_NULL_DATA)
                return {};
            bytes.append(chunk, left == SQL_NO_TOTAL ? room : std::min(left, room));
        }
        if (binary)
            return bytes;
        const QString text = FromWide(reinterpret_cast<const SQLWCHAR*>(bytes.constData()), bytes.size() / 2);
        if (IsTextFieldType(type))
            return driver_.mapsLetters_ ? MapTurkishCharsForSQL(text, true) : text;
        // Numbers, dates and the like arrive as plain characters and are decoded by the same
        // function that CopyIn uses.
        return DecodeDbText(text.toLatin1(), type);
    }

    OdbcDriver& driver_;
    SQLHSTMT handle_ = nullptr;
    std::deque<ParameterColumn> parameters_;
    std::shared_ptr<const DbColumns> columns_;
    bool finished_ = false;
};

void OdbcDriver::Connect(const TConnParam& login)
{
    Close();
    type_ = login.Server.type;
    mapsLetters_ = type_ == dtMsSQL && StoresTurkishAsBytes();
    Check(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment_), SQL_HANDLE_ENV, environment_);
    // The version must be declared before a connection handle is allocated, or ODBC refuses the
    // allocation.
    SQLSetEnvAttr(environment_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    Check(SQLAllocHandle(SQL_HANDLE_DBC, environment_, &connection_), SQL_HANDLE_ENV, environment_);
    const QString text = ConnectionString(login);
    // Without a prompt, incomplete login details give an error instead of a dialog.
    Check(SQLDriverConnectW(connection_, nullptr, Wide(text), SQLSMALLINT(text.size()), nullptr, 0, nullptr,
                            SQL_DRIVER_NOPROMPT),
          SQL_HANDLE_DBC, connection_);
    // Set only after success. Until then Check reports any failure as a lost connection, state
    // 08S01.
    connected_ = true;
}

// Rolls back what is still open, then frees the connection before the environment it belongs to.
// The handles are nulled as they are freed, so a second call does nothing, and handles left by a
// failed Connect are released too.
void OdbcDriver::Close() noexcept
{
    if (connection_) {
        SQLEndTran(SQL_HANDLE_DBC, connection_, SQL_ROLLBACK);
        SQLDisconnect(connection_);
        SQLFreeHandle(SQL_HANDLE_DBC, std::exchange(connection_, nullptr));
    }
    if (environment_)
        SQLFreeHandle(SQL_HANDLE_ENV, std::exchange(environment_, nullptr));
    connected_ = inTransaction_ = false;
}

qint64 OdbcDriver::Execute(const BoundStatement& bound)
{
    Statement statement(*this);
    // Outside a transaction the server commits a change by itself, so a connection lost before the
    // answer leaves its fate open. Check reads the flag while building the exception, before
    // leaving this scope restores it.
    const QScopedValueRollback mayBeDone(mayBeDoneIfLost_, !inTransaction_ && !bound.SettingsOnly);
    statement.Run(bound.Text, {bound.Values});
    return statement.Finish();
}

std::unique_ptr<DbCursor> OdbcDriver::Open(const BoundStatement& bound)
{
    auto statement = std::make_unique<Statement>(*this);
    const QScopedValueRollback mayBeDone(mayBeDoneIfLost_, !inTransaction_ && !OnlyReads(bound.Text));
    statement->Run(bound.Text, {bound.Values});
    return statement;
}

void OdbcDriver::CopyIn(const QString& table, const QStringList& columns, QIODevice& rows)
{
    const QString names = columns.join(", ");
    // The condition is never true: the query brings no rows, only the column types by which the
    // text values are decoded.
    const DbRows shape = Select({QString("SELECT %1 FROM %2 WHERE 1=2").arg(names, table)});
    // For three columns the repeated "?, " loses its last two characters and leaves "?, ?, ?".
    const QString insert = QString("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(table, names, QString("?, ").repeated(columns.size()).chopped(2));
    const auto typed = [&](QList<Variant> values) {
        for (int i = 0; i < values.size(); ++i) {
            const TFieldType type = shape.Columns()[i].DataType;
            if (!values[i].IsNull()) {
                const QByteArray text = values[i].AsBytes();
                // Bytes come as hex digits behind two leading characters, which are skipped: the
                // digits 4142 give the two bytes "AB".
                values[i] = type == ftBlob ? QByteArray::fromHex(text.mid(2)) : DecodeDbText(text, type);
            }
        }
        return values;
    };

    // With a transaction of its own the copy goes in as a whole or not at all. Inside the
    // caller's, ending it is left to the caller.
    const bool ownTransaction = !inTransaction_;
    if (ownTransaction)
        Begin();
    try {
        while (!rows.atEnd()) {
            QList<QList<Variant>> batch;
            // 2500 lines run as batches of 1000, 1000 and 500. The outer test ensures that a batch
            // has at least one row, which Run needs.
            while (batch.size() < kRowsPerBatch && !rows.atEnd())
                batch.append(typed(ParseCopyLine(rows.readLine())));
            Statement statement(*this);
            statement.Run(insert, batch);
            statement.Finish();
        }
    } catch (...) {
        // Skipped once Check has found the connection gone: the rollback would fail as well, and
        // its error would hide the first.
        if (ownTransaction && connected_)
            Rollback();
        throw;
    }
    if (ownTransaction)
        Commit();
}

void OdbcDriver::Cancel() noexcept
{
    const std::lock_guard lock(cancelMutex_);
    if (running_) {
        SQLCancel(running_);
        // Remembered so that a call sequence error that follows from the stop can be reported as a
        // cancellation.
        cancelled_ = running_;
    }
}

void OdbcDriver::SetAutoCommit(bool on)
{
    const auto value = reinterpret_cast<SQLPOINTER>(on ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF);
    Check(SQLSetConnectAttr(connection_, SQL_ATTR_AUTOCOMMIT, value, SQL_IS_UINTEGER), SQL_HANDLE_DBC, connection_);
    // Changed only after the driver has accepted the setting, since Check throws otherwise.
    inTransaction_ = !on;
}

void OdbcDriver::EndTransaction(SQLSMALLINT how)
{
    {
        // Only a commit can leave the outcome open. The inner block ends the flag before
        // auto-commit is switched back on.
        const QScopedValueRollback mayBeDone(mayBeDoneIfLost_, how == SQL_COMMIT);
        Check(SQLEndTran(SQL_HANDLE_DBC, connection_, how), SQL_HANDLE_DBC, connection_);
    }
    // Not reached when the commit fails, so the transaction still counts as open and can be rolled
    // back.
    SetAutoCommit(true);
}

bool OdbcDriver::Check(SQLRETURN result, SQLSMALLINT handleType, SQLHANDLE handle)
{
    if (result == SQL_SUCCESS || result == SQL_NO_DATA)
        return result == SQL_SUCCESS;

    // When only some rows of a batch fail, the call "succeeds with information": every record must be looked at.
    SQLWCHAR state[6] = {}, message[2048] = {};
    SQLINTEGER native = 0;
    bool isError = false;
    // Classes 00 and 01 are success and warnings. The loop stops at the first real error, so
    // `state` and `message` describe that one. A success with information can hide an error only
    // on a statement handle; on a connection it passes.
    for (SQLSMALLINT record = 1; !isError && SQL_SUCCEEDED(SQLGetDiagRecW(handleType, handle, record, state, &native,
                                                                          message, std::size(message), nullptr));
         ++record)
        isError = !FromWide(state).startsWith("01") && !FromWide(state).startsWith("00") &&
                  (result != SQL_SUCCESS_WITH_INFO || handleType == SQL_HANDLE_STMT);
    if (result == SQL_SUCCESS_WITH_INFO && !isError)
        return true;

    static const QRegularExpression origin(R"(^(\[[^\]]*\])+|^ERROR: )");
    // Leading origins in brackets are cut off: "[A][B]Bad table" leaves "Bad table". With state
    // 42S02 and number 208, SQL Server's text then reads "MS-42S02,208: Bad table".
    DbFailure failure{FromWide(message).remove(origin), FromWide(state), native, type_};
    if (type_ == dtMsSQL)
        failure.Text.prepend(QString("MS-%1,%2: ").arg(failure.State).arg(native));
    else if (type_ == dtPostgreSQL)
        failure.Text.prepend(QString("PG-%1: ").arg(failure.State));

    SQLUINTEGER dead = SQL_CD_FALSE;
    if (connected_)
        SQLGetConnectAttr(connection_, SQL_ATTR_CONNECTION_DEAD, &dead, SQL_IS_UINTEGER, nullptr);
    // The state is replaced below, but for SQL Server and PostgreSQL the text already carries the
    // driver's own.
    if (!connected_ || dead == SQL_CD_TRUE || failure.State.startsWith("08")) {
        // This side cannot tell whether the server did what it had been sent before the connection went.
        failure.State = connected_ && mayBeDoneIfLost_ ? kOutcomeUnknown : "08S01";
        connected_ = false;
    }
    throw EKovrelADOLayerException(failure);
}

} // namespace

std::unique_ptr<DbDriver> CreateOdbcDriver()
{
    return std::make_unique<OdbcDriver>();
}

} // namespace tavelmor
