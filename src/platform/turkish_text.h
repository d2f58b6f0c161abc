#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace tavelmor {

// Identifiers (names of fields, controls, tables, parameters) fold by ASCII: "fisno" is "FISNO", never "FİSNO".

QString AsciiUpper(QString text);
QString AsciiLower(QString text);
/// Equal but for the case of ASCII letters.
bool SameText(QAnyStringView a, QAnyStringView b);

// What people read folds and sorts as Turkish: i and İ, ı and I; c, ç, d.

QString TurkishUpper(QString text);
QString TurkishLower(QString text);
bool TurkishSameText(const QString& a, const QString& b);
/// Whether `text` holds `part` in any case. To search many rows, keep their `TurkishLower`.
bool TurkishContains(const QString& text, const QString& part);
/// Below, at or above 0, in the order of a Turkish dictionary.
int TurkishCompare(QStringView a, QStringView b);
bool TurkishLess(const QString& a, const QString& b);
/// "Şirket" gives "Sirket".
QString TurkishToAscii(QString text);

enum class TextEncoding { Utf8, Utf8WithBom, Windows1254 };

/// UTF-8 when the bytes are valid as such, else Windows-1254. A byte order mark is obeyed and dropped.
QString DecodeText(QByteArrayView bytes);
QString DecodeWindows1254(QByteArrayView bytes);
/// A character that the encoding lacks becomes "?".
QByteArray EncodeText(const QString& text, TextEncoding encoding);
/// XML text in ISO-8859-9, the encoding of the authority's files: Windows-1254 without the bytes 80 to 9F. A character
/// that it lacks becomes a character reference, so nothing is lost.
QByteArray InLatin5(const QString& xml);

/// These raise `EFileError`, naming the file and the cause. A file is written whole or not at all.
QByteArray ReadFileBytes(const QString& path);
QString ReadTextFile(const QString& path);
/// A table kept as a text file: a row a line, its values separated by tabs; empty lines and lines starting with '#'
/// are left out. A row with fewer than `columns` values raises `EFileError`, naming the file and the row.
QList<QStringList> ReadTableFile(const QString& path, int columns);
void WriteFileBytes(const QString& path, const QByteArray& bytes);
/// The same for a name that the program gives in a folder that others may write into: the file is made anew beside
/// it and put in its place, so that what stands under the name is replaced, a link too, and never what a link points
/// to. `WriteFileBytes` writes through a link, as where the user chose the name.
void ReplaceFileBytes(const QString& path, const QByteArray& bytes);
/// The same for a file too large to be held whole: `produce` hands its bytes, block by block, to the writer it is
/// given.
void WriteFileBlocks(const QString& path,
                     const std::function<void(const std::function<void(QByteArrayView)>& write)>& produce);
void WriteTextFile(const QString& path, const QString& text, TextEncoding encoding = TextEncoding::Utf8);

} // namespace tavelmor
