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
        // A step that would check or post nothing.
        {"post 011A1\n", ":1: post 011A1\n    post KEY DATE CODE ACCOUNT AMOUNT...: a first posting has lines"},
        {"post 011A1 2025-03-05 CB\n", ":1: post 011A1 2025-03-05 CB\n    post KEY DATE CODE"},
        {"repost\n", ":1: repost\n    post KEY DATE CODE"},
        {"post 011A1 2025-03-05 CB 600-01-001\n", ":1: post 011A1 2025-03-05 CB 600-01-001\n    not an amount"},
        {"post 011A1 2025-03-05 CB 600-01-001 1.000\n", "    not an amount, as 1000 or 12,34*2000: 1.000"},
        {"post 011A1 2025-03-05 CB 600-01-001 12,34*0\n", "    not an amount"},
        {"pagerows Sayfa\n", ":1: pagerows Sayfa\n    pagerows NAME => a|b; c|d"},
        {"include small_chart.scn\nopen 4\ngrid TavFis_Grid HES_KOD\n",
         ":3: grid TavFis_Grid HES_KOD\n    grid NAME [COLUMN...] => a|b; c|d"},
        // A hold or a run that waits for the server counts whole, whatever the machine's load takes out.
        {"calm 1000 sql SELECT pg_sleep(1.5)\n",
         ":1: calm 1000 sql SELECT pg_sleep(1.5)\n    the event loop was held for"},
        {"within 1000 sql SELECT pg_sleep(1.5)\n", ":1: within 1000 sql SELECT pg_sleep(1.5)\n    the run ended"},
        // A file that was never written fails its own check, by its name, not the run's end on an unclaimed notice.
        {"holds /nonexistent/never_written.txt Kasa\nopen 3\n",
         ":1: holds /nonexistent/never_written.txt Kasa\n    the file cannot be read: /nonexistent/never_written.txt"},
        {"lacks \"/nonexistent/never written.txt\" Kasa\nopen 3\n",
         ":1: lacks \"/nonexistent/never written.txt\" Kasa\n    the file cannot be read: /nonexistent/never written.txt"},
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
