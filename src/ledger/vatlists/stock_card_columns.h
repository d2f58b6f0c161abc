#pragma once

// The columns of a stock card that the VAT lists offer to name a line's goods, or the product that a subcontractor
// worked: the card's own codes, the user fields of its extension titled by the stock parameters, and the extra columns
// that an administrator added to the card. A stored choice counts only when it is one of those offered, so that a
// statement never holds a column name that the program did not find.

#include "platform/messages.h"

#include <QList>
#include <QString>

#include <optional>

namespace tavelmor {

/// Where the card keeps a column.
enum class StockCardTable {
    Card,         ///< TBLSTSABIT
    Extension,    ///< TBLSTSABITEK
    ExtraColumns, ///< TBLSTSABITSAHATABLOESLEME
};

struct StockCardColumn {
    QString column;
    Caption caption;
    StockCardTable table = StockCardTable::Card;
};

/// The aliases under which a statement joins the card's tables.
struct StockCardAliases {
    QString card;
    QString extension;
    QString extraColumns;
};

/// The eight numeric and eight text user fields of the extension, titled by the stock parameters ("Sayısal-1" ...,
/// "Alfa Sayısal-1" ... where a title is blank), then the extra columns by their own names, as the user fields' table
/// lists them.
QList<StockCardColumn> StockCardUserFields();
/// The card's codes, then `StockCardUserFields`, each where the database has it.
QList<StockCardColumn> GoodsNameColumns();
/// The column of that name among `offered`, in any case; none for any other.
std::optional<StockCardColumn> OfferedColumn(const QList<StockCardColumn>& offered, const QString& name);
/// The column, quoted, behind the alias of its table.
QString StockCardExpression(const StockCardColumn& column, const StockCardAliases& aliases);
/// A join of the extra columns' table under `alias` on the card `card`, where the column is one of them.
QString ExtraColumnsJoin(const StockCardColumn& column, const QString& table, const QString& alias,
                         const QString& card);

/// What a goods-name column of the card's own is called where it is offered; any other by its own name.
Caption GoodsNameCaption(const QString& column);

} // namespace tavelmor
