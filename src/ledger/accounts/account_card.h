#pragma once

#include "ledger/accounts/account_approval.h"
#include "ledger/accounts/account_balance_panel.h"
#include "ledger/accounts/account_user_fields.h"
#include "ui/controls/controls.h"
#include "ui/forms/branch_selector.h"
#include "ui/forms/data_import.h"
#include "ui/forms/kov_form.h"
#include "ui/grid/query_grid.h"

namespace tavelmor {

struct TMuplanExcelData;

/// Keeps the chart of accounts. It is always ready for a new account; leaving the code brings up a known one, or gives
/// a new one its kind and its defaults.
class TTavHesapForm : public TFormChild, public DataImportTarget {
public:
    explicit TTavHesapForm(const ProgramContext& context);

    /// Shows the account, as if the user had typed its code.
    void SetCode(const QString& code);

    void DataImportWizardShow(const QString& fileName) override;
    void DataImportAttriubteChange(TKovFieldProperties& column) override;
    void DataImportValidation(TBaseExcel& row) override;
    void BeforeDataImportProgress(ImportRows& rows, const TOnImportProgressDone& done,
                                  TDataImportPolicyFlags policy) override;
    void DataImportProgress(ImportRows& rows, const TOnImportProgressDone& done) override;

protected:
    void FormCreate() override;
    void DoFormReady() override;

private:
    // Building the window
    TXQuery& AddAccountQuery();
    TKovrelGrid2& AddList();
    LayoutItem MainPage();
    LayoutItem CurrencyPage();
    LayoutItem ExtrasPage();
    LayoutItem ExtraField(int number, bool numeric);
    void SetUpList();
    void SetUpMenus();
    void ConnectEvents();

    // The code
    QString Code() const;
    QString Level() const;
    void HESAP_KODUExit();
    void MoveOnFromCode(Control& next);
    void RefuseCode();
    void StartAccount(const QString& code, const QString& typed);
    void CopyCurrencySettings(const QString& mainAccount);
    void TakeHighestCodeWithPrefix();

    // The other fields
    void agmExit();
    void HS_ADIExit();
    void HS_GRKODExit();
    void DOVIZ_TIPIExit();
    void EnfFHesKodExit();
    /// A check asks the database; what is only shown may be the name read last, while rows are imported.
    enum class Reading { Shown, Checked };
    std::optional<QString> GroupName(Reading reading = Reading::Shown) const;
    void ShowAccount();
    void ShowPage();
    void RefreshDependentFields();
    void Offer(Control& control, bool possible, const char* field, const QString& otherwise);

    // Saving and deleting
    void Save();
    void Muplan_inqAfterInsert();
    void Muplan_inqBeforePost();
    void CheckCode();
    void CheckKindChange();
    void OfferMissingGroup();
    void CheckInflationAccount();
    void Muplan_inqBeforeDelete();
    void AfterWrite();

    // Importing
    void CheckImportedChoices(TMuplanExcelData& row) const;
    void CheckImportedOwner(TMuplanExcelData& row) const;
    void ImportAccount(const TMuplanExcelData& row);

    TXQuery& Muplan_inq = AddAccountQuery();
    TDataSource& muplan_ds = AddDataSource("muplan_ds", Muplan_inq);
    AccountApproval approval_{Muplan_inq};
    /// The code of the account that is being added, once its defaults are in.
    QString OldKod;
    /// The new row is for a code that was typed, so the focus does not go back there.
    bool startingAccount_ = false;
    /// While rows are imported: the names of the groups last read, by code. A row shows its group's name several
    /// times, and reads it once, when it is saved.
    mutable std::optional<QHash<QString, std::optional<QString>>> groupNames_;

    TPageControl& HesapPageControl = Add<TPageControl>("HesapPageControl");
    TTabSheet& tsHesap = Add<TTabSheet>("tsHesap", "Hesap Bilgileri");
    TTabSheet& tsDoviz = Add<TTabSheet>("tsDoviz", "Döviz Bilgileri");
    TTabSheet& tsEkBilgi = Add<TTabSheet>("tsEkBilgi", "Ek Bilgiler");
    TTabSheet& tsToplamlar = Add<TTabSheet>("tsToplamlar", "Hesap Toplamları");

    TLabel& lbl = Add<TLabel>("lbl");
    TDBNEdit& HESAP_KODU = Add<TDBNEdit>("HESAP_KODU", muplan_ds, {.Width = 24});
    TRadioGroup& agm = Add<TRadioGroup>("agm", muplan_ds, {.Items = {510, 511, 512}, .Values = {"A", "G", "M"}});
    TDBNEdit& HS_ADI = Add<TDBNEdit>("HS_ADI", muplan_ds);
    TDBNEdit& HS_YD_ADI = Add<TDBNEdit>("HS_YD_ADI", muplan_ds);
    TDBNEdit& HS_GRKOD = Add<TDBNEdit>("HS_GRKOD", muplan_ds, {.Width = 8});
    TKovEdit& GrupIsmi = Add<TKovEdit>("GrupIsmi", {.ReadOnly = true});
    TKovComboBox& HS_BLKZ = Add<TKovComboBox>("HS_BLKZ", muplan_ds);
    TDBNEdit& OLCU_BIRIM = Add<TDBNEdit>("OLCU_BIRIM", muplan_ds, {.Width = 8});
    TRadioGroup& CALIS_TIP = Add<TRadioGroup>("CALIS_TIP", muplan_ds, {.Items = {514, 515}, .Values = {"B", "A"}});
    TRadioGroup& Calis_Bag = Add<TRadioGroup>("Calis_Bag", muplan_ds, {});
    TKovDbCheckBox& chkEnvanterDefterindeRaporlansin =
        Add<TKovDbCheckBox>("chkEnvanterDefterindeRaporlansin", muplan_ds, "Envanter Defterinde Raporlansın",
                            DBCheckBoxOptions{.DataField = "ENVANTERDEFTER_DAHIL"});
    TSubeIsletme& SubeIsl = Add<TSubeIsletme>("SubeIsl");
    TShadowEdit& golge_text = Add<TShadowEdit>("golge_text");
    TKovrelGrid2& list_ = AddList();

    TKovDbCheckBox& yedek5 = Add<TKovDbCheckBox>("yedek5", muplan_ds, "Düzeltilecek Hesap");
    TKovDbCheckBox& yedek6 = Add<TKovDbCheckBox>("yedek6", muplan_ds, "Parasal Hesap");
    TDBNEdit& DOVIZ_TIPI = Add<TDBNEdit>("DOVIZ_TIPI", muplan_ds, {.Width = 5});
    TKovEdit& DovizIsmi = Add<TKovEdit>("DovizIsmi", {.Width = 24, .ReadOnly = true});
    TRadioGroup& HESAPLAMATURU =
        Add<TRadioGroup>("HESAPLAMATURU", muplan_ds, {.Items = {517, 617, 618}, .Values = {"K", "O", "V"}});
    TDBNEdit& EnfFHesKod = Add<TDBNEdit>("EnfFHesKod", muplan_ds, {.DataField = "ENF_FARK_HESKOD", .Width = 24});
    TRehberBtn& EnfFHesKodRhb;
    TShadowEdit& golge_text2 = Add<TShadowEdit>("golge_text2");

    AccountUserFields& EkSahalar = Add<AccountUserFields>("EkSahalar", muplan_ds);
    TShadowEdit& edtGolgeEk = Add<TShadowEdit>("edtGolgeEk");
    AccountBalancePanel& Toplamlar = Add<AccountBalancePanel>("Toplamlar");
};

} // namespace tavelmor
