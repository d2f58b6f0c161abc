#pragma once

// The small dialogs that work on the sheet which a result window shows.

namespace tavelmor {

class TRaporForm;

void FindDlg(TRaporForm& result, bool replace);
void ZoomDlg(TRaporForm& result);
/// Font, alignment, number format and borders of the selected cells. What the user leaves alone stays as it is.
void HucreBicimle(TRaporForm& result);

} // namespace tavelmor
