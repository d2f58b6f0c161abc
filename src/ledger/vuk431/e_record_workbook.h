#pragma once

// The electronic records as a workbook: one sheet for one kind, or eight for the whole set. A document's or a
// product's line rows follow it under a red line header, as one outline group.

#include "ledger/vuk431/e_record_xml.h"

#include <functional>

namespace tavelmor {

class TExcelWriter;

/// Writes into the writer's sheets from the first on; raises "Excele veri aktarımı esnasında hata oluştu. ..." with
/// the cause for any failure. `between` is called before each document or product, as a run's check whether it was
/// stopped; an abort that it raises goes on to the caller as it is.
void WriteVUK431Workbook(const EKayitSet& records, TVUK431ExportPartType part, TExcelWriter& writer,
                         const std::function<void()>& between = {});

} // namespace tavelmor
