/*
 * Reads a statement's rows and their rules from a tab-separated file and works out the total rows
 * from amounts the caller supplies. The constructor fills captions and rules side by side, so one
 * index serves both; Totals then follows the rules from row to row.
 */
#include "declarations/provisional/statement_sheet.h"

#include "platform/errors.h"

#include <QFile>

#include <map>

namespace tavelmor {

StatementSheet::StatementSheet(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QString("The statement file %1 cannot be read.").arg(path));
    // Empty lines and lines starting with "#" take no row number, so the numbers in the rules
    // count only the remaining lines, from 0.
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList cells = line.split(u'\t');
        captions_ << cells.value(0);
        QList<Term> rule;
        // A rule such as "+3 -5 ~7" adds row 3, subtracts row 5 and lets the caption of row 7
        // decide.
        for (const QString& term : cells.value(1).split(u' ', Qt::SkipEmptyParts)) {
            bool ok = false;
            const int row = term.mid(1).toInt(&ok);
            if (!ok || !QStringLiteral("+-~").contains(term[0]))
                throw Exception(QString("The statement file %1, line \"%2\": no rule.").arg(path, line));
            rule.append({row, term[0] == u'-' ? -1 : 1, term[0] == u'~'});
        }
        rules_.append(rule);
    }
}

bool StatementSheet::IsTotal(int row) const
{
    return row >= 0 && row < rules_.size() && !rules_[row].isEmpty();
}

std::vector<std::pair<int, Decimal>> StatementSheet::Totals(const std::function<Decimal(int row)>& amount) const
{
    std::map<int, Decimal> done;
    std::function<Decimal(int)> value = [&](int row) -> Decimal {
        // A plain row asks the caller for its amount; a number outside the sheet counts as 0.
        if (!IsTotal(row))
            return row >= 0 && row < RowCount() ? amount(row) : Decimal();
        // Each total is worked out once per call. It is stored only when its sum is complete, so
        // rules must not lead back to their own row.
        if (const auto found = done.find(row); found != done.end())
            return found->second;
        Decimal sum;
        for (const Term& term : rules_[row]) {
            // With "~", 200 in a row whose caption holds "(-)" adds -200.
            const bool contra = term.signedByCaption && captions_.value(term.row).contains(u"(-)");
            sum += value(term.row) * Decimal(contra ? -term.sign : term.sign);
        }
        done[row] = sum;
        return sum;
    };
    std::vector<std::pair<int, Decimal>> totals;
    for (int row = 0; row < RowCount(); ++row) {
        if (IsTotal(row))
            totals.emplace_back(row, value(row));
    }
    return totals;
}

const StatementSheet& StatementSheet::Aktif()
{
    static const StatementSheet sheet(":/declarations/provisional/balance_sheet_assets.tsv");
    return sheet;
}

const StatementSheet& StatementSheet::Pasif()
{
    static const StatementSheet sheet(":/declarations/provisional/balance_sheet_liabilities.tsv");
    return sheet;
}

const StatementSheet& StatementSheet::GelirTablosu()
{
    static const StatementSheet sheet(":/declarations/provisional/income_statement.tsv");
    return sheet;
}

} // namespace tavelmor
