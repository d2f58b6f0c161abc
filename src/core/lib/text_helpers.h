#pragma once

#include "platform/variant.h"
#include "platform/whole_characters.h"

#include <QJsonValue>
#include <QStringList>

namespace tavelmor {

/// Without the blanks and control characters at either end (every character up to U+0020).
QString TrimBlanksAndControls(QStringView text);
/// Filled up to the width; a longer text is not cut.
QString PadLeft(const QString& text, int width, QChar fill = u' ');
QString PadRight(const QString& text, int width, QChar fill = u' ');
/// `fallback` when the text is empty or starts with a control character.
QChar FirstChar(const QString& text, QChar fallback);
/// Without any occurrence of the pattern, in any case.
QString RemoveStr(const QString& pattern, QString text);
/// Ignoring case concerns ASCII letters only.
bool StrStartsWith(const QString& prefix, const QString& text, bool ignoreCase = false);
bool StrEndsWith(const QString& suffix, const QString& text, bool ignoreCase = false);
QString ReplaceInvalidFileNameChars(const QString& text, const QString& replacement);

/// Joins the values of a document's key. In an error's text it marks a missing right.
inline constexpr const char* kKeyDataSeparator = "#$$#";
/// Leading empty values leave no trace.
QString KeyValuesToStr(const QList<Variant>& values);
QStringList StrToKeyValues(const QString& text);
/// A list of texts in one field, joined by "|#|". A trailing separator adds no element.
QString StrArrayToDelimited(const QStringList& texts);
QStringList DelimitedToStrArray(const QString& text);
/// Splits at the delimiter and at blanks; a part in double quotes is kept whole.
QStringList SplitDelimited(QChar delimiter, const QString& text);
/// Whether the text is "{<-...->}", and the parts of what is inside, split at ";".
bool IsScriptExpr(const QString& text);
QStringList ParseScriptParams(const QString& text);

/// Trims, and mends Turkish letters that were stored as their Latin-1 look-alikes.
QString TurkceKarakterDuzelt(const QString& text);
/// In an Azerbaijani session, the schwa as the reports' fonts have it.
QString EncodeAzeriSchwa(QString text);

/// "ad@ornek.com.tr" or "Ad Soyad <ad@ornek.com.tr>".
bool IsValidEMail(const QString& text);
/// Sixteen digits with a right check digit.
bool Luhn16(const QString& cardNumber);
/// `Luhn16`, unless BANKA/KREDIKARTIKONTROLETME is set.
bool KrediKartiNoKontrol(const QString& cardNumber);

/// The CRC-32 of the text in upper case, in decimal.
QString CRC32Str(const QString& text);
/// Unpredictable capitals and digits.
QString RandomAlnum(int length);
/// In capitals, without braces.
QString NewGuidStr();
QString Base64Encode(const QByteArray& bytes);
/// Skips whatever is not of the alphabet.
QByteArray Base64Decode(const QString& text);
/// Any JSON value, also a bare text or number; undefined when the text is not JSON.
QJsonValue ParseJSON(const QString& text);

/// The caption of a value kind, 0 to 8, in the wizards of user-defined columns; else `fallback`.
QString GetCustomColumnKindCaption(int kind, const QString& fallback = {});

} // namespace tavelmor
