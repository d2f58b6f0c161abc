/*
 * Runs the built program as a process of its own and judges it by its exit status, its words and
 * what it leaves in its home folder. The runs of one test share that folder and meet the companies
 * and users of the runs before them, so their order matters. Settings written there turn the
 * program from its own server to a shared one. Two tests go below the command line: one plays a
 * PostgreSQL server on a bare socket, the other sends signals to the running program.
 */
#include "host/administration.h"
#include "support/command_line.h"
#include "support/test_database.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <array>
#include <csignal>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace tavelmor {
namespace {

class Program : public testing::Test {
protected:
    /// Runs the program without a display, and expects its status and a part of what it says.
    void Expect(const QString& arguments, int status, const QString& said, const QByteArray& input = {})
    {
        // The string is split at spaces, so a value that holds one needs double quotes. The input
        // is what the program reads as passwords, one to a line.
        const auto [seen, output] = RunCommandLine(home.path(), QProcess::splitCommand(arguments), input);
        EXPECT_EQ(seen, status) << qUtf8Printable(arguments + ": " + output);
        EXPECT_TRUE(output.contains(said)) << qUtf8Printable(arguments + ": " + output);
    }

    // Replaces the whole file. A failed assertion in here ends this helper only, not the test that
    // called it.
    void WriteSettings(const QByteArray& text)
    {
        QFile file(home.filePath("settings.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QTemporaryDir home;
};

TEST_F(Program, KeepsCompaniesAndUsersFromOneRunToTheNext)
{
    Expect("init --sirket ornek --yil 2025", 0, "ORNEK şirketi açıldı", "gizli\n");
    // The same command again: the refusal shows that the company outlived the first run.
    Expect("init --sirket ornek --yil 2025", 1, "zaten var", "gizli\n");
    Expect("init --sirket Yıldız --yil 2025", 1, "\"Yıldız\" şirket kodu olamaz", "gizli\n");
    Expect("init --sirket yok --sube 1", 1, "YOK");
    // With --sirket left out, the command works on the one company that this home holds.
    Expect("init --sube 1 --unvan İzmir", 0, "1 kodlu şube eklendi");
    Expect("user --kullanici ayse --yetki 9876", 1, "program numarası değil", "gizli\n");
    // "Added" and not "updated" shows that the refused run above, with its wrong program number,
    // had not left the user behind.
    Expect("user --kullanici ayse --yetki 1-40,264=sorgu", 0, "eklendi", "gizli\n");
    // Locking journal vouchers is a right of its own, with no window.
    Expect("user --kullanici ayse --yetki 314=kayit", 0, "güncellendi");
    // A new password goes only to a user who is there; a slip in the name adds nobody.
    Expect("user --kullanici aysa --sifre", 1, "aysa adlı bir kullanıcı 0 kodlu şubede yok", "gizli\n");
    // Users belong to a branch: ayse is in branch 0, so branch 1 does not know her.
    Expect("user --kullanici ayse --sube 1 --sifre", 1, "1 kodlu şubede yok", "gizli\n");
    Expect("user --kullanici ayse --sifre", 0, "güncellendi", "yeni\n");
    // Without --sifre an unknown name is a new user, and "added" shows that the slip above had
    // created nobody.
    Expect("user --kullanici aysa", 0, "eklendi", "gizli\n");
    // Working days whose ends are typed the wrong way round would leave her no day at all; one day is a range.
    Expect("user --kullanici ayse --tarih 30.06.2025..01.01.2025", 1, "son gün ilk günden önce");
    Expect("user --kullanici ayse --tarih 01.01.2025..01.01.2025", 0, "güncellendi");
}

TEST_F(Program, OnASharedServerFoundsACompanyOnlyWithAnAdministratorsPassword)
{
    TestDatabase database;
    FoundTestCompany(database);
    Administration books(database.Admin());
    books.SetPassword({testCompany, headOfficeBranch, firstAdministrator}, "yonetici");
    books.AddUser({testCompany, headOfficeBranch, "AYSE"});
    books.SetPassword({testCompany, headOfficeBranch, "AYSE"}, "ayse");
    const ConnectionSettings& server = database.Settings();
    // Naming a server here is what makes the program use the shared one instead of starting its
    // own in the home.
    WriteSettings(QString("[Sunucu]\nAdres=%1\nPort=%2\nVeritabani=%3\nKullanici=%4\n")
                      .arg(server.host)
                      .arg(server.port)
                      .arg(server.database, server.user)
                      .toUtf8());

    // The first line of input is the approver's password, the second that of the new company's
    // administrator. Without --onaylayan the first administrator must approve, whose password is
    // "yonetici", so AYSE's does not do.
    Expect("init --sirket yeni --yil 2025", 1, "şifre yanlış", "ayse\nyeni\n");
    Expect("init --sirket yeni --yil 2025 --onaylayan AYSE", 1, "AYSE yönetici değil", "ayse\nyeni\n");
    // An unknown approver gets the same answer as a wrong password, so the message does not tell
    // which names exist.
    Expect("init --sirket yeni --yil 2025 --onaylayan YOK", 1, "şifre yanlış", "ayse\nyeni\n");
    EXPECT_FALSE(books.HasCompany("YENI"));
    Expect("init --sirket yeni --yil 2025", 0, "YENI şirketi açıldı", "yonetici\nyeni\n");
    // An administrator of any company will do, here the new one's.
    Expect("init --sirket ucuncu --yil 2025", 0, "UCUNCU şirketi açıldı", "yeni\nuc\n");
    // Adding a user on a shared server needs approval too: first the password of UCUNCU's
    // administrator, then the new user's.
    Expect("user --sirket ucuncu --kullanici ayse", 0, "eklendi", "uc\nikinci ayse\n");
}

TEST_F(Program, ClosesAHandWrittenSecretsFileToTheGroupAndOthers)
{
    constexpr QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
    QFile secrets(home.filePath("secrets.ini"));
    ASSERT_TRUE(secrets.open(QIODevice::WriteOnly));
    WriteSettings("[Sunucu]\nAdres=127.0.0.1\nPort=1\n");
    // One extra permission at a time, so that each of the four must by itself cause the file to be
    // closed.
    for (const QFile::Permissions open : {QFile::ReadOther, QFile::ReadGroup, QFile::WriteGroup, QFile::WriteOther}) {
        ASSERT_TRUE(secrets.setPermissions(ownerOnly | open));
        // Nothing listens on port 1 and the command fails, yet the file's permissions must have
        // been put right by then.
        Expect("init --sirket A", 1, "127.0.0.1", "gizli\n");
        // Qt also reports what the current user may do, which repeats the owner's bits here; these
        // are masked out before the comparison.
        EXPECT_EQ(QFile::permissions(secrets.fileName()) & ~(QFile::ReadUser | QFile::WriteUser), ownerOnly)
            << open.toInt();
    }
}

TEST_F(Program, AsksASharedServerForTlsAndSendsNothingInTheClearWithout)
{
    // A server that answers the request for TLS as one without it does, and keeps what the program sends next.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    // Port 0 lets the system pick a free one; getsockname below reads back which.
    sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}, .sin_zero = {}};
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), length), 0);
    ASSERT_EQ(::listen(listener, 1), 0);
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    QByteArray sent;
    std::thread server([&] {
        const int client = ::accept(listener, nullptr, nullptr);
        std::array<char, 4096> buffer{};
        // PostgreSQL's request for TLS is 8 bytes long, and the single byte N is a server's answer
        // that it has none.
        if (::read(client, buffer.data(), 8) == 8 && ::write(client, "N", 1) == 1) {
            pollfd wait{.fd = client, .events = POLLIN, .revents = 0};
            // Ends when the program closes the connection or stays silent for 3 seconds, so the
            // thread cannot wait forever on a client that keeps it open.
            for (ssize_t got = 0; ::poll(&wait, 1, 3000) > 0 && (got = ::read(client, buffer.data(), 4096)) > 0;)
                sent.append(buffer.data(), got);
        }
        ::close(client);
    });

    WriteSettings("[Sunucu]\nAdres=127.0.0.1\nPort=" + QByteArray::number(ntohs(address.sin_port)) +
                  "\nKullanici=muhasebe\n");
    Expect("init --sirket A", 1, "SSL", "gizli\n");
    // The thread appends to `sent` without a lock, so it must have ended before the check below
    // reads it. The user's name would be in the first message of an unencrypted login.
    server.join();
    ::close(listener);
    EXPECT_FALSE(sent.contains("muhasebe")) << sent.toStdString();
}

TEST_F(Program, AskedByTheSystemToEndClosesItsWindowsAndStopsItsServer)
{
    Expect("init --sirket ornek --yil 2025", 0, "ORNEK şirketi açıldı", "gizli\n");
    // PostgreSQL writes this file when it starts and removes it when it stops in order, so it
    // stands for a running server.
    const QString serverFile = home.filePath("veritabani/data/postmaster.pid");
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("TAVELMOR_HOME", home.path());
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        QProcess program;
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(QCoreApplication::applicationDirPath() + "/tavelmor", QStringList{});
        // The login window waits once the server runs and the company has been read.
        for (const QDeadlineTimer deadline(60'000); !QFile::exists(serverFile) && !deadline.hasExpired();)
            QThread::msleep(20);
        // The file appears before the server takes connections; the pause leaves time for the
        // company to be read and the window to open.
        QThread::msleep(1500);
        ASSERT_TRUE(QFile::exists(serverFile));
        ::kill(pid_t(program.processId()), signal);
        ASSERT_TRUE(program.waitForFinished(60'000)) << signal;
        // QProcess reports a process that died of a signal as crashed, so a normal exit shows that
        // the program handled it.
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << signal;
        EXPECT_FALSE(QFile::exists(serverFile)) << signal;
    }
    // Were it left running, the next start would take it up; the backup by hand needs it stopped.
    Expect("user --kullanici ayse", 0, "eklendi", "gizli\n");
}

TEST_F(Program, SaysWhatIsWrongWithItsSurroundings)
{
    Expect("--version", 0, "Tavelmor 0.");
    // An unknown command ends with status 2, a known one that fails with 1.
    Expect("kur", 2, "diye bir komut yok");
    // No arguments means the desktop start, which fails here for want of a display.
    Expect("", 1, "Ekrana bağlanılamadı");
    WriteSettings("[Sunucu]\nAdres=127.0.0.1\nPort=1\n");
    Expect("init --sirket A", 1, "127.0.0.1", "gizli\n");
    WriteSettings("[Sunucu\n\x01");
    Expect("init --sirket A", 1, "okunamıyor", "gizli\n");
}

} // namespace
} // namespace tavelmor
