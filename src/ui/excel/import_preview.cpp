/*
 * Holds the rows of a spreadsheet import in a grid where the user corrects them before the run.
 * Start sets the columns and has to come first; rows then arrive through AddRow, and each cell
 * passes through Put, which converts its value and stores it in the row object. Cells that refuse
 * are kept in failed_, from which Check derives the row's status and Colour the marks. Grid
 * records and rows_ are joined by position, so both are added and removed together.
 */
#include "ui/excel/import_preview.h"

#include "platform/errors.h"
#include "platform/formats.h"
#include "platform/services.h"
#include "platform/table/cell_format.h"
#include "ui/forms/data_import.h"

#include <QJsonArray>
#include <QRegularExpression>

namespace tavelmor {

namespace {

namespace msg {
constexpr Message HataliHucre{-5288};
constexpr Message BosGecilemez{167, 22};
constexpr Message TamSayiDegil{11470};
constexpr Message SayiDegil{11471};
constexpr Message TarihDegil{11472};
} // namespace msg

constexpr int kStatusColumn = 0;
constexpr int kFirstDataColumn = 1;

const CellStyle kFailed{{255, 213, 214}, {170, 20, 20}};
const CellStyle kDone{{212, 241, 195}, {73, 139, 33}};
const CellStyle kImporting{{255, 255, 200}, {254, 101, 101}};
const CellStyle kIgnored{{240, 199, 94}, Qt::black};

} // namespace

ImportPreview::ImportPreview()
{
    // What became of a row stays in sight however far the user scrolls to its cells.
    SetFrozenColumns(kFirstDataColumn);
    OnCellStyle += [this](int column, int record, CellStyle& style) { Colour(column, record, style); };
    OnGetDisplayText += [this](int column, int record, QString& text) { ShowNumber(column, record, text); };
    OnCanEdit += [this](int, int record, bool& may) { may = rows_[record]->Status() != dsImportSuccess; };
    OnCellChanged += [this](int column, int record) {
        const int edited = column - kFirstDataColumn;
        Put(edited, record, ValueAt(column, record));
        // Convert lets an empty number pass and Put then clears its mark, so a required cell that
        // the user emptied is failed here, after Put.
        if (!columns_[edited].optional && ValueAt(column, record).IsEmpty())
            failed_[rows_[record]->ListIndex] += edited;
        Check(record);
        OnRowsChanged();
    };
}

void ImportPreview::Start(DataImportTarget& target, std::shared_ptr<ImportLayout> layout,
                          const QList<ImportColumn>& columns, const QList<bool>& included,
                          const QJsonObject& extraColumns)
{
    target_ = &target;
    layout_ = std::move(layout);
    columns_ = columns;
    QJsonArray extras = extraColumns["Controls"].toArray();
    if (auto* settings = FindService<NumberDisplaySettings>())
        display_ = settings->For(this);
    numberColumns_.clear();
    std::vector<TableColumn> shown{{"Durum", -5195, 150}};
    for (int index = 0; index < columns.size(); ++index) {
        const ImportColumn& column = columns[index];
        numberColumns_.push_back(TableColumn(column.name, column.caption, column.kind).As(CellType::Number));
        // Text cells, which can hold what the column refuses until the user corrects it.
        shown.push_back(TableColumn(column.name, column.caption).As(CellType::Text).Editable());
        // A column left out is hidden, not dropped, so grid column c still shows columns_[c - 1].
        shown.back().ColVisible = included[index];
        if (column.type == CellType::Number || column.type == CellType::Integer)
            shown.back().Aligned(Qt::AlignRight);
        if (column.field) {
            column.field->InculededField = included[index];
        } else {
            QJsonObject entry = extras[column.extra].toObject();
            entry["IncludedField"] = included[index];
            extras[column.extra] = entry;
        }
    }
    for (TableColumn& column : shown)
        column.Sortable = column.Filterable = column.Customizable = false;
    extraColumns_ = {{"Controls", extras}};
    ClearRecords();
    SetColumns(std::move(shown));
    rows_.clear();
    // A new layout numbers its rows from 1 again, so marks kept from the last import would fall on
    // the new rows.
    failed_.clear();
}

// In a number column "1.500" is stored as 1500 and the cell gets the converted text. "12.5" is
// refused: the row object keeps its former value, the cell shows the text as it came, and failed_
// gains the column. The status is not touched, so Check has to follow.
void ImportPreview::Put(int column, int record, const Variant& value)
{
    const ImportColumn& target = columns_[column];
    TBaseExcel& row = *rows_[record];
    QString text = value.AsString();
    try {
        const Variant converted = target.Convert(value);
        target.Store(row, converted);
        text =
            converted.GetType() == Variant::Type::Decimal ? FormatTrimmed(converted.AsDecimal()) : converted.AsString();
        failed_[row.ListIndex].remove(column);
    } catch (const Exception&) {
        failed_[row.ListIndex] += column;
    }
    SetValueAt(kFirstDataColumn + column, record, text);
}

// The window validates a row only when none of its cells failed; the return to dsInitial before
// that clears an earlier refusal.
void ImportPreview::Check(int record)
{
    TBaseExcel& row = *rows_[record];
    const QSet<int> failed = failed_.value(row.ListIndex);
    if (failed.isEmpty()) {
        row.SetStatus(dsInitial);
        target_->DataImportValidation(row);
    } else if (const int column = *failed.begin();
               failed.size() == 1 && ValueAt(kFirstDataColumn + column, record).IsEmpty()) {
        // A single failed cell that is empty is named: index 2 gives the caption of columns_[2].
        // Several failed cells, or one with text in it, get the general message.
        row.SetStatus(dsFail, QString(columns_[column].caption + ":" + msg::BosGecilemez.Text()));
    } else {
        row.SetStatus(dsFail, msg::HataliHucre);
    }
    ShowStatus(record);
}

void ImportPreview::AddRow(const QList<Variant>& values, bool needsAll, int sheetRow)
{
    rows_.push_back(layout_->NewRow());
    // Has to stand before the first Put, since Store writes the value of an extra column into its
    // entry here.
    rows_.back()->ExJSon = extraColumns_;
    rows_.back()->SheetRow = sheetRow;
    const int record = AppendRecord();
    for (int column = 0; column < columns_.size(); ++column) {
        Put(column, record, values.value(column));
        // Comes after Put, which would take the mark away again. A value missing at the end of the
        // list counts as empty.
        if (needsAll && !columns_[column].optional && values.value(column).IsEmpty())
            failed_[rows_.back()->ListIndex] += column;
    }
    Check(record);
}

void ImportPreview::PasteRows(const QString& text)
{
    QStringList lines = text.split(QRegularExpression("\r\n|\r|\n"));
    // A break at the end of the text leaves an empty last part, which is no row; an empty text
    // therefore adds none.
    if (lines.back().isEmpty())
        lines.pop_back();
    const TableUpdate update(*this);
    const RowChecks checks(*target_);
    for (const QString& line : lines) {
        // Cells beyond the last column are dropped, and columns without a cell stay empty.
        const QStringList cells = line.split(u'\t');
        QList<Variant> values(columns_.size());
        // By position, hidden columns included; but what cannot be seen is not imported, nor can it fail.
        for (int column = 0; column < std::min(cells.size(), values.size()); ++column) {
            if (ColumnAt(kFirstDataColumn + column).ColVisible)
                values[column] = cells[column];
        }
        AddRow(values);
    }
    // AddRow raises no event itself, so listeners are told once for the whole paste.
    OnRowsChanged();
}

void ImportPreview::DeleteCurrentRow()
{
    const int record = CurrentRecord();
    if (record < 0)
        return;
    // An edit still open must not end up in the row that moves up into this place.
    CancelEdit();
    RemoveRecord(record);
    // failed_ needs no shifting, because it goes by ListIndex, which a layout does not give out
    // twice.
    rows_.erase(rows_.begin() + record);
    OnRowsChanged();
}

void ImportPreview::WriteCurrentCell(const QString& text)
{
    if (text.isEmpty() || CurrentRecord() < 0 || !CanEditCell(CurrentColumn(), CurrentRecord()))
        return;
    CancelEdit();
    // A code chosen from a list is no amount, count or date: such a cell keeps what it held, and its row its state.
    const ImportColumn& column = columns_[CurrentColumn() - kFirstDataColumn];
    try {
        // A trial whose result is dropped: a refusal leaves by the throw below before EditCell has
        // changed anything.
        column.Convert(text);
    } catch (const EConvertError&) {
        const Message refusal = column.type == CellType::Date      ? msg::TarihDegil
                                : column.type == CellType::Integer ? msg::TamSayiDegil
                                                                   : msg::SayiDegil;
        throw EConvertError(refusal.Format(text));
    }
    EditCell(CurrentColumn(), CurrentRecord(), text);
}

ImportRows& ImportPreview::ReturnList()
{
    return rows_;
}

// Rows in dsImportFail do not count here, though FirstRefused finds them.
bool ImportPreview::AnyError() const
{
    return std::ranges::any_of(rows_, [](const auto& row) { return row->Status() == dsFail; });
}

int ImportPreview::FirstRefused() const
{
    const auto refused = std::ranges::find_if(
        rows_, [](const auto& row) { return row->Status() == dsFail || row->Status() == dsImportFail; });
    return refused == rows_.end() ? -1 : int(refused - rows_.begin());
}

// The cell does not follow the status by itself, so this has to come after SetStatus. simplified()
// folds line breaks into spaces.
void ImportPreview::ShowStatus(int record)
{
    const TBaseExcel& row = *rows_[record];
    SetValueAt(kStatusColumn, record,
               row.StatusMessage.isEmpty() ? TBaseExcel::GetDurumMessage(row.Status()).Text()
                                           : row.StatusMessage.simplified());
}

// Imported rows keep their status, so CanImport passes them over in a further run. Ignored rows
// are taken up again, and the marks in failed_ stay.
void ImportPreview::ResetRowStatuses()
{
    const TableUpdate update(*this);
    for (int record = 0; record < int(rows_.size()); ++record) {
        if (rows_[record]->Status() != dsImportSuccess) {
            rows_[record]->SetStatus(dsInitial);
            ShowStatus(record);
        }
    }
}

void ImportPreview::ShowNumber(int column, int record, QString& text) const
{
    const int index = column - kFirstDataColumn;
    if (index < 0 || index >= columns_.size() || columns_[index].type != CellType::Number ||
        columns_[index].kind == ndstNone || record < 0 || record >= int(rows_.size()))
        return;
    // What the column refused shows as it came, to be corrected.
    if (failed_.value(rows_[record]->ListIndex).contains(index))
        return;
    if (const std::optional<Decimal> number = ParseNumber(text))
        text = CellFormat(numberColumns_[size_t(index)], CellType::Number, display_).Text(*number);
}

// The status colours only column 0, and a failed cell is marked on its own: failed index 2 marks
// grid columns 0 and 3, while a refusal by the window's validation marks column 0 alone.
void ImportPreview::Colour(int column, int record, CellStyle& style) const
{
    if (record < 0 || record >= int(rows_.size()))
        return;
    const TBaseExcel& row = *rows_[record];
    if (column != kStatusColumn) {
        if (failed_.value(row.ListIndex).contains(column - kFirstDataColumn))
            style = kFailed;
        return;
    }
    switch (row.Status()) {
    case dsFail:
    case dsImportFail: style = kFailed; break;
    case dsSuccess:
    case dsImportSuccess: style = kDone; break;
    case dsImporting: style = kImporting; break;
    case dsIgnore: style = kIgnored; break;
    case dsInitial: break;
    }
}

} // namespace tavelmor
