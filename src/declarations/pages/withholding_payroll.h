#pragma once

// The payroll figures of the older withholding return: its pay lines of a month, for the workplaces that the
// company's parameters name, summed for all earners or for those at or above the month's minimum wage; and what the
// payroll package has worked out for the return: the wages by payment type, and each month's workplace figures.

#include "core/db/params.h"
#include "declarations/framework/register/payroll_link.h"
#include "platform/decimal.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

namespace tavelmor::pages {

/// The condition on the payroll's workplace column for what the user typed: "1..5" a range, "1,3,7" a list, another
/// text one code. Codes of digits are the workplaces' numbers, "01" workplace 1, and a range of them goes by number;
/// other codes compare as text. The codes are bound, never written into the statement. Empty for an empty text.
QString PayrollWorkplaceCondition(const QString& typed, const QString& column, Params& params);

/// Whose pay lines a figure takes.
enum class Earners { All, MinimumWage, Others };

/// One month, or the months of a period, of the payroll books, read with their own login, for the workplaces typed.
/// Months are compared by their numbers, however they were typed.
class PayrollMonth {
public:
    PayrollMonth(TPaketBaglantiBilgileri books, QString year, QString month, QString workplaces);
    PayrollMonth(TPaketBaglantiBilgileri books, QString year, QStringList months, QString workplaces);

    /// The sum of a column of the pay lines (PUAN); 0 without lines.
    Decimal Sum(const QString& column, Earners earners) const;
    /// The gross pay, read from the stored pay lines (TBLPUAN) through the payroll's deciphering function.
    Decimal GrossPay(Earners earners) const;
    /// The sum of a stored column of the pay lines (TBLPUAN), read through the deciphering function.
    Decimal DecipheredSum(const QString& column, Earners earners) const;
    /// How many pay lines there are.
    int Count(Earners earners) const;

private:
    QString Statement(const QString& expression, const QString& table, Earners earners, Params& params) const;

    TPaketBaglantiBilgileri books_;
    QString year_;
    QStringList months_;
    QString workplaces_;
};

/// Whether the payroll books hold the pay lines that the older return reads (PUAN), as those of the
/// older payroll program do: the package's own books need not.
bool HasPayLines(const TPaketBaglantiBilgileri& books);

/// The payroll package's wages of the workplaces (all when none is given), of every period it holds, for the payment
/// types of wages to minimum-wage earners ("011") and to the others ("012").
struct PaymentTypeSum {
    QString code;
    Decimal gross;
    Decimal tax;
};
QList<PaymentTypeSum> PayrollWageSums(const TPaketBaglantiBilgileri& books, const QStringList& workplaces);

/// What the payroll package gives of one month's earners of one kind, in the order of the return's cells: the head
/// count, those exempt from income tax, those exempt from social security, the income tax base, the minimum wage's
/// income tax exemption, the income tax withheld, the minimum wage's stamp duty exemption and the stamp duty withheld.
struct WorkplaceBlock {
    int month = 0;
    std::array<int, 3> counts{};
    std::array<Decimal, 5> amounts{};
};
/// The blocks of the period's months that the package holds rows of, in their order, two to a month and each with
/// its month: minimum-wage earners (type "011"), then the others ("012"). Empty when the package holds no row of the
/// period.
QList<WorkplaceBlock> PayrollWorkplaceBlocks(const TPaketBaglantiBilgileri& books, const QStringList& workplaces,
                                             int year, const QList<int>& months);

} // namespace tavelmor::pages
