/*
 * Turns the stored definitions of user-added fields into descriptions that a form can build its
 * controls from, and writes the entered values back. `ReadUserFields` matches the active
 * definitions with the columns the table really has, and for each match settles type, control,
 * default and list of choices. On the way back, `KulTanSahaKaydet` converts each item's text by
 * its column type and updates or adds the one row of the key. A definition with odd codes, an
 * unreadable default or a failing list query is toned down to something usable, so that it does
 * not stop the other fields.
 */
#include "ui/userfields/user_field.h"

#include "core/db/query.h"
#include "core/db/spare_columns.h"
#include "core/db/sql.h"
#include "core/db/sql_scan.h"
#include "platform/dates.h"
#include "platform/errors.h"
#include "platform/formats.h"
#include "platform/turkish_text.h"

namespace tavelmor {

namespace {

/// An edit for a text this long becomes a memo.
constexpr int kMemoLength = 255;

// The suffix is part of the table name looked up, so each set has its own active fields: table
// `Stok` with suffix `2` is searched as `STOK_2`. A field without a matching definition row drops
// out through the join.
DbRows Definitions(const UserFieldTables& tables)
{
    // Table names cannot be bound as parameters, so they pass through `CheckedSQLName` before they
    // enter the statement.
    return Select(QString(R"(SELECT T.*, A.ALANTIPI, A.BASLIK, A.COMPONENTTIP, A.ONDEGER, A.UZUNLUK
                             FROM %1 T JOIN %2 A ON A.TIP = T.TIP AND A.ALANADI = T.ALANADI
                             WHERE T.TABLOADI = :tablo AND A.TIP = :tip AND T.AKTIF = 'E'
                             ORDER BY T.GOSTERSIRASI, T.ALANADI)")
                      .arg(CheckedSQLName(tables.FieldTableName), CheckedSQLName(tables.FieldDefTableName)),
                  {{"tablo", AsciiUpper(tables.WithSuffix(tables.TableName))}, {"tip", tables.FieldDefModuleType}});
}

// Puts the statement together from the parts stored with the field; a blank condition or order
// leaves its clause out.
void RunListQuery(TCRMKulAlanNesne& field, const DbRow& query)
{
    QString sql = "SELECT DISTINCT " + query["COLUMNNAME"].AsString() + " FROM " + query["TABLEVIEWNAME"].AsString();
    if (const QString condition = query["KISITSQL"].AsString().trimmed(); !condition.isEmpty())
        sql += " WHERE (" + condition + ")";
    if (const QString order = query["SIRALAMASQL"].AsString().trimmed(); !order.isEmpty())
        sql += " ORDER BY " + order;
    // A failing query costs only this field its list: the message is kept in `QueryError` and
    // reading goes on with the next field.
    try {
        for (const DbRow& row : SelectReadOnly(sql))
            field.Items << row[0].AsString();
    } catch (const Exception& error) {
        field.QueryError = "Sorgu Hata : " + error.Message;
    }
}

// Display order 0 is reserved for the row that holds a query; the other rows are fixed values in
// their order.
void ReadValueList(TCRMKulAlanNesne& field, const UserFieldTables& tables, const DbRow& definition)
{
    const bool checkBox = field.EkranKontrolTipi == CustCtrlChBox;
    const bool fromQuery = !checkBox && definition["ONDEGERDINAMIK"].AsString() == "E";
    // Both places must exist before the loop, which overwrites them by index. A check box without
    // rows of its own keeps E for checked and H for unchecked.
    if (checkBox)
        field.Items = {"E", "H"};
    for (const DbRow& row : Select("SELECT * FROM " + CheckedSQLName(tables.FieldDefValTableName) +
                                       " WHERE TIP = :tip AND ALANADI = :alan ORDER BY GOSTERSIRASI",
                                   {{"tip", tables.FieldDefModuleType}, {"alan", definition["ALANADI"]}})) {
        const int place = row["GOSTERSIRASI"].AsInteger();
        // Of rows at 0, 1 and 2, a field with a query uses only the one at 0, and a fixed list
        // only those at 1 and 2.
        if (fromQuery != (place == 0))
            continue;
        if (fromQuery)
            return RunListQuery(field, row);
        // Order 1 is the checked value; any other order replaces the unchecked one, the last row
        // winning.
        if (checkBox)
            field.Items[place == 1 ? 0 : 1] = row["DEGER"].AsString();
        else
            field.Items << row["DEGER"].AsString();
    }
}

/// A default that its field or its column cannot read, as "abc" for a number, would fail every new record, and with it
/// the window that makes one as it opens: it is no default.
QString UsableDefault(const QString& text, TCRMCustomField type, TFieldType column)
{
    // The column and the field's own type may differ, and the default has to suit both, so either
    // one being numeric calls for the check.
    const bool number =
        IsNumericFieldType(column) || type == CustFldTamSay || type == CustFldOndalik || type == CustFldByte;
    if (number && !ParseNumber(text.trimmed()))
        return {};
    if ((IsDateFieldType(column) || type == CustFldTarih) && !ParseDateTime(text).isValid())
        return {};
    // The text is returned as stored; the trimming above serves the check alone.
    return text;
}

// `column` is the data type of the real database column, which the definition's own type need not
// match.
TCRMKulAlanNesne FieldOf(const DbRow& row, const UserFieldTables& tables, TFieldType column)
{
    const auto is = [&](const char* flag) { return row[flag].AsString() == "E"; };
    TCRMKulAlanNesne field;
    field.AlanAdi = tables.WithSuffix(row["ALANADI"].AsString());
    field.CtrlName = field.AlanAdi + '_' + AsciiUpper(tables.TableName);
    // `Type()` uses this value as an array index, so a stored code out of range is moved to the
    // nearest end: 9 becomes `CustFldTarih`. This relies on that being the last enumerator, as the
    // next line does on `CustCtrlChListBox`.
    field.AlanTipi = TCRMCustomField(std::clamp<int>(row["ALANTIPI"].AsInteger(), 0, CustFldTarih));
    field.EkranKontrolTipi = TCRMCustomCtrl(std::clamp<int>(row["COMPONENTTIP"].AsInteger(), 0, CustCtrlChListBox));
    field.Baslik = row["BASLIK"].AsString();
    field.OnDeger = UsableDefault(row["ONDEGER"].AsString(), field.AlanTipi, column);
    field.GrupBaslik = row["GRUPBASLIK"].AsString().trimmed();
    field.Zorunlu = is("ZORUNLU");
    field.Cizgili = is(spare::yenialan::Cizgili);
    field.Uzunluk = row["UZUNLUK"].AsInteger();
    field.SutunSay = std::max(1, row["SUTUNSAY"].AsInteger());
    field.LinkData = is("LINK") ? row["LINKDATA"].AsString() : QString();
    field.EkRehber = is("EKREHBER");
    field.Tus = row["TUS"].AsInteger();
    field.Sira = row["SIRA"].AsInteger();
    // A length of 254 stays an edit and 255 becomes a memo; other controls keep their kind
    // whatever the length.
    if (field.EkranKontrolTipi == CustCtrlEdit && field.Uzunluk >= kMemoLength)
        field.EkranKontrolTipi = CustCtrlMemo;
    // Has to follow the choice of control, which decides whether there is a list and how its rows
    // are read.
    if (field.HasValueList())
        ReadValueList(field, tables, row);
    return field;
}

} // namespace

QString UserFieldTables::WithSuffix(const QString& name) const
{
    return FieldSuffix.isEmpty() ? name : name + '_' + FieldSuffix;
}

// The rows stand in the order of `TCRMCustomField`, so a new enumerator needs its row at the same
// position. The table is static, which keeps the returned reference valid.
const UserFieldType& TCRMKulAlanNesne::Type() const
{
    static constexpr UserFieldType types[] = {
        {ftString, 2, 2, "Char"}, {ftString, 0, 5, "String"}, {ftInteger, 11, 1, "Integer"},
        {ftFloat, 0, 4, "Float"}, {ftSmallint, 0, 1, "Byte"}, {ftDateTime, 0, 4, "TDateTime"},
    };
    return types[AlanTipi];
}

// A check box counts as well, since its two stored values come from the list.
bool TCRMKulAlanNesne::HasValueList() const
{
    return EkranKontrolTipi != CustCtrlEdit && EkranKontrolTipi != CustCtrlMemo;
}

int CountUserFields(const UserFieldTables& tables)
{
    return Definitions(tables).Count();
}

TCRMKulAlanListe ReadUserFields(const UserFieldTables& tables)
{
    // The condition is never true, so this fetches the columns and their types without any rows.
    const DbRows empty = Select("SELECT * FROM " + CheckedSQLName(tables.TableName) + " WHERE 1 = 2");
    TCRMKulAlanListe fields;
    for (const DbRow& row : Definitions(tables)) {
        // A defined field whose column has not been added to the table is skipped here, though
        // `CountUserFields` counts it.
        if (const int column = empty.Columns().IndexOf(tables.WithSuffix(row["ALANADI"].AsString())); column >= 0)
            fields.push_back(FieldOf(row, tables, empty.Columns()[column].DataType));
    }
    return fields;
}

Variant TUretCustCtrlItem::Value() const
{
    if (IsDateFieldType(FieldType)) {
        const QDateTime moment = ParseDateTime(CtrlValue);
        // A date whose serial is not above 0 is taken as no date and gives null.
        return DateToSerial(moment.date()) > 0 ? Variant(moment) : Variant();
    }
    // Comes before the conversion below, so that an emptied number is stored as null and not as 0.
    if (CtrlValue.isEmpty())
        return {};
    return IsNumericFieldType(FieldType) ? Variant(Variant(CtrlValue).AsDecimal()) : Variant(CtrlValue);
}

// With no items, a missing row is still added, holding just the key.
void KulTanSahaKaydet(const QString& table, const QString& keyField, const Variant& key,
                      const TUretCustCtrlItemArray& items)
{
    TXQuery row;
    // The right to write the record that the fields belong to covers them.
    row.RightChecking = false;
    row.SetSQL(QString("SELECT * FROM %1 WHERE %2 = :kod").arg(CheckedSQLName(table), CheckedSQLName(keyField)),
               {{"kod", key}});
    row.SetTable(table, {keyField});
    row.AfterOpenOpr = aoFirst;
    row.Open();
    if (row.IsEmpty())
        row.Insert();
    else
        row.Edit();
    // A new row needs its key, and an existing one gets the value it was found by. The items
    // follow, so none of them may name the key column, or it would overwrite the key.
    row[keyField] = key;
    for (const TUretCustCtrlItem& item : items)
        row[item.DbFieldName] = item.Value();
    row.Post();
}

} // namespace tavelmor
