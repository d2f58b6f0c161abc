#pragma once

// Where a column's title breaks over lines, at any room.

#include <QFontMetrics>
#include <QStringList>

#include <vector>

namespace tavelmor {

/// A title's pieces and the width of every run of them, measured once: fitting a grid to its width asks at many
/// rooms how a title breaks, and measuring its texts anew each time made opening a grid of many columns slow.
class TitleBreaks {
public:
    /// The lines given are kept; each breaks at blanks, and with `insideWords` also inside a word before an opening
    /// bracket and after a dash, as in "Dönemi(YYYY/AA-YYYY/AA)".
    TitleBreaks(const QString& title, bool insideWords, const QFontMetrics& metrics);

    /// Each given line broken into lines of no more than `room` pixels where it can be: a piece longer than the room
    /// keeps a line of its own.
    QStringList Lines(int room) const;
    int LineCount(int room) const;
    /// The narrowest room at which the title takes no more than so many lines, and its widest line there.
    int WidestLineWithin(int lines) const;

private:
    struct Piece {
        QString text;
        bool spaced;
    };
    struct Paragraph {
        std::vector<Piece> pieces;
        /// `widths[first][last - first]`: the run of pieces from `first` to `last`, as one line.
        std::vector<std::vector<int>> widths;
    };
    int Width(const Paragraph& paragraph, size_t first, size_t last) const;
    /// The first piece of each line, and past the end.
    std::vector<size_t> Starts(const Paragraph& paragraph, int room) const;

    std::vector<Paragraph> paragraphs_;
    int whole_ = 0;
};

} // namespace tavelmor
