#pragma once

// The engine of the stamp duty declaration: the record-level work of the base engine, and one list of its own beside
// the shared ones, the kinds of paper that carry the duty ("turKodlari"), shown by their description.

#include "declarations/framework/catalogue_engine.h"

namespace tavelmor {

namespace rehber {
/// The kinds of paper of the law's schedule: code, group, description. "115ç" is a code of four characters.
inline constexpr char KagitTurleri[] = "turKodlari";
} // namespace rehber

class TDamgaVergisiBeyannamesiEngine : public TCatalogueBeyannameEngine {
public:
    explicit TDamgaVergisiBeyannamesiEngine(const QString& beyannameNo);
};

} // namespace tavelmor
