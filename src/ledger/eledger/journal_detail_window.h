#pragma once

// The grid of 12/265, where the lines that a selection picked get their document data by hand.

namespace tavelmor {

class TBasisKovForm;
struct TYevmiyeDetayData;

/// Opens the grid, which goes with its owner; it reads its lines before it shows.
void OpenJournalDetailWindow(TBasisKovForm& owner, const TYevmiyeDetayData& selection);

} // namespace tavelmor
