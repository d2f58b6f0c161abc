#include "core/lib/password_hash.h"

#include <QCryptographicHash>

namespace tavelmor {
namespace {

enum class HashKind : char { Plain = 0, DatabasePassword = 1 };

QString Hash(HashKind kind, const QString& text)
{
    const QByteArray input = static_cast<char>(kind) + text.toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(input, QCryptographicHash::Sha256).toHex());
}

} // namespace

QString TKovrelHashObj::HashValue(const QString& text)
{
    return Hash(HashKind::Plain, text);
}

QString TKovrelHashObj::DBPassWord(const QString& user, const QString& key)
{
    constexpr int kLongestPassword = 30;
    return (u'K' + Hash(HashKind::DatabasePassword, user + "|~kovrel:db|" + key)).left(kLongestPassword);
}

} // namespace tavelmor
