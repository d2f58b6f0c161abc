// The binary spreadsheet format of 1997 (BIFF8): a stream of records, first the workbook's, then each sheet's.

#include "core/lib/text_helpers.h"
#include "platform/dates.h"
#include "platform/errors.h"
#include "platform/whole_characters.h"
#include "ui/workbook/containers.h"
#include "ui/workbook/file_writers.h"
#include "ui/workbook/formula.h"
#include "ui/workbook/sheet_metrics.h"

#include <QtEndian>

#include <bit>

namespace tavelmor {

namespace msg {
// Serialises a report book into one BIFF8 stream and wraps it in a compound document. The sheets
// are built first although they stand last: writing their cells collects the shared texts and
// their count of uses, which the workbook's own part then lists. Styles are written before the
// palette record because building fonts and cell formats adds colours to it. The directory comes
// last of all, once the sizes around it are known. The writer keeps texts, counts and colours in
// its fields, so one object serves one stream.
constexpr Message XlsBicimineSigmiyor{14933};
} // namespace msg
namespace {

// A sheet whose used range passes the rows or columns is refused, while summed ranges and title
// areas are clipped to them.
constexpr int kMaxRows = 65'536;
constexpr int kMaxCols = 256;
constexpr StyleId kMaxStyles = 4'000;
constexpr qsizetype kMaxRecord = 8'224;
constexpr qsizetype kLongestText = 32'767;
// With eight bytes to a merge and two for the count, a full record holds 8,210 bytes and stays
// within kMaxRecord. Further merges go into another record; further page breaks are dropped.
constexpr size_t kMostListed = 1'026; ///< Merges or page breaks in one record.

constexpr int kFirstCellXf = 16; ///< After fifteen style formats and the default cell format.
constexpr int kFirstOwnFont = 5; ///< After four default fonts; there is no font 4.
constexpr int kFirstOwnNumberFormat = 164;
// Palette entry 0 is colour 8, so the constant by itself also means the palette's first colour,
// black.
constexpr int kFirstColor = 8;
constexpr size_t kPaletteSize = 56;

enum class Id : quint16 {
    Formula = 0x06,
    Eof = 0x0A,
    Header = 0x14,
    Footer = 0x15,
    ExternSheet = 0x17,
    Name = 0x18,
    PageBreaks = 0x1B,
    LeftMargin = 0x26,
    RightMargin = 0x27,
    TopMargin = 0x28,
    BottomMargin = 0x29,
    PrintHeaders = 0x2A,
    PrintGrid = 0x2B,
    Font = 0x31,
    Continue = 0x3C,
    Window1 = 0x3D,
    Pane = 0x41,
    CodePage = 0x42,
    Template = 0x60,
    ColInfo = 0x7D,
    Guts = 0x80,
    SheetOptions = 0x81,
    HCenter = 0x83,
    VCenter = 0x84,
    BoundSheet = 0x85,
    Palette = 0x92,
    Setup = 0xA1,
    Xf = 0xE0,
    MergedCells = 0xE5,
    Sst = 0xFC,
    LabelSst = 0xFD,
    SupBook = 0x1AE,
    Dimensions = 0x200,
    Blank = 0x201,
    Number = 0x203,
    Row = 0x208,
    DefaultRowHeight = 0x225,
    Window2 = 0x23E,
    Style = 0x293,
    Format = 0x41E,
    Bof = 0x809,
};

/// A record's content, little-endian.
struct Bytes {
    template <class T>
    Bytes& Put(T value)
    {
        const T little = qToLittleEndian(value);
        data.append(reinterpret_cast<const char*>(&little), sizeof little);
        return *this;
    }
    // Each argument is cast to the width named and keeps only its low bits, so a Word of 70,000
    // would be stored as 4,464 without any error. The palette relies on this to pick single bytes
    // out of a colour. The comma fold writes the values in the order given.
    Bytes& Byte(auto... values) { return (Put(quint8(values)), ...); }
    Bytes& Word(auto... values) { return (Put(quint16(values)), ...); }
    Bytes& Long(auto... values) { return (Put(quint32(values)), ...); }
    Bytes& Real(double value) { return Put(std::bit_cast<quint64>(value)); }
    /// The flag for 16-bit characters, and the characters.
    Bytes& Letters(QStringView text)
    {
        Byte(1);
        for (const QChar letter : text)
            Word(letter.unicode());
        return *this;
    }
    // The length counts UTF-16 units in one byte here and in two bytes in Text, so a caller must
    // keep a short text to 255 units.
    Bytes& ShortText(const QString& text) { return Byte(text.size()).Letters(text); }
    Bytes& Text(const QString& text) { return Word(text.size()).Letters(text); }
    Bytes& Append(const Bytes& more) { return data += more.data, *this; }

    QByteArray data;
};

void Add(QByteArray& stream, Id id, const Bytes& content = {})
{
    // A record is its identifier, the byte count of its content and the content; an empty Eof is
    // thus 0A 00 00 00. The length is not checked here, so callers that gather lists must split
    // them themselves.
    stream += Bytes().Word(id, content.data.size()).data + content.data;
}

void AddBof(QByteArray& stream, bool isSheet)
{
    Add(stream, Id::Bof, Bytes().Word(0x0600, isSheet ? 0x10 : 0x05, 0x0DBB, 0x07CC).Long(0, 6));
}

/// The index of an item in a list that it joins when it is new.
template <class T>
int IndexIn(QList<T>& list, const T& item)
{
    // Equal items share one index, so styles with byte-identical fonts point to one font record.
    // The search is linear; the shared texts, which can be far more numerous, go through a hash
    // instead.
    if (!list.contains(item))
        list << item;
    return int(list.indexOf(item));
}

int DeepestLevel(const std::map<int, LineInfo>& infos)
{
    int level = 0;
    for (const auto& [number, info] : infos)
        level = std::max(level, info.outlineLevel);
    return level;
}

class XlsWriter {
public:
    explicit XlsWriter(const TRaporBook& book) : book_(book) {}

    QByteArray Stream(bool asTemplate)
    {
        // Exactly 4,000 styles still pass. The test comes before any sheet is built, so a book
        // that is refused costs little.
        if (book_.StyleCount() > kMaxStyles)
            RaiseTooLarge();
        QList<QByteArray> sheets;
        for (int number = 1; number <= book_.NumSheets(); ++number)
            sheets << SheetStream(book_.Sheet(number), number == 1);

        QByteArray head;
        AddBof(head, false);
        if (asTemplate)
            Add(head, Id::Template);
        Add(head, Id::CodePage, Bytes().Word(1200));
        Add(head, Id::Window1, Bytes().Word(0, 0, 0x4000, 0x2000, 0x38, 0, 0, 1, 600));
        AddStyles(head);
        QByteArray tail;
        AddPrintTitles(tail);
        AddSharedTexts(tail);
        Add(tail, Id::Eof);

        // The directory names each sheet's place in the stream, which depends on the directory's own size.
        const qsizetype firstSheet = head.size() + Directory(sheets, 0).size() + tail.size();
        // The first Directory call only measures: a place takes four bytes whatever its value, so
        // both calls give the same size. With a head of 1,000 bytes, a directory of 60 and a tail
        // of 440, the first sheet starts at 1,500.
        return head + Directory(sheets, firstSheet) + tail + sheets.join();
    }

private:
    [[noreturn]] static void RaiseTooLarge() { throw EFileError(msg::XlsBicimineSigmiyor); }

    QByteArray Directory(const QList<QByteArray>& sheets, qsizetype place) const
    {
        QByteArray stream;
        const QStringList names = FileSheetNames(book_);
        // The place moves on by a sheet's size after its record is written: sheets of 300 and 500
        // bytes from 1,500 are listed at 1,500 and 1,800.
        for (qsizetype index = 0; index < sheets.size(); place += sheets[index++].size())
            Add(stream, Id::BoundSheet, Bytes().Long(place).Word(0).ShortText(names[index]));
        return stream;
    }

    /// Colours beyond the palette's size are shown in its first, black.
    int ColorIndex(CellColor value)
    {
        // A colour already in the full palette keeps its index; only a new one falls back. Black
        // and white are there from the start, so the next new colour gets index 10 and 54 more fit
        // in all.
        if (size_t(palette_.size()) == kPaletteSize && !palette_.contains(value))
            return kFirstColor;
        return kFirstColor + IndexIn(palette_, value);
    }

    Bytes FontOf(const TCellFormat& format)
    {
        constexpr int kTurkishCharSet = 162;
        // Sizes are in twentieths of a point, so 10 points become 200. Asking for the colour's
        // index may add it to the palette, which therefore must not have been written yet.
        return Bytes()
            .Word(format.FontSize * 20, format.FontItalic << 1 | format.FontStrikeout << 3,
                  ColorIndex(format.FontColor), format.FontBold ? 700 : 400, 0)
            .Byte(format.FontUnderline, 0, kTurkishCharSet, 0)
            .ShortText(FirstUnits(format.FontName, 31));
    }

    Bytes XfOf(const TCellFormat& format, int font, int numberFormat)
    {
        constexpr quint32 kBlackLines = kFirstColor | kFirstColor << 7;
        constexpr int kWindowColor = 0x41;
        // Four bits for each side's line style: left lowest, then right, top and bottom. The line
        // colours fill the bits above.
        const quint32 lines = int(format.BorderLeft) | int(format.BorderRight) << 4 | int(format.BorderTop) << 8 |
                              int(format.BorderBottom) << 12;
        // The other alignments are one less than their enumerator. For Distributed that would give
        // 6, which the format uses for centring across a selection.
        const int horizontal = format.AlignHorizontal == HAlign::Distributed ? 7 : int(format.AlignHorizontal) - 1;
        return Bytes()
            .Word(font, numberFormat, format.ProtectionLocked | format.ProtectionHidden << 1)
            .Byte(horizontal | format.WordWrap << 3 | (int(format.AlignVertical) - 1) << 4, 0, 0, 0xFC)
            .Long(lines | kBlackLines << 16, kBlackLines | format.PatternFG.has_value() << 26)
            .Word((format.PatternFG ? ColorIndex(*format.PatternFG) : 0x40) | kWindowColor << 7);
    }

    void AddStyles(QByteArray& stream)
    {
        QList<QByteArray> fonts;
        QStringList numberFormats;
        QByteArray xfs;
        // These take indexes 0 to 14 and the default cell format takes 15, which puts the book's
        // style 0 at kFirstCellXf.
        for (int builtIn = 1; builtIn < kFirstCellXf; ++builtIn)
            Add(xfs, Id::Xf, Bytes().Word(0, 0, 0xFFF5).Byte(0x20, 0, 0, 0).Long(0, 0).Word(0x20C0));
        Add(xfs, Id::Xf, XfOf({}, 0, 0));
        // Every style gets a record, used or not and even if it equals another, so cells, and
        // columns too, find theirs by adding kFirstCellXf to the style. Fonts and number formats
        // are gathered meanwhile, since their records must precede these but their indexes are
        // needed here.
        for (StyleId style = 0; style < book_.StyleCount(); ++style) {
            const TCellFormat format = book_.ResolvedFormat(style);
            const QString& code = format.NumberFormat;
            Add(xfs, Id::Xf,
                XfOf(format, kFirstOwnFont + IndexIn(fonts, FontOf(format).data),
                     code.isEmpty() ? 0 : kFirstOwnNumberFormat + IndexIn(numberFormats, code)));
        }

        // Column widths count in digits of the first font.
        for (int builtIn = 1; builtIn < kFirstOwnFont; ++builtIn)
            Add(stream, Id::Font, FontOf({.FontName = "Arial", .FontSize = 10}));
        // The order must stay that of the list, as a font's index is its position plus
        // kFirstOwnFont.
        for (const QByteArray& font : fonts)
            Add(stream, Id::Font, {font});
        for (qsizetype index = 0; index < numberFormats.size(); ++index)
            Add(stream, Id::Format,
                Bytes().Word(kFirstOwnNumberFormat + index).Text(FirstUnits(numberFormats[index], 255)));
        stream += xfs;
        Add(stream, Id::Style, Bytes().Word(0x8000).Byte(0, 0xFF));
        // The count is fixed, so places without a colour are filled with the default value and the
        // record has 226 bytes in every book.
        Bytes palette = Bytes().Word(kPaletteSize);
        for (size_t index = 0; index < kPaletteSize; ++index) {
            const CellColor value = palette_.value(qsizetype(index));
            palette.Byte(value >> 16, value >> 8, value, 0);
        }
        Add(stream, Id::Palette, palette);
    }

    /// Repeated title rows and columns are a built-in name of each sheet that refers to them; with both, the name
    /// lists the columns' area and the rows'.
    void AddPrintTitles(QByteArray& stream) const
    {
        constexpr int kBuiltIn = 0x20, kPrintTitles = 0x07, kArea3d = 0x3B, kMemFunc = 0x29, kList = 0x10;
        const int rows = book_.Page.PrintTitleRows, cols = book_.Page.PrintTitleCols;
        if (rows < 1 && cols < 1)
            return;
        Add(stream, Id::SupBook, Bytes().Word(book_.NumSheets(), 0x0401));
        // One reference per sheet, in sheet order, so that the areas below can use the sheet's
        // zero-based number as the index of its reference.
        Bytes references = Bytes().Word(book_.NumSheets());
        for (int sheet = 0; sheet < book_.NumSheets(); ++sheet)
            references.Word(0, sheet, sheet);
        Add(stream, Id::ExternSheet, references);
        for (int sheet = 0; sheet < book_.NumSheets(); ++sheet) {
            Bytes areas;
            if (cols > 0)
                areas.Byte(kArea3d).Word(sheet, 0, kMaxRows - 1, 0, std::min(cols, kMaxCols) - 1);
            if (rows > 0)
                areas.Byte(kArea3d).Word(sheet, 0, std::min(rows, kMaxRows) - 1, 0, kMaxCols - 1);
            // An area takes 11 bytes. With both, the length stated after the opening token is 23:
            // two areas and the operator that joins them.
            const Bytes formula = rows > 0 && cols > 0
                                      ? Bytes().Byte(kMemFunc).Word(areas.data.size() + 1).Append(areas).Byte(kList)
                                      : areas;
            Add(stream, Id::Name,
                Bytes()
                    .Word(kBuiltIn)
                    .Byte(0, 1)
                    .Word(formula.data.size(), 0, sheet + 1)
                    .Long(0)
                    .Byte(0, kPrintTitles)
                    .Append(formula));
        }
    }

    /// The table goes on in further records; a text that is cut repeats its flag byte in the next.
    void AddSharedTexts(QByteArray& stream) const
    {
        Id id = Id::Sst;
        Bytes record = Bytes().Long(textUses_, texts_.size());
        const auto flush = [&] { Add(stream, std::exchange(id, Id::Continue), std::exchange(record, {})); };
        for (const QString& text : texts_) {
            // Eight bytes leave room for the length, the flag and a whole surrogate pair, so a
            // length is not parted from its text and the loop below always moves forward.
            if (record.data.size() + 8 > kMaxRecord)
                flush();
            record.Word(text.size());
            // The body runs at least once, so an empty text still gets its flag byte. A text of
            // 5,000 units at the table's start puts 4,106 in the first record, after the two
            // counts and its length, and 894 in the next.
            for (QStringView rest = text;; flush()) {
                qsizetype count = std::min(rest.size(), (kMaxRecord - record.data.size() - 1) / 2);
                // The cut must not part a surrogate pair: when the next unit is a pair's second
                // half, the first half moves on with it.
                if (count < rest.size() && rest[count].isLowSurrogate())
                    --count;
                record.Letters(rest.first(count));
                rest = rest.sliced(count);
                if (rest.isEmpty())
                    break;
            }
        }
        // Written even when the book holds no text, as a table with zero counts.
        flush();
    }

    QByteArray SheetStream(const Worksheet& sheet, bool isFirst)
    {
        const CellRange used = sheet.UsedRange();
        if (used.Row2 > kMaxRows || used.Col2 > kMaxCols)
            RaiseTooLarge();
        QByteArray stream;
        AddBof(stream, true);
        AddPageSetup(stream, sheet);
        for (int col = 1; col <= used.Col2; ++col) {
            const LineInfo info = sheet.ColInfo(col);
            // Widths are in 256ths of a character, with 0.72 added for padding: 10 characters
            // become 2,744. The cap keeps a very wide column from wrapping round in its 16-bit
            // field.
            const int width = std::min(0xFFFF, int((sheet.ColWidth(col) + 0.72) * 256));
            Add(stream, Id::ColInfo,
                Bytes().Word(col - 1, col - 1, width, kFirstCellXf + info.style, info.hidden | info.outlineLevel << 8,
                             0));
        }
        // The format wants the first row and column past the used ones, counted from zero, which
        // equal the last ones counted from one.
        Add(stream, Id::Dimensions, Bytes().Long(0, used.Row2).Word(0, used.Col2, 0));
        const SheetMetrics metrics(book_);
        for (int row = 1; row <= used.Row2; ++row) {
            const double height = metrics.StatedRowHeight(sheet, row);
            // The outline level sits in the lowest bits, bit 5 hides the row and bit 6 marks a
            // stated height. A visible row of 15 points at level 1 gets 0x141 and a height of 300;
            // without a stated height, 255 stands in and bit 6 stays clear.
            const int flags = 0x100 | sheet.RowInfo(row).outlineLevel | sheet.IsRowHidden(row) << 5 | (height > 0) << 6;
            if (height > 0 || sheet.RowInfos().contains(row))
                Add(stream, Id::Row, Bytes().Word(row - 1, 0, 0, height > 0 ? height * 20 : 255, 0, 0, flags, 15));
        }
        for (int row = 1; row <= used.Row2; ++row) {
            for (int col = 1; col <= std::min(used.Col2, sheet.StoredCols(row)); ++col)
                AddCell(stream, sheet, row, col);
        }
        AddView(stream, sheet, isFirst);
        const std::span<const CellRange> merges = sheet.Merges();
        for (size_t first = 0; first < merges.size(); first += kMostListed) {
            const auto some = merges.subspan(first, std::min(kMostListed, merges.size() - first));
            Bytes list = Bytes().Word(some.size());
            for (const CellRange& merge : some)
                list.Word(merge.Row1 - 1, merge.Row2 - 1, merge.Col1 - 1, merge.Col2 - 1);
            Add(stream, Id::MergedCells, list);
        }
        Add(stream, Id::Eof);
        return stream;
    }

    void AddPageSetup(QByteArray& stream, const Worksheet& sheet) const
    {
        constexpr int kPaperA4 = 9;
        const PageSetup& page = book_.Page;
        Add(stream, Id::PrintHeaders, Bytes().Word(page.PrintRowHeading || page.PrintColHeading));
        Add(stream, Id::PrintGrid, Bytes().Word(page.PrintGridLines));
        // The outline margin needs one button more than there are levels: two levels give 3, none
        // gives 0.
        const auto gutter = [](int level) { return level > 0 ? level + 1 : 0; };
        Add(stream, Id::Guts,
            Bytes().Word(0, 0, gutter(DeepestLevel(sheet.RowInfos())), gutter(DeepestLevel(sheet.ColInfos()))));
        if (sheet.DefaultRowHeight > 0)
            Add(stream, Id::DefaultRowHeight, Bytes().Word(1, sheet.DefaultRowHeight * 20));
        Add(stream, Id::SheetOptions, Bytes().Word(0x04C1 | page.PrintScaleFitToPage << 8));
        if (const size_t count = std::min(kMostListed, sheet.RowPageBreaks().size()); count > 0) {
            Bytes breaks = Bytes().Word(count);
            std::for_each_n(sheet.RowPageBreaks().begin(), count, [&](int row) { breaks.Word(row - 1, 0, 255); });
            Add(stream, Id::PageBreaks, breaks);
        }
        for (const auto& [id, band] : {std::pair(Id::Header, page.PrintHeader), {Id::Footer, page.PrintFooter}}) {
            const QString codes = band.ToCodes();
            // A band longer than 255 units is left out whole, as a cut could fall inside a code;
            // its record is still written, empty.
            Add(stream, id, codes.isEmpty() || codes.size() > 255 ? Bytes() : Bytes().Text(codes));
        }
        Add(stream, Id::HCenter, Bytes().Word(page.PrintHCenter));
        Add(stream, Id::VCenter, Bytes().Word(page.PrintVCenter));
        Add(stream, Id::LeftMargin, Bytes().Real(page.PrintLeftMargin));
        Add(stream, Id::RightMargin, Bytes().Real(page.PrintRightMargin));
        Add(stream, Id::TopMargin, Bytes().Real(page.PrintTopMargin));
        Add(stream, Id::BottomMargin, Bytes().Real(page.PrintBottomMargin));
        const int flags = page.PrintLeftToRight | !page.PrintLandscape << 1 | page.PrintNoColor << 3;
        Add(stream, Id::Setup,
            Bytes().Word(kPaperA4, page.PrintScale, 1, 1, 0, flags, 600, 600).Real(0.3).Real(0.3).Word(1));
    }

    void AddView(QByteArray& stream, const Worksheet& sheet, bool isFirst) const
    {
        const bool frozen = sheet.FixedRows > 0 || sheet.FixedCols > 0;
        const int flags = 0x00A6 | book_.ShowZeroValues << 4 | (frozen ? 0x0108 : 0) | (isFirst ? 0x0600 : 0);
        Add(stream, Id::Window2, Bytes().Word(flags, 0, 0, 0x40, 0, 0, 0).Long(0));
        if (frozen) {
            // Panes are numbered 0 lower right, 1 upper right, 2 lower left. Fixed rows alone give
            // 2, fixed columns alone 1, both 0: the part that scrolls is the active one.
            const int activePane = (sheet.FixedCols > 0 ? 0 : 2) + (sheet.FixedRows > 0 ? 0 : 1);
            Add(stream, Id::Pane,
                Bytes().Word(sheet.FixedCols, sheet.FixedRows, sheet.FixedRows, sheet.FixedCols, activePane));
        }
    }

    /// Of the formulas only a sum is written as one; any other is kept as its text.
    void AddCell(QByteArray& stream, const Worksheet& sheet, int row, int col)
    {
        constexpr int kArea = 0x25, kAttribute = 0x19, kSum = 0x10, kRelative = 0xC000;
        Bytes cell = Bytes().Word(row - 1, col - 1, kFirstCellXf + sheet.StyleRC(row, col));
        const CellKind kind = sheet.KindRC(row, col);
        if (kind == CellKind::Empty)
            return Add(stream, Id::Blank, cell);
        if (kind == CellKind::Date)
            return Add(stream, Id::Number, cell.Real(double(SpreadsheetSerial(sheet.DateRC(row, col)))));
        if (kind == CellKind::Number)
            return Add(stream, Id::Number, cell.Real(sheet.NumberRC(row, col).ToDouble()));
        // Cells that are not blank, date or number arrive here, and whatever is not a recognised
        // sum falls through to the shared texts.
        if (const auto sum = SummedRange(sheet.FormulaRC(row, col))) {
            const Bytes tokens = Bytes()
                                     .Byte(kArea)
                                     .Word(sum->Row1 - 1, std::min(sum->Row2, kMaxRows) - 1)
                                     .Word((sum->Col1 - 1) | kRelative, (std::min(sum->Col2, kMaxCols) - 1) | kRelative)
                                     .Byte(kAttribute, kSum, 0, 0);
            // The stored number goes before the tokens as the formula's last result, so a reader
            // has a value to show before it recalculates.
            cell.Real(sheet.NumberRC(row, col).ToDouble()).Word(0).Long(0).Word(tokens.data.size());
            return Add(stream, Id::Formula, cell.Append(tokens));
        }
        // Cut before the lookup, so texts that differ only past the limit share one entry.
        const QString text = FirstUnits(sheet.TextRC(row, col), kLongestText);
        if (!textIndexes_.contains(text)) {
            textIndexes_.insert(text, texts_.size());
            texts_ << text;
        }
        // Counts cells, not distinct texts: the same text in three cells adds three here and one
        // to the list.
        ++textUses_;
        Add(stream, Id::LabelSst, cell.Long(textIndexes_.value(text)));
    }

    // Held by reference, so the book must outlive the writer.
    const TRaporBook& book_;
    QList<CellColor> palette_{color::Black, 0xFFFFFF};
    QStringList texts_;
    // Maps a text to its position in texts_; the two must grow together, since cells store that
    // position.
    QHash<QString, qsizetype> textIndexes_;
    int textUses_ = 0;
};

} // namespace

QByteArray XlsBytes(const TRaporBook& book, bool asTemplate)
{
    return WriteCompoundDocument("Workbook", XlsWriter(book).Stream(asTemplate));
}

} // namespace tavelmor
