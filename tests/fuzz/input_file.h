#pragma once

// A fuzzer's input, for a reader that reads files.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstdlib>

#include <unistd.h>

namespace tavelmor {

/// Writes `bytes` anew into this process's own file of the temporary folder, named `stem`, the process and `suffix`,
/// and gives its path.
inline QString InputFile(const QByteArray& bytes, const QString& stem, const QString& suffix)
{
    const QString path = QDir::temp().filePath(QString("%1-%2%3").arg(stem).arg(getpid()).arg(suffix));
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size())
        std::abort();
    return path;
}

} // namespace tavelmor
