#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace tavelmor {

enum class HAlign : std::uint8_t { General = 1, Left, Center, Right, Fill, Justify, Distributed };
enum class VAlign : std::uint8_t { Top = 1, Center, Bottom, Justify, Distributed };
enum class BorderLine : std::uint8_t { None, Thin, Medium };

/// A colour as 0xRRGGBB.
using CellColor = std::uint32_t;

namespace color {
inline constexpr CellColor Black = 0x000000;
inline constexpr CellColor Navy = 0x000080;
inline constexpr CellColor Red = 0xFF0000;
inline constexpr CellColor Purple = 0x800080;
inline constexpr CellColor Green = 0x008000;
inline constexpr CellColor Maroon = 0x800000;
inline constexpr CellColor Blue = 0x0000FF;
} // namespace color

/// How a cell looks. A new format is the default one.
struct TCellFormat {
    HAlign AlignHorizontal = HAlign::General; ///< General: texts to the left, numbers and dates to the right.
    VAlign AlignVertical = VAlign::Bottom;
    bool WordWrap = false;
    QString FontName; ///< Empty for the workbook's default font.
    int FontSize = 0; ///< Points; 0 for the workbook's default size.
    bool FontBold = false;
    bool FontItalic = false;
    bool FontUnderline = false;
    bool FontStrikeout = false;
    CellColor FontColor = color::Black;
    std::optional<CellColor> PatternFG; ///< The fill.
    BorderLine BorderLeft = BorderLine::None;
    BorderLine BorderTop = BorderLine::None;
    BorderLine BorderRight = BorderLine::None;
    BorderLine BorderBottom = BorderLine::None;
    bool ProtectionLocked = true;
    bool ProtectionHidden = false; ///< In a report's first column, marks a break row.
    QString NumberFormat;          ///< A spreadsheet format code such as "#,##0.00"; empty for the general form.

    bool operator==(const TCellFormat&) const = default;
};

size_t qHash(const TCellFormat& format, size_t seed = 0);

/// A format's number in its workbook. Cells that look alike share one; 0 is the default format.
using StyleId = std::uint32_t;

} // namespace tavelmor
