#include "core/session/user_programs.h"

#include "core/db/spare_columns.h"
#include "core/db/sql.h"
#include "core/lib/cipher.h"
#include "core/lib/sql_text.h"
#include "core/session/session.h"
#include "platform/settings.h"
#include "platform/turkish_text.h"
#include "platform/whole_characters.h"

namespace tavelmor {
namespace {

constexpr QStringView passwordMark = u"#KDI#";
constexpr int textLength = 50;
constexpr int objectCodeLength = 8;

} // namespace

void TKDIPrgObj::Load(const DbRow& connection, const std::function<QString(const QString&)>& decodePassword)
{
    *this = {};
    if (!connection)
        return;

    Company = connection["KDISIRKETADI"].AsString().left(textLength);
    SharedConnection = connection["ORTAKBAG"].AsInteger() == 1;
    Variant storedPassword;
    if (SharedConnection) {
        User = connection["KDIKULADI"].AsString();
        SifreKaristir(User, Scramble::Restore);
        storedPassword = connection["KDIKULSIFRE"];
    } else {
        User = Session().GetKullaniciAdi();
        storedPassword =
            SelectValue("SELECT SIFRE FROM TBLKULLANP WHERE KULLANICI_NO = :no AND" + Session().WhereXValue(),
                        {{"no", Session().GetKullaniciNo()}});
    }
    User.truncate(textLength);
    Password = decodePassword(storedPassword.AsString()).left(textLength);

    for (const DbRow& row : Select("SELECT * FROM " + GetDBTableName("KOVREL", "KDINESNELERI") +
                                       " WHERE PAKETNO = :paket AND KDISIRKET = :sirket ORDER BY PROGNO",
                                   {{"paket", Session().GetKDIPaketNo()}, {"sirket", Company}})) {
        Programs << UserProgram{
            .number = row["PROGNO"].AsInteger(),
            .typeFlag = !SameText(row["NESNETIPI"].AsString(), "E"),
            .objectCode = row["NESNEKOD"].AsString().left(objectCodeLength),
            .caption = FirstCharacters(row["BASLIK"].AsString(), textLength),
            .group = FirstCharacters(row["GRUPADI"].AsString(), textLength),
            .modul = row["KULLANILACAKMODNO"].AsInteger(),
            .spare = row[spare::kdinesneleri::EkNumara].AsInteger(),
        };
    }
}

QString TKDIPrgObj::ProgramName(int number) const
{
    for (const UserProgram& program : Programs) {
        if (program.number == number)
            return program.caption;
    }
    return {};
}

bool CheckKDI(bool needPrograms)
{
    TBasisClass& session = Session();
    return session.KDIAktif && session.OnayliVer >= TOnayliVer{3, 0, 10} &&
           Settings::User().Sections().contains("KDI") &&
           (!needPrograms || !session.Owned<TKDIPrgObj>().Programs.isEmpty());
}

QString EncodeKDIPassword(const QString& password, int seed)
{
    return password.trimmed().isEmpty() ? password
                                        : passwordMark.toString() + ScrambleText(password, Scramble::Protect, seed);
}

QString DecodeKDIPassword(const QString& stored, int seed, bool decodeUnmarked)
{
    if (stored.startsWith(passwordMark))
        return ScrambleText(stored.mid(passwordMark.size()), Scramble::Restore, seed);
    return decodeUnmarked && !stored.trimmed().isEmpty() ? ScrambleText(stored, Scramble::Restore, seed) : stored;
}

} // namespace tavelmor
