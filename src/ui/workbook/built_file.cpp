/*
 * Copies a file to a device, raising when it cannot be read.
 */
#include "ui/workbook/built_file.h"

#include "platform/errors.h"

#include <QDir>
#include <QFile>

namespace tavelmor {

void HandOn(const QString& path, QIODevice& out)
{
    constexpr qint64 kPiece = 1 << 20;
    QFile built(path);
    if (!built.open(QIODevice::ReadOnly))
        RaiseTemporaryFileFailure(QDir::tempPath(), built.errorString());
    while (!built.atEnd()) {
        const QByteArray piece = built.read(kPiece);
        // An empty piece before the end means a failed read; without this check the loop might
        // never end.
        if (piece.isEmpty())
            RaiseTemporaryFileFailure(QDir::tempPath(), built.errorString());
        if (out.write(piece) != piece.size())
            return;
    }
}

} // namespace tavelmor
