/*
 * Treats codes as plain text, where each "-" begins a further level, and asks no chart of
 * accounts.
 */
#include "ledger/reports/code_texts.h"

#include "platform/turkish_text.h"

namespace tavelmor {

bool KarakterKontrol(const QString& allowed, const QString& text)
{
    const QString letters = AsciiUpper(allowed);
    // An empty text passes.
    return std::ranges::all_of(AsciiUpper(text), [&](QChar letter) { return letters.contains(letter); });
}

int HesapKoduSeviyeSayisi(const QString& code)
{
    return int(code.count('-')) + 1;
}

QString HesapKoduUstSeviye(const QString& code, int level)
{
    // Level 2 of 120-01-001 gives 120-01; level 0 or 4 gives an empty text.
    return level < 1 || level > HesapKoduSeviyeSayisi(code) ? QString() : code.section('-', 0, level - 1);
}

void SolaSifirEkle(QString& text, int length)
{
    // A text already longer than the length stays whole.
    text = text.rightJustified(length, '0');
}

} // namespace tavelmor
