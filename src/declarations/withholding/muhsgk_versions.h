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
};
const QList<MuhSgkSurumu>& MuhSgkSurumleri();

/// Binds the version's editions to the columns that hold those codes; raises `EDescriptorKey` for a version that the
/// table lacks.
void BindEditions(VersionDescriptor& descriptor);

VersionDescriptor MuhSgk_15();
/// Version 15 with the share-benefit list of article 17; versions 17 to 19 are it with their editions.
VersionDescriptor MuhSgk_16();

/// Opens the declaration's window in the version that its data name.
TBasisKovForm* OpenMuhSgk(const ProgramContext& context, TBeyannameBaseData data);

} // namespace tavelmor
