#include "core/lib/text_helpers.h"
#include "platform/dates.h"
#include "platform/errors.h"
#include "platform/turkish_text.h"
#include "ui/workbook/built_file.h"
#include "ui/workbook/containers.h"
#include "ui/workbook/file_writers.h"
#include "ui/workbook/sheet_metrics.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <algorithm>

namespace tavelmor {
namespace {

constexpr int kPaperA4 = 9;
constexpr qsizetype kLongestText = 32'767;
constexpr size_t kMostPageBreaks = 1'023;

/// A cell's text for the sheet's markup. The library writes the control characters as escapes of their own, but
/// leaves the two that are no characters at the end of the basic plane as they are, and no reader then takes the sheet:
/// they stand as the replacement character. A text that reads as such an escape ("_x0041_") has its underscore
/// escaped in turn, as the format asks, or a reader would take it for the character it names.
QByteArray CellText(const QString& text)
{
    static const QRegularExpression escapeLike("_(?=x[0-9A-Fa-f]{4}_)");
    QString kept = FirstUnits(text, kLongestText);
    kept.replace(QChar(0xFFFE), QChar::ReplacementCharacter).replace(QChar(0xFFFF), QChar::ReplacementCharacter);
    if (!kept.contains(u"_x"))
        return kept.toUtf8();
    // The library counts these escapes against the longest text that a cell holds, and refuses a longer one.
    QString escaped = QString(kept).replace(escapeLike, "_x005F_");
    while (escaped.size() > kLongestText) {
        kept = FirstUnits(kept, kept.size() - (escaped.size() - kLongestText));
        escaped = QString(kept).replace(escapeLike, "_x005F_");
    }
    return escaped.toUtf8();
}

/// A page's header or footer for the sheet's markup. The library escapes no control character there: those that no
/// XML document holds stand as the replacement character too.
QByteArray BandText(QString band)
{
    for (QChar& c : band) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != u'\t' && u != u'\n') || u == 0xFFFE || u == 0xFFFF)
            c = QChar::ReplacementCharacter;
    }
    return band.toUtf8();
}

void Check(lxw_error error)
{
    if (error == LXW_NO_ERROR)
        return;
    // The library builds the file in the temporary folder: most of what fails there is that folder's.
    static constexpr lxw_error files[] = {LXW_ERROR_CREATING_XLSX_FILE, LXW_ERROR_CREATING_TMPFILE,
                                          LXW_ERROR_READING_TMPFILE,    LXW_ERROR_ZIP_FILE_OPERATION,
                                          LXW_ERROR_ZIP_FILE_ADD,       LXW_ERROR_ZIP_CLOSE};
    if (std::ranges::count(files, error) > 0)
        RaiseTemporaryFileFailure(QDir::tempPath(), lxw_strerror(error));
    EFileError failure(
        "Excel dosyası hazırlanamadı. İşlemi yeniden deneyin; yine olmazsa sistem yöneticinize başvurun.");
    failure.Details = lxw_strerror(error);
    throw failure;
}

uint8_t AlignCode(HAlign align)
{
    constexpr uint8_t codes[] = {LXW_ALIGN_NONE, LXW_ALIGN_LEFT,    LXW_ALIGN_CENTER,     LXW_ALIGN_RIGHT,
                                 LXW_ALIGN_FILL, LXW_ALIGN_JUSTIFY, LXW_ALIGN_DISTRIBUTED};
    return codes[int(align) - 1];
}

uint8_t AlignCode(VAlign align)
{
    constexpr uint8_t codes[] = {LXW_ALIGN_VERTICAL_TOP, LXW_ALIGN_VERTICAL_CENTER, LXW_ALIGN_NONE,
                                 LXW_ALIGN_VERTICAL_JUSTIFY, LXW_ALIGN_VERTICAL_DISTRIBUTED};
    return codes[int(align) - 1];
}

lxw_color_t ColorCode(CellColor value)
{
    return value == color::Black ? lxw_color_t(LXW_COLOR_BLACK) : value;
}

void Describe(lxw_format* target, const TCellFormat& format)
{
    format_set_font_name(target, format.FontName.toUtf8());
    format_set_font_size(target, format.FontSize);
    format_set_font_color(target, ColorCode(format.FontColor));
    target->bold = format.FontBold;
    target->italic = format.FontItalic;
    target->underline = format.FontUnderline ? LXW_UNDERLINE_SINGLE : LXW_UNDERLINE_NONE;
    target->font_strikeout = format.FontStrikeout;
    target->text_wrap = format.WordWrap;
    target->locked = format.ProtectionLocked;
    target->hidden = format.ProtectionHidden;
    format_set_align(target, AlignCode(format.AlignHorizontal));
    format_set_align(target, AlignCode(format.AlignVertical));
    format_set_left(target, uint8_t(format.BorderLeft));
    format_set_top(target, uint8_t(format.BorderTop));
    format_set_right(target, uint8_t(format.BorderRight));
    format_set_bottom(target, uint8_t(format.BorderBottom));
    if (format.PatternFG)
        format_set_bg_color(target, ColorCode(*format.PatternFG));
    if (!format.NumberFormat.isEmpty())
        format_set_num_format(target, format.NumberFormat.toUtf8());
}

/// Streaming a sheet's rows keeps a large report out of memory, but a merge reaches into rows that are yet to come, and
/// the library leaves the file that a sheet without rows streams into open, and its disk space taken, until the
/// program ends. The choice is the sheet's own, so that one such sheet does not hold every other sheet's rows.
bool StreamsRows(const Worksheet& sheet)
{
    return sheet.Merges().empty() && (sheet.StoredRows() > 0 || !sheet.RowInfos().empty());
}

class XlsxWriter {
public:
    XlsxWriter(const TRaporBook& book, lxw_workbook* file)
        : book_(book), metrics_(book), file_(file), formats_(book.StyleCount())
    {
    }

    void WriteSheet(const Worksheet& sheet, const QString& name)
    {
        // The library takes a sheet's way of writing from the workbook's options as the sheet is added.
        file_->options.constant_memory = StreamsRows(sheet);
        out_ = workbook_add_worksheet(file_, name.toUtf8());
        if (!out_)
            Check(LXW_ERROR_CREATING_TMPFILE);
        WriteView(sheet);
        WritePageSetup(sheet);
        WriteColumns(sheet);
        for (const CellRange& merge : sheet.Merges()) {
            Check(worksheet_merge_range(out_, merge.Row1 - 1, merge.Col1 - 1, merge.Row2 - 1, merge.Col2 - 1, "",
                                        FormatOf(sheet.StyleRC(merge.Row1, merge.Col1))));
        }
        const int lastWithInfo = sheet.RowInfos().empty() ? 0 : sheet.RowInfos().rbegin()->first;
        for (int row = 1; row <= std::max(sheet.StoredRows(), lastWithInfo); ++row)
            WriteRow(sheet, row);
    }

private:
    lxw_format* FormatOf(StyleId style)
    {
        if (!formats_[style])
            Describe(formats_[style] = workbook_add_format(file_), book_.ResolvedFormat(style));
        return formats_[style];
    }

    void WriteView(const Worksheet& sheet)
    {
        if (sheet.FixedRows > 0 || sheet.FixedCols > 0)
            worksheet_freeze_panes(out_, sheet.FixedRows, sheet.FixedCols);
        if (!book_.ShowZeroValues)
            worksheet_hide_zero(out_);
        if (sheet.DefaultRowHeight > 0)
            worksheet_set_default_row(out_, sheet.DefaultRowHeight, false);
    }

    void WritePageSetup(const Worksheet& sheet)
    {
        const PageSetup& page = book_.Page;
        worksheet_set_paper(out_, kPaperA4);
        worksheet_set_margins(out_, page.PrintLeftMargin, page.PrintRightMargin, page.PrintTopMargin,
                              page.PrintBottomMargin);
        // The format has room for 255 characters; a longer band is left out rather than cut in the middle of a code.
        if (const QString header = page.PrintHeader.ToCodes(); !header.isEmpty() && header.size() < 255)
            Check(worksheet_set_header(out_, BandText(header)));
        if (const QString footer = page.PrintFooter.ToCodes(); !footer.isEmpty() && footer.size() < 255)
            Check(worksheet_set_footer(out_, BandText(footer)));
        if (page.PrintScaleFitToPage)
            worksheet_fit_to_pages(out_, 1, 0);
        else
            worksheet_set_print_scale(out_, uint16_t(page.PrintScale));
        if (page.PrintTitleRows > 0)
            Check(worksheet_repeat_rows(out_, 0, page.PrintTitleRows - 1));
        if (page.PrintTitleCols > 0)
            Check(worksheet_repeat_columns(out_, 0, page.PrintTitleCols - 1));
        const std::pair<bool, void (*)(lxw_worksheet*)> switches[] = {
            {page.PrintLandscape, worksheet_set_landscape},
            {page.PrintHCenter, worksheet_center_horizontally},
            {page.PrintVCenter, worksheet_center_vertically},
            {page.PrintLeftToRight, worksheet_print_across},
            {page.PrintRowHeading || page.PrintColHeading, worksheet_print_row_col_headers}};
        for (const auto& [isOn, switchOn] : switches) {
            if (isOn)
                switchOn(out_);
        }
        if (page.PrintGridLines)
            worksheet_gridlines(out_, LXW_SHOW_ALL_GRIDLINES);

        std::vector<lxw_row_t> breaks;
        for (const int row : sheet.RowPageBreaks()) {
            if (breaks.size() < kMostPageBreaks)
                breaks.push_back(row - 1);
        }
        breaks.push_back(0);
        if (breaks.size() > 1)
            Check(worksheet_set_h_pagebreaks(out_, breaks.data()));
    }

    void WriteColumns(const Worksheet& sheet)
    {
        const int lastWithInfo = sheet.ColInfos().empty() ? 0 : sheet.ColInfos().rbegin()->first;
        for (int col = 1; col <= std::max(sheet.LastCol(), lastWithInfo); ++col) {
            const LineInfo info = sheet.ColInfo(col);
            lxw_row_col_options options{.hidden = info.hidden, .level = uint8_t(info.outlineLevel)};
            const double width = info.hidden ? LXW_DEF_COL_WIDTH : sheet.ColWidth(col);
            Check(worksheet_set_column_opt(out_, col - 1, col - 1, width, FormatOf(info.style), &options));
        }
    }

    void WriteRow(const Worksheet& sheet, int row)
    {
        const bool endsFoldedGroup =
            sheet.RowInfo(row - 1).outlineLevel > sheet.RowInfo(row).outlineLevel && sheet.IsRowHidden(row - 1);
        const double height = metrics_.StatedRowHeight(sheet, row);
        if (height > 0 || sheet.RowInfos().contains(row) || endsFoldedGroup) {
            const LineInfo info = sheet.RowInfo(row);
            lxw_row_col_options options{sheet.IsRowHidden(row), uint8_t(info.outlineLevel), endsFoldedGroup};
            const double usual = sheet.DefaultRowHeight > 0 ? sheet.DefaultRowHeight : LXW_DEF_ROW_HEIGHT;
            Check(worksheet_set_row_opt(out_, row - 1, height > 0 ? height : usual, nullptr, &options));
        }
        for (int col = 1; col <= sheet.StoredCols(row); ++col)
            Check(WriteCell(sheet, row, col));
    }

    lxw_error WriteCell(const Worksheet& sheet, int row, int col)
    {
        const StyleId style = sheet.StyleRC(row, col);
        const auto r = lxw_row_t(row - 1);
        const auto c = lxw_col_t(col - 1);
        switch (sheet.KindRC(row, col)) {
        case CellKind::Text:
            return worksheet_write_string(out_, r, c, CellText(sheet.TextRC(row, col)), FormatOf(style));
        case CellKind::Number:
            return worksheet_write_number(out_, r, c, sheet.NumberRC(row, col).ToDouble(), FormatOf(style));
        case CellKind::Date:
            return worksheet_write_number(out_, r, c, double(SpreadsheetSerial(sheet.DateRC(row, col))),
                                          FormatOf(style));
        case CellKind::Formula:
            return worksheet_write_formula_num(out_, r, c, sheet.FormulaRC(row, col).toUtf8(), FormatOf(style),
                                               sheet.NumberRC(row, col).ToDouble());
        case CellKind::Empty: break;
        }
        return style == sheet.ColInfo(col).style ? LXW_NO_ERROR : worksheet_write_blank(out_, r, c, FormatOf(style));
    }

    const TRaporBook& book_;
    SheetMetrics metrics_;
    lxw_workbook* file_;
    lxw_worksheet* out_ = nullptr;
    std::vector<lxw_format*> formats_;
};

/// Builds the workbook's file in a temporary folder, which goes once `use` has had it by its path.
template <class Use>
auto WithXlsxFile(const TRaporBook& book, const Use& use)
{
    const QTemporaryDir folder;
    if (!folder.isValid())
        RaiseTemporaryFileFailure(QDir::tempPath(), folder.errorString());
    const QString path = folder.filePath("book.xlsx");
    QByteArray scratch = QFile::encodeName(folder.path());
    lxw_workbook_options options{.tmpdir = scratch.data()};
    std::unique_ptr<lxw_workbook, decltype(&workbook_close)> file(workbook_new_opt(QFile::encodeName(path), &options),
                                                                  workbook_close);
    if (!file)
        Check(LXW_ERROR_CREATING_XLSX_FILE);

    XlsxWriter writer(book, file.get());
    const QStringList names = FileSheetNames(book);
    for (int sheet = 1; sheet <= book.NumSheets(); ++sheet)
        writer.WriteSheet(book.Sheet(sheet), names[sheet - 1]);
    Check(workbook_close(file.release()));
    if (!BuiltPartsAreWhole(path))
        RaiseTemporaryFileFailure(folder.path(), "Dosyanın bir bölümü eksik yazıldı; disk dolmuş olabilir.");
    return use(path);
}

} // namespace

QByteArray XlsxBytes(const TRaporBook& book)
{
    return WithXlsxFile(book, [](const QString& path) { return ReadFileBytes(path); });
}

void WriteXlsx(const TRaporBook& book, QIODevice& out)
{
    WithXlsxFile(book, [&out](const QString& path) { HandOn(path, out); });
}

void WriteXltx(const TRaporBook& book, QIODevice& out)
{
    // A template differs from the workbook only in the type of its main part; the other parts are copied a step at a
    // time, so that a large report's file is not held whole, nor each of its parts unpacked, beside its workbook.
    WithXlsxFile(book, [&out](const QString& path) {
        const QString templatePath = path + ".xltx";
        CopyPackage(path, templatePath, "[Content_Types].xml", [](QByteArray types) {
            return types.replace("spreadsheetml.sheet.main+xml", "spreadsheetml.template.main+xml");
        });
        HandOn(templatePath, out);
    });
}

} // namespace tavelmor
