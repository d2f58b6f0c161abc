#include "stress/server_control.h"

#include "host/database/private_cluster.h"
#include "support/test_database.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace tavelmor {
namespace {

/// Stops the server of a folder, whether it runs or not.
void StopServer(const QString& folder)
{
    QStringList command{"/usr/lib/postgresql/15/bin/pg_ctl",
                        "stop",
                        "-m",
                        "immediate",
                        "-w",
                        "-t",
                        "120",
                        "-D",
                        folder + "/cluster/data"};
    // PostgreSQL's programs refuse to run as root; the server runs as its own account then.
    if (::geteuid() == 0)
        command = QStringList{"runuser", "-u", "postgres", "--"} + command;
    QProcess stop;
    stop.setProcessChannelMode(QProcess::MergedChannels);
    stop.start(command.takeFirst(), command);
    if (!stop.waitForFinished(180'000) || stop.exitCode() != 0)
        throw std::runtime_error("pg_ctl stop failed: " + stop.readAll().toStdString());
}

/// A test program that crashed left its server running: nobody else would ever stop it.
void StopLeftovers()
{
    for (const QString& name : QDir("/tmp").entryList({"tavelmor-stress-*"}, QDir::Dirs)) {
        bool number = false;
        const int owner = name.section('-', 2).toInt(&number);
        if (!number || owner == ::getpid() || ::kill(owner, 0) == 0 || errno != ESRCH)
            continue;
        try {
            StopServer("/tmp/" + name);
        } catch (const std::runtime_error&) {
            // It was not running.
        }
        QDir("/tmp/" + name).removeRecursively();
    }
}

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
    StopLeftovers();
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
    StopServer(StressFolder());
}

void RestartServer()
{
    // The last of the old server's processes may still hold its lock for a moment.
    const QDeadlineTimer deadline(std::chrono::minutes(5));
    while (!AdminConnection::Answers(TestCluster().ServerAddress())) {
        TestCluster().Revive();
        if (deadline.hasExpired())
            throw std::runtime_error("the test server did not start again");
        QThread::msleep(20);
    }
}

} // namespace tavelmor
