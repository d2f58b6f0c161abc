#pragma once

// The dialog for picking rows from a list. See docs/guide/grids.md.

#include "core/db/params.h"
#include "platform/table/table_column.h"

#include <QStringList>

#include <functional>
#include <vector>

namespace tavelmor {

class Control;
class TBasisKovForm;

/// A value that the user is asked for before the rows are read. Left empty, it lets all through.
struct TGridFilter {
    QString FieldName;
    tavelmor::Caption Caption;
    /// Gives the edit a lookup button.
    std::function<void(Control& edit)> OnRehberCall = {};
    QString FilterValue = {};
};

struct TGridRow {
    QString name;
    QString value;
};

struct TKovGridBoxParams {
    QString GetKeyFields() const;
    /// The first value of each chosen row: without `ReturnRow`, the return field's.
    QStringList ResultValues() const;

    TBasisKovForm* AOwner = nullptr;
    tavelmor::Caption Caption = {};
    /// Without a statement the rows are those of `ListSource`, a value for each column.
    QString SQL = {};
    Params SQLParams = {};
    std::vector<TableColumn> Columns = {};
    std::vector<std::vector<Variant>> ListSource = {};
    /// A column for each field of the statement. A field called "#1558,255" is titled with that message.
    bool AutoCreateColumns = false;
    std::vector<TGridFilter> Filters = {};

    /// Rows are chosen by ticking; otherwise the current row is the choice.
    bool SelectionField = false;
    QString ReturnField = {};
    /// Every column of a chosen row comes back.
    bool ReturnRow = false;
    QString KeyFields = {};
    /// -1 for no limit.
    int MaxAllowedSelection = -1;
    bool NotCloseWithoutSelection = false;
    /// The return field's values in the rows that start ticked.
    QStringList PreSelectedList = {};
    bool SelectionFieldDefaultValueForAll = false;
    /// Only rows that have this value in this column can be ticked.
    QString SelectableInfoFieldName = {};
    QString SelectableInfoTrueValue = {};

    bool ShowButtons = true;
    /// In pixels; they come back as the user left them.
    int Width = 460;
    int Height = 500;
    bool FilterRow = false;
    bool DblClkOk = true;
    bool ApplyBestFit = true;
    bool ColumnAutoWidth = true;
    /// Shows the group-by box, and lets the user move the columns.
    bool GroupByBox = false;
    bool ColumnMoving = false;
    /// False: the grid has no menu.
    bool ShowDefaultPopUp = true;
    /// The menu holds only the box's own entries: sending to Excel, grouping and pasting choices.
    bool ShowOwnPopUp = false;
    int SelectionFieldWidth = 0;
    bool FilterSelectionField = false;
    /// A box that is not modal works on a copy of these parameters, and so returns nothing.
    bool ShowModal = true;
    /// -1 for the running program.
    int KovrelProgramNo = -1;
    /// The columns to group by, outermost first.
    QStringList GroupFields = {};
    /// Takes the place of the box's own export.
    std::function<void()> SentToExcel = {};
    /// These get the cell's field and the values of its row.
    std::function<void(const QString& field, const std::vector<TGridRow>& row, CellStyle& style)> DrawCell = {};
    std::function<void(const QString& field, const std::vector<TGridRow>& row)> CellClick = {};

    /// 1 after OK; -1 after any other close, and then nothing is chosen.
    int ReturnValue = 0;
    /// The chosen rows are added after those it holds.
    std::vector<std::vector<TGridRow>> ResultList = {};
};

/// False, after telling the user, when there is nothing to show.
bool ShowGridBox(TKovGridBoxParams& params);

} // namespace tavelmor
