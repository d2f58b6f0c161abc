#pragma once

// What a declaration grid asks of the field parameters of its cells. The field parameters implement it; a cell is
// named by its grid's name, its record and its column, both from 0, as the parameters key it.

#include "declarations/framework/version_descriptor.h"

#include <optional>

class QWidget;

namespace tavelmor {

class CellParameters {
public:
    virtual ~CellParameters() = default;

    /// Opens the definition of the cell's parameter, offering those kinds. `valueType` is the column's: "String",
    /// "Integer", "Float", "DateTime" or "Boolean".
    virtual void DefineCellParameter(const QString& grid, int record, int column, const QString& valueType,
                                     ParamTanimTipleri kinds, QWidget* owner) = 0;
    /// The value the cell's parameter computes; none when the cell has no definition.
    virtual std::optional<QString> CellParameterValue(const QString& grid, int record, int column) = 0;
    /// The description of the cell's parameter; empty when it has none.
    virtual QString CellParameterDescription(const QString& grid, int record, int column) = 0;
};

} // namespace tavelmor
