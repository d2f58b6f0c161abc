#pragma once

// The company's table of tax offices (TBLBYNVERGIDAIRE), which the register and the older declaration pages read.

namespace tavelmor {

/// The tax offices come with the program: an empty table is filled from the current edition of the code list, so
/// that whichever window a company first looks an office up in finds them.
void EnsureTaxOffices();

/// How wide a field must be, in characters, to show the longest name of the offices' lists whole.
constexpr int kTaxOfficeNameWidth = 48;

} // namespace tavelmor
