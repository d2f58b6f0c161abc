#pragma once

// The window of the tourism contribution declaration, version 3: the activities that owe the contribution with their
// vud sales and rent, those that owe it at the reduced rate, the reduced-rate businesses with their certificates,
// and the tax notice. A row's rate follows its activity's text and its contribution the row's amounts; the section
// totals, the general totals and the notice follow every change. Every grid also takes a spreadsheet's rows.

#include "declarations/framework/declaration_engine.h"
#include "declarations/framework/declaration_form.h"
#include "declarations/framework/grids/grid_excel_target.h"

namespace tavelmor {

class DeclarationGrid;
class TKovComboBox;

/// The tourism contribution uses the shared lists only.
class TTurizmBeyannamesiEngine : public TBeyannameBaseEngine {
public:
    using TBeyannameBaseEngine::TBeyannameBaseEngine;
};

/// The grids' rows from a spreadsheet: each grid's fields in the order in which a row's cells are written.
const std::vector<DeclarationExcelGrid>& TurizmExcelGrids();

class TFrmBeyannameTurizm : public TFrmBeyannameBase, public DeclarationExcelTarget {
public:
    TFrmBeyannameTurizm(const ProgramContext& context, TBeyannameBaseData data, const VersionDescriptor& descriptor);
    ~TFrmBeyannameTurizm() override;

    TKovComboBox& cbTurPayTabFaa_1;
    TKovComboBox& cbIndTurPayTab_1;
    TKovComboBox& cbIndIslBil_1;

protected:
    std::unique_ptr<IBeyannameEngine> CreateEngine() override;
    void SetupFamilyControls() override;
    void ClearForm() override;
    void AfterClear() override;
    std::unique_ptr<TBeyannameXmlHazirla> CreateXmlHazirla() override;
    /// An activity given by its place from 1 in its list becomes its text.
    void PrepareExcelRow(const DeclarationExcelGrid& entry, DeclarationExcelRow& row) override;
    void AfterExcelRows(const DeclarationExcelGrid& entry) override;

public:
    /// A row whose activity is none of its list's is refused before anything is imported.
    void DataImportValidation(TBaseExcel& row) override;

private:
    void MakePages();
    /// The rate and contribution of a row of either activity table; `column` is the one changed, -1 for a record
    /// written whole.
    void FaaliyetSatiri(DeclarationGrid& grid, int column, int record);
    void CalculateGeneralTotals();
    /// The businesses' activities are the reduced table's, each once, in the order of their first row.
    void FillIndIslBilFaaliyetList();
};

} // namespace tavelmor
