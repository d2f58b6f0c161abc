#pragma once

// Version 1 of the sample declaration: a VAT page (transactions without withholding, other transactions, their tax
// totals and four summary amounts) and two annex pages (the partner firms with their profit-determination method, and
// a short income statement). Its file carries only the declaration's head; the pages reach storage through the draft.

#include "declarations/framework/declaration_form.h"
#include "ui/controls/memo.h"
#include "ui/excel/import_row.h"
#include "ui/forms/data_import.h"

namespace tavelmor {

class TableView;
class TKovBeyannameGridButtons;
class TKovBeyannameParamSaveGetButtons;

/// The table of version 1.
VersionDescriptor XXX_1();

/// A row of the income statement from a spreadsheet: its amount goes to the line of its position.
struct TGelirVergisiExcelData : TFormExcelData {
    QString FExAciklama;
    Decimal FExCariDonem;
    static ImportColumns Columns();
};

/// A partner firm from a spreadsheet, appended to those of the annex.
struct TMukOrtakFirmalariExcelData : TFormExcelData {
    QString FExVergiKimlikNo;
    QString FExUnvan;
    int FExKazancSekli = 0;
    Decimal FExPayOrani;
    static ImportColumns Columns();
};

/// The writer of version 1: the descriptor's rows, under the declaration's code as its name.
class TXXX_1BeyannamesiXmlHazirla : public TBeyannameXmlHazirla {
public:
    TXXX_1BeyannamesiXmlHazirla(TFrmBeyannameBase& form, const VersionDescriptor* descriptor);

protected:
    void CreateXmlDocument() override;
    void SetEncoding() override;
};

class TFrmBeyannameXXX_1 : public TFrmBeyannameBase, public DataImportTarget {
public:
    TFrmBeyannameXXX_1(const ProgramContext& context, TBeyannameBaseData data);
    ~TFrmBeyannameXXX_1() override;

    // The annexes from a spreadsheet (xxx_1_imports.cpp): the income statement's amounts by position, partner firms
    // appended.
    void DataImportValidation(TBaseExcel& row) override;
    void DataImportProgress(ImportRows& rows, const TOnImportProgressDone& done) override;

    // The page "Matrah".
    TTabSheet& tsMatrah;
    TGroupBox& grpBxTevUyglnmynIslmlr;
    TableView& cxgrdTevUyglnmynIslmlr;
    TKovEdit& txtTevUyglnmynIslmlrVergiTop;
    TGroupBox& grpbxDigerIslemler;
    TableView& cxgrdDigerIslemler;
    TKovEdit& txtDigIslVergiToplami;
    TPanel& pnlTutarlar;
    TKovEdit& txtToplamMatrah;
    TKovEdit& txtHesaplananKVD;
    TKovEdit& txtIndirimKDV;
    TKovEdit& txtToplamKDV;
    // The page "Ekler".
    TTabSheet& tsEkler;
    TPageControl& pgcEkler;
    TTabSheet& tsMukellefOrtaklik;
    TableView& cxgrdMukOrtakFirmalari;
    TTabSheet& tsGelirTablosu;
    TKovComboBox& cbMukVeOrtVergiKimlikNo;
    TableView& cxgrdGelirTablosu;
    TMemo& txtDipnot;
    // The buttons the version's rows give them.
    TKovBeyannameGridButtons& bgbTevUyglnmynIslmlr;
    TKovBeyannameGridButtons& bgbDigerIslemler;
    TKovBeyannameGridButtons& nbgbMukOrtakFirmalari;
    TKovBeyannameGridButtons& nbgbGelirTablosu;
    TKovBeyannameParamSaveGetButtons& nbpsbIndirimKDV;
    TKovBeyannameParamSaveGetButtons& nbpsbMukVeOrtVergiKimlikNo;
    TKovBeyannameParamSaveGetButtons& nbpsbDipnot;

protected:
    std::unique_ptr<IBeyannameEngine> CreateEngine() override;
    void SetupFamilyControls() override;
    void ClearForm() override;
    void AfterClear() override;
    std::unique_ptr<TBeyannameXmlHazirla> CreateXmlHazirla() override;

private:
    void CalculateTotals();
    void MukVeOrtVergiKimlikNoDoldur();
};

} // namespace tavelmor
