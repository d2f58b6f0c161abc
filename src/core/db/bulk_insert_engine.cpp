/*
 * Rows are written as COPY text lines to a spool, which is a temporary file or, in native mode, a
 * memory buffer. `BulkInsertFromFile` reads the lines back, converts the texts to the types of
 * their columns and passes them to a `BulkWriter`, inside one transaction that also covers the
 * identity handling. Columns are looked up at that point, so the mappings and switches may still
 * be set after rows were added. A successful load starts a new spool, and index maintenance
 * follows in a transaction of its own.
 */
#include "core/db/bulk_insert_engine.h"

#include "core/db/bulk_writer.h"
#include "core/db/connection.h"
#include "core/db/copy_text.h"
#include "core/db/procedure_call.h"
#include "core/db/sql_scan.h"
#include "core/lib/database_checks.h"
#include "core/lib/environment.h"
#include "core/lib/special_parameters.h"
#include "core/lib/sql_text.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryFile>

namespace tavelmor {
namespace {

constexpr auto kFragmentationThreshold = "40";
/// SQL Server 2016, the first whose maintenance procedure we install.
constexpr int kFirstMaintainedSqlServer = 7;

TDataBaseType ServerType()
{
    return ThreadConnection()->DBType();
}

// A PL/SQL block takes DDL only as dynamic SQL, so the statement becomes a quoted text: ALTER
// TRIGGER X DISABLE turns into EXECUTE IMMEDIATE 'ALTER TRIGGER X DISABLE';
QString Immediate(const QString& statement)
{
    return "EXECUTE IMMEDIATE " + SQLQuotedStr(statement) + ";\n";
}

} // namespace

TKovSqlBulkInsertEngine::TKovSqlBulkInsertEngine(QString tableName, bool nativeMode)
    : table_(std::move(tableName)), nativeMode_(nativeMode)
{
    // The name goes unquoted into several statement texts, so it is checked before a spool exists.
    CheckedSQLName(table_);
    StartSpool();
}

// Defined here because the header only declares `QIODevice`, and destroying the spool needs the
// complete type.
TKovSqlBulkInsertEngine::~TKovSqlBulkInsertEngine() = default;

void TKovSqlBulkInsertEngine::AddRow(const QList<Variant>& values)
{
    QByteArray line;
    AppendCopyLine(line, {values.constData(), size_t(values.size())});
    if (spool_->write(line) != line.size())
        RaiseTemporaryFileFailure(GetTempDir(), spool_->errorString());
    // The width of the last row added. Without mappings `WriteRows` takes this many leading
    // columns, and a row of another width fails the load.
    fieldCount_ = values.size();
    ++rowCount_;
    ++rowsWaiting_;
}

void TKovSqlBulkInsertEngine::AddRowField(const Variant& value)
{
    row_.append(value);
}

void TKovSqlBulkInsertEngine::SaveRow()
{
    // The pieces are moved out before the row is written, so a failed write leaves none of them to
    // the next row.
    AddRow(std::exchange(row_, {}));
}

void TKovSqlBulkInsertEngine::BulkInsertFromFile()
{
    if (rowsWaiting_ == 0)
        return;
    try {
        Load();
    } catch (const EAbort&) {
        throw;
    } catch (const Exception& error) {
        // The load moved the read position. Rows added after a failure must go behind those that
        // still wait, not over them.
        spool_->seek(spool_->size());
        if (nativeMode_)
            throw;
        RaiseWarning("Dosyadan veritabanına bulk insert işleminde hata: \n" + error.Message);
    }
    // Reached once the rows are committed: the new spool drops them and sets the waiting count to
    // zero, while `rowCount_` keeps counting.
    StartSpool();
    if (!nativeMode_ && RebuildIndex)
        MaintainIndexes();
}

bool TKovSqlBulkInsertEngine::HasOracleDataAccess() const
{
    try {
        ThreadConnection()->Connect();
    } catch (const Exception& error) {
        RaiseWarning("Oracle için bulk insert yapılabilir mi kontrolünde hata: \n" + error.Message);
    }
    return ServerType() == dtOracle;
}

void TKovSqlBulkInsertEngine::Load()
{
    Transaction transaction;
    AllowIdentityValues();
    // A failed statement makes PostgreSQL refuse further ones until the rollback, and nothing was
    // switched there. Elsewhere the switch is set back first; the zero leaves an Oracle sequence
    // where it is.
    try {
        WriteRows();
    } catch (const Exception&) {
        // On the other servers the switch is no part of the transaction.
        if (ServerType() != dtPostgreSQL)
            RestoreIdentity(0);
        throw;
    }
    RestoreIdentity(rowsWaiting_);
    transaction.Commit();
}

void TKovSqlBulkInsertEngine::WriteRows()
{
    QStringList mapped;
    for (const QString& name : DestinationColumnMappings.split(';')) {
        if (!name.trimmed().isEmpty())
            mapped << CheckedSQLName(name.trimmed());
    }
    // The query matches no row: it is run for the names and types of its columns, in the order of
    // the mappings or of the table.
    const DbRows shape =
        Select(QString("SELECT %1 FROM %2 WHERE 1=2").arg(mapped.isEmpty() ? "*" : mapped.join(','), table_));
    const DbColumns& columns = shape.Columns();
    // Without mappings, three fields for a table of five columns fill the first three. Six fields
    // are cut to five here, so the count check below then refuses the row. With mappings a row
    // must have a text for each mapped column.
    const qsizetype given = mapped.isEmpty() ? std::min<qsizetype>(fieldCount_, columns.Count()) : columns.Count();

    std::vector<int> loaded;
    QStringList names;
    for (int i = 0; i < given; ++i) {
        // An identity column that is left out still has its text in the row. With ID, KOD and AD,
        // where ID numbers itself, `given` is 3 but `loaded` holds 1 and 2.
        if (KeepIdentity || !ThreadConnection()->TableFacts(table_).value(columns[i].Name).AutoIncrement) {
            loaded.push_back(i);
            names << columns[i].Name;
        }
    }

    BulkWriter writer(table_, names);
    std::vector<Variant> values;
    if (!spool_->seek(0))
        RaiseTemporaryFileFailure(GetTempDir(), spool_->errorString());
    for (qint64 row = 1; row <= rowsWaiting_; ++row) {
        const QList<Variant> texts = ParseCopyLine(spool_->readLine());
        if (texts.size() != given)
            throw EConvertError(QString("%1. satırda %2 yerine %3 değer var.").arg(row).arg(given).arg(texts.size()));
        values.clear();
        for (const int i : loaded) {
            // The server reads the hexadecimal form of bytes itself.
            const TFieldType type = IsBinaryFieldType(columns[i].DataType) ? ftString : columns[i].DataType;
            values.push_back(texts[i].IsEmpty() ? Variant() : ConvertToFieldType(texts[i], type));
        }
        writer.Add(values);
    }
    // Up to here the writer has only gathered rows, so a text that cannot be converted fails
    // before any row is sent.
    writer.Finish();
}

void TKovSqlBulkInsertEngine::AllowIdentityValues() const
{
    // PostgreSQL needs no switch, since COPY takes given identity values as they are. On Oracle
    // both names must be set, the same condition under which `RestoreIdentity` enables the trigger
    // again.
    if (!KeepIdentity)
        return;
    if (ServerType() == dtMsSQL)
        Execute("SET IDENTITY_INSERT " + table_ + " ON");
    else if (ServerType() == dtOracle && !TriggerName.isEmpty() && !SequenceName.isEmpty())
        Execute("BEGIN\n" + Immediate("ALTER TRIGGER " + TriggerName + " DISABLE") + "END;");
}

void TKovSqlBulkInsertEngine::RestoreIdentity(qint64 rowsLoaded) const
{
    if (!KeepIdentity)
        return;
    if (ServerType() == dtMsSQL) {
        Execute("SET IDENTITY_INSERT " + table_ + " OFF");
    } else if (ServerType() == dtPostgreSQL) {
        // Moves a sequence forward, not back. With a last value of 100 and a highest loaded value
        // of 250 it is set to 250, so 251 comes next; with a highest value of 80, or an empty
        // table, HAVING yields no row and `setval` is not called.
        for (const auto& [column, facts] : ThreadConnection()->TableFacts(table_).asKeyValueRange()) {
            if (!facts.Sequence.isEmpty())
                Execute(QString("SELECT setval('%1', MAX(%2)) FROM %3 HAVING MAX(%2) >= (SELECT last_value FROM %1)")
                            .arg(facts.Sequence, column, table_));
        }
    } else if (!TriggerName.isEmpty() && !SequenceName.isEmpty()) {
        // The sequence takes one step as long as the load: at 1000 with 500 rows, one NEXTVAL
        // gives 1500, and the step goes back to 1. For no rows this is left out, as Oracle refuses
        // a step of zero.
        const QString step = "ALTER SEQUENCE " + SequenceName + " INCREMENT BY ";
        const QString advance = Immediate(step + QString::number(rowsLoaded)) + "SELECT " + SequenceName +
                                ".NEXTVAL INTO NUMBERTEST FROM DUAL;\n" + Immediate(step + '1');
        Execute("DECLARE NUMBERTEST NUMBER(10);\nBEGIN\n" + (rowsLoaded > 0 ? advance : QString()) +
                Immediate("ALTER TRIGGER " + TriggerName + " ENABLE") + "END;");
    }
}

void TKovSqlBulkInsertEngine::MaintainIndexes() const
{
    if (ServerType() == dtOracle)
        return;
    // A transaction of its own, so that a failed maintenance is undone alone and leaves the loaded
    // rows as they are.
    try {
        Transaction attempt;
        Execute(
            IndexMaintenanceStatement(ServerType(), table_, ServerType() == dtMsSQL ? GetSqlServerVersionIndex() : 0));
        attempt.Commit();
    } catch (const EKovDataBaseError&) {
        // The rows are in, and only speed is at stake.
    }
}

void TKovSqlBulkInsertEngine::StartSpool()
{
    if (nativeMode_) {
        spool_ = std::make_unique<QBuffer>();
    } else {
        auto file = std::make_unique<QTemporaryFile>(QDir(GetTempDir()).filePath(BareName(table_) + "-XXXXXX.txt"));
        // Whoever profiles wants to see what was loaded.
        file->setAutoRemove(!GetPrgParamBool("GENEL", "KOVPROFILER"));
        spool_ = std::move(file);
    }
    // Replacing the spool discards what the former one held, so the count of waiting rows starts
    // again with it.
    rowsWaiting_ = 0;
    if (!spool_->open(QIODevice::ReadWrite))
        RaiseTemporaryFileFailure(GetTempDir(), spool_->errorString());
}

QString IndexMaintenanceStatement(TDataBaseType type, const QString& table, int sqlServerVersionIndex)
{
    // The version index counts for SQL Server alone: 6 gives the DBCC statement, 7 the procedure
    // call. Other types get the call whatever the index is.
    if (type == dtMsSQL && sqlServerVersionIndex < kFirstMaintainedSqlServer)
        return "DBCC DBREINDEX (" + SQLQuotedStr(table) + ",'', 70)";
    return ProcedureCallText(type, "KSP_INDEXMAINTANCE", {SQLQuotedStr(table), kFragmentationThreshold});
}

qint64 GetBulkInsertNextId(const QString& tableOrSequence)
{
    // IDENT_CURRENT reads the last identity value without reserving the next: at 41 this returns
    // 42, and again 42 until a row is inserted.
    if (ServerType() == dtMsSQL)
        return SelectValue("SELECT IDENT_CURRENT(:name)", {{"name", tableOrSequence}}).AsInt64() + 1;
    return NextSequenceValue(tableOrSequence);
}

} // namespace tavelmor
