#pragma once

#include "platform/messages.h"
#include "platform/number_display.h"
#include "platform/variant.h"
#include "reporting/workbook/report_look.h"

#include <QStringList>

#include <variant>
#include <vector>

namespace tavelmor {

class TField;
enum TKovLinkAction : int;

/// Opens what a cell's keys stand for. It runs on the main thread when the cell is clicked, so any look-up that a
/// link needs costs nothing while the report is written.
using LinkOpener = void (*)(const QStringList& keys);

/// Where a link leads: to a program of the link catalogue, or to a function of the report's own.
using LinkTarget = std::variant<std::monostate, TKovLinkAction, LinkOpener>;

/// One value of a report's row. Texts, amounts, whole numbers, dates, messages and fields convert by themselves;
/// `{}` leaves the cell alone.
struct ReportCell {
    ReportCell() = default;
    template <class T>
    requires std::is_convertible_v<const T&, Variant> ReportCell(const T& content) : value(content) {}
    ReportCell(Message message);
    ReportCell(const Caption& caption);
    ReportCell(const TField& field);

    /// Shown with the decimals of this kind instead of its column's.
    ReportCell As(TNDSType numberKind) &&;
    ReportCell With(const Look& cellLook) &&;
    /// Without keys, the cell's text is the key.
    ReportCell Linked(LinkTarget target, QStringList linkKeys = {}) &&;
    /// In a column that is linked: no link here.
    ReportCell Unlinked() &&;
    /// In a column that cuts its texts: this one whole, as a number that a heading puts there.
    ReportCell Whole() &&;

    Variant value;
    int column = 0; ///< 0 for the column after the previous cell's.
    TNDSType kind = ndstNone;
    Look look;
    std::optional<LinkTarget> link;
    QStringList keys;
    bool whole = false;
};

/// Puts a cell into the column with this number, counted from 1 among the declared ones; the row goes on from there.
ReportCell At(int column, ReportCell cell);

using ReportRow = std::vector<ReportCell>;

/// A column of a report: `AmountColumn(522).Summed()`, `TextColumn(728).When(options.miktar)`.
struct ReportColumn {
    /// Its numbers are added to the report's sums by `Detail`.
    ReportColumn Summed() &&;
    /// Left out unless `wanted`. Rows still list its value, so they need no conditions.
    ReportColumn When(bool wanted) &&;
    /// Unless `shown`, it keeps its place with no width and nothing in it.
    ReportColumn HiddenUnless(bool shown) &&;
    /// Texts are cut to so many characters; 0 cuts nothing.
    ReportColumn Cut(int characters) &&;
    /// Its texts in `Detail` and `Line` rows are links, each with itself as the key.
    ReportColumn Linked(LinkTarget target) &&;
    /// Sized by its usual text instead of its longest, because headings start in it.
    ReportColumn Exceptional() &&;

    Caption title;
    TNDSType kind = ndstNone;
    bool alignedRight = false;
    bool summed = false;
    bool present = true;
    bool hidden = false;
    bool exceptional = false;
    int maxLength = 0;
    LinkTarget link;
};

ReportColumn TextColumn(const Caption& title = {});
/// Without a kind, whole numbers show no decimals and others those of a quantity.
ReportColumn NumberColumn(const Caption& title, TNDSType kind = ndstNone);
ReportColumn AmountColumn(const Caption& title);
ReportColumn QuantityColumn(const Caption& title);
ReportColumn DateColumn(const Caption& title);

} // namespace tavelmor
