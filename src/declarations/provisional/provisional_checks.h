#pragma once

// The rules that a provisional tax declaration keeps before its file is written, in their order: the earnings and
// the deductions, the firms and the way the income is determined, the business-account summary, the gross earnings
// by activity, the liabilities' total; then that every date and number the file needs can be read, each refused cell
// named by its table, row and column. The first broken rule tells why and stops the writing.

namespace tavelmor {

class DeclarationSource;
struct VersionDescriptor;

void GeciciVergiKurallariniUygula(DeclarationSource& source, const VersionDescriptor& version);

} // namespace tavelmor
