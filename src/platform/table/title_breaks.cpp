/*
 * Splits a title into pieces that must stay whole, then lays them on lines for any room given in
 * pixels. The constructor does all the measuring, and the other methods read that table without
 * needing the font metrics again. `Starts` decides where lines begin, and `Lines`, `LineCount` and
 * `WidestLineWithin` all build on it, so they agree on the breaks.
 */
#include "platform/table/title_breaks.h"

#include <algorithm>
#include <utility>

namespace tavelmor {
namespace {

QString Joined(const auto& pieces, size_t first, size_t last)
{
    QString text = pieces[first].text;
    for (size_t at = first + 1; at <= last; ++at)
        text += (pieces[at].spaced ? QStringLiteral(" ") : QString()) + pieces[at].text;
    return text;
}

} // namespace

TitleBreaks::TitleBreaks(const QString& title, bool insideWords, const QFontMetrics& metrics)
    : whole_(metrics.horizontalAdvance(title))
{
    for (const QString& given : title.split(u'\n')) {
        Paragraph& paragraph = paragraphs_.emplace_back();
        for (const QString& word : given.split(u' ', Qt::SkipEmptyParts)) {
            bool spaced = true;
            qsizetype start = 0;
            for (qsizetype at = 1; insideWords && at < word.size(); ++at) {
                const bool before = word[at] == u'(';
                // A dash with a single character after it does not split, so "A-4" stays whole.
                // "Dönemi(YYYY/AA-YYYY/AA)" gives "Dönemi", "(YYYY/AA-" and "YYYY/AA)", of which
                // only the first is spaced.
                const bool after = word[at - 1] == u'-' && at + 1 < word.size();
                if (before || after) {
                    paragraph.pieces.push_back({word.mid(start, at - start), std::exchange(spaced, false)});
                    start = at;
                }
            }
            paragraph.pieces.push_back({word.mid(start), spaced});
        }
        const size_t count = paragraph.pieces.size();
        paragraph.widths.resize(count);
        for (size_t first = 0; first < count; ++first) {
            // Each run is measured as joined text, because kerning can make it differ from the sum
            // of its pieces.
            for (size_t last = first; last < count; ++last)
                paragraph.widths[first].push_back(metrics.horizontalAdvance(Joined(paragraph.pieces, first, last)));
        }
    }
}

int TitleBreaks::Width(const Paragraph& paragraph, size_t first, size_t last) const
{
    return paragraph.widths[first][last - first];
}

std::vector<size_t> TitleBreaks::Starts(const Paragraph& paragraph, int room) const
{
    std::vector<size_t> starts{0};
    for (size_t at = 1; at < paragraph.pieces.size(); ++at) {
        // Only a piece that would join others is tested, so one wider than the room still gets its
        // own line.
        if (Width(paragraph, starts.back(), at) > room)
            starts.push_back(at);
    }
    starts.push_back(paragraph.pieces.size());
    return starts;
}

QStringList TitleBreaks::Lines(int room) const
{
    QStringList lines;
    for (const Paragraph& paragraph : paragraphs_) {
        if (paragraph.pieces.empty()) {
            lines << QString();
            continue;
        }
        const std::vector<size_t> starts = Starts(paragraph, room);
        for (size_t line = 0; line + 1 < starts.size(); ++line)
            lines << Joined(paragraph.pieces, starts[line], starts[line + 1] - 1);
    }
    return lines;
}

int TitleBreaks::LineCount(int room) const
{
    int count = 0;
    for (const Paragraph& paragraph : paragraphs_)
        count += paragraph.pieces.empty() ? 1 : int(Starts(paragraph, room).size()) - 1;
    return count;
}

int TitleBreaks::WidestLineWithin(int lines) const
{
    // The lines only grow as the room narrows, so the narrowest room that is enough is found by halving.
    int enough = whole_;
    int tooNarrow = 0;
    while (enough - tooNarrow > 1) {
        const int room = (enough + tooNarrow) / 2;
        if (LineCount(room) <= lines)
            enough = room;
        else
            tooNarrow = room;
    }
    // The room itself is not the answer: a single word 80 pixels wide passes at every room, so
    // `enough` falls to 1, while the width measured here is 80.
    int widest = 0;
    for (const Paragraph& paragraph : paragraphs_) {
        if (paragraph.pieces.empty())
            continue;
        const std::vector<size_t> starts = Starts(paragraph, enough);
        for (size_t line = 0; line + 1 < starts.size(); ++line)
            widest = std::max(widest, Width(paragraph, starts[line], starts[line + 1] - 1));
    }
    return widest;
}

} // namespace tavelmor
