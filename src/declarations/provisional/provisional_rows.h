#pragma once

// The provisional tax declaration's tables of versions 23 and 24: the fields of its tax base and tax pages, of the
// four preparer and sender blocks, its annex grids and the rows of its file. The names are those that drafts,
// parameters and imports keep.

#include "declarations/framework/declaration_data.h"
#include "declarations/framework/version_descriptor.h"

namespace tavelmor {

class TBasisKovForm;
struct ProgramContext;

namespace gecici {
// Pages.
inline constexpr char MatrahSayfasi[] = "tsMatrahBildirim";
inline constexpr char VergiSayfasi[] = "tsVergiBildirimi";
inline constexpr char EklerSayfasi[] = "tsEkler";

// The tax base: the loss column ("ZARAR") and the profit column ("KAR").
inline constexpr char TicariZarar[] = "txtTicariKazanc__1";
inline constexpr char TicariKar[] = "txtTicariKazanc__2";
inline constexpr char YatirimIndirimi[] = "txtYatIndIstisna";
inline constexpr char Istisnalar[] = "txtIstisnalar";
inline constexpr char KalanTicariKazanc[] = "txtKalTicKaz";
inline constexpr char SerbestMeslekZarar[] = "txtSerMesKaz__1";
inline constexpr char SerbestMeslekKar[] = "txtSerMesKaz__2";
inline constexpr char KarToplami[] = "txtKarTop";
inline constexpr char ZararToplami[] = "txtZararTop";
inline constexpr char Zarar[] = "txtZarar";
inline constexpr char Kar[] = "txtKar";
inline constexpr char GecmisYilZararlari[] = "txtMahEdGecYilZarar";
inline constexpr char IndirimeEsasTutar[] = "txtIndEsTut";
inline constexpr char IndirimToplami[] = "txtIndTop";
inline constexpr char DonemZarari[] = "txtDonemZarari";
inline constexpr char GeciciVergiMatrahi[] = "txtGeciciVergiMat";
inline constexpr char IndirimliMatrah[] = "txtIndmGelVerMat";
inline constexpr char IndirimliOran[] = "txtIndGelVerOran";
inline constexpr char GenelOranMatrahi[] = "txtGenelOranGecVerMat";

// The tax.
inline constexpr char HasilatEsasliKazanc[] = "txtHasEsKaz";
inline constexpr char HasilatEsasliMatrah[] = "txtHasEsVerTaMat";
inline constexpr char VergiMatrahi[] = "txtGecVerMat";
inline constexpr char HesaplananVergi[] = "txtHesGecVer";
inline constexpr char OncekiDonemVergisi[] = "txtOncDonHesGecVer";
inline constexpr char OdenmesiGereken[] = "txtOdenGerGecVer";
inline constexpr char MahsupTevkifat[] = "txtMahEdTevTut";
inline constexpr char MahsupTevkifatToplami[] = "txtMahEdVerTevTutTop";
inline constexpr char Odenecek[] = "txtOdenGecVer";
inline constexpr char DevredenTevkifat[] = "txtSonDonDevTevTut";
inline constexpr char DevredenVergi[] = "txtSonDonDevHesGecVer";
inline constexpr char DamgaVergisi[] = "txtDamgaVer";

// The grids and their columns.
inline constexpr char Indirimler[] = "cxgrdtblvwIndirimler";
inline constexpr char IndTuru[] = "clIndTuru";
inline constexpr char IndAciklama[] = "clIndAciklama";
inline constexpr char IndTutari[] = "clIndTutari";

inline constexpr char Firmalar[] = "cxgrdtblvwMuKazTesYon";
inline constexpr char FirmaVkn[] = "clMuKazTesYonVKN";
inline constexpr char FirmaUnvan[] = "clMuKazTesYonUnvan";
inline constexpr char TespitSekli[] = "clMuKazTesYonKazTesSek";
inline constexpr char PayOrani[] = "clMuKazTesYonPayOran";

inline constexpr char BrutKazanc[] = "cxgrdtblvwGelGecDonIcer";
inline constexpr char BrutFirma[] = "clGelGecDonIcerVKN";
inline constexpr char FaaliyetKodu[] = "clGelGecDonIcerFaKod";
inline constexpr char BrutSatis[] = "clGelGecDonIcerTut";
inline constexpr char ToplamBrutSatis[] = "txtToplamBrutTut";

inline constexpr char EgitimSaglik[] = "cxgrdtblvwEgiSagHarEki";
inline constexpr char SerbestMeslek[] = "cxgrdtblvwSerMesKazIli";
inline constexpr char SinaiMulkiyet[] = "cxgrdtblvwSinMulHakIst";
inline constexpr char YurtDisiEgitim[] = "cxgrdtblvwYurDisEgHiz";
inline constexpr char YurtDisiSaglik[] = "cxgrdtblvwYurDisMukKis_1";
inline constexpr char IstisnaTablosu[] = "cxgrdtblvwIst";
inline constexpr char IsletmeHesabi[] = "cxgrdtblvwIslHesOze";
inline constexpr char Dipnot1[] = "cxgrdtblvwDipnot1";
inline constexpr char Dipnot2[] = "cxgrdtblvwDipnot1_789";
inline constexpr char Dipnot3[] = "cxgrdtblvw13Ser";
inline constexpr char Dipnot4[] = "cxgrdtblvw15Isletme";
inline constexpr char Dipnot5[] = "cxgrdtblvw16Ser";

// The statements: the income statement with its firm, and the balance sheet's two sides.
inline constexpr char GelirTablosuGrid[] = "cxgrdtblvwGelTab";
inline constexpr char GelirTablosuAciklama[] = "clGelirTabAciklama";
inline constexpr char GelirTablosuCariDonem[] = "clGelirTabCariDonem";
inline constexpr char GelirTablosuFirmasi[] = "cbGelTab";
inline constexpr char GelirTablosuDipnotu[] = "mmGelTabDipnot";
inline constexpr char AktifGrid[] = "cxgrdtblvwAktif";
inline constexpr char AktifAciklama[] = "clAktifAciklama";
inline constexpr char AktifCariDonem[] = "clAktifCariDonem";
inline constexpr char PasifGrid[] = "cxgrdtblvwPasif";
inline constexpr char PasifAciklama[] = "clPasifAciklama";
inline constexpr char PasifCariDonem[] = "clPasifCariDonem";

inline constexpr char IstYararIsteyen[] = "cbIstYarIstyen";
inline constexpr char DevirTcknVkn[] = "txtSinaiTCVKN";
inline constexpr char AyrintiliBilancoFirmasi[] = "cbAyrintiliBilanco";
inline constexpr char HsvSecimi[] = "rgBHSV";
} // namespace gecici

/// The ways of determining the income, in the order of their codes 1 to 5.
const QStringList& KazancTespitSekilleri();

/// The table of version 23, and that of version 24, a patch of it.
VersionDescriptor GeciciVergi_23();
VersionDescriptor GeciciVergi_24();

/// The window of either version.
TBasisKovForm* OpenGeciciVergi(const ProgramContext& context, TBeyannameBaseData data);

} // namespace tavelmor
