#pragma once

namespace tavelmor {

class TRaporForm;

/// Lets the user set margins, scale, header, footer and titles of the result's pages. Header and footer are kept
/// for the report's next run.
void ShowPageSetup(TRaporForm& result);

} // namespace tavelmor
