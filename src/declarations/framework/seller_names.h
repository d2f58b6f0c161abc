#pragma once

#include <QString>

#include <optional>

namespace tavelmor {

/// The two name columns of a seller on a withholding list.
struct SellerNames {
    QString soyadi;
    QString adi;
};

/// A person, known by an identity number, gives the surname after the first blank and the first name before it; a
/// company, known by its tax number, gives its title's first thirty characters and the sixty after them, as does a
/// person whose name has no blank (its first thirty characters then stand as the first name). A seller without either
/// number has none. The cuts keep whole characters.
std::optional<SellerNames> SplitSellerName(const QString& name, const QString& tcKimlikNo, const QString& vergiNo);

} // namespace tavelmor
