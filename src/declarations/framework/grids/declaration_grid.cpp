#include "declarations/framework/grids/declaration_grid.h"

#include "core/lib/lookup.h"
#include "declarations/framework/grids/cell_parameters.h"
#include "declarations/framework/grids/grid_column_kinds.h"
#include "declarations/framework/grids/grid_queries.h"
#include "declarations/framework/grids/grid_values.h"
#include "declarations/framework/lookup_table.h"
#include "platform/dates.h"
#include "platform/errors.h"
#include "platform/formats.h"
#include "platform/message_box.h"
#include "platform/services.h"
#include "platform/table/table_view.h"
#include "ui/controls/choices.h"
#include "ui/controls/input_box.h"
#include "ui/grid/cell_value_types.h"

#include <QMenu>
#include <QScopeGuard>

#include <limits>
#include <span>
#include <stdexcept>

namespace tavelmor {

namespace {

namespace msg {
constexpr Message RehberdeYok{3200};
constexpr Message RehberSecimi{3257};
constexpr Message SutunaDegerAta{9711};
constexpr Message AtanacakDeger{9712};
constexpr Message Deger{3206};
constexpr Message ParametreDegeriUymuyor{12305};
constexpr Message SutunElleDegismez{15110};
} // namespace msg

/// The caption of a button that offers the entries of a list, as a drop-down's arrow.
const QString kDropDown = QChar(0x25BE);

TInputType InputTypeOf(const std::optional<Variant::Type>& type)
{
    switch (type.value_or(Variant::Type::Text)) {
    case Variant::Type::Integer: return iInteger;
    case Variant::Type::Decimal: return iFloat;
    case Variant::Type::DateTime: return iDateTime;
    default: return iString;
    }
}

/// A parameter's text as a number; none when it is not one.
std::optional<Decimal> NumberOfParameter(const QString& text)
{
    try {
        return text.trimmed().isEmpty() ? std::nullopt : std::optional(Variant(text).AsDecimal());
    } catch (const EConvertError&) {
        return std::nullopt;
    }
}

} // namespace

DeclarationGrid::DeclarationGrid(TableView& view, GridRow row, GridServices services)
    : view_(view), row_(std::move(row)), services_(std::move(services))
{
    MakeColumns();
    view_.AllowAppend = view_.AllowDelete = !HasFixedRows();
    view_.TabMovesOn = true;

    view_.OnGetDisplayText.Add(this, [this](int column, int, QString& text) {
        const ColumnRow& row = ColumnOf(column);
        if (row.kind != ValueKind::Choice && !row.lookup.isEmpty() && !text.isEmpty()) {
            if (const TBynRehber* table = RehberOf(row.lookup))
                text = table->GetDisplayValue(text);
        }
    });
    view_.OnValidate.Add(this, [this](int column, int, Variant& value) {
        if (const QString& rehber = ColumnOf(column).lookup; !rehber.isEmpty()) {
            if (const std::optional<Caption> error = RehberGetDisplayText(rehber, value))
                RaiseWarning(*error);
        }
    });
    view_.OnRecordChanged.Add(this, [this](int column, int record) { RecordChanged(column, record); });
    // The cell the grid's menu was opened over is a clicked cell too: the menu's fill takes its column.
    for (Event<int, int>* click : {&view_.OnCellClick, &view_.OnCellRightClick})
        click->Add(this, [this](int column, int) { clickedColumn_ = column; });
    view_.OnBuildMenu.Add(this, [this](QMenu& menu) {
        // The command stands apart from the grid's own, last.
        if (!menu.isEmpty())
            menu.addSeparator();
        AddMenuCommand(menu, "mnInternalSetterItem", msg::SutunaDegerAta, [this] { SutunaDegerAtaClick(); });
    });
}

DeclarationGrid::~DeclarationGrid()
{
    view_.OnGetDisplayText.Remove(this);
    view_.OnValidate.Remove(this);
    view_.OnRecordChanged.Remove(this);
    view_.OnCellClick.Remove(this);
    view_.OnCellRightClick.Remove(this);
    view_.OnBuildMenu.Remove(this);
}

void DeclarationGrid::MakeColumns()
{
    if (auto* settings = FindService<NumberDisplaySettings>())
        display_ = settings->For(&view_);
    std::vector<TableColumn> columns;
    for (const ColumnRow& row : row_.columns) {
        const int index = static_cast<int>(columns.size());
        TableColumn column(row.name, row.caption);
        switch (row.kind) {
        case ValueKind::Text: SetColumnString(column, row.maxLength); break;
        case ValueKind::Integer: SetColumnInteger(column); break;
        case ValueKind::Amount: SetColumnFloat(column, ndstTutar, display_); break;
        case ValueKind::Rate: SetColumnFloat(column, ndstOran, display_); break;
        case ValueKind::Quantity: SetColumnFloat(column, ndstMiktar, display_); break;
        case ValueKind::ExchangeRate: SetColumnFloat(column, ndstKur, display_); break;
        case ValueKind::Date: column.Holding(Variant::Type::DateTime); break;
        case ValueKind::Check: column.Holding(Variant::Type::Bool); break;
        case ValueKind::Choice: {
            std::vector<CellChoice> choices;
            if (const TBynRehber* table = RehberOf(row.lookup)) {
                for (const QStringList* item : table->SortRowList())
                    choices.push_back({item->value(0), table->GetDisplayValue(item->value(0))});
            }
            column.Choices(std::move(choices)).Holding(Variant::Type::Text);
            break;
        }
        }
        if (!row.mask.isEmpty())
            column.Pattern = row.mask;
        if (row.typing)
            column.Typing = row.typing;
        if (row.maxLength > 0)
            column.MaxLength = row.maxLength;
        column.WholeTexts = row.wholeTexts;
        if (row.editable && (row.computed.kind == ComputedRule::None || row.computed.proposed))
            column.CanEdit = true;
        if (row.hidden)
            column.Hidden();
        if (row.dropDown && row.kind == ValueKind::Choice)
            column.Button({kDropDown, [this](int) { view_.BeginEdit(); }});
        else if (!row.choiceBox.isEmpty())
            column.Button({kDropDown, [this, index](int) { PickCellValue(index); }});
        else if ((!row.lookup.isEmpty() && row.kind != ValueKind::Choice) || row.datePicker)
            column.Button({"...", [this, index](int) { PickCellValue(index); }});
        if (row.lookupOnEveryButton && row.parameters.IsEmpty()) {
            for (const char* caption : {"P", "V"})
                column.Button(
                    {.caption = caption, .click = [this, index](int) { PickCellValue(index); }, .lookup = false});
        }
        // A code shows as its name, which reads on the left, however the code looks.
        if (!row.lookup.isEmpty())
            column.Aligned(Qt::AlignLeft | Qt::AlignVCenter);
        if (!row.parameters.IsEmpty()) {
            // These define and fetch the cell's parameter; F2 keeps to the cell's own list, or to the accounts.
            column.Button(
                {.caption = "P", .click = [this, index](int) { DefineCellParameter(index); }, .lookup = false});
            column.Button({.caption = "V",
                           .click = [this, index](int record) { FetchCellParameterValue(index, record); },
                           .hintOf =
                               [this, index](int record) {
                                   return services_.Parameters
                                              ? services_.Parameters->CellParameterDescription(Name(), record, index)
                                              : QString();
                               },
                           .lookup = false});
        }
        columns.push_back(std::move(column));
    }
    view_.SetColumns(std::move(columns));
}

TableView& DeclarationGrid::View() const
{
    return view_;
}

const GridRow& DeclarationGrid::Row() const
{
    return row_;
}

const QString& DeclarationGrid::Name() const
{
    return row_.name;
}

int DeclarationGrid::ColumnIndex(const QString& name) const
{
    const int index = view_.FindColumn(name);
    if (index < 0 || view_.ColumnAt(index).DataField != name)
        throw std::invalid_argument(QString("The grid %1 has no column %2").arg(Name(), name).toStdString());
    return index;
}

std::pair<QStringList, QStringList> DeclarationGrid::ChoiceBoxOf(const QString& name) const
{
    return services_.ChoiceBox ? services_.ChoiceBox(name) : std::pair<QStringList, QStringList>();
}

const ColumnRow& DeclarationGrid::ColumnOf(int column) const
{
    return row_.columns.Rows().at(column);
}

const TBynRehber* DeclarationGrid::RehberOf(const QString& name) const
{
    return services_.Rehber && !name.isEmpty() ? services_.Rehber(name) : nullptr;
}

int DeclarationGrid::GetFocusedRecordIndex() const
{
    return view_.CurrentRecord();
}

void DeclarationGrid::PickCellValue(int column)
{
    const int record = GetFocusedRecordIndex();
    if (record < 0)
        return;
    const ColumnRow& row = ColumnOf(column);
    if (row.datePicker) {
        const Variant present = view_.ValueAt(column, record);
        const InputValues picked =
            ShowInputBox({.Caption = row.caption,
                          .Type = iDate,
                          .InitialValue = present.IsDate() ? FormatDate(present.AsDate()) : present.AsString()});
        if (!picked.isEmpty() && picked.first().AsDate().isValid())
            SetGridValue(view_, record, column, FormatDate(picked.first().AsDate()));
        return;
    }
    if (!row.choiceBox.isEmpty()) {
        const auto [values, texts] = ChoiceBoxOf(row.choiceBox);
        // The box opens on the cell's value, else on the entry it had; as it closes, chosen or not, the cell takes
        // the entry it then has, and is emptied when it has none.
        int index = int(values.indexOf(view_.ValueAt(column, record).AsString()));
        if (index < 0 && services_.ChoiceBoxIndex)
            index = services_.ChoiceBoxIndex(row.choiceBox);
        if (index >= values.size())
            index = -1;
        // The answer is the chosen item's place and its text.
        if (const InputValues picked = ShowInputBox(
                {.Caption = row.caption, .Type = iCombo, .List = texts, .InitialValue = QString::number(index)});
            !picked.isEmpty())
            index = picked.first().AsInteger() < values.size() ? int(picked.first().AsInteger()) : -1;
        if (services_.SetChoiceBoxIndex)
            services_.SetChoiceBoxIndex(row.choiceBox, index);
        SetGridValue(view_, record, column, index >= 0 ? Variant(values.at(index)) : Variant());
        return;
    }
    if (!services_.PickFromRehber)
        return;
    const QString code = services_.PickFromRehber(row.lookup, msg::RehberSecimi.Format(row.caption.Text()));
    if (!code.isEmpty())
        SetGridValue(view_, record, column, code);
}

void DeclarationGrid::DefineCellParameter(int column)
{
    const int record = GetFocusedRecordIndex();
    if (record < 0 || !services_.Parameters)
        return;
    services_.Parameters->DefineCellParameter(Name(), record, column, NameOfValueType(view_.ColumnAt(column).ValueType),
                                              ColumnOf(column).parameters, &view_);
}

void DeclarationGrid::FetchCellParameterValue(int column, int record)
{
    if (record < 0 || !services_.Parameters)
        return;
    if (const std::optional<QString> value = services_.Parameters->CellParameterValue(Name(), record, column))
        WriteParameterValue(record, column, *value);
}

void DeclarationGrid::WriteParameterValue(int record, int column, const QString& text)
{
    const TableColumn& target = view_.ColumnAt(column);
    if (const QString& box = ColumnOf(column).choiceBox; !box.isEmpty()) {
        SetGridValue(view_, record, column, ChoiceBoxOf(box).first.contains(text) ? Variant(text) : Variant());
        return;
    }
    if (ColumnOf(column).kind == ValueKind::Choice) {
        // A choice is given by its value or by the name that the column shows for it.
        SetGridValue(view_, record, column, ChoiceNamed(target, text).value_or(Variant()));
        return;
    }
    // A value that does not read as the column's type leaves the cell as it was, and the user is told which.
    std::optional<Variant> value;
    switch (target.ValueType.value_or(Variant::Type::Null)) {
    case Variant::Type::Text: value = text; break;
    case Variant::Type::Bool:
        if (const std::optional<bool> truth = ParseSwitch(text.trimmed()))
            value = *truth;
        break;
    case Variant::Type::Integer: {
        // 64 bits, so that a tax number of ten digits is not lost.
        const std::optional<Decimal> number = NumberOfParameter(text);
        const Decimal largest(std::numeric_limits<qint64>::max());
        if (number && number->IsWhole() && *number <= largest && -*number <= largest)
            value = number->ToInteger();
        break;
    }
    case Variant::Type::Decimal:
    case Variant::Type::Double:
        if (const std::optional<Decimal> number = NumberOfParameter(text))
            value = *number;
        break;
    case Variant::Type::Date:
    case Variant::Type::DateTime:
        if (const QDateTime moment = ParseDateTime(text.trimmed()); moment.isValid())
            value = moment;
        break;
    default: return;
    }
    if (!value) {
        Warn(msg::ParametreDegeriUymuyor.Format(text, ColumnOf(column).caption.Text()));
        return;
    }
    SetGridValue(view_, record, column, *value);
}

void DeclarationGrid::PressRowValueButtons()
{
    view_.ClearFilters();
    for (int column = 0; column < view_.ColumnCount(); ++column) {
        if (ColumnOf(column).parameters.IsEmpty())
            continue;
        // As the cell's own button, the fetch leaves alone a cell that the rule of its row leaves out.
        for (int record = 0; record < view_.RecordCount(); ++record) {
            view_.SetCurrentRecord(record);
            if (view_.RowTakesCell(column, record))
                FetchCellParameterValue(column, record);
        }
    }
}

std::optional<Caption> DeclarationGrid::RehberGetDisplayText(const QString& rehber, const Variant& value) const
{
    const QString code = value.IsNull() ? QString() : value.AsString();
    if (code.isEmpty())
        return std::nullopt;
    const TBynRehber* table = RehberOf(rehber);
    if (table && table->ValidateRehberValue(code))
        return std::nullopt;
    return Caption(msg::RehberdeYok);
}

void DeclarationGrid::SutunaDegerAta(int column, const Variant& value)
{
    // A column of a box's choices takes its value from the box, where its cells take no typing.
    const bool fromBox = !ColumnOf(column).choiceBox.isEmpty();
    const TableUpdate update(view_);
    for (int record = 0; record < view_.RecordCount(); ++record) {
        if (fromBox || view_.CanEditCell(column, record))
            SetGridValue(view_, record, column, value);
    }
}

void DeclarationGrid::SutunaDegerAtaClick()
{
    const int column = std::exchange(clickedColumn_, -1);
    if (column < 0 || column >= view_.ColumnCount() || !view_.ColumnAt(column).ColVisible)
        return;
    // A column of a box's choices takes one of them for every row, as each of its cells takes one from the box.
    if (const QString& box = ColumnOf(column).choiceBox; !box.isEmpty()) {
        const auto [values, texts] = ChoiceBoxOf(box);
        const InputValues picked =
            ShowInputBox({.Caption = msg::AtanacakDeger, .Type = iCombo, .List = texts, .InitialValue = "-1"});
        if (const int index = picked.isEmpty() ? -1 : int(picked.first().AsInteger());
            index >= 0 && index < values.size())
            SutunaDegerAta(column, values.at(index));
        return;
    }
    // A column that no cell lets the user type into holds what the window puts there: the fixed rows' names and
    // the figures that its rules work out.
    if (!view_.ColumnAt(column).CanEdit) {
        Warn(msg::SutunElleDegismez.Format(ColumnOf(column).caption.Text()));
        return;
    }
    const QString& rehber = ColumnOf(column).lookup;
    InputRequest request;
    if (!rehber.isEmpty()) {
        request.Caption = msg::AtanacakDeger;
        request.Lookup = [this, rehber] {
            LookupResultText() = services_.PickFromRehber ? services_.PickFromRehber(rehber, {}) : QString();
        };
        // Unlike a typed cell, a whole column takes only a code of the table: an empty answer is refused too.
        request.Validate = [this, rehber](const InputValues& values) {
            const Variant value = values.value(0);
            const TBynRehber* table = RehberOf(rehber);
            if (table && table->ValidateRehberValue(value.IsNull() ? QString() : value.AsString()))
                return true;
            Warn(msg::RehberdeYok);
            return false;
        };
    } else {
        request.Caption = msg::SutunaDegerAta;
        request.Prompt = msg::Deger;
        request.Type = InputTypeOf(view_.ColumnAt(column).ValueType);
        // Every row takes the value as its cell takes it typed: a text too long for it, letters where it holds
        // digits, or an amount below 0 are refused in the words of the typing, and the box stays open.
        request.Validate = [this, column](const InputValues& values) {
            const Variant value = values.value(0);
            if (value.IsEmpty())
                return true;
            try {
                const CellFormat format = view_.FormatOf(column);
                format.Parse(format.EditText(value));
            } catch (const EKovrelWarning& error) {
                Warn(Caption(error.Message));
                return false;
            }
            return true;
        };
    }
    const InputValues answer = ShowInputBox(request);
    if (!answer.isEmpty())
        SutunaDegerAta(column, answer.first());
}

void DeclarationGrid::EnsureRowCount(int rows)
{
    const TableUpdate update(view_);
    while (view_.RecordCount() < rows)
        view_.AppendRecord();
}

void DeclarationGrid::ApplyDefaultRowCounts(const std::map<QString, int>& counts)
{
    if (const auto found = counts.find(Name()); found != counts.end())
        EnsureRowCount(found->second);
}

void DeclarationGrid::ClearGridRows()
{
    {
        const RecordChangeHold hold(view_);
        view_.ClearRecords();
    }
    RecalculateSums();
}

bool DeclarationGrid::HasFixedRows() const
{
    return !row_.fixedRows.isEmpty();
}

void DeclarationGrid::FillFixedRows()
{
    const TableUpdate update(view_);
    const RecordChangeHold hold(view_);
    view_.ClearRecords();
    for (const QStringList& texts : row_.fixedRows) {
        const int record = view_.AppendRecord();
        for (int column = 0; column < std::min<int>(texts.size(), view_.ColumnCount()); ++column)
            view_.SetValueAt(column, record, texts[column]);
    }
}

void DeclarationGrid::RecordChanged(int column, int record)
{
    // The row rule's own writes are part of its run.
    if (inRowRule_)
        return;
    if (column >= 0 && record >= 0) {
        const QString& name = ColumnOf(column).name;
        const bool emptied = view_.ValueAt(column, record).IsEmpty();
        for (int target = 0; target < view_.ColumnCount(); ++target) {
            if (ColumnOf(target).computed.inputs.contains(name))
                Compute(target, record, emptied);
        }
        RunRowRule(column, record);
    }
    RecalculateSums();
}

void DeclarationGrid::RunRowRule(int column, int record)
{
    if (!OnRowRule)
        return;
    inRowRule_ = true;
    const auto done = qScopeGuard([this] { inRowRule_ = false; });
    OnRowRule(column, record);
}

void DeclarationGrid::Compute(int column, int record, bool inputEmptied)
{
    const ComputedRule& rule = ColumnOf(column).computed;
    std::vector<Variant> inputs;
    for (const QString& input : rule.inputs)
        inputs.push_back(view_.ValueAt(ColumnIndex(input), record));
    if (!rule.constant.isEmpty())
        inputs.emplace_back(rule.constant);
    const auto empty = [](const Variant& value) { return value.IsEmpty(); };
    // A difference from what is exempt needs only the first, a withheld tax its base and rate; a sum any one; the
    // other rules all their inputs.
    const auto required = rule.kind == ComputedRule::PercentWithheld && inputs.size() > 2 ? std::span(inputs).first(2)
                                                                                          : std::span(inputs);
    const bool anyOne =
        rule.kind == ComputedRule::Sum || rule.kind == ComputedRule::Excess || rule.kind == ComputedRule::PercentOfAny;
    // What is left of a tax, or written off by a rate, is 0 once all its inputs are emptied, not what they gave
    // before; a row never filled stays blank.
    const bool worked = (rule.kind == ComputedRule::Excess || rule.kind == ComputedRule::PercentOfAny) &&
                        !view_.ValueAt(column, record).IsEmpty();
    if (inputs.empty() || (anyOne                            ? std::ranges::all_of(inputs, empty) && !worked
                           : rule.kind == ComputedRule::Less ? inputs.front().IsEmpty()
                                                             : std::ranges::any_of(required, empty))) {
        // A tax whose base or rate has just been emptied is no longer the tax of the row, and no longer counts in
        // its sums; nor is what an emptied code gave the row, as a withheld share, its own any more: a code that is
        // none gives none, as any code the list lacks gives itself. Another input written while one is still missing
        // leaves the cell as it stands, as a seller's withheld VAT taken from its invoice before it has a rate.
        if (inputEmptied && !inputs.empty() && !view_.ValueAt(column, record).IsEmpty())
            SetGridValue(view_, record, column, Variant());
        return;
    }
    if (rule.kind == ComputedRule::LookupField) {
        const QString code = inputs[0].AsString();
        const TBynRehber* table = RehberOf(rule.lookup);
        const QString value = table ? table->GetFieldValue(code, rule.field) : code;
        if (value.count(u'/') <= 1)
            SetGridValue(view_, record, column, value);
        return;
    }
    // A share is a text "a/b", read as such wherever it stands; every other input is a number.
    const auto shareAt = [&](std::size_t index) { return ComputedRule::ShareValue(inputs.at(index).AsString()); };
    std::vector<Decimal> numbers;
    for (std::size_t index = 0; index < inputs.size(); ++index) {
        const bool share = (rule.kind == ComputedRule::PercentLessShare && index == 2) ||
                           (rule.kind == ComputedRule::Share && index == 1) ||
                           (rule.kind == ComputedRule::PercentOfShare && index == 2);
        if (rule.kind == ComputedRule::PercentWithheld && index == 2) {
            // An operation withheld in full withholds the whole tax.
            const QString text = inputs[index].AsString().trimmed();
            numbers.push_back(text == u"--" ? Decimal(1) : shareAt(index));
            continue;
        }
        numbers.push_back(share ? shareAt(index) : inputs[index].IsEmpty() ? Decimal() : inputs[index].AsDecimal());
    }
    Decimal result;
    switch (rule.kind) {
    case ComputedRule::Percent:
    case ComputedRule::PercentOfAny: result = numbers.at(0) * numbers.at(1) / Decimal(100); break;
    case ComputedRule::Product: result = numbers.at(0) * numbers.at(1); break;
    case ComputedRule::Sum:
        for (const Decimal number : numbers)
            result += number;
        break;
    case ComputedRule::Difference: result = numbers.at(0) - numbers.at(1); break;
    case ComputedRule::Excess: result = std::max(numbers.at(0) - numbers.at(1), Decimal()); break;
    case ComputedRule::PercentLessShare:
        result = numbers.at(0) * numbers.at(1) / Decimal(100) * (Decimal(1) - numbers.at(2));
        break;
    case ComputedRule::Share: result = numbers.at(0) * numbers.at(1); break;
    case ComputedRule::PercentOfShare:
    case ComputedRule::PercentWithheld:
        result = numbers.at(0) * numbers.at(1) / Decimal(100) * (numbers.size() > 2 ? numbers.at(2) : Decimal());
        break;
    case ComputedRule::BaseOfPercent:
        // A rate of 0 gives no base: the cell is emptied rather than divided by nothing.
        if (numbers.at(1).IsZero()) {
            SetGridValue(view_, record, column, Variant());
            return;
        }
        result = numbers.at(0) * Decimal(100) / numbers.at(1);
        break;
    case ComputedRule::Less: result = numbers.at(0) - (numbers.size() > 1 ? numbers.at(1) : Decimal()); break;
    case ComputedRule::Smaller: result = std::min(numbers.at(0), numbers.at(1)); break;
    case ComputedRule::PercentOf:
        // Opposite amounts that make a whole of 0 have no share of it.
        result = numbers.at(1).IsZero() ? Decimal() : numbers.at(0) * Decimal(100) / numbers.at(1);
        break;
    case ComputedRule::PercentOfBoth: {
        const Decimal whole = numbers.at(0) + numbers.at(1);
        result = whole.IsZero() ? Decimal() : numbers.at(0) * Decimal(100) / whole;
        break;
    }
    case ComputedRule::None:
    case ComputedRule::LookupField: return;
    }
    const TNDSType kind = view_.ColumnAt(column).NDSType;
    const int decimals = rule.decimals >= 0 ? rule.decimals : kind == ndstNone ? -1 : display_.places.at(kind);
    SetGridValue(view_, record, column, decimals >= 0 ? result.Round(decimals) : result);
}

void DeclarationGrid::ComputeRecord(int record)
{
    for (int column = 0; column < view_.ColumnCount(); ++column) {
        if (ColumnOf(column).computed.kind != ComputedRule::None)
            Compute(column, record);
    }
    RunRowRule(-1, record);
}

void DeclarationGrid::WriteRecord(int record, const std::vector<std::pair<int, Variant>>& cells,
                                  bool refuseUnknownCodes)
{
    // When each column was last written, as a place in `cells`; -1 for one that is not.
    std::vector<int> written(view_.ColumnCount(), -1);
    for (int place = 0; place < int(cells.size()); ++place) {
        const auto& [column, value] = cells[place];
        if (const QString& rehber = ColumnOf(column).lookup; refuseUnknownCodes && !rehber.isEmpty()) {
            if (const std::optional<Caption> error = RehberGetDisplayText(rehber, value))
                RaiseWarning(*error);
        }
        SetGridValue(view_, record, column, value);
        written[column] = place;
    }
    // The rules stand in the order of their inputs, as for `ComputeRecord`; a worked-out cell counts as written when
    // its last input was.
    for (int column = 0; column < view_.ColumnCount(); ++column) {
        const ComputedRule& rule = ColumnOf(column).computed;
        if (rule.kind == ComputedRule::None)
            continue;
        int last = -1;
        for (const QString& input : rule.inputs)
            last = std::max(last, written[ColumnIndex(input)]);
        if (last > written[column] || (last < 0 && written[column] < 0 && rule.inputs.isEmpty())) {
            Compute(column, record);
            written[column] = last;
        }
    }
    RunRowRule(-1, record);
}

void DeclarationGrid::RecalculateSums()
{
    if (sumsHolds_ > 0) {
        sumsPending_ = true;
        return;
    }
    for (int column = 0; column < view_.ColumnCount(); ++column) {
        if (const QString& target = ColumnOf(column).sumTarget; !target.isEmpty())
            OnSum(target, CalculateSummuryOfColumn(view_, column));
    }
    OnTotals();
}

void DeclarationGrid::SettleSums()
{
    if (!std::exchange(sumsPending_, false))
        return;
    const int holds = std::exchange(sumsHolds_, 0);
    const auto held = qScopeGuard([this, holds] { sumsHolds_ = holds; });
    RecalculateSums();
}

DeclarationGrid::SumsHold::SumsHold(DeclarationGrid& grid) : grid_(grid)
{
    ++grid_.sumsHolds_;
}

DeclarationGrid::SumsHold::~SumsHold()
{
    if (--grid_.sumsHolds_ == 0)
        Guarded([this] { grid_.SettleSums(); });
}

} // namespace tavelmor
