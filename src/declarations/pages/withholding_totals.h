#pragma once

// The withholding return's totals: its lines 8 to 16, each a payment type ("txt8"), a gross amount ("txt8a") and the
// tax withheld ("txt8b"); their totals "txt17a" and "txt17b"; and the tax to pay "txt19", what the total tax leaves
// after the three deductions "txt5225", "txt4691" and "txt5746".

#include "platform/decimal.h"

#include <QString>

namespace tavelmor {
class DomPage;
}

namespace tavelmor::pages {

inline constexpr int kFirstWithholdingLine = 8;
inline constexpr int kLastWithholdingLine = 16;

/// The line whose payment type, gross amount or tax the field is; 0 for another field.
int WithholdingLineOf(const QString& id);
/// Whether a line counts in the totals: it has a payment type, and not one of the types 301, 302 and 303, which
/// the return only reports.
bool WithholdingLineCounts(const DomPage& page, int line);
/// Whether a change of the field changes the totals.
bool ChangesWithholdingTotals(const QString& id);
/// Works the totals and the tax to pay out from the lines as the page holds them. The tax to pay is never below 0:
/// deductions larger than the tax leave nothing to pay.
void WorkOutWithholdingTotals(DomPage& page);

} // namespace tavelmor::pages
