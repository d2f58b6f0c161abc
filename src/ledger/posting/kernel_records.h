#pragma once

// Posting lines handed to the suite's integration kernel, for the lines that post through it.

#include "core/session/fixed_asset_session.h"
#include "ledger/posting/posting_line.h"

namespace tavelmor {

/// Adds a record to the kernel's list and copies the line onto it. The kernel's first value is always 0; then come
/// the line's fields from MGecDK to Yedek9, in the order of `Enteg_rec`. Fields that the kernel does not know (the
/// approval, the document and the branch) are not passed.
void AddAccountRecordToList(IAccountRecordList& list, const Enteg_rec& line);

} // namespace tavelmor
