#include "host/administration.h"
#include "support/command_line.h"
#include "support/test_database.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tavelmor {
namespace {

class Program : public testing::Test {
protected:
    /// Runs the program without a display, and expects its status and a part of what it says.
    void Expect(const QString& arguments, int status, const QString& said, const QByteArray& input = {})
    {
        const auto [seen, output] = RunCommandLine(home.path(), QProcess::splitCommand(arguments), input);
        EXPECT_EQ(seen, status) << qUtf8Printable(arguments + ": " + output);
        EXPECT_TRUE(output.contains(said)) << qUtf8Printable(arguments + ": " + output);
    }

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
    Expect("init --sirket ornek --yil 2025", 1, "zaten var", "gizli\n");
    Expect("init --sirket yok --sube 1", 1, "YOK");
    Expect("init --sube 1 --unvan İzmir", 0, "1 kodlu şube eklendi");
    Expect("user --kullanici ayse --yetki 9876", 1, "program numarası değil", "gizli\n");
    Expect("user --kullanici ayse --yetki 1-40,264=sorgu", 0, "eklendi", "gizli\n");
    // Locking journal vouchers is a right of its own, with no window.
    Expect("user --kullanici ayse --yetki 314=kayit", 0, "güncellendi");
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
    WriteSettings(QString("[Sunucu]\nAdres=%1\nPort=%2\nVeritabani=%3\nKullanici=%4\n")
                      .arg(server.host)
                      .arg(server.port)
                      .arg(server.database, server.user)
                      .toUtf8());

    Expect("init --sirket yeni --yil 2025", 1, "şifre yanlış", "ayse\nyeni\n");
    Expect("init --sirket yeni --yil 2025 --onaylayan AYSE", 1, "AYSE yönetici değil", "ayse\nyeni\n");
    Expect("init --sirket yeni --yil 2025 --onaylayan YOK", 1, "şifre yanlış", "ayse\nyeni\n");
    EXPECT_FALSE(books.HasCompany("YENI"));
    Expect("init --sirket yeni --yil 2025", 0, "YENI şirketi açıldı", "yonetici\nyeni\n");
    // An administrator of any company will do, here the new one's.
    Expect("init --sirket ucuncu --yil 2025", 0, "UCUNCU şirketi açıldı", "yeni\nuc\n");
    Expect("user --sirket ucuncu --kullanici ayse", 0, "eklendi", "uc\nikinci ayse\n");
}

TEST_F(Program, ClosesAHandWrittenSecretsFileToOthers)
{
    QFile secrets(home.filePath("secrets.ini"));
    ASSERT_TRUE(secrets.open(QIODevice::WriteOnly));
    ASSERT_TRUE(secrets.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
    WriteSettings("[Sunucu]\nAdres=127.0.0.1\nPort=1\n");
    Expect("init --sirket A", 1, "127.0.0.1", "gizli\n");
    EXPECT_FALSE(QFile::permissions(secrets.fileName()).testFlag(QFile::ReadOther));
}

TEST_F(Program, SaysWhatIsWrongWithItsSurroundings)
{
    Expect("--version", 0, "Tavelmor 0.");
    Expect("kur", 2, "diye bir komut yok");
    Expect("", 1, "Ekrana bağlanılamadı");
    WriteSettings("[Sunucu]\nAdres=127.0.0.1\nPort=1\n");
    Expect("init --sirket A", 1, "127.0.0.1", "gizli\n");
    WriteSettings("[Sunucu\n\x01");
    Expect("init --sirket A", 1, "okunamıyor", "gizli\n");
}

} // namespace
} // namespace tavelmor
