#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryFile>

#include <gtest/gtest.h>

namespace tavelmor {

TEST(Driver, FailsWithTheLineThatWentWrong)
{
    const struct {
        const char* scenario;
        const char* report;
    } cases[] = {
        {"open 3\nset grup_kod 10\nshows grup_isim Kasa\n", ":3: shows grup_isim Kasa\n    saw \"Hazır Değerler\""},
        {"open 3\nset grup_kod 10\nkey F7\nclose\n", ":3: key F7\n    a question has no answer"},
        {"# No such program.\nopen 9999\nopen 3\n", ":2: open 9999\n    no step claims"},
        {"open 3\nanswer no\nclose\n", ":2: answer no\n    no question took this answer\n"},
        // The question took the first answer, meant for one that never came.
        {"open 3\nanswer no\nset grup_kod 10\nanswer no\nkey F7\nclose\n",
         ":2: answer no\n    no question took this answer in its turn"},
    };
    for (const auto& [scenario, report] : cases) {
        QTemporaryFile file;
        ASSERT_TRUE(file.open());
        file.write(scenario);
        file.flush();

        QProcess driver;
        driver.start(QCoreApplication::applicationDirPath() + "/tavelmor-drive", {file.fileName()});
        ASSERT_TRUE(driver.waitForFinished(120'000));
        EXPECT_EQ(driver.exitCode(), 1);
        const QByteArray said = driver.readAllStandardError();
        EXPECT_TRUE(said.contains(report)) << said.constData();
    }
}

} // namespace tavelmor
