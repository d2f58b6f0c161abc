#pragma once

// The withholding VAT return's own rules, run after the identity checks of every declaration, in the authority's
// order: the phones, the taxpayer's numbers, then (unless there is nothing to declare) the capacity's and the
// preparer's numbers, the e-mail addresses, the tax note's tables, the sellers' report with its two totals, and the
// two annexes. The first broken rule leads the user to its row and stops the writing with its message; the two
// totals of the sellers' report that differ from the tax note's ask whether to go on. Version 16 also holds each
// seller's operation, foreign identity, rate and share against the tax note's rows and the operation's share.

namespace tavelmor {

class DeclarationSource;

void Kdv2KurallariniUygula(DeclarationSource& source, bool surum16);

} // namespace tavelmor
