#pragma once

#include <QString>

#include <optional>

namespace tavelmor {

class TBasisKovForm;

/// Shows the producer's receipt that posted a voucher line, with its stock lines; empty when there is no such receipt.
/// Where branches number their receipts alike, the receipt is that of the line's branch, else the session's own.
void MustahsilDetayGoster(const QString& number, TBasisKovForm& owner, std::optional<int> branch = {});

} // namespace tavelmor
