#pragma once

// The pages of the parameters window that have rules of their own. Each `Check` runs before its row is written, and
// refuses by taking the user to what is wrong.

#include "core/db/query.h"
#include "core/db/spare_columns.h"
#include "ui/controls/controls.h"

#include <array>

namespace tavelmor {

/// An account edit with its lookup, after a label that leads to the account's card.
struct AccountField {
    AccountField(ComponentOwner& owner, TDataSource& source, const QString& name, const Caption& caption,
                 const QString& field = {});

    LayoutItem Item(const LayoutItem& after = {}) const;
    void SetEnabled(bool enabled);

    TKovLabel& label;
    TDBNEdit& edit;
    TRehberBtn& lookup;
};

/// How many levels an account code has, and how long each is: the branch's row of PARAM.
class LevelSettingsPage : public TFrame {
public:
    explicit LevelSettingsPage(TDataSource& source);

    void Check();

private:
    static constexpr int kMostLevels = 10;

    bool CountIsValid() const;
    void ShowSeviye();
    int SeviyeToplam() const;
    void Hs_SevExit();
    void LevelExit(int index);

    TDataSet& row_;
    TKovDbCheckBox& hes_sev_sab;
    TDBNEdit& Hs_Sev;
    std::array<TDBNEdit*, kMostLevels> levels_{};
    TLabel& Bicim = Add<TLabel>("Bicim", " ");
    int count_ = 0;
};

/// The valuations that are kept beside the statutory one, and the accounts and rates that they need.
class CurrencySettingsPage : public TFrame {
public:
    explicit CurrencySettingsPage(TDataSource& source);

    void Check();

private:
    bool KindIsOneOf(QStringView kinds) const;
    void EnableForKind();
    void ResetWhatKindLacks();
    void ResetRates();
    void CheckConsolidatedMethod();
    void CheckRates();
    bool DaysOfYearAreValid() const;
    bool RateCurrencyExists() const;

    TDataSource& source_;
    TDataSet& row_ = *source_.DataSet();
    TRadioGroup& dovizli_tavelmor = Add<TRadioGroup>("dovizli_tavelmor", source_,
                                                     {.Caption = "Dövizli Tavelmor Tipi",
                                                      .Items = {1282, 1283, 1284, 2407, 1519, 1520, 3264},
                                                      .Values = {"T", "I", "F", "U", "E", "B", "A"},
                                                      .Columns = 4});
    TRadioGroup& TopYontem = Add<TRadioGroup>("TopYontem", source_,
                                              {.Caption = 1523,
                                               .Items = {1519, 1283, 1520, 1521},
                                               .Values = {"E", "I", "B", "H"},
                                               .DataField = spare::tavaprm::KonsolideYontem});
    TRadioGroup& EnfKZ = Add<TRadioGroup>(
        "EnfKZ", source_,
        {.Items = {1471, 1472}, .Values = {"P", "N"}, .DataField = spare::tavaprm::EnflasyonFarkKaynagi});
    AccountField monetaryGain_{*this, source_, "Cevrim_Gelir", "Parasal Kar Hesabı"};
    AccountField monetaryLoss_{*this, source_, "Cevrim_Gider", "Parasal Zarar Hesabı"};
    AccountField adjustmentDebit_{*this, source_, "EnfDuzHesBorc", "Enf. Düz. Hesap Borç", "ENF_DUZ_HESKOD_BORC"};
    AccountField adjustmentCredit_{*this, source_, "EnfDuzHesAlacak", "Enf.Düz. Hesap Alacak", "ENF_DUZ_HESKOD_ALACAK"};
    TRadioGroup& OranTip =
        Add<TRadioGroup>("OranTip", source_, {.Items = {1503, 1504}, .Values = {"A", "Y"}, .DataField = "AYLIKYILLIK"});
    TDBNEdit& YilGun = Add<TDBNEdit>("YilGun", source_, {.DataField = "YILGUNSAY", .MaxLength = 3, .Width = 5});
    TKovLabel& OranDovTip_L = Add<TKovLabel>("OranDovTip_L", "Oran Döviz Tipi");
    TDBNEdit& OranDovTip = Add<TDBNEdit>("OranDovTip", source_, {.Width = 5});
    TRehberBtn& OranDovTipRhb;
    TDBNEdit& MinGun = Add<TDBNEdit>("MinGun", source_, {.Width = 5});
};

/// Where a voucher's small rounding difference is booked.
class RoundingSettingsPage : public TFrame {
public:
    explicit RoundingSettingsPage(TDataSource& source);

    void Check();

private:
    void EnableForMethod();
    void YuvarlamaMaskeleriKontrol();

    TDataSource& source_;
    TRadioGroup& yuvyontem = Add<TRadioGroup>("yuvyontem", source_,
                                              {.Caption = "Fiş Bazında Yuvarlama Farkını İşleme Yöntemi",
                                               .Items = {1862, 1863},
                                               .Values = {"0", "1"},
                                               .Columns = 1});
    TGroupBox& gbHesap = Add<TGroupBox>("gbHesap", "Yuvarlama Farkının Yazılacağı Hesap Kodu");
    AccountField debit_{*this, source_, "yuvhesapkodu", "Borç"};
    AccountField credit_{*this, source_, "ayuvhesapkodu", "Alacak"};
    TGroupBox& gbMaske = Add<TGroupBox>("gbMaske", "Yuvarlama Farkının Yazılacağı Hesap Kodları veya Maskeleri");
    std::vector<AccountField> masks_;
    TDBNumber& MaxYuvTut = Add<TDBNumber>("MaxYuvTut", source_, {.NDSType = ndstTutar});
};

} // namespace tavelmor
