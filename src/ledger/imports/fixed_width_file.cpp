#include "ledger/imports/fixed_width_file.h"

#include "platform/errors.h"
#include "platform/settings.h"
#include "platform/turkish_text.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace tavelmor {

namespace {

/// Tabs, line and page breaks, and the end-of-file mark of old editors belong in a text; other control characters
/// don't.
bool IsTextCharacter(QChar c)
{
    return c >= u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == u'\x1A';
}

} // namespace

QStringList ReadFixedWidthFile(const QString& path)
{
    QString text;
    try {
        text = DecodeText(ReadFileBytes(path));
    } catch (const EFileError& error) {
        RaiseWarning(error.Message);
    }
    if (!std::ranges::all_of(text, IsTextCharacter))
        RaiseWarning(path + " bir metin dosyası değil; aktarılamaz. Satırları sabit sütunlu bir metin dosyası seçin.");
    // An old editor's end-of-file mark, and blank lines after the last, end the file.
    while (text.endsWith(u'\x1A'))
        text.chop(1);
    static const QRegularExpression lineBreak("\r\n|\r|\n");
    QStringList lines = text.split(lineBreak);
    while (!lines.isEmpty() && lines.back().trimmed().isEmpty())
        lines.removeLast();
    return lines;
}

FixedWidthLine::FixedWidthLine(const QString& line) : line_(line)
{
    if (std::ranges::any_of(line, [](QChar c) { return c.isSurrogate(); }))
        characters_ = line.toUcs4();
}

QString FixedWidthLine::Cut(int column, int width) const
{
    if (characters_.isEmpty())
        return line_.mid(column - 1, width).trimmed();
    const QList<uint> part = characters_.mid(column - 1, width);
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(part.constData()), part.size()).trimmed();
}

QString CutField(const QString& line, int column, int width)
{
    return FixedWidthLine(line).Cut(column, width);
}

QString FieldError(const QString& what, int line, int column, int width)
{
    return QString("%1.SATIR:%2 SUTUN: %3 UZUNLUK: %4").arg(what).arg(line).arg(column).arg(width);
}

QString ErrorFileFolder(const QString& importedFile)
{
    const QFileInfo folder(QFileInfo(importedFile).absolutePath());
    const QString chosen = folder.isDir() && folder.isWritable() ? folder.absoluteFilePath() : HomeFolder();
    return QDir::cleanPath(chosen) + u'/';
}

} // namespace tavelmor
