/*
 * Lets the user define, preview, save and delete the parameter of one field, grid or grid cell.
 * The constructor works out what the parameter is for, offers only the kinds that fit, and loads a
 * stored definition over the defaults. The chosen kind selects the page, whose number is the
 * kind's own. Account lines live in the definition's list, and the grid is redrawn from it after
 * each change, so a record's index is also its line's index. Preview and save both build a copy
 * from the controls and validate it before use.
 */
#include "declarations/framework/parameters/parameter_definition_window.h"

#include "core/db/sql.h"
#include "core/session/session.h"
#include "declarations/framework/declaration_rights.h"
#include "declarations/framework/parameters/parameter_buttons.h"
#include "declarations/framework/parameters/parameter_definition_form.h"
#include "platform/errors.h"
#include "platform/message_box.h"
#include "platform/widgets/label.h"
#include "ui/controls/lookup_button.h"
#include "ui/forms/form_registry.h"
#include "ui/grid/cell_value_types.h"
#include "ui/grid/grid_box.h"

#include <QPointer>

namespace tavelmor {

namespace msg {
constexpr Message ParametreTanimi{3211};
constexpr Message TanimTipi{3205};
constexpr Message AlanAdi{1916};
constexpr Message Aciklama{541};
constexpr Message Deger{3206};
constexpr Message Donemi{3207};
constexpr Message BakiyeTipi{3208};
constexpr Message Secim{-6140};
constexpr Message HesapKodu{503};
constexpr Message HesapAdi{504};
constexpr Message HesapRehberi{488};
constexpr Message ScriptBaslangici{3186};
constexpr Message KayitYapildi{2035};
constexpr Message TanimKayitliDegil{3220};
constexpr Message HesapPlanindaYok{14111};
constexpr Message TanimSilinsinMi{3219};
constexpr Message FormSahasi{3173};
constexpr Message OnTanimliDegisken{3174};
constexpr Message KullaniciKodu{3224};
constexpr Message KullaniciGrupKodu{3238};
constexpr Message IsletmeKodu{1164};
constexpr Message SubeKodu{1113};
constexpr Message MevcutGridIsmi{3230};
constexpr Message GridKolonlari{3234};
constexpr Message SecenekListesi{3235};
constexpr Message SecenekDegeri{3236};
constexpr Message SecenekSirasi{3237};
constexpr Message SecenekAciklamasi{541};
constexpr Message FormSahalari{-7351};
constexpr Message SahaAdi{-7352};
constexpr Message SahaEtiketi{-7353};
constexpr Message SahaTuru{-7354};
constexpr Message SorguSonucu{-7355};
constexpr Message KolonNo{-7343};
constexpr Message KolonBasligi{-7344};
constexpr Message KolonTipi{-7345};
constexpr Message TipMetin{-4504};
constexpr Message TipTamSayi{-4568};
constexpr Message TipSayi{-1689};
constexpr Message TipTarih{-1676};
constexpr Message TipEvetHayir{-7350};
} // namespace msg

namespace {

// Set by each new window, so it names the latest one. A QPointer turns null when that window is
// destroyed, so Last returns null then and not a dangling pointer.
QPointer<TfrmYeniBeyannameParametreTanim> lastWindow;

/// The widths of the account lines' columns, in pixels; the name takes what is spare.
constexpr int kHesapKoduGenisligi = 140;
constexpr int kHesapAdiGenisligi = 260;
constexpr int kDonemGenisligi = 180;
constexpr int kBakiyeTipiGenisligi = 150;

// Controls whose value is one of a fixed list: they get the pick button, and account codes are not
// offered for them.
bool IsListControl(const Component* component)
{
    return dynamic_cast<const TKovComboBox*>(component) || dynamic_cast<const TRadioGroup*>(component);
}

/// Whether the kind fits what the parameter is for.
bool KindFits(TBynTanimTip kind, const Component* owner, bool forGrid)
{
    // A whole grid is filled by a script or by SQL rows, never by a single fixed or account value.
    // A grid cell counts as a single field: its owner is the grid, but forGrid is false, so
    // account codes remain possible. Scripts also need a session whose UrunNumarasi is 0.
    switch (kind) {
    case TBynTanimTip::atSabitDeger: return !forGrid;
    case TBynTanimTip::atScript: return Session().UrunNumarasi == 0;
    case TBynTanimTip::atHesapKodu:
        return !forGrid && !IsListControl(owner) && !dynamic_cast<const TKovCheckBox*>(owner);
    case TBynTanimTip::atSql: return true;
    }
    return false;
}

/// The message that names a column's value type for people.
Caption ValueTypeCaption(const QString& type)
{
    if (type == "String" || type == "WideString")
        return msg::TipMetin;
    if (type == "Integer" || type == "LargeInt" || type == "SmallInt" || type == "Word")
        return msg::TipTamSayi;
    if (type == "Float")
        return msg::TipSayi;
    if (type == "DateTime")
        return msg::TipTarih;
    if (type == "Boolean")
        return msg::TipEvetHayir;
    // A type not listed above is shown under its own name.
    return type;
}

QString ColumnValueType(const TableColumn& column)
{
    const QString name = NameOfValueType(column.ValueType);
    // A column without a named type is treated as text.
    return name.isEmpty() ? QString("String") : name;
}

/// The label of a control, where the form has one.
QString LabelOf(const ComponentOwner* form, const QString& name)
{
    // Labels are found by name: the label of "txtAd" has to be called "txtAd_L". Without a form or
    // such a label the result is empty, and callers show the plain name or nothing.
    const auto* label = form ? dynamic_cast<const TLabel*>(form->FindComponent(name + "_L")) : nullptr;
    return label ? label->GetCaption() : QString();
}

std::vector<CellChoice> ChoicesOf(Message (*text)(int), int count)
{
    std::vector<CellChoice> choices;
    // The choice's value is the enum's number, so a grid cell can hold the enum cast to int: a
    // count of 3 gives the values 0, 1 and 2.
    for (int i = 0; i < count; ++i)
        choices.push_back({i, text(i)});
    return choices;
}

Message DonemText(int i)
{
    return DonemMesaji(static_cast<TBynDonem>(i));
}

Message BakiyeText(int i)
{
    return BakiyeTipMesaji(static_cast<TBynBakiyeTip>(i));
}

} // namespace

void OpenParameterDefinition(Component& owner, const QString& beyannameNo, const QString& alanAdi,
                             TPrmTanimDataType dataType, const TBynTanimTipleri& kinds)
{
    ProgramContext context;
    // Null when the form found is not of this type; the window itself still gets the component and
    // works out its form from that.
    context.owner = dynamic_cast<TBasisKovForm*>(DeclarationFormOf(owner));
    OpenWindow<TfrmYeniBeyannameParametreTanim>(context, owner, beyannameNo, alanAdi, dataType, kinds);
}

// The order of the steps matters: the target is classified first, because the offered kinds depend
// on it, and the combo boxes are filled before a stored definition selects in them. The owner is
// kept as a plain pointer and is used by the pick button later, so it has to outlive the window.
TfrmYeniBeyannameParametreTanim::TfrmYeniBeyannameParametreTanim(const ProgramContext& context, Component& owner,
                                                                 QString beyannameNo, QString alanAdi,
                                                                 TPrmTanimDataType dataType, TBynTanimTipleri kinds)
    : TFormChild(context),
      tanim_(std::make_unique<TBynParamTanim>(DeclarationFormOf(owner))),
      owner_(&owner),
      form_(DeclarationFormOf(owner)),
      bynNo_(std::move(beyannameNo)),
      alanAdi_(std::move(alanAdi)),
      dataType_(dataType),
      enabledKinds_(std::move(kinds))
{
    lastWindow = this;
    // A grid's own parameter fills the whole grid; a cell's is named by the grid, its row and its column.
    ownerGrid_ = dynamic_cast<TableView*>(&owner);
    // For a grid named "grdA", the field name "grdA" means the whole grid, and another name means
    // one of its cells. For a cell ownerGrid_ is emptied again, so it is set exactly when
    // isForGrid_ is true.
    isForGrid_ = ownerGrid_ && alanAdi_ == owner.Name();
    if (!isForGrid_)
        ownerGrid_ = nullptr;
    if (isForGrid_) {
        // Only editable columns count, in grid order, because FillGridFromRows puts the result
        // columns into just those. The validation receives these types to hold against the
        // definition.
        for (const TableColumn& column : ownerGrid_->Columns()) {
            if (column.CanEdit)
                gridColDataTypes_ << ColumnValueType(column);
        }
    } else {
        gridColDataTypes_ << ColumnTypeName(dataType_);
    }

    SetCaption(msg::ParametreTanimi);
    const LookupRequest accounts{.Table = "MUPLAN",
                                 .Columns = {{"HESAP_KODU", msg::HesapRehberi}, {"HS_ADI", msg::HesapAdi}},
                                 .Title = msg::HesapKodu};
    // The pages have to stand in the order of the TBynTanimTip numbers, since ShowPage uses the
    // kind's number as the page index. A new kind needs its page at the matching place.
    Form{
        Field{msg::TanimTipi, cmbTanimTipi},
        Field{msg::AlanAdi, txtAlanAdi, rhbrAlanAdi},
        Field{msg::Aciklama, txtAciklama},
        Tabs{pgc1, Page{tsSabitDeger, Above{msg::Deger, txtSabitDeger}, Stretch{}}, Page{tsScript, Grow{ZarvXScript}},
             Page{tsHesapKodu,
                  Row{Above{msg::Deger, txtHesapKoduDeger, LookupButton{txtHesapKoduDeger, accounts}},
                      Above{msg::HesapAdi, txtHesapKoduDegerAciklama}, Above{msg::Donemi, cmbDonem},
                      Above{msg::BakiyeTipi, cmbBakiyeTip}, golgeText},
                  Row{tbTumunuSec, tbTumunuKaldir, tbSatirEkle, tbISecilenleriSil, Stretch{}}, Grow{cxGrdTblVwHesKod}},
             Page{tsSql, Grow{memoDeger}}},
        Buttons{btnOnizleme, btnSil, btnkaydet},
    }
        .AttachTo(*this);
    // The kind's page shows without tabs, flush with the fields above it.
    pgc1.SetTabsVisible(false);
    for (int page = 0; page < pgc1.PageCount(); ++page) {
        if (QLayout* layout = pgc1.PageAt(page)->layout())
            layout->setContentsMargins({});
    }
    SetDesignedSize(96, 24);
    for (TKovSpeedButton* button : {&tbTumunuSec, &tbTumunuKaldir, &tbSatirEkle, &tbISecilenleriSil})
        button->SetShowCaption(true);

    // RefreshLines appends its values in this column order, and the tick handler relies on the
    // tick being column 0. Both have to change with it.
    cxGrdTblVwHesKod.SetColumns({
        TableColumn("SECIM", msg::Secim).Check().Editable(),
        TableColumn("HESAPKODU", msg::HesapKodu, kHesapKoduGenisligi),
        TableColumn("HESAPADI", msg::HesapAdi, kHesapAdiGenisligi),
        TableColumn("DONEM", msg::Donemi, kDonemGenisligi).Choices(ChoicesOf(DonemText, kDonemSayisi)),
        TableColumn("BAKIYETIPI", msg::BakiyeTipi, kBakiyeTipiGenisligi)
            .Choices(ChoicesOf(BakiyeText, kBakiyeTipSayisi)),
    });
    // The lines fill the grid's width, the account's name taking most of it.
    cxGrdTblVwHesKod.ColumnAutoWidth = true;
    cxGrdTblVwHesKod.SetMultiSelect(true);
    cxGrdTblVwHesKod.OnRecordChanged += [this](int column, int record) {
        // While RefreshLines rebuilds the grid, the changes come from the list itself and must not
        // be written back into it. Otherwise a tick set by the user goes into the line with the
        // same index.
        if (!refreshing_ && column == 0 && record >= 0 && record < tanim_->HesapKoduList.size())
            tanim_->HesapKoduList[record].Secim = cxGrdTblVwHesKod.IsChecked(0, record);
    };
    cxGrdTblVwHesKod.OnDblClick += [this] { DoubleClickLine(); };

    pmScriptSql.AddItems({
        {"mniFormSahasi", msg::FormSahasi, [this] { PickFormField(); }},
        {"mniOnTanimli",
         msg::OnTanimliDegisken,
         {},
         {},
         {},
         {{"mniKullaniciKodu", msg::KullaniciKodu, [this] { InsertText("$(KovrelKullanici)"); }},
          {"mniKullaniciGrupKodu", msg::KullaniciGrupKodu, [this] { InsertText("$(KovrelGrup)"); }},
          {"mniIsletmeKodu", msg::IsletmeKodu, [this] { InsertText("$(KovrelIsletme)"); }},
          {"mniSubeKodu", msg::SubeKodu, [this] { InsertText("$(KovrelSube)"); }}}},
        {"mniMevcutGridIsmi", msg::MevcutGridIsmi, [this] { InsertText(txtAlanAdi.Text()); }},
    });
    pmScriptSql.OnPopup += [this] {
        TAction& gridName = pmScriptSql.Item("mniMevcutGridIsmi");
        // The grid's name is offered just in the script of a whole grid; SQL and single fields do
        // not get the item.
        gridName.SetVisible(isForGrid_ && pgc1.ActivePage() == &tsScript);
        gridName.SetCaption(msg::MevcutGridIsmi.Format(txtAlanAdi.Text()));
    };
    ZarvXScript.SetPopupMenu(&pmScriptSql);
    memoDeger.SetPopupMenu(&pmScriptSql);

    cmbTanimTipi.OnChange += [this] { ShowPage(); };
    rhbrAlanAdi.OnClick += [this] { PickItem(); };
    txtHesapKoduDeger.OnExit += [this] { LookUpAccountName(); };
    // This field stands after the balance type, so tabbing out of the last entry box lands here
    // and adds the line without a button.
    golgeText.OnEnter += [this] { CommitLine(); };
    // Adds no line by itself: it empties the entry boxes and drops the picked row, so that the
    // next line typed is appended and does not replace one.
    tbSatirEkle.OnClick += [this] {
        RefreshLines();
        ClearLineEntry();
    };
    tbTumunuSec.OnClick += [this] {
        for (TBynParamTanimTra& line : tanim_->HesapKoduList)
            line.Secim = true;
        RefreshLines();
    };
    tbTumunuKaldir.OnClick += [this] {
        for (TBynParamTanimTra& line : tanim_->HesapKoduList)
            line.Secim = false;
        RefreshLines();
    };
    tbISecilenleriSil.OnClick += [this] {
        for (qsizetype i = tanim_->HesapKoduList.size() - 1; i >= 0; --i) {
            if (tanim_->HesapKoduList[i].Secim)
                tanim_->HesapKoduList.removeAt(i);
        }
        RefreshLines();
    };
    btnkaydet.OnClick += [this] { btnkaydetClick(); };
    btnOnizleme.OnClick += [this] { btnOnizlemeClick(); };
    btnSil.OnClick += [this] { btnSilClick(); };

    FillKinds();
    // Items are added in enum order, so the item index of both boxes is the enum's number;
    // CommitLine and DoubleClickLine rely on that.
    for (int i = 0; i < kDonemSayisi; ++i)
        cmbDonem.AddItem(DonemText(i), QString::number(i));
    for (int i = 0; i < kBakiyeTipSayisi; ++i)
        cmbBakiyeTip.AddItem(BakiyeText(i), QString::number(i));
    // With no fitting kind nothing is chosen, and preview and save then do nothing.
    cmbTanimTipi.SetItemIndex(cmbTanimTipi.Count() > 0 ? 0 : -1);
    cmbDonem.SetItemIndex(0);
    cmbBakiyeTip.SetItemIndex(0);

    const QString label = LabelOf(form_, alanAdi_);
    // Only for display: the definition is loaded and saved under alanAdi_, not under the label
    // shown here.
    txtAlanAdi.SetText(label.isEmpty() ? alanAdi_ : label);
    // PickItem has something to list only for a whole grid, a combo box or a radio group.
    rhbrAlanAdi.SetEnabled(isForGrid_ || IsListControl(owner_));
    ZarvXScript.SetText(msg::ScriptBaslangici.Text());
    // Comes after the defaults, so that a stored kind and script replace the first kind and the
    // starting script text. ShowPage follows to bring up the page of whichever kind is now chosen.
    LoadDefinition();
    ShowPage();
}

TfrmYeniBeyannameParametreTanim::~TfrmYeniBeyannameParametreTanim() = default;

TfrmYeniBeyannameParametreTanim* TfrmYeniBeyannameParametreTanim::Last()
{
    return lastWindow;
}

void TfrmYeniBeyannameParametreTanim::FillKinds()
{
    for (int i = 0; i < kTanimTipSayisi; ++i) {
        const auto kind = static_cast<TBynTanimTip>(i);
        // The kind's number is stored as the item's value because its place in the box can differ:
        // for a whole grid at most two kinds are left, at index 0 and 1. SelectedKind and
        // LoadDefinition therefore go by the value.
        if (KindFits(kind, owner_, isForGrid_) && enabledKinds_.contains(kind))
            cmbTanimTipi.AddItem(TanimTipMesaji(kind), QString::number(i));
    }
}

TBynTanimTipleri TfrmYeniBeyannameParametreTanim::OfferedKinds() const
{
    TBynTanimTipleri kinds;
    for (const QString& value : cmbTanimTipi.Values())
        kinds << static_cast<TBynTanimTip>(value.toInt());
    return kinds;
}

std::optional<TBynTanimTip> TfrmYeniBeyannameParametreTanim::SelectedKind() const
{
    const int index = cmbTanimTipi.ItemIndex();
    // Happens when no kind is offered, or when the stored definition is of a kind that is not.
    if (index < 0)
        return std::nullopt;
    return static_cast<TBynTanimTip>(cmbTanimTipi.Values().value(index).toInt());
}

void TfrmYeniBeyannameParametreTanim::LoadDefinition()
{
    std::unique_ptr<TBynParamTanim> stored = engine_.KayitGetir(form_, bynNo_, alanAdi_);
    if (stored) {
        // The whole stored object is taken over, with its key and account lines: btnSilClick looks
        // at the key, and FromControls copies the lines from here.
        tanim_ = std::move(stored);
        txtAciklama.SetText(tanim_->Aciklama);
        txtSabitDeger.SetText(tanim_->Deger);
        // A definition of a kind that is not offered here opens with none chosen.
        cmbTanimTipi.SetItemIndex(cmbTanimTipi.Values().indexOf(QString::number(int(tanim_->TanimTipi))));
        // Line breaks stored as "<br>" are turned back for editing, so "a<br>b" shows on two
        // lines. Data is copied first because replace changes the string it is called on.
        if (tanim_->TanimTipi == TBynTanimTip::atScript && !tanim_->Data.isEmpty())
            ZarvXScript.SetText(QString(tanim_->Data).replace("<br>", "\n"));
        if (tanim_->TanimTipi == TBynTanimTip::atSql)
            memoDeger.SetText(tanim_->Data);
    }
    // Needed without a stored definition too, so that the grid and the new, still unsaved list
    // start out alike.
    RefreshLines();
}

void TfrmYeniBeyannameParametreTanim::ShowPage()
{
    // Without a chosen kind the page shown stays as it is.
    if (const std::optional<TBynTanimTip> kind = SelectedKind())
        pgc1.SetActivePage(*pgc1.PageAt(static_cast<int>(*kind)));
}

// Starts from a copy of tanim_, which brings along the key and the account lines, and then lays
// the controls over it. Of the text pages only the chosen kind's is read: switching from a script
// to a fixed value sets Deger and leaves the loaded Data as it was. tanim_ itself is not changed,
// so a preview has no effect on what is being edited.
TBynParamTanim TfrmYeniBeyannameParametreTanim::FromControls() const
{
    TBynParamTanim tanim = *tanim_;
    tanim.Form = form_;
    if (const std::optional<TBynTanimTip> kind = SelectedKind())
        tanim.TanimTipi = *kind;
    tanim.BeyannameNo = bynNo_;
    tanim.AlanAdi = alanAdi_;
    tanim.Aciklama = txtAciklama.Text();
    if (tanim.TanimTipi == TBynTanimTip::atSabitDeger)
        tanim.Deger = txtSabitDeger.Text();
    else if (tanim.TanimTipi == TBynTanimTip::atScript)
        tanim.Data = ZarvXScript.Text();
    else if (tanim.TanimTipi == TBynTanimTip::atSql)
        tanim.Data = memoDeger.Text();
    return tanim;
}

void TfrmYeniBeyannameParametreTanim::btnkaydetClick()
{
    // A definition whose kind is not offered here needs one to be chosen.
    // A definition is part of its declaration, and every window of it runs what it says.
    if (!SelectedKind() || !BeyannameNoYetkisi(bynNo_, Access::Add))
        return;
    TBynParamTanim tanim = FromControls();
    // Saving runs only after the validation has passed; if either fails, the window stays open
    // with the entries as typed.
    if (!engine_.TanimValidation(tanim, isForGrid_, gridColDataTypes_, dataType_) || !engine_.Kaydet(tanim))
        return;
    *tanim_ = tanim;
    Tell(msg::KayitYapildi);
    Close(ModalResult::Ok);
}

void TfrmYeniBeyannameParametreTanim::btnOnizlemeClick()
{
    if (!SelectedKind())
        return;
    // The lines shown, unsaved ones too, and they stay in the grid.
    TBynParamTanim tanim = FromControls();
    if (!engine_.TanimValidation(tanim, isForGrid_, gridColDataTypes_, dataType_))
        return;
    // Has to come before DegerHesapSonucu is read below, because the computation fills those rows
    // in the local copy.
    const QString value = engine_.DegerHesapla(tanim);
    // A single value is enough for a message; only SQL for a whole grid has rows and columns to
    // show.
    if (!isForGrid_ || tanim.TanimTipi != TBynTanimTip::atSql) {
        Tell(value);
        return;
    }
    TKovGridBoxParams box{.AOwner = this, .Caption = msg::SorguSonucu};
    const DbRows& rows = tanim.DegerHesapSonucu;
    for (int i = 0; i < rows.Columns().Count(); ++i)
        box.Columns.push_back({QString("F%1").arg(i), rows.Columns()[i].Name});
    for (const DbRow& row : rows) {
        std::vector<Variant> values;
        for (int i = 0; i < rows.Columns().Count(); ++i)
            values.push_back(row[i]);
        box.ListSource.push_back(values);
    }
    // The result is there to be looked at: without buttons and without a double click that
    // accepts, nothing can be chosen.
    box.ShowButtons = false;
    box.DblClkOk = false;
    box.Width = 400;
    box.Height = 400;
    ShowGridBox(box);
}

void TfrmYeniBeyannameParametreTanim::btnSilClick()
{
    // A key below 1 marks a definition that was not loaded from the store, so there is nothing to
    // delete.
    if (tanim_->IncKeyNo < 1) {
        Tell(msg::TanimKayitliDegil);
        return;
    }
    // The right is checked first, so a user without it is not asked to confirm.
    if (!BeyannameNoYetkisi(bynNo_, Access::Add) || !Ask(msg::TanimSilinsinMi))
        return;
    // Works on the definition as loaded, not on what the controls now hold.
    engine_.Sil(*tanim_);
    Close(ModalResult::Ok);
}

void TfrmYeniBeyannameParametreTanim::InsertText(const QString& text)
{
    // A fixed value is replaced as a whole, since it holds one value; in a script or SQL the text
    // goes in at the cursor, over a selection if there is one.
    if (pgc1.ActivePage() == &tsSabitDeger)
        txtSabitDeger.SetText(text);
    else if (pgc1.ActivePage() == &tsScript)
        ZarvXScript.insertPlainText(text);
    else
        memoDeger.insertPlainText(text);
}

void TfrmYeniBeyannameParametreTanim::RefreshLines()
{
    // A picked row is the line that the next one typed replaces: the user's pick stays where the lines do, and the
    // grid's own return to its first row picks none, or a line typed after opening or deleting would take its place.
    const std::vector<int> picked = cxGrdTblVwHesKod.SelectedRecords();
    // Compares the old record count with the new list. Ticking all of three lines keeps 3 and 3,
    // so the picks return; deleting one gives 3 against 2, and since the indexes may now mean
    // other lines, none is restored.
    const bool sameLines = cxGrdTblVwHesKod.RecordCount() == tanim_->HesapKoduList.size();
    refreshing_ = true;
    {
        // The inner block ends this update before the selection is touched, so picks are set on
        // the finished records.
        const TableUpdate update(cxGrdTblVwHesKod);
        cxGrdTblVwHesKod.ClearRecords();
        for (const TBynParamTanimTra& line : tanim_->HesapKoduList)
            cxGrdTblVwHesKod.AppendRecord({line.Secim, line.HesapKodu, line.HesapAdi, static_cast<int>(line.Donem),
                                           static_cast<int>(line.BakiyeTipi)});
    }
    cxGrdTblVwHesKod.ClearSelection();
    if (sameLines) {
        for (const int record : picked)
            cxGrdTblVwHesKod.SelectRecord(record);
    }
    refreshing_ = false;
}

void TfrmYeniBeyannameParametreTanim::ClearLineEntry()
{
    txtHesapKoduDeger.SetText({});
    txtHesapKoduDegerAciklama.SetText({});
    cmbDonem.SetItemIndex(0);
    cmbBakiyeTip.SetItemIndex(0);
    // Dropping the selection makes CommitLine append the next line; a row left selected would be
    // replaced by it.
    cxGrdTblVwHesKod.ClearSelection();
}

void TfrmYeniBeyannameParametreTanim::CommitLine()
{
    const QString code = txtHesapKoduDeger.Text().trimmed();
    // A line without a code would sum nothing.
    if (code.isEmpty())
        return;
    const std::vector<int> selected = cxGrdTblVwHesKod.SelectedRecords();
    const int record = selected.empty() ? -1 : selected.front();
    // A replaced line starts as a copy of itself, so whatever the entry boxes do not cover is
    // kept.
    TBynParamTanimTra line =
        record >= 0 && record < tanim_->HesapKoduList.size() ? tanim_->HesapKoduList[record] : TBynParamTanimTra{};
    line.Secim = true;
    line.HesapKodu = code;
    line.HesapAdi = txtHesapKoduDegerAciklama.Text();
    // A box without a choice reports a negative index, which is raised to 0, the first entry,
    // before the cast to the enum.
    line.Donem = static_cast<TBynDonem>(std::max(0, cmbDonem.ItemIndex()));
    line.BakiyeTipi = static_cast<TBynBakiyeTip>(std::max(0, cmbBakiyeTip.ItemIndex()));
    if (record >= 0 && record < tanim_->HesapKoduList.size())
        tanim_->HesapKoduList[record] = line;
    else
        tanim_->HesapKoduList.append(line);
    RefreshLines();
    // Also needed after a replacement: the line count is unchanged then, so RefreshLines has
    // restored the pick, and the next line would overwrite the same one.
    ClearLineEntry();
    // The keyboard waits for the next line where it is typed, not on the field that only adds one.
    txtHesapKoduDeger.SetFocus();
}

void TfrmYeniBeyannameParametreTanim::LookUpAccountName()
{
    // Emptied first, so the name of an earlier code does not stay beside a new or unknown one.
    txtHesapKoduDegerAciklama.SetText({});
    const QString code = txtHesapKoduDeger.Text().trimmed();
    if (code.isEmpty())
        return;
    const DbRow row =
        code.endsWith('%')
            ? SelectRow("SELECT HS_ADI FROM MUPLAN WHERE HESAP_KODU LIKE :kod ORDER BY HESAP_KODU", {{"kod", code}})
            : SelectRow("SELECT HS_ADI FROM MUPLAN WHERE HESAP_KODU = :kod", {{"kod", code}});
    if (row) {
        txtHesapKoduDegerAciklama.SetText(row["HS_ADI"].AsString());
        return;
    }
    // The code stays to be corrected, and the user is told why; emptied, it lets the focus go.
    Warn(msg::HesapPlanindaYok.Format(code));
    txtHesapKoduDeger.SetFocus();
    txtHesapKoduDeger.SelectAll();
}

// Brings only the period and balance type of a line back into the entry boxes; the code and name
// there stay as they are, so those settings can be used for another account.
void TfrmYeniBeyannameParametreTanim::DoubleClickLine()
{
    const int record = cxGrdTblVwHesKod.CurrentRecord();
    if (record < 0 || record >= tanim_->HesapKoduList.size())
        return;
    cmbBakiyeTip.SetItemIndex(static_cast<int>(tanim_->HesapKoduList[record].BakiyeTipi));
    cmbDonem.SetItemIndex(static_cast<int>(tanim_->HesapKoduList[record].Donem));
}

void TfrmYeniBeyannameParametreTanim::PickFormField()
{
    TKovGridBoxParams box{.AOwner = this,
                          .Caption = msg::FormSahalari,
                          .Columns = {{"F1", msg::SahaAdi, 100},
                                      {"F2", msg::SahaEtiketi, 150},
                                      {"F3", msg::SahaTuru, 100},
                                      TableColumn("SONUC", "SONUC").Hidden()},
                          .ReturnField = "SONUC",
                          .Width = 400,
                          .Height = 400};
    // A parameter without a form gets an empty list.
    for (Component* component : form_ ? form_->AllComponents() : std::vector<Component*>()) {
        QString kind;
        // Edits and memos are read by their text, combo boxes and radio groups by their index;
        // other components, check boxes among them, are not listed.
        if (dynamic_cast<TCustomEdit*>(component) || dynamic_cast<TMemo*>(component))
            kind = "Edit";
        else if (dynamic_cast<TKovComboBox*>(component))
            kind = "ComboBox";
        else if (dynamic_cast<TRadioGroup*>(component))
            kind = "RadioGroup";
        else
            continue;
        const QString name = component->Name();
        // The fourth value fills the hidden SONUC column and is what gets inserted: an edit
        // "txtAd" gives "#(txtAd.text)", a combo box "cmbTip" gives "#(cmbTip.ItemIndex)".
        box.ListSource.push_back(
            {name, LabelOf(form_, name), kind, "#(" + name + (kind == "Edit" ? ".text)" : ".ItemIndex)")});
    }
    // The box has to be accepted with a row chosen, otherwise the text is left alone.
    if (ShowGridBox(box) && !box.ResultValues().isEmpty())
        InsertText(box.ResultValues().last());
}

void TfrmYeniBeyannameParametreTanim::PickItem()
{
    // For a whole grid the list only informs: it shows the columns that a result can fill, and
    // nothing is inserted.
    if (isForGrid_) {
        TKovGridBoxParams box{
            .AOwner = this,
            .Caption = msg::GridKolonlari,
            .Columns = {{"F1", msg::KolonNo, 100}, {"F2", msg::KolonBasligi, 150}, {"F3", msg::KolonTipi, 100}},
            .ShowButtons = false,
            .Width = 400,
            .Height = 300};
        const std::vector<TableColumn>& columns = ownerGrid_->Columns();
        for (int i = 0; i < int(columns.size()); ++i) {
            if (columns[i].CanEdit)
                box.ListSource.push_back(
                    {i + 1, columns[i].Title.Text(), ValueTypeCaption(ColumnValueType(columns[i])).Text()});
        }
        ShowGridBox(box);
        return;
    }
    TKovGridBoxParams box{
        .AOwner = this, .Caption = msg::SecenekListesi, .ReturnField = "F1", .Width = 400, .Height = 300};
    if (const auto* combo = dynamic_cast<const TKovComboBox*>(owner_)) {
        box.Columns = {
            {"F1", msg::SecenekDegeri, 100}, {"F2", msg::SecenekAciklamasi, 150}, {"F3", msg::SecenekSirasi, 100}};
        box.MaxAllowedSelection = 1;
        const QStringList items = combo->Items();
        for (int i = 0; i < items.size(); ++i)
            box.ListSource.push_back({combo->Values().value(i, items[i]), items[i], i + 1});
    } else if (const auto* group = dynamic_cast<const TRadioGroup*>(owner_)) {
        box.Columns = {{"F1", msg::SecenekSirasi, 100}, {"F2", msg::SecenekDegeri, 100}};
        for (int i = 0; i < group->Items().size(); ++i)
            box.ListSource.push_back({i, group->Items()[i]});
    } else {
        return;
    }
    // F1 is the return field in both lists, so the combo box's value or the radio group's index is
    // inserted, not the description.
    if (ShowGridBox(box) && !box.ResultValues().isEmpty())
        InsertText(box.ResultValues().first());
}

} // namespace tavelmor
