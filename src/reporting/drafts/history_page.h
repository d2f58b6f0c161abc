#pragma once

namespace tavelmor {

class TOnSorguForm;

/// Fills the parameter window's page of the results kept of its runs, and shows it where the company keeps them.
void AttachHistoryPage(TOnSorguForm& form);

} // namespace tavelmor
