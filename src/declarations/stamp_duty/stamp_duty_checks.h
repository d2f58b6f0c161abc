#pragma once

// The stamp duty declaration's own rules, after the identity checks of every declaration, in this order: the grid of
// papers has a row; every cell but the description is filled, row by row; no "Sıra" stands twice. The first broken
// rule leads the user to its row and stops the writing with its message. A declaration with nothing to declare is
// held to them too: it still needs one complete paper, which is then not written.

namespace tavelmor {

class DeclarationSource;
struct GridRow;

void DamgaVergisiKurallariniUygula(DeclarationSource& source, const GridRow& vergiBildirimi);

} // namespace tavelmor
