/*
 * Tells the rest of the program about its surroundings: command-line switches, folders, the
 * machine, the session's integration options and a few derived keys. The arguments are read at the
 * first question about them and stay until SetCommandLine replaces them, which works the two modes
 * out again. Debug mode and the keeping of product numbers are flags for the whole process, not
 * for one session.
 */
#include "core/lib/environment.h"

#include "core/lib/cipher.h"
#include "core/lib/desktop.h"
#include "core/lib/text_helpers.h"
#include "core/session/installation.h"
#include "core/session/session.h"
#include "platform/clock.h"
#include "platform/hook.h"
#include "platform/settings.h"
#include "platform/switches.h"
#include "platform/turkish_text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSysInfo>

#include <atomic>
#include <dlfcn.h>
#include <unistd.h>

namespace tavelmor {
namespace {

constexpr const char* kModuleFileName = "libtavelmor.so";

std::atomic<bool> debugFlag = false;
std::atomic<bool> keepProductNumbers = false;

/// The two modes are asked for with every statement, so they are worked out once.
struct CommandLine {
    Hook<QStringList> arguments;
    std::atomic<bool> debug;
    std::atomic<bool> profiler;

    // The kernel ends each argument with a NUL byte, so the split leaves an empty last entry;
    // mid(1) drops the program's own name.
    CommandLine() { Set(QString::fromLocal8Bit(ReadFileBytes("/proc/self/cmdline")).split(u'\0').mid(1)); }

    void Set(const QStringList& given)
    {
        arguments.Set(given);
        debug = IndexOfSwitch(given, "DEBUG") >= 0;
        const qsizetype at = IndexOfSwitch(given, "PROFILER");
        // value() gives an empty string past the end, so PROFILER as the last switch counts.
        // Followed by another module's file name, it leaves the profiler off here.
        const QString module = given.value(at + 1);
        profiler = at >= 0 && (module.isEmpty() || SameText(module, kModuleFileName));
    }
};

CommandLine& TheCommandLine()
{
    static CommandLine commandLine;
    return commandLine;
}

QString TempFolder(const QString& name)
{
    // cleanPath takes away doubled and closing slashes, so exactly one is added at the end, even
    // for an empty name.
    const QString folder = QDir::cleanPath(HomePath("Temp/" + name));
    MakePrivateFolder(folder);
    return folder + u'/';
}

QString ProcessFolder(const QString& kind, const QString& subFolder)
{
    // The process number keeps two running copies apart: process 4711 with sub-folder "x" gets
    // "VyraWeb/4711/x/" under Temp.
    return TempFolder(QString("%1/%2/").arg(kind).arg(QCoreApplication::applicationPid()) + subFolder);
}

} // namespace

bool FindParamSwitch(const QString& name)
{
    return IndexOfSwitch(TheCommandLine().arguments.Get(), name) >= 0;
}

void SetCommandLine(const QStringList& arguments)
{
    TheCommandLine().Set(arguments);
}

bool IsDebugMode()
{
    return debugFlag || TheCommandLine().debug;
}

void SetDebugMode(bool on)
{
    debugFlag = on;
}

bool IsProfilerMode()
{
    return TheCommandLine().profiler;
}

QString GetTempDir()
{
    // The system's temporary folder is every user's, and exports have names that can be guessed.
    return IsDesktopWebStyle() ? GetWebTempDir() : TempFolder({});
}

QString GetWebTempDir(const QString& subFolder)
{
    return ProcessFolder("VyraWeb", subFolder);
}

QString GetAppDataTempDir(const QString& subFolder)
{
    return ProcessFolder("KovrelApp", subFolder);
}

QString GetSpecialFolder(QStandardPaths::StandardLocation folder)
{
    return QStandardPaths::writableLocation(folder);
}

QString GetModuleFileNameStr()
{
    // The module lies beside the library that holds this code.
    Dl_info library{};
    // The address only has to lie inside this library, and debugFlag does; dladdr then names the
    // file it was loaded from.
    dladdr(&debugFlag, &library);
    return QDir::cleanPath(QFileInfo(QFile::decodeName(library.dli_fname)).dir().absoluteFilePath(kModuleFileName));
}

QString GetComputerNameStr()
{
    return QSysInfo::machineHostName();
}

QString TypeLibPath(const QString& fileName)
{
    // Nothing is put between the parts, so KokDizin must bring its own closing slash.
    return Session().GetInstallation().KokDizin + "KovTLB/" + fileName;
}

QString GetProductLine5Key()
{
    return Installation::Read(ptUserDefined, {}).ProductLineKey;
}

qint64 GetProcessMemoryUsage()
{
    // The second field of statm counts resident pages: 2,500 pages of 4,096 bytes make 10,240,000.
    // An unreadable field counts as 0.
    const qint64 residentPages = ReadFileBytes("/proc/self/statm").split(' ').value(1).toLongLong();
    return residentPages * sysconf(_SC_PAGESIZE);
}

int GetEffectiveProductNumber(int productNumber, bool force)
{
    constexpr int kFirstFixedNumber = 256;
    constexpr int kWebProduct = 6120;
    // Comes before `force`, so neither the flag nor a number from 256 up can be overridden by it:
    // forced, 5 becomes 6120 but 300 stays.
    if (keepProductNumbers || productNumber >= kFirstFixedNumber)
        return productNumber;
    return force || IsDesktopWebStyle() ? kWebProduct : productNumber;
}

void KeepProductNumbers(bool keep)
{
    keepProductNumbers = keep;
}

bool EntegrasyonAktifMi()
{
    // HasSession comes first so that Session() is not called without one; the two functions below
    // rely on the same order.
    return HasSession() && Session().EntegreFisKoruma;
}

bool EntegrasyonCevrimIciMi()
{
    return HasSession() && Session().EntegrasyonSecenegi;
}

bool EntegrasyonVarsayilani()
{
    return HasSession() && Session().EntegrasyonVarsayilani;
}

QString BuildSessionVudKey()
{
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    return ProtectText((HasSession() ? Session().GetApplicationId() : AsciiUpper(program)) + "OTURUMKAYD");
}

QString GetTrustedKey(const QString& product)
{
    return VyraEncrypt(QStringList{product, Today().toString("yyyyMMdd"), RandomAlnum(16)}.join(u'|'));
}

double GetCallerIdentifier(quint32 moduleHandle)
{
    // A double holds each result exactly, as 32 bits and a half fit its precision; handle 10 gives
    // 27.
    return moduleHandle * 1.5 + 12;
}

} // namespace tavelmor
