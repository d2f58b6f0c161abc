#pragma once

// The window of the withholding VAT return, versions 15 and 16, made from its version's descriptor: the sellers from
// whom VAT was withheld with their totals by kind of payment, the tax note's three tables with the return's totals,
// the preparer of the return, and the two annexes. Each row's tax follows from its base, rate and share; every total
// follows every change. The sellers also come from the period's purchase invoices that carry a withholding, and every
// grid's rows from a spreadsheet.

#include "declarations/framework/declaration_form.h"
#include "declarations/framework/grids/grid_excel_target.h"
#include "declarations/vat1/withholding_invoices.h"

#include <map>
#include <vector>

namespace tavelmor {

class LayoutItem;
class TableView;
class TKovBeyannameGridButtons;

struct DeclarationExcelGrid;

/// The grids that take rows from a sheet, with the fields of their rows in the order in which they are written.
const std::vector<DeclarationExcelGrid>& Kdv2ExcelGrids();

class TFrmBeyannameKDV2 : public TFrmBeyannameBase, public DeclarationExcelTarget {
public:
    TFrmBeyannameKDV2(const ProgramContext& context, TBeyannameBaseData data, const VersionDescriptor& descriptor);
    ~TFrmBeyannameKDV2() override;

    /// Works out every total of the window again: the sellers' by kind of payment, the tax note's, the annex's.
    void RefreshFiedsAfterChanges();
    /// Replaces the sellers with the period's purchase invoices of the branch that carry a withholding, once the user
    /// agrees; says why when the invoice parameters do not define the withholding. The value button of the sellers'
    /// grid when it has no parameter.
    void KesintileriFaturalardanGetir();

protected:
    std::unique_ptr<IBeyannameEngine> CreateEngine() override;
    void SetupFamilyControls() override;
    void ClearForm() override;
    void AfterClear() override;
    std::unique_ptr<TBeyannameXmlHazirla> CreateXmlHazirla() override;
    /// Version 16 sends the body of its annexes; version 15 is filed as its file alone.
    std::unique_ptr<TBeyannameJsonHazirla> CreateJsonHazirla() override;
    /// Version 16's sellers take their columns' width again whenever the window is resized.
    void resizeEvent(QResizeEvent* event) override;

private:
    void MakeFields();
    void MakePages();
    LayoutItem Section(const GridRow& grid);
    LayoutItem FieldItem(const FieldRow& field);
    int ColumnPosition(const QString& grid, const QString& column) const;
    void SetTotal(const char* control, Decimal amount);
    Decimal Shown(const char* control) const;

    bool refreshing_ = false;
    /// The purchase invoices of the sellers' grid, for the fill and the grid's button.
    WithholdingInvoiceAnnex& invoices_;
};

} // namespace tavelmor
