#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tavelmor {

struct CommandRun {
    int status = -1;
    /// What it wrote to either channel.
    QString output;
};

/// Runs the `tavelmor` program that stands beside the test, without a display and on the books and settings of `home`,
/// and gives it `input`. A run that does not end within two minutes fails the test.
CommandRun RunCommandLine(const QString& home, const QStringList& arguments, const QByteArray& input = {});

} // namespace tavelmor
