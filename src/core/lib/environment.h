#pragma once

#include <QStandardPaths>
#include <QStringList>

namespace tavelmor {

/// Whether the command line holds NAME, /NAME or -NAME, in any case.
bool FindParamSwitch(const QString& name);
/// Replaces the process's arguments (without the program's name), as the switches see them.
void SetCommandLine(const QStringList& arguments);
/// The switch DEBUG, or `SetDebugMode`.
bool IsDebugMode();
void SetDebugMode(bool on);
/// The switch PROFILER, last or followed by this module's file name.
bool IsProfilerMode();

// Folders for files that need not outlive the process. They exist, end in "/", and are closed to other users.

/// Where exports go on their way to another program.
QString GetTempDir();
/// This process's own, for the web-style desktop and for print previews.
QString GetWebTempDir(const QString& subFolder = {});
QString GetAppDataTempDir(const QString& subFolder = {});
/// Empty when the system has no such folder.
QString GetSpecialFolder(QStandardPaths::StandardLocation folder);

/// The full path of the module's library.
QString GetModuleFileNameStr();
QString GetComputerNameStr();
QString TypeLibPath(const QString& fileName);
/// The settings group of the user-defined product line.
QString GetProductLine5Key();
/// Bytes of memory that the process holds.
qint64 GetProcessMemoryUsage();

/// The product number to be reported: that of the web product for a desktop number under the web-style desktop, or
/// when forced, unless `KeepProductNumbers` is on.
int GetEffectiveProductNumber(int productNumber, bool force = false);
void KeepProductNumbers(bool keep);

/// Whether integration is active, whether it is online, and the default of its right. All false without a session.
bool EntegrasyonAktifMi();
bool EntegrasyonCevrimIciMi();
bool EntegrasyonVarsayilani();

/// The key by which the login registers itself with the database.
QString BuildSessionVudKey();
/// The "Trustedkey" header of the suite's own services: `VyraEncrypt` of "product|yyyymmdd|16 random characters".
QString GetTrustedKey(const QString& product);
/// The number by which host and module recognise each other.
double GetCallerIdentifier(quint32 moduleHandle);

} // namespace tavelmor
