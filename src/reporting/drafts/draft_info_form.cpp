/*
 * Runs the two modal dialogs that edit a report draft in memory: one for its general data and,
 * opened from it or by itself, one for its date rules. The general dialog copies the draft into
 * its controls, attaches its handlers and writes the controls back on OK, while the list of
 * authorised groups or users waits in entries_ until then. The rules dialog works directly on the
 * draft's rules, so the general dialog takes a copy first and puts it back on cancel. What may be
 * edited depends on the caller's flags, the product line and the kind of authorisation chosen.
 */
#include "reporting/drafts/draft_info_form.h"

#include "core/db/spare_columns.h"
#include "core/db/sql.h"
#include "core/lib/lookup.h"
#include "core/lib/sql_text.h"
#include "core/lib/standard_lookups.h"
#include "core/lib/user_list.h"
#include "core/session/session.h"
#include "platform/table/list_source.h"
#include "platform/table/table_view.h"
#include "reporting/drafts/draft_dates.h"
#include "ui/controls/controls.h"
#include "ui/forms/kov_form.h"
#include "ui/grid/grid_box.h"

namespace tavelmor {
namespace {

namespace msg {
constexpr Message GrupRehberi{-2723};
constexpr Message YetkiliSecimi{-6346};
constexpr Message KullaniciNo{-531};
constexpr Message KullaniciIsmi{-1318};
constexpr Message AdiSoyadi{-1538};
constexpr Message GrupKodu{-244};
constexpr Message GrupIsmi{-1536};
constexpr Message EPosta{-1541};
constexpr Message Sube{-5096};
constexpr Message Sirket{-784};
constexpr Message Isyeri{-2741};
constexpr Message DinamikTarihler{-6803};
constexpr Message Alan{-6800};
constexpr Message TarihPolitikasi{-6801};
constexpr Message GunPolitikasi{-6802};
constexpr Message SabitDeger{-2126};
} // namespace msg

using enum TRaporTaslakYetkilendirmeTipi;

/// The programs whose drafts a module may offer as programs of its own.
bool MayBeOfferedInAModule(const TRaporTaslakBilgi& draft)
{
    constexpr std::pair<int, int> offered[] = {{14, 108}, {14, 125}, {203, 13}};
    return std::ranges::find(offered, std::pair(draft.ModulNo, draft.ProgramNo)) != std::end(offered);
}

// Gives no value for empty or non-numeric text, so that callers can tell it from the number 0: "
// 14 " gives 14, while "14a" and "" give none.
std::optional<int> ModuleNumber(const QString& text)
{
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    return ok ? std::optional(number) : std::nullopt;
}

// Shows the draft's rules in a grid, one row for each rule. An edited cell goes straight into the
// rule through its setters, and closing with Cancel undoes nothing here.
class TfrmKovrelRaporDinamikTarih : public TKovForm {
public:
    TfrmKovrelRaporDinamikTarih(const ProgramContext& context, TRaporTaslakBilgi& draft) : TKovForm(context)
    {
        SetCaption(msg::DinamikTarihler);
        SetDesignedSize(90, 12);
        // Must run before the rules are collected below, since it may create the list. Without an
        // open parameter window, a draft that has no rules shows an empty grid.
        if (TaslakOnSorguFormu)
            FillDateRules(*TaslakOnSorguFormu, draft);
        if (draft.DinamikTarih) {
            for (const auto& rule : draft.DinamikTarih->Items)
                rules_.push_back(rule.get());
        }
        Form{Grid, OkCancel(
                       "btnTamam", [this] { Close(ModalResult::Ok); }, "btnCancel")}
            .AttachTo(*this);
        std::vector<CellChoice> datePolicies;
        for (int policy = 0; policy < kDatePolicyCount; ++policy)
            datePolicies.push_back({policy, TRaporTaslakDinamikTarih::DatePolicyToString(TDatePolicy(policy))});
        using Rule = TRaporTaslakDinamikTarih*;
        // A choice carries the policy's number, which the setters cast back to the enumeration.
        // Through SetDatePolicy a new date policy also clears the day policy and the constant. A
        // constant of 0 appears as an empty cell.
        BindList(Grid, rules_,
                 {{[](const Rule& rule) { return Variant(rule->Description); }, {"cxColAlanAdi", msg::Alan}},
                  {[](const Rule& rule) { return Variant(int(rule->DatePolicy())); },
                   TableColumn("cxColTarihPolitikasi", msg::TarihPolitikasi, 180).Choices(datePolicies).Editable(),
                   [](Rule& rule, const Variant& value) { rule->SetDatePolicy(TDatePolicy(value.AsInteger())); }},
                  {[](const Rule& rule) { return Variant(int(rule->DayPolicy())); },
                   TableColumn("cxColGunPolitikasi", msg::GunPolitikasi, 120).Choices(AllDayPolicies()).Editable(),
                   [](Rule& rule, const Variant& value) { rule->SetDayPolicy(TDayPolicy(value.AsInteger())); }},
                  {[](const Rule& rule) { return rule->ConstValue() ? Variant(rule->ConstValue()) : Variant(); },
                   TableColumn("cxColSabitDeger", msg::SabitDeger, 90).As(CellType::Integer).Editable(),
                   [](Rule& rule, const Variant& value) { rule->SetConstValue(value.AsInteger()); }}});
        Grid.OnCanEdit += [this](int column, int record, bool& allow) { CanEdit(column, record, allow); };
        // The choices that an edit offers depend on the rule edited; every rule shows its own day rule by name.
        Grid.OnGetDisplayText += [this](int column, int record, QString& text) {
            if (column == ColGun && record >= 0 && record < int(rules_.size()))
                text = TRaporTaslakDinamikTarih::DayPolicyToString(rules_[record]->DayPolicy());
        };
        // One change can alter other cells of the row, as a new date policy clears the two after
        // it, so the grid is read again.
        Grid.OnCellChanged += [this](int, int) { Grid.Reload(); };
    }

private:
    // Column positions as the grid reports them; they must follow the order of the columns bound
    // in the constructor.
    enum { ColAlan, ColTarih, ColGun, ColSabit };

    static std::vector<CellChoice> AllDayPolicies()
    {
        std::vector<CellChoice> choices;
        for (int policy = 0; policy < kDayPolicyCount; ++policy)
            choices.push_back({policy, TRaporTaslakDinamikTarih::DayPolicyToString(TDayPolicy(policy))});
        return choices;
    }

    // Decides whether a cell may be edited, and prepares the rule and the day choices on the way.
    // After a change to dtpDayofMonth the day policy is dpNone, so the constant is closed;
    // entering the day cell sets dpConst, and from then on the constant can be typed.
    void CanEdit(int column, int record, bool& allow)
    {
        TRaporTaslakDinamikTarih& rule = *rules_.at(record);
        const bool fixedDay =
            rule.DatePolicy() == TDatePolicy::dtpDayofMonth || rule.DatePolicy() == TDatePolicy::dtpDayofWeek;
        if (column == ColGun && fixedDay && rule.DayPolicy() != TDayPolicy::dpConst) {
            // A fixed day is a constant; nothing else can be chosen.
            rule.SetDayPolicy(TDayPolicy::dpConst);
            Grid.Reload();
        }
        if (column == ColGun) {
            std::vector<CellChoice> choices = AllDayPolicies();
            // With a fixed day, dpConst alone stays in the list; otherwise dpConst alone is taken
            // out, as Calculate shifts by the constant just for dpPozitif and dpNegative.
            std::erase_if(choices, [&](const CellChoice& choice) {
                return fixedDay != (choice.value.AsInteger() == int(TDayPolicy::dpConst));
            });
            Grid.ChangeColumn(ColGun)->Items = choices;
        }
        // The caption is closed and the date policy open. The day policy needs a date policy, and
        // the constant needs both.
        allow = column == ColTarih || (column != ColAlan && rule.DatePolicy() != TDatePolicy::dtpNone &&
                                       (column != ColSabit || rule.DayPolicy() != TDayPolicy::dpNone));
    }

    // Not owned: the pointers lead into the draft's DinamikTarih list, which must not be replaced
    // while the dialog is open.
    std::vector<TRaporTaslakDinamikTarih*> rules_;
    TableView& Grid = Add<TableView>("cxGrid");
};

class TRaporTaslakBilgiGirisiForm : public TKovForm {
public:
    explicit TRaporTaslakBilgiGirisiForm(const TRaporTaslakBilgiGirisiParams& params)
        : TKovForm(params.Owner), params_(params), draft_(*params.TaslakBilgi)
    {
        SetCaption("Rapor Taslak Bilgileri");
        Form{
            Field{"Açıklama", txtAciklama},
            Field{"Grup", txtGrupAcik, RehberBtn1},
            Field{"Yetkilendirme", cbYetkilendirme, btnYetkiDuzenleme},
            chkVarsayilanTaslak,
            commercial_ ? LayoutItem(chkSubeOrtak) : LayoutItem(),
            Row{chkModulRaporuMu, txtModulNo, rhbModulNo, Stretch{}},
            Row{btnDinamikTarih, Stretch{}},
            Buttons{btnOk, btnIptal},
        }
            .AttachTo(*this);
        // Items are added in the order of the enumeration, so an item's index is the kind's
        // number; LoadDraft and SelectedKind rely on this.
        for (int kind = 0; kind < kYetkilendirmeTipiCount; ++kind)
            cbYetkilendirme.AddItem(TRaporTaslakBilgi::YetkilendirmeTipiText(TRaporTaslakYetkilendirmeTipi(kind)),
                                    QString::number(kind));
        // Outside the commercial line the box is hidden but still loaded and read, so the draft's
        // value passes through unchanged.
        chkSubeOrtak.SetVisible(commercial_);
        // The draft is loaded before the handlers are attached, so that filling the controls
        // cannot set them off.
        LoadDraft();
        Connect();
    }

protected:
    void FormShow() override
    {
        TKovForm::FormShow();
        if (!params_.AdditionalFormCaption.isEmpty())
            SetCaption(GetCaption() + ' ' + params_.AdditionalFormCaption);
        txtAciklama.SetEnabled(params_.AciklamaIsEnable);
        cbYetkilendirme.SetEnabled(params_.YetkilendirmeIsEnable);
        chkVarsayilanTaslak.SetEnabled(params_.VarsaliyanTaslagimIsEnable);
        chkModulRaporuMu.SetEnabled(params_.ModulInfoIsEnable && MayBeOfferedInAModule(draft_));
        UpdateModuleEdit();
        UpdateAuthorisationButton();
    }

private:
    TRaporTaslakYetkilendirmeTipi SelectedKind() const
    {
        // An index outside the list is brought into range: -1 becomes 0, the first kind.
        return TRaporTaslakYetkilendirmeTipi(std::clamp(cbYetkilendirme.ItemIndex(), 0, kYetkilendirmeTipiCount - 1));
    }

    void LoadDraft()
    {
        txtAciklama.SetText(draft_.RapForDataAciklama);
        txtGrupAcik.SetText(draft_.GrupAciklama);
        cbYetkilendirme.SetItemIndex(int(draft_.YetkilendirmeTipi));
        entries_ = draft_.YetkiliKullanicilar;
        chkVarsayilanTaslak.SetChecked(draft_.VarsayilanTaslak);
        chkModulRaporuMu.SetChecked(draft_.ModulRaporunaEkle);
        chkSubeOrtak.SetChecked(draft_.SubelerOrtak);
        if (draft_.ModulRaporunaEkle)
            txtModulNo.SetText(QString::number(draft_.ModulRaporunaEklenecekModulNo));
        UpdateAuthorisationButton();
    }

    void Connect()
    {
        cbYetkilendirme.OnChange += [this] {
            // The keys in entries_ were chosen under the former kind, so they no longer count as a
            // choice for the new one.
            chosenAnew_ = false;
            UpdateAuthorisationButton();
        };
        chkModulRaporuMu.OnClick += [this] {
            // Unticking empties the number, which btnOkClick then stores as -1.
            if (!chkModulRaporuMu.Checked())
                txtModulNo.SetText({});
            UpdateModuleEdit();
        };
        rhbModulNo.OnClick += [this] {
            // The commercial line offers drafts in its own modules only.
            if (const QString module = ModulRehberi(commercial_ ? "MODUL_NO < 100" : QString()); !module.isEmpty())
                txtModulNo.SetText(module.section(';', 0, 0));
        };
        txtModulNo.OnExit += [this] {
            const std::optional<int> module = ModuleNumber(txtModulNo.Text());
            // An empty number may be left; other text must be a number found in MODUL, or the
            // focus returns here. Testing module first keeps the query from reading a missing
            // value.
            if (!txtModulNo.Text().trimmed().isEmpty() &&
                (!module || !Exists("SELECT 1 FROM MODUL WHERE MODUL_NO = :no", {{"no", *module}})))
                txtModulNo.SetFocus();
        };
        RehberBtn1.OnClick += [this] {
            const QString group = RehberCagir({.Table = "RAPORTASLAK",
                                               .Columns = {{QString("DISTINCT ") + spare::raportaslak::Grup, "Grup"}},
                                               .Title = msg::GrupRehberi,
                                               .Restriction = QString(spare::raportaslak::Grup) + " IS NOT NULL"});
            if (!group.isEmpty())
                txtGrupAcik.SetText(group);
        };
        btnDinamikTarih.OnClick += [this] {
            // The rules dialog edits in place, so a copy is taken before. If the draft had no
            // rules, null is put back after Cancel, and the next opening fills them afresh from
            // the parameter window.
            auto kept = draft_.DinamikTarih ? draft_.DinamikTarih->Clone() : nullptr;
            if (!ShowDinamikTarihForm(OwnedContext(), draft_))
                draft_.DinamikTarih = std::move(kept);
        };
        btnYetkiDuzenleme.OnClick += [this] { ChooseAuthorised(); };
        btnOk.OnClick += [this] { btnOkClick(); };
        btnIptal.OnClick += [this] { Close(ModalResult::Cancel); };
    }

    void UpdateAuthorisationButton()
    {
        const TRaporTaslakYetkilendirmeTipi kind = SelectedKind();
        btnYetkiDuzenleme.SetEnabled((kind == tytGrupBazinda || kind == tytKullaniciBazinda) &&
                                     params_.YetkilendirmeIsEnable);
    }

    void UpdateModuleEdit()
    {
        const bool enabled = params_.ModulInfoIsEnable && chkModulRaporuMu.Checked();
        txtModulNo.SetEnabled(enabled);
        rhbModulNo.SetEnabled(enabled);
    }

    void ChooseAuthorised()
    {
        const bool groups = SelectedKind() == tytGrupBazinda;
        const bool shared = chkSubeOrtak.Checked();
        TKullanPEngine users(
            {.perBranch = true, .dataPrepared = true, .branches = shared ? skutDontUseSubeKoduRestriction : skutNone});
        users.Switch(groups ? ktGroup : ktUser);

        TKovGridBoxParams box{.AOwner = this, .Caption = msg::YetkiliSecimi};
        box.SelectionField = true;
        box.ShowButtons = true;
        box.FilterRow = false;
        box.ApplyBestFit = false;
        box.Width = 800;
        box.Height = 400;
        box.ReturnField = "KEY";
        box.ReturnRow = true;
        box.KeyFields = "KULNO;SUBEISYERI";
        // The columns must stand in the same order as the cells of the rows pushed below: five for
        // a group and eight for a user, with the branch and the key last.
        if (groups)
            box.Columns = {TableColumn("KULNO", msg::KullaniciNo).Hidden(),
                           {"GRUPKODU", msg::GrupKodu, 440},
                           {"f5", msg::GrupIsmi, 440}};
        else
            box.Columns = {{"KULNO", msg::KullaniciNo, 120}, {"f2", msg::KullaniciIsmi, 100},
                           {"f3", msg::AdiSoyadi, 100},      {"f4", msg::GrupKodu, 100},
                           {"f5", msg::GrupIsmi, 100},       {"f6", msg::EPosta, 100}};
        // Each line of the suite calls the place of work by its own name.
        const int line = Session().GetUrunTipi();
        TableColumn branch("SUBEISYERI",
                           line == ptPayroll                                ? msg::Isyeri
                           : line == ptFixedAssets || line == ptUserDefined ? msg::Sirket
                                                                            : msg::Sube,
                           120);
        // Hidden rather than left out, because the place is still part of the key and is read back
        // from the chosen rows.
        if (!shared)
            branch.Hidden();
        box.Columns.push_back(branch);
        box.Columns.push_back(TableColumn("KEY", "KEY", 120).Hidden());

        const TBasisClass& session = Session();
        for (const TKullanP& user : users.List) {
            const bool self =
                user.KULLANICI_NO == session.GetKullaniciNo() &&
                (DBSameText(user.SUBEISYERI, session.GetValue()) || user.KULLANICI_ISIM == session.GetKullaniciAdi());
            // The signed-in user is left out of the list of users. Groups are exempt, as the
            // number there is a group's.
            if (!groups && self)
                continue;
            // User 12 in place "3" gets the key "12;3", the form in which the draft stores its
            // authorised entries.
            const QString key = QString::number(user.KULLANICI_NO) + ';' + user.SUBEISYERI;
            if (groups)
                box.ListSource.push_back(
                    {user.KULLANICI_NO, user.KULLANICI_ISIM, user.ISIM_SOYAD, user.SUBEISYERI, key});
            else
                box.ListSource.push_back({user.KULLANICI_NO, user.KULLANICI_ISIM, user.ISIM_SOYAD, user.GRUPKODU,
                                          user.GRUP_ISIM, user.EMAIL, user.SUBEISYERI, key});
            // A group and a user with the same number and place have the same key, so stored keys
            // are ticked just while the kind is still the draft's, or after a new choice in this
            // dialog.
            if ((SelectedKind() == draft_.YetkilendirmeTipi || chosenAnew_) && entries_.contains(key))
                box.PreSelectedList << key;
        }
        if (!ShowGridBox(box) || box.ReturnValue != 1)
            return;
        chosenAnew_ = true;
        entries_.clear();
        for (const std::vector<TGridRow>& row : box.ResultList) {
            QString number;
            QString place;
            // The cells are found by name, and the key is joined as in the list above, so that
            // entries_ can be matched against it the next time.
            for (const TGridRow& cell : row) {
                if (cell.name == "KULNO")
                    number = cell.value;
                else if (cell.name == "SUBEISYERI")
                    place = cell.value;
            }
            entries_ << number + ';' + place;
        }
    }

    void btnOkClick()
    {
        const std::optional<int> module = ModuleNumber(txtModulNo.Text());
        // Checked before the first write, so a refused OK leaves the draft's values as they were
        // and the dialog open.
        if (chkModulRaporuMu.Checked() && !module) {
            txtModulNo.SetFocus();
            return;
        }
        draft_.RapForDataAciklama = txtAciklama.Text();
        // The kind was changed without a new choice: the old keys belong to the earlier kind and
        // are dropped.
        if (SelectedKind() != draft_.YetkilendirmeTipi && !chosenAnew_)
            entries_.clear();
        draft_.YetkilendirmeTipi = SelectedKind();
        draft_.YetkiliKullanicilar = entries_;
        draft_.VarsayilanTaslak = chkVarsayilanTaslak.Checked();
        draft_.SubelerOrtak = chkSubeOrtak.Checked();
        draft_.ModulRaporunaEkle = chkModulRaporuMu.Checked();
        draft_.ModulRaporunaEklenecekModulNo = module.value_or(-1);
        draft_.GrupAciklama = txtGrupAcik.Text();
        Close(ModalResult::Ok);
    }

    TRaporTaslakBilgiGirisiParams params_;
    TRaporTaslakBilgi& draft_;
    const bool commercial_ = Session().GetUrunTipi() == ptCommercial;
    QStringList entries_;
    // True after the grid was confirmed, until the kind is changed again.
    bool chosenAnew_ = false;

    TKovEdit& txtAciklama = Add<TKovEdit>("txtAciklama", {.MaxLength = 100, .Width = 40});
    TKovEdit& txtGrupAcik = Add<TKovEdit>("txtGrupAcik", {.MaxLength = 100, .Width = 30});
    TRehberBtn& RehberBtn1 = Add<TRehberBtn>("RehberBtn1");
    TKovComboBox& cbYetkilendirme = Add<TKovComboBox>("cbYetkilendirme");
    TKovBitButton& btnYetkiDuzenleme = Add<TKovBitButton>("btnYetkiDuzenleme", "&Yetki Düzenleme");
    TKovCheckBox& chkVarsayilanTaslak = Add<TKovCheckBox>("chkVarsayilanTaslak", "Varsayılan Taslağım");
    TKovCheckBox& chkSubeOrtak = Add<TKovCheckBox>("chkSubeOrtak", "Şubelerde Ortak");
    TKovCheckBox& chkModulRaporuMu = Add<TKovCheckBox>("chkModulRaporuMu", "Modül Raporu");
    TKovEdit& txtModulNo = Add<TKovEdit>("txtModulNo", {.TypeOfField = taInteger, .MaxLength = 7});
    TRehberBtn& rhbModulNo = Add<TRehberBtn>("rhbModulNo");
    TKovBitButton& btnDinamikTarih = Add<TKovBitButton>("btnDinamikTarih", "&Dinamik Tarih");
    TKovBitButton& btnOk = Add<TKovBitButton>("btnOk", "&Kaydet", nbtnOk);
    TKovBitButton& btnIptal = Add<TKovBitButton>("btnIptal", "İ&ptal", nbtnCancel);
};

} // namespace

bool ShowDinamikTarihForm(const ProgramContext& owner, TRaporTaslakBilgi& draft)
{
    return TfrmKovrelRaporDinamikTarih(owner, draft).ShowModal() == ModalResult::Ok;
}

TRaporTaslakBilgi* RaporTaslakBilgiGirisiGoster(const TRaporTaslakBilgiGirisiParams& params)
{
    // The test must come before the form is built, because its constructor binds a reference to
    // the pointer's target.
    if (!params.TaslakBilgi)
        return nullptr;
    TRaporTaslakBilgiGirisiForm form(params);
    return form.ShowModal() == ModalResult::Ok ? params.TaslakBilgi : nullptr;
}

} // namespace tavelmor
