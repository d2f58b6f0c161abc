#include "core/lib/visible_text.h"

namespace tavelmor {
namespace {

/// Calls `each` with every character of the text and the units that it takes: a pair of surrogates is one character,
/// half a pair is a character that no script has.
template <typename Each>
void ForEachCharacter(const QString& text, Each each)
{
    for (qsizetype at = 0; at < text.size();) {
        const bool pair = text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate();
        const char32_t character = pair ? QChar::surrogateToUcs4(text[at], text[at + 1]) : text[at].unicode();
        const qsizetype units = pair ? 2 : 1;
        if (!each(character, text.mid(at, units)))
            return;
        at += units;
    }
}

/// The control and format characters, and those that no script has. A tab, too, is shown as a blank that is none.
bool Invisible(char32_t character)
{
    return !QChar::isPrint(character);
}

} // namespace

bool HoldsInvisibleCharacters(const QString& text)
{
    bool holds = false;
    ForEachCharacter(text, [&](char32_t character, const QString&) {
        holds = Invisible(character);
        return !holds;
    });
    return holds;
}

QString WithoutInvisibleCharacters(const QString& text)
{
    QString seen;
    seen.reserve(text.size());
    ForEachCharacter(text, [&](char32_t character, const QString& units) {
        if (!Invisible(character))
            seen += units;
        return true;
    });
    return seen;
}

} // namespace tavelmor
