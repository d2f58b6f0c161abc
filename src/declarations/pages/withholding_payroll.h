#pragma once

// The payroll figures of the older withholding return: its pay lines of a month, for the workplaces that the
// company's parameters name, summed for all earners or for those at or above the month's minimum wage.

#include "core/db/params.h"
#include "platform/decimal.h"

#include <QString>

namespace tavelmor::pages {

/// The condition on the payroll's workplace column for what the user typed: "1..5" a range, "1,3,7" a list, another
/// text one code, all compared as text. The codes are bound, never written into the statement. Empty for an empty
/// text.
QString PayrollWorkplaceCondition(const QString& typed, const QString& column, Params& params);

/// Whose pay lines a figure takes.
enum class Earners { All, MinimumWage, Others };

/// One month of the payroll books of a database (as `GetDBTableName` names it), for the workplaces typed.
class PayrollMonth {
public:
    PayrollMonth(QString database, QString year, QString month, QString workplaces);

    /// The sum of a column of the pay lines (PUAN); 0 without lines.
    Decimal Sum(const QString& column, Earners earners) const;
    /// The gross pay, read from the stored pay lines (TBLPUAN) through the payroll's deciphering function.
    Decimal GrossPay(Earners earners) const;
    /// How many pay lines there are.
    int Count(Earners earners) const;

private:
    QString Statement(const QString& expression, const QString& table, Earners earners, Params& params) const;

    QString database_;
    QString year_;
    QString month_;
    QString workplaces_;
};

} // namespace tavelmor::pages
