#pragma once

#include <QString>

namespace tavelmor {

/// Whether `text` has no other characters than `allowed`; only a to z match in either case.
bool KarakterKontrol(const QString& allowed, const QString& text);
/// 120-01-001 has three levels.
int HesapKoduSeviyeSayisi(const QString& code);
/// The code's first `level` levels; empty when it has not so many.
QString HesapKoduUstSeviye(const QString& code, int level);
/// Puts zeros before a text that is shorter than `length`.
void SolaSifirEkle(QString& text, int length);

} // namespace tavelmor
