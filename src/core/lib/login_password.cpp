/*
 * Turns passwords into Argon2id hashes and checks typed ones against them through libsodium, which
 * both paths start first. The stored text carries its own salt and cost, so PasswordMatches needs
 * nothing else.
 */
#include "core/lib/login_password.h"

#include "platform/errors.h"

#include <sodium.h>

#include <array>

namespace tavelmor {

namespace msg {
constexpr Message SifreKitapligiBaslamadi{14836};
constexpr Message SifreIcinBellekYetmedi{14837};
} // namespace msg
namespace {

void StartSodium()
{
    // A repeated call returns 1 and does no harm, so only a negative result is a failure.
    if (sodium_init() < 0)
        throw EKovrelWarning(msg::SifreKitapligiBaslamadi);
}

/// The same password typed on another keyboard may arrive composed differently.
QByteArray PasswordBytes(const QString& password)
{
    return password.normalized(QString::NormalizationForm_C).toUtf8();
}

} // namespace

QString HashPassword(const QString& password)
{
    StartSodium();
    const QByteArray bytes = PasswordBytes(password);
    std::array<char, crypto_pwhash_STRBYTES> hash{};
    // Each call draws a new salt, so two hashes of one password differ and can't be compared as
    // texts.
    if (crypto_pwhash_str_alg(hash.data(), bytes.constData(), bytes.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                              crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw EKovrelWarning(msg::SifreIcinBellekYetmedi);
    return hash.data();
}

bool PasswordMatches(const QString& password, const QString& hash)
{
    if (hash.isEmpty()) {
        HashPassword(password); // An unknown user takes as long as a known one.
        return false;
    }
    StartSodium();
    const QByteArray bytes = PasswordBytes(password);
    return crypto_pwhash_str_verify(hash.toLatin1().constData(), bytes.constData(), bytes.size()) == 0;
}

} // namespace tavelmor
