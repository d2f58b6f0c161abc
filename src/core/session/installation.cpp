/*
 * Gathers one product line's data from the user settings, the command line, the environment and
 * the machine. The settings group is set first, because `ReadProductLine` builds its setting names
 * from it. Arguments can replace the database fields and the two folders, but not the password.
 * The key file comes last, since its path depends on the root folder.
 */
#include "core/session/installation.h"

#include "core/session/company_parameters.h"
#include "platform/settings.h"
#include "platform/turkish_text.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>

namespace tavelmor {
namespace {

/// The section of the settings file that all product lines share.
const QString commonSection = "Kurulum";
constexpr int nameLength = 51;
/// A key is stored as a length byte and 38 characters.
constexpr int keyWidth = 39;

/// "Name=value" and bare switches, by their upper-case names, without a leading "/" or "-".
QHash<QString, QString> ParseArguments(const QStringList& arguments)
{
    // An argument given twice keeps its last value.
    QHash<QString, QString> values;
    for (const QString& argument : arguments) {
        QString text = argument.trimmed();
        while (text.startsWith(u'/') || text.startsWith(u'-'))
            text.remove(0, 1);
        // Only the first "=" separates: "--Name=a=b" gives "NAME" with the value "a=b". A bare
        // switch gets an empty value, so test for it with `contains`.
        values.insert(AsciiUpper(text.section(u'=', 0, 0)), text.section(u'=', 1));
    }
    return values;
}

QString AsFolder(const QString& path, const QString& fallback)
{
    // "/opt/app" becomes "/opt/app/"; a path that already ends in a slash stays as it is.
    const QString folder = path.isEmpty() ? fallback : path;
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

QString SystemUserName()
{
    passwd entry{};
    passwd* found = nullptr;
    std::array<char, 4096> buffer{};
    getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found);
    // `pw_name` points into `buffer`, so it is copied before the function returns. `found` stays
    // null when the account has no entry or the lookup fails.
    return found ? QString::fromLocal8Bit(found->pw_name) : qEnvironmentVariable("USER");
}

/// A file whose last entry is empty is no key file.
std::array<QString, 10> ReadKeyFile(const QString& path)
{
    std::array<QString, 10> keys;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return keys;
    for (QString& key : keys) {
        const QByteArray entry = file.read(keyWidth);
        // The length is read as unsigned, since a byte above 127 could otherwise turn negative. A
        // length of 5 takes bytes 1 to 5. Past the end of the file the entry is empty, and so is
        // its key.
        if (!entry.isEmpty())
            key = DecodeWindows1254(entry.mid(1, static_cast<quint8>(entry[0]))).trimmed();
    }
    return keys.back().isEmpty() ? decltype(keys)() : keys;
}

/// `overrides` name the database to work on; everything else about the product line is its settings' alone.
void ReadProductLine(Installation& installation, const QHash<QString, QString>& overrides)
{
    const auto setting = [&](const QString& name) {
        return Settings::User().Read(installation.ProductLineKey + '/' + name);
    };
    const auto database = [&](const QString& name) -> Variant {
        // An argument counts even when its value is empty, and then blanks the stored setting.
        if (const auto given = overrides.find(AsciiUpper(name)); given != overrides.end())
            return *given;
        return setting(name);
    };
    installation.Sirket = database("VeriTabaniAdi").AsString();
    installation.Connection = {
        .type = DataBaseTypeFromName(database("VeriTabaniTipi").AsString()),
        .host = database("VeriTabaniSunucusu").AsString(),
        .port = database("VeriTabaniPortu").AsInteger(),
        .database = database("AnaVeriTabani").AsString(),
        .user = database("VeriTabaniKullanicisi").AsString(),
        // Never from the command line, which every user of the machine can read.
        .password = Settings::Secrets().Read(installation.ProductLineKey + "/VeriTabaniSifresi").AsString(),
    };
    installation.KarakterCevir = setting("VeriTabaniKarakterCevir").AsBool();
    // Needs `RightToLeft` to be set already; right-to-left work overrides the stored language.
    installation.DilNo = installation.RightToLeft ? int{cultureFarsi} : setting("DilNumarasi").AsInteger();
    installation.KulturNo = setting("CalismaKulturNumarasi").AsInteger();
    installation.DBDateFormat = setting("VeriTabaniTarihFormati").AsString();
    // The added point guarantees a first character: "," gives ",." and so a comma, while an empty
    // setting gives the point.
    installation.SayiAyirac = (setting("VeriTabaniSayiFormati").AsString() + u'.').front();
    installation.ProgramDizini = setting("ProgramDizini").AsString();
}

} // namespace

Installation Installation::Read(int urunTipi, const QStringList& arguments)
{
    // The product type is the index: 1 gives "Demirbas", and 6 lies outside the list and gives an
    // empty group.
    static const QStringList lines = {"Ticari", "Demirbas", "Personel", "Isletme", "Yedek", "KDI"};
    const QHash<QString, QString> given = ParseArguments(arguments);
    const Settings settings = Settings::User();

    Installation installation;
    installation.ProductLineKey = lines.value(urunTipi);
    installation.FormInfoDizini = installation.ProductLineKey + "/FormInfo";
    installation.Debug = given.contains("DEBUG");
    installation.RightToLeft = given.contains("RIGHTTOLEFT") || settings.Read(commonSection + "/RightToLeft").AsBool();
    installation.BilgisayarAdi = QSysInfo::machineHostName().left(nameLength).trimmed();
    installation.SystemUser = SystemUserName().left(nameLength).trimmed();
    installation.TerminalServer =
        qEnvironmentVariableIsSet("SSH_CONNECTION") || qEnvironmentVariableIsSet("XRDP_SESSION");

    // With PAKET=1, reading type 0 ignores the database arguments. DEBUG, RIGHTTOLEFT and the
    // folders are taken from `given` directly and apply regardless.
    const bool forThisLine = !given.contains("PAKET") || given["PAKET"] == QString::number(urunTipi);
    ReadProductLine(installation, forThisLine ? given : QHash<QString, QString>());

    // The link leads to the running executable, so the fallback folder doesn't depend on the
    // working directory.
    const QString programFolder = QFileInfo(QFile::symLinkTarget("/proc/self/exe")).path();
    // The argument goes before the setting; if the one chosen is empty, the executable's folder is
    // used.
    installation.ProgramDizini = AsFolder(given.value("PROGRAMDIZINI", installation.ProgramDizini), programFolder);
    installation.KokDizin =
        AsFolder(given.value("KOKDIZIN", settings.Read(commonSection + "/KokDizin").AsString()), HomeFolder());
    // Needs `KokDizin`, from which `AnahtarDizini` builds its path.
    installation.DBKeys = ReadKeyFile(installation.AnahtarDizini() + "DBSecur.Key");
    return installation;
}

QString Installation::OrtakDizin() const
{
    return KokDizin + "Ortak/";
}

QString Installation::YardimDizini() const
{
    return KokDizin + "Yardim/";
}

QString Installation::DilDizini() const
{
    return KokDizin + "Diller/";
}

QString Installation::DokumanDizini() const
{
    return KokDizin + "ArkVessa/";
}

QString Installation::AnahtarDizini() const
{
    return KokDizin + "VTGuvenlik/";
}

} // namespace tavelmor
