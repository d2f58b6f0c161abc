#pragma once

// The versions of all families, each registered by its own source file: no central list grows when a family or a
// version is added. A version is found by its family and its exact version text.

#include "declarations/framework/declaration_data.h"
#include "declarations/framework/version_descriptor.h"

#include <QList>

#include <memory>
#include <mutex>

namespace tavelmor {

class TBasisKovForm;
struct ProgramContext;

/// Opens a version's window for a declaration; the window owns the data from then on, and frees itself.
using DeclarationWindowMaker = TBasisKovForm* (*)(const ProgramContext& context, TBeyannameBaseData data);
/// Builds a version's descriptor once, on first use; a later version calls the one before and patches it.
using DescriptorBuilder = VersionDescriptor (*)();

/// Holds one version in the registry while it lives. A family's source file says, at namespace scope:
///
///     const DeclarationVersion kdv1_37{TBeyannameTipi::btKDV1, "37", &Kdv1_37, &OpenVersion<TFrmBeyannameKDV1>};
///
/// (`OpenVersion`: version_window.h.)
class DeclarationVersion {
public:
    DeclarationVersion(TBeyannameTipi tipi, const char* surum, DescriptorBuilder descriptor,
                       DeclarationWindowMaker window = nullptr);
    ~DeclarationVersion();
    DeclarationVersion(const DeclarationVersion&) = delete;
    DeclarationVersion& operator=(const DeclarationVersion&) = delete;

    TBeyannameTipi Tipi() const { return tipi_; }
    QString Surum() const;
    /// Built on first use and kept.
    const VersionDescriptor& Descriptor() const;
    /// Null for a version that has a table but no window yet.
    DeclarationWindowMaker WindowMaker() const { return window_; }

    /// The version of that family with exactly that text; null when none is registered.
    static const DeclarationVersion* Find(TBeyannameTipi tipi, const QString& surum);
    /// The registered versions of a family, in the order of the family's version list.
    static QList<const DeclarationVersion*> Of(TBeyannameTipi tipi);

private:
    TBeyannameTipi tipi_;
    const char* surum_;
    DescriptorBuilder builder_;
    DeclarationWindowMaker window_;
    mutable std::once_flag once_;
    mutable std::unique_ptr<const VersionDescriptor> descriptor_;
};

/// Turns a declaration into its window.
class TBeyannameFactory {
public:
    /// The window of the declaration's family and version, shown; null, and nothing shown, when no version of that
    /// exact text has a window. Makes module 12 the session's.
    static TBasisKovForm* GetBeyannameForm(const ProgramContext& context, TBeyannameBaseData data);
};

} // namespace tavelmor
