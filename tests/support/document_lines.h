#pragma once

#include "ledger/posting/posting_line.h"

namespace tavelmor {

/// A line of another module's document as its save hands it to the posting: the document's posting code, key and
/// day, the line's account, amount and description, the rest at their defaults. The caller adds what else the line
/// carries (a currency, say) and completes it with `EntegRecTamamla`.
Enteg_rec DocumentLine(const QString& code, const QString& key, const QDate& date, const QString& account,
                       const Decimal& amount, const QString& description);

} // namespace tavelmor
