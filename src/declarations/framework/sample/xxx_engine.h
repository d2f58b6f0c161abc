#pragma once

// The engine of the sample family: the record-level work of the base engine, and two code lists of the family's own
// beside the shared ones. It is the pattern of a family's engine: it overrides the lookup builder and nothing else.

#include "declarations/framework/catalogue_engine.h"

namespace tavelmor {

namespace rehber {
/// Methods of determining profit: "1" "İşletme Hesabı", "2" "Bilanço Esasi", "3" "Serbest Meslek".
inline constexpr char KazancTespitSekli[] = "KazancTespitSekli";
/// The stamp-duty document types of the law's schedule; a code shows as its group.
inline constexpr char TurKodlari[] = "turKodlari";
/// The rates of value added tax that version 1 enters a transaction without withholding at: 8, 10, 18, 20.
inline constexpr char KdvOranlari[] = "kdvOranlari";
} // namespace rehber

class TXXXBeyannamesiEngine : public TCatalogueBeyannameEngine {
public:
    explicit TXXXBeyannamesiEngine(const QString& beyannameNo);

    /// The shared builder first, then the family's lists by their exact names. Public so that a second build of one
    /// name can be seen to raise, as the engine's dictionary refuses a second table of a name.
    using TCatalogueBeyannameEngine::RehberleriOlustur;
};

} // namespace tavelmor
