#include "core/db/row_writer.h"

#include "core/db/connection.h"
#include "core/db/sql_scan.h"
#include "core/lib/exception_engine.h"
#include "core/lib/rights.h"
#include "core/session/custom_parameters.h"
#include "core/session/module_programs.h"
#include "platform/clock.h"
#include "platform/dates.h"
#include "platform/formats.h"
#include "platform/services.h"
#include "platform/turkish_text.h"

#include <QRegularExpression>
#include <QScopedValueRollback>

namespace tavelmor {
namespace {

namespace msg {
constexpr Message TarihKilitli{-303};
constexpr Message TarihAraligi{-819};
constexpr Message KayitHakkiYok{-1343};
constexpr Message DuzeltmeHakkiYok{-1344};
constexpr Message SilmeHakkiYok{-1345};
} // namespace msg

constexpr auto kExternalData = "ExternalData";
/// Has the exception display offer a request for the missing right.
constexpr auto kRightsRequestMark = "#$$#";

QString ColumnOf(const TField* field)
{
    return BareName(field->FieldName());
}

QString Bound(Params& params, const QString& name, const Variant& value)
{
    params.append({name, value});
    return ':' + name;
}

bool IsWhole(const DateLock& lock)
{
    return !IsEmptyDate(lock.start) && !IsEmptyDate(lock.end) && lock.start <= lock.end;
}

Access AccessOf(DataChange change)
{
    return change == DataChange::Insert ? Access::Add : change == DataChange::Update ? Access::Change : Access::Delete;
}

} // namespace

RowWriter::RowWriter(TXQuery& query, DataChange change) : query_(query), change_(change) {}

void RowWriter::CheckPermission() const
{
    if (query_.RightChecking)
        CheckRight();
    if (!query_.LockDateFields.isEmpty() && !Session().GetAdminKullanici())
        CheckDateLock();
}

void RowWriter::CheckRight() const
{
    const auto [bit, refusal] = change_ == DataChange::Insert   ? std::pair(rightAdd, msg::KayitHakkiYok)
                                : change_ == DataChange::Update ? std::pair(rightChange, msg::DuzeltmeHakkiYok)
                                                                : std::pair(rightDelete, msg::SilmeHakkiYok);
    if (!HasSession())
        query_.RaiseDBError(refusal);
    const int modul = Session().GetModulNo();
    const int program = Session().GetProgramNo();
    if (GetKullaniciProgramHakki(modul, program) & bit)
        return;
    // A right handed over for the row's day is the user's, as the window's own check found before it let the row be
    // typed; a row without a day has none that a hand-over could cover.
    if (!query_.LockDateFields.isEmpty() && HakDevriIslemKontrol(AccessOf(change_), RowDate()))
        return;
    auto* requests = FindService<RightsRequestService>();
    const bool mayRequest = requests && requests->IsActive();
    query_.RaiseDBError(
        {refusal.Text() + '\n' + GetModulPrgramNameStr(modul, program) + (mayRequest ? kRightsRequestMark : ""),
         refusal});
}

void RowWriter::CheckDateLock() const
{
    const TBasisClass& session = Session();
    const int modul = session.GetModulNo();
    const int program = session.GetProgramNo();
    const QDate date = RowDate();

    DateLock range = GetProgramTarihKilidi(modul, program).value_or(DateLock());
    if (!IsWhole(range))
        range = session.User().dateLock;
    // A day handed over with the right is the user's, as the window's own check counts it.
    if (!range.Contains(date) && HakDevriIslemKontrol(AccessOf(change_), date))
        return;
    if (!range.Contains(date) && session.GetUrunTipi() == ptCommercial && session.KulHakDevir)
        range = GetHakDevirTarihKilidi(modul, program).value_or(range);
    if (!range.Contains(date))
        throw Exception({QString("%1\n%2 %3 %4")
                             .arg(msg::TarihKilitli.Text(), msg::TarihAraligi.Text(), FormatDate(range.start),
                                  FormatDate(range.end)),
                         msg::TarihKilitli});
}

QDate RowWriter::RowDate() const
{
    const QStringList names = query_.LockDateFields.split(';');
    const auto field = [&](int index) -> const TField& { return query_[names.value(index).trimmed()]; };
    return names.size() == 1 ? field(0).AsDate()
                             : EncodeDate(field(0).AsInteger(), field(1).AsInteger(), field(2).AsInteger());
}

bool RowWriter::HasChanges() const
{
    return !Edited(false).empty() || !Edited(true).empty();
}

void RowWriter::Stamp()
{
    if (Edited(false).empty())
        return;
    const bool inserting = change_ == DataChange::Insert;
    SetIfPresent(inserting ? "KAYITTARIHI" : "DUZELTMETARIHI", Now());
    if (HasSession()) {
        SetIfPresent(inserting ? "KAYITYAPANKUL" : "DUZELTMEYAPANKUL", Session().GetKullaniciAdi());
        StampExternalData();
    }
    if (inserting)
        StampDefaults();
}

void RowWriter::StampExternalData()
{
    static const QStringList columns = {"EXTERNALAPPID", "EXTERNALREFID"};
    static const QRegularExpression lineBreak("[\r\n]+");
    if (std::ranges::none_of(columns, [&](const QString& column) { return query_.FindField(column); }))
        return;
    TOzelPrgParam& custom = Session().GetCustomParams();
    const QString data = custom.Get_Value(kExternalData);
    for (const QString& line : data.split(lineBreak)) {
        const QString name = AsciiUpper(line.section('=', 0, 0).trimmed());
        if (columns.contains(name) && !line.section('=', 1).isEmpty())
            SetIfPresent(name, line.section('=', 1));
    }
    if (!data.isEmpty())
        custom.Set_Value(kExternalData, {});
}

void RowWriter::StampDefaults()
{
    QList<std::pair<QString, QString>> defaults;
    if (HasSession())
        defaults = Session().GetParamScopeList();
    for (const QString& line : query_.DefaultDBValues)
        defaults.append({line.section('=', 0, 0).trimmed(), line.section('=', 1)});
    const QString exceptions = AsciiUpper(query_.DefDBValExceptions);
    for (const auto& [name, value] : defaults) {
        if (!exceptions.contains(AsciiUpper(name)))
            SetIfPresent(name, value);
    }
}

void RowWriter::SetIfPresent(const QString& column, const Variant& value)
{
    // The stamps are the writer's, not a change of the row: a save refused after them leaves the row as changed as
    // the user left it, and a new row that holds nothing typed may still be given up without a word.
    if (TField* field = query_.FindField(column))
        field->SetDerived(value);
}

void RowWriter::Save()
{
    const FieldList main = Edited(false);
    const FieldList supplementary = Edited(true);
    try {
        std::optional<Transaction> both;
        if (!supplementary.empty() && !(query_.KovTransac && query_.DataBase()->InTransaction()))
            both.emplace(query_.DataBase());
        if (!main.empty())
            SaveMain(main);
        if (!supplementary.empty())
            SaveSupplementary(supplementary);
        if (both)
            both->Commit();
    } catch (const EKovDataBaseError&) {
        query_.DataBase()->RollBackTrans();
        throw;
    }
}

std::pair<QStringList, QList<Variant>> RowWriter::Written() const
{
    std::pair<QStringList, QList<Variant>> row;
    for (TField* field : Edited(false)) {
        row.first << ColumnOf(field);
        row.second << query_.ValueToWrite(*field);
    }
    return row;
}

void RowWriter::Delete()
{
    Params params;
    const QString condition = KeyCondition(query_.FindPkValues(), params);
    // As a save: the transaction that a window began for the deletion ends with its failure.
    try {
        query_.Send("DELETE FROM " + query_.IUDTableName() + " WHERE " + condition, params);
    } catch (const EKovDataBaseError&) {
        query_.DataBase()->RollBackTrans();
        throw;
    }
}

RowWriter::FieldList RowWriter::Edited(bool supplementary) const
{
    const int mainCount = query_.columnCount_ - (query_.SuppTableName.isEmpty() ? 0 : query_.SuppFieldCount);
    FieldList fields;
    for (TField* field : query_.Fields()) {
        if (field->IsEdited() && field->Index() < query_.columnCount_ && (field->Index() >= mainCount) == supplementary)
            fields.push_back(field);
    }
    return fields;
}

QString RowWriter::KeyCondition(const QList<Variant>& key, Params& params) const
{
    // Without a key the statement would reach every row of the table.
    if (query_.keyFields_.empty() || std::ssize(query_.keyFields_) != query_.keyNames_.size())
        query_.RaiseDBError("Anahtar alanları belirtilmemiş bir sorgunun kaydı değiştirilemez ve silinemez.");
    QStringList parts;
    for (int i = 0; i < key.size(); ++i) {
        const QString column = ColumnOf(query_.keyFields_[i]);
        parts << column + (key[i].IsNull() ? " IS NULL" : " = " + Bound(params, "WhrX_" + column, key[i]));
    }
    return parts.join(" AND ");
}

QString RowWriter::Assignments(const FieldList& fields, Params& params) const
{
    QStringList parts;
    for (TField* field : fields)
        parts << ColumnOf(field) + " = " + Bound(params, ColumnOf(field), query_.ValueToWrite(*field));
    return parts.join(", ");
}

void RowWriter::InsertInto(const QString& table, const FieldList& fields, Params params, const FieldList& generated)
{
    for (TField* field : fields)
        params.append({ColumnOf(field), query_.ValueToWrite(*field)});
    QStringList columns;
    for (const Param& param : params)
        columns << param.Name;
    query_.Send(QString("INSERT INTO %1 (%2)\nVALUES (:%3)").arg(table, columns.join(", "), columns.join(", :")),
                params, generated);
}

void RowWriter::SaveMain(const FieldList& fields)
{
    const QString table = query_.IUDTableName();
    if (table.isEmpty())
        query_.RaiseDBError("Table name must be set");
    if (change_ == DataChange::Insert) {
        // A key that the window left alone comes from a sequence or a default, and is needed to find the row again.
        FieldList generated;
        for (TField* key : query_.keyFields_) {
            if (!key->IsEdited() && query_.DataBase()->TableFacts(table).contains(ColumnOf(key)))
                generated.push_back(key);
        }
        InsertInto(table, fields, {}, generated);
        return;
    }
    Params params;
    const QString assignments = Assignments(fields, params);
    const QString condition = KeyCondition(query_.keyValues_, params);
    const qint64 changed =
        query_.Send(QString("UPDATE %1 SET %2\nWHERE %3").arg(table, assignments, condition), params);
    // Other servers run the statement inside a procedure, which hides the count.
    if (changed == 0 && query_.DataBaseType() == dtPostgreSQL)
        query_.RaiseDBError("Kayıt bulunamadı: başka bir kullanıcı silmiş ya da değiştirmiş olabilir.");
}

void RowWriter::SaveSupplementary(FieldList fields)
{
    const QString& table = query_.SuppTableName;
    const QString& keyColumn = query_.suppKeyName_;
    const Variant key = query_.FindPkValues().value(0);
    std::erase_if(fields, [&](const TField* field) { return SameText(ColumnOf(field), keyColumn); });
    if (fields.empty())
        return;

    // A trigger may have made the row along with the main one, and an old main row may lack it.
    Params params{{"SUPPIDX", key}};
    const QString condition = QString(" WHERE %1 = :SUPPIDX").arg(keyColumn);
    const QScopedValueRollback mainIdentityOnly(query_.GetLastRecordId, false);
    if (query_.DataBaseType() == dtPostgreSQL) {
        // One statement changes the row where there is one and adds it where there is none, instead of asking first.
        // The added row's values take the types of their columns, as in a plain INSERT.
        const QString assignments = Assignments(fields, params);
        QStringList columns{keyColumn};
        QStringList values{":SUPPIDX"};
        for (const TField* field : fields) {
            columns << ColumnOf(field);
            values << ':' + ColumnOf(field);
        }
        query_.Send(QString("WITH changed AS (UPDATE %1 SET %2%3 RETURNING 1)\nINSERT INTO %1 (%4)\n"
                            "SELECT %5 WHERE NOT EXISTS (SELECT FROM changed)")
                        .arg(table, assignments, condition, columns.join(", "), values.join(", ")),
                    params);
    } else if (query_.DataBase()->Select("SELECT 1 FROM " + table + condition, params).IsEmpty()) {
        InsertInto(table, fields, {{keyColumn, key}}, {});
    } else {
        const QString assignments = Assignments(fields, params);
        query_.Send("UPDATE " + table + " SET " + assignments + condition, params);
    }
}

} // namespace tavelmor
