/*
 * Merges looks and lays them over cell formats: bold, italic and underline are only ever switched
 * on, and black, size 0 and General alignment count as nothing asked for.
 */
#include "reporting/workbook/report_look.h"

namespace tavelmor {

// Red with a black `other` therefore stays red, and no look on top can take bold away.
Look Look::With(const Look& other) const
{
    return {other.color != color::Black ? other.color : color,
            bold || other.bold,
            italic || other.italic,
            underline || other.underline,
            other.fontSize > 0 ? other.fontSize : fontSize,
            other.align != HAlign::General ? other.align : align};
}

void Look::ApplyTo(TCellFormat& format) const
{
    if (color != color::Black)
        format.FontColor = color;
    format.FontBold |= bold;
    format.FontItalic |= italic;
    format.FontUnderline |= underline;
    if (fontSize > 0)
        format.FontSize = fontSize;
    if (align != HAlign::General)
        format.AlignHorizontal = align;
}

void FormatRaporBookRange(Worksheet& sheet, const CellRange& range, const Look& look)
{
    sheet.ChangeFormat(range, [&look](TCellFormat& format) { look.ApplyTo(format); });
}

} // namespace tavelmor
