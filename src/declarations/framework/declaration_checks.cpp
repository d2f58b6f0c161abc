#include "declarations/framework/declaration_checks.h"

#include "core/lib/conversions.h"
#include "declarations/framework/declaration_engine.h"
#include "declarations/framework/declaration_source.h"
#include "platform/formats.h"

#include <QSet>

namespace tavelmor {
namespace {

constexpr int kTcknLength = 11;
constexpr int kVknLength = 10;

/// A target: a field, or a column of a grid.
struct Target {
    QString grid;
    QString name;

    static Target Of(const QString& text)
    {
        const qsizetype dot = text.indexOf(u'.');
        return dot < 0 ? Target{{}, text} : Target{text.left(dot), text.mid(dot + 1)};
    }
    bool IsColumn() const { return !grid.isEmpty(); }
};

class Checker {
public:
    Checker(const DeclarationSource& source, const CheckRow& check)
        : source_(source), check_(check), target_(Target::Of(check.target)), other_(Target::Of(check.other))
    {
    }

    std::optional<CheckFailure> Run() const
    {
        switch (check_.kind) {
        case CheckRow::UniqueColumn: return Unique();
        case CheckRow::SumEqualsField: return SumEquals();
        default: break;
        }
        if (!target_.IsColumn()) {
            if (Holds(-1))
                return std::nullopt;
            return Failure(-1);
        }
        for (int row = 0; row < source_.GridRowCount(target_.grid); ++row) {
            if (!Holds(row))
                return Failure(row);
        }
        return std::nullopt;
    }

private:
    Variant Value(const Target& target, int row) const
    {
        return target.IsColumn() ? source_.CellValue(target.grid, row, target.name) : source_.FieldValue(target.name);
    }

    static QString Text(const Variant& value) { return value.IsNull() ? QString() : value.AsString().trimmed(); }
    static bool Filled(const Variant& value) { return !Text(value).isEmpty(); }
    /// A number of a grid, or an amount as an edit shows it.
    static Decimal Amount(const Variant& value)
    {
        return value.IsText() ? SafeStrToFloat(value.AsString()) : value.AsDecimal();
    }
    static QDate Date(const Variant& value) { return value.IsText() ? ParseDate(value.AsString()) : value.AsDate(); }

    bool Holds(int row) const
    {
        const Variant value = Value(target_, row);
        switch (check_.kind) {
        case CheckRow::Required: return Filled(value);
        case CheckRow::Length: {
            const qsizetype length = Text(value).size();
            return length == 0 || (length >= check_.minimum && (check_.maximum == 0 || length <= check_.maximum));
        }
        case CheckRow::IdentityPair: {
            const QString tckn = SadeceRakamlar(Text(value));
            const QString vkn = SadeceRakamlar(Text(Value(other_, row)));
            return tckn.isEmpty() != vkn.isEmpty() && (tckn.isEmpty() || tckn.size() == kTcknLength) &&
                   (vkn.isEmpty() || vkn.size() == kVknLength);
        }
        case CheckRow::ColumnComparison: {
            const Variant other = Value(other_, row);
            if (!Filled(value) || !Filled(other))
                return true;
            const Decimal a = Amount(value);
            const Decimal b = Amount(other);
            switch (check_.comparison) {
            case CheckRow::Equal: return a == b;
            case CheckRow::NotAbove: return a <= b;
            case CheckRow::Below: return a < b;
            case CheckRow::NotBelow: return a >= b;
            case CheckRow::Above: return a > b;
            }
            return true;
        }
        case CheckRow::PeriodRange: {
            if (!Filled(value))
                return true;
            const QDate date = Date(value);
            const TBeyannameBaseData& data = source_.BeyannameBaseData();
            return date.isValid() && date >= data.GetBasTar() && date <= data.GetBitTar();
        }
        case CheckRow::UniqueColumn:
        case CheckRow::SumEqualsField: break;
        }
        return true;
    }

    std::optional<CheckFailure> Unique() const
    {
        QSet<QString> seen;
        for (int row = 0; row < source_.GridRowCount(target_.grid); ++row) {
            const QString text = Text(Value(target_, row));
            if (text.isEmpty())
                continue;
            if (seen.contains(text))
                return Failure(row);
            seen += text;
        }
        return std::nullopt;
    }

    std::optional<CheckFailure> SumEquals() const
    {
        Decimal sum;
        for (int row = 0; row < source_.GridRowCount(target_.grid); ++row)
            sum += Amount(Value(target_, row));
        if (sum == Amount(Value(other_, -1)))
            return std::nullopt;
        return Failure(-1);
    }

    CheckFailure Failure(int row) const
    {
        const QString focus = !check_.focus.isEmpty() ? check_.focus : target_.IsColumn() ? target_.grid : target_.name;
        return {row < 0 ? Caption(check_.message) : check_.message.Format(row + 1), focus, row};
    }

    const DeclarationSource& source_;
    const CheckRow& check_;
    Target target_;
    Target other_;
};

} // namespace

void DeclarationSource::FocusControl(const QString&, int) {}

void DeclarationSource::FocusCell(const QString& grid, int row, const QString&)
{
    FocusControl(grid, row);
}

void DeclarationSource::SetCellValue(const QString&, int, const QString&, const Variant&) {}

QString DeclarationSource::FieldPlace(const QString&) const
{
    return {};
}

std::optional<CheckFailure> FirstBrokenCheck(const DeclarationSource& source, const RowList<CheckRow>& checks)
{
    for (const CheckRow& check : checks) {
        if (std::optional<CheckFailure> failure = Checker(source, check).Run())
            return failure;
    }
    return std::nullopt;
}

} // namespace tavelmor
