/*
 * Serves scripts that work on an open declaration window. Grids are looked up by component name at
 * the moment of access, and positions counted from 1 are turned into the grid's own from 0. Reads
 * and balance sums answer at once, while a write is queued and runs when the event loop next gets
 * control.
 */
#include "declarations/framework/declaration_script_messages.h"

#include "declarations/framework/declaration_form.h"
#include "declarations/framework/grids/grid_values.h"
#include "declarations/framework/parameters/declaration_balances.h"
#include "platform/errors.h"
#include "platform/table/table_view.h"

#include <QTimer>

namespace tavelmor {
namespace {

namespace msg {
constexpr Message GecersizTip{3696};
} // namespace msg

TableView* GridOf(TFrmBeyannameBase& form, const QString& name)
{
    return form.Find<TableView>(name);
}

} // namespace

void ScriptGridDegerYaz(TFrmBeyannameBase& form, const QString& grid, int row, int column, const QString& value)
{
    // The window is the timer's context: a window closed meanwhile takes the write with it.
    QTimer::singleShot(0, &form, [&form, grid, row, column, value] {
        Guarded([&] {
            // Looked up when the timer fires, so no view pointer is kept across the delay.
            TableView* view = GridOf(form, grid);
            if (!view || row < 1 || column < 1 || column > view->ColumnCount())
                return;
            const TableUpdate update(*view);
            // With 2 records and row 5, three are appended and the value lands at index 4.
            while (view->RecordCount() < row)
                view->AppendRecord();
            SetGridValue(*view, row - 1, column - 1, value);
        });
    });
}

Variant ScriptGridDegerOku(TFrmBeyannameBase& form, const QString& grid, int row, int column)
{
    const TableView* view = GridOf(form, grid);
    if (!view || row < 1 || row > view->RecordCount() || column < 1 || column > view->ColumnCount())
        return {};
    return GetGridValue(*view, row - 1, column - 1);
}

Decimal ScriptTavelmorHesapBakiye(TFrmBeyannameBase& form, const QStringList& hesapKodlari, int donemTipi,
                                  int bakiyeTipi)
{
    // Checked before the casts below, which would accept a number outside the lists.
    if (donemTipi < 0 || donemTipi >= kDonemSayisi || bakiyeTipi < 0 || bakiyeTipi >= kBakiyeTipSayisi)
        RaiseWarning(msg::GecersizTip.Format(donemTipi, bakiyeTipi));
    DeclarationBalances balances;
    Decimal total;
    for (const QString& code : hesapKodlari)
        total += balances.HesapBakiyeGetir(form.BeyannameBaseData().BeyannameNo, code,
                                           static_cast<TBynDonem>(donemTipi), static_cast<TBynBakiyeTip>(bakiyeTipi));
    // The sign goes from the total, not from each figure: 100 and -30 give 70, as do -100 and 30.
    return total.Abs();
}

} // namespace tavelmor
