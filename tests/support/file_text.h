#pragma once

#include "platform/errors.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace tavelmor {

/// The part of a file in ISO-8859-9 between two texts, both included; empty when either is missing.
inline QString Between(const QByteArray& file, const QString& from, const QString& to)
{
    const QString text = QString::fromLatin1(file);
    const qsizetype start = text.indexOf(from);
    const qsizetype end = text.indexOf(to, start);
    return start < 0 || end < 0 ? QString() : text.mid(start, end + to.size() - start);
}

/// The file that a declaration's writer builds; empty when a check refused it, quietly or by stopping the operation.
/// `fileName`, when given, takes the name that the writer proposes.
template <class Writer>
QByteArray BuiltFile(Writer& writer, QString* fileName = nullptr)
{
    std::optional<QByteArray> file;
    try {
        file = writer.Build();
    } catch (const EAbort&) {
    }
    if (fileName)
        *fileName = writer.FileName();
    return file.value_or(QByteArray());
}

} // namespace tavelmor
