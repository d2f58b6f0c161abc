#include "stress/server_control.h"

#include "host/database/private_cluster.h"
#include "support/test_database.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace tavelmor {
namespace {

/// Removes the folder once the server in it has stopped.
class OwnServer : public testing::Environment {
public:
    void TearDown() override
    {
        ReleaseTestCluster();
        QDir(StressFolder()).removeRecursively();
    }
};

// Before anything reaches the test server, which would otherwise be the one that all the tests share.
const bool chosen = [] {
    QDir().mkpath(StressFolder());
    // The server's account must pass through it into its own folder.
    ::chmod(QFile::encodeName(StressFolder()).constData(), 0711);
    qputenv("TAVELMOR_TEST_CLUSTER", QFile::encodeName(StressFolder() + "/cluster"));
    UseDurableTestCluster();
    testing::AddGlobalTestEnvironment(new OwnServer);
    return true;
}();

} // namespace

QString StressFolder()
{
    // Not below TMPDIR, and short: the server's socket lies in it.
    return QString("/tmp/tavelmor-stress-%1").arg(::getpid());
}

void StopServerImmediately()
{
    const QString data = StressFolder() + "/cluster/data";
    QStringList command{"/usr/lib/postgresql/15/bin/pg_ctl", "stop", "-m", "immediate", "-w", "-t", "120", "-D", data};
    // PostgreSQL's programs refuse to run as root; the server runs as its own account then.
    if (::geteuid() == 0)
        command = QStringList{"runuser", "-u", "postgres", "--"} + command;
    QProcess stop;
    stop.setProcessChannelMode(QProcess::MergedChannels);
    stop.start(command.takeFirst(), command);
    if (!stop.waitForFinished(180'000) || stop.exitCode() != 0)
        throw std::runtime_error("pg_ctl stop failed: " + stop.readAll().toStdString());
}

void RestartServer()
{
    // The last of the old server's processes may still hold its lock for a moment.
    const QDeadlineTimer deadline(std::chrono::minutes(5));
    while (!AdminConnection::Answers(TestCluster().Address())) {
        TestCluster().Revive();
        if (deadline.hasExpired())
            throw std::runtime_error("the test server did not start again");
        QThread::msleep(20);
    }
}

} // namespace tavelmor
