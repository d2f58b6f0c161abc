#include "declarations/pages/annex_calculation.h"

#include "core/lib/conversions.h"
#include "declarations/pages/annex_definition.h"
#include "declarations/pages/annex_rules.h"
#include "platform/formats.h"

#include <QHash>

namespace tavelmor::pages {

namespace {

/// A cell's text as a number: 0 where it is none of the program's form, as "1234.56", whose point groups no
/// thousands and which the save refuses, so that nothing is worked out from it as 123.456.
Decimal CellNumber(const QString& text)
{
    return PointsGroupThousands(text) ? SafeStrToFloat(text) : Decimal();
}

} // namespace

Decimal AnnexCells::Number(int col, int row) const
{
    return CellNumber(Cell(col, row));
}

void AnnexSheet::SetRowCount(int rows)
{
    while (rows_.size() < rows)
        rows_ << QStringList(columns_);
    while (rows_.size() > std::max(rows, 1))
        rows_.removeLast();
}

QString AnnexSheet::Cell(int col, int row) const
{
    return row >= 0 && row < rows_.size() && col >= 0 && col < columns_ ? rows_[row][col] : QString();
}

void AnnexSheet::SetCell(int col, int row, const QString& text)
{
    if (col < 0 || col >= columns_ || row < 0)
        return;
    SetRowCount(std::max(RowCount(), row + 1));
    rows_[row][col] = text;
}

QString AnnexAmount(Decimal value)
{
    return FloatToNumberStr(-1, true, value);
}

namespace {

const char* const kGekapAnnexes[] = {"gekapYurtici", "gekapIthal", "gekapOncekiYil", "gekapTahsilEdilmeyecek"};

/// Whether the row is of a product made here or imported that is under the deposit scheme, and so owes nothing.
bool UnderDeposit(const AnnexDefinition& annex, const AnnexCells& cells, int r, const DepositLookup& underDeposit)
{
    const bool ownProduct = annex.Is(kGekapAnnexes[0]) || annex.Is(kGekapAnnexes[1]);
    return ownProduct && underDeposit && !cells.Cell(1, r).isEmpty() && underDeposit(cells.Cell(1, r));
}

/// The contribution of a row: the quantity times the unit amount of column 3 ("1,5 KR/KG": kuruş are hundredths).
void GekapAmount(const AnnexDefinition& annex, AnnexCells& cells, int r, const DepositLookup& underDeposit)
{
    const QString unit = cells.Cell(3, r);
    if (unit.isEmpty())
        return;
    const int blank = unit.indexOf(u' ');
    const QString amount = blank < 0 ? QString() : unit.left(blank);
    const QString rest = blank < 0 ? unit : unit.mid(blank + 1);
    const int slash = rest.indexOf(u'/');
    Decimal factor = (slash < 0 ? QString() : rest.left(slash)) == "KR" ? Decimal::Parse("0.01").value() : Decimal(1);
    if (UnderDeposit(annex, cells, r, underDeposit))
        factor = 0;
    cells.SetCell(5, r, AnnexAmount(cells.Number(4, r) * SafeStrToFloat(amount) * factor));
}

/// Whether the change wrote what a row's contribution is worked out from: its product, which may be under the deposit
/// scheme, its unit amount or its quantity.
bool ContributionChanged(const AnnexChange& change, int r)
{
    return change.Wrote(1, r) || change.Wrote(3, r) || change.Wrote(4, r);
}

void RowFormulas(const AnnexDefinition& annex, AnnexCells& cells, int r, const DepositLookup& underDeposit,
                 const AnnexChange& change)
{
    const auto N = [&](int col) { return cells.Number(col, r); };
    const auto F = [&](int col, Decimal value) { cells.SetCell(col, r, AnnexAmount(value)); };
    const auto empty = [&](int col) { cells.SetCell(col, r, QString()); };

    if (annex.Is("isletmeHesabi")) {
        const Decimal income = N(2) + N(3) + N(4);
        const Decimal expenses = N(5) + N(6) + N(7);
        if (income > expenses) {
            F(8, income - expenses);
            empty(9);
        } else {
            F(9, expenses - income);
            empty(8);
        }
    } else if (annex.Is("serbestMeslek")) {
        if (N(3) - N(4) > 0) {
            F(5, N(3) - N(4));
            empty(6);
        } else {
            empty(5);
            F(6, N(4) - N(3));
        }
    }
    if (annex.Is("gvkGecici72")) {
        F(7, N(5) * N(6) / Decimal(100));
        F(9, N(7) - N(8));
    }
    if (annex.Is("indirimHasilat")) {
        F(5, N(3) + N(4));
        if (N(5) != Decimal())
            cells.SetCell(6, r, FormatFloatMask(2, true, true, Yuvarla(2, N(4) / N(5) * Decimal(100))));
        else
            empty(6);
    }
    if (annex.uuid == "977e93b5-830e-49c4-9a77-b687a8b3590e")
        F(5, (N(2) + N(3)) * N(4));
    if (annex.uuid == "b495cbc3-26ed-4dbb-852d-e5600ba0f717")
        F(5, (N(2) + N(3)) * (N(4) / Decimal(2)));
    if (annex.Is("gvIstisna"))
        F(8, N(6) - N(7));
    for (const char* gekap : kGekapAnnexes) {
        if (annex.Is(gekap) && ContributionChanged(change, r))
            GekapAmount(annex, cells, r, underDeposit);
    }
    if (annex.Is("gvk80Terkin"))
        F(6, N(4) - N(5));
    if (annex.Is("kulturYatirim"))
        F(7, N(6) / Decimal(2));
    if (annex.Is("kulturGirisim"))
        F(7, N(6) / Decimal(4));
    if (annex.Is("cepTelefonu"))
        F(19, N(18) / Decimal(100));
    else if (annex.Is("istegeBagliTam"))
        F(10, N(8) * N(9) / Decimal(100));
    else if (annex.Is("istegeBagliTamUygulama"))
        F(11, N(9) * N(10) / Decimal(100));
}

/// The totals of a statement: each group sums its lines (a line counts in the first group that names it, and a
/// total never in its own group), then the totals of totals follow in their order.
void WriteStatementTotals(const QList<StatementTotal>& totals, AnnexCells& cells)
{
    QHash<QString, const StatementTotal*> groupOf;
    QHash<QString, int> signOf;
    QHash<QString, Decimal> value;
    QSet<QString> targets;
    for (const StatementTotal& total : totals)
        targets << total.code;
    for (const StatementTotal& total : totals) {
        if (total.ofTotals)
            continue;
        for (const QString& code : total.added) {
            if (!groupOf.contains(code)) {
                groupOf[code] = &total;
                signOf[code] = 1;
            }
        }
        for (const QString& code : total.subtracted) {
            if (!groupOf.contains(code)) {
                groupOf[code] = &total;
                signOf[code] = -1;
            }
        }
    }
    QHash<QString, Decimal> sums;
    for (int r = 1; r < cells.RowCount(); ++r) {
        const QString code = cells.Cell(1, r).trimmed();
        if (code.isEmpty() || targets.contains(code))
            continue;
        const Decimal amount = cells.Number(3, r);
        value[code] += amount;
        if (const StatementTotal* group = groupOf.value(code))
            sums[group->code] += signOf[code] > 0 ? amount : -amount;
    }
    for (const StatementTotal& total : totals) {
        if (!total.ofTotals)
            value[total.code] = sums.value(total.code);
    }
    for (const StatementTotal& total : totals) {
        if (!total.ofTotals)
            continue;
        Decimal sum;
        for (const QString& code : total.added)
            sum += value.value(code);
        for (const QString& code : total.subtracted)
            sum -= value.value(code);
        value[total.code] = sum;
    }
    for (int r = 1; r < cells.RowCount(); ++r) {
        const QString code = cells.Cell(1, r).trimmed();
        if (targets.contains(code))
            cells.SetCell(3, r, AnnexAmount(value.value(code)));
    }
}

} // namespace

void ClearDepositContributions(const AnnexDefinition& annex, AnnexCells& cells, const DepositLookup& underDeposit)
{
    for (int r = 1; r < cells.RowCount(); ++r) {
        if (UnderDeposit(annex, cells, r, underDeposit))
            cells.SetCell(5, r, AnnexAmount(Decimal()));
    }
}

void CalculateAnnexCells(const AnnexDefinition& annex, AnnexCells& cells, const DepositLookup& underDeposit,
                         const AnnexChange& change)
{
    for (int r = 1; r < cells.RowCount(); ++r)
        RowFormulas(annex, cells, r, underDeposit, change);
    const QList<StatementTotal>& totals = StatementTotals(annex.caption);
    if (!totals.isEmpty())
        WriteStatementTotals(totals, cells);
}

namespace {

QString Smaller(const AnnexCells& cells, int a, int b, int r)
{
    return cells.Number(a, r) < cells.Number(b, r) ? cells.Cell(a, r) : cells.Cell(b, r);
}

/// The VAT withheld: base times rate, times the ratio "5/10" ("--" for none); a ratio over 0 withholds nothing.
Decimal WithheldVat(Decimal base, Decimal rate, const QString& ratio)
{
    if (ratio == "--")
        return base * rate / Decimal(100);
    const int slash = ratio.indexOf(u'/');
    if (slash < 0)
        return {};
    const Decimal numerator = SafeStrToFloat(ratio.left(slash));
    const QString below = ratio.mid(slash + 1).trimmed();
    const Decimal denominator = DataCheck::IsFloat(below) ? SafeStrToFloat(below) : Decimal(1);
    if (denominator == Decimal())
        return {};
    return base * rate * numerator / denominator / Decimal(100);
}

} // namespace

void ApplyCellRules(const AnnexDefinition& annex, AnnexCells& cells, int col, int r, QString& value)
{
    const auto N = [&](int c) { return c == col ? CellNumber(value) : cells.Number(c, r); };
    const auto F = [&](int c, Decimal amount) { cells.SetCell(c, r, AnnexAmount(amount)); };

    if (annex.Is("terkinOncesi")) {
        if (col == 1 && (value == "1" || value == "2")) {
            cells.SetCell(4, r, value == "1" ? "100" : "80");
            if (value == "1")
                cells.SetCell(7, r, cells.Cell(3, r));
            else
                F(7, cells.Number(3, r) * Decimal::Parse("0.8").value());
            cells.SetCell(6, r, Smaller(cells, 7, 5, r));
        } else if (col == 3) {
            F(7, cells.Number(4, r) / Decimal(100) * N(3));
            cells.SetCell(6, r, Smaller(cells, 7, 5, r));
        } else if (col == 5) {
            if (cells.Number(7, r) <= N(5))
                cells.SetCell(6, r, cells.Cell(7, r));
            else
                F(6, N(5));
        }
    } else if (annex.Is("terkinSonrasi")) {
        if (col == 1 && (value == "1" || value == "2")) {
            cells.SetCell(5, r, value == "1" ? "100" : "80");
            if (value == "1")
                cells.SetCell(6, r, cells.Cell(4, r));
            else
                F(6, cells.Number(4, r) * Decimal::Parse("0.8").value());
        }
        if (col == 4)
            F(6, cells.Number(5, r) / Decimal(100) * N(4));
        // What is written off is the tax accrued, at most the highest amount that may be written off where the rate
        // gives one, less what was written off before; never less than nothing. Bounded by the tax on the minimum
        // wage alone, a workplace at 80 % wrote off 600 beside a highest of 480.
        if (col == 1 || col == 3 || col == 4 || col == 7) {
            Decimal most = std::min(N(3), N(4));
            if (!cells.Cell(6, r).trimmed().isEmpty())
                most = std::min(most, cells.Number(6, r));
            const Decimal left = most - N(7);
            F(8, left < Decimal() ? Decimal() : left);
        }
    } else if (annex.Is("havaKuvvetleri")) {
        if (col == 1)
            F(2, N(1) * AnnexRate("havaKuvvetleri"));
    } else if (!StatementTotals(annex.caption).isEmpty()) {
        if (col == 3 && IsAbsoluteLine(annex.caption, cells.Cell(1, r).trimmed()) && N(3) < Decimal())
            value = AnnexAmount(-N(3));
    } else if (annex.Is("plastikPoset")) {
        if (col == 6)
            F(7, N(6) * AnnexRate("poset"));
    } else if (annex.Is("kanun7440")) {
        if (col == 1 || col == 2)
            F(3, N(1) * N(2) / Decimal(100));
    } else if (annex.Is("kdvKesinti")) {
        if (col >= 7 && col <= 9)
            F(10, WithheldVat(N(7), N(8), col == 9 ? value : cells.Cell(9, r)));
    }
}

} // namespace tavelmor::pages
