/*
 * Collects SQL text for many rows and sends it as one block or several. GetFromXQuery and
 * AddToExpressionList append to the open group, AddToQueryList closes it, and Execute wraps closed
 * groups in a block for the session's database; statements in a group still open are not sent.
 * Variables and dependent tables are registered on the object and stay for later blocks, and a
 * table has to be registered before its rows are added, since the choice between variable and
 * literal is made then.
 */
#include "ledger/posting/batch_writer.h"

#include "core/db/query.h"
#include "core/db/statement_text.h"
#include "core/lib/sql_text.h"
#include "core/session/session.h"
#include "platform/clock.h"
#include "platform/turkish_text.h"
#include "platform/whole_characters.h"

namespace tavelmor {

namespace {

const QString kKeyColumn = "INCKEYNO";

void SetIfPresent(TXQuery& query, const QString& column, const Variant& value)
{
    if (TField* field = query.FindField(column))
        field->SetValue(value);
}

void FillScope(TXQuery& query)
{
    QList<std::pair<QString, QString>> values = Session().GetParamScopeList();
    // Entries read "column=value" and are split at the first "=", so a value may hold more of
    // them. They come after the session's scope and win where both name the same column.
    for (const QString& entry : query.DefaultDBValues)
        values.append({entry.section(u'=', 0, 0), FirstCharacters(entry.section(u'=', 1), 255)});
    const QStringList exceptions = AsciiUpper(query.DefDBValExceptions).split(u';');
    for (const auto& [column, value] : values)
        if (!exceptions.contains(AsciiUpper(column)))
            SetIfPresent(query, column, value);
}

QString Literal(const TField& field)
{
    // Numbers and text are written in their invariant form, so that the station's regional
    // settings cannot put a decimal comma into the statement.
    const Variant& value = field.Value();
    if (value.IsEmpty())
        return "NULL";
    if (value.IsNumber())
        return value.AsInvariantString();
    if (value.GetType() == Variant::Type::DateTime) {
        // A moment on 1 January 0001 or before it is no moment: the column stays empty rather than taking the mark
        // of no date that later days before 1900 take.
        const QDateTime moment = value.AsDateTime();
        return moment.date() <= QDate(1, 1, 1) ? QString("NULL") : DateTimeSecToSQLStr(moment);
    }
    return value.IsDate() ? DateToSQLStr(value.AsDate()) : SQLQuotedStr(value.AsInvariantString());
}

} // namespace

TKovBatchInsertUpdate::~TKovBatchInsertUpdate() = default;

void TKovBatchInsertUpdate::AddToDependentTableList(const QString& column, const QString& tables)
{
    // Names are kept in capitals, and GetFromXQuery compares in capitals; IsDependentKey itself
    // does not convert.
    dependentTables_[AsciiUpper(column)] = AsciiUpper(tables).split(u';');
}

void TKovBatchInsertUpdate::AddToVariableList(const QString& declaration)
{
    variables_ << declaration;
}

void TKovBatchInsertUpdate::AddToExpressionList(const QString& statement)
{
    statements_ << statement + ";" + fGo;
}

bool TKovBatchInsertUpdate::IsDependentKey(const QString& column, const QString& table) const
{
    // The list may name the table where the query names its view.
    const QStringList tables = dependentTables_.value(column);
    return tables.contains(table) || tables.contains("TBL" + table);
}

void TKovBatchInsertUpdate::GetFromXQuery(TXQuery& query, bool useLastIdentity, TDataSetState recStatus)
{
    const bool inserting = recStatus == dsInsert;
    const QString userColumn = inserting ? "KAYITYAPANKUL" : "DUZELTMEYAPANKUL";
    const QString timeColumn = inserting ? "KAYITTARIHI" : "DUZELTMETARIHI";
    SetIfPresent(query, userColumn, Session().GetKullaniciAdi());
    SetIfPresent(query, timeColumn, Now());
    // Only a new row takes the scope and default values; a change leaves those of the stored row
    // alone.
    if (inserting)
        FillScope(query);

    const QString table = AsciiUpper(query.SuppTableName.isEmpty() ? query.TableName : query.SuppTableName);
    const QStringList always = {"SUBE_KODU", "ISLETME_KODU", userColumn, timeColumn};
    QStringList columns, values, assignments;
    for (const TField* field : query.Fields()) {
        const QString column = AsciiUpper(field->FieldName());
        const bool dependent = IsDependentKey(column, table);
        // Unedited fields are left out, so an update does not write back values the user never
        // touched. The scope columns, the stamps and dependent keys go in regardless.
        if (!field->IsEdited() && !always.contains(column) && !dependent)
            continue;
        columns << column;
        // The variable's name goes in unquoted, to be read by the server when the block runs: the
        // new key does not exist yet while this text is built.
        values << (useLastIdentity && (dependent || column == kKeyColumn) ? VarForInckeyNo : Literal(*field));
        if (column != kKeyColumn)
            assignments << column + " = " + values.back();
    }
    // The key is never assigned in an update, only searched for. An empty key gives INCKEYNO =
    // NULL, which matches no row.
    const QString statement =
        inserting ? "INSERT INTO " + table + " (" + columns.join(u',') + ") VALUES (" + values.join(u',') + ");"
                  : "UPDATE " + table + " SET " + assignments.join(u',') +
                        " WHERE INCKEYNO = " + Literal(query[kKeyColumn]) + ";";
    statements_ << PrepareSQLText(query.IsItWorkPlace(), Session().GetDBType(), statement) + fGo;
    if (inserting ? query.AfterInsertOpr != aiNone : query.AfterUpdateOpr != auNone)
        query.ReFresh();
}

void TKovBatchInsertUpdate::AddToQueryList()
{
    // Emptying the statements here starts the next group. A call with none collected still adds a
    // group, which GroupCount counts.
    groups_ << std::exchange(statements_, {}).join(u'\n') + "\n";
}

void TKovBatchInsertUpdate::Execute()
{
    if (!groups_.isEmpty())
        Send(groups_);
}

void TKovBatchInsertUpdate::Execute(int itemsPerPage)
{
    while (!groups_.isEmpty()) {
        // At least one group is taken per round; with 0 the page would be empty and the loop would
        // never end. Five groups at two per page go out as 2, 2 and 1.
        const QStringList page = groups_.mid(0, std::max(itemsPerPage, 1));
        // Removed before sending, so a page that fails is not sent again by a later call, while
        // the pages after it remain.
        groups_.remove(0, page.size());
        Send(page);
    }
}

int TKovBatchInsertUpdate::GroupCount() const
{
    return static_cast<int>(groups_.size());
}

// The declarations are repeated in every block, since a variable does not outlive its block. A new
// key therefore reaches only rows in the same block, which is why a page never splits a group.
void TKovBatchInsertUpdate::Send(const QStringList& groups) const
{
    const TDataBaseType type = Session().GetDBType();
    QString declarations;
    for (const QString& variable : variables_)
        declarations += variable + (type == dtPostgreSQL && !variable.trimmed().endsWith(u';') ? ";\n" : "\n");
    const QString body = groups.join(QString()) + "\nEND;\n";
    // SQL Server takes the declarations inside BEGIN, PL/pgSQL before it and each with its ";".
    const QString block = type == dtMsSQL ? "\nBEGIN\n" + declarations + body : declarations + "\nBEGIN\n" + body;
    // As a literal, nothing in the data can end the block.
    tavelmor::Execute(type == dtPostgreSQL ? "DO " + SQLQuotedStr(block) : block);
}

QString TKovBatchInsertUpdate::RemoveSqlBlock(const QString& message)
{
    // Matches the END; with which Send closes a block. A message that does not start with the
    // echo, or lacks the end, is returned unchanged.
    const QString end = "END;";
    const qsizetype at = message.indexOf(end);
    return message.trimmed().startsWith("SQL :") && at >= 0 ? message.mid(at + end.size()).trimmed() : message;
}

} // namespace tavelmor
