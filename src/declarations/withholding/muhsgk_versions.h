#pragma once

// The versions of the withholding and premium-service declaration. A version is a row of `MuhSgkSurumleri`, naming
// the editions of the code lists that its columns bind to, and a descriptor: version 15's is the first
// (`MuhSgk_15`), each later one is the one before it with rows added, dropped or renamed and its editions bound.

#include "declarations/framework/version_descriptor.h"

#include <QList>

namespace tavelmor {

struct TBeyannameBaseData;
class TBasisKovForm;
struct ProgramContext;

/// What a version's code columns read: the edition of each list that changed between versions. The whole-column
/// value dialog and the workplace choices read the same edition, since both go by the column's list.
struct MuhSgkSurumu {
    const char* surum;
    const char* odemeTurleri;
    const char* serbestBolgeler;
    const char* teknolojiBolgeleri;
    /// The code that the file's name carries where it is spelt otherwise than `kodVer`; null: `kodVer`.
    const char* dosyaKodu = nullptr;
};
const QList<MuhSgkSurumu>& MuhSgkSurumleri();
/// The same for the versions of the second variant (7 to 12).
const QList<MuhSgkSurumu>& MuhSgk2Surumleri();

/// The first variant's version whose rules, tables and captions a version follows: the second variant's 7 to 10
/// follow 15 to 18, its 11 and 12 follow 20 and 21.
int MuhSgkIlkVaryantSurumu(TBeyannameTipi tipi, int surum);

/// Binds the version's editions, from its variant's table, to the columns that hold those codes, and gives it the
/// code of its file's name ("MuhSgk_15", "Muhsgk2_11"); raises
/// `EDescriptorKey` for a version that the table lacks.
void BindEditions(VersionDescriptor& descriptor);

/// The descriptor of a later version: the one before it, under its own text, changed by `patch` when one is given,
/// with its own editions bound.
VersionDescriptor MuhSgkFollowing(const VersionDescriptor& before, const char* surum,
                                  void (*patch)(VersionDescriptor&) = nullptr);

struct GridRow;
/// The shares given to employees under article 17: an annex of version 16 of the first variant and 8 of the second.
GridRow MuhSgkGvk17Tablosu();

/// The employees of the R&D, technology-zone and research-infrastructure annexes asked for their wage bases, the
/// taxes on them and the minimum wage's offset, the columns that these replace kept unshown, and the file's rows to
/// match: version 20 of the first variant and 11 of the second.
void MuhSgkArgeCalisanlariniYenile(VersionDescriptor& descriptor);
/// The ship employees of law 4490 on a page of their own, the mine's licence registry number, and the article 33
/// deduction taken from its annex's total: version 21 of the first variant and 12 of the second.
void MuhSgkGemiCalisanlariniEkle(VersionDescriptor& descriptor);

VersionDescriptor MuhSgk_15();
/// Version 15 with the share-benefit list of article 17; versions 17 to 19 are it with their editions.
VersionDescriptor MuhSgk_16();

/// The second variant: version 15's window without the payments and the workplaces, a month's two rows of workers,
/// and the short list of wage codes; version 8 adds the share-benefit list of article 17, 9 and 10 their editions.
VersionDescriptor MuhSgk2_7();
VersionDescriptor MuhSgk2_8();
/// Version 10 with the employees of three annexes by their wage bases and taxes, as version 20 of the first variant.
VersionDescriptor MuhSgk2_11();
/// Version 11 with the ship employees of law 4490 and the mine's licence number, as version 21 of the first variant.
VersionDescriptor MuhSgk2_12();

/// Opens the declaration's window in the version that its data name.
TBasisKovForm* OpenMuhSgk(const ProgramContext& context, TBeyannameBaseData data);

} // namespace tavelmor
