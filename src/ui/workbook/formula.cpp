#include "ui/workbook/formula.h"

#include "platform/errors.h"
#include "ui/workbook/worksheet.h"

#include <QRegularExpression>

namespace tavelmor {
namespace {

bool IsWellFormed(QString body)
{
    static const QRegularExpression quoted(R"("[^"]*"|'[^']*')");
    static const QRegularExpression broken(R"(^$|["']|^[*/^&=<>,;)]|[-+*/^&=<>(,;]$|[-+*/^&][*/^&)])");
    body.replace(quoted, "x").remove(' ');
    int depth = 0;
    for (const QChar letter : body) {
        depth += int(letter == '(') - int(letter == ')');
        if (depth < 0)
            return false;
    }
    return depth == 0 && !body.contains(broken);
}

/// Sums may hold sums. A cell that is being worked out counts as 0, which ends a circular reference.
Decimal Sum(const Worksheet& sheet, int row, int col, std::map<std::pair<int, int>, Decimal>& known)
{
    const auto [entry, isNew] = known.try_emplace({row, col});
    const std::optional<CellRange> range = SummedRange(sheet.FormulaRC(row, col));
    if (!isNew || !range)
        return entry->second;
    Decimal sum;
    for (int r = range->Row1; r <= std::min(range->Row2, sheet.LastRow()); ++r) {
        for (int c = range->Col1; c <= std::min(range->Col2, sheet.StoredCols(r)); ++c)
            sum += sheet.KindRC(r, c) == CellKind::Formula ? Sum(sheet, r, c, known) : sheet.NumberRC(r, c);
    }
    return entry->second = sum;
}

} // namespace

QString CheckedFormula(const QString& text)
{
    const QString formula = text.startsWith('=') ? text : '=' + text;
    if (!IsWellFormed(formula.mid(1)))
        throw Exception("Invalid Formulas");
    return formula;
}

QString ShiftedFormula(const QString& formula, int rows, int cols)
{
    static const QRegularExpression token(R"("[^"]*"|'[^']*'|(?<![\w$])(\$?)([A-Z]{1,3})(\$?)([0-9]{1,7})(?![\w(!]))");
    QString shifted;
    qsizetype copied = 0;
    for (auto matches = token.globalMatch(formula); matches.hasNext();) {
        const auto match = matches.next();
        if (match.capturedLength(2) == 0)
            continue;
        const int col = ColumnNumber(match.capturedView(2)) + (match.capturedLength(1) ? 0 : cols);
        const int row = match.captured(4).toInt() + (match.capturedLength(3) ? 0 : rows);
        shifted += formula.mid(copied, match.capturedStart() - copied);
        shifted += row < 1 || col < 1
                       ? "#REF!"
                       : match.captured(1) + ColumnLetters(col) + match.captured(3) + QString::number(row);
        copied = match.capturedEnd();
    }
    return shifted + formula.mid(copied);
}

std::optional<CellRange> SummedRange(const QString& formula)
{
    static const QString cell = R"(\s*(\$?[A-Za-z]{1,3}\$?[1-9][0-9]{0,6})\s*)";
    static const QRegularExpression sum(R"(^=\s*[Ss][Uu][Mm]\()" + cell + ":" + cell + R"(\)\s*$)");
    const auto match = sum.match(formula);
    if (!match.hasMatch())
        return std::nullopt;
    return CellRange::Named(match.captured(1), match.captured(2));
}

Decimal SumResult(const Worksheet& sheet, int row, int col)
{
    std::map<std::pair<int, int>, Decimal> known;
    return Sum(sheet, row, col, known);
}

} // namespace tavelmor
