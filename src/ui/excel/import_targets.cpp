#include "ui/excel/import_targets.h"

#include "platform/dates.h"
#include "platform/errors.h"
#include "platform/formats.h"
#include "platform/turkish_text.h"

#include <QJsonArray>

namespace tavelmor {

namespace {

constexpr Message kColumn{-1447};
constexpr const char* kRequiredMark = "(*)";

enum TypeKind { integerKind = 1, floatKind = 4 };

[[noreturn]] void Refuse(const Variant& value)
{
    throw EConvertError(value.AsString());
}

Variant DateOf(const Variant& value)
{
    const QDateTime moment = value.IsDate()     ? value.AsDateTime()
                             : value.IsNumber() ? SpreadsheetSerialToDateTime(value.AsDouble())
                                                : ParseDateTime(value.AsString().trimmed());
    if (!moment.isValid() || moment.date().year() < 1900 || moment.date().year() > 9999)
        Refuse(value);
    return moment.time() == QTime(0, 0) ? Variant(moment.date()) : Variant(moment);
}

QString CaptionOf(const QString& title, const QString& name, bool optional)
{
    return title.isEmpty() ? name : title + (optional ? "" : kRequiredMark);
}

CellType TypeOfExtra(const QJsonValue& entry)
{
    switch (entry["TypeKind"].toInt() & 0x7F) {
    case integerKind: return CellType::Integer;
    case floatKind:
        return SameText(entry["TypeName"].toString(), QString("TDateTime")) ? CellType::Date : CellType::Number;
    default: return CellType::Auto;
    }
}

QString Comparable(const QString& text)
{
    return TurkishLower(text.trimmed());
}

/// A sheet names a required column by its title alone: the heading and the mark give its caption. An optional one
/// it names by its title, or by its matching name where it has one.
bool NamesColumn(const QString& heading, const ImportColumn& column)
{
    if (column.optional)
        return Comparable(heading) == Comparable(column.matchingName.isEmpty() ? column.caption : column.matchingName);
    return Comparable(heading + kRequiredMark) == Comparable(column.caption);
}

} // namespace

Decimal SheetNumber(const Variant& value)
{
    if (value.IsNumber())
        return value.AsDecimal();
    // Points only ever group thousands, so "12.5" is refused rather than read as 125; nor is a power of ten, as
    // "1E5", an amount typed here.
    const QString text = value.AsString().trimmed();
    const std::optional<Decimal> number =
        PointsGroupThousands(text) && !text.contains(u'e', Qt::CaseInsensitive) ? ParseNumber(text) : std::nullopt;
    if (!number)
        Refuse(value);
    return *number;
}

Variant ImportColumn::Convert(const Variant& value) const
{
    if (value.AsString().trimmed().isEmpty()) {
        if (!optional && type != CellType::Integer && type != CellType::Number)
            Refuse(value);
        return {};
    }
    switch (type) {
    case CellType::Number: return SheetNumber(value);
    case CellType::Integer: {
        const int whole = Variant(SheetNumber(value)).AsInteger();
        if (Decimal(whole) != SheetNumber(value))
            Refuse(value);
        return whole;
    }
    case CellType::Date: return DateOf(value);
    case CellType::Check: return value.AsBool();
    default: return value.AsString();
    }
}

void ImportColumn::Store(TBaseExcel& row, const Variant& converted) const
{
    if (field)
        return field->Set(row, converted);
    QJsonArray controls = row.ExJSon["Controls"].toArray();
    QJsonObject entry = controls[extra].toObject();
    entry["RefControlValue"] = converted.AsString();
    controls[extra] = entry;
    row.ExJSon["Controls"] = controls;
}

QList<ImportColumn> OfferedColumns(ImportLayout& layout, const QJsonObject& extraColumns)
{
    QList<ImportColumn> columns;
    for (TKovFieldProperties& field : layout.Columns) {
        if (!field.Hidden) {
            columns += {field.Name,     CaptionOf(field.Title, field.Name, field.Optional),
                        field.Optional, field.MatchingName,
                        field.Type,     field.NDSType,
                        &field};
        }
    }
    int position = 0;
    for (const QJsonValue entry : extraColumns["Controls"].toArray()) {
        const QString name = entry["RefControlName"].toString();
        const bool optional = entry["Optional"].toBool();
        columns += {.name = name,
                    .caption = CaptionOf(entry["Title"].toString(), name, optional),
                    .optional = optional,
                    .type = TypeOfExtra(entry),
                    .extra = position++};
    }
    return columns;
}

Variant SheetValue(const SheetValues& sheet, const Variant& value, const ImportColumn& column)
{
    if (column.type != CellType::Date || !value.IsNumber() || sheet.serialShift == 0)
        return value;
    return value.AsDecimal() + Decimal(sheet.serialShift);
}

QStringList SheetColumnNames(const SheetValues& sheet, bool hasHeadings)
{
    qsizetype count = 0;
    for (const QList<Variant>& row : sheet.rows)
        count = std::max(count, row.size());
    QStringList names;
    for (int index = 0; index < count; ++index) {
        QString heading = hasHeadings ? sheet.rows.front().value(index).AsString().trimmed() : QString();
        if (heading.isEmpty())
            heading = QString::number(index + 1) + " " + kColumn.Text();
        QString name = heading;
        for (int repeat = 1; names.contains(name, Qt::CaseInsensitive); ++repeat)
            name = heading + QString::number(repeat);
        names += name;
    }
    return names;
}

QStringList MatchExcelFields(const QList<ImportColumn>& columns, const QStringList& headings)
{
    QStringList matches;
    for (const ImportColumn& column : columns) {
        auto found =
            std::ranges::find_if(headings, [&](const QString& heading) { return NamesColumn(heading, column); });
        // The blank workbook heads each column with its caption, the mark of a required one included, and comes back
        // with every column found, also where the user has moved or left out some.
        if (found == headings.end())
            found = std::ranges::find(headings, Comparable(column.caption), Comparable);
        matches += found != headings.end() ? *found : QString();
    }
    // A required column without its heading takes the one at its own position, unless that heading is another
    // column's own: a sheet that lacks a heading leaves its column to be chosen, rather than taking another's values.
    for (qsizetype index = 0; index < columns.size(); ++index) {
        const QString guess = headings.value(index);
        if (matches[index].isEmpty() && !columns[index].optional && !matches.contains(guess))
            matches[index] = guess;
    }
    return matches;
}

} // namespace tavelmor
