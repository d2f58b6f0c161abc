#pragma once

#include "ui/workbook/worksheet.h"

namespace tavelmor {

/// How a report marks a row or a cell. What a look does not ask for stays as it is.
struct Look {
    CellColor color = color::Black;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int fontSize = 0;
    HAlign align = HAlign::General;

    /// This look with what `other` asks for on top.
    Look With(const Look& other) const;
    void ApplyTo(TCellFormat& format) const;
    auto operator<=>(const Look&) const = default;
};

/// An entry of the report format table: row kind 0 is navy, 1 red, 2 purple and 3 green; column kind 0 (titles) and
/// 2 (totals) are bold in that colour, and column kind 1 (details) is plain.
constexpr Look Bolum(int rowKind, int colKind)
{
    constexpr CellColor colors[] = {color::Navy, color::Red, color::Purple, color::Green};
    return colKind == 1 ? Look() : Look{.color = colors[rowKind], .bold = true};
}

namespace look {
inline constexpr Look Plain{};
inline constexpr Look Bold{.bold = true};
inline constexpr Look Title = Bolum(1, 0);
inline constexpr Look Total = Bolum(1, 2);
inline constexpr Look Navy{.color = color::Navy, .bold = true};
inline constexpr Look Maroon{.color = color::Maroon, .bold = true};
inline constexpr Look Left{.align = HAlign::Left};
inline constexpr Look Center{.align = HAlign::Center};
inline constexpr Look Right{.align = HAlign::Right};
} // namespace look

/// Gives cells that are written already a look. An empty range changes nothing.
void FormatRaporBookRange(Worksheet& sheet, const CellRange& range, const Look& look);

} // namespace tavelmor
