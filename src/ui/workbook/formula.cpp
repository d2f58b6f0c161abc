#include "ui/workbook/formula.h"

#include "platform/errors.h"
#include "ui/workbook/worksheet.h"

#include <QRegularExpression>

#include <map>
#include <tuple>
#include <vector>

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

using KeptSums = std::map<std::tuple<const Worksheet*, int, int>, Decimal>;

/// The sums of this thread's `SumsKept`, none where there is none. Only sums that meet no circle are kept: where a
/// circle closes depends on the cell that its working out started from.
thread_local KeptSums* keptSums = nullptr;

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
    // Sums may hold sums. They are worked out on a stack of their own, where each sum within a sum took a frame of the
    // thread's, and a chain of two hundred thousand sums, each of the cell above, ended the program. A cell that is
    // being worked out counts as 0, which ends a circular reference; a sum that met one is marked circular.
    struct Open {
        std::pair<int, int> cell;
        CellRange range;
        int row;
        int col;
        Decimal sum;
        bool circular = false;
    };
    struct Known {
        Decimal sum;
        bool done = false;
        bool circular = false;
    };
    std::map<std::pair<int, int>, Known> known;
    std::vector<Open> open;
    // The value of a cell where it is known; else its sum is opened, to be worked out first.
    const auto reach = [&](int r, int c) -> std::optional<Decimal> {
        if (sheet.KindRC(r, c) != CellKind::Formula)
            return sheet.NumberRC(r, c);
        if (keptSums) {
            if (const auto kept = keptSums->find({&sheet, r, c}); kept != keptSums->end())
                return kept->second;
        }
        const auto [entry, isNew] = known.try_emplace({r, c});
        const std::optional<CellRange> range = isNew ? SummedRange(sheet.FormulaRC(r, c)) : std::nullopt;
        if (range) {
            open.push_back({{r, c}, *range, range->Row1, range->Col1, {}});
            return std::nullopt;
        }
        if (isNew)
            entry->second.done = true;
        if (!open.empty() && (!entry->second.done || entry->second.circular))
            open.back().circular = true;
        return entry->second.sum;
    };
    if (const std::optional<Decimal> value = reach(row, col))
        return *value;
    for (;;) {
        bool opened = false;
        for (Open* top = &open.back(); !opened && top->row <= std::min(top->range.Row2, sheet.LastRow());) {
            if (top->col > std::min(top->range.Col2, sheet.StoredCols(top->row))) {
                ++top->row;
                top->col = top->range.Col1;
            } else if (const std::optional<Decimal> value = reach(top->row, top->col++)) {
                top->sum += *value;
            } else {
                opened = true;
            }
        }
        if (opened)
            continue;
        const Open done = open.back();
        open.pop_back();
        known[done.cell] = {done.sum, true, done.circular};
        if (keptSums && !done.circular)
            keptSums->emplace(std::tuple(&sheet, done.cell.first, done.cell.second), done.sum);
        if (open.empty())
            return done.sum;
        open.back().sum += done.sum;
        open.back().circular = open.back().circular || done.circular;
    }
}

SumsKept::SumsKept() : outermost_(!keptSums)
{
    if (outermost_)
        keptSums = new KeptSums;
}

SumsKept::~SumsKept()
{
    if (outermost_) {
        delete keptSums;
        keptSums = nullptr;
    }
}

} // namespace tavelmor
