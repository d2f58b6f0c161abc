// A saved result is an XLSX package with one more part, which holds the workbook as this program keeps it: exact
// amounts, formats and page set-up come back as they were, and a spreadsheet program can still open the file.

#include "platform/errors.h"
#include "ui/workbook/containers.h"
#include "ui/workbook/file_writers.h"

#include <QDataStream>

namespace tavelmor {

namespace msg {
constexpr Message RaporSonucuDegil{14931};
} // namespace msg
namespace {

// VtsBytes and ReadVts must agree on this name, and its extension is the one that VtsBytes
// declares in the content types.
constexpr char kPart[] = "tavelmor/book.dat";
// The stream holds neither field names nor lengths, so a change to a list of fields or to the
// order of writing needs a new number here. The reader accepts this one alone.
constexpr qint32 kVersion = 1;

// Each list of fields serves both directions.

template <class Format>
auto FormatFields(Format& f)
{
    // The tuple holds references, constant ones for a constant format, so Put can read through it
    // and Take can fill it. The order is the order in the file. PatternFG is optional and is
    // stored separately after these.
    return std::tie(f.AlignHorizontal, f.AlignVertical, f.WordWrap, f.FontName, f.FontSize, f.FontBold, f.FontItalic,
                    f.FontUnderline, f.FontStrikeout, f.FontColor, f.BorderLeft, f.BorderTop, f.BorderRight,
                    f.BorderBottom, f.ProtectionLocked, f.ProtectionHidden, f.NumberFormat);
}

template <class Book>
auto BookFields(Book& b)
{
    auto& p = b.Page;
    return std::tie(b.Title, b.DefaultFontName, b.DefaultFontSize, b.ShowZeroValues, b.BaslikBas, p.PrintHeader.Left,
                    p.PrintHeader.Center, p.PrintHeader.Right, p.PrintFooter.Left, p.PrintFooter.Center,
                    p.PrintFooter.Right, p.PrintTopMargin, p.PrintBottomMargin, p.PrintLeftMargin, p.PrintRightMargin,
                    p.PrintLandscape, p.PrintScaleFitToPage, p.PrintScale, p.PrintTitleRows, p.PrintTitleCols,
                    p.PrintHCenter, p.PrintVCenter, p.PrintGridLines, p.PrintNoColor, p.PrintRowHeading,
                    p.PrintColHeading, p.PrintLeftToRight);
}

template <class Sheet>
auto SheetFields(Sheet& s)
{
    return std::tie(s.SheetName, s.FixedRows, s.FixedCols, s.DefaultRowHeight, s.ShownOutlineLevel);
}

template <class Info>
auto InfoFields(Info& i)
{
    return std::tie(i.size, i.hidden, i.outlineLevel, i.style);
}

template <class Range>
auto RangeFields(Range& r)
{
    return std::tie(r.Row1, r.Col1, r.Row2, r.Col2);
}

void Put(QDataStream& out, const auto& fields)
{
    std::apply([&out](const auto&... field) { (out << ... << field); }, fields);
}

void PutSheet(QDataStream& out, const Worksheet& sheet)
{
    Put(out, SheetFields(sheet));
    // Each run of items is preceded by its count, as VtsReader::ForEach expects. Cells carry no
    // position; it follows from their order.
    out << sheet.StoredRows();
    for (int row = 1; row <= sheet.StoredRows(); ++row) {
        out << sheet.StoredCols(row);
        for (int col = 1; col <= sheet.StoredCols(row); ++col) {
            const CellKind kind = sheet.KindRC(row, col);
            // Numbers and dates are stored as text, apart from how their format shows them;
            // ReadCell parses them back according to the kind.
            const QString value = kind == CellKind::Number ? sheet.NumberRC(row, col).ToString()
                                  : kind == CellKind::Date ? sheet.DateRC(row, col).toString(Qt::ISODate)
                                                           : sheet.TextRC(row, col);
            // Style, kind, value is the order in which ReadCell takes them. As UTF-8 bytes, mostly
            // Latin text takes about half the room of a QString, which the stream would write as
            // UTF-16.
            out << sheet.StyleRC(row, col) << kind << value.toUtf8();
        }
    }
    // Rows come before columns, as in ReadSheet; nothing in the stream tells the two apart.
    for (const auto* infos : {&sheet.RowInfos(), &sheet.ColInfos()}) {
        out << int(infos->size());
        for (const auto& [number, info] : *infos)
            Put(out << number, InfoFields(info));
    }
    out << int(sheet.Merges().size());
    for (const CellRange& merge : sheet.Merges())
        Put(out, RangeFields(merge));
    out << int(sheet.RowPageBreaks().size());
    for (const int row : sheet.RowPageBreaks())
        out << row;
}

/// The cells that one merge of a saved result may cover: a whole column. Our reports merge headings; a workbook writer
/// fills every cell of a merge, so that the merge of a whole sheet, four bytes in a damaged file, would take more
/// memory than the machine has.
constexpr qint64 kLargestMerge = TRaporBook::kMaxRows;

/// Points, as spreadsheets allow them; 0 is the workbook's default.
bool IsFontSize(int size)
{
    constexpr int kLargestFontSize = 409;
    return size >= 0 && size <= kLargestFontSize;
}

// Reads the stream once from start to end, in the order VtsBytes wrote it, and throws at the first
// thing that does not fit. Formats must be read before sheets, because Mapped looks up the numbers
// collected from them.
class VtsReader {
public:
    VtsReader(TRaporBook& book, const QByteArray& bytes) : book_(book), in_(bytes)
    {
        // Must equal the version set in VtsBytes. Fixing it keeps the encoding the same when the
        // program is built with a newer Qt.
        in_.setVersion(QDataStream::Qt_6_0);
    }

    void Read()
    {
        // Checked before Clear, so a file of another version is refused while the book still has
        // its contents.
        Require(Next<qint32>() == kVersion);
        book_.Clear();
        Take(BookFields(book_));
        Require(IsFontSize(book_.DefaultFontSize));
        ForEach([this](int) { ReadFormat(); });
        // Clear leaves the book with one sheet, so the first stored sheet fills that one and only
        // the later ones are added.
        ForEach([this](int number) { ReadSheet(number == 1 ? book_.Sheet() : book_.AddSheet()); });
    }

private:
    void Require(bool sound) const
    {
        // The stream's status is tested along with the condition, which is why Take can call this
        // with true just to learn whether its read succeeded.
        if (!sound || in_.status() != QDataStream::Ok)
            throw EFileError(msg::RaporSonucuDegil);
    }

    template <class T>
    T Next()
    {
        T value{};
        Take(std::tie(value));
        return value;
    }

    void Take(const auto& fields)
    {
        std::apply([this](auto&... field) { (in_ >> ... >> field); }, fields);
        Require(true);
    }

    /// Reads a count, then so many items, numbered from 1.
    void ForEach(const std::function<void(int)>& read)
    {
        // A count of 0 or less reads nothing. One that is too large ends with an exception at the
        // first item past the end of the data, since each item reads at least one value.
        const int count = Next<int>();
        for (int number = 1; number <= count; ++number)
            read(number);
    }

    // Turns a style number of the file into one of this book. They can differ, because Clear keeps
    // the book's styles and Style gives equal formats one number: the file's 3 may be 7 here.
    StyleId Mapped(StyleId stored) const
    {
        Require(stored < styles_.size());
        return styles_[stored];
    }

    void ReadFormat()
    {
        TCellFormat format;
        Take(FormatFields(format));
        // The writers use the alignments as table indexes without a check, so values outside the
        // enums must stop here.
        Require(format.AlignHorizontal >= HAlign::General && format.AlignHorizontal <= HAlign::Distributed &&
                format.AlignVertical >= VAlign::Top && format.AlignVertical <= VAlign::Distributed &&
                IsFontSize(format.FontSize));
        // A negative number stands for no fill; VtsBytes writes -1.
        if (const int fill = Next<int>(); fill >= 0)
            format.PatternFG = CellColor(fill);
        styles_.push_back(book_.Style(format));
    }

    void ReadCell(Worksheet& sheet, int row, int col)
    {
        sheet.SetStyleRC(row, col, Mapped(Next<StyleId>()));
        const auto kind = Next<CellKind>();
        const QString value = QString::fromUtf8(Next<QByteArray>());
        // An empty cell has received its style above and needs nothing more. A number that cannot
        // be parsed becomes 0.
        switch (kind) {
        case CellKind::Empty: break;
        case CellKind::Text: return sheet.SetTextRC(row, col, value);
        case CellKind::Number: return sheet.SetNumberRC(row, col, Decimal::Parse(QStringView(value)).value_or(0));
        case CellKind::Date: return sheet.SetDateRC(row, col, QDate::fromString(value, Qt::ISODate));
        case CellKind::Formula: return sheet.SetFormulaRC(row, col, value);
        }
    }

    void ReadSheet(Worksheet& sheet)
    {
        Take(SheetFields(sheet));
        ForEach([&](int row) { ForEach([&](int col) { ReadCell(sheet, row, col); }); });
        // Pairs each setter with its own limit, so that one loop reads the rows and then the
        // columns.
        for (const auto& [set, last] : {std::pair{&Worksheet::SetRowInfo, TRaporBook::kMaxRows},
                                        std::pair{&Worksheet::SetColInfo, TRaporBook::kMaxCols}}) {
            ForEach([&](int) {
                const int number = Next<int>();
                Require(number >= 1 && number <= last);
                LineInfo info;
                Take(InfoFields(info));
                info.style = Mapped(info.style);
                (sheet.*set)(number, info);
            });
        }
        ForEach([&](int) {
            CellRange merge;
            Take(RangeFields(merge));
            // Both ends are put in order and within the sheet first, so the two lengths are at
            // least 1. The product is taken in 64 bits so that it cannot overflow before the
            // comparison.
            Require(merge.Row1 >= 1 && merge.Row1 <= merge.Row2 && merge.Row2 <= TRaporBook::kMaxRows &&
                    merge.Col1 >= 1 && merge.Col1 <= merge.Col2 && merge.Col2 <= TRaporBook::kMaxCols &&
                    qint64(merge.Row2 - merge.Row1 + 1) * (merge.Col2 - merge.Col1 + 1) <= kLargestMerge);
            sheet.MergeCells(merge);
        });
        ForEach([&](int) {
            const int row = Next<int>();
            Require(row >= 1 && row <= TRaporBook::kMaxRows);
            sheet.AddRowPageBreak(row);
        });
    }

    TRaporBook& book_;
    QDataStream in_;
    std::vector<StyleId> styles_;
};

} // namespace

QByteArray VtsBytes(const TRaporBook& book)
{
    PackageParts parts = ReadPackage(XlsxBytes(book));
    // A package must state a content type for each part, so the "dat" extension is entered just
    // before the closing tag.
    parts["[Content_Types].xml"].replace(
        "</Types>", R"(<Default Extension="dat" ContentType="application/octet-stream"/></Types>)");
    // The stream writes directly into the map's entry, so that entry must stay in place until the
    // last sheet is written.
    QDataStream out(&parts[kPart], QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    Put(out << kVersion, BookFields(book));
    out << int(book.StyleCount());
    for (StyleId style = 0; style < book.StyleCount(); ++style) {
        const TCellFormat& format = book.Format(style);
        Put(out, FormatFields(format));
        out << (format.PatternFG ? int(*format.PatternFG) : -1);
    }
    out << book.NumSheets();
    for (int sheet = 1; sheet <= book.NumSheets(); ++sheet)
        PutSheet(out, book.Sheet(sheet));
    return WritePackage(parts);
}

void ReadVts(TRaporBook& book, const QByteArray& package)
{
    // If the part comes back empty, reading the version already fails, and the file is refused
    // with RaporSonucuDegil.
    VtsReader(book, ReadPackage(package, kPart)[kPart]).Read();
}

} // namespace tavelmor
