/*
 * Counts and cuts UTF-16 text by characters, taking a surrogate pair as one. `EndOfCharacters`
 * walks from the start and turns a number of characters into an offset in units, which `left` and
 * `mid` need. `CutToCharacters` joins the count and the cut to shorten only what was put into a
 * text.
 */
#include "platform/whole_characters.h"

#include <algorithm>

namespace tavelmor {
namespace {

// Half a pair standing alone is no pair, so it counts as one character.
bool PairAt(QStringView text, qsizetype at)
{
    return at + 1 < text.size() && text[at].isHighSurrogate() && text[at + 1].isLowSurrogate();
}

/// Where the text's first `count` characters end.
qsizetype EndOfCharacters(QStringView text, qsizetype count)
{
    qsizetype end = 0;
    for (qsizetype taken = 0; end < text.size() && taken < count; ++taken)
        end += PairAt(text, end) ? 2 : 1;
    return end;
}

} // namespace

QString FirstCharacters(const QString& text, qsizetype count)
{
    return text.left(EndOfCharacters(text, count));
}

QString CharactersFrom(const QString& text, qsizetype from)
{
    return text.mid(EndOfCharacters(text, from));
}

QString FirstUnits(const QString& text, qsizetype units)
{
    if (units <= 0)
        return {};
    if (units >= text.size())
        return text;
    // If the last unit kept would open a pair, it goes too: a letter and a pair, cut to 2 units,
    // leave the letter.
    return text.left(PairAt(text, units - 1) ? units - 1 : units);
}

qsizetype CharacterCount(QStringView text)
{
    qsizetype count = 0;
    for (qsizetype at = 0; at < text.size(); ++count)
        at += PairAt(text, at) ? 2 : 1;
    return count;
}

CutText CutToCharacters(const QString& before, const QString& after, qsizetype limit)
{
    if (CharacterCount(after) <= limit)
        return {after, after.size()};
    // What was put in lies between what the two texts share at their start and at their end; neither shared part
    // may end inside a character.
    qsizetype start = 0;
    while (start < before.size() && start < after.size() && before[start] == after[start])
        ++start;
    if (start > 0 && after[start - 1].isHighSurrogate())
        --start;
    // Stopping short of `start` keeps the shared parts from overlapping: from "aa" to "aaa" the
    // start takes 2 and the end 0.
    qsizetype end = 0;
    while (end < before.size() - start && end < after.size() - start &&
           before[before.size() - 1 - end] == after[after.size() - 1 - end])
        ++end;
    if (end > 0 && after[after.size() - end].isLowSurrogate())
        --end;
    const QString put = after.mid(start, after.size() - start - end);
    // With limit 5, "abcd" turned into "abXYZcd" shares 4 characters, which leaves room for 1: the
    // text becomes "abXcd" with the caret at 3.
    const qsizetype room = std::max<qsizetype>(0, limit - (CharacterCount(after) - CharacterCount(put)));
    const QString kept = FirstCharacters(put, room);
    return {after.left(start) + kept + after.right(end), start + kept.size()};
}

} // namespace tavelmor
