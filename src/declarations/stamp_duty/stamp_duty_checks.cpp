/*
 * Checks the grid cell by cell through DeclarationSource and ends at the first broken rule: Reddet
 * moves the focus, then raises the message, and does not return, so each loop can rely on the
 * checks before it.
 */
#include "declarations/stamp_duty/stamp_duty_checks.h"

#include "declarations/framework/declaration_source.h"
#include "declarations/stamp_duty/stamp_duty_rows.h"

namespace tavelmor {
namespace {

namespace msg {
constexpr Message SatirYok{3227};
constexpr Message AlanBos{3228};
constexpr Message SiraTekrari{3229};
} // namespace msg

[[noreturn]] void Reddet(DeclarationSource& source, const Caption& message, int row)
{
    source.FocusControl(damga::VergiBildirimi, row);
    source.RaiseBeyanErr(message);
}

} // namespace

void DamgaVergisiKurallariniUygula(DeclarationSource& source, const GridRow& vergiBildirimi)
{
    const QString& grid = vergiBildirimi.name;
    const int rows = source.GridRowCount(grid);
    // The two loops below would let an empty grid pass; -1 is handed on because there is no row to
    // lead to.
    if (rows == 0)
        Reddet(source, msg::SatirYok, -1);
    for (int row = 0; row < rows; ++row) {
        for (const ColumnRow& column : vergiBildirimi.columns) {
            if (column.name == damga::Aciklama)
                continue;
            const Variant value = source.CellValue(grid, row, column.name);
            if (value.IsNull() || value.AsString().isEmpty())
                Reddet(source, msg::AlanBos.Format(row + 1, column.caption.Text()), row);
        }
    }
    for (int row = 1; row < rows; ++row) {
        const QString sira = source.CellValue(grid, row, damga::Sira).AsString();
        // Looking only backwards refuses the later of two equal numbers: with 1, 2, 1 the focus
        // goes to row index 2.
        for (int earlier = row - 1; earlier >= 0; --earlier) {
            if (source.CellValue(grid, earlier, damga::Sira).AsString() == sira)
                Reddet(source, msg::SiraTekrari, row);
        }
    }
}

} // namespace tavelmor
