/*
 * Builds the list of stock card columns that the connected database really has, and turns a chosen
 * one into SQL. Each table's columns are read from the catalogue first, and a name missing there
 * is not offered. A stored choice is looked up in such a list by `OfferedColumn`; the table kept
 * with the match then decides the alias that `StockCardExpression` writes and whether
 * `ExtraColumnsJoin` adds a join.
 */
#include "ledger/vatlists/stock_card_columns.h"

#include "core/db/sql.h"
#include "core/lib/parameter_cache.h"
#include "platform/turkish_text.h"

#include <map>

namespace tavelmor {

namespace {

// PostgreSQL keeps unquoted names in lower case, so the table name is lowered for the lookup,
// while the columns come back in upper case to match the literals compared here. A table absent
// from the current schema gives an empty list, and so offers nothing.
QStringList ColumnsOf(const char* table)
{
    return SelectTexts(R"(SELECT upper(column_name) FROM information_schema.columns
                          WHERE table_schema = current_schema() AND table_name = :tablo ORDER BY ordinal_position)",
                       {{"tablo", QString(table).toLower()}});
}

QString AliasOf(StockCardTable table, const StockCardAliases& aliases)
{
    switch (table) {
    case StockCardTable::Extension: return aliases.extension;
    case StockCardTable::ExtraColumns: return aliases.extraColumns;
    case StockCardTable::Card: break;
    }
    // `Card` leaves the switch to end here, so every path returns an alias.
    return aliases.card;
}

} // namespace

QList<StockCardColumn> StockCardUserFields()
{
    // The titles of fields 1 to 4 of each kind stand before those of 5 to 8 of the other kind.
    struct Kind {
        const char* letter;
        const char* blank;
        int firstTitle;
        int laterTitle;
    };
    static const Kind kinds[] = {{"N", "Sayısal-", 1, 9}, {"S", "Alfa Sayısal-", 5, 13}};
    const DbRow titles = OpenCachedQuery(PRM_STOK);
    const QStringList present = ColumnsOf("TBLSTSABITEK");
    QList<StockCardColumn> fields;
    for (const Kind& kind : kinds) {
        for (int field = 1; field <= 8; ++field) {
            const QString column = QString("KULL%1%2").arg(field).arg(kind.letter);
            if (!present.contains(column))
                continue;
            // Titles 1 to 4 and 9 to 12 belong to the N fields, 5 to 8 and 13 to 16 to the S
            // fields. KULL6S, for example, takes 13 + 6 - 5 = 14, so BASLIK14.
            const int title = field <= 4 ? kind.firstTitle + field - 1 : kind.laterTitle + field - 5;
            const QString given = titles[QString("BASLIK%1").arg(title)].AsString().trimmed();
            fields << StockCardColumn{column, given.isEmpty() ? kind.blank + QString::number(field) : given,
                                      StockCardTable::Extension};
        }
    }
    const QStringList extras = ColumnsOf("TBLSTSABITSAHATABLOESLEME");
    QStringList offered;
    for (const QString& named :
         SelectTexts("SELECT ALANADI FROM URTYENIALANTABLO WHERE TABLOADI = 'TBLSTSABITSAHATABLOESLEME' "
                     "ORDER BY GOSTERSIRASI, ALANADI")) {
        const QString column = AsciiUpper(named.trimmed());
        // A listed name that the table lacks would break the statement that selects it. STOK_KODU
        // is the key that `ExtraColumnsJoin` joins on, and a name listed twice keeps its first
        // place.
        if (!extras.contains(column) || column == "STOK_KODU" || offered.contains(column))
            continue;
        offered << column;
        fields << StockCardColumn{column, column, StockCardTable::ExtraColumns};
    }
    return fields;
}

QList<StockCardColumn> GoodsNameColumns()
{
    QList<StockCardColumn> columns;
    const QStringList present = ColumnsOf("TBLSTSABIT");
    for (const char* column :
         {"STOK_ADI", "URETICI_KODU", "SATICI_KODU", "GRUP_KODU", "KOD_1", "KOD_2", "KOD_3", "KOD_4", "KOD_5"}) {
        if (present.contains(column))
            columns << StockCardColumn{column, GoodsNameCaption(column), StockCardTable::Card};
    }
    return columns + StockCardUserFields();
}

std::optional<StockCardColumn> OfferedColumn(const QList<StockCardColumn>& offered, const QString& name)
{
    const QString wanted = AsciiUpper(name.trimmed());
    for (const StockCardColumn& column : offered) {
        if (column.column == wanted)
            return column;
    }
    return std::nullopt;
}

// A quoted name is matched case-sensitively, hence the lowering: KOD_1 under the card alias S
// becomes S."kod_1".
QString StockCardExpression(const StockCardColumn& column, const StockCardAliases& aliases)
{
    // The names were found among the tables' own columns, but are quoted all the same.
    return AliasOf(column.table, aliases) + ".\"" + AsciiLower(column.column).replace('"', "\"\"") + "\"";
}

// The alias must be the one given as `extraColumns` to `StockCardExpression`. Other columns yield
// an empty text, which can be appended as it is.
QString ExtraColumnsJoin(const StockCardColumn& column, const QString& table, const QString& alias, const QString& card)
{
    if (column.table != StockCardTable::ExtraColumns)
        return {};
    // A left join keeps cards that have no row of extra columns; their value is then null.
    return QString(" LEFT JOIN %1 %2 ON %2.STOK_KODU = %3.STOK_KODU ").arg(table, alias, card);
}

Caption GoodsNameCaption(const QString& column)
{
    static const std::map<QString, Message> captions{{"STOK_ADI", {1575, 1}},
                                                     {"URETICI_KODU", {861, 1}},
                                                     {"SATICI_KODU", {3379, 1}},
                                                     {"GRUP_KODU", {2262, 1}},
                                                     {"KOD_1", {1146, 1}},
                                                     {"KOD_2", {1147, 1}},
                                                     {"KOD_3", {1954, kGeneralMessageModule}},
                                                     {"KOD_4", {1957, kGeneralMessageModule}},
                                                     {"KOD_5", {1960, kGeneralMessageModule}},
                                                     {"FATURA_STOK_ADI", {3267}}};
    const auto caption = captions.find(column);
    // A column without an entry above shows its raw name, so one added to `GoodsNameColumns` needs
    // its message there too.
    return caption != captions.end() ? Caption(caption->second) : Caption(column);
}

} // namespace tavelmor
