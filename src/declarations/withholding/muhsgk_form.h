#pragma once

// The window of the withholding and premium-service declaration, on which every version builds: its pages, the
// sections of its grids with their row buttons and totals, and its fields, all made from the version's descriptor;
// the arithmetic of its pages (muhsgk_amounts.h) after every change of a grid or an entered amount; the lists of
// workplaces that three grids of the annexes offer another; and the grids' imports from the payroll package and
// from spreadsheets.

#include "declarations/framework/declaration_form.h"
#include "declarations/framework/register/payroll_link.h"
#include "ui/forms/data_import.h"

#include <span>

namespace tavelmor {

class LayoutItem;
class TableView;
class TKovBeyannameGridButtons;
class DeclarationGrid;
struct GridRow;

struct DeclarationExcelGrid;
/// The grids that take rows from a spreadsheet, with the fields of their rows (muhsgk_excel.cpp).
const std::vector<DeclarationExcelGrid>& MuhSgkExcelGrids();

class TFrmBeyannameMuhSgk : public TFrmBeyannameBase, public DataImportTarget {
public:
    TFrmBeyannameMuhSgk(const ProgramContext& context, TBeyannameBaseData data, const VersionDescriptor& descriptor);
    ~TFrmBeyannameMuhSgk() override;

    /// The identity checks, then at least one row of "Vergi Bildirimi" and a branch number.
    bool ValidateFormData() override;
    /// Works out every total of the pages again and shows it: those of "Vergiye Tabi İşlemler", the summary of
    /// "Vergi Bildirimi" and the share of foreign revenue of the article 33 annex.
    void TutarlariHesapla();
    /// Rebuilds the workplace choices of the 6550, 4691 and free-zone annexes from their workplace grids, and empties
    /// a worker's choice that names a workplace no longer there.
    void ProjeListesiniYenile();
    void BolgeProjeListesiniYenile();
    void SerbestBolgeListesiniYenile();
    /// The rows of "Vergi Bildirimi" (six, or the second variant's two), the months' minimum-wage and other workers,
    /// and the deductions at 0.
    void VergiBildirimiSatirlariniOlustur();
    /// Puts each named row of "Vergi Bildirimi" back in its place, as the checks and the file read a row's meaning
    /// from where it stands: a row deleted comes back empty, and a sheet's row under a row's name fills that row
    /// while it has no figures of its own.
    void VergiBildirimiSatirlariniYerlestir();
    /// The names of those rows, in their order.
    std::span<const Message> VergiBildirimiSatirAdlari() const;

    // From the payroll package's tables (muhsgk_payroll.cpp), each after its grid's value button when the focused
    // row's first cell has no parameter of its own.
    void BordrodanVergiyeTabiIslemler();
    void BordrodanSgkBildirimleri();
    /// The R&D annex: its workplaces for "cxgrdtblvwGVSK", else its employees.
    void KovrelBordrodanGetir(const QString& grid);

    // The grids from a spreadsheet (muhsgk_excel.cpp): the wizard of the grid whose Excel button was pressed, and
    // the rows of the grid whose layout made them.
    void ShowGridExcelImport(const QString& grid, const QString& fileName = {});
    /// The layout of the grid's rows in a sheet, which its wizard reads.
    std::shared_ptr<ImportLayout> ExcelLayout(const QString& grid);
    void DataImportValidation(TBaseExcel& row) override;
    void DataImportProgress(ImportRows& rows, const TOnImportProgressDone& done) override;

    TPageControl& pgcEkler;
    TPageControl& pgcSerbestBolgeler;
    TKovComboBox& cbclG4KBgv46IsrilgePjedu;
    TKovComboBox& cbclGVTTSBSeesolVehsNo;
    TKovComboBox& cbclBKBIkaun50linPjedu;

protected:
    /// From version 20 every column of the technology-zone and R&D employees' grids takes one width after each resize.
    void resizeEvent(QResizeEvent* event) override;
    std::unique_ptr<IBeyannameEngine> CreateEngine() override;
    void SetupFamilyControls() override;
    void ClearForm() override;
    void AfterClear() override;
    /// The version's file, with its rules (muhsgk_xml_writer.h); a version whose descriptor holds no rows of the
    /// file has none yet, and says so rather than write a file without its body.
    std::unique_ptr<TBeyannameXmlHazirla> CreateXmlHazirla() override;

private:
    void MakeFields();
    void MakePages();
    LayoutItem Section(const GridRow& grid);
    LayoutItem FieldItem(const FieldRow& field);
    LayoutItems FieldsOf(const QString& page, const QString& section);
    /// Rebuilds a choice box from the rows of `source` that fill `columns`, each text the first column's code as
    /// `list` shows it (or as it stands, without a list), "-" and the second's; then empties the cells of `target`'s
    /// column that name no text of the box, but for one that names a workplace as the first column's own edition of the
    /// list shows it, which takes the workplace's text of the box.
    void ChoiceListRebuild(TKovComboBox& box, const QString& source, const QStringList& columns, const QString& list,
                           const QString& target, const QString& column);
    /// Whether a cell parameter stands for the focused row's first cell of the grid, which then wins over the payroll.
    bool HasFirstCellParameter(const QString& grid);
    /// Where the payroll's tables are and their login; none, once the user has been told, without a link.
    std::optional<TPaketBaglantiBilgileri> BordroVeritabani();

    QString TeknolojiTerkinSutunu() const;

    bool calculating_ = false;
};

} // namespace tavelmor
