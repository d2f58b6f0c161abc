/*
 * Turns text into protected forms and back in three ways: AES-SIV for stored values, AES-CBC for
 * text in Windows-1254, and a light scrambler written in a reordered Base64 alphabet. Both AES
 * forms run through CipherRun, with ProtectionRun and CbcRun choosing algorithm and key.
 * InstallationSecret supplies the SIV key, and any CBC key, vector or scrambler seed that the
 * caller leaves out. What was made with such a secret can be read back only while that secret is
 * kept.
 */
#include "core/lib/cipher.h"

#include "platform/errors.h"
#include "platform/settings.h"
#include "platform/turkish_text.h"

#include <QtEndian>

#include <memory>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace tavelmor {

namespace msg {
constexpr Message SifrelemeTamamlanamadi{14833};
constexpr Message DegerBozuk{14834};
constexpr Message SifreliMetinCozulemedi{14835};
} // namespace msg
namespace {

constexpr int kBlockSize = 16;
constexpr int kLongestKey = 32;
// Tells UnprotectText which texts to decrypt. With another mark, values already stored would come
// back still encrypted.
constexpr QLatin1StringView kProtectedMark("$1$");
constexpr auto kProtectedEncoding = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

constexpr QByteArrayView kBase64Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Matched to kBase64Alphabet by position, so both need the same length and no repeated character,
// or decoding could not undo encoding. "=" is in neither and passes through unchanged.
constexpr QByteArrayView kOwnAlphabet = "qWeRtYuIoPaSdFgHjKlZxCvBnM7310958246QwErTyUiOpAsDfGhJkLzXcVbNm-_";

uchar* Bytes(QByteArray& array)
{
    return reinterpret_cast<uchar*>(array.data());
}

void Check(bool succeeded)
{
    if (!succeeded)
        throw Exception(msg::SifrelemeTamamlanamadi);
}

// The secret is stored as hex under its name. One of another length raises instead of being used,
// so the size asked for under a name must stay the same once it exists.
QByteArray InstallationSecret(const QString& name, int size)
{
    const Settings secrets = Settings::Secrets();
    const auto make = [size] {
        QByteArray random(size, 0);
        Check(RAND_bytes(Bytes(random), size) == 1);
        return Variant(QString::fromLatin1(random.toHex()));
    };
    const QByteArray secret = QByteArray::fromHex(secrets.ReadOrCreate("Cipher/" + name, make).AsBytes());
    if (secret.size() != size)
        throw EFileError(msg::DegerBozuk.Format(secrets.Path(), name));
    return secret;
}

/// One run of a cipher. Freeing the context wipes its key material.
class CipherRun {
public:
    // Key and vector are taken by value, and data() detaches them from the caller's arrays, so the
    // wipe at the end clears only this copy. The fetched cipher may be freed here because the
    // context holds its own reference to it.
    CipherRun(const QByteArray& algorithm, QByteArray key, QByteArray vector, bool encrypt)
    {
        const std::unique_ptr<EVP_CIPHER, decltype(&EVP_CIPHER_free)> cipher(
            EVP_CIPHER_fetch(nullptr, algorithm.constData(), nullptr), EVP_CIPHER_free);
        Check(context_ && cipher &&
              EVP_CipherInit_ex2(Context(), cipher.get(), Bytes(key), vector.isEmpty() ? nullptr : Bytes(vector),
                                 encrypt, nullptr) == 1);
        OPENSSL_cleanse(key.data(), key.size());
    }

    EVP_CIPHER_CTX* Context() const { return context_.get(); }

    /// Empty when the input is refused.
    QByteArray Process(QByteArray input) const
    {
        // Padding can add a whole block: 16 bytes of CBC input give 32. Callers turn empty text
        // away beforehand, so an empty result can stand for failure.
        QByteArray output(input.size() + kBlockSize, 0);
        int written = 0;
        int rest = 0;
        if (EVP_CipherUpdate(Context(), Bytes(output), &written, Bytes(input), static_cast<int>(input.size())) != 1 ||
            EVP_CipherFinal_ex(Context(), Bytes(output) + written, &rest) != 1)
            return {};
        return output.left(written + rest);
    }

private:
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context_{EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free};
};

/// SIV authenticates, and needs no nonce beside its tag.
CipherRun ProtectionRun(bool encrypt)
{
    // SIV splits its key in two, one half for the tag and one for the encryption, so AES-256 takes
    // 64 bytes.
    return {"AES-256-SIV", InstallationSecret("ProtectionKey", 2 * kLongestKey), {}, encrypt};
}

CipherRun CbcRun(QByteArray key, QByteArray vector, int keyBits, bool encrypt)
{
    if (key.isEmpty())
        key = InstallationSecret("Key", kBlockSize);
    if (vector.isEmpty())
        vector = InstallationSecret("Vector", kBlockSize);
    // A key of 20 bytes selects 192 bits and is filled up with four zeros. The installation's key
    // has 16 bytes and so selects 128. OpenSSL reads only as many bytes as the key size needs, so
    // filling up to 32 suits all three sizes.
    if (keyBits < 0)
        keyBits = key.size() <= 16 ? 128 : key.size() <= 24 ? 192 : 256;
    return {"AES-" + QByteArray::number(keyBits) + "-CBC", key.leftJustified(kLongestKey, 0),
            vector.leftJustified(kBlockSize, 0), encrypt};
}

QByteArray WithoutOuterControls(QByteArray bytes)
{
    // Without the cast, letters above 127 would be negative where char is signed, and Turkish
    // letters at the ends would be trimmed as controls.
    while (!bytes.isEmpty() && static_cast<uchar>(bytes.back()) <= ' ')
        bytes.chop(1);
    while (!bytes.isEmpty() && static_cast<uchar>(bytes.front()) <= ' ')
        bytes.remove(0, 1);
    return bytes;
}

QByteArray Translated(QByteArray text, QByteArrayView from, QByteArrayView to)
{
    for (char& letter : text) {
        if (const qsizetype at = from.indexOf(letter); at >= 0)
            letter = to[at];
    }
    return text;
}

QByteArray ScrambledBytes(QByteArray bytes, Scramble direction, quint32 seed)
{
    constexpr quint32 kMask = 0x5BD1E995;
    constexpr quint32 kIncrement = 0x9E3779B9;
    // Four stored bytes, read in a fixed byte order so that every platform gets the same number.
    quint32 key = seed != 0 ? seed : qFromBigEndian<quint32>(InstallationSecret("Seed", sizeof seed).constData());
    for (char& byte : bytes) {
        const char before = byte;
        byte = static_cast<char>(byte ^ (key >> 8));
        // The key moves on by the scrambled byte in both directions: the output when protecting,
        // the input when restoring. That keeps both sides on the same sequence of keys. With seed
        // 256 the first byte is combined with 1, so 0x41 becomes 0x40; restoring turns 0x40 back
        // into 0x41, and both continue with 0x40.
        const auto scrambled = static_cast<uchar>(direction == Scramble::Protect ? byte : before);
        key = ((key + scrambled) ^ kMask) + kIncrement;
    }
    return bytes;
}

} // namespace

QString ProtectText(const QString& text)
{
    if (text.isEmpty())
        return {};
    const CipherRun run = ProtectionRun(true);
    const QByteArray cipher = run.Process(text.toUtf8());
    QByteArray tag(kBlockSize, 0);
    // The tag exists only once Process has finished. It is stored in front of the cipher text,
    // where UnprotectText expects it.
    Check(!cipher.isEmpty() && EVP_CIPHER_CTX_ctrl(run.Context(), EVP_CTRL_AEAD_GET_TAG, kBlockSize, tag.data()) == 1);
    return kProtectedMark + QString::fromLatin1((tag + cipher).toBase64(kProtectedEncoding));
}

QString UnprotectText(const QString& stored)
{
    if (!stored.startsWith(kProtectedMark))
        return stored;
    QByteArray bytes = QByteArray::fromBase64(stored.mid(kProtectedMark.size()).toLatin1(), kProtectedEncoding);
    // Nothing follows the 16 bytes of the tag, so there is no text to restore.
    if (bytes.size() <= kBlockSize)
        return {};
    const CipherRun run = ProtectionRun(false);
    // The tag must be set before Process, which checks it while decrypting. If it does not match,
    // Process returns nothing and the result is the empty text.
    Check(EVP_CIPHER_CTX_ctrl(run.Context(), EVP_CTRL_AEAD_SET_TAG, kBlockSize, bytes.data()) == 1);
    return QString::fromUtf8(run.Process(bytes.mid(kBlockSize)));
}

void SifreKaristir(QString& text, Scramble direction)
{
    text = direction == Scramble::Protect ? ProtectText(text) : UnprotectText(text);
}

QString VyraEncrypt(const QString& plain, const QByteArray& key, const QByteArray& vector, int keyBits)
{
    if (plain.isEmpty())
        return {};
    const QByteArray cipher = CbcRun(key, vector, keyBits, true).Process(EncodeText(plain, TextEncoding::Windows1254));
    // Padding turns even one byte into a full block, so an empty cipher text means that the run
    // failed.
    Check(!cipher.isEmpty());
    return QString::fromLatin1(cipher.toBase64());
}

QString VyraDecrypt(const QString& cipher, const QByteArray& key, const QByteArray& vector, int keyBits)
{
    if (cipher.isEmpty())
        return {};
    const CipherRun run = CbcRun(key, vector, keyBits, false);
    // Other writers fill the last block with zeros; trimming takes away either kind of padding.
    EVP_CIPHER_CTX_set_padding(run.Context(), 0);
    const QByteArray plain = run.Process(QByteArray::fromBase64(cipher.toLatin1()));
    // With padding off, input that is not a multiple of 16 bytes fails in the final step and ends
    // up here, as does text that holds no Base64 at all.
    if (plain.isEmpty())
        throw EConvertError(msg::SifreliMetinCozulemedi);
    // Zero filling is cut at the first zero byte. The other padding consists of bytes from 1 to
    // 16, which the trimming removes as controls.
    return DecodeWindows1254(WithoutOuterControls(plain.split('\0').first()));
}

QString Encode6BitText(const QByteArray& bytes)
{
    return QString::fromLatin1(Translated(bytes.toBase64(), kBase64Alphabet, kOwnAlphabet));
}

QByteArray Decode6BitText(const QString& text)
{
    return QByteArray::fromBase64(Translated(text.trimmed().toLatin1(), kOwnAlphabet, kBase64Alphabet));
}

QString ScrambleAndEncode(const QString& text, quint32 seed)
{
    return Encode6BitText(ScrambledBytes(EncodeText(text, TextEncoding::Windows1254), Scramble::Protect, seed));
}

QString DecodeAndUnscramble(const QString& text, quint32 seed)
{
    return DecodeWindows1254(ScrambledBytes(Decode6BitText(text), Scramble::Restore, seed));
}

QString ScrambleText(const QString& text, Scramble direction, quint32 seed)
{
    // Without "=" the result can stand as a value in an address.
    if (direction == Scramble::Protect)
        return Encode6BitText(ScrambleAndEncode(text, seed).toLatin1()).replace(u'=', u'.');
    // Undoes the steps in reverse: "." back to "=", the outer decoding, the inner one, then the
    // scrambling. "." is in neither alphabet, so the exchange is unambiguous.
    return DecodeAndUnscramble(QString::fromLatin1(Decode6BitText(QString(text).replace(u'.', u'='))), seed);
}

} // namespace tavelmor
