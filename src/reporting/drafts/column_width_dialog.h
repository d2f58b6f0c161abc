#pragma once

// The dialog in which a result's user types a width or a height, in twips, for the selected columns or rows.

namespace tavelmor {

class TRaporForm;

/// The label speaks of a column's width either way.
void ShowHWDlg(TRaporForm& result, bool heights);

/// Twips are a twentieth of a point.
void SetSelectionSize(TRaporForm& result, bool heights, int twips);

} // namespace tavelmor
