/*
 * Turns the coded text of a page's header or footer into lines of styled runs, and splits and
 * joins a band's three sections. `FromCodes` deals a text out to the sections and leaves the other
 * codes in it; a `BandReader` carries those out later, with the facts of one page.
 * `PlainBandLines` goes through the same reader, so both expansions print the same text. `ToCodes`
 * goes the other way and escapes what would otherwise read as a code.
 */
#include "ui/workbook/page_setup.h"

#include <QStringList>

namespace tavelmor {
namespace {

constexpr int kLargestFont = 99;

/// Reads one section from left to right, collecting runs.
class BandReader {
public:
    // Without the "\r", a "\r\n" ends a line just as "\n" does. The facts are held by reference
    // and must outlive the reader.
    BandReader(const QString& section, const PageFacts& facts) : text_(section), facts_(facts) { text_.remove('\r'); }

    QList<BandLine> Read()
    {
        while (at_ < text_.size()) {
            const QChar next = text_[at_++];
            if (next == '\n') {
                EndRun();
                // `run_` keeps its font and style, so a bold switched on in one line goes on in
                // the next.
                lines_.emplace_back();
            } else if (next == '&' && at_ < text_.size()) {
                ReadCode();
            } else {
                // An ampersand that ends the section has no code behind it and is printed too.
                run_.text += next;
            }
        }
        // Nothing else ends the last run. Empty lines at the end then go: "A\n\n" gives one line,
        // an empty section none.
        EndRun();
        while (!lines_.isEmpty() && lines_.last().isEmpty())
            lines_.removeLast();
        return lines_;
    }

private:
    void ReadCode()
    {
        // The digit is left unread, as it is already part of the size.
        if (text_[at_].isDigit())
            return ReadFontSize();
        const QChar code = text_[at_++];
        switch (code.toUpper().unicode()) {
        case 'P': run_.text += QString::number(facts_.page); break;
        case 'N': run_.text += QString::number(facts_.pageCount); break;
        case 'D': run_.text += facts_.printed.toString("dd.MM.yyyy"); break;
        case 'T': run_.text += facts_.printed.toString("HH:mm"); break;
        case 'F': run_.text += facts_.title; break;
        case 'A': run_.text += facts_.sheetName; break;
        case 'B': Toggle(run_.bold); break;
        case 'I': Toggle(run_.italic); break;
        case 'U': Toggle(run_.underline); break;
        case 'S': Toggle(run_.strikeout); break;
        case '"': ReadFontName(); break;
        case '&': run_.text += '&'; break;
        default: run_.text += QString('&') + code;
        }
    }

    void ReadFontSize()
    {
        EndRun();
        int size = 0;
        // Two digits at most belong to the size: "&123" sets 12 and prints "3".
        for (int digits = 0; digits < 2 && at_ < text_.size() && text_[at_].isDigit(); ++digits)
            size = size * 10 + text_[at_++].digitValue();
        run_.fontSize = std::min(size, kLargestFont);
    }

    void ReadFontName()
    {
        EndRun();
        const qsizetype close = text_.indexOf('"', at_);
        const qsizetype end = close < 0 ? text_.size() : close;
        run_.fontName = text_.mid(at_, end - at_);
        // Without a closing quote the name takes the rest of the section, and `at_` lands one past
        // its end, which `Read` takes as finished.
        at_ = end + 1;
    }

    void Toggle(bool& style)
    {
        // The text read so far still belongs to the old style.
        EndRun();
        style = !style;
    }

    void EndRun()
    {
        // Codes in a row, as in "&B&I", leave no empty runs.
        if (!run_.text.isEmpty())
            lines_.last().append(run_);
        run_.text.clear();
    }

    QString text_;
    const PageFacts& facts_;
    qsizetype at_ = 0;
    BandRun run_;
    // Holds a line from the start, since `EndRun` appends to the last one.
    QList<BandLine> lines_{BandLine{}};
};

/// A section as it stands among the codes of a whole band: an ampersand that the section prints as it is, as in
/// "A & B" or "&Cari", is doubled, so that neither the band's reader nor a spreadsheet takes it for the start of a code
/// or of another section. What the section prints stays the same.
QString Escaped(const QString& section)
{
    QString text;
    for (qsizetype at = 0; at < section.size(); ++at) {
        text += section[at];
        if (section[at] != '&')
            continue;
        // At the end of the section this is a null character, which is no code, so a last
        // ampersand is doubled too. "&P" stays, and a "&&" is copied as a pair, not doubled again.
        const QChar next = at + 1 < section.size() ? section[at + 1] : QChar();
        if (next == '&')
            text += section[++at];
        else if (!next.isDigit() && !QStringLiteral("PNDTFABIUS\"").contains(next.toUpper()))
            text += '&';
    }
    return text;
}

} // namespace

PageBand PageBand::FromCodes(const QString& text)
{
    PageBand band;
    QString* section = &band.Center;
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (text[at] != '&' || at + 1 == text.size()) {
            *section += text[at];
            continue;
        }
        // Pairs are read whole, so the "L" of "&&L" opens no section. "&LA&CB&P" gives "A" on the
        // left and "B&P" in the centre.
        const QChar code = text[++at];
        if (code == 'L')
            section = &band.Left;
        else if (code == 'C')
            section = &band.Center;
        else if (code == 'R')
            section = &band.Right;
        else
            *section += QString('&') + code;
    }
    return band;
}

QString PageBand::Literal(QString text)
{
    return text.replace("&", "&&");
}

QString PageBand::ToCodes() const
{
    const auto coded = [](const char* code, const QString& section) {
        return section.isEmpty() ? QString() : code + Escaped(section);
    };
    // The centre gets its "&C" even though uncoded text is centred, because it would otherwise run
    // on into the left section.
    return QString(coded("&L", Left) + coded("&C", Center) + coded("&R", Right)).remove('\r');
}

bool PageBand::IsEmpty() const
{
    return Left.isEmpty() && Center.isEmpty() && Right.isEmpty();
}

QList<BandLine> ExpandBandSection(const QString& section, const PageFacts& facts)
{
    return BandReader(section, facts).Read();
}

QStringList PlainBandLines(const QString& section, const PageFacts& facts)
{
    QStringList lines;
    for (const BandLine& line : ExpandBandSection(section, facts)) {
        QString& text = lines.emplace_back();
        for (const BandRun& run : line)
            text += run.text;
    }
    return lines;
}

} // namespace tavelmor
