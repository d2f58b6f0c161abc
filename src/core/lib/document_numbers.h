#pragma once

// Numbers of invoices, cheques and notes, and their due dates.

#include "platform/decimal.h"

#include <QString>

namespace tavelmor {

/// "A0009" gives "A0010"; a number that ends in no digit stays. Raises when the next one would not fit 15 characters.
QString FaturaNoArttir(const QString& number);
/// Filled with zeros to 15 characters, after the series letter of the cheque or note module where it begins with that.
QString CompleteCekSenetNo(const QString& text, int module);

/// The average due day of amounts, weighted by them.
struct OrtalamaVade {
    /// Returns the average so far; 0 while the amounts add up to nothing.
    int Ekle(int day, Decimal amount);

    Decimal weightedSum = 0;
    Decimal amountSum = 0;
};

} // namespace tavelmor
