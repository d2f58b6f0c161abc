#pragma once

// The annexes of the withholding return whose rows the payroll package has worked out: the workplaces, every
// employee's social-security notification, and the workplaces and employees of the income tax stoppage relief.

#include "declarations/framework/register/payroll_link.h"
#include "declarations/pages/annex_definition.h"

#include <QStringList>

namespace tavelmor::pages {

class AnnexCells;

/// What an annex takes from the payroll package.
enum class PayrollRows { None, Workplaces, SocialSecurity, StoppageWorkplaces, StoppageEmployees };
PayrollRows PayrollRowsOf(const AnnexDefinition& annex);

/// Replaces the annex's rows by the package's records, read with its own login, of the month, for the workplaces (all
/// when none is given), each in a row of its own and one empty row after them. A package that holds none of the month
/// leaves the rows as they were, after telling which of its reports to run first; false then.
bool ImportPayrollRows(const TPaketBaglantiBilgileri& books, PayrollRows kind, const QStringList& workplaces, int year,
                       int month, AnnexCells& cells);

} // namespace tavelmor::pages
