/*
 * Builds report cells and columns by chained calls on temporaries: each step changes the object
 * and moves it on, so a named object needs `std::move` to join a chain. The constructors take the
 * text or value out at once, and the column functions preset kind and alignment.
 */
#include "reporting/result/report_cell.h"

#include "platform/data/field.h"

namespace tavelmor {

ReportCell::ReportCell(Message message) : value(message.Text()) {}

ReportCell::ReportCell(const Caption& caption) : value(caption.Text()) {}

ReportCell::ReportCell(const TField& field) : value(field.Value()) {}

ReportCell ReportCell::As(TNDSType numberKind) &&
{
    kind = numberKind;
    return std::move(*this);
}

ReportCell ReportCell::With(const Look& cellLook) &&
{
    // Merged into the look so far, so several calls add up.
    look = look.With(cellLook);
    return std::move(*this);
}

ReportCell ReportCell::Linked(LinkTarget target, QStringList linkKeys) &&
{
    link = target;
    keys = std::move(linkKeys);
    return std::move(*this);
}

ReportCell ReportCell::Unlinked() &&
{
    // This sets a link that holds no target, which differs from leaving `link` unset: an unset one
    // lets the column's link apply.
    return std::move(*this).Linked({});
}

ReportCell ReportCell::Whole() &&
{
    whole = true;
    return std::move(*this);
}

ReportCell At(int column, ReportCell cell)
{
    cell.column = column;
    return cell;
}

ReportColumn ReportColumn::Summed() &&
{
    summed = true;
    return std::move(*this);
}

ReportColumn ReportColumn::When(bool wanted) &&
{
    // Conditions add up: one false call leaves the column out, whatever the others say. In
    // `HiddenUnless` the last call decides.
    present = present && wanted;
    return std::move(*this);
}

ReportColumn ReportColumn::HiddenUnless(bool shown) &&
{
    hidden = !shown;
    return std::move(*this);
}

ReportColumn ReportColumn::Cut(int characters) &&
{
    maxLength = characters;
    return std::move(*this);
}

ReportColumn ReportColumn::Linked(LinkTarget target) &&
{
    link = target;
    return std::move(*this);
}

ReportColumn ReportColumn::Exceptional() &&
{
    exceptional = true;
    return std::move(*this);
}

ReportColumn TextColumn(const Caption& title)
{
    return {.title = title};
}

ReportColumn NumberColumn(const Caption& title, TNDSType kind)
{
    return {.title = title, .kind = kind, .alignedRight = true};
}

ReportColumn AmountColumn(const Caption& title)
{
    return NumberColumn(title, ndstTutar);
}

ReportColumn QuantityColumn(const Caption& title)
{
    return NumberColumn(title, ndstMiktar);
}

ReportColumn DateColumn(const Caption& title)
{
    return TextColumn(title);
}

} // namespace tavelmor
