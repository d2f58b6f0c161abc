#pragma once

#include "core/lib/rights.h"

#include <QString>

namespace tavelmor {

/// Whether the name is that of a company of the installation, as its list of companies holds it, whose books are on
/// the server: a company listed but not set up, or whose books were dropped, has no users to ask.
bool IsCompanyOfInstallation(const QString& company);
/// Whether the session's user may do this in a program of another company of the installation: as a user of it under
/// the same name, proven by the password there, with that right in that program there, or as an administrator of it.
/// Neither a right here nor a name alone will do: every company has its own administrator, and most call it ADMIN. An
/// unknown user takes as long to refuse as a known one.
bool MayWorkInOtherCompany(const QString& company, const QString& password, int modul, int program, Access access);
/// The same for the right to add rows.
bool MayAddInOtherCompany(const QString& company, const QString& password, int modul, int program);

} // namespace tavelmor
