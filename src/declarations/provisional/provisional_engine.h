#pragma once

// The engine of the provisional tax declaration: the record-level work of the base engine, and seven lists of its own
// beside the shared ones (catalogue.tsv): the kinds of deduction, the notes of the detailed balance sheet and its
// currency notes, the kinds of education and health business, the clinics and the kinds of exemption; and the fixed
// lists of the window's choice cells, whose items are their own codes.

#include "declarations/framework/catalogue_engine.h"
#include "declarations/lookups/shared_lookups.h"

namespace tavelmor {

namespace rehber {
/// Code, group, description; shown by the description.
inline constexpr char Indirimler[] = "indirimler";
inline constexpr char AyrintiliBilancoDipnotlari[] = "ayrintiliBilancoDipnotlari";
inline constexpr char DipNotTip2Bilgileri[] = "dipNotTip2Bilgileri";
inline constexpr char EgitimIsletmeTuru[] = "egitimIsletmeTuru";
inline constexpr char SaglikIsletmeTuru[] = "saglikIsletmeTuru";
inline constexpr char SaglikKlinikTuru[] = "saglikKlinikTuru";
inline constexpr char Istisna[] = "istisna";
// The window's fixed lists, each item its own code.
inline constexpr char KazancTespitSekilleri[] = "kazancTespitSekilleri";
inline constexpr char HarcamaTurleri[] = "harcamaTurleri";
inline constexpr char BelgeTurleri[] = "belgeTurleri";
inline constexpr char PatentBelgeleri[] = "patentBelgeleri";
inline constexpr char KazancTurleri[] = "kazancTurleri";
inline constexpr char DovizCinsleri[] = "dovizCinsleri";
inline constexpr char IstisnaYararlananlar[] = "istisnaYararlananlar";
/// Code and text: "1" "Kendisi", "1" "e-Fatura".
inline constexpr char AdinaKisiTurleri[] = "adinaKisiTurleri";
inline constexpr char FaturaTurleri[] = "faturaTurleri";
} // namespace rehber

/// The codes of one of the family's lists in the order of its file: a fixed list's items, whose place (from 1) is
/// their code in the file. Empty for a name that is none of the family's.
QStringList GeciciVergiListesi(const QString& name);
/// The rows of that list, each its values in column order, in the order of its file.
QList<QStringList> GeciciVergiListeSatirlari(const QString& name);

class TGeciciVergiBeyannamesiEngine : public TCatalogueBeyannameEngine {
public:
    explicit TGeciciVergiBeyannamesiEngine(const QString& beyannameNo);
};

} // namespace tavelmor
