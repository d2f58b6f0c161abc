/*
 * Runs the program as a child process, feeds it all its input, and returns its exit code with both
 * output channels merged.
 */
#include "support/command_line.h"

#include <QCoreApplication>
#include <QProcess>

#include <gtest/gtest.h>

namespace tavelmor {

CommandRun RunCommandLine(const QString& home, const QStringList& arguments, const QByteArray& input)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(name);
    environment.insert("TAVELMOR_HOME", home);
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QCoreApplication::applicationDirPath() + "/tavelmor", arguments);
    program.write(input);
    // This gives the program the end of its input; one that reads up to there would otherwise wait
    // until the time limit.
    program.closeWriteChannel();
    const bool ended = program.waitForFinished(120'000);
    EXPECT_TRUE(ended) << qUtf8Printable(arguments.join(' '));
    return {ended ? program.exitCode() : -1, QString::fromUtf8(program.readAll())};
}

} // namespace tavelmor
