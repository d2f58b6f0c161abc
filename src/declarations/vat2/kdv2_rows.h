#pragma once

// The withholding VAT return's tables of versions 15 and 16: the names of its grids, columns and fields, which drafts,
// parameters, imports and the writers keep, and the versions' descriptors. Version 16 is version 15 with the
// operation, foreign identity, VAT rate and ratio of each seller, the kind of each invoice of the optional annex, and
// the ratio of each partial withholding in its file.

#include "declarations/framework/version_descriptor.h"

namespace tavelmor {

namespace kdv2 {
// The sellers from whom VAT was withheld.
inline constexpr char Kesinti[] = "cxgrdtblvwKesintiYapSat";
inline constexpr char KesIslemTuru[] = "clKesIslemTuru";
inline constexpr char KesSoyadi[] = "clKesSoyadi";
inline constexpr char KesAdi[] = "clKesAdi";
inline constexpr char KesTcNo[] = "clKesTcNo";
inline constexpr char KesVKNo[] = "clKesVKNo";
inline constexpr char KesYurDisKim[] = "clKesYurDisKim";
inline constexpr char KesVTMatrah[] = "clKesVTMatrah";
inline constexpr char KesKdvOran[] = "clKesKdvOran";
inline constexpr char KesTevOran[] = "clKesTevOran";
inline constexpr char KesTevkifKdvTut[] = "clKesTevkifKdvTut";
inline constexpr char KesOdemeTuru[] = "clKesOdemeTuru";
// Operations withheld in full, optionally in full, and in part.
inline constexpr char TTU[] = "cxgrdtblvwTamTevUygulanan";
inline constexpr char TTUIslemTuru[] = "clTTUIslemTuru";
inline constexpr char TTUMatrah[] = "clTTUMatrah";
inline constexpr char TTUOran[] = "clTTUOran";
inline constexpr char TTUVergi[] = "clTTUVergi";
inline constexpr char IBTTU[] = "cxgrdtblvwIBTTU";
inline constexpr char IBTTUIslemTuru[] = "clIBTTUIslemTuru";
inline constexpr char IBTTUMatrah[] = "clIBTTUMatrah";
inline constexpr char IBTTUOran[] = "clIBTTUOran";
inline constexpr char IBTTUVergi[] = "clIBTTUVergi";
inline constexpr char KTU[] = "cxgrdtblvwKTU";
inline constexpr char KTUIslemTuru[] = "clKTUIslemTuru";
inline constexpr char KTUMatrah[] = "clKTUMatrah";
inline constexpr char KTUOran[] = "clKTUOran";
inline constexpr char KTUTevOran[] = "clKTUTevOran";
inline constexpr char KTUVergi[] = "clKTUVergi";
// The annexes: imports withheld in full, and the documents of the optional full withholding.
inline constexpr char TTKI[] = "cxgrdtblvwTTKI";
inline constexpr char TTKIIslemTuru[] = "clTTKIIslemTuru";
inline constexpr char TTKISerDolGBTar[] = "clTTKISerDolGBTar";
inline constexpr char TTKISerDolGBSay[] = "clTTKISerDolGBSay";
inline constexpr char TTKIOdemeMuht[] = "clTTKIOdemeMuht";
inline constexpr char IBTTUK[] = "cxgrdtblvwIBTTUK";
inline constexpr char IBTTUKTcNo[] = "clIBTTUKTcNo";
inline constexpr char IBTTUKVkn[] = "clIBTTUKVkn";
inline constexpr char IBTTUKUnvan[] = "clIBTTUKUnvan";
inline constexpr char IBTTUKFatTur[] = "cllBTTUKFatTur";
inline constexpr char IBTTUKFatBelgeTar[] = "clIBTTUKFatBelgeTar";
inline constexpr char IBTTUKFatBelgeSeri[] = "clIBTTUKFatBelgeSeri";
inline constexpr char IBTTUKFatBelgeSiraNo[] = "clIBTTUKFatBelgeSiraNo";
inline constexpr char IBTTUKIslemTur[] = "clIBTTUKIslemTur";
inline constexpr char IBTTUKIslemTut[] = "clIBTTUKIslemTut";
inline constexpr char IBTTUKKdvOran[] = "clIBTTUKKdvOran";
inline constexpr char IBTTUKVergi[] = "clIBTTUKVergi";
// The totals.
inline constexpr char YurtDisiMatrah[] = "txtYurtDisiMatrah";
inline constexpr char YurtDisiTevkifTut[] = "txtYurtDisiTevkifTut";
inline constexpr char GenelUygMatrah[] = "txtGenelUygMatrah";
inline constexpr char GenelUygTevkif[] = "txtGenelUygTevkif";
inline constexpr char GenelTopMatrah[] = "txtGenelTopMatrah";
inline constexpr char GenelTopTevkifTut[] = "txtGenelTopTevkifTut";
inline constexpr char TTUToplamVergi[] = "txtTTUToplamVergi";
inline constexpr char IBTTUTopVergi[] = "txtIBTTUTopVergi";
inline constexpr char KTUTopVergi[] = "txtclKTUTopVergi";
inline constexpr char VBKdvMatrah[] = "txtVBKdvMatrah";
inline constexpr char VBTevEdilenKdv[] = "txtVBTevEdilenKdv";
inline constexpr char VBIlaveEdileKdv[] = "txtVBIlaveEdileKdv";
inline constexpr char VBOdenGerekKdv[] = "txtVBOdenGerekKdv";
inline constexpr char IBTTUKTutarTop[] = "txtIBTTUKTutarTop";
inline constexpr char IBTTUKVergiTop[] = "txtIBTTUKVergiTop";
// The pages and the preparer's group.
inline constexpr char KesintiSayfasi[] = "tsKesintiYapSat";
inline constexpr char VergiBildirimiSayfasi[] = "tsVergiBildirimi";
inline constexpr char EklerSayfasi[] = "tsEkler";
inline constexpr char DuzenleyenGrubu[] = "gbBynDuz";
} // namespace kdv2

namespace rehber {
inline constexpr char KesintiOdemeTuru[] = "KesintiOdemeTuru";
inline constexpr char TamTevkifatIslemTuru[] = "tamTevkifatIslemTuru";
inline constexpr char KismiTevkifatIslemTuru[] = "kismiTevkifatIslemTuru";
inline constexpr char IstegeBagliTevkifatIslemTuru[] = "istegeBagliTevkifatIslemTuru";
inline constexpr char TamTevkifatIthalatIslemTurleri[] = "tamTevkifatIthalatIslemTurleri";
inline constexpr char Muhteviyat[] = "Muhteviyat";
/// Named apart from the provisional tax's list of another key, which would else stand in for it where the two meet.
inline constexpr char Kdv2FaturaTurleri[] = "FaturaTurleri";
/// The operations of the sellers' report, with the withheld share each expects ("--": the whole VAT).
inline constexpr char KDVKesintiIslemTuru[] = "KDVKesintiIslemTuru";
inline constexpr char Kdv2Oranlari[] = "oranlar";
inline constexpr char Kdv2TevkifatOranlari[] = "tevkifatOranlari";
inline constexpr char KesintiTevkifatOranlari[] = "kesintiTevkifatOranlari";
} // namespace rehber

VersionDescriptor Kdv2_15();
VersionDescriptor Kdv2_16();

} // namespace tavelmor
