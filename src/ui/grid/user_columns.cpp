/*
 * Reads the columns that users defined for a grid and splices each into the grid's statement as a
 * bracketed subquery before the outermost FROM. `TGridColumnExtManager` ties this to one grid:
 * `Columns` loads the definitions and `UpdateSQLText` merges the same ones, so `Columns` has to
 * run first. The name from `DataFieldName` serves both as the alias in the statement and as the
 * grid column's field, which is how values find their column.
 */
#include "ui/grid/user_columns.h"

#include "core/db/sql.h"
#include "core/db/sql_scan.h"
#include "core/session/session.h"
#include "platform/errors.h"
#include "platform/services.h"
#include "ui/grid/grid_extensions.h"
#include "ui/grid/query_grid.h"

#include <QRegularExpression>

namespace tavelmor {

namespace msg {
constexpr Message TekSelectOlmali{14792};
constexpr Message ParantezlerEslesmiyor{14793};
constexpr Message ListeyeKolonEklenemez{14794};
} // namespace msg

namespace {

/// Where the outermost FROM stands; -1 when there is none.
qsizetype EndOfSelectList(const QString& sql)
{
    // `IS DISTINCT FROM` is matched as a whole and leaves the group unset, so its FROM is not
    // taken for the clause.
    static const QRegularExpression token(R"([()]|\bDISTINCT\s+FROM\b|\b(FROM)\b)",
                                          QRegularExpression::CaseInsensitiveOption);
    int depth = 0;
    for (const QRegularExpressionMatch& match : token.globalMatch(MaskSQL(sql))) {
        depth += (match.captured() == "(") - (match.captured() == ")");
        // In `SELECT A, (SELECT B FROM C) FROM D` the first FROM stands at depth 1 and is passed
        // over; the second gives 28. The caller cuts the unmasked text there, so masking must keep
        // positions.
        if (depth == 0 && match.hasCaptured(1))
            return match.capturedStart();
    }
    return -1;
}

class TGridColumnExtManager : public ExtraColumns {
public:
    explicit TGridColumnExtManager(TKovrelGrid2& grid) : grid_(grid) {}

    std::vector<TableColumn> Columns() override
    {
        definitions_ = FillGridExtColumns(grid_.GridControlName());
        std::vector<TableColumn> columns;
        for (const TGridColumnExt& column : definitions_)
            columns.emplace_back(column.DataFieldName(), column.Caption, column.ColWidth, column.NdsType);
        return columns;
    }

    QString UpdateSQLText(const QString& sql) override { return WithUserColumns(sql, definitions_); }
    void ShowWizard(const QString& originalSql) override { ShowColumnWizard(grid_, originalSql); }

private:
    TKovrelGrid2& grid_;
    TGridColumnExtList definitions_;
};

struct StoredColumns : ExtraColumnsProvider {
    std::unique_ptr<ExtraColumns> For(TKovrelGrid2& grid) override
    {
        return std::make_unique<TGridColumnExtManager>(grid);
    }
};

const Provide<ExtraColumnsProvider, StoredColumns> provide;

} // namespace

QString TGridColumnExt::DataFieldName() const
{
    return "KCF_" + FieldName;
}

// Depth may reach 0 at the last character alone. `1) + (2` is balanced, yet refused: in `(1) + (2`
// and its closing bracket, depth is 0 already at position 2.
QString TGridColumnExt::ColSQL() const
{
    int depth = 0;
    // The closing bracket is masked too when the query leaves a literal or a comment open.
    const QString masked = MaskSQL('(' + Query + "\n)");
    for (qsizetype at = 0; at < masked.size(); ++at) {
        depth += (masked[at] == '(') - (masked[at] == ')');
        if (masked[at] == ';')
            RaiseWarning(msg::TekSelectOlmali);
        // A bracket too many would end the column early, one too few would take in the rest of the list's statement.
        if ((depth == 0) != (at == masked.size() - 1))
            RaiseWarning(msg::ParantezlerEslesmiyor);
    }
    // The line break ends a `--` comment on the query's last line, which would otherwise swallow
    // the bracket.
    return '(' + Query + "\n)  " + CheckedSQLName(DataFieldName());
}

TGridColumnExtList FillGridExtColumns(const QString& gridControlName)
{
    TGridColumnExtList columns;
    // The branch comes from the session, so without one there are no columns.
    if (!HasSession())
        return columns;
    for (const DbRow& row : Select(R"(SELECT * FROM GRIDCUSTOMCOLUMN
                                      WHERE CONTROLNAME = :grid AND SUBE_KODU IN (-1, :sube) ORDER BY INCKEYNO)",
                                   {{"grid", gridControlName}, {"sube", Session().GetSubeKodu()}})) {
        // A stored kind outside the known range is moved to the nearest end before the cast.
        columns.push_back({row["INCKEYNO"].AsInteger(), row["COLUMNCAPTION"].AsString(), row["FIELDNAME"].AsString(),
                           row["COLUMNQUERY"].AsString(),
                           TNDSType(std::clamp<int>(row["NDS"].AsInteger(), ndstNone, ndstDovFiyat)),
                           row["COLUMNWIDTH"].AsInteger()});
    }
    return columns;
}

QString WithUserColumns(const QString& sql, const TGridColumnExtList& columns)
{
    if (columns.empty())
        return sql;
    const qsizetype end = EndOfSelectList(sql);
    if (end < 0)
        RaiseWarning(msg::ListeyeKolonEklenemez);
    QString items;
    // One query that `ColSQL` refuses stops the whole statement. For `SELECT A FROM T` the items
    // land between `A` and `FROM`, each led by its own comma.
    for (const TGridColumnExt& column : columns)
        items += "\n, " + column.ColSQL();
    return sql.left(end) + items + '\n' + sql.mid(end);
}

} // namespace tavelmor
