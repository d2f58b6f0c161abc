#pragma once

// The engine of the recovery-contribution declaration: the record-level work of the base engine, and the family's
// lists beside the shared ones: the provinces, the short lists of the window's hidden lists (a key is an item's place
// from 1, its text in the second column), and the product-type editions of each version (recovery_lists.h).

#include "declarations/framework/catalogue_engine.h"

namespace tavelmor {

class TPosetBeyannamesiEngine : public TCatalogueBeyannameEngine {
public:
    explicit TPosetBeyannamesiEngine(const QString& beyannameNo);

protected:
    void RehberleriOlustur(const QString& name) override;
};

/// The items of one of the family's short lists ("ulke", "aylar", "dayanak"), in their order.
QStringList PosetListeOgeleri(const QString& list);
/// The place from 1 of the text among the list's items, whole and regardless of letter case as Turkish folds it; 0 when
/// it is none.
int PosetListeKodu(const QString& list, const QString& text);

} // namespace tavelmor
