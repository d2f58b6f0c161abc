#pragma once

#include "platform/variant.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace tavelmor {

/// The user's data folder: `TAVELMOR_HOME`, or else `tavelmor` under the XDG data home. Made, private, on first use.
QString HomeFolder();
/// A path under `HomeFolder`.
QString HomePath(const QString& relativePath);
/// Makes the folder, and its parents, and leaves it open to its owner alone (0700).
void MakePrivateFolder(const QString& path);
/// Writes a file, whole or not at all, that nobody but its owner can read at any moment (0600).
void WritePrivateFile(const QString& path, const QByteArray& bytes);

/// An INI file of this user's settings, readable by its owner alone. Keys are "Section/Name". Safe across threads
/// and processes; a file that cannot be read or written raises `EFileError`.
class Settings {
public:
    /// settings.ini in the home folder: preferences, window state, addresses of servers.
    static Settings User();
    /// secrets.ini in the home folder: the installation's keys, and stored passwords.
    static Settings Secrets();
    explicit Settings(QString path);

    const QString& Path() const { return path_; }
    bool Contains(const QString& key) const;
    /// The stored text (or bytes), to be converted with an `As` function; `fallback` when there is none.
    Variant Read(const QString& key, const Variant& fallback = {}) const;
    /// The stored value; when there is none, `make`'s is stored first. Racing processes all get the same one.
    Variant ReadOrCreate(const QString& key, const std::function<Variant()>& make) const;
    void Write(const QString& key, const Variant& value) const;
    /// Several values in one rewrite of the file, which a `Write` of each would rewrite, and wait for the disk, once
    /// for each.
    void Write(const QList<std::pair<QString, Variant>>& values) const;
    /// Removes a key, or a section with all under it.
    void Remove(const QString& key) const;
    /// The names of the values directly in a section.
    QStringList Keys(const QString& section) const;
    /// The names of the sections directly in a section.
    QStringList Sections(const QString& section = {}) const;

private:
    QString path_;
};

} // namespace tavelmor
