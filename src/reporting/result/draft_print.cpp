#include "reporting/result/draft_print.h"

#include "platform/clock.h"
#include "reporting/result/column_fit.h"
#include "ui/workbook/formula.h"

namespace tavelmor {
namespace {

constexpr char kCondensedOn[] = "\x0F";
constexpr char kCondensedOff[] = "\x12";
constexpr char kEmphasisOn[] = "\x1BG";
constexpr char kEmphasisOff[] = "\x1BH";
constexpr char kPageLength[] = "\x1B\x43";
constexpr char kFormFeed[] = "\x0C";
constexpr char kLineEnd[] = "\r\n";
constexpr int kUsualPage = 66;
constexpr int kNormalFontSize = 10;
constexpr int kStampWidth = 20;

class DraftPrinter {
public:
    DraftPrinter(const TRaporBook& book, int perfore, bool fillPage, const TDraftParam& setup, int pageCount)
        : book_(book),
          setup_(setup),
          widths_(DraftColumnWidths(book)),
          perfore_(perfore < 7 || perfore > 100 ? kUsualPage : perfore),
          titleRows_(setup.TitleRow > 0 ? setup.TitleRow : book.Page.PrintTitleRows),
          pageCount_(pageCount)
    {
        for (const int width : widths_)
            lineWidth_ += width;
        lastLine_ = perfore_ - (fillPage ? 0 : perfore_ >= 60 ? 6 : 2) - (book.Page.PrintFooter.IsEmpty() ? 0 : 2);
    }

    DraftPrint Print()
    {
        if (!setup_.PrinterCode.isEmpty())
            out_.bytes += '\x1B' + setup_.PrinterCode.toLatin1();
        out_.bytes += kPageLength + QByteArray(1, char(perfore_));
        BeginPage();
        const int last = setup_.SheetIntv2 > 0 ? std::min(setup_.SheetIntv2, book_.NumSheets()) : book_.NumSheets();
        for (int number = std::max(setup_.SheetIntv1, 1); number <= last; ++number) {
            const Worksheet& sheet = book_.Sheet(number);
            for (int row = number == 1 || book_.BaslikBas ? titleRows_ + 1 : 1; row <= sheet.LastRow(); ++row) {
                if (lines_ > headLines_ && StartsPage(sheet, row)) {
                    EndPage();
                    BeginPage();
                }
                PrintRow(sheet, row, false);
                EndLines(setup_.RowDist);
            }
        }
        EndPage();
        out_.bytes += kPageLength + QByteArray(1, char(kUsualPage));
        return out_;
    }

private:
    bool StartsPage(const Worksheet& sheet, int row) const
    {
        if (sheet.RowPageBreaks().contains(row) ||
            (setup_.NewPageOnBreak && sheet.GetCellFormat(row, 1).ProtectionHidden))
            return true;
        if (!setup_.NewPageBegin.isEmpty() && sheet.TextRC(row, setup_.NewPageColNo).startsWith(setup_.NewPageBegin))
            return true;
        // A page that the report ends itself within the paper is left to it. The blank lines that follow a row are
        // the row's own: they too must come above the lines kept free, and count for the rows up to the report's end.
        const int rowLines = 1 + setup_.RowDist;
        const auto next = sheet.RowPageBreaks().upper_bound(row);
        return lines_ + setup_.RowDist > lastLine_ &&
               (next == sheet.RowPageBreaks().end() || (*next - row) * rowLines + lines_ >= perfore_ - 1);
    }

    void BeginPage()
    {
        lines_ = 0;
        EndLines(setup_.TopSkipRow);
        Pitch(book_.Sheet(), 1, 1);
        const PageBand& header = book_.Page.PrintHeader;
        const PageFacts facts{.page = out_.pages + 1, .pageCount = pageCount_, .printed = Now(), .title = book_.Title};
        if (!header.Left.isEmpty() || !header.Right.isEmpty()) {
            out_.bytes += kEmphasisOn;
            QStringList left = PlainBandLines(header.Left, facts);
            const QString last = left.isEmpty() ? QString() : left.takeLast();
            for (const QString& line : left)
                PrintLine(line);
            const QString stamp = header.Right.isEmpty() ? QString() : facts.printed.toString("dd.MM.yyyy HH:mm");
            PrintLine(last.leftJustified(std::max(lineWidth_ - kStampWidth, 0), ' ', true) + stamp);
            out_.bytes += kEmphasisOff;
        }
        if (const QStringList centre = PlainBandLines(header.Center, facts); !centre.join("").isEmpty()) {
            out_.bytes += kEmphasisOn;
            PrintLine(QString(std::max(lineWidth_ - int(centre.last().size()), 0) / 2, ' ') + centre.last());
            EndLines(1);
            out_.bytes += kEmphasisOff;
        }
        for (int row = 1; row <= titleRows_; ++row)
            PrintRow(book_.Sheet(), row, true);
        headLines_ = lines_;
    }

    void EndPage()
    {
        ++out_.pages;
        Pitch(book_.Sheet(), 1, 1);
        if (!book_.Page.PrintFooter.IsEmpty()) {
            EndLines(1);
            out_.bytes += kEmphasisOn;
            PrintLine(QString::number(out_.pages).rightJustified(lineWidth_ - 1) + ' ');
        }
        out_.bytes += QByteArray(kEmphasisOff) + kFormFeed;
    }

    void PrintRow(const Worksheet& sheet, int row, bool title)
    {
        // A column that the report or the user hid is left out, as the print and the files leave it out: its figures,
        // never cut, would else stand under the titles of the columns after it.
        QList<int> shown;
        for (int col = 1; col <= std::min(sheet.LastColOfRow(row), int(widths_.size())); ++col) {
            if (!sheet.ColInfo(col).hidden)
                shown << col;
        }
        const int last = shown.isEmpty() ? 0 : shown.last();
        for (const int col : shown) {
            const int width = widths_[size_t(col - 1)];
            QString text = sheet.FormattedTextRC(row, col);
            // An amount is never cut: a figure that lacks digits would be read as another.
            if (sheet.ShowsFigure(row, col))
                text = text.rightJustified(width - 1) + (col < last ? " " : "");
            else if (col < last)
                text = text.leftJustified(width, ' ', true);
            Pitch(sheet, row, col);
            out_.bytes += title || sheet.GetCellFormat(row, col).FontBold ? kEmphasisOn : kEmphasisOff;
            if (col < last && !setup_.ColSpace.isNull())
                text += setup_.ColSpace;
            out_.bytes += ConvertToCodePage857(text);
        }
        EndLines(1);
    }

    void Pitch(const Worksheet& sheet, int row, int col)
    {
        const bool small = book_.ResolvedFormat(sheet.StyleRC(row, col)).FontSize < kNormalFontSize;
        out_.bytes += small || setup_.Condense ? kCondensedOn : kCondensedOff;
    }

    void PrintLine(const QString& text)
    {
        out_.bytes += ConvertToCodePage857(text);
        EndLines(1);
    }

    void EndLines(int count)
    {
        out_.bytes += QByteArray(kLineEnd).repeated(count);
        lines_ += count;
    }

    const TRaporBook& book_;
    const TDraftParam& setup_;
    std::vector<int> widths_;
    int perfore_;
    int titleRows_;
    int pageCount_;
    int lineWidth_ = 0;
    int lastLine_ = 0;
    int lines_ = 0;
    int headLines_ = 0;
    DraftPrint out_;
};

} // namespace

DraftPrint DraftYaz(const TRaporBook& book, int perfore, bool fillPage, const TDraftParam& setup)
{
    // Every cell is measured and printed as it shows: each sum of a long chain is worked out once for the print, not
    // once for each sum that holds it.
    const SumsKept kept;
    DraftPrint print = DraftPrinter(book, perfore, fillPage, setup, 1).Print();
    // A header that names the number of pages is printed again once they are counted: the header's text does not
    // move a page's end, which its lines, not their figures, decide.
    const PageBand& header = book.Page.PrintHeader;
    const bool namesCount =
        QStringList{header.Left, header.Center, header.Right}.join("").contains("&N", Qt::CaseInsensitive);
    if (print.pages > 1 && namesCount)
        print = DraftPrinter(book, perfore, fillPage, setup, print.pages).Print();
    return print;
}

QByteArray ConvertToCodePage857(const QString& text)
{
    // The code page's letters from 0x80 on; U+FFFF stands where it has none.
    static const QString upperHalf = QString::fromUtf16(
        u"ÇüéâäàåçêëèïîıÄÅÉæÆôöòûùİÖÜø£ØŞşáíóúñÑĞğ¿®¬½¼¡«»░▒▓│┤ÁÂÀ©╣║╗╝¢¥┐└┴┬├─┼ãÃ╚╔╩╦╠═╬¤ºªÊËÈ\uFFFFÍÎÏ┘┌█▄¦Ì▀ÓßÔÒõÕµ\uFFFF×ÚÛÙìÿ¯´\u00AD±\uFFFF¾¶§÷¸°¨·¹³²■\u00A0");
    QByteArray bytes;
    for (const QChar letter : text) {
        const qsizetype index = upperHalf.indexOf(letter);
        // A control character in a cell must not reach the printer as a command.
        bytes += letter < u' ' ? ' ' : letter <= u'~' ? letter.toLatin1() : index >= 0 ? char(0x80 + index) : '?';
    }
    return bytes;
}

} // namespace tavelmor
