#include "declarations/framework/grids/grid_excel_import.h"

#include "declarations/framework/declaration_engine.h"
#include "declarations/framework/grids/declaration_grid.h"
#include "declarations/framework/grids/grid_values.h"
#include "platform/errors.h"
#include "platform/formats.h"
#include "platform/table/cell_format.h"
#include "platform/table/table_view.h"
#include "ui/excel/import_targets.h"

#include <QRegularExpression>

#include <algorithm>

namespace tavelmor {
namespace {

namespace msg {
constexpr Message GecersizDeger{3695};
constexpr Message TamSayiDegil{11470};
constexpr Message SayiDegil{14913};
} // namespace msg

const ColumnRow& ColumnOf(const DeclarationGrid& grid, const QString& column)
{
    return grid.Row().columns.Rows().at(grid.ColumnIndex(column));
}

/// How a sheet's cell is read for the column: numbers and dates as such, every other kind as its text, so that a
/// code or an identity number keeps its leading zeros.
CellType CellTypeOfColumn(const ColumnRow& column)
{
    switch (column.kind) {
    case ValueKind::Amount:
    case ValueKind::Rate:
    case ValueKind::Quantity:
    case ValueKind::ExchangeRate: return CellType::Number;
    case ValueKind::Date: return CellType::Date;
    case ValueKind::Check: return CellType::Check;
    default: return CellType::Auto;
    }
}

int FieldIndex(const DeclarationExcelGrid& entry, const QString& name)
{
    const auto found = std::ranges::find(entry.fields, name, &ExcelField::name);
    if (found == entry.fields.end())
        RaiseDescriptorKey(name);
    return int(found - entry.fields.begin());
}

QString TextOf(const DeclarationExcelRow& row, int field)
{
    const Variant& value = row.Value(field);
    return value.IsNull() ? QString() : value.AsString();
}

/// A sheet's value for a column of whole numbers, read as the import reads its numbers ("1.000" is a thousand, as in
/// a column of amounts); a fraction is refused rather than rounded into another quantity than the sheet's. What is no
/// number at all is left to the cell's own conversion, which says so; what the import reads as no number but that
/// conversion would, taking a point for the decimals ("12.5" as 13, "1,250.00" as 1), is refused here.
Variant WholeNumberOf(const TableView& view, int column, const Variant& value)
{
    if (value.IsNull() || value.AsString().trimmed().isEmpty() ||
        view.ColumnAt(column).ValueType != Variant::Type::Integer)
        return value;
    Decimal number;
    try {
        number = SheetNumber(value);
    } catch (const EConvertError&) {
        try {
            value.AsDecimal();
        } catch (const EConvertError&) {
            return value;
        }
        throw EConvertError(msg::SayiDegil.Format(value.AsString()).Text());
    }
    if (!number.IsWhole())
        throw EConvertError(msg::TamSayiDegil.Format(value.AsString()).Text());
    return number.ToInteger();
}

/// A sheet's text that its column refuses typed, longer than the column holds or of another form than its mask (an
/// identity number of letters or of too few digits), refused in the words of the typing. A code keeps the check of its
/// list.
void RefuseAsTyped(const ColumnRow& row, const TableColumn& column, const Variant& value)
{
    if (row.kind != ValueKind::Text || !row.lookup.isEmpty() || value.IsNull())
        return;
    CellFormat(column, CellType::Text, NumberDisplay()).Parse(value.AsString());
}

/// A sheet's text as typing it gives it, without the blanks about it: no code of a list holds them, and a name or an
/// address would carry them into the file.
Variant TextAsTyped(const Variant& value)
{
    return value.IsText() ? Variant(value.AsString().trimmed()) : value;
}

/// A sheet's value for a column of choices: the name that the column shows for a choice stands for its code, as
/// typing the name into the cell does; any other value is left to the cell's own check.
Variant ChoiceOf(const TableView& view, int column, const Variant& value)
{
    if (value.IsNull())
        return value;
    return ChoiceNamed(view.ColumnAt(column), value.AsString()).value_or(value);
}

} // namespace

void RefuseBelowZeroAsTyped(const TableColumn& column, const Variant& value)
{
    if (!value.IsNumber() || column.Pattern.isEmpty() || !(value.AsDecimal() < Decimal()) ||
        QRegularExpression(QRegularExpression::anchoredPattern(column.Pattern)).match("-1").hasMatch())
        return;
    CellFormat(column, CellType::Number, NumberDisplay()).Parse(FormatPlain(value.AsDecimal()));
}

const DeclarationExcelGrid* FindExcelGrid(const std::vector<DeclarationExcelGrid>& grids, const QString& grid)
{
    const auto found = std::ranges::find(grids, grid, &DeclarationExcelGrid::grid);
    return found == grids.end() ? nullptr : &*found;
}

const DeclarationExcelGrid* FindExcelGridOfRowClass(const std::vector<DeclarationExcelGrid>& grids,
                                                    const QString& rowClass)
{
    const auto found = std::ranges::find(grids, rowClass, &DeclarationExcelGrid::rowClass);
    return found == grids.end() ? nullptr : &*found;
}

const Variant& DeclarationExcelRow::Value(int field) const
{
    static const Variant none;
    return field < int(values.size()) ? values[field] : none;
}

QString DeclarationExcelRow::RowClass() const
{
    return layout_ ? layout_->RowClass : QString();
}

std::shared_ptr<ImportLayout> DeclarationExcelLayout(std::shared_ptr<ImportLayout> layout,
                                                     const DeclarationExcelGrid& entry, const DeclarationGrid& grid)
{
    layout->RowClass = entry.rowClass;
    std::vector<int> order;
    for (const QString& name : entry.listed)
        order.push_back(FieldIndex(entry, name));
    for (int index = 0; index < int(entry.fields.size()); ++index) {
        if (entry.listed.empty())
            order.push_back(index);
    }
    for (const int index : order) {
        const ExcelField& field = entry.fields[index];
        // A column that the version has dropped takes no field of the sheet.
        if (!grid.Row().columns.Find(field.column))
            continue;
        const ColumnRow& column = ColumnOf(grid, field.column);
        layout->Columns.emplace_back(
            field.name, field.type.value_or(CellTypeOfColumn(column)),
            [index](const TBaseExcel& row) { return static_cast<const DeclarationExcelRow&>(row).Value(index); },
            [index](TBaseExcel& row, const Variant& value) {
                auto& values = static_cast<DeclarationExcelRow&>(row).values;
                if (int(values.size()) <= index)
                    values.resize(index + 1);
                values[index] = value;
            },
            field.title.number != 0 ? field.title : column.caption, QString(), field.use,
            column.kind == ValueKind::Amount ? ndstTutar
            : column.kind == ValueKind::Rate ? ndstOran
                                             : ndstNone);
    }
    return layout;
}

void ValidateDeclarationExcelRow(const DeclarationExcelGrid& entry, const DeclarationGrid& grid,
                                 DeclarationExcelRow& row)
{
    try {
        row.SetStatus(dsInitial);
        switch (entry.check.kind) {
        case ExcelCheck::None: break;
        case ExcelCheck::Code: {
            // Checked as it will be written: without the blanks about it.
            const QString code = TextOf(row, FieldIndex(entry, entry.check.first)).trimmed();
            if (const std::optional<Caption> error = grid.RehberGetDisplayText(entry.check.list, code))
                row.SetStatus(dsFail, *error);
            break;
        }
        case ExcelCheck::Identity: {
            const QString error = ValidateTcVknExcel(TextOf(row, FieldIndex(entry, entry.check.first)),
                                                     TextOf(row, FieldIndex(entry, entry.check.second)));
            if (!error.isEmpty())
                row.SetStatus(dsFail, Caption(error));
            break;
        }
        }
    } catch (const Exception&) {
        row.SetStatus(dsFail, msg::GecersizDeger);
    }
}

void WriteDeclarationExcelRow(const DeclarationExcelGrid& entry, DeclarationGrid& grid, const DeclarationExcelRow& row)
{
    TableView& view = grid.View();
    // The identity check counts only the digits of the two numbers ("123 456 789 01" passes), so the cells take
    // those digits, as typing into them would; blanks or dots kept would fail the file's checks and the authority.
    const auto identity = [&](int index) {
        return entry.check.kind == ExcelCheck::Identity &&
               (index == FieldIndex(entry, entry.check.first) || index == FieldIndex(entry, entry.check.second));
    };
    std::vector<std::pair<int, Variant>> cells;
    for (int index = 0; index < int(entry.fields.size()); ++index) {
        if (!grid.Row().columns.Find(entry.fields[index].column))
            continue;
        const int column = grid.ColumnIndex(entry.fields[index].column);
        const ColumnRow& columnRow = ColumnOf(grid, entry.fields[index].column);
        Variant value = columnRow.kind == ValueKind::Choice ? ChoiceOf(view, column, row.Value(index))
                                                            : WholeNumberOf(view, column, row.Value(index));
        if (columnRow.kind == ValueKind::Text || !columnRow.lookup.isEmpty())
            value = TextAsTyped(value);
        // A date column holds a day: the checks and the file take the day of a sheet's moment, and so does the cell.
        if (columnRow.kind == ValueKind::Date && value.GetType() == Variant::Type::DateTime)
            value = value.AsDate();
        if (identity(index) && !value.IsNull())
            value = SadeceRakamlar(value.AsString());
        if (entry.asTyped || entry.fields[index].asTyped)
            RefuseAsTyped(ColumnOf(grid, entry.fields[index].column), view.ColumnAt(column), value);
        if (entry.belowZeroAsTyped)
            RefuseBelowZeroAsTyped(view.ColumnAt(column), value);
        cells.emplace_back(column, value);
    }
    for (const auto& [column, value] : entry.fixed)
        cells.emplace_back(grid.ColumnIndex(column), value);
    const int record = view.AppendRecord();
    try {
        grid.WriteRecord(record, cells, true);
    } catch (...) {
        // A row is imported whole or not at all.
        view.RemoveRecord(record);
        throw;
    }
}

} // namespace tavelmor
