/*
 * Writes one sheet as separated text, or a whole workbook as an HTML page or an XML spreadsheet,
 * straight to the given device. The separated text and the page leave hidden rows and columns out;
 * the XML keeps them and marks them as hidden. The page and the XML first write the workbook's
 * styles under the name "s" and the style's number, and the cells then refer to them by that name,
 * so both places must number them alike. In these two, a merge is written once, by its top left
 * cell.
 */
#include "ui/workbook/file_writers.h"
#include "ui/workbook/formula.h"
#include "ui/workbook/number_format.h"
#include "ui/workbook/sheet_metrics.h"

#include <QRegularExpression>
#include <QXmlStreamWriter>

namespace tavelmor {
namespace {

/// A figure with its format's decimals and no grouping, so that a spreadsheet reads it back as one.
QString PlainFigure(const Worksheet& sheet, int row, int col)
{
    // A date goes out as it is shown. For other figures the commas are taken out of the format, so
    // "#,##0.00" becomes "###0.00": two decimals still, but no grouping.
    if (sheet.KindRC(row, col) == CellKind::Date)
        return sheet.TextRC(row, col);
    return ShownNumber(sheet.NumberRC(row, col), QString(sheet.GetCellFormat(row, col).NumberFormat).remove(','));
}

/// A spreadsheet that opens a text file runs a field that starts like a formula; an apostrophe keeps it a text.
QString Defused(const QString& text)
{
    // White space before the sign counts as part of the start, so " =A1" is caught like "=A1".
    static const QRegularExpression formulaStart(R"(^\s*[-=+@])");
    static const QRegularExpression harmless(R"(^[-+=\s\d.,]*$)");
    // "-5,20" starts like a formula but holds only signs, digits and separators, so it stays as it
    // is, while "-A1" gets the apostrophe. "=1+2" would pass as harmless too, which is why a
    // leading equals sign is tested by itself.
    const bool dangerous = text.contains(formulaStart) && (text.trimmed().startsWith('=') || !text.contains(harmless));
    return dangerous ? '\'' + text : text;
}

void WriteDelimited(const Worksheet& sheet, QIODevice& out, QChar separator)
{
    // Counting starts at 1 and blank rows and cells are written too, so what follows them keeps
    // its place.
    for (int row = 1; row <= sheet.LastRow(); ++row) {
        if (sheet.RowInfo(row).hidden)
            continue;
        QStringList fields;
        for (int col = 1; col <= sheet.LastCol(); ++col) {
            if (sheet.ColInfo(col).hidden)
                continue;
            QString field =
                sheet.ShowsFigure(row, col) ? PlainFigure(sheet, row, col) : Defused(sheet.TextRC(row, col));
            // Quoting comes after Defused, so the apostrophe lands inside the quotes. The text
            // a"b;c becomes "a""b;c" in a file separated by semicolons.
            if (field.contains(separator) || field.contains('"') || field.contains('\n') || field.contains('\r'))
                field = '"' + field.replace('"', "\"\"") + '"';
            fields << field;
        }
        out.write(fields.join(separator).toUtf8() + "\r\n");
    }
}

/// Without the control characters that markup cannot hold.
QString Printable(QString text)
{
    // The carriage return goes as well, so "\r\n" leaves a plain line feed.
    text.removeIf([](QChar letter) { return letter < ' ' && letter != '\n' && letter != '\t'; });
    return text;
}

QString ColorText(CellColor value)
{
    // Six hexadecimal digits, filled up with zeros: 255 becomes #0000ff. HTML and XML both take
    // this form.
    return QString("#%1").arg(value, 6, 16, QChar('0'));
}

// Ties a side's name to the format's member for it, so that one loop handles the four borders. The
// name is spelled as the XML needs it; the style sheet puts it in lower case.
struct Side {
    const char* name;
    BorderLine TCellFormat::*line;
};
constexpr Side kSides[] = {{"Left", &TCellFormat::BorderLeft},
                           {"Top", &TCellFormat::BorderTop},
                           {"Right", &TCellFormat::BorderRight},
                           {"Bottom", &TCellFormat::BorderBottom}};

// Both name tables are indexed by the enum's value less 1, so their order must follow HAlign and
// VAlign. VtsReader::ReadFormat refuses alignments outside the enums, which would index past the
// ends.
constexpr const char* kHorizontalNames[] = {"Automatic", "Left", "Center", "Right", "Fill", "Justify", "Distributed"};
constexpr const char* kVerticalNames[] = {"Top", "Center", "Bottom", "Justify", "Distributed"};

// Expects a resolved format, since an empty font name or a size of 0 would go into the rule as it
// stands. A bold, upright 11 point Arial starts as "font:bold 11pt 'Arial',sans-serif".
QString StyleSheetOf(const TCellFormat& format)
{
    // Keeps letters, digits, underscores, spaces and hyphens, so that a quote in a font name
    // cannot end the quoted CSS name. The Unicode option lets letters beyond ASCII stay.
    static const QRegularExpression unsafe(R"([^\w -])", QRegularExpression::UseUnicodePropertiesOption);
    // CSS text-align has no counterpart to Fill or Distributed, so these become left and center;
    // vertically, Justify and Distributed become top and middle. The first entry is not used, as
    // General is skipped below.
    constexpr const char* horizontal[] = {"", "left", "center", "right", "left", "justify", "center"};
    constexpr const char* vertical[] = {"top", "middle", "bottom", "top", "middle"};
    QString css =
        QString("font:%1%2%3pt '%4',sans-serif;color:%5;vertical-align:%6;white-space:%7")
            .arg(format.FontItalic ? "italic " : "", format.FontBold ? "bold " : "", QString::number(format.FontSize),
                 QString(format.FontName).remove(unsafe), ColorText(format.FontColor),
                 vertical[int(format.AlignVertical) - 1], format.WordWrap ? "pre-wrap" : "pre");
    // General writes no alignment, which leaves the "n" class free to move figures to the right.
    if (format.AlignHorizontal != HAlign::General)
        css += QString(";text-align:") + horizontal[int(format.AlignHorizontal) - 1];
    if (format.FontUnderline || format.FontStrikeout) {
        css += QString(";text-decoration:%1 %2")
                   .arg(format.FontUnderline ? "underline" : "", format.FontStrikeout ? "line-through" : "");
    }
    if (format.PatternFG)
        css += ";background:" + ColorText(*format.PatternFG);
    // The line's enum value serves as its width in pixels.
    for (const Side& side : kSides) {
        if (format.*side.line != BorderLine::None)
            css += QString(";border-%1:%2px solid").arg(QString(side.name).toLower()).arg(int(format.*side.line));
    }
    return css;
}

QString HtmlRow(const Worksheet& sheet, int row, int lastCol)
{
    QString html = "<tr>";
    for (int col = 1; col <= lastCol; ++col) {
        // For a cell outside any merge the range is the cell itself, so it passes this test. Other
        // cells of a merge must be skipped, because the spans of its first cell already take their
        // places.
        const CellRange merge = sheet.MergeAt(row, col);
        if (sheet.ColInfo(col).hidden || merge.Row1 != row || merge.Col1 != col)
            continue;
        html +=
            "<td class=\"s" + QString::number(sheet.StyleRC(row, col)) + (sheet.ShowsFigure(row, col) ? " n\"" : "\"");
        // Spans count the first cell too: a merge of rows 2 to 3 and columns 2 to 4 gives rowspan
        // 2 and colspan 3.
        if (merge != CellRange::Cell(row, col))
            html += QString(" rowspan=\"%1\" colspan=\"%2\"").arg(merge.Row2 - row + 1).arg(merge.Col2 - col + 1);
        html += '>' + Printable(sheet.FormattedTextRC(row, col)).toHtmlEscaped() + "</td>";
    }
    return html + "</tr>\n";
}

void WriteXmlElement(QXmlStreamWriter& xml, const char* name,
                     std::initializer_list<std::pair<const char*, QString>> attributes)
{
    xml.writeEmptyElement(name);
    // An empty value leaves its attribute out, so callers can list optional attributes without a
    // test for each.
    for (const auto& [attribute, value] : attributes) {
        if (!value.isEmpty())
            xml.writeAttribute(QString("ss:") + attribute, value);
    }
}

void WriteXmlStyle(QXmlStreamWriter& xml, StyleId style, const TCellFormat& format)
{
    // Gives an empty text when off, which makes WriteXmlElement drop the attribute.
    const auto flag = [](bool isOn, const char* value = "1") { return QString(isOn ? value : ""); };
    xml.writeStartElement("Style");
    xml.writeAttribute("ss:ID", QString("s%1").arg(style));
    WriteXmlElement(xml, "Alignment",
                    {{"Horizontal", kHorizontalNames[int(format.AlignHorizontal) - 1]},
                     {"Vertical", kVerticalNames[int(format.AlignVertical) - 1]},
                     {"WrapText", flag(format.WordWrap)}});
    xml.writeStartElement("Borders");
    for (const Side& side : kSides) {
        if (format.*side.line != BorderLine::None) {
            WriteXmlElement(xml, "Border",
                            {{"Position", side.name},
                             {"LineStyle", "Continuous"},
                             {"Weight", QString::number(int(format.*side.line))}});
        }
    }
    xml.writeEndElement();
    WriteXmlElement(xml, "Font",
                    {{"FontName", format.FontName},
                     {"Size", QString::number(format.FontSize)},
                     {"Color", ColorText(format.FontColor)},
                     {"Bold", flag(format.FontBold)},
                     {"Italic", flag(format.FontItalic)},
                     {"StrikeThrough", flag(format.FontStrikeout)},
                     {"Underline", flag(format.FontUnderline, "Single")}});
    if (format.PatternFG)
        WriteXmlElement(xml, "Interior", {{"Color", ColorText(*format.PatternFG)}, {"Pattern", "Solid"}});
    WriteXmlElement(xml, "NumberFormat", {{"Format", format.NumberFormat}});
    xml.writeEndElement();
}

void WriteXmlCell(QXmlStreamWriter& xml, const Worksheet& sheet, int row, int col)
{
    const CellRange merge = sheet.MergeAt(row, col);
    if (merge.Row1 != row || merge.Col1 != col)
        return;
    xml.writeStartElement("Cell");
    // The column is written out because the covered cells of a merge are skipped; without it, the
    // cells after them would move to the left.
    xml.writeAttribute("ss:Index", QString::number(col));
    xml.writeAttribute("ss:StyleID", QString("s%1").arg(sheet.StyleRC(row, col)));
    if (merge != CellRange::Cell(row, col)) {
        // These count the cells beyond the first, unlike the spans in HTML: a merge of rows 2 to 3
        // and columns 2 to 4 gives 2 across and 1 down.
        xml.writeAttribute("ss:MergeAcross", QString::number(merge.Col2 - col));
        xml.writeAttribute("ss:MergeDown", QString::number(merge.Row2 - row));
    }
    // Only a formula for which SummedRange finds a range goes out as one, with absolute
    // references: rows 2 to 9 of column 3 give =SUM(R2C3:R9C3). The cell's value still follows in
    // Data.
    if (const auto sum = SummedRange(sheet.FormulaRC(row, col))) {
        xml.writeAttribute("ss:Formula",
                           QString("=SUM(R%1C%2:R%3C%4)").arg(sum->Row1).arg(sum->Col1).arg(sum->Row2).arg(sum->Col2));
    }
    // An empty cell has no Data but is written all the same, as it may carry a style or a merge.
    if (const CellKind kind = sheet.KindRC(row, col); kind != CellKind::Empty) {
        const bool isDate = kind == CellKind::Date;
        const bool isFigure = sheet.ShowsFigure(row, col);
        xml.writeStartElement("Data");
        // The date is tested first, so that it goes out as DateTime even where ShowsFigure holds.
        // The number is written without its format, which the cell's style carries.
        xml.writeAttribute("ss:Type", isDate ? "DateTime" : isFigure ? "Number" : "String");
        xml.writeCharacters(isDate     ? sheet.DateRC(row, col).toString(Qt::ISODate) + "T00:00:00.000"
                            : isFigure ? sheet.NumberRC(row, col).ToString()
                                       : Printable(sheet.TextRC(row, col)));
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

void WriteXmlSheet(QXmlStreamWriter& xml, const Worksheet& sheet, const QString& name)
{
    xml.writeStartElement("Worksheet");
    xml.writeAttribute("ss:Name", name);
    xml.writeStartElement("Table");
    for (int col = 1; col <= sheet.LastCol(); ++col) {
        const bool hidden = sheet.ColInfo(col).hidden;
        // Some readers of this kind ignore its fonts and show a wider one of their own.
        const QString width = QString::number(SheetMetrics::ColumnPoints(sheet.ColWidth(col)) * 1.2);
        // A hidden column still gets its element, since these have no index and the next column
        // would take its place.
        WriteXmlElement(xml, "Column", {{"Width", hidden ? "" : width}, {"Hidden", hidden ? "1" : ""}});
    }
    // Rows carry no index either, so a stored row without cells is written too; leaving it out
    // would move the later rows up.
    for (int row = 1; row <= sheet.StoredRows(); ++row) {
        xml.writeStartElement("Row");
        // A height of 0 or less is left out, and the reader then chooses its own.
        if (const double height = sheet.RowInfo(row).size; height > 0)
            xml.writeAttribute("ss:Height", QString::number(height));
        if (sheet.IsRowHidden(row))
            xml.writeAttribute("ss:Hidden", "1");
        for (int col = 1; col <= sheet.StoredCols(row); ++col)
            WriteXmlCell(xml, sheet, row, col);
        xml.writeEndElement();
        xml.writeCharacters("\n");
    }
    xml.writeEndElement();
    xml.writeEndElement();
}

} // namespace

void WriteCsv(const Worksheet& sheet, QIODevice& out)
{
    // The comma is the decimal separator.
    WriteDelimited(sheet, out, ';');
}

void WriteTabbedText(const Worksheet& sheet, QIODevice& out)
{
    WriteDelimited(sheet, out, '\t');
}

void WriteHtml(const TRaporBook& book, QIODevice& out)
{
    QString head = "<!DOCTYPE html>\n<html lang=\"tr\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
                   book.Title.toHtmlEscaped() +
                   "</title>\n<style>\ntable{border-collapse:collapse;margin-bottom:2em}\n"
                   "td{padding:1px 4px;height:1.2em}\n.n{text-align:right}\n";
    // These rules must come after ".n". Both are single classes, so the later one wins, and a
    // style that sets an alignment overrides the one for figures.
    for (StyleId style = 0; style < book.StyleCount(); ++style)
        head += QString(".s%1{%2}\n").arg(QString::number(style), StyleSheetOf(book.ResolvedFormat(style)));
    out.write(head.toUtf8() + "</style>\n</head>\n<body>\n");
    for (int number = 1; number <= book.NumSheets(); ++number) {
        const Worksheet& sheet = book.Sheet(number);
        const CellRange used = sheet.UsedRange();
        out.write("<table>\n");
        if (book.NumSheets() > 1)
            out.write("<caption>" + sheet.SheetName.toHtmlEscaped().toUtf8() + "</caption>\n");
        // Starts at row 1 and not at the used range's first row, so blank rows above the data are
        // kept, as HtmlRow keeps blank columns on the left.
        for (int row = 1; row <= used.Row2; ++row) {
            if (!sheet.RowInfo(row).hidden)
                out.write(HtmlRow(sheet, row, used.Col2).toUtf8());
        }
        out.write("</table>\n");
    }
    out.write("</body>\n</html>\n");
}

void WriteXmlSpreadsheet(const TRaporBook& book, QIODevice& out)
{
    // Bound twice because a default namespace covers elements only; the attributes need the "ss"
    // prefix to belong to it.
    constexpr char kNamespace[] = "urn:schemas-microsoft-com:office:spreadsheet";
    QXmlStreamWriter xml(&out);
    xml.writeStartDocument();
    xml.writeProcessingInstruction("mso-application", "progid=\"Excel.Sheet\"");
    xml.writeStartElement("Workbook");
    xml.writeAttribute("xmlns", kNamespace);
    xml.writeAttribute("xmlns:ss", kNamespace);
    xml.writeStartElement("Styles");
    for (StyleId style = 0; style < book.StyleCount(); ++style)
        WriteXmlStyle(xml, style, book.ResolvedFormat(style));
    xml.writeEndElement();
    // The list counts from 0 and the sheets from 1, hence the index less 1 below.
    const QStringList names = FileSheetNames(book);
    for (int sheet = 1; sheet <= book.NumSheets(); ++sheet)
        WriteXmlSheet(xml, book.Sheet(sheet), names[sheet - 1]);
    // Also closes the Workbook element, which is still open here.
    xml.writeEndDocument();
}

} // namespace tavelmor
