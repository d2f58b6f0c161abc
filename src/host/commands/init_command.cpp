/*
 * Founds a company, or adds a branch to an existing one when --sube is given, without opening a
 * window. Both ways read their options first, then open the books, pass the authority check and
 * only then write. Piped input for a new company holds the approver's password first, where one is
 * needed, and the new administrator's on the next line.
 */
#include "host/commands/command_books.h"
#include "host/commands/terminal.h"
#include "platform/clock.h"
#include "platform/turkish_text.h"

namespace tavelmor {
namespace {

void AddCompany(const CommandLine& line)
{
    const QString typed = line.Text("sirket");
    NewCompany request{.company = {AsciiUpper(typed), line.Text("unvan", {}), line.Number("yil", Today().year())},
                       .administrator = line.Text("kullanici", firstAdministrator),
                       .sampleBooks = line.Has("ornek")};
    // Opened after the options are read, so a missing --sirket or a malformed year ends the
    // command before that.
    CommandBooks books;
    // A code that cannot be is named as it was typed: folded, "Yıldız" would read "YıLDıZ".
    books.administration.CheckNewCompany({typed, request.company.title, request.company.year});
    // This follows the check of the code, so nobody types a password for a company that cannot be
    // founded.
    books.RequireAuthorityForNewCompany(line);
    request.password = ReadNewPassword(request.administrator);
    books.administration.Found(request);
    Print(QString("%1 şirketi açıldı: yıl %2, şube %3, yönetici %4.")
              .arg(request.company.name)
              .arg(request.company.year)
              .arg(headOfficeBranch)
              .arg(request.administrator));
}

void AddBranch(const CommandLine& line)
{
    const Branch branch{line.Number("sube"), line.Text("unvan", {}), line.Number("isletme", firstBusinessUnit)};
    CommandBooks books;
    const QString company = books.ChosenCompany(line);
    // The approver is looked up in the company that gets the branch, not in any other.
    books.RequireAuthority(line, company);
    books.administration.AddBranch(company, branch);
    Print(QString("%1 şirketine %2 kodlu şube eklendi.").arg(company).arg(branch.code));
}

const RegisterCommand init{{
    .name = "init",
    .summary = "Pencere açmadan yeni bir şirket kurar; --sube verilirse var olan şirkete bir şube ekler.\n"
               "Yöneticinin şifresi sorulur ya da standart girdiden okunur.",
    .options = {{"sirket", "şirketin kodu (örneğin ORNEK2025)", "KOD"},
                {"unvan", "şirketin ya da şubenin unvanı", "METİN"},
                {"yil", "çalışma yılı (bu yıl)", "YIL"},
                {"kullanici", "yöneticinin adı (ADMIN)", "AD"},
                {"ornek", "örnek hesap planı ve fişlerle başlar"},
                {"sube", "eklenecek şubenin kodu", "NO"},
                {"isletme", "şubenin bağlı olduğu işletme (1)", "NO"},
                AuthorityOption()},
    .run = [](const CommandLine& line) { line.Has("sube") ? AddBranch(line) : AddCompany(line); },
}};

} // namespace
} // namespace tavelmor
