#pragma once

// The final trial balance, as the tax authority takes it.

#include "core/db/rows.h"
#include "core/lib/xml_losses.h"
#include "ledger/trialbalances/turnover.h"

#include <map>
#include <optional>

namespace tavelmor {

/// In the order of the windows' radio group.
enum TKMMukellefTip { dtGelir, dtKurumlar };

/// The file's amounts are to the kuruş, whatever places the reports show.
constexpr int kFiledDecimals = 2;

struct FinalRow {
    QString account;
    Sides total;
    Sides balance;
};
using FinalRows = QList<FinalRow>;

/// The accounts a trial balance hands its final file, gathered over the report's sections: each account's turnover is
/// added up over every section, also one where it is settled and prints no row, so that the file holds the books'
/// sums whatever sections the report shows; an account is filed once some section files it. Accounts come in the
/// order of their codes, and one that sorts after those held goes last at once.
class FiledAccounts {
public:
    /// `balance`, where the report prints one other than what the turnover leaves, as double balances, is filed in
    /// its place, each section's added up.
    void Add(const QString& code, const Sides& turnover, const std::optional<Sides>& balance = std::nullopt);
    /// Some section files the account.
    void File(const QString& code);
    /// The filed accounts in the order of their codes, but for one that the uniform chart lacks and that has no
    /// turnover to the kuruş; with `places`, each total and printed balance rounded to them, the totals before the
    /// balance that they leave.
    FinalRows Rows(std::optional<int> places = std::nullopt) const;

private:
    struct Account {
        Sides turnover;
        std::optional<Sides> balance;
        bool filed = false;
    };
    Account& At(const QString& code);
    std::map<QString, Account> accounts_;
};

/// What keeps the rows from being filed, a line for each fault.
QStringList HesapKontrol(const FinalRows& rows);

/// Writes either variant, for the trial balance's year and with the identities that BFORMMAS holds.
class TKesinMizanXml {
public:
    /// `specialPeriodMonth` starts a special twelve-month period; 0 stands for the calendar year. `year` is that of
    /// the trial balance, which is filed once the next year has opened.
    /// Tells the user and aborts when the taxpayer has no record or no tax number.
    TKesinMizanXml(TKMMukellefTip mukellefTip, int specialPeriodMonth, int year);

    /// In ISO-8859-9. A text that the file cannot hold refuses it, naming by `place` the column of BFORMMAS that it
    /// comes from, or the element of an account's row.
    QByteArray KesinMizanXML(const FinalRows& rows, const XmlLosses::Place& place = {}) const;
    /// Without an extension.
    QString GetFileName() const;

private:
    QString formCode_;
    int specialPeriodMonth_;
    int year_;
    DbRow identities_;
};

} // namespace tavelmor
