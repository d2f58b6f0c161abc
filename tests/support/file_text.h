#pragma once

#include <QByteArray>
#include <QString>

namespace tavelmor {

/// The part of a file in ISO-8859-9 between two texts, both included; empty when either is missing.
inline QString Between(const QByteArray& file, const QString& from, const QString& to)
{
    const QString text = QString::fromLatin1(file);
    const qsizetype start = text.indexOf(from);
    const qsizetype end = text.indexOf(to, start);
    return start < 0 || end < 0 ? QString() : text.mid(start, end + to.size() - start);
}

} // namespace tavelmor
