/*
 * Adds a user to a branch, or changes the password, rights, date range and administrator mark of
 * one who is there. RunUser picks the company, passes the authority check and asks for a password
 * before it opens one transaction, in which the user, the password and the rights are written
 * together. ApplyRights parses the option texts inside that transaction, so a malformed grant or
 * date undoes a new user too. Piped input gives the approver's password first, where one is
 * needed, then the user's.
 */
#include "host/commands/command_books.h"
#include "host/commands/terminal.h"
#include "platform/formats.h"
#include "platform/turkish_text.h"

#include <QRegularExpression>

#include <algorithm>

namespace tavelmor {
namespace {

/// "3,4,20-25"; a range may have gaps, but must hold one of the `known` programs.
QList<int> ParsePrograms(const QString& list, const QList<int>& known)
{
    // Four digits at most keep toInt from overflowing, and the anchors refuse any other text
    // around the number.
    static const QRegularExpression range(R"(\A(\d{1,4})(?:-(\d{1,4}))?\z)");
    QList<int> programs;
    for (const QString& item : list.split(',')) {
        const QRegularExpressionMatch match = range.match(item.trimmed());
        const int first = match.captured(1).toInt();
        // For "7" the last captured group is the first one, so the range is 7 to 7; for "20-25" it
        // is the second, which gives 25.
        const int last = match.captured(match.lastCapturedIndex()).toInt();
        const auto named = [&](int program) { return first <= program && program <= last; };
        // A reversed range such as 25-20 holds no program, so it is refused here as well.
        if (!match.hasMatch() || std::ranges::none_of(known, named))
            throw HostError(
                QString("\"%1\" bir program numarası değil. Örnek: --yetki 3,4,20-25=sorgu,kayit").arg(item));
        std::ranges::copy_if(known, std::back_inserter(programs), named);
    }
    return programs;
}

/// "01.01.2025..30.06.2025"; either end may be left open.
DateLock ParseDateLock(const QString& text)
{
    const QStringList ends = text.split("..");
    const DateLock lock{ParseDate(ends.first()), ParseDate(ends.last())};
    // An end passes when it is either empty or a valid date. "01.01.2025.." gives a valid start
    // and an empty last part, so neither equality holds; "abc.." gives an invalid start from a
    // text that is not empty, false equals false, and it raises. The size is tested first, as
    // ends[1] exists only after a split.
    if (ends.size() != 2 || lock.start.isValid() == ends[0].isEmpty() || lock.end.isValid() == ends[1].isEmpty())
        throw HostError(QString("\"%1\" bir tarih aralığı değil. Örnek: --tarih 01.01.2025..30.06.2025").arg(text));
    // Such a range holds no day, so the user could work on none: the ends were typed the wrong way round.
    if (lock.start.isValid() && lock.end.isValid() && lock.end < lock.start)
        throw HostError(QString("\"%1\" aralığında son gün ilk günden önce. İlk günü önce yazın. Örnek: --tarih "
                                "01.01.2025..30.06.2025")
                            .arg(text));
    return lock;
}

bool ParseYesNo(const QString& text)
{
    // EVET and HAYIR pass too, as the text is folded before it is compared.
    const QString word = AsciiLower(TurkishToAscii(text));
    if (word != "evet" && word != "hayir")
        throw HostError("--yonetici seçeneğine evet ya da hayir yazın.");
    return word == "evet";
}

void ApplyRights(const CommandLine& line, Administration& administration, const UserKey& user)
{
    if (line.Has("yonetici"))
        administration.SetAdministrator(user, ParseYesNo(line.Text("yonetici")));
    if (line.Has("tarih"))
        administration.SetDateLock(user, ParseDateLock(line.Text("tarih")));
    for (const QString& grant : line.Texts("yetki")) {
        // The grant splits at its first equals sign; without one, as in "3,4", the programs get
        // rightAll.
        const int rights = grant.contains('=') ? ParseRights(grant.section('=', 1)) : rightAll;
        for (const int program : ParsePrograms(grant.section('=', 0, 0), administration.Programs()))
            administration.Grant(user, program, rights);
    }
}

void RunUser(const CommandLine& line)
{
    const QString name = line.Text("kullanici");
    CommandBooks books;
    Administration& administration = books.administration;
    const UserKey user{books.ChosenCompany(line), line.Number("sube", headOfficeBranch), name};
    books.RequireAuthority(line, user.company);

    // Asked before the transaction, so that nobody waits behind a prompt.
    const bool isNew = !administration.HasUser(user);
    // --sifre only changes a password: a name mistyped with it must not become a new login.
    if (isNew && line.Has("sifre"))
        throw HostError(
            QString("%1 adlı bir kullanıcı %2 kodlu şubede yok. Yeni bir kullanıcıyı --sifre olmadan ekleyin.")
                .arg(name.trimmed(), QString::number(user.branch)));
    // A password is looked up by company and name, without the branch, so someone who already has
    // one in the company is added to another branch without a prompt.
    const bool needsPassword = line.Has("sifre") || !administration.HasPassword(user.company, name);
    const QString password = needsPassword ? ReadNewPassword(name) : QString();

    books.connection.InTransaction([&] {
        if (isNew)
            administration.AddUser(user);
        if (needsPassword)
            administration.SetPassword(user, password);
        ApplyRights(line, administration, user);
    });
    Print(QString("%1 kullanıcısı %2 (şirket %3, şube %4).")
              .arg(name, isNew ? "eklendi" : "güncellendi", user.company, QString::number(user.branch)));
}

const RegisterCommand user{{
    .name = "user",
    .summary = "Bir şubeye kullanıcı ekler ya da var olanın şifresini ve yetkilerini değiştirir.\n"
               "Şifre sorulur ya da standart girdiden okunur. Program numarası, menüde durum satırında görünür.",
    .options = {{"kullanici", "kullanıcının adı", "AD"},
                CompanyOption(),
                {"sube", "şubenin kodu (0)", "NO"},
                {"sifre", "var olan kullanıcıya yeni şifre verir"},
                {"yetki", "sorgu, kayit, duzeltme, silme, hepsi, yok; örnek: 3,4,20-25=sorgu,kayit", "NO=YETKİ"},
                {"tarih", "çalışabileceği günler; örnek: 01.01.2025..30.06.2025", "İLK..SON"},
                {"yonetici", "yönetici her programda her yetkiye sahiptir", "evet|hayir"},
                AuthorityOption()},
    .run = RunUser,
}};

} // namespace
} // namespace tavelmor
