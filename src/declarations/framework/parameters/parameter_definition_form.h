#pragma once

#include "declarations/framework/parameters/field_parameter.h"

namespace tavelmor {

class Component;

/// Opens the window in which the user defines, tries out and deletes the parameter of one field, one grid or one
/// grid cell (`alanAdi`) of the declaration form that owns `owner`. The window saves on its own.
void OpenParameterDefinition(Component& owner, const QString& beyannameNo, const QString& alanAdi,
                             TPrmTanimDataType dataType, const TBynTanimTipleri& kinds);

} // namespace tavelmor
