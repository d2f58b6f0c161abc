#pragma once

// Small rules that the books, the trial balances and the inflation runs share. Their sums are plain `Decimal`s.

#include "platform/decimal.h"

#include <QString>

namespace tavelmor {

/// With all its places; rounded to whole units and grouped where the parameters hide fractions.
QString FormatBcdTutar(Decimal amount);

enum class DecimalsOf { Amount = 1, Currency, CompanyCurrency, Quantity };
/// The user's decimals in a program of this module.
int TavOndalikAyari(int program, DecimalsOf kind);

/// Whether inflation adjustments are broken down by project.
bool ProjeKirilimAktif();
/// ",PROJE_KODU" when they are, to follow a list of columns; else empty.
QString ProjeKoduAlani();

/// Tells the users who asked for it that a statutory book was printed.
struct BookPrintedNotice {
    QString Text() const;
    void DefterBasimSMSGonder() const;
    void DefterBasimBildirimGonder() const;

    QString firstDate;
    QString lastDate;
    QString firstPage;
    QString lastPage;
    /// Else it is the general ledger.
    bool journal = false;
    bool certified = false;
};

} // namespace tavelmor
