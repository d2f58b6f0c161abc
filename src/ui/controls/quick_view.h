#pragma once

#include "core/lib/lookup.h"

namespace tavelmor {

class TField;

/// Opens the quick view of a control that shows `text` for `field`. The first "$VAL" of the restriction takes the
/// value as SQL, so that no text can change the statement. Nothing opens for a view without tables, for a blank text,
/// or for one that is no value of the field's type.
void ShowQuickView(QuickViewRequest view, const TField* field, const QString& text);

} // namespace tavelmor
