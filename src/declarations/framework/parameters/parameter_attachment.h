#pragma once

// How a declaration form gives its fields, grids and grid cells their parameters, from its version's rows.

#include "declarations/framework/grids/cell_parameters.h"
#include "declarations/framework/parameters/field_parameter.h"
#include "declarations/framework/version_descriptor.h"

#include <functional>

namespace tavelmor {

class Component;
class ComponentOwner;
class DeclarationGrid;
class TableView;
class TKovBeyannameGridButtons;
class TKovBeyannameParamSaveGetButtons;

/// The kinds of a descriptor's row as the definition window takes them, in ordinal order.
TBynTanimTipleri TanimTipleriOf(ParamTanimTipleri kinds);
/// The value type by which a field's fixed value is checked.
TPrmTanimDataType ParameterDataType(ValueKind kind);

/// The "P" and "V" of a field whose row offers parameters, named "nbpsb" and the control's name, for the form to
/// lay out beside the control; null when the row offers none.
TKovBeyannameParamSaveGetButtons* AddParameterButtons(ComponentOwner& form, Component& control, const FieldRow& row);
/// The row buttons of a grid, named "bgb" and the grid's name, with "P" and "V" where its row offers parameters;
/// fetching all values also fetches the parameters of the cells of `grid`, when one is given.
TKovBeyannameGridButtons& AddGridButtons(ComponentOwner& form, TableView& view, const GridRow& row,
                                         DeclarationGrid* grid = nullptr);

/// The parameters of the cells of a declaration form's grids: a cell is named by its grid, its row and its column.
class DeclarationCellParameters : public CellParameters {
public:
    /// `beyannameNo` gives the number the form shows at the moment of asking.
    DeclarationCellParameters(ComponentOwner& form, std::function<QString()> beyannameNo);

    void DefineCellParameter(const QString& grid, int record, int column, const QString& valueType,
                             ParamTanimTipleri kinds, QWidget* owner) override;
    std::optional<QString> CellParameterValue(const QString& grid, int record, int column) override;
    QString CellParameterDescription(const QString& grid, int record, int column) override;

private:
    ComponentOwner& form_;
    std::function<QString()> beyannameNo_;
};

} // namespace tavelmor
