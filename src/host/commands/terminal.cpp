/*
 * Carries a command's input and output: results go to standard output, while errors, notices and
 * password prompts go to standard error, so redirected output holds results alone.
 */
#include "host/commands/terminal.h"

#include "host/host_error.h"
#include "platform/message_box.h"

#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace tavelmor {
namespace {

QString ReadLine()
{
    std::string line;
    std::getline(std::cin, line);
    // Piped text with CRLF line ends would leave a carriage return in the password.
    if (line.ends_with('\r'))
        line.pop_back();
    return QString::fromStdString(line);
}

} // namespace

void Print(const QString& line)
{
    std::cout << line.toStdString() << std::endl;
}

void PrintError(const QString& line)
{
    std::cerr << line.toStdString() << std::endl;
}

void PrintNotice(const Notice& notice)
{
    PrintError(notice.text);
    if (const QString details = notice.details.trimmed(); !details.isEmpty())
        PrintError(details);
}

QString ReadPassword(const QString& prompt)
{
    termios usual{};
    // Fails on a pipe or file, which is read without a prompt.
    if (::tcgetattr(STDIN_FILENO, &usual) != 0)
        return ReadLine();

    termios silent = usual;
    // ECHONL still echoes Enter, so later output starts on a new line.
    silent.c_lflag = (silent.c_lflag & ~ECHO) | ECHONL;
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &silent);
    std::cerr << prompt.toStdString() << ": " << std::flush;
    const QString password = ReadLine();
    ::tcsetattr(STDIN_FILENO, TCSANOW, &usual);
    return password;
}

QString ReadNewPassword(const QString& user)
{
    const QString password = ReadPassword(user + " için yeni şifre");
    if (password.isEmpty())
        throw HostError("Şifre boş olamaz. Şifreyi sorulduğunda yazın ya da standart girdiden verin.");
    // Piped input holds the password once, so only a terminal is asked again.
    if (::isatty(STDIN_FILENO) && ReadPassword("Şifre (yeniden)") != password)
        throw HostError("İki şifre birbirini tutmuyor. Komutu yeniden çalıştırın.");
    return password;
}

} // namespace tavelmor
