#pragma once

// The final trial balance, as the tax authority takes it.

#include "core/db/rows.h"
#include "core/lib/xml_losses.h"
#include "ledger/trialbalances/turnover.h"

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
