#pragma once

#include <QList>
#include <QString>

#include <functional>

namespace tavelmor {

class DbRow;

/// A program that users have defined on the suite's platform for that (KDI).
struct UserProgram {
    int number = 0;
    bool typeFlag = false; ///< Its NESNETIPI is not "E".
    QString objectCode;
    QString caption;
    QString group;
    int modul = 0;
    int spare = 0;
};

/// The login's connection to that platform, and the programs it offers: `Session().Owned<TKDIPrgObj>()`.
class TKDIPrgObj {
public:
    /// Fills the object from a row of KDIBAGLANTI; without one it is left empty.
    void Load(const DbRow& connection, const std::function<QString(const QString&)>& decodePassword);
    /// Empty for an unknown program.
    QString ProgramName(int number) const;

    bool SharedConnection = false; ///< All users log in to the platform as `User`.
    QString Company;
    QString User;
    QString Password;
    QList<UserProgram> Programs;
};

/// Whether the platform is installed and switched on; with `needPrograms`, whether it also offers one.
bool CheckKDI(bool needPrograms = false);

/// The stored form of a platform password: "#KDI#" and the scrambled text. A blank one stays as it is.
QString EncodeKDIPassword(const QString& password, int seed = 0);
/// A text without the mark is taken as it is, unless `decodeUnmarked`.
QString DecodeKDIPassword(const QString& stored, int seed = 0, bool decodeUnmarked = false);

} // namespace tavelmor
