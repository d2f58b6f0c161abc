#pragma once

// The window of the provisional tax declaration, versions 23 and 24, made from its version's descriptor: the tax
// base with the deductions, the tax with the firms and the gross earnings by activity, the four blocks of who gives,
// prepares and sends it, and the annexes. The tax base and the tax follow every input that is left and every change
// of a grid that feeds them; the firms of the firm table are offered by the grids and the balance sheet's selector.

#include "declarations/framework/declaration_form.h"
#include "declarations/framework/grids/grid_excel_target.h"

#include <map>
#include <vector>

namespace tavelmor {

class LayoutItem;
class TableView;
class TKovBeyannameGridButtons;

struct DeclarationExcelGrid;

/// The grids that take rows from a sheet, with the fields of their rows in the order in which they are written.
const std::vector<DeclarationExcelGrid>& GeciciVergiExcelGrids();

class TFrmBeyannameGeciciVergi : public TFrmBeyannameBase, public DeclarationExcelTarget {
public:
    TFrmBeyannameGeciciVergi(const ProgramContext& context, TBeyannameBaseData data,
                             const VersionDescriptor& descriptor);
    ~TFrmBeyannameGeciciVergi() override;

    void CalculateMatrahBildirimi();
    void CalculateVergiBildirimi();
    /// Offers the firms of the firm table again; a firm still listed stays chosen.
    void RefreshFirmaLists();

    /// The rows of a grid from a sheet, appended to those it holds.

protected:
    std::unique_ptr<IBeyannameEngine> CreateEngine() override;
    void SetupFamilyControls() override;
    void ClearForm() override;
    void AfterClear() override;
    std::unique_ptr<TBeyannameXmlHazirla> CreateXmlHazirla() override;

private:
    void MakeFields();
    void MakePages();
    /// A grid with its buttons and totals in a group under the grid's caption, or in one without a caption.
    LayoutItem Section(const GridRow& grid, bool titled = true);
    LayoutItem FieldItem(const FieldRow& field);
    LayoutItem Fields(const QString& page, const QString& section, const QStringList& only = {});
    /// The derived cells of a row: profit and loss of a self-employment or business-account row, and version 24's
    /// exemption of a right, half its profit.
    void RowRule(const QString& grid, int column, int record);
    /// Version 24's totals of that grid that no column's sum says: the expenses by kind, and a service table's
    /// total and profit.
    void Version24Totals(const QString& grid);
    /// Version 24's profit of the service table of that grid, its total less its costs, never below 0.
    void VudKar(const QString& grid);
    /// The totals of a statement, from what its rows now hold, or with the amount being typed into one of them; a
    /// total is not entered.
    void StatementTotals(const QString& grid, int typedRow = -1, const QString& typed = {});
    bool statementTotals_ = false;
};

} // namespace tavelmor
