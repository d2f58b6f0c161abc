#pragma once

// The tax office of a declaration, as its code is typed or chosen from the offices' list.

#include <QString>

#include <optional>

namespace tavelmor::pages {

/// The office's name; none when no office has that code.
std::optional<QString> TaxOfficeName(const QString& code);
/// The code of the office chosen from the list of offices; empty when none was chosen.
QString ChooseTaxOffice();

} // namespace tavelmor::pages
