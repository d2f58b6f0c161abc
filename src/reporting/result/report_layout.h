#pragma once

#include "platform/decimal.h"
#include "platform/errors.h"
#include "platform/number_display.h"

#include <QString>

#include <vector>

namespace tavelmor {

/// One of the user's sort fields, by which the rows fall into groups.
struct BreakLevel {
    QString field;         ///< The query's field; a table name before a dot is ignored.
    bool OrderSum = false; ///< Its groups get a heading and a subtotal.
};

/// A run refused because the layout's page length leaves no room for a page's lines: the user is taken to it.
struct EPageTooShort : EKovrelWarning {
    using EKovrelWarning::EKovrelWarning;
};

/// What the user chose that shapes the rows of a report. It is set before the worker starts, and only read then.
struct ReportLayout {
    /// The decimals of each kind of number.
    NumberDisplay Numbers;
    /// Numbers of a kind are shown divided by its scale, for example in thousands. A scale of 0 shows 0.
    std::array<Decimal, 9> NDSOlcek = {1, 1, 1, 1, 1, 1, 1, 1, 1};
    /// Each number is rounded to its decimals before it is added, so that the sums match what is printed.
    bool RoundSums = false;

    /// Outermost first.
    std::vector<BreakLevel> Breaks;
    /// The field that titles the outermost groups in place of their value.
    QString BaslikSaha;
    /// Only the groups with their subtotals are listed, not their records.
    bool Kumule = false;
    /// Each group ends with the number of its records.
    bool KirKaySay = false;

    /// The result is for a dot-matrix printer.
    bool Taslak = false;
    /// The length of a page in lines.
    int Perfore = 66;
    /// Lines that the stored draft set-up skips at the top of a page.
    int TopSkipRow = 0;
    /// The result goes to the printer instead of the screen.
    bool Yazici = false;

    /// The columns are turned round at the end, for a language that is read from the right.
    bool MirrorColumns = false;
    /// Dates are written as texts of the Persian calendar.
    bool FarsiDates = false;

    /// An exceptional column fits its longest text, and a heading that is up to `HeaderTolerance` characters longer,
    /// instead of its most frequent one.
    bool UseMaxColumnWidth = false;
    int HeaderTolerance = 15;
};

} // namespace tavelmor
