#pragma once

// The stamp duty declaration's table of version 5: the grid of the papers drawn up in the month with its two totals,
// and the rows of its file. The names are those that drafts, parameters and imports keep.

#include "declarations/framework/version_descriptor.h"

namespace tavelmor {

namespace damga {
inline constexpr char VergiBildirimi[] = "cxgrdtblvwVergiBildirimi";
inline constexpr char Sira[] = "clVBSira";
inline constexpr char DuzenlemeTarihi[] = "clVBDuzenlemeTarihi";
inline constexpr char No[] = "clVBNo";
inline constexpr char TuruKodu[] = "clVBTuruKodu";
inline constexpr char Aciklama[] = "clVBAciklama";
inline constexpr char IcerdigiBelliPara[] = "clVBIcerdigiBelliPara";
inline constexpr char DamgaVergisi[] = "clVBDamgaVergisi";
inline constexpr char BelliParaToplami[] = "txtVerBilBelliParaToplami";
inline constexpr char DamgaVergisiToplami[] = "txtVerBilDamgaVergisiToplami";
inline constexpr char VergiBildirimiSayfasi[] = "tsVergiBildirimi";
} // namespace damga

/// The table of version 5.
VersionDescriptor DamgaVergisi_5();

} // namespace tavelmor
