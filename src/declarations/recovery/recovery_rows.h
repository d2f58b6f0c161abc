#pragma once

// The recovery-contribution declaration's names, which drafts, parameters, imports and the writer keep, and its table
// of versions: version 7's descriptor, and 8 and 9 as patches of the one before that bind their product-type lists.

#include "declarations/framework/version_descriptor.h"
#include "declarations/recovery/contribution_file.h"

namespace tavelmor {

namespace poset {
// Pages.
inline constexpr char PlastikPosetSayfasi[] = "tsPlaPosAitBil";
inline constexpr char DigerUrunlerSayfasi[] = "tsDigUruIliGek";
inline constexpr char MahsupSayfasi[] = "tsGekTahEdiUru";
inline constexpr char SonucSayfasi[] = "tsSonucHesaplari";
inline constexpr char DuzenleyenGrubu[] = "gbBynDuz";
inline constexpr char MahsupGrubu[] = "grpMahsupEdilecekGekap";
inline constexpr char SonucGrubu[] = "grpSonucHesaplari";

// The grids, and their columns from 1.
inline constexpr char PlaPos[] = "cxgrdtblvwPlaPosAitBil";
inline constexpr char YurtIci[] = "cxgrdtblvwYurIciUrePiy";
inline constexpr char Ithal[] = "cxgrdtblvwIthEdiYurIci";
inline constexpr char OncekiYil[] = "cxgrdtblvwOncYilDepKay";
inline constexpr char TahsilEdilmeyen[] = "cxgrdtblvwGekTahEdiUru";

/// The mask of a column of digits only, as a supplier's identity.
inline constexpr char Rakamlar[] = R"(\d*)";

// The hidden lists of the choice columns.
inline constexpr char UlkeListesi[] = "cbPlaPos_1";
inline constexpr char AyListesi[] = "cbPlaPos_5";
inline constexpr char DayanakListesi[] = "cbGekTahEdiUruDayanak";

// The grids' totals.
inline constexpr char PlastikPosetToplam[] = "txtPlastikPosetToplam";
/// The name holds a dotless i, as stored drafts and parameters keep it.
inline constexpr char YurtIciToplam[] = "txtYurtIc\u0131UrePiyToplam";
inline constexpr char IthalToplam[] = "txtIthYurIciToplam";
inline constexpr char OncekiYilToplam[] = "txtOncYilDepKay";
inline constexpr char TahsilEdilmeyenToplam[] = "txtMahEdilGekGridTop";

// The offset.
inline constexpr char OncekiDonemMahsup[] = "txtOncDonMahEdilmeGekap";
inline constexpr char BuDonemMahsup[] = "txtBuDonAitMahEdilGekap";
inline constexpr char MahsupToplam[] = "txtMahsupEdilecekGekapToplam";

// The results, top to bottom.
inline constexpr char SonucPoset[] = "txtSonucPlaPosGekapTut";
inline constexpr char SonucMadeniYag[] = "txtSonucMadYag";
inline constexpr char SonucElektrik[] = "txtSonucElEsKat";
inline constexpr char SonucAmbalaj[] = "txtSonucAmb";
inline constexpr char SonucIlac[] = "txtSonucIlac";
inline constexpr char SonucPil[] = "txtSonucPil";
inline constexpr char SonucAku[] = "txtSonucAkum";
inline constexpr char SonucBitkiselYag[] = "txtSonucBitYag";
inline constexpr char SonucLastik[] = "txtSonucLast";
inline constexpr char SonucB[] = "txtSonucUrunIlGekTop";
inline constexpr char SonucC[] = "txtSonucOncYilDepKayOlGek";
inline constexpr char SonucD[] = "txtSonucMahEdGekPlaPosHar";
inline constexpr char SonucE[] = "txtSonucUrunIlOdeGekTut";
inline constexpr char SonucDevreden[] = "txtSonDonDevGekTop";
inline constexpr char SonucOdenecek[] = "txtSonucOdeTopGekTut";
} // namespace poset

/// What a version does its own way beyond its descriptor's lists.
struct PosetSurumu {
    QString surum;
    /// A legal basis that is not among the list's items stops the rule of its row; before version 9 the row is
    /// worked out unchecked.
    bool dayanakListedeYoksaDur = false;
};
/// The version's row; raises for a version that the family lacks.
const PosetSurumu& PosetSurumuOf(const QString& surum);

VersionDescriptor Poset_7();
VersionDescriptor Poset_8();
VersionDescriptor Poset_9();

} // namespace tavelmor
