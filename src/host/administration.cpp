/*
 * Manages the companies, branches, users, passwords, rights and date locks of a database through
 * SQL on one connection. Work inside a company starts with InCompany, which checks that the
 * company is registered and makes it current in a transaction before the statement runs. Some
 * methods then use connection_ directly and rely on an InCompany call made earlier in the same
 * transaction. Founding a company is a chain from Found through AddCompany and RegisterCompany to
 * the branch and user methods, where each step needs rows written by the one before.
 */
#include "host/administration.h"

#include "core/db/spare_columns.h"
#include "core/lib/login_password.h"
#include "host/database/schema.h"
#include "platform/turkish_text.h"
#include "platform/whole_characters.h"

#include <QDir>
#include <QMap>
#include <QRegularExpression>

#include <array>

namespace tavelmor {
namespace {

// The largest value of a smallint, the type to which the statements below cast branch codes.
constexpr int highestCode = 32767;
constexpr int longestUserName = 50;
constexpr int longestTitle = 255;

QString Number(int value)
{
    return QString::number(value);
}

// The tables keep yes and no as letters, and the queries here compare with 'E'.
QString Flag(bool value)
{
    return value ? "E" : "H";
}

QString DateValue(QDate date)
{
    return date.isValid() ? date.toString(Qt::ISODate) : QString();
}

QString TitleOr(const QString& title, const QString& fallback)
{
    return title.trimmed().isEmpty() ? fallback : FirstCharacters(title.trimmed(), longestTitle);
}

void CheckCompany(const Company& company)
{
    // A letter and up to 29 more characters make at most 30. The lookahead refuses every name that
    // begins with PG_, a prefix PostgreSQL keeps for its own schemas, but the three names in
    // brackets only as a whole: KOVREL is refused, KOVREL2 passes. The name is put in upper case
    // first, so ornek2025 is accepted.
    static const QRegularExpression allowed(R"(\A(?!PG_|(KOVREL|PUBLIC|INFORMATION_SCHEMA)\z)[A-Z][A-Z0-9_]{0,29}\z)");
    if (!allowed.match(AsciiUpper(company.name)).hasMatch())
        throw HostError(QString("\"%1\" şirket kodu olamaz. Harfle başlayan, Türkçe karakter ve boşluk içermeyen, "
                                "en çok 30 karakterlik başka bir kod yazın (örneğin ORNEK2025).")
                            .arg(company.name));
    if (company.year < earliestYear || company.year > latestYear)
        throw HostError(QString("Çalışma yılı %1 ile %2 arasında olmalıdır.").arg(earliestYear).arg(latestYear));
}

HostError WrongPassword()
{
    return HostError("Kullanıcı adı ya da şifre yanlış. Yeniden yazın; şifrenizi unuttuysanız yöneticinize başvurun.");
}

/// A user belongs to one branch: the right name and password at another branch are refused too, and the branch is
/// named, which tells nobody whether the user is there.
HostError WrongPassword(int branch)
{
    return HostError(QString("%1 kodlu şubede kullanıcı adı ya da şifre yanlış. Şubeyi de denetleyip yeniden yazın; "
                             "şifrenizi unuttuysanız yöneticinize başvurun.")
                         .arg(branch));
}

} // namespace

QList<Company> Administration::Companies()
{
    QList<Company> companies;
    for (const QStringList& row :
         connection_.Execute("SELECT SIRKET, UNVAN, SIRKETYILI FROM kovrel.SIRKETLER30 ORDER BY SIRKET"))
        companies << Company{row[0], row[1], row[2].toInt()};
    return companies;
}

QList<Branch> Administration::Branches(const QString& company)
{
    QList<Branch> branches;
    // Inactive branches and negative codes are left out. RequireBranch chooses from this list, so
    // user lookups at such a branch are refused as well.
    for (const QStringList& row : InCompany(company, R"(SELECT SUBE_KODU, UNVAN, ISLETME_KODU FROM TBLSUBELER
                                                        WHERE SUBE_KODU >= 0 AND AKTIF = 'E' ORDER BY SUBE_KODU)"))
        branches << Branch{row[0].toInt(), row[1], row[2].toInt()};
    return branches;
}

QList<int> Administration::Programs()
{
    QList<int> programs;
    for (const QStringList& row : connection_.Execute("SELECT PROGRAM_NO FROM kovrel.PROGRAM WHERE MODUL_NO = 12"))
        programs << row[0].toInt();
    return programs;
}

bool Administration::HasCompany(const QString& company)
{
    // RegisterCompany stores the name in upper case, so the same conversion here finds it however
    // it was typed.
    return !connection_.Value("SELECT 1 FROM kovrel.SIRKETLER30 WHERE SIRKET = $1", {AsciiUpper(company)}).isNull();
}

bool Administration::HasUser(const UserKey& user)
{
    // False means that the branch has no such user. An unknown company or branch raises instead,
    // from within UserColumn.
    return !UserColumn(user, "KULLANICI_NO").isNull();
}

bool Administration::HasPassword(const QString& company, const QString& user)
{
    return !InCompany(company,
                      "SELECT 1 FROM TBLKULLANP WHERE upper(KULLANICI_ISIM) = upper($1) AND SIFRE_HASH IS NOT NULL",
                      {user.trimmed()})
                .isEmpty();
}

bool Administration::IsAdministrator(const UserKey& user)
{
    return UserColumn(user, "ADMINMI") == "E";
}

void Administration::CheckNewCompany(const Company& company)
{
    CheckCompany(company);
    if (HasCompany(company.name))
        throw HostError(QString("%1 kodlu bir şirket zaten var. Başka bir kod seçin.").arg(AsciiUpper(company.name)));
}

void Administration::Found(const NewCompany& request)
{
    // SetPassword needs the administrator whom AddCompany creates, so it comes second. The outer
    // transaction joins the steps: an empty password or a failing sample file also undoes the new
    // schema and the registration.
    connection_.InTransaction([&] {
        AddCompany(request.company, request.administrator);
        SetPassword({request.company.name, headOfficeBranch, request.administrator}, request.password);
        if (request.sampleBooks)
            AddSampleBooks(request.company.name);
    });
}

void Administration::AddCompany(const Company& company, const QString& administrator)
{
    // The check comes before any schema is made. RegisterCompany has no check of its own, so
    // whoever calls it directly needs a valid, unused name.
    CheckNewCompany(company);
    connection_.InTransaction([&] {
        Schema().AddCompany(connection_, company.name);
        RegisterCompany(company, administrator);
    });
}

void Administration::RegisterCompany(const Company& company, const QString& administrator)
{
    const QString name = AsciiUpper(company.name);
    const QString title = TitleOr(company.title, name);
    connection_.InTransaction([&] {
        // This row must come first, because InCompany refuses a company that is not in
        // SIRKETLER30, and the calls below go through it.
        connection_.Execute("INSERT INTO kovrel.SIRKETLER30 (SIRKET, UNVAN, SIRKETYILI) VALUES ($1, $2, $3)",
                            {name, title, Number(company.year)});
        // With only a title given, the branch takes the defaults: code 0 in unit 1. It has to
        // exist before AddUser, which looks the branch up, and the user has to exist before
        // SetAdministrator.
        AddBranch(name, {.title = title});
        AddUser({name, headOfficeBranch, administrator});
        SetAdministrator({name, headOfficeBranch, administrator}, true);
    });
}

void Administration::AddSampleBooks(const QString& company)
{
    connection_.InTransaction([&] {
        // The last argument of set_config, true, limits each setting to the current transaction,
        // so the files must run within the same one. The year comes from the company's row, which
        // therefore has to be registered already.
        InCompany(company, R"(SELECT set_config('tavelmor.year', SIRKETYILI::text, true),
                                     set_config('KOVCONTEXT.V$ISLETME_KODU', $2, true),
                                     set_config('KOVCONTEXT.V$SUBE_KODU', $3, true),
                                     set_config('KOVCONTEXT.V$MERKEZMI', '1', true),
                                     set_config('KOVCONTEXT.V$HOLDINGMI', '0', true),
                                     set_config('KOVCONTEXT.V$TAVKULTIPI', '0', true),
                                     set_config('KOVCONTEXT.V$KOVUSERID', '1', true)
                              FROM SIRKETLER30 WHERE SIRKET = $1)",
                  {AsciiUpper(company), Number(firstBusinessUnit), Number(headOfficeBranch)});
        // Files run in the order of their names, so a file that needs rows of another must sort
        // after it.
        for (const QFileInfo& file : QDir(":/host/sample").entryInfoList({"*.sql"}, QDir::Files, QDir::Name))
            RunSqlFile(connection_, "host/sample/" + file.fileName(), ReadTextFile(file.filePath()));
    });
}

void Administration::AddBranch(const QString& company, const Branch& branch)
{
    if (branch.code < 0 || branch.code > highestCode || branch.unit < 0 || branch.unit > highestCode)
        throw HostError(QString("Şube ve işletme kodları 0 ile %1 arasında olmalıdır.").arg(highestCode));

    const QString code = Number(branch.code);
    const QString unit = Number(branch.unit);
    const QString title = TitleOr(branch.title, "Şube " + code);
    connection_.InTransaction([&] {
        // An inactive branch also blocks its code, as the query does not look at AKTIF. The call
        // has a second use: it makes the company current for the direct statements that follow.
        if (!InCompany(company, "SELECT 1 FROM TBLSUBELER WHERE SUBE_KODU = $1", {code}).isEmpty())
            throw HostError(QString("%1 kodlu bir şube zaten var. Başka bir kod seçin.").arg(code));
        // RETURNING yields a row only if the insert took place, so a null value means that the
        // unit was there before. The first branch of unit 5 thus gets MERKEZMI 'E', the second
        // 'H'.
        const bool newUnit = !connection_
                                  .Value(R"(INSERT INTO TBLISLETMELER (ISLETME_KODU, ADI) VALUES ($1, $2)
                                                   ON CONFLICT DO NOTHING RETURNING 1)",
                                         {unit, title})
                                  .isNull();
        connection_.Execute("INSERT INTO TBLSUBELER (SUBE_KODU, ISLETME_KODU, UNVAN, MERKEZMI) VALUES ($1, $2, $3, $4)",
                            {code, unit, title, Flag(newUnit)});
        connection_.Execute("INSERT INTO TBLPARAM (SUBE_KODU) VALUES ($1) ON CONFLICT DO NOTHING", {code});
        // Administrators are copied from the head office only, with their number and password
        // hash, so they are the same persons in the new branch. An administrator of some other
        // branch alone is not carried over.
        connection_.Execute(
            R"(INSERT INTO TBLKULLANP (SUBE_KODU, KULLANICI_NO, KULLANICI_ISIM, ISIM_SOYAD, ADMINMI, SIFRE_HASH)
               SELECT $1::smallint, KULLANICI_NO, KULLANICI_ISIM, ISIM_SOYAD, ADMINMI, SIFRE_HASH
               FROM TBLKULLANP WHERE SUBE_KODU = $2 AND ADMINMI = 'E' AND KULLANICI_NO > 0)",
            {code, Number(headOfficeBranch)});
    });
}

void Administration::AddUser(const UserKey& user)
{
    const QString name = user.name.trimmed();
    if (name.isEmpty() || name.size() > longestUserName)
        throw HostError(QString("En çok %1 karakterlik bir kullanıcı adı yazın.").arg(longestUserName));

    connection_.InTransaction([&] {
        // This lock lets others read but not write until the transaction ends. Without it two
        // calls could both pass the check for the name, or both take the same next number.
        InCompany(user.company, "LOCK TABLE TBLKULLANP IN EXCLUSIVE MODE");
        if (HasUser(user))
            throw HostError(QString("%1 adlı bir kullanıcı bu şubede zaten var.").arg(name));
        // An aggregate without GROUP BY gives one row even when nothing matches, so there is
        // always a row to insert. A name known in another branch under number 7 keeps 7, its
        // spelling and its hash. A new name gets the highest number plus one, 13 after 12; in an
        // empty table greatest ignores the null and the result is 1.
        connection_.Execute(
            R"(INSERT INTO TBLKULLANP (SUBE_KODU, KULLANICI_NO, KULLANICI_ISIM, SIFRE_HASH)
               SELECT $1::smallint,
                      coalesce(min(KULLANICI_NO), (SELECT greatest(max(KULLANICI_NO), 0) + 1 FROM TBLKULLANP)),
                      coalesce(min(KULLANICI_ISIM), $2), min(SIFRE_HASH)
               FROM TBLKULLANP WHERE upper(KULLANICI_ISIM) = upper($2) AND KULLANICI_NO > 0)",
            {Number(user.branch), name});
    });
}

void Administration::SetAdministrator(const UserKey& user, bool administrator)
{
    connection_.InTransaction([&] {
        InCompany(user.company, "UPDATE TBLKULLANP SET ADMINMI = $3 WHERE SUBE_KODU = $1 AND KULLANICI_NO = $2",
                  {Number(user.branch), RequireUser(user), Flag(administrator)});
        // Asked after the update, so the query sees its effect, and the exception takes the update
        // back. An administrator in any branch of the company is enough to pass.
        if (connection_.Value("SELECT 1 FROM TBLKULLANP WHERE ADMINMI = 'E'").isNull())
            throw HostError("Şirketin son yöneticisi kaldırılamaz. Önce başka bir kullanıcıyı yönetici yapın.");
    });
}

void Administration::SetPassword(const UserKey& user, const QString& password)
{
    if (password.isEmpty())
        throw HostError("Şifre boş olamaz. Bir şifre yazın.");
    // The branch only helps to find the user's number. The update leaves it out on purpose of the
    // rule that one person has one password: the hash changes in every branch where that number
    // occurs.
    InCompany(user.company, "UPDATE TBLKULLANP SET SIFRE_HASH = $2 WHERE KULLANICI_NO = $1",
              {RequireUser(user), HashPassword(password)});
}

void Administration::Grant(const UserKey& user, int program, int rights)
{
    // The whole set is replaced, so a right missing from the mask is withdrawn. FIS_BASIM and
    // EXCEL_AKTARIM have no bit of their own and follow the query right: rightQuery | rightAdd
    // writes 'E' to SORGU, KAYIT and those two, and 'H' to DUZELTME and SILME.
    InCompany(user.company,
              R"(INSERT INTO TBLKULLANPROGP (SUBE_KODU, KULLANICI_NO, MODUL_NO, PROGRAM_NO, SORGU, KAYIT, DUZELTME,
                                             SILME, FIS_BASIM, EXCEL_AKTARIM)
                 VALUES ($1, $2, 12, $3, $4, $5, $6, $7, $4, $4)
                 ON CONFLICT (SUBE_KODU, KULLANICI_NO, MODUL_NO, PROGRAM_NO) DO UPDATE
                 SET SORGU = $4, KAYIT = $5, DUZELTME = $6, SILME = $7, FIS_BASIM = $4, EXCEL_AKTARIM = $4)",
              {Number(user.branch), RequireUser(user), Number(program), Flag(rights & rightQuery),
               Flag(rights & rightAdd), Flag(rights & rightChange), Flag(rights & rightDelete)});
}

void Administration::SetDateLock(const UserKey& user, const DateLock& lock, std::optional<int> program)
{
    // The order is that of $1 to $4 in both statements; the one for a program adds its number as
    // $5.
    QStringList values{Number(user.branch), RequireUser(user), DateValue(lock.start), DateValue(lock.end)};
    if (!program) {
        InCompany(user.company, R"(UPDATE TBLKULLANP SET TRH_KILIT_BAS = $3, TRH_KILIT_BIT = $4
                                   WHERE SUBE_KODU = $1 AND KULLANICI_NO = $2)",
                  values);
        return;
    }
    // Column names cannot be bound as parameters, so the constants are put into the text.
    // RETURNING shows whether a row was met: the lock lives in the row of rights, and without one
    // there is nothing to update.
    const TextRows changed =
        InCompany(user.company,
                  QString(R"(UPDATE TBLKULLANPROGP SET %1 = $3, %2 = $4
                                                        WHERE SUBE_KODU = $1 AND KULLANICI_NO = $2 AND MODUL_NO = 12
                                                          AND PROGRAM_NO = $5 RETURNING 1)")
                      .arg(spare::kullanprogp::TarihKilidiBaslangic, spare::kullanprogp::TarihKilidiBitis),
                  values << Number(*program));
    if (changed.isEmpty())
        throw HostError(QString("Önce kullanıcıya %1 numaralı programda yetki verin.").arg(*program));
}

void Administration::CheckPassword(const UserKey& user, const QString& password)
{
    // For an unknown name the hash is null and is still passed to the comparison, so both cases
    // end in the same error. An unknown branch raises earlier, with the list of branches.
    if (!PasswordMatches(password, UserColumn(user, "SIFRE_HASH")))
        throw WrongPassword(user.branch);
}

bool Administration::IsAdministratorOfAnyCompany(const QString& name, const QString& password)
{
    // `tried` notes that some company had a hash to compare, `known` that the password fitted a
    // user who is no administrator there. The search goes on after such a match, since a later
    // company may still give true. With `known` alone the answer is false; with neither it raises.
    bool tried = false;
    bool known = false;
    for (const Company& company : Companies()) {
        const UserKey user{company.name, headOfficeBranch, name};
        const QString hash = UserColumn(user, "SIFRE_HASH");
        if (hash.isEmpty())
            continue;
        tried = true;
        if (!PasswordMatches(password, hash))
            continue;
        if (IsAdministrator(user))
            return true;
        known = true;
    }
    // If no company had a hash for the name, one comparison is made all the same and its result
    // dropped.
    if (!tried)
        PasswordMatches(password, {});
    if (!known)
        throw WrongPassword();
    return false;
}

TextRows Administration::InCompany(const QString& company, const QString& sql, const QStringList& values)
{
    if (!HasCompany(company)) {
        QStringList names;
        for (const Company& known : Companies())
            names << known.name;
        throw HostError(QString("\"%1\" kodlu bir şirket yok. ").arg(company) +
                        (names.isEmpty() ? "Önce 'tavelmor init' ile bir şirket açın."
                                         : "Şunlardan birini seçin: " + names.join(", ") + '.'));
    }
    TextRows rows;
    connection_.InTransaction([&] {
        // This has to share a transaction with the statement. When a caller has opened one around
        // it, the company also stays current for the caller's next statements.
        UseCompanyInTransaction(connection_, company);
        rows = connection_.Execute(sql, values);
    });
    return rows;
}

void Administration::RequireBranch(const QString& company, int branch)
{
    QStringList codes;
    for (const Branch& known : Branches(company))
        codes << Number(known.code);
    if (!codes.contains(Number(branch)))
        throw HostError(
            QString("%1 kodlu bir şube yok. Şunlardan birini seçin: %2.").arg(branch).arg(codes.join(", ")));
}

QString Administration::UserColumn(const UserKey& user, const QString& column)
{
    RequireBranch(user.company, user.branch);
    // The column goes into the SQL text as it is, so pass only fixed column names, never input. If
    // no row matches, the two value(0) calls give a null string, which HasUser and RequireUser
    // take as "no such user".
    return InCompany(user.company, "SELECT " + column + R"( FROM TBLKULLANP
                     WHERE SUBE_KODU = $1 AND upper(KULLANICI_ISIM) = upper($2) AND KULLANICI_NO > 0)",
                     {Number(user.branch), user.name.trimmed()})
        .value(0)
        .value(0);
}

QString Administration::RequireUser(const UserKey& user)
{
    const QString number = UserColumn(user, "KULLANICI_NO");
    if (number.isNull())
        throw HostError(QString("%1 kodlu şubede \"%2\" adlı bir kullanıcı yok.").arg(user.branch).arg(user.name));
    return number;
}

int ParseRights(const QString& list)
{
    static const QMap<QString, int> bits{{"sorgu", rightQuery},  {"kayit", rightAdd}, {"duzeltme", rightChange},
                                         {"silme", rightDelete}, {"hepsi", rightAll}, {"yok", 0}};
    int rights = 0;
    // Words add up: "sorgu,kayit" gives rightQuery | rightAdd, while "yok" adds nothing, so
    // "yok,silme" is the same as "silme". An empty list still splits into one empty word and is
    // refused.
    for (const QString& word : AsciiLower(TurkishToAscii(list)).split(',')) {
        if (!bits.contains(word.trimmed()))
            throw HostError(QString("\"%1\" bir yetki değil. Şunlardan seçin: %2.").arg(word, bits.keys().join(", ")));
        rights |= bits[word.trimmed()];
    }
    return rights;
}

} // namespace tavelmor
