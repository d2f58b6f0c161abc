#pragma once

#include <QByteArray>
#include <QString>

namespace tavelmor {

// The installation's key, vector and seed are made on first use and kept in `Settings::Secrets`. Stations that share a
// server must share that file to read what the others protected.

/// For a password or token that is stored, and needed again in the clear. Equal texts give equal results, which are
/// 4/3 as long as the text's bytes plus 25 characters. The empty text stays empty.
QString ProtectText(const QString& text);
/// A text that was never protected comes back as it is. One that was protected with another key, or has been
/// changed, comes back empty, so that it is asked for again.
QString UnprotectText(const QString& stored);

enum class Scramble { Restore = 0, Protect = 1 };
/// `ProtectText` or `UnprotectText`, in place.
void SifreKaristir(QString& text, Scramble direction);

/// AES in CBC mode over the text's Windows-1254 bytes, as Base64: the form that the suite's services speak. An empty
/// key or vector is the installation's. The key is filled up with zeros; `keyBits` -1 takes the size that holds it.
QString VyraEncrypt(const QString& plain, const QByteArray& key = {}, const QByteArray& vector = {}, int keyBits = -1);
/// The text comes back trimmed. Raises `EConvertError` for what cannot be a cipher text.
QString VyraDecrypt(const QString& cipher, const QByteArray& key = {}, const QByteArray& vector = {}, int keyBits = -1);

// The scrambler only keeps a text from being read at a glance. Seed 0 is the installation's.

QString Encode6BitText(const QByteArray& bytes);
QByteArray Decode6BitText(const QString& text);
QString ScrambleAndEncode(const QString& text, quint32 seed = 0);
QString DecodeAndUnscramble(const QString& text, quint32 seed = 0);
/// `ScrambleAndEncode` and a second encoding, or their inverse.
QString ScrambleText(const QString& text, Scramble direction, quint32 seed = 0);

} // namespace tavelmor
