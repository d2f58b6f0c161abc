#pragma once

#include <QString>

namespace tavelmor {

/// Runs the suite's packages: stored templates of documents, by movement type.
struct PackageRunner {
    static constexpr const char* kServiceName = "Paket çalıştırma";
    virtual ~PackageRunner() = default;
    virtual int PaketRunAc(const QString& movementType) = 0;
};

/// The caption of the command that a window offers while `SablonVarMi`.
inline constexpr const char* kPaketCalistirCaption = "Paket Çalıştır";
inline constexpr int kPackageNotRun = -99;

/// Whether there are templates of that movement type.
bool SablonVarMi(const QString& movementType);
/// The runner's result. Without a runner the user is told so, and it is `kPackageNotRun`.
int PaketCalistir(const QString& movementType);

} // namespace tavelmor
