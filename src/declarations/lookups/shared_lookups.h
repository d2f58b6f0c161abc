#pragma once

#include "declarations/framework/lookup_table.h"

#include <QStringList>

namespace tavelmor {

/// The shared code list that `name` stands for, compared exactly; null for a name that is none of them. Every
/// declaration engine asks this first for a table it does not hold yet. A list is read on its first request in the
/// process and only read afterwards.
TBynRehberP SharedLookup(const QString& name);
/// Their names, in the order in which a requested name is compared with them.
QStringList SharedLookupNames();

/// The names under which the shared code lists are asked for: a field or a column names the edition it binds to.
namespace rehber {
/// Tax offices: code, "İl", "Ad"; shown by name. The older edition writes İ, Ş and Ğ without their marks.
inline constexpr const char* VergiDaireleri = "vergiDaireleri";
inline constexpr const char* VergiDaireleriYeni = "vergiDaireleriYeni";
/// Provinces with their districts: code, "Açıklama". The older edition has five-digit codes and writes İ, Ş and Ğ
/// without their marks; the newer has four-digit codes.
inline constexpr const char* IlIlce = "ilIlce";
inline constexpr const char* IlIlcelerYeni = "ililceleryeni";
inline constexpr const char* UlkeKodlari = "ulkekodlari";
/// Months "01" to "12".
inline constexpr const char* AyRehber = "ayRehber";
inline constexpr const char* TicaretSicilMudurlukleri = "ticaretSicilMudurlukleri";
/// Technology development zones: code, "Ad", "İl"; three editions.
inline constexpr const char* TeknolojiBolgeleri = "teknolojiBolgeleri";
inline constexpr const char* TeknolojiBolgeleri18 = "teknolojiBolgeleri18";
inline constexpr const char* TeknolojiBolgeleri21 = "teknolojiBolgeleri21";
} // namespace rehber

} // namespace tavelmor
