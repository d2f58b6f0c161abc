#pragma once

#include <QString>

namespace tavelmor {

/// A line on standard output.
void Print(const QString& line);
/// A line on standard error.
void PrintError(const QString& line);

/// Asks a terminal without showing what is typed; from anything else it reads the next line of standard input.
QString ReadPassword(const QString& prompt);
/// The same, but a terminal is asked twice. Raises for an empty password, and for two that differ.
QString ReadNewPassword(const QString& user);

} // namespace tavelmor
