#include "core/lib/text_helpers.h"

#include "core/lib/special_parameters.h"
#include "core/session/session.h"
#include "platform/messages.h"
#include "platform/turkish_text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUuid>

#include <zlib.h>

namespace tavelmor {
namespace {

constexpr const char* kListSeparator = "|#|";
constexpr QStringView kScriptStart = u"{<-";
constexpr QStringView kScriptEnd = u"->}";

/// Reads one part from `at` on, and leaves `at` behind it.
QString TakePart(const QString& text, qsizetype& at, QChar delimiter)
{
    QString part;
    if (text[at] != u'"') {
        while (at < text.size() && text[at] > u' ' && text[at] != delimiter)
            part += text[at++];
        return part;
    }
    for (++at; at < text.size(); ++at) {
        if (text[at] == u'"' && (++at == text.size() || text[at] != u'"'))
            break;
        part += text[at];
    }
    return part;
}

} // namespace

QString TrimBlanksAndControls(QStringView text)
{
    while (!text.isEmpty() && text.front().unicode() <= 32)
        text = text.sliced(1);
    while (!text.isEmpty() && text.back().unicode() <= 32)
        text.chop(1);
    return text.toString();
}

QString PadLeft(const QString& text, int width, QChar fill)
{
    return text.rightJustified(width, fill);
}

QString PadRight(const QString& text, int width, QChar fill)
{
    return text.leftJustified(width, fill);
}

QChar FirstChar(const QString& text, QChar fallback)
{
    return text.isEmpty() || text.front() < u' ' ? fallback : text.front();
}

QString RemoveStr(const QString& pattern, QString text)
{
    return text.remove(pattern, Qt::CaseInsensitive);
}

bool StrStartsWith(const QString& prefix, const QString& text, bool ignoreCase)
{
    return ignoreCase ? SameText(text.left(prefix.size()), prefix) : text.startsWith(prefix);
}

bool StrEndsWith(const QString& suffix, const QString& text, bool ignoreCase)
{
    return ignoreCase ? SameText(text.right(suffix.size()), suffix) : text.endsWith(suffix);
}

QString ReplaceInvalidFileNameChars(const QString& text, const QString& replacement)
{
    QString name = text;
    for (const QChar invalid : QStringView(uR"(:/*\?><|&")"))
        name.replace(invalid, replacement);
    return name;
}

QString KeyValuesToStr(const QList<Variant>& values)
{
    QString text;
    for (const Variant& value : values)
        text += (text.isEmpty() ? "" : kKeyDataSeparator) + value.AsString();
    return text;
}

QStringList StrToKeyValues(const QString& text)
{
    return text.isEmpty() ? QStringList() : text.split(kKeyDataSeparator);
}

QString StrArrayToDelimited(const QStringList& texts)
{
    return texts.join(kListSeparator);
}

QStringList DelimitedToStrArray(const QString& text)
{
    QStringList texts = text.split(kListSeparator);
    if (texts.last().isEmpty())
        texts.removeLast();
    return texts;
}

QStringList SplitDelimited(QChar delimiter, const QString& text)
{
    QStringList parts;
    qsizetype at = 0;
    const auto skipBlanks = [&] {
        while (at < text.size() && text[at] <= u' ')
            ++at;
    };
    for (skipBlanks(); at < text.size(); skipBlanks()) {
        parts += TakePart(text, at, delimiter);
        skipBlanks();
        if (at < text.size() && text[at] == delimiter && ++at == text.size())
            parts += QString();
    }
    return parts;
}

bool IsScriptExpr(const QString& text)
{
    return text.startsWith(kScriptStart) && text.endsWith(kScriptEnd);
}

QStringList ParseScriptParams(const QString& text)
{
    QString inside = text.mid(kScriptStart.size());
    inside.chop(kScriptEnd.size());
    return SplitDelimited(u';', inside);
}

QString TurkceKarakterDuzelt(const QString& text)
{
    constexpr QStringView kLookAlikes = u"ðýþÞÐÝ";
    constexpr QStringView kTurkish = u"ğışŞĞİ";
    constexpr std::array kCulturesThatUseThem = {3, 5};
    QString mended = text.trimmed();
    if (HasSession() && (Session().KarakterCevir || std::ranges::count(kCulturesThatUseThem, Session().KulturNo)))
        return mended;
    for (qsizetype i = 0; i < kLookAlikes.size(); ++i)
        mended.replace(kLookAlikes[i], kTurkish[i]);
    return mended;
}

QString EncodeAzeriSchwa(QString text)
{
    constexpr int kAzerbaijani = 4;
    return HasSession() && Session().DilNo == kAzerbaijani ? text.replace(u'ə', u'©').replace(u'Ə', u'®') : text;
}

bool IsValidEMail(const QString& text)
{
    static const QRegularExpression address(R"re(
        (?(DEFINE)
            (?<atom>   [a-zA-Z0-9!#$%&'*+\-/=?^_`{|}~]++ )
            (?<quoted> " (?: (?!["\\]) [\x01-\x7f] | \\ [\x01-\x7f] )*+ " )
            (?<label>  (?!-) [a-zA-Z0-9\-]++ (?<!-) )
            (?<octet>  25[0-5] | 2[0-4][0-9] | [01]?[0-9]?[0-9] )
        )
        \A (?: (?> (?: (?&atom) | (?&quoted) ) \x20* )* (?<angle> < ) )?
        (?: (?&atom) (?: \. (?&atom) )* | (?&quoted) )
        @
        (?: (?: (?&label) \. )+ [a-zA-Z]{2,}
          | \[ (?: (?&octet) (?: \. (?&octet) ){3}
                 | [a-zA-Z0-9\-]* [a-zA-Z0-9] : (?: (?![\\\[\]]) [\x01-\x7f] | \\ [\x01-\x7f] )+ ) \]
        )
        (?(angle) > ) \z)re",
                                            QRegularExpression::ExtendedPatternSyntaxOption);
    return address.match(text).hasMatch();
}

bool Luhn16(const QString& cardNumber)
{
    if (cardNumber.size() != 16)
        return false;
    int sum = 0;
    for (qsizetype i = 0; i < cardNumber.size(); ++i) {
        if (cardNumber[i] < u'0' || cardNumber[i] > u'9')
            return false;
        const int weighted = cardNumber[i].digitValue() * (i % 2 == 0 ? 2 : 1);
        sum += weighted / 10 + weighted % 10;
    }
    return sum % 10 == 0;
}

bool KrediKartiNoKontrol(const QString& cardNumber)
{
    return GetPrgParamBool("BANKA", "KREDIKARTIKONTROLETME") || Luhn16(cardNumber);
}

QString CRC32Str(const QString& text)
{
    const QByteArray bytes = TurkishUpper(text).toUtf8();
    return QString::number(crc32_z(0, reinterpret_cast<const Bytef*>(bytes.constData()), bytes.size()));
}

QString RandomAlnum(int length)
{
    constexpr QStringView kAlphabet = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString text;
    while (text.size() < length)
        text += kAlphabet[QRandomGenerator::system()->bounded(kAlphabet.size())];
    return text;
}

QString NewGuidStr()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

QString Base64Encode(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toBase64());
}

QByteArray Base64Decode(const QString& text)
{
    return QByteArray::fromBase64(text.toLatin1());
}

QJsonValue ParseJSON(const QString& text)
{
    // Qt reads only objects and arrays as documents.
    const QJsonArray wrapped = QJsonDocument::fromJson('[' + text.toUtf8() + ']').array();
    return wrapped.size() == 1 ? wrapped.first() : QJsonValue(QJsonValue::Undefined);
}

QString GetCustomColumnKindCaption(int kind, const QString& fallback)
{
    static constexpr Message kCaptions[] = {-84, -623, -1699, -1690, -1691, -1692, -1713, -199, -1714};
    return kind >= 0 && kind < std::ssize(kCaptions) ? kCaptions[kind].Text() : fallback;
}

} // namespace tavelmor
