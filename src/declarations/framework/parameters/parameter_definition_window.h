#pragma once

#include "declarations/framework/parameters/field_parameter_engine.h"
#include "platform/table/table_view.h"
#include "platform/widgets/menu.h"
#include "platform/widgets/pages.h"
#include "ui/controls/controls.h"
#include "ui/controls/memo.h"
#include "ui/forms/kov_form.h"

namespace tavelmor {

/// The definition of one field parameter: its kind, its value, script, account lines or statement, a preview of what
/// it gives, and its deletion.
class TfrmYeniBeyannameParametreTanim : public TFormChild {
public:
    TfrmYeniBeyannameParametreTanim(const ProgramContext& context, Component& owner, QString beyannameNo,
                                    QString alanAdi, TPrmTanimDataType dataType, TBynTanimTipleri kinds);
    ~TfrmYeniBeyannameParametreTanim() override;

    /// The most recently opened one.
    static TfrmYeniBeyannameParametreTanim* Last();

    /// The definition as it is edited; its lines are those the grid shows.
    const TBynParamTanim& Tanim() const { return *tanim_; }
    /// The type names of the columns that an SQL parameter fills.
    const QStringList& GridColDataTypes() const { return gridColDataTypes_; }
    /// The kinds offered, in the order of the list.
    TBynTanimTipleri OfferedKinds() const;

    void btnkaydetClick();
    void btnOnizlemeClick();
    void btnSilClick();
    /// Puts a text into the definition: in place of the fixed value, else at the cursor of the script or statement.
    void InsertText(const QString& text);

    TKovComboBox& cmbTanimTipi = Add<TKovComboBox>("cmbTanimTipi", {.Width = 24});
    TKovEdit& txtAlanAdi = Add<TKovEdit>("txtAlanAdi", {.Width = 72, .ReadOnly = true});
    TKovSpeedButton& rhbrAlanAdi = Add<TKovSpeedButton>("rhbrAlanAdi", Caption(), nbtnRehber);
    TKovEdit& txtAciklama = Add<TKovEdit>("txtAciklama", {.MaxLength = 255, .Width = 72});
    TPageControl& pgc1 = Add<TPageControl>("pgc1");
    TTabSheet& tsSabitDeger = Add<TTabSheet>("tsSabitDeger");
    TTabSheet& tsScript = Add<TTabSheet>("tsScript");
    TTabSheet& tsHesapKodu = Add<TTabSheet>("tsHesapKodu");
    TTabSheet& tsSql = Add<TTabSheet>("tsSql");
    TKovEdit& txtSabitDeger = Add<TKovEdit>("txtSabitDeger", {.MaxLength = 4000, .Width = 40});
    /// Scripts and statements are edited as the script editor edits them: letters of one width, lines as written.
    TMemo& ZarvXScript = Add<TMemo>("ZarvXScript", TMemo::Options{.Code = true, .TabIndents = true});
    TKovEdit& txtHesapKoduDeger = Add<TKovEdit>("txtHesapKoduDeger", {.MaxLength = 35, .Width = 16});
    TKovEdit& txtHesapKoduDegerAciklama = Add<TKovEdit>("txtHesapKoduDegerAciklama", {.Width = 30, .ReadOnly = true});
    TKovComboBox& cmbDonem = Add<TKovComboBox>("cmbDonem", {.Width = 20});
    TKovComboBox& cmbBakiyeTip = Add<TKovComboBox>("cmbBakiyeTip", {.Width = 16});
    TShadowEdit& golgeText = Add<TShadowEdit>("golgeText");
    TKovSpeedButton& tbTumunuSec = Add<TKovSpeedButton>("tbTumunuSec", Caption(3201), nbtnSelectAll);
    TKovSpeedButton& tbTumunuKaldir = Add<TKovSpeedButton>("tbTumunuKaldir", Caption(3202), nbtnUnselectAll);
    TKovSpeedButton& tbSatirEkle = Add<TKovSpeedButton>("tbSatirEkle", Caption(3203), nbtnAdd);
    TKovSpeedButton& tbISecilenleriSil = Add<TKovSpeedButton>("tbISecilenleriSil", Caption(3204), nbtnDelete);
    TableView& cxGrdTblVwHesKod = Add<TableView>("cxGrdTblVwHesKod");
    TMemo& memoDeger = Add<TMemo>("memoDeger", TMemo::Options{.Code = true});
    TKovBitButton& btnOnizleme = Add<TKovBitButton>("btnOnizleme", Caption(3209));
    TKovBitButton& btnSil = Add<TKovBitButton>("btnSil", Caption(3212), nbtnDelete);
    TKovBitButton& btnkaydet = Add<TKovBitButton>("btnkaydet", Caption(3210), nbtnOk);
    TPopupMenu& pmScriptSql = Add<TPopupMenu>("pmScriptSql");

private:
    void FillKinds();
    void LoadDefinition();
    void ShowPage();
    TBynParamTanim FromControls() const;
    std::optional<TBynTanimTip> SelectedKind() const;
    void RefreshLines();
    void ClearLineEntry();
    void CommitLine();
    void LookUpAccountName();
    void PickFormField();
    void PickItem();
    void DoubleClickLine();

    TBynParamTanimEngine engine_;
    std::unique_ptr<TBynParamTanim> tanim_;
    Component* owner_;
    ComponentOwner* form_;
    TableView* ownerGrid_ = nullptr;
    bool isForGrid_ = false;
    QString bynNo_;
    QString alanAdi_;
    TPrmTanimDataType dataType_;
    TBynTanimTipleri enabledKinds_;
    QStringList gridColDataTypes_;
    bool refreshing_ = false;
};

} // namespace tavelmor
