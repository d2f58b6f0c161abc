#include "core/lib/environment.h"
#include "core/session/session.h"
#include "platform/errors.h"
#include "support/web_desktop.h"
#include "ui/workbook/print_job.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tavelmor {
namespace {

const QPageLayout kA4(QPageSize(QPageSize::A4), QPageLayout::Portrait, {}, QPageLayout::Millimeter);

QByteArray Bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// The dialog's answer decides: cancelled, nothing is printed; confirmed, the job's pages go where it says. A job
/// whose drawing fails leaves nothing behind.
TEST(PrintJob, PrintsOnlyWhatTheDialogConfirmsAndNothingOfAFailedJob)
{
    const QTemporaryDir folder;
    QStringList answers{"", folder.filePath("a.pdf"), folder.filePath("b.pdf")};
    QStringList asked;
    SetPrintPresenter([&](const QString& title) {
        asked << title;
        return answers.takeFirst();
    });
    const auto reset = qScopeGuard([] { SetPrintPresenter({}); });

    EXPECT_FALSE(PrintJob("Sayfa", kA4).Ask(nullptr));
    PrintJob job("Sayfa", kA4);
    ASSERT_TRUE(job.Ask(nullptr));
    job.Print([](QPainter& painter) { painter.drawText(100, 100, "Beyan"); });
    EXPECT_TRUE(Bytes(folder.filePath("a.pdf")).contains("/Count 1"));

    PrintJob failing("Sayfa", kA4);
    ASSERT_TRUE(failing.Ask(nullptr));
    EXPECT_THROW(failing.Print([](QPainter& painter) {
        painter.drawText(100, 100, "Beyan");
        throw EAbort();
    }),
                 EAbort);
    EXPECT_FALSE(QFile::exists(folder.filePath("b.pdf")));
    EXPECT_EQ(asked, QStringList({"Sayfa", "Sayfa", "Sayfa"}));
}

/// Without a screen, and without an answer for the dialog, the job goes to a file named after it.
TEST(PrintJob, WithoutAScreenPrintsIntoAFileOfItsName)
{
    const QString file = QDir(GetTempDir()).filePath("KDV Beyannamesi - 1.pdf");
    QFile::remove(file);
    PrintJob job("KDV Beyannamesi - 1", kA4);
    ASSERT_TRUE(job.Ask(nullptr));
    job.Print([](QPainter& painter) { painter.drawText(100, 100, "Beyan"); });
    EXPECT_TRUE(Bytes(file).contains("/Count 1"));
    QFile::remove(file);
}

/// On a desktop served over the web no dialog is shown: the job is a PDF file that the host prints.
TEST(PrintJob, OnTheWebDesktopHandsAPdfToTheHostToPrint)
{
    WebDesktop host;
    SetPrintPresenter([](const QString&) -> QString { throw Exception("asked"); });
    const auto reset = qScopeGuard([] { SetPrintPresenter({}); });

    PrintJob job("Sayfa", kA4);
    ASSERT_TRUE(job.Ask(nullptr));
    job.Print([](QPainter& painter) { painter.drawText(100, 100, "Beyan"); });
    ASSERT_EQ(host.actions.size(), 1);
    EXPECT_EQ(host.actions[0].WebActionType, webActionPrint);
    const QString file = host.actions[0].LocalFileName;
    EXPECT_TRUE(file.startsWith(GetTempDir()));
    EXPECT_TRUE(Bytes(file).contains("/Count 1"));
    QFile::remove(file);

    // Drawn apart from its handing on, as on a window's run thread: the host has the file once it is handed on, and
    // nothing of a drawing that failed.
    PrintJob drawn("Sayfa", kA4);
    ASSERT_TRUE(drawn.Ask(nullptr));
    drawn.Draw([](QPainter& painter) { painter.drawText(100, 100, "Beyan"); });
    EXPECT_EQ(host.actions.size(), 1);
    drawn.Hand();
    ASSERT_EQ(host.actions.size(), 2);
    EXPECT_TRUE(Bytes(host.actions[1].LocalFileName).contains("/Count 1"));
    QFile::remove(host.actions[1].LocalFileName);
    PrintJob failing("Sayfa", kA4);
    ASSERT_TRUE(failing.Ask(nullptr));
    EXPECT_THROW(failing.Draw([](QPainter&) { throw EAbort(); }), EAbort);
    failing.Hand();
    EXPECT_EQ(host.actions.size(), 2);
}

} // namespace
} // namespace tavelmor
