// TXQuery: settings, opening and executing. Moving is in query_moving.cpp, writing in query_writing.cpp.

#include "core/db/query.h"

#include "core/db/connection.h"
#include "core/db/sql_scan.h"
#include "core/db/statement_text.h"
#include "core/db/table_provider.h"
#include "core/lib/sql_text.h"
#include "core/session/session.h"
#include "platform/turkish_text.h"

#include <QRegularExpression>
#include <QScopeGuard>

namespace tavelmor {
namespace {

namespace msg {
constexpr Message SorguBos{-1410};
constexpr Message EkTabloAlaniYok{-1412};
constexpr Message EkTabloAnahtariYok{-1414};
constexpr Message SaltOkunur{-7152};
} // namespace msg

// Stands in for a PacketSize of 0 or -1.
constexpr int kUsualPacketSize = 250;
constexpr auto kExtraLabel = "EXTRA";

// An item passes as a plain name or by ending in a star, so "T.*" is accepted. DescribeTable uses
// the answer to choose between reading the tables directly and wrapping the statement.
bool IsPlainColumnList(const QString& list)
{
    return std::ranges::all_of(
        list.split(','), [](const QString& item) { return IsSQLName(item.trimmed()) || item.trimmed().endsWith('*'); });
}

// Matches whole words in any case: CARD is found in "card C" but not in "CARD_X", because an
// underscore counts as part of the word.
bool NamesTable(const QString& from, const QString& table)
{
    return from.contains(QRegularExpression("\\b" + QRegularExpression::escape(table) + "\\b",
                                            QRegularExpression::CaseInsensitiveOption));
}

} // namespace

TXQuery::TXQuery(QObject* owner) : TXKovSet(owner), StandAlone(owner == nullptr) {}

TXQuery::~TXQuery() = default;

void TXQuery::SetTable(const QString& table, const QStringList& masterFields)
{
    Close();
    // A statement set by hand is kept; only an empty one, or the default made for the previous
    // table, is replaced. The comparison needs the old TableName, so it comes before the
    // assignment.
    if (SQL().isEmpty() || SQL() == "SELECT * FROM " + TableName)
        SetSQL("SELECT * FROM " + table);
    TableName = table;
    SetMasterFields(masterFields);
}

void TXQuery::SetMasterFields(const QStringList& fields)
{
    QStringList names;
    for (const QString& field : fields) {
        if (!field.trimmed().isEmpty())
            names << field.trimmed();
    }
    // Key names are read while opening, so an open query with different keys has to be closed.
    // Setting the same list again leaves it open.
    if (names != masterFields_)
        Close();
    masterFields_ = names;
}

void TXQuery::SetUniDirectional(bool on)
{
    // The provider receives this flag when it is created, so a change takes effect only at the
    // next open.
    if (on != uniDirectional_)
        Close();
    uniDirectional_ = on;
}

void TXQuery::SetIsItWorkPlace(bool on)
{
    workPlace_ = on && HasSession() && Session().WorkplaceVarMi;
}

void TXQuery::AddFieldTypeRule(const QString& fieldName, TFieldType type)
{
    // BuildFields applies the rules on opening, in the order they were added; for the same column
    // the last one wins.
    typeRules_.append({fieldName, type});
}

// Copies the login and settings, not the open state. The filter, sort order and type rules are not
// carried over here, and the caller owns the result.
std::unique_ptr<TXQuery> TXQuery::Clone() const
{
    auto clone = std::make_unique<TXQuery>();
    clone->CopyLoginFrom(*this);
    clone->masterFields_ = masterFields_;
    clone->workPlace_ = workPlace_;
    // The lists hold member pointers, so a new text or flag that clones should share must be added
    // to them.
    for (const auto text : {&TXQuery::TableName, &TXQuery::OprTableName, &TXQuery::SuppTableName,
                            &TXQuery::SequenceName, &TXQuery::DefDBValExceptions})
        (*clone).*text = this->*text;
    for (const auto flag :
         {&TXQuery::KovTransac, &TXQuery::RightChecking, &TXQuery::ReportQuery, &TXQuery::DDLStatement})
        (*clone).*flag = this->*flag;
    clone->DefaultDBValues = DefaultDBValues;
    clone->SuppFieldCount = SuppFieldCount;
    clone->DeleteWarning = DeleteWarning;
    clone->Log = Log;
    return clone;
}

void TXQuery::Open(const QString& lockTableName, const QString& lockWhereStatement)
{
    lockTable_ = lockTableName.trimmed();
    lockCondition_ = lockWhereStatement.trimmed();
    // The lock applies to this open alone. The guard clears the table name even when opening
    // throws, so a later plain Open or ReFresh does not lock again.
    const auto once = qScopeGuard([this] { lockTable_.clear(); });
    Open();
}

bool TXQuery::RecSQL(const QString& sql, const Params& params)
{
    Close();
    SetSQL(sql, params);
    Open();
    // InternalOpen sets this to true only when a provider was created and has rows; a command
    // creates no provider and gives false.
    return found_;
}

bool TXQuery::RecSQL(const QString& sql, const QString& lockTableName, const QString& lockWhereStatement)
{
    SetSQL(sql);
    return RecParam({}, lockTableName, lockWhereStatement);
}

bool TXQuery::RecParam(const QStringList& params, const QString& lockTableName, const QString& lockWhereStatement)
{
    Close();
    for (int index = 0; index < params.size(); ++index)
        SetParams(index, params[index]);
    Open(lockTableName, lockWhereStatement);
    return found_;
}

qint64 TXQuery::Execute(const QString& sql, const Params& params)
{
    Close();
    // With an empty text the statement already set is run, and the params passed here are ignored.
    if (!sql.isEmpty())
        SetSQL(sql, params);
    PrepareToOpen();
    return RunCommand();
}

void TXQuery::ReFresh()
{
    if (!Active())
        return;
    Close();
    Open();
}

void TXQuery::SetFilter(const QString& condition, const Params& params)
{
    // Filters work only on an open query with a table name and keys. The condition outlives Close,
    // because DescribeTable adds it again at each open.
    if (!table_)
        return;
    filter_ = condition;
    filterParams_ = params;
    Reread();
    Move(foFirst);
    Retrieved(foFirst);
}

void TXQuery::SetOrderFields(const QStringList& fieldNames, const QStringList& directions)
{
    if (!table_)
        return;
    QStringList order;
    for (int i = 0; i < fieldNames.size(); ++i) {
        // A missing or unknown direction means ascending: fields AD and KOD with the single
        // direction "desc" give "AD DESC" and "KOD ASC".
        const bool descending = SameText(directions.value(i).trimmed(), "DESC");
        order << FieldByName(fieldNames[i].trimmed()).FieldName() + (descending ? " DESC" : " ASC");
    }
    orderFields_ = order;
    // Passing the current filter back rereads the rows in the new order and goes to the first one.
    SetFilter(filter_, filterParams_);
}

QString TXQuery::GetFilter() const
{
    const bool card = SameText(TableName, "CASABIT") || SameText(TableName, "MUPLAN");
    return card && !SuppTableName.isEmpty() && SuppFieldCount > 0 ? QString() : SetParamsValues();
}

bool TXQuery::IsExtraField(QAnyStringView fieldName) const
{
    const TField* field = FindField(fieldName);
    // BuildFields puts the extra fields after the provider's columns, so with 5 columns the extras
    // start at index 5.
    return field && field->Index() >= columnCount_;
}

bool TXQuery::CalculatedField(const TField& field)
{
    return BareName(field.FieldName()).startsWith("CLC_");
}

bool TXQuery::IsAutoInc(const TField& field)
{
    if (!ColumnSchemaSupport)
        RaiseDBError("IsAutoInc method can be invoked when columnschemasupport is enable");
    CheckActive();
    const QString table = TableName.isEmpty() ? FirstTableOf(SQL()) : IUDTableName();
    return DataBase()->TableFacts(table).value(BareName(field.FieldName())).AutoIncrement;
}

// The first line in DefaultDBValues that names the segment and has a value overrides the session's
// condition. Everything after the first equals sign is the value, so "X=A=B" gives A=B.
QString TXQuery::WhereXValue() const
{
    const QString segment = Session().GetLogicalSegmentName();
    for (const QString& line : DefaultDBValues) {
        const QString value = line.section('=', 1).trimmed();
        if (SameText(line.section('=', 0, 0).trimmed(), segment) && !value.isEmpty())
            return QString("(%1 = %2)").arg(segment, IsLiteralList(value) ? value : SQLQuotedStr(value));
    }
    return Session().WhereXValue();
}

QString TXQuery::IUDTableName() const
{
    const QString& table = OprTableName.isEmpty() ? TableName : OprTableName;
    // PostgreSQL folds unquoted names to lower case, so its catalogue holds them that way.
    return DataBaseType() == dtPostgreSQL ? AsciiLower(table) : table;
}

// The order matters: the connection and key names must be ready first, locks are taken before the
// rows are read, and the fields must exist before a row is loaded into them.
void TXQuery::InternalOpen()
{
    PrepareToOpen();
    LockRows();
    if (IsCommand(SQL()))
        RunCommand();
    else
        CreateProvider();
    BuildFields();
    found_ = provider_ && !provider_->IsEmpty();
    LoadRow();
}

void TXQuery::InternalClose()
{
    provider_.reset();
    // This points into the object provider_ owned, so it must be cleared together with it.
    table_ = nullptr;
    keyValues_.clear();
    onRow_ = found_ = findKeyState_ = false;
}

void TXQuery::PrepareToOpen()
{
    AcquireConnection();
    if (SQL().trimmed().isEmpty())
        RaiseDBError(msg::SorguBos);
    // The field count is needed up front, even though BuildFields may later replace it with the
    // real one.
    if (!TableName.isEmpty() && !SuppTableName.isEmpty() && SuppFieldCount == 0)
        RaiseDBError(msg::EkTabloAlaniYok);
    ReadMasterFields();
}

void TXQuery::ReadMasterFields()
{
    keyNames_.clear();
    suppKeyName_.clear();
    for (const QString& line : masterFields_) {
        // A leading star marks the key column of the supplementary table: "ID" and "*MID" give the
        // key ID and the supplementary key MID. That name is checked because it goes straight into
        // the join text.
        if (line.startsWith('*'))
            suppKeyName_ = CheckedSQLName(BareName(line.sliced(1)));
        else
            keyNames_ << line;
    }
    if (!SuppTableName.isEmpty() && suppKeyName_.isEmpty())
        RaiseDBError(msg::EkTabloAnahtariYok);
}

QString TXQuery::Statement() const
{
    const QString sql = SetParamsValues().trimmed();
    const bool newLira = HasSession() && Session().IsYTLDonemi() && !GetOptions(xqoNoDovizConvert);
    return newLira ? WithNewLiraRates(sql, DataBaseType()) : sql;
}

QString TXQuery::Prepared(const QString& sql) const
{
    return PrepareSQLText(workPlace_, DataBaseType(), sql);
}

void TXQuery::LockRows()
{
    openWithLock_ = !lockTable_.isEmpty();
    if (!openWithLock_)
        return;
    QString condition = lockCondition_;
    // The caller may leave out the keyword: "ID = 5" becomes "WHERE ID = 5".
    if (!condition.isEmpty() && FirstKeyword(condition) != "WHERE")
        condition.prepend("WHERE ");
    // SQL Server takes row locks through a table hint, the others through FOR UPDATE. Both hold
    // until the transaction ends, so the caller needs one open for the lock to last.
    const QString form =
        DataBaseType() == dtMsSQL ? "SELECT COUNT(*) FROM %1 (UPDLOCK) %2" : "SELECT 1 FROM %1 %2 FOR UPDATE";
    RememberingErrors([&] { DataBase()->Select(form.arg(lockTable_, condition), NamedParams(), objectName()); });
}

void TXQuery::CreateProvider()
{
    if (TableName.isEmpty() || keyNames_.isEmpty()) {
        // The statement and its parameters are captured by value, so a later run of this function
        // repeats the query as it was when opened.
        auto run = [this, sql = Prepared(Statement()), params = NamedParams()] {
            return DataBase()->SelectStream(sql, params, objectName());
        };
        table_ = nullptr;
        provider_ = std::make_unique<TQueryCS>(std::move(run), uniDirectional_);
        return;
    }
    // Each generated statement passes through the hook before it is prepared and sent.
    auto table = std::make_unique<TIntSQLQuery>(DescribeTable(), [this](QString sql, const Params& params) {
        OnGridSQLGenereted(sql);
        return DataBase()->Select(Prepared(sql), params, objectName());
    });
    // The plain pointer is taken before ownership moves to provider_; a non-null table_ is what
    // marks a keyed query elsewhere.
    table_ = table.get();
    provider_ = std::move(table);
}

TableStatement TXQuery::DescribeTable()
{
    const QString statement = Statement();
    const SelectClauses clauses = SplitSelect(statement);
    // A statement that does more than pick rows and columns is walked as a sub-select.
    const bool direct = clauses.Simple && IsPlainColumnList(clauses.List);
    const QString firstTable = FirstTableOf(statement);

    TableStatement source{DataBaseType()};
    // A wrapped statement becomes "(SELECT ...) T", with the bare TableName as its alias. Its own
    // ORDER BY is dropped, as SQL Server refuses one in a plain sub-select.
    source.TableName = direct ? clauses.From : QString("(%1) %2").arg(clauses.Unordered, BareName(TableName));
    if (direct && (GetOptions(xqoSelectedFields) || clauses.List.contains('*')))
        source.SelectedFields = clauses.List;
    // When wrapped, the original WHERE is already inside the sub-select, so only the filter is
    // added outside.
    source.Conditions = {direct ? clauses.Where : QString(), filter_};
    source.Parameters = filterParams_ + NamedParams();
    source.MaxRecord = PacketSize == -1 || PacketSize == 0 ? kUsualPacketSize : PacketSize;

    const auto describe = [&](const QString& text) {
        SortField field = SortField::Parse(text);
        const QString bare = BareName(field.Name);
        // "T.KOD" belongs to T; a name without a prefix is taken to belong to the first table.
        const QString owner = field.Name == bare ? firstTable : field.Name.section('.', 0, -2);
        // Only columns of the first table are marked as not null, since an outer join can yield
        // nulls even for another table's NOT NULL column. Outside a sub-select the inner prefixes
        // no longer exist, so there the bare name is used.
        if (direct)
            field.NotNull =
                SameText(owner, firstTable) && DataBase()->TableFacts(owner).value(AsciiUpper(bare)).NotNull;
        else
            field.Name = bare;
        return field;
    };
    std::ranges::transform(keyNames_, std::back_inserter(source.IndexFields), describe);
    std::ranges::transform(orderFields_, std::back_inserter(source.OrderFields), describe);

    if (!SuppTableName.isEmpty() && !NamesTable(source.TableName, SuppTableName)) {
        // Both tables may have a column of the same name, so the keys are qualified before the
        // join is added.
        for (SortField& key : source.IndexFields)
            key.Name = (direct ? firstTable : BareName(TableName)) + '.' + BareName(key.Name);
        // Table T with key ID, supplementary table EK and its key MID give "T LEFT JOIN EK ON
        // EK.MID = T.ID". Rows without a supplement stay in the result. Only the first key is
        // joined on; CreateProvider comes here only when there is at least one.
        source.TableName +=
            QString(" LEFT JOIN %1 ON %1.%2 = %3").arg(SuppTableName, suppKeyName_, source.IndexFields.front().Name);
    }
    return source;
}

void TXQuery::BuildFields()
{
    DbColumns columns;
    RememberingErrors([&] {
        if (provider_)
            columns = provider_->Columns();
        // The condition matches no row, so this only counts columns. With xqoSelectedFields the
        // select list may hold fewer, so the caller's count stands.
        if (table_ && !SuppTableName.isEmpty() && !GetOptions(xqoSelectedFields))
            SuppFieldCount = DataBase()->Select("SELECT * FROM " + SuppTableName + " WHERE 1=2").Columns().Count();
    });
    columnCount_ = columns.Count();

    std::vector<TFieldDef> definitions;
    for (const DbColumn& column : columns) {
        TFieldDef field{column.Name, column.DataType, column.Size};
        for (const auto& [name, type] : typeRules_) {
            if (SameText(name, column.Name))
                field.DataType = type;
        }
        if (column.Name == "RV" && IsBinaryFieldType(column.DataType))
            field.Kind = fkInternalCalc;
        // The supplementary columns come last: with 7 columns and a SuppFieldCount of 2, the first
        // 5 get the prefix TableName and the last 2 SuppTableName. The size of definitions serves
        // as the current column's index.
        if (!SuppTableName.isEmpty())
            field.Name.prepend(
                AsciiUpper(std::ssize(definitions) < columnCount_ - SuppFieldCount ? TableName : SuppTableName) + '.');
        definitions.push_back(field);
    }
    for (const QString& name : ExtraFields.split(';')) {
        // An extra name that is already a column is skipped, so the real column keeps the name.
        if (!name.trimmed().isEmpty() && columns.IndexOf(BareName(name.trimmed())) < 0)
            definitions.push_back({AsciiUpper(name.trimmed()), ftString, 1, fkInternalCalc});
    }

    DefineFields(definitions);
    for (TField* field : Fields()) {
        if (field->Index() >= columnCount_)
            field->DisplayLabel = kExtraLabel;
        // Field names now carry a table prefix, so the alias keeps the bare name usable.
        if (!SuppTableName.isEmpty())
            AddFieldAlias(BareName(field->FieldName()), field->Index());
    }
    // These pointers refer to the current fields, so they are rebuilt after DefineFields. Without
    // a keyed table, a key that is not among the fields is left out.
    keyFields_.clear();
    for (const QString& name : keyNames_) {
        const QString column = BareName(SortField::Parse(name).Name);
        if (table_ || FindField(column))
            keyFields_.push_back(&FieldByName(column));
    }
}

qint64 TXQuery::RunCommand()
{
    return Send(Statement(), NamedParams());
}

qint64 TXQuery::Send(const QString& sql, const Params& params, const std::vector<TField*>& generated)
{
    // Stored before the read-only check, so a refused statement can be seen here too.
    lastExecutedSQL_ = sql;
    if (IsReadOnlySkippedStatement(sql, IsReadOnly))
        throw Exception(msg::SaltOkunur);

    const TDataBaseType type = DataBaseType();
    const bool wantsIdentity = GetLastRecordId && !SequenceName.isEmpty() && FirstKeyword(sql) == "INSERT";
    // Reset first, so a failed insert does not leave the previous record's number behind.
    if (wantsIdentity)
        lastRecordId_ = -1;
    qint64 changed = 0;
    RememberingErrors([&] {
        // PostgreSQL returns generated values from the statement itself, so no second query is
        // needed.
        if (type == dtPostgreSQL && (wantsIdentity || !generated.empty())) {
            changed = SendReturning(sql, params, generated);
            return;
        }
        QString text = sql;
        const bool shared = SameText(type == dtOracle ? UserName() : DataBaseName(), "KOVREL");
        // The session's info is added only where a session exists, and not for PostgreSQL, DDL or
        // the shared database, which Oracle recognises by user name.
        if (type != dtPostgreSQL && !shared && !DDLStatement && HasSession()) {
            QString info = Session().GetExecutedSQLInfo(Log);
            OnDoCustomLogQueryInfo(info);
            text = WithQueryInfo(sql, info, type, !params.isEmpty());
        }
        changed = DataBase()->Execute(Prepared(text), params, objectName());
        if (wantsIdentity) {
            // Both forms report on the current connection, so this must follow the insert
            // directly, before another insert can change the answer.
            const QString last =
                type == dtMsSQL ? "SELECT @@identity" : "SELECT " + SequenceName + ".CURRVAL FROM DUAL";
            lastRecordId_ = DataBase()->Select(last)[0][0].AsInt64();
        }
    });
    return changed;
}

qint64 TXQuery::SendReturning(const QString& insert, const Params& params, const std::vector<TField*>& generated)
{
    QStringList returned;
    for (const TField* field : generated)
        returned << BareName(field->FieldName());
    if (GetLastRecordId && !SequenceName.isEmpty()) {
        // The column tells the truth also when the statement brought a key of its own.
        QString identity = QString("currval(%1)").arg(SQLQuotedStr(SequenceName));
        for (const auto& [column, facts] : DataBase()->TableFacts(FirstTableOf(insert)).asKeyValueRange()) {
            if (SameText(facts.Sequence, SequenceName))
                identity = column;
        }
        // The identity goes last, after the generated fields, and is read back below by that
        // position.
        returned << identity;
    }
    // RETURNING has to be part of the statement, so a closing semicolon is removed first.
    const QString text = insert.endsWith(';') ? insert.chopped(1) : insert;
    const DbRows rows = DataBase()->Select(Prepared(text + "\nRETURNING " + returned.join(", ")), params, objectName());
    // When several rows were inserted, the last one supplies the field values and the record
    // number.
    if (const DbRow row = rows[rows.Count() - 1]) {
        for (int i = 0; i < std::ssize(generated); ++i)
            LoadField(generated[i]->Index(), row[i]);
        if (returned.size() > std::ssize(generated))
            lastRecordId_ = row[int(generated.size())].AsInt64();
    }
    // RETURNING gives one row per row written, so the count equals the number of changed rows.
    return rows.Count();
}

} // namespace tavelmor
