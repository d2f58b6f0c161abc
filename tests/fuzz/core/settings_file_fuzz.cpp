// The settings files of a user's data folder as the program reads them when it starts: settings.ini, written by hand
// or copied from another station, secrets.ini beside it, and the installation's key file; and the settings that the
// command line gives. An input is the three files and the lines of the command line, separated by a zero byte. The
// installation is read from them as a program of each product line reads it; then a setting is written, as a window
// writes its layout. A file that cannot be read is refused in words; a write keeps every value that could be read
// before it, and the value written reads back.

#include "core/session/installation.h"
#include "platform/errors.h"
#include "platform/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <unistd.h>

using namespace tavelmor;

namespace {

void Put(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

[[noreturn]] void Fault(const QString& what)
{
    std::fprintf(stderr, "%s\n", qPrintable(what));
    std::abort();
}

/// Every value that the file gives, by its key.
QHash<QString, QString> Values(const Settings& settings)
{
    QHash<QString, QString> values;
    for (const QString& key : QSettings(settings.Path(), QSettings::IniFormat).allKeys())
        values[key] = settings.Read(key).AsString();
    return values;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A home of its own for each input: Qt keeps what it read of a file by its name and time, which a file written
    // again within the same moment would keep.
    static int inputs = 0;
    const QString home = QDir::temp().filePath(QString("settings-fuzz-%1-%2").arg(getpid()).arg(++inputs));
    qputenv("TAVELMOR_HOME", home.toUtf8());
    const QList<QByteArray> files = QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)).split('\0');
    Put(HomePath("settings.ini"), files.value(0));
    Put(HomePath("secrets.ini"), files.value(1));
    Put(HomePath("VTGuvenlik/DBSecur.Key"), files.value(2));

    const QStringList arguments = QString::fromUtf8(files.value(3)).split(u'\n', Qt::SkipEmptyParts);
    for (int productLine = 0; productLine < 7; ++productLine) {
        try {
            (void)Installation::Read(productLine, arguments);
        } catch (const Exception&) {
        }
    }
    try {
        const Settings settings = Settings::User();
        const QHash<QString, QString> before = Values(settings);
        const QString key = "FormInfo/TFrmFuzz/Yerlesim";
        settings.Write(key, "şube;1;2");
        if (settings.Read(key).AsString() != "şube;1;2")
            Fault("The value written reads back as " + settings.Read(key).AsString());
        const QHash<QString, QString> after = Values(settings);
        for (auto value = before.begin(); value != before.end(); ++value) {
            if (value.key() != key && after.value(value.key()) != value.value())
                Fault(QString("Writing a setting changed %1 from \"%2\" to \"%3\"")
                          .arg(value.key(), value.value(), after.value(value.key())));
        }
    } catch (const Exception&) {
    }
    QDir(home).removeRecursively();
    return 0;
}
