#pragma once

#include "platform/table/table_view.h"
#include "ui/excel/import_targets.h"

namespace tavelmor {

class DataImportTarget;

/// The rows of an import, as the user checks and corrects them. Record r shows row r; column 0 is its status.
class ImportPreview : public TableView {
public:
    ImportPreview();

    /// Drops the rows. Only the `included` columns show and reach the window.
    void Start(DataImportTarget& target, std::shared_ptr<ImportLayout> layout, const QList<ImportColumn>& columns,
               const QList<bool>& included, const QJsonObject& extraColumns);
    /// A value for each column. With `needsAll` an empty number fails a required column too. `sheetRow`: where the row
    /// stood on its sheet (`TBaseExcel::SheetRow`).
    void AddRow(const QList<Variant>& values, bool needsAll = false, int sheetRow = -1);
    /// A row for each line, whose cells are separated by tabs.
    void PasteRows(const QString& text);
    void DeleteCurrentRow();
    /// As if the user had typed it into the current cell.
    void WriteCurrentCell(const QString& text);

    ImportRows& ReturnList();
    bool AnyError() const;
    /// The first row that is refused as it stands or that the run refused; -1 when none is.
    int FirstRefused() const;
    void ShowStatus(int record);
    /// Makes every row that is not imported yet ready for a run.
    void ResetRowStatuses();

    /// Rows came, went or were corrected.
    Event<> OnRowsChanged;

private:
    void Put(int column, int record, const Variant& value);
    void Check(int record);
    void Colour(int column, int record, CellStyle& style) const;
    /// A number that the column takes shows as the grid shows one of its kind, however it is held for editing.
    void ShowNumber(int column, int record, QString& text) const;

    DataImportTarget* target_ = nullptr;
    std::shared_ptr<ImportLayout> layout_;
    QList<ImportColumn> columns_;
    /// The columns as they would show their numbers, and the user's decimals for them.
    std::vector<TableColumn> numberColumns_;
    NumberDisplay display_;
    QJsonObject extraColumns_;
    ImportRows rows_;
    /// By a row's running number, the columns whose cells failed.
    QHash<int, QSet<int>> failed_;
};

} // namespace tavelmor
