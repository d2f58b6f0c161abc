/*
 * Ties a declaration form's controls, grids and grid cells to their parameter definitions. The two
 * Add functions create the button components on the form and hand them the control or grid they
 * serve and the kinds its row allows. DeclarationCellParameters does the same work for single
 * cells: it builds a key from grid, record and column and passes it to the definition window or
 * the engine, asking for the declaration number anew on each call.
 */
#include "declarations/framework/parameters/parameter_attachment.h"

#include "declarations/framework/parameters/field_parameter_engine.h"
#include "declarations/framework/parameters/parameter_buttons.h"
#include "declarations/framework/parameters/parameter_definition_form.h"
#include "platform/table/table_view.h"
#include "platform/widgets/component.h"
#include "platform/widgets/control.h"

namespace tavelmor {

TBynTanimTipleri TanimTipleriOf(ParamTanimTipleri kinds)
{
    TBynTanimTipleri tipler;
    // The two enums are matched by ordinal, so their enumerators must stay in the same order; a
    // kind added to one needs its counterpart at the same place in the other.
    for (int i = 0; i < kTanimTipSayisi; ++i) {
        if (kinds.Has(static_cast<TParamTanimTipi>(i)))
            tipler << static_cast<TBynTanimTip>(i);
    }
    return tipler;
}

TPrmTanimDataType ParameterDataType(ValueKind kind)
{
    switch (kind) {
    case ValueKind::Integer: return TPrmTanimDataType::ptdtInteger;
    case ValueKind::Amount:
    case ValueKind::Rate:
    case ValueKind::Quantity:
    case ValueKind::ExchangeRate: return TPrmTanimDataType::ptdtDouble;
    case ValueKind::Date: return TPrmTanimDataType::ptdtDate;
    // Kinds not listed are treated as text, for which any fixed value passes the type check.
    default: return TPrmTanimDataType::ptdtString;
    }
}

TKovBeyannameParamSaveGetButtons* AddParameterButtons(ComponentOwner& form, Component& control, const FieldRow& row)
{
    if (row.parameters.IsEmpty())
        return nullptr;
    auto& buttons = form.Add<TKovBeyannameParamSaveGetButtons>("nbpsb" + control.Name());
    buttons.SetOwnedControl(&control);
    buttons.OwnedControlDataType = ParameterDataType(row.kind);
    buttons.ParamTanimTipleri = TanimTipleriOf(row.parameters);
    return &buttons;
}

TKovBeyannameGridButtons& AddGridButtons(ComponentOwner& form, TableView& view, const GridRow& row,
                                         DeclarationGrid* grid)
{
    auto& buttons = form.Add<TKovBeyannameGridButtons>("bgb" + view.Name());
    buttons.SetOwnedGridView(&view);
    buttons.SetDeclarationGrid(grid);
    buttons.ParamTanimTipleri = TanimTipleriOf(row.parameters);
    buttons.SetShowParamterButton(!row.parameters.IsEmpty());
    buttons.SetShowValueButton(!row.parameters.IsEmpty());
    return buttons;
}

DeclarationCellParameters::DeclarationCellParameters(ComponentOwner& form, std::function<QString()> beyannameNo)
    : form_(form), beyannameNo_(std::move(beyannameNo))
{
}

void DeclarationCellParameters::DefineCellParameter(const QString& grid, int record, int column,
                                                    const QString& valueType, ParamTanimTipleri kinds, QWidget* owner)
{
    // The component of the given widget comes first; without one the grid is looked up on the form
    // by name, and if that fails too no window opens.
    Component* component = owner ? Control::Of(owner) : nullptr;
    if (!component)
        component = form_.FindComponent(grid);
    if (!component)
        return;
    // An empty set of kinds falls back to AllTanimTipleri here, whereas AddParameterButtons takes
    // it to mean that there are no parameters.
    OpenParameterDefinition(*component, beyannameNo_(), GetGridCellParamKey(grid, record, column),
                            GetPrmTanimDataType(valueType),
                            kinds.IsEmpty() ? TBynTanimTipleri(AllTanimTipleri()) : TanimTipleriOf(kinds));
}

std::optional<QString> DeclarationCellParameters::CellParameterValue(const QString& grid, int record, int column)
{
    const TBynParamTanimEngine engine;
    std::unique_ptr<TBynParamTanim> tanim =
        engine.KayitGetir(&form_, beyannameNo_(), GetGridCellParamKey(grid, record, column));
    // No definition differs from an empty value: a cell whose query finds no row still returns a
    // text, an empty one.
    if (!tanim)
        return std::nullopt;
    return engine.DegerHesapla(*tanim);
}

QString DeclarationCellParameters::CellParameterDescription(const QString& grid, int record, int column)
{
    return TBynParamTanimEngine().GetTanimParamAciklama(beyannameNo_(), GetGridCellParamKey(grid, record, column));
}

} // namespace tavelmor
