#pragma once

// The workbook of one form: its reported rows with their totals, the documents of the counterparties above the limit,
// and those below it.

#include "ledger/bforms/bform_gathering.h"

namespace tavelmor {

class TExcelWriter;

/// Lays the three sheets out in `writer`; the caller saves them.
void BuildBFormWorkbook(TExcelWriter& writer, const BFormOptions& options, BFormEngineKind kind, TBFormType type);

/// Saves under `path` (an empty one in the temporary folder) and opens the file for the user when `show` is set.
/// Raises when the workbook cannot be written.
void BuildBFormWorkbook(const BFormOptions& options, BFormEngineKind kind, TBFormType type, const QString& path,
                        bool show);

} // namespace tavelmor
