#pragma once

#include <QString>

namespace tavelmor {

class TBasisKovForm;

/// Shows the producer's receipt that posted a voucher line, with its stock lines; empty when there is no such receipt.
void MustahsilDetayGoster(const QString& number, TBasisKovForm& owner);

} // namespace tavelmor
