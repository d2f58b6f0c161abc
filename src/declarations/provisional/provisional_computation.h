#pragma once

// The provisional tax's tax base and tax, worked out as the window shows them: every step reads its operands from the
// texts of the fields at that moment and writes its result as the window writes amounts, so that a later step works
// with the rounded value that the user sees.

#include "platform/decimal.h"

#include <QString>

namespace tavelmor {

/// The fields the computation reads and writes, and the grids whose rows carry a stamp duty of their own.
class GeciciVergiAlanlari {
public:
    virtual ~GeciciVergiAlanlari() = default;
    virtual QString Text(const QString& field) const = 0;
    virtual void SetText(const QString& field, const QString& text) = 0;
    /// An amount as the window shows it.
    virtual QString Formatted(Decimal value) const = 0;
    virtual int RowCount(const QString& grid) const = 0;
};

/// The tax base page, then the tax page.
void CalculateMatrahBildirimi(GeciciVergiAlanlari& alanlar);
/// The tax page.
void CalculateVergiBildirimi(GeciciVergiAlanlari& alanlar);

} // namespace tavelmor
