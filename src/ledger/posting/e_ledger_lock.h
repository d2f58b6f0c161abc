#pragma once

// Once a month's e-ledger has been produced, neither that month nor any before it may change.

#include "ledger/posting/voucher.h"
#include "platform/messages.h"

#include <map>
#include <optional>

namespace tavelmor {

/// The taxpayer's settings that the lock depends on.
struct TBFormMasPrm {
    /// Off, every period is open.
    bool EDefterBelgelerKontrolEdilsin = false;
    /// The special accounting period.
    QDate BasTarih;
    QDate BitTarih;

    /// Whether `EDefterTarihKontrol` applies to the program.
    static bool CheckModProg(int modul, int program);
};

/// The login company's, as they stand: another station may switch the control on while this one works.
TBFormMasPrm GetBFormMasPrm();

/// While it lives, the settings are those of the login company as they stood when it was made, whichever company's
/// connection the session works on meanwhile.
class BFormMasPrmPin {
public:
    BFormMasPrmPin();
    ~BFormMasPrmPin();
    BFormMasPrmPin(const BFormMasPrmPin&) = delete;
    BFormMasPrmPin& operator=(const BFormMasPrmPin&) = delete;

private:
    std::optional<TBFormMasPrm> outer_;
};

/// The lock as it stands, for whoever has many dates to ask about.
class ELedgerLock {
public:
    /// Of the session's branch.
    ELedgerLock();
    /// Of the lines of `branch`, whoever writes them: a head office that changes a branch's lines is bound by the
    /// e-ledger that the branch produced of its own.
    explicit ELedgerLock(int branch);
    bool IsOpen(QDate date) const;
    /// Raises the warning of `ClosedPeriodText`.
    void RequireOpen(QDate date) const;
    /// The last month closed, with all before it; none while every period is open.
    std::optional<Period> LastClosed() const;

private:
    std::optional<Period> lastClosed_;
};

/// The locks of the branches whose lines a writer meets, each read as it is first asked about: a posting writes and
/// takes away lines of other branches than the session's, and each is bound by the e-ledger that holds it.
class BranchELedgerLocks {
public:
    /// Whether the taxpayer's settings ask for the lock at all, as they stood when first asked.
    bool Controlled();
    bool IsOpen(QDate date, int branch);
    /// Raises the warning of `ClosedPeriodText` for a line of `branch` on that date.
    void RequireOpen(QDate date, int branch);

private:
    const ELedgerLock& Of(int branch);

    std::map<int, ELedgerLock> locks_;
    std::optional<bool> controlled_;
};

bool EDefterDonemAcikMi(QDate date);
/// True also for a program that the lock does not concern. With `showMessage` the user is told of a refusal.
bool EDefterTarihKontrol(int modul, int program, bool showMessage, QDate date);
/// Sets `message` when the period is closed.
bool EDefterDonemKontrolMesaj(QString& message, QDate date);
/// Refuses, in the words of the windows that change a month's vouchers, a month whose e-ledger has been produced: for
/// the engines of those windows, whoever calls them.
void RequireMonthOpen(QDate date);
/// The same for the lines of `branch`, as `ELedgerLock` of that branch.
void RequireMonthOpen(QDate date, int branch);
/// Says that the e-ledger of the date's month has been produced.
Caption ClosedPeriodText(QDate date);

} // namespace tavelmor
