#pragma once

// The window of the recovery-contribution declaration, for versions 7 to 9: the plastic bags sold, the products
// placed on the market after production at home or import, the previous year's deposit records, the products on
// which nothing is collected, the offset, and the results (A) to (E). A product's line takes its unit's rate from the
// version's list and its amount from the rate and the quantity, whenever either changes; the totals, the product
// categories and the results follow every change. Every grid also takes a spreadsheet's rows.

#include "declarations/framework/declaration_form.h"
#include "declarations/framework/grids/grid_excel_target.h"

namespace tavelmor {

class DeclarationGrid;
struct FieldRow;
class TKovComboBox;

/// The grids' rows from a spreadsheet: each grid's fields in the order in which a row's cells are written.
const std::vector<DeclarationExcelGrid>& PosetExcelGrids();

class TFrmBeyannamePoset : public TFrmBeyannameBase, public DeclarationExcelTarget {
public:
    TFrmBeyannamePoset(const ProgramContext& context, TBeyannameBaseData data, const VersionDescriptor& descriptor);
    ~TFrmBeyannamePoset() override;

    TKovComboBox& cbPlaPos_1;
    TKovComboBox& cbPlaPos_5;
    TKovComboBox& cbGekTahEdiUruDayanak;

protected:
    std::unique_ptr<IBeyannameEngine> CreateEngine() override;
    void SetupFamilyControls() override;
    void ClearForm() override;
    void AfterClear() override;
    std::unique_ptr<TBeyannameXmlHazirla> CreateXmlHazirla() override;
    /// Once the draft is read, its lines are worked out again: the bags at the rate of the declaration's year, as a
    /// draft copied into the next year needs, the products at the rates of the version's list.
    void FormShow() override;
    /// A product's code becomes three digits ("5" is "005"), and an item of a hidden list given by its place from 1
    /// becomes its text.
    void PrepareExcelRow(const DeclarationExcelGrid& entry, DeclarationExcelRow& row) override;

public:
    /// A row whose country, month or basis is none of its list's items, or whose supplier's identity is not digits
    /// of eleven at most, is refused before anything is imported.
    void DataImportValidation(TBaseExcel& row) override;

private:
    void MakePages();
    /// A line of the results: a bold label, then the figure.
    LayoutItem ResultLine(const FieldRow& field);
    /// The rule of a product's line: its unit's rate when the product changes, its amount when the product or the
    /// quantity does. `column` is the one changed, -1 for a record written whole.
    void UrunSatiri(DeclarationGrid& grid, int column, int record);
    /// Whether the version stops the row's rule: a basis that is none of the list's items.
    bool KuralDurur(DeclarationGrid& grid, int record);
    /// A product line's unit rate (with `birimTutar`) and amount from its product and quantity; without its
    /// quantity a line owes nothing, unless it stands as its draft was saved (`kaydedildigiGibi`).
    void UrunTutari(DeclarationGrid& grid, int record, bool birimTutar, bool kaydedildigiGibi = false);
    void PosetSatiri(int column, int record);
    /// Each bag's amount at the rate of the declaration's year, where that rate is known, and each product line's
    /// unit rate and amount from the version's list.
    void SatirlariYenile();
    void RefreshSonucHesaplari();
    void MahsupToplami();
};

} // namespace tavelmor
