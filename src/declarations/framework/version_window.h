#pragma once

// The window of a declaration's version, opened by the factory on the version's own descriptor.

#include "declarations/framework/declaration_factory.h"
#include "declarations/framework/version_descriptor_rows.h"
#include "ui/forms/form_registry.h"

#include <utility>

namespace tavelmor {

/// Opens the family's window `Window` for the declaration on the descriptor of its version, found by its family and
/// version text; the maker a version registers: `DeclarationVersion{tipi, "3", &Turizm_3, &OpenVersion<Window>}`.
/// Raises `EDescriptorKey` for a version that is not registered, which the factory never opens.
template <class Window>
TBasisKovForm* OpenVersion(const ProgramContext& context, TBeyannameBaseData data)
{
    const DeclarationVersion* version = DeclarationVersion::Find(data.BeyannameTipi, data.Surum);
    if (!version)
        RaiseDescriptorKey(data.Surum);
    return &OpenWindow<Window>(context, std::move(data), version->Descriptor());
}

} // namespace tavelmor
