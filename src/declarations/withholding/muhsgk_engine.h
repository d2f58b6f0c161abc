#pragma once

// The engine of the withholding and premium-service declaration: the record-level work of the base engine, and the
// family's code lists (payment types and their editions, social-security codes, annex codes) beside the shared ones.
// The lists are resource files listed in `catalogue.tsv`, read once per process; an engine files each under the name
// it was asked for, on the first request.

#include "declarations/framework/declaration_engine.h"

namespace tavelmor {

class TMuhSgkBeyannamesiEngine : public TBeyannameBaseEngine {
public:
    using TBeyannameBaseEngine::TBeyannameBaseEngine;

    /// The shared builder first, then the family's list of exactly that name; an edition's name ("odemeturkodlari18")
    /// is a whole list of its own under the base list's name.
    void RehberleriOlustur(const QString& name) override;
};

/// The second variant's engine is the same: its lists are the first variant's, and its own two ("odemeturkodlari2",
/// "serbestBolgeler9") stand in the one catalogue beside them.
using TMuhSgk2BeyannamesiEngine = TMuhSgkBeyannamesiEngine;

/// The names of the family's code lists, in the order of their catalogue.
QStringList MuhSgkRehberAdlari();

} // namespace tavelmor
