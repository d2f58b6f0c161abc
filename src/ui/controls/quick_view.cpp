/*
 * Puts a control's value into the restriction of a quick view and opens it. `ShowQuickView` finds
 * the placeholder and whether it stands inside quotes, and `Literal` writes the value to suit the
 * field's type.
 */
#include "ui/controls/quick_view.h"

#include "platform/data/field.h"
#include "platform/formats.h"

namespace tavelmor {
namespace {

/// `quoted` tells whether the restriction has the quotes around the place already.
std::optional<QString> Literal(const TField* field, const QString& text, bool quoted)
{
    const auto enclosed = [quoted](const QString& value) { return quoted ? value : "'" + value + "'"; };
    // An empty literal takes the placeholder out and the view still opens, whereas no literal at
    // all stops it.
    if (!field)
        return QString();
    if (IsTextFieldType(field->DataType()))
        return enclosed(QString(text).replace("'", "''"));
    if (IsDateFieldType(field->DataType())) {
        const QDate date = ParseDateTime(text).date();
        return date.isValid() ? std::optional(enclosed(date.toString(Qt::ISODate))) : std::nullopt;
    }
    const std::optional<Decimal> number = ParseNumber(text);
    if (!number)
        return std::nullopt;
    // A minus sign after another one would begin a comment.
    return *number < 0 && !quoted ? "(" + number->ToString() + ")" : number->ToString();
}

} // namespace

void ShowQuickView(QuickViewRequest view, const TField* field, const QString& text)
{
    if (view.Tables.trimmed().isEmpty() || text.trimmed().isEmpty())
        return;
    view.Fields = view.Fields.trimmed();
    view.Restriction = view.Restriction.trimmed();
    const QString placeholder = "$VAL";
    if (const qsizetype place = view.Restriction.indexOf(placeholder, 0, Qt::CaseInsensitive); place >= 0) {
        // An odd number of quotes before the place means an open string. In KOD = '$VAL' there is
        // one, so O'Neil goes in as O''Neil without further quotes; doubled quotes earlier on do
        // not change the parity.
        const auto literal = Literal(field, text, view.Restriction.left(place).count('\'') % 2 == 1);
        if (!literal)
            return;
        view.Restriction.replace(place, placeholder.size(), *literal);
    }
    TuzoDBQuickView(view);
}

} // namespace tavelmor
