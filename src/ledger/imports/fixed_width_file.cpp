#include "ledger/imports/fixed_width_file.h"

#include "platform/errors.h"
#include "platform/settings.h"
#include "platform/turkish_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavelmor {

namespace msg {
constexpr Message HataDosyasiYazilamadi{14905};
} // namespace msg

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

QString WriteErrorFile(const QString& importedFile, const QString& name, const QString& text)
{
    constexpr int kTries = 100;
    const QFileInfo folder(QFileInfo(importedFile).absolutePath());
    const QString chosen =
        QDir::cleanPath(folder.isDir() && folder.isWritable() ? folder.absoluteFilePath() : HomeFolder());
    const QByteArray bytes = EncodeText(text, TextEncoding::Utf8);
    for (int attempt = 1; attempt <= kTries; ++attempt) {
        const QString path = chosen + u'/' +
                             (attempt == 1 ? name
                                           : QFileInfo(name).completeBaseName() + u'-' + QString::number(attempt) +
                                                 u'.' + QFileInfo(name).suffix());
        // The first name may be the user's file of an earlier run; any other is made anew. A named pipe under the
        // name would hold the opening until something read it: without blocking it is refused, or found no file, and
        // a file ignores the flag. A folder under the name stands in the way as they do.
        const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | (attempt == 1 ? 0 : O_EXCL);
        const int descriptor = ::open(QFile::encodeName(path).constData(), flags, 0600);
        if (descriptor < 0) {
            if (errno == EEXIST || errno == ELOOP || errno == EACCES || errno == EPERM || errno == ENXIO ||
                errno == EISDIR)
                continue;
            break;
        }
        struct stat status {};
        const bool own = ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::geteuid() &&
                         status.st_nlink == 1;
        QFile file;
        if (own && ::ftruncate(descriptor, 0) == 0 && file.open(descriptor, QIODevice::WriteOnly) &&
            file.write(bytes) == bytes.size() && file.flush()) {
            file.close();
            ::close(descriptor);
            return path;
        }
        file.close();
        ::close(descriptor);
        if (own)
            break;
    }
    throw EFileError(msg::HataDosyasiYazilamadi.Format(chosen));
}

} // namespace tavelmor
