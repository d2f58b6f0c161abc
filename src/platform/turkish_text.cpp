#include "platform/turkish_text.h"

#include "platform/errors.h"

#include <QCollator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStringConverter>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tavelmor {

namespace msg {
constexpr Message DosyaOkunamadi{14826};
} // namespace msg
namespace {

constexpr const char* kWindows1254 = "windows-1254";

char16_t AsciiUpperOf(char16_t unit)
{
    return unit >= u'a' && unit <= u'z' ? unit - (u'a' - u'A') : unit;
}

/// Replaces each letter of `from` by the one at its place in `to`.
QString Translate(QString text, QStringView from, QStringView to)
{
    for (qsizetype i = 0; i < from.size(); ++i)
        text.replace(from[i], to[i]);
    return text;
}

QByteArray EncodeWindows1254(const QString& text)
{
    // The converter's own substitute is a control character, which other programs take for the end of the file.
    constexpr char kSubstitute = '\x1a';
    QStringEncoder encoder(kWindows1254);
    return QByteArray(encoder(text)).replace(kSubstitute, '?');
}

} // namespace

QString AsciiUpper(QString text)
{
    for (qsizetype i = 0, size = text.size(); i < size; ++i) {
        const char16_t unit = text.at(i).unicode();
        if (unit >= u'a' && unit <= u'z')
            text[i] = AsciiUpperOf(unit);
    }
    return text;
}

QString AsciiLower(QString text)
{
    for (qsizetype i = 0, size = text.size(); i < size; ++i) {
        const char16_t unit = text.at(i).unicode();
        if (unit >= u'A' && unit <= u'Z')
            text[i] = QChar(unit + (u'a' - u'A'));
    }
    return text;
}

bool SameText(QAnyStringView a, QAnyStringView b)
{
    // Unicode folding takes in ASCII folding, and Qt does it without a copy; most pairs end here.
    if (QAnyStringView::compare(a, b, Qt::CaseInsensitive) != 0)
        return false;
    return a == b || AsciiUpper(a.toString()) == AsciiUpper(b.toString());
}

QString TurkishUpper(QString text)
{
    return Translate(std::move(text), u"i", u"İ").toUpper();
}

QString TurkishLower(QString text)
{
    // Outside the basic plane a letter takes two units, and the text goes the general way.
    if (std::any_of(text.cbegin(), text.cend(), [](QChar unit) { return unit.isSurrogate(); }))
        return Translate(std::move(text), u"İI", u"iı").toLower();
    // Else letter by letter, in one pass: lists fold every row's texts as they open.
    for (QChar& letter : text) {
        const char16_t unit = letter.unicode();
        if (unit < 0x80)
            letter = unit == u'I' ? u'ı' : unit >= u'A' && unit <= u'Z' ? char16_t(unit + 32) : unit;
        else
            letter = unit == u'İ' ? u'i' : char16_t(QChar::toLower(char32_t(unit)));
    }
    return text;
}

bool TurkishSameText(const QString& a, const QString& b)
{
    return TurkishLower(a) == TurkishLower(b);
}

bool TurkishContains(const QString& text, const QString& part)
{
    return TurkishLower(text).contains(TurkishLower(part));
}

int TurkishCompare(QStringView a, QStringView b)
{
    thread_local const QCollator collator{QLocale(QLocale::Turkish, QLocale::Turkey)};
    return collator.compare(a, b);
}

bool TurkishLess(const QString& a, const QString& b)
{
    return TurkishCompare(a, b) < 0;
}

QString TurkishToAscii(QString text)
{
    return Translate(std::move(text), u"çğıöşüÇĞİÖŞÜ", u"cgiosuCGIOSU");
}

QString DecodeText(QByteArrayView bytes)
{
    const auto encoding = QStringConverter::encodingForData(bytes);
    QStringDecoder decoder(encoding.value_or(QStringConverter::Utf8), QStringConverter::Flag::Stateless);
    if (encoding || bytes.isValidUtf8())
        return decoder(bytes);
    return DecodeWindows1254(bytes);
}

QString DecodeWindows1254(QByteArrayView bytes)
{
    QStringDecoder decoder(kWindows1254);
    return decoder(bytes);
}

QByteArray EncodeText(const QString& text, TextEncoding encoding)
{
    if (encoding == TextEncoding::Windows1254)
        return EncodeWindows1254(text);
    return encoding == TextEncoding::Utf8WithBom ? "\xEF\xBB\xBF" + text.toUtf8() : text.toUtf8();
}

QByteArray InLatin5(const QString& xml)
{
    QByteArray bytes;
    for (const char32_t character : xml.toUcs4()) {
        if (character < 0x80) {
            bytes += char(character);
            continue;
        }
        const QByteArray encoded = EncodeText(QString::fromUcs4(&character, 1), TextEncoding::Windows1254);
        bytes += uchar(encoded.front()) >= 0xA0 ? encoded : "&#" + QByteArray::number(uint(character)) + ';';
    }
    return bytes;
}

QByteArray ReadFileBytes(const QString& path)
{
    QFile file(path);
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    if (!file.isOpen() || file.error() != QFile::NoError)
        throw EFileError(msg::DosyaOkunamadi.Format(path, file.errorString()));
    return bytes;
}

QString ReadTextFile(const QString& path)
{
    return DecodeText(ReadFileBytes(path));
}

QList<QStringList> ReadTableFile(const QString& path, int columns)
{
    QList<QStringList> rows;
    for (const QString& line : ReadTextFile(path).split(u'\n')) {
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        QStringList values = line.split(u'\t');
        if (values.size() < columns)
            throw EFileError(
                QString("%1: \"%2\" has %3 values, not %4.").arg(path, line).arg(values.size()).arg(columns));
        rows.append(std::move(values));
    }
    return rows;
}

void WriteFileBytes(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        RaiseUnwritable(path, file.errorString());
}

void ReplaceFileBytes(const QString& path, const QByteArray& bytes)
{
    constexpr int kTries = 100;
    const QFileInfo target(path);
    const QByteArray finalName = QFile::encodeName(target.absoluteFilePath());
    const auto failed = [&](const QByteArray& made, int error) {
        const QString reason = QString::fromLocal8Bit(std::strerror(error));
        if (!made.isEmpty())
            ::unlink(made.constData());
        RaiseUnwritable(path, reason);
    };
    // The reason is taken before the file is closed: a close that fails too, as on a network share, puts its own in
    // errno.
    const auto abandon = [&](int descriptor, const QByteArray& made) {
        const int error = errno;
        ::close(descriptor);
        failed(made, error);
    };
    for (int attempt = 1; attempt <= kTries; ++attempt) {
        const QByteArray made = QFile::encodeName(target.absolutePath() + u'/' + target.fileName() + u'.' +
                                                  QString::number(QRandomGenerator::system()->generate64(), 36));
        // A name made anew, never one that stands there: the user's rights give it the usual permissions.
        const int descriptor = ::open(made.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (descriptor < 0) {
            if (errno == EEXIST)
                continue;
            failed({}, errno);
        }
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t written = ::write(descriptor, bytes.constData() + done, size_t(bytes.size() - done));
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0) {
                // Nothing written and no reason given: the disk took no more.
                if (written == 0)
                    errno = ENOSPC;
                abandon(descriptor, made);
            }
            done += written;
        }
        if (::fsync(descriptor) != 0)
            abandon(descriptor, made);
        if (::close(descriptor) != 0 || ::rename(made.constData(), finalName.constData()) != 0)
            failed(made, errno);
        return;
    }
    failed({}, EEXIST);
}

void WriteFileBlocks(const QString& path,
                     const std::function<void(const std::function<void(QByteArrayView)>& write)>& produce)
{
    // The disk is handed what was written every few megabytes, while the rest is produced, so that the file's sync
    // at the end waits only for the last of it.
    constexpr qint64 kHandedToDisk = 8 << 20;
    QSaveFile file(path);
    bool written = file.open(QIODevice::WriteOnly);
    qint64 synced = 0;
    qint64 size = 0;
    if (written) {
        produce([&](QByteArrayView block) {
            if (written && file.write(block.data(), block.size()) != block.size())
                written = false;
            size += block.size();
            if (written && size - synced >= kHandedToDisk && file.flush()) {
#ifdef __linux__
                ::sync_file_range(file.handle(), synced, size - synced, SYNC_FILE_RANGE_WRITE);
#endif
                synced = size;
            }
        });
    }
    if (!written || !file.commit())
        RaiseUnwritable(path, file.errorString());
}

void WriteTextFile(const QString& path, const QString& text, TextEncoding encoding)
{
    WriteFileBytes(path, EncodeText(text, encoding));
}

} // namespace tavelmor
