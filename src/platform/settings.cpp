#include "platform/settings.h"

#include "platform/errors.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>

#include <mutex>

namespace tavelmor {

namespace msg {
constexpr Message AyarDosyasiOkunamiyor{14822};
constexpr Message AyarDosyasiYazilamiyor{14823};
constexpr Message AyarDosyasiHerkeseAcik{14824};
constexpr Message KlasorIzinleri{14825};
} // namespace msg
namespace {

constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner;

[[noreturn]] void RaiseUnusable(const QString& path, Message problem)
{
    throw EFileError(problem.Format(path));
}

/// Qt caches what it could read of a broken file and reports the fault only once. The next writer would then replace
/// the file by that part, so a file counts as broken until it has been changed.
bool IsKnownAsBroken(const QFileInfo& file, bool foundBroken)
{
    static std::mutex mutex;
    static QHash<QString, QDateTime> broken;
    const std::lock_guard lock(mutex);
    if (foundBroken)
        broken[file.filePath()] = file.lastModified();
    return broken.contains(file.filePath()) && broken[file.filePath()] == file.lastModified();
}

class IniFile : public QSettings {
public:
    explicit IniFile(const QString& path) : QSettings(path, QSettings::IniFormat)
    {
        const QFileInfo file(path);
        allKeys(); // Sections are parsed on demand, and a broken one shows in the status only then.
        if (IsKnownAsBroken(file, status() == FormatError) || status() != NoError ||
            (file.exists() && !(file.isFile() && file.isReadable())))
            RaiseUnusable(path, msg::AyarDosyasiOkunamiyor);
    }

    void Save()
    {
        // QSettings keeps the permissions of a file that exists, so the file is made before it holds anything.
        if (QFile file(fileName()); !file.exists())
            file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnly);
        sync();
        if (status() != NoError)
            RaiseUnusable(fileName(), msg::AyarDosyasiYazilamiyor);
    }
};

} // namespace

QString HomeFolder()
{
    QString folder = qEnvironmentVariable("TAVELMOR_HOME");
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/tavelmor";
    if (!QFileInfo(folder).isDir())
        MakePrivateFolder(folder);
    return QDir(folder).absolutePath();
}

QString HomePath(const QString& relativePath)
{
    return HomeFolder() + u'/' + relativePath;
}

void MakePrivateFolder(const QString& path)
{
    if (!QDir().mkpath(path) || !QFile::setPermissions(path, kOwnerOnly | QFile::ExeOwner))
        throw EFileError(msg::KlasorIzinleri.Format(path));
}

void WritePrivateFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(kOwnerOnly) || file.write(bytes) != bytes.size() ||
        !file.commit())
        RaiseUnwritable(path, file.errorString());
}

Settings Settings::User()
{
    return Settings(HomePath("settings.ini"));
}

Settings Settings::Secrets()
{
    // Written by hand or copied from another station, the file is usually open to the group or everybody. Whoever
    // may write it may also change the server that the passwords go to.
    constexpr QFile::Permissions kTooOpen =
        QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    const QString path = HomePath("secrets.ini");
    if ((QFile::permissions(path) & kTooOpen) && !QFile::setPermissions(path, kOwnerOnly))
        RaiseUnusable(path, msg::AyarDosyasiHerkeseAcik);
    return Settings(path);
}

Settings::Settings(QString path) : path_(std::move(path)) {}

bool Settings::Contains(const QString& key) const
{
    return IniFile(path_).contains(key);
}

Variant Settings::Read(const QString& key, const Variant& fallback) const
{
    const QVariant stored = IniFile(path_).value(key);
    if (!stored.isValid())
        return fallback;
    if (stored.typeId() == QMetaType::QByteArray)
        return stored.toByteArray();
    // A value written by hand, with a comma and no quotes, is read as a list.
    return stored.typeId() == QMetaType::QStringList ? stored.toStringList().join(u',') : stored.toString();
}

Variant Settings::ReadOrCreate(const QString& key, const std::function<Variant()>& make) const
{
    if (!Contains(key)) {
        QLockFile lock(path_ + ".create");
        if (!lock.lock())
            RaiseUnusable(path_, msg::AyarDosyasiYazilamiyor);
        if (!Contains(key))
            Write(key, make());
    }
    return Read(key);
}

void Settings::Write(const QString& key, const Variant& value) const
{
    Write({{key, value}});
}

void Settings::Write(const QList<std::pair<QString, Variant>>& values) const
{
    IniFile file(path_);
    for (const auto& [key, value] : values) {
        if (value.GetType() == Variant::Type::Bytes)
            file.setValue(key, value.AsBytes());
        else
            file.setValue(key, value.AsInvariantString());
    }
    file.Save();
}

void Settings::Remove(const QString& key) const
{
    IniFile file(path_);
    file.remove(key);
    file.Save();
}

QStringList Settings::Keys(const QString& section) const
{
    IniFile file(path_);
    file.beginGroup(section);
    return file.childKeys();
}

QStringList Settings::Sections(const QString& section) const
{
    IniFile file(path_);
    file.beginGroup(section);
    return file.childGroups();
}

} // namespace tavelmor
