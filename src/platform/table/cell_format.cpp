#include "platform/table/cell_format.h"

#include "platform/dates.h"
#include "platform/errors.h"
#include "platform/formats.h"
#include "platform/turkish_text.h"
#include "platform/whole_characters.h"
#include "platform/widgets/component.h"

#include <QRegularExpression>

namespace tavelmor {

namespace {

namespace msg {
constexpr Message Evet{-1558};
constexpr Message Hayir{-1559};
constexpr Message GecersizDeger{-5477};
} // namespace msg

/// Names the column by its title, as a field's refusal names the field by its caption.
[[noreturn]] void Refuse(const TableColumn& column, const QString& typed, const QString& expected)
{
    if (const QString title = column.Title.Text(); !title.trimmed().isEmpty())
        RaiseWarning(RefusedValueText(title, QString(), typed) + ' ' + expected);
    RaiseWarning(
        Caption(QString("%1: \"%2\". %3").arg(msg::GecersizDeger.Text(), typed, expected), msg::GecersizDeger));
}

bool IsNumeric(CellType type)
{
    return type == CellType::Integer || type == CellType::Number;
}

bool MeansYes(const QString& text)
{
    // "DOĞRU" is how a workbook in Turkish shows and copies its truth.
    static const QStringList yes = {"e", "evet", "1", "on", "true", "x", "doğru"};
    return yes.contains(TurkishLower(text));
}

/// Whether `text` is the pieces of `pattern` with anything in place of its stars.
bool MatchesStars(const QString& text, const QString& pattern)
{
    const QStringList pieces = pattern.split('*');
    if (!text.startsWith(pieces.first()))
        return false;
    qsizetype from = pieces.first().size();
    for (qsizetype piece = 1; piece < pieces.size() - 1; ++piece) {
        from = text.indexOf(pieces[piece], from);
        if (from < 0)
            return false;
        from += pieces[piece].size();
    }
    return QStringView(text).mid(from).endsWith(pieces.last());
}

} // namespace

CellFormat::CellFormat(const TableColumn& column, CellType fieldType, const NumberDisplay& display)
    : column_(column), type_(column.Type), decimals_(column.Decimals)
{
    if (type_ == CellType::Auto)
        type_ = column.NDSType != ndstNone ? CellType::Number : fieldType;
    if (column.NDSType != ndstNone && decimals_ < 0) {
        decimals_ = display.places.at(column.NDSType);
        trimZeros_ = display.kind == notSifirGosterme;
    }
}

CellType CellFormat::Type() const
{
    return type_;
}

CellType CellFormat::TypeOf(const Variant& value) const
{
    if (type_ != CellType::Auto)
        return type_;
    if (value.IsNumber())
        return value.GetType() == Variant::Type::Integer ? CellType::Integer : CellType::Number;
    if (value.IsDate())
        return CellType::Date;
    return value.GetType() == Variant::Type::Bool ? CellType::Check : CellType::Text;
}

Qt::Alignment CellFormat::Alignment(const Variant& value) const
{
    const CellType type = TypeOf(value);
    if (column_.Alignment)
        return *column_.Alignment;
    if (type == CellType::Check)
        return Qt::AlignHCenter;
    // An integer field that the window rewrites as a word reads better on the left.
    if (IsNumeric(type) && value.IsText() && !value.IsEmpty() && !ParseNumber(value.AsString()))
        return Qt::AlignLeft;
    return IsNumeric(type) ? Qt::AlignRight : Qt::AlignLeft;
}

QString CellFormat::Text(const Variant& value) const
{
    const CellType type = TypeOf(value);
    if (type == CellType::Check)
        return (IsChecked(value) ? msg::Evet : msg::Hayir).Text();
    if (type == CellType::Choice) {
        const QString stored = value.AsString();
        for (const CellChoice& choice : column_.Items) {
            if (choice.value.AsString() == stored)
                return choice.text.Text();
        }
    }
    if (value.IsDate())
        return IsEmptyDate(value.AsDate()) ? QString() : FormatDateTime(value.AsDateTime());
    if (value.IsNumber() && type == CellType::Date)
        return Text(value.AsDateTime());
    if (value.IsNumber() && (type == CellType::Number || (type == CellType::Integer && !column_.EditMask.isEmpty())))
        return NumberText(value.AsDecimal());
    return value.GetType() == Variant::Type::Bytes ? DecodeText(value.AsBytes()) : value.AsString();
}

QString CellFormat::NumberText(Decimal number) const
{
    if (decimals_ >= 0)
        return trimZeros_ ? FormatTrimmed(number, decimals_) : FormatNumber(number, decimals_);
    return column_.EditMask.isEmpty() ? FormatTrimmed(number) : FormatFloat(column_.EditMask, number);
}

QString CellFormat::EditText(const Variant& value) const
{
    return value.IsNumber() && IsNumeric(TypeOf(value)) ? FormatPlain(value.AsDecimal()) : Text(value);
}

Variant CellFormat::Parse(const QString& typed, const Variant& present) const
{
    const CellType type = TypeOf(present);
    const QString text = typed.trimmed();
    if (type == CellType::Check)
        return MeansYes(text) ? column_.CheckedValue : column_.UncheckedValue;
    if (text.isEmpty())
        return type == CellType::Text ? Variant(QString()) : Variant();
    if (column_.MaxLength > 0 && CharacterCount(text) > column_.MaxLength)
        Refuse(column_, text, QString("En çok %1 karakter yazılabilir.").arg(column_.MaxLength));
    if (!column_.Pattern.isEmpty() &&
        !QRegularExpression(QRegularExpression::anchoredPattern(column_.Pattern)).match(text).hasMatch())
        Refuse(column_, text, "Bu kolonun istediği biçimde yazın.");

    if (IsNumeric(type)) {
        const std::optional<Decimal> number = ParseNumber(text);
        if (number && !PointsGroupThousands(text))
            Refuse(column_, text, "Ondalıkları virgülle ayırın; nokta yalnız binlik basamaklarını ayırır.");
        if (type == CellType::Integer && !(number && number->IsWhole()))
            Refuse(column_, text, "Bir tam sayı yazın.");
        if (!number)
            Refuse(column_, text, "Bir sayı yazın.");
        if (type == CellType::Integer)
            return number->ToInteger();
        return decimals_ >= 0 ? number->Round(decimals_) : *number;
    }
    if (type == CellType::Date) {
        const QDateTime moment = ParseDateTime(text);
        if (!moment.isValid())
            Refuse(column_, text, "Tarihi gün.ay.yıl biçiminde yazın.");
        return moment.time() == QTime(0, 0) ? Variant(moment.date()) : Variant(moment);
    }
    return type == CellType::Choice ? ParseChoice(text) : Variant(text);
}

Variant CellFormat::ParseChoice(const QString& typed) const
{
    for (const CellChoice& choice : column_.Items) {
        if (TurkishSameText(choice.text.Text().trimmed(), typed))
            return choice.value;
    }
    for (const CellChoice& choice : column_.Items) {
        if (choice.value.AsString() == typed)
            return choice.value;
    }
    Refuse(column_, typed, "Listedeki değerlerden birini seçin.");
}

bool CellFormat::IsChecked(const Variant& value) const
{
    if (column_.CheckedValue.GetType() == Variant::Type::Bool)
        return value.IsText() ? MeansYes(value.AsString()) : value.IsNull() ? false : value.AsBool();
    return SameText(value.AsString(), column_.CheckedValue.AsString());
}

Variant CellFormat::Key(const Variant& value) const
{
    const CellType type = TypeOf(value);
    if (type == CellType::Check)
        return int(IsChecked(value));
    if (IsNumeric(type) && value.IsNumber())
        return value;
    if (type == CellType::Date && value.IsDate())
        return IsEmptyDate(value.AsDate()) ? Variant() : value;

    const QString text = Text(value).trimmed();
    if (IsNumeric(type)) {
        if (text.isEmpty())
            return {};
        if (const std::optional<Decimal> number = ParseNumber(text))
            return *number;
    } else if (type == CellType::Date) {
        const QDateTime moment = ParseDateTime(text);
        if (moment.isValid() || text.isEmpty())
            return moment;
    }
    return TurkishLower(text);
}

int CellFormat::Compare(const Variant& a, const Variant& b)
{
    if (a.IsText() && b.IsText())
        return TurkishCompare(a.AsString(), b.AsString());
    // An empty number sorts as zero.
    if (a.IsNull() != b.IsNull() && (a.IsNumber() || b.IsNumber()))
        return a.IsNull() ? Variant::Compare(0, b) : Variant::Compare(a, 0);
    return Variant::Compare(a, b);
}

CellFilter::CellFilter(const QString& expression, const CellFormat& format) : format_(format)
{
    static const std::pair<QString, Test> signs[] = {{"<>", Test::Unequal}, {"<=", Test::AtMost}, {">=", Test::AtLeast},
                                                     {"<", Test::Less},     {">", Test::Greater}, {"=", Test::Equal}};
    operand_ = TurkishLower(expression.trimmed());
    for (const auto& [sign, test] : signs) {
        if (operand_.startsWith(sign)) {
            test_ = test;
            operand_ = operand_.mid(sign.size()).trimmed();
            return;
        }
    }
    const QStringList bounds = operand_.split("..", Qt::SkipEmptyParts);
    if (bounds.size() == 2) {
        test_ = Test::Between;
        operand_ = bounds[0].trimmed();
        upperBound_ = bounds[1].trimmed();
    }
}

int CellFilter::CompareWith(const QString& operand, const Variant& value, const QString& text) const
{
    const Variant key = format_.Key(value);
    if (key.IsNumber() && format_.TypeOf(value) != CellType::Check) {
        if (const std::optional<Decimal> number = ParseNumber(operand))
            return Variant::Compare(key, *number);
    } else if (key.IsDate()) {
        if (const QDate day = ParseDate(operand); day.isValid())
            return Variant::Compare(key.AsDate(), day);
    }
    return TurkishCompare(text, operand);
}

bool CellFilter::Accepts(const Variant& value, const QString& shown) const
{
    const QString text = TurkishLower(shown.trimmed());
    if (operand_.isEmpty())
        return test_ == Test::Equal ? text.isEmpty() : test_ != Test::Unequal || !text.isEmpty();
    if (text.isEmpty())
        return test_ == Test::Unequal;

    switch (test_) {
    case Test::Equal: return CompareWith(operand_, value, text) == 0;
    case Test::Unequal: return CompareWith(operand_, value, text) != 0;
    case Test::Less: return CompareWith(operand_, value, text) < 0;
    case Test::AtMost: return CompareWith(operand_, value, text) <= 0;
    case Test::Greater: return CompareWith(operand_, value, text) > 0;
    case Test::AtLeast: return CompareWith(operand_, value, text) >= 0;
    case Test::Between: return CompareWith(operand_, value, text) >= 0 && CompareWith(upperBound_, value, text) <= 0;
    case Test::Holds: break;
    }
    const bool unmarked = format_.Column().FindsWithoutMarks;
    const QString held = unmarked ? TurkishToAscii(text) : text;
    const QString wanted = unmarked ? TurkishToAscii(operand_) : operand_;
    if (wanted.contains('*'))
        return MatchesStars(held, wanted);
    const CellType type = format_.TypeOf(value);
    if ((IsNumeric(type) && ParseNumber(operand_)) || (type == CellType::Date && ParseDate(operand_).isValid()))
        return CompareWith(operand_, value, text) == 0;
    return held.contains(wanted);
}

} // namespace tavelmor
