#pragma once

namespace tavelmor {

class TRaporForm;

/// The window that keeps, for each user and company, the folder of report files. Not modal; it goes with `result`.
void ShowRapSaveForm(TRaporForm& result);

} // namespace tavelmor
