#pragma once

// The window of the monthly VAT return, on which every version builds: its pages, the sections of its grids with
// their row buttons and totals, and its fields, all made from the version's descriptor; the arithmetic of its pages
// (kdv1_amounts.h) after every change of a grid or an entered amount.

#include "declarations/framework/declaration_form.h"
#include "declarations/vat1/kdv1_amounts.h"
#include "declarations/vat1/withholding_invoices.h"
#include "ui/forms/data_import.h"

#include <map>
#include <memory>

namespace tavelmor {

class LayoutItem;
class TableView;
class TKovBeyannameGridButtons;

class TFrmBeyannameKDV1 : public TFrmBeyannameBase, public DataImportTarget {
public:
    TFrmBeyannameKDV1(const ProgramContext& context, TBeyannameBaseData data, const VersionDescriptor& descriptor);
    ~TFrmBeyannameKDV1() override;

    /// The amounts of the pages as the window shows them, with the sums of the grids that no field shows.
    Kdv1Tutarlar Tutarlar() const;
    /// Works out every computed amount again and shows it.
    void TutarlariHesapla();
    /// The total of the deductions, which the result accounts take; a later version may take another.
    virtual Decimal GetIndirimlerToplami() const;

    /// Empties the partial-withholding annex and lists in it the period's sales invoices that carry a withholding,
    /// once the user agrees; the value button of a grid without a parameter. Nothing changes when the invoice
    /// parameters do not define the withholding or a read fails.
    void KismiTevkifatFaturalariniGetir();

    // The grids from a spreadsheet (kdv1_excel_import.h): the wizard of the grid whose Excel button was pressed, and
    // the rows of the grid whose layout made them.
    void ShowGridExcelImport(const QString& grid, const QString& fileName = {});
    void DataImportValidation(TBaseExcel& row) override;
    void DataImportProgress(ImportRows& rows, const TOnImportProgressDone& done) override;

    TPageControl& pgcEkler;

protected:
    std::unique_ptr<IBeyannameEngine> CreateEngine() override;
    void SetupFamilyControls() override;
    void ClearForm() override;
    /// The worked-out amounts show 0 again, and follow what the grids still hold.
    void AfterClear() override;
    /// The worked-out amounts follow the rows by this version's rules, whichever version's window saved them.
    void AfterLoad() override;
    /// The family's writer, under the version's code.
    std::unique_ptr<TBeyannameXmlHazirla> CreateXmlHazirla() override;
    /// For a version that is sent (44 on), the return's own body for the gateway.
    std::unique_ptr<TBeyannameJsonHazirla> CreateJsonHazirla() override;

private:
    void MakeFields();
    /// Every total and worked-out amount from what the edits and grids hold.
    void HepsiniHesapla();
    void MakePages();
    LayoutItem Section(const GridRow& grid);
    /// A field with its caption and buttons, and what shares its line.
    LayoutItem FieldItem(const FieldRow& field);
    void TurkHavaKuvvetleriSatiriEkle();
    /// The base and tax of a special-base row, from its code, after a change of one of its cells.
    void OzelMatrahSatiriniHesapla(int column, int record);
    /// Splits a fetched phone number of the second edit of a pair into its area code and number.
    void TelefonuAyir(const QString& number);

    /// The sales invoices of the partial-withholding annex, for the fill and the annex's button.
    WithholdingInvoiceAnnex& invoices_;
    /// The grids' sums that no field shows, by their column.
    std::map<QString, Decimal> sums_;
    bool calculating_ = false;
};

} // namespace tavelmor
