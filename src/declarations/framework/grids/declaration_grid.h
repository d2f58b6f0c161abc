#pragma once

// A declaration's annex table, built from its version's grid row: the framework gives every column its type, mask,
// buttons, hint, lookup, check and computed rule from the column's row, so that a version's grids are tables and not
// handlers.

#include "declarations/framework/version_descriptor.h"
#include "platform/event.h"
#include "platform/number_display.h"
#include "platform/variant.h"

#include <functional>
#include <map>
#include <optional>

namespace tavelmor {

class CellParameters;
class TableView;
class TBynRehber;

/// What a declaration grid asks of its window.
struct GridServices {
    /// The lookup table of that name; null when there is none.
    std::function<const TBynRehber*(const QString& name)> Rehber;
    /// Lets the user pick a code of the named table under the caption; empty when the user cancelled.
    std::function<QString(const QString& name, const Caption& caption)> PickFromRehber;
    CellParameters* Parameters = nullptr;
    /// The values of the window's choice box of that name, and their texts; empty for none.
    std::function<std::pair<QStringList, QStringList>(const QString& name)> ChoiceBox;
    /// The entry that the choice box of that name has selected, -1 for none, and its change: the box keeps the last
    /// choice, and offers it again for a cell that holds none of its values.
    std::function<int(const QString& name)> ChoiceBoxIndex;
    std::function<void(const QString& name, int index)> SetChoiceBoxIndex;
};

/// The behaviour of one declaration grid over its view. The view is the window's, and must outlive this.
///
/// A column's kind gives its cells' type: text, an integer, an amount or rate (`Decimal`, with the decimals of its
/// kind of number), a date, a check, or a choice among the codes of its lookup table. A column with a lookup shows
/// a code's name, offers the table and refuses a code the table lacks with message 3200; one with parameter kinds
/// has a button that defines its cell's parameter ("P") and one that fetches its value ("V"), whose hint is the
/// parameter's description. A computed column is worked out whenever one of its inputs changes, whether typed,
/// fetched or written by code, and every change tells the sums of the columns that have a target.
class DeclarationGrid {
public:
    DeclarationGrid(TableView& view, GridRow row, GridServices services);
    ~DeclarationGrid();
    DeclarationGrid(const DeclarationGrid&) = delete;
    DeclarationGrid& operator=(const DeclarationGrid&) = delete;

    TableView& View() const;
    const GridRow& Row() const;
    /// The grid's name, under which its cells' parameters are kept.
    const QString& Name() const;
    /// By the column's name; raises for an unknown one.
    int ColumnIndex(const QString& name) const;

    /// -1 when no record is focused.
    int GetFocusedRecordIndex() const;

    // The cell buttons, on the focused record.

    /// The lookup or the date picker of the column.
    void PickCellValue(int column);
    void DefineCellParameter(int column);
    /// Writes the value that the cell's parameter computes; a cell without a definition stays as it is.
    void FetchCellParameterValue(int column, int record);
    /// Writes a parameter's value text by the column's type: a number or date that cannot be read gives 0 or the
    /// empty date, a code that a choice column does not list empties the cell.
    void WriteParameterValue(int record, int column, const QString& text);
    /// Fetches the parameter value of every cell that has a value button, row by row, where the row takes the cell.
    void PressRowValueButtons();

    /// The check of a lookup column: none for an empty value or a code the table holds, else message 3200.
    std::optional<Caption> RehberGetDisplayText(const QString& rehber, const Variant& value) const;

    /// Gives every record that value in the column.
    void SutunaDegerAta(int column, const Variant& value);
    /// Asks for the value for the column last clicked: the command of the grid's menu that fills a column.
    void SutunaDegerAtaClick();

    /// Appends empty records up to that count.
    void EnsureRowCount(int rows);
    /// The grid's count of `GridDefaultRowCounts`, when it has one.
    void ApplyDefaultRowCounts(const std::map<QString, int>& counts);
    void ClearGridRows();
    bool HasFixedRows() const;
    /// Empties the grid and writes its fixed rows again.
    void FillFixedRows();

    /// Works out every computed cell of the record, in the order of the columns, as if each input had just been
    /// written: for rows that code writes inside a `RecordChangeHold`, such as an import's, whose rules then run once
    /// per record and the sums once when the hold ends.
    void ComputeRecord(int record);
    /// Writes the cells in their order, with the outcome of writing each alone: a computed cell is worked out once,
    /// when one of its inputs is written after it or it is not written itself; one that is written keeps its value
    /// unless an input follows. For a record that code fills inside a `RecordChangeHold`, so that each rule runs at
    /// most once. With `refuseUnknownCodes` a code that a lookup column's table lacks raises message 3200, as when
    /// typed, after the cells before it are written.
    void WriteRecord(int record, const std::vector<std::pair<int, Variant>>& cells, bool refuseUnknownCodes = false);
    /// Tells the sum of every column that has a target, then `OnTotals`; during a `SumsHold`, once it ends.
    void RecalculateSums();
    /// During a `SumsHold`: tells the sums now if a change waits for them, as before a step that reads the window's
    /// totals.
    void SettleSums();

    /// While one lives, each changed record is worked out as ever, but the sums and the window's totals, which read
    /// every record, are told once, when the last hold ends, and only if something changed: a fill of hundreds of
    /// cells would otherwise sum the grid again after each.
    class SumsHold {
    public:
        explicit SumsHold(DeclarationGrid& grid);
        ~SumsHold();
        SumsHold(const SumsHold&) = delete;
        SumsHold& operator=(const SumsHold&) = delete;

    private:
        DeclarationGrid& grid_;
    };
    /// The target control's name and its column's sum of values above 0, after any change of the grid.
    Event<QString, Decimal> OnSum;
    /// After the sums: the place for the totals that the window derives from them.
    Event<> OnTotals;
    /// A rule of a whole row that no computed column says, such as a base worked out by the row's code: the column
    /// changed and the record, after the record's computed cells and before the sums; -1 for a record that code has
    /// written whole (`WriteRecord`, `ComputeRecord`). What the handler writes into the record starts no second run.
    Event<int, int> OnRowRule;

private:
    void MakeColumns();
    void RecordChanged(int column, int record);
    void RunRowRule(int column, int record);
    /// Works out the cell from its inputs. `inputEmptied`: an input of the row was just emptied, so that a cell its
    /// inputs no longer give is emptied rather than left with what they gave before.
    void Compute(int column, int record, bool inputEmptied = false);
    const TBynRehber* RehberOf(const QString& name) const;
    /// The values and texts of the window's choice box.
    std::pair<QStringList, QStringList> ChoiceBoxOf(const QString& name) const;
    const ColumnRow& ColumnOf(int column) const;

    TableView& view_;
    GridRow row_;
    GridServices services_;
    /// The decimals of the window's program, which amount and rate columns take.
    NumberDisplay display_;
    int clickedColumn_ = -1;
    bool inRowRule_ = false;
    int sumsHolds_ = 0;
    bool sumsPending_ = false;
};

} // namespace tavelmor
