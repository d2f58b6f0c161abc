#pragma once

#include <QString>

namespace tavelmor {

struct Notice;

/// A line on standard output.
void Print(const QString& line);
/// A line on standard error.
void PrintError(const QString& line);
/// A notice on standard error, and on the lines after it what a box would keep in its folded details, such as a
/// server's own reason: nobody opens them here.
void PrintNotice(const Notice& notice);

/// Asks a terminal without showing what is typed; from anything else it reads the next line of standard input.
QString ReadPassword(const QString& prompt);
/// The same, but a terminal is asked twice. Raises for an empty password, and for two that differ.
QString ReadNewPassword(const QString& user);

} // namespace tavelmor
