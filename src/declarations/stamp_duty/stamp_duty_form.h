#pragma once

// The window of the stamp duty declaration: the common pages, and "Vergi Bildirimi" with the grid of the papers drawn
// up in the month, their kind picked from the engine's list and shown by its description, and the totals of the two
// amount columns under their columns. The duty of a paper is entered, not worked out. The grid's rows also come from
// a spreadsheet, appended to those it holds.

#include "declarations/framework/declaration_form.h"
#include "ui/excel/import_row.h"
#include "ui/forms/data_import.h"

namespace tavelmor {

class TableView;
class TKovBeyannameGridButtons;
class TKovLabel;

/// A paper from a spreadsheet, a column for each of the grid's, in the grid's order.
struct TVergiBildirimiExcelData : TFormExcelData {
    int ExSira = 0;
    QDate ExDuzenlemeTar;
    QString ExNo;
    QString ExTuruKodu;
    QString ExAciklama;
    Decimal ExIcerdigiBelliPara;
    Decimal ExDamgaVergisi;
    static ImportColumns Columns();
};

class TFrmBeyannameDamgaVergisi : public TFrmBeyannameBase, public DataImportTarget {
public:
    TFrmBeyannameDamgaVergisi(const ProgramContext& context, TBeyannameBaseData data,
                              const VersionDescriptor& descriptor);
    ~TFrmBeyannameDamgaVergisi() override;

    /// A row whose kind is no code of the list is refused before anything is written.
    void DataImportValidation(TBaseExcel& row) override;
    /// Appends the rows after those of the grid; their rules run once each, and the totals once at the end.
    void DataImportProgress(ImportRows& rows, const TOnImportProgressDone& done) override;

    TTabSheet& tsVergiBildirimi;
    TKovLabel& lblVergiBilGrid;
    TableView& cxgrdtblvwVergiBildirimi;
    TKovEdit& txtVerBilBelliParaToplami;
    TKovEdit& txtVerBilDamgaVergisiToplami;
    TKovBeyannameGridButtons& bgbVergiBildirimi;

protected:
    std::unique_ptr<IBeyannameEngine> CreateEngine() override;
    void SetupFamilyControls() override;
    void ClearForm() override;
    void AfterClear() override;
    std::unique_ptr<TBeyannameXmlHazirla> CreateXmlHazirla() override;
};

} // namespace tavelmor
