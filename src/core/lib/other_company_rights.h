#pragma once

#include <QString>

namespace tavelmor {

/// Whether the session's user may add rows of a program in another company of the installation: as a user of it under
/// the same name, proven by the password there, with the right to add in that program there, or as an administrator
/// of it. Neither a right here nor a name alone will do: every company has its own administrator, and most call it
/// ADMIN. An unknown user takes as long to refuse as a known one.
bool MayAddInOtherCompany(const QString& company, const QString& password, int modul, int program);

} // namespace tavelmor
