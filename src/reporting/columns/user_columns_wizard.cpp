// The three pages on which a user defines a draft's own report columns: the key fields, the column query and the
// result fields.

#include "core/lib/text_helpers.h"
#include "platform/message_box.h"
#include "platform/table/list_source.h"
#include "platform/table/table_view.h"
#include "reporting/columns/user_defined_columns.h"
#include "ui/controls/controls.h"
#include "ui/controls/memo.h"
#include "ui/forms/kov_form.h"
#include "ui/grid/grid_box.h"

namespace tavelmor {

namespace {

namespace msg {
constexpr Message UcTaneSinir{-713};
constexpr Message KolonBasligi{-7133};
constexpr Message Kaydet{-364};
constexpr Message Ileri{-6245};
constexpr Message KayitSilinsinMi{-1398};
constexpr Message Esit{-1230};
constexpr Message EsitDegil{-4214};
constexpr Message SayiTipi{-2151};
constexpr Message Kalin{-4128};
constexpr Message Italik{-4176};
constexpr Message TanimiTemizle{-7178};
constexpr Message AnahtarEkle{-7179};
constexpr Message SorguAnahtarlari{-7180};
constexpr Message SorgudaKullanilacakKolon{-7181};
constexpr Message DegerlemeTipi{-7182};
constexpr Message AranacakDeger{-7183};
constexpr Message DonecekDegerKolonu{-7184};
constexpr Message KolonSorgusu{-7185};
constexpr Message KolonTanimlari{-7186};
constexpr Message HucreDegeri{-7190};
constexpr Message YukaridanTasinan{-7191};
constexpr Message VeriRengi{-7192};
constexpr Message BasimKurali{-7193};
constexpr Message SorguSahaAdi{-7194};
constexpr Message BaslikBasimKurali{-7195};
constexpr Message VeriBasimKurali{-7196};
constexpr Message SihirbazBasligi{-7206};
constexpr Message AnahtarSaha{-7207};
constexpr Message YukaridanTasinanSiniri{-7208};
constexpr Message SorguCalismadi{-7209};
constexpr Message AnahtarSiniri{-7210};
constexpr Message SorguTablosuYok{-7211};
} // namespace msg

// The values are tab indexes, because CurrentPage returns the index of the active page. They must
// follow the order in which the constructor lays the pages out.
enum WizardPage { pgAnahtar, pgSorgu, pgKolon };

// The most key fields that may take their value from a row above. Only Check applies it, so a
// fourth one can be entered in the grid and is refused on saving.
constexpr int kMaxUpForward = 3;
constexpr int kCaptionLength = 50;
// DataQueryText writes its own columns as "A.…", so the user's query has to read the key table
// under the alias A. Check looks for this text in the query turned to upper case, so it must
// itself stay in upper case.
constexpr const char* kKeyTableAlias = "FROM TBLANAHTARSAHALAR A";

/// The colours that a result field's data can have.
const std::pair<const char*, const char*> kColours[] = {
    {"Siyah", "000000"},    {"Kırmızı", "FF0000"}, {"Mavi", "0000FF"}, {"Yeşil", "008000"},
    {"Lacivert", "000080"}, {"Bordo", "800000"},   {"Mor", "800080"},  {"Turuncu", "FF8000"},
};

// Gives the texts "0" to count - 1. Set as the values behind a combo's captions, they make an
// item's value equal to its index, so the load methods can select by index and the accept methods
// can read by value.
QStringList Numbers(int count)
{
    QStringList values;
    for (int value = 0; value < count; ++value)
        values << QString::number(value);
    return values;
}

// Starts at 0 because ColumnLetter(0) is empty. The first item is thus the blank choice for no
// column, and an item's index is its column number: index 1 shows "A", index 28 "AB" and index 256
// "IV", 257 items together.
QStringList ColumnLetters()
{
    QStringList letters;
    for (int column = 0; column <= 256; ++column)
        letters << ColumnLetter(column);
    return letters;
}

using KeyFields = std::vector<std::shared_ptr<TUserDefinedKeyField>>;
using ResultFields = std::vector<std::shared_ptr<TResultField>>;

// Edits its own vectors of key and result fields, with one set of editors for the keys and one for
// the results. key_ and current_ are the items in the editors: a new item has Id -1 and joins its
// list when accepted, while a clicked grid row puts an item of the list itself there. Finish hands
// the lists and the query to the manager, checks them and reports the save through OnSaveItem.
class TfrmRaporUserDefinedColumnsWizard : public TKovForm {
public:
    explicit TfrmRaporUserDefinedColumnsWizard(TUserDefinedReportFieldsManager& manager)
        : TKovForm({.caption = msg::SihirbazBasligi.Text()}),
          manager_(manager),
          keys_(manager.UserDefinedKeyFieldList),
          results_(manager.ResultFields)
    {
        SetCaption(msg::SihirbazBasligi);
        SetCanDoSaveFormLayout(false);
        // The controls exist already, since their member initialisers run before this body.
        // golge_text0 and Golge_Text2 stand directly after the editors of their page, so that
        // tabbing out of the last editor enters them and accepts the item.
        Form{Tabs{pgKolonTanim,
                  Page{TabSorguAnahtar, Field{msg::SorgudaKullanilacakKolon, cbSorgudaKulKol},
                       Field{msg::DegerlemeTipi, cbDegerTip}, Field{msg::AranacakDeger, cbValue0, neSearchValue0},
                       Field{msg::DonecekDegerKolonu, cbCallBackValue}, golge_text0, Row{btnnewAnahtar, Stretch{}},
                       Grow{cxGridAnahtar}},
                  Page{TabKolonSorgu, StaticText1, Grow{MemoSQL}},
                  Page{TabKolonTanim,
                       Row{Column{Field{msg::SorguSahaAdi, edSorguSaha}, Field{msg::KolonBasligi, edColCaption},
                                  Field{msg::SayiTipi, cbNdsType}},
                           Column{Row{chkBold, chkItalic}, Field{msg::VeriRengi, cbColor}, chkBasimRule}},
                       Group{GrpBasimRule,
                             Field{msg::BaslikBasimKurali, cbBaslikRuleCol, cbBaslikRuleOperand, edKolonBaslikBasValue},
                             Field{msg::VeriBasimKurali, cbDataRuleCol, cbDataRuleOperand, edDataRuleValue}},
                       Golge_Text2, Row{btnNewResultField, Stretch{}}, Grow{cxGridCol}}},
             Row{Stretch{}, btnBack, btnNext}}
            .AttachTo(*this);
        SetDesignedSize(100, 32);
        // The combos need their items before anything selects one by index, and the handlers are
        // bound only after the lists are loaded, so that filling them does not run the handlers.
        // NewKeyField comes last because it resets the filled combos and creates key_, which
        // AcceptKeyField dereferences.
        FillLists();
        LoadLists();
        Bind();
        pgKolonTanim.SetActivePage(TabSorguAnahtar);
        PageRules();
        NewKeyField();
    }

    /// Ctrl+Delete removes the selected key or result field.
    void FormKeyDown(KeyStroke& key) override
    {
        if (key.Is(Qt::Key_Delete, Qt::ControlModifier)) {
            key.Handled = true;
            ActDelete();
        }
    }

private:
    int CurrentPage() const { return pgKolonTanim.ActivePageIndex(); }

    void FillLists()
    {
        // The sample takes its key column from ColumnPrefix, so the user sees the name that holds
        // on the connected database: A.#ANAHTAR1 on SQL Server and A.XANAHTAR1 elsewhere.
        StaticText1.SetCaption("//Örnek Sorgu ..\nSELECT B.* FROM  TBLANAHTARSAHALAR A\n"
                               "LEFT OUTER JOIN #KULLANILAC ÖZEL TABLOYU YAZINIZ#  B ON (B.CARI_KOD=A." +
                               TUserDefinedReportFieldsManager::ColumnPrefix() + "ANAHTAR1)");
        const QStringList letters = ColumnLetters();
        Choices letterItems;
        for (const QString& letter : letters)
            letterItems.push_back(letter);
        // Both lists must have 257 entries: the letter at an index is paired with the number at
        // the same index, and that number is what ValueOf reads back as the column.
        for (TKovComboBox* combo : {&cbSorgudaKulKol, &cbCallBackValue, &cbBaslikRuleCol, &cbDataRuleCol})
            combo->SetItems(letterItems, Numbers(257));
        // LoadResultField selects the kind by SetItemIndex(NDSType), so the items have to be added
        // in the order of the enum, without gaps and with ndstNone as 0.
        for (int kind = ndstNone; kind <= ndstDovFiyat; ++kind)
            cbNdsType.AddItem(GetCustomColumnKindCaption(kind), QString::number(kind));
        cbValue0.SetItems({msg::Esit, msg::EsitDegil}, Numbers(2));
        // The captions stand in the order of the enum values, because LoadKeyField uses
        // ValuationType as the index and EnableSearch compares the item's value with vUpForward.
        cbDegerTip.SetItems({msg::HucreDegeri, msg::YukaridanTasinan}, Numbers(2));
        // The rules offer a third operand, "Benzer", for a text contained in the cell; the search
        // of a key field offers only the first two.
        for (TKovComboBox* combo : {&cbBaslikRuleOperand, &cbDataRuleOperand})
            combo->SetItems({msg::Esit, msg::EsitDegil, "Benzer"}, Numbers(3));
        for (const auto& [name, rgb] : kColours)
            cbColor.AddItem(QString(name), QString(rgb));
        for (TKovComboBox* combo : {&cbSorgudaKulKol, &cbCallBackValue, &cbBaslikRuleCol, &cbDataRuleCol, &cbNdsType,
                                    &cbValue0, &cbDegerTip, &cbBaslikRuleOperand, &cbDataRuleOperand, &cbColor})
            combo->SetItemIndex(0);
        // AcceptResultField dereferences current_, so an item has to be there before
        // NewResultField has run for the first time.
        current_ = std::make_shared<TResultField>();
    }

    // Fills the query memo and ties each grid to its list. The Desc methods turn stored numbers
    // into what the user chose, such as column 3 into "C".
    void LoadLists()
    {
        MemoSQL.SetText(manager_.QueryText.trimmed());
        BindList(
            cxGridAnahtar, keys_,
            {{[](const auto& field) -> Variant { return field->ColumnUsedQueryDesc(); },
              {"ColumnUsedQueryDesc", msg::SorgudaKullanilacakKolon}},
             {[](const auto& field) -> Variant { return field->ValuationTypeDesc(); },
              {"ValuationTypeDesc", msg::DegerlemeTipi}},
             {[](const auto& field) -> Variant { return field->SearchValue; }, {"SearchValue", msg::AranacakDeger}},
             {[](const auto& field) -> Variant { return field->ReturnValueColumnDesc(); },
              {"ReturnValueColumnDesc", msg::DonecekDegerKolonu}}});
        BindList(cxGridCol, results_,
                 {{[](const auto& field) -> Variant { return field->FieldName; }, {"FieldName", msg::SorguSahaAdi}},
                  {[](const auto& field) -> Variant { return field->Caption; }, {"Caption", msg::KolonBasligi}},
                  {[](const auto& field) -> Variant { return field->NDSTypeDesc(); }, {"NDSTypeDesc", msg::SayiTipi}},
                  {[](const auto& field) -> Variant { return field->Rule; },
                   TableColumn("Rule", msg::BasimKurali).Check()}});
        for (TableView* grid : {&cxGridAnahtar, &cxGridCol})
            grid->SetPreferredRows(5);
    }

    void Bind()
    {
        pgKolonTanim.OnChange += [this] { PageRules(); };
        btnNext.OnClick += [this] { ActNext(); };
        btnBack.OnClick += [this] { ActBack(); };
        btnnewAnahtar.OnClick += [this] { NewKeyField(); };
        btnNewResultField.OnClick += [this] { NewResultField(); };
        // Focus reaching the shadow edit is what accepts the item. The two buttons above do not
        // accept: they put an empty item in the editors.
        golge_text0.OnEnter += [this] { AcceptKeyField(); };
        Golge_Text2.OnEnter += [this] { AcceptResultField(); };
        cbDegerTip.OnChange += [this] { EnableSearch(); };
        chkBasimRule.OnClick += [this] { GrpBasimRule.SetEnabled(chkBasimRule.Checked()); };
        // A click loads the row also where the grid still stands on it, as after the editors were given to a new item.
        const auto loadKey = [this](int record) {
            // A record outside the list, such as -1 where no row has the focus, is ignored, as
            // indexing the vector with it would be undefined.
            if (record >= 0 && record < int(keys_.size()))
                LoadKeyField(keys_[record]);
        };
        const auto loadResult = [this](int record) {
            if (record >= 0 && record < int(results_.size()))
                LoadResultField(results_[record]);
        };
        cxGridAnahtar.OnFocusRowChanged += [loadKey](int, int record) { loadKey(record); };
        cxGridAnahtar.OnCellClick += [loadKey](int, int record) { loadKey(record); };
        cxGridCol.OnFocusRowChanged += [loadResult](int, int record) { loadResult(record); };
        cxGridCol.OnCellClick += [loadResult](int, int record) { loadResult(record); };
    }

    // The number behind the chosen item. A text that is no number gives 0 and a negative one is
    // raised to 0, so for a column combo both read as "no column".
    static int ValueOf(const TKovComboBox& combo) { return std::max(0, combo.Value().toInt()); }

    // Sets the captions and icons of the two buttons from the active page. It reads nothing but
    // the page and so may run twice for one change, once from OnChange and once from the caller.
    void PageRules()
    {
        const int page = CurrentPage();
        btnBack.SetVisible(page != pgKolon);
        btnBack.SetCaption(page == pgAnahtar ? msg::TanimiTemizle : msg::AnahtarEkle);
        btnBack.setIcon(QIcon::fromTheme(page == pgAnahtar ? "edit-delete" : "list-add"));
        btnNext.SetCaption(page == pgKolon ? msg::Kaydet : msg::Ileri);
        btnNext.setIcon(QIcon::fromTheme(page == pgKolon ? "document-save" : "go-next"));
    }

    // Moves from the keys to the query and from there to the result fields, where the same button
    // saves. Nothing is checked on the way; the checks wait for Finish.
    void ActNext()
    {
        if (CurrentPage() == pgKolon)
            return Finish();
        pgKolonTanim.SetActivePage(CurrentPage() == pgAnahtar ? TabKolonSorgu : TabKolonTanim);
        PageRules();
        // The result page opens with an empty field in its editors, whichever one was shown there
        // before.
        if (CurrentPage() == pgKolon)
            NewResultField();
        else
            MemoSQL.SetFocus(); // the query page holds nothing else to type into
    }

    // Despite its name the button does not go back a page. On the key page it clears the
    // definition, on the query page it adds a key's column to the query, and on the last page
    // PageRules hides it.
    void ActBack()
    {
        if (CurrentPage() == pgAnahtar)
            ClearDefinition();
        else if (CurrentPage() == pgSorgu)
            InsertKeyReference();
    }

    // Empties the lists, the query and the memo once the user agrees, then tells the owner through
    // OnDeleteItem, which may be unset. NewKeyField ends it so that key_ no longer points to a key
    // that was removed.
    void ClearDefinition()
    {
        if (MesajGoster(msg::KayitSilinsinMi, MessageKind::YesNo) != Answer::Yes)
            return;
        keys_.clear();
        results_.clear();
        manager_.QueryText.clear();
        MemoSQL.SetText({});
        Refresh();
        if (manager_.OnDeleteItem)
            manager_.OnDeleteItem();
        NewKeyField();
    }

    void InsertKeyReference()
    {
        TKovGridBoxParams box{.AOwner = this,
                              .Caption = msg::SorguAnahtarlari,
                              .Columns = {{"Colon", msg::SorgudaKullanilacakKolon}, {"AnahtarSaha", msg::AnahtarSaha}},
                              .ReturnField = "AnahtarSaha"};
        // A key's values go to the column of its place in the list, which after a deletion is not its number.
        for (size_t at = 0; at < keys_.size(); ++at)
            box.ListSource.push_back({keys_[at]->ColumnUsedQueryDesc(), QString("Anahtar%1").arg(at + 1)});
        ShowGridBox(box);
        const QStringList chosen = box.ResultValues();
        // Nothing chosen leaves the query as it was. Choosing the second key adds "#Anahtar2" on
        // SQL Server and "XAnahtar2" elsewhere, the column that SaveValidatedResultToDB fills from
        // the second place in the list.
        if (!chosen.isEmpty())
            MemoSQL.AddLine(TUserDefinedReportFieldsManager::ColumnPrefix() + chosen.front());
    }

    // Puts a fresh key into the editors and drops whatever they held. The first item of each combo
    // means no column, a cell value and the equal operand.
    void NewKeyField()
    {
        key_ = std::make_shared<TUserDefinedKeyField>();
        for (TKovComboBox* combo : {&cbSorgudaKulKol, &cbCallBackValue, &cbDegerTip, &cbValue0})
            combo->SetItemIndex(0);
        neSearchValue0.SetText({});
        EnableSearch();
        // The constructor also calls this method, before the form is shown, when there is no
        // visible control to take the focus.
        if (CurrentPage() == pgAnahtar && isVisible())
            cbSorgudaKulKol.SetFocus();
    }

    // Loads a new field's defaults through LoadResultField, so the editors of this page are reset
    // by the same code that shows a stored field.
    void NewResultField()
    {
        current_ = std::make_shared<TResultField>();
        LoadResultField(current_);
        if (CurrentPage() == pgKolon && isVisible())
            edSorguSaha.SetFocus();
    }

    // Writes the editors into key_ and starts the next key. For a key taken from the grid this
    // changes the object in the list, so it needs a Refresh but no second push_back.
    void AcceptKeyField()
    {
        key_->ColumnUsedQuery = ValueOf(cbSorgudaKulKol);
        key_->ReturnValueColumn = ValueOf(cbCallBackValue);
        key_->ValuationType = ValueOf(cbDegerTip) == vUpForward ? vUpForward : vCellValue;
        key_->SearchValue = neSearchValue0.Text();
        key_->SearchOperand = TRuleOperand(ValueOf(cbValue0));
        // Without a column the key could never find a value, so it is not added and the focus
        // returns to the column. The typed values stay in the editors.
        if (key_->ColumnUsedQuery < 1) {
            cbSorgudaKulKol.SetFocus();
            return;
        }
        // Id -1 marks a key that is not in the list yet. The first key gets Id 1 and the fourth Id
        // 4; the key column in the database goes by the place in the list, not by this number.
        if (key_->Id == -1 && keys_.size() < size_t(kMaxKeyFields)) {
            key_->Id = int(keys_.size()) + 1;
            keys_.push_back(key_);
        }
        // The grids are reloaded before the editors are emptied, so that a row change caused by
        // the reload cannot leave an old key in them.
        Refresh();
        NewKeyField();
    }

    // Works as AcceptKeyField does, on current_. The name of the query's column is the one thing a
    // field cannot do without; whether the query has such a column is tested in Check.
    void AcceptResultField()
    {
        TResultField& field = *current_;
        field.Bold = chkBold.Checked();
        field.Caption = edColCaption.Text().trimmed();
        field.Color = cbColor.Value();
        field.FieldName = edSorguSaha.Text().trimmed();
        field.Italic = chkItalic.Checked();
        field.NDSType = TNDSType(ValueOf(cbNdsType));
        field.Rule = chkBasimRule.Checked();
        // With the rule switched off both rules are reset, so that values left in the disabled
        // group are not stored with the field.
        if (field.Rule) {
            field.CaptionRule = {ValueOf(cbBaslikRuleCol), TRuleOperand(ValueOf(cbBaslikRuleOperand)),
                                 edKolonBaslikBasValue.Text().trimmed()};
            field.DataRule = {ValueOf(cbDataRuleCol), TRuleOperand(ValueOf(cbDataRuleOperand)),
                              edDataRuleValue.Text().trimmed()};
        } else {
            field.CaptionRule = field.DataRule = {};
        }
        if (field.FieldName.isEmpty()) {
            edSorguSaha.SetFocus();
            return;
        }
        // These ids start at 0, unlike those of the keys: the third field gets Id 2. Again -1
        // marks a field that is not in the list yet.
        if (field.Id == -1) {
            field.Id = int(results_.size());
            results_.push_back(current_);
        }
        Refresh();
        NewResultField();
    }

    // Makes the given key the one being edited and shows it. The columns are clamped to the
    // combo's items, so a stored -1 is shown as the blank item.
    void LoadKeyField(const std::shared_ptr<TUserDefinedKeyField>& field)
    {
        key_ = field;
        cbSorgudaKulKol.SetItemIndex(std::clamp(field->ColumnUsedQuery, 0, 256));
        cbCallBackValue.SetItemIndex(std::clamp(field->ReturnValueColumn, 0, 256));
        cbDegerTip.SetItemIndex(field->ValuationType);
        // Has to come before the operand and the search text are set: for a cell value
        // EnableSearch empties both, and would wipe what had just been loaded.
        EnableSearch();
        cbValue0.SetItemIndex(std::clamp(int(field->SearchOperand), 0, 1));
        neSearchValue0.SetText(field->SearchValue);
    }

    // Makes the given field the one being edited and fills every editor from it, including the
    // rule group when the rule is off, so that nothing of the previous field is left there.
    void LoadResultField(const std::shared_ptr<TResultField>& field)
    {
        current_ = field;
        chkBold.SetChecked(field->Bold);
        chkItalic.SetChecked(field->Italic);
        edColCaption.SetText(field->Caption);
        edSorguSaha.SetText(field->FieldName);
        cbColor.SetValue(field->Color);
        // A colour that is not in kColours selects no item. It is added under its own code, so
        // that accepting the field again writes back the same colour and not an empty one.
        if (cbColor.ItemIndex() < 0) {
            cbColor.AddItem(field->Color, field->Color);
            cbColor.SetValue(field->Color);
        }
        cbNdsType.SetItemIndex(field->NDSType);
        chkBasimRule.SetChecked(field->Rule);
        GrpBasimRule.SetEnabled(field->Rule);
        cbBaslikRuleCol.SetItemIndex(std::clamp(field->CaptionRule.Column, 0, 256));
        cbBaslikRuleOperand.SetItemIndex(field->CaptionRule.Operand);
        edKolonBaslikBasValue.SetText(field->CaptionRule.Value);
        cbDataRuleCol.SetItemIndex(std::clamp(field->DataRule.Column, 0, 256));
        cbDataRuleOperand.SetItemIndex(field->DataRule.Operand);
        edDataRuleValue.SetText(field->DataRule.Value);
    }

    /// The search of a key field applies only to values carried down.
    void EnableSearch()
    {
        // For a cell value the three controls are disabled, and the operand and search text are
        // also reset, so that a key switched back from "carried" keeps no old search.
        const bool carried = ValueOf(cbDegerTip) == vUpForward;
        for (Control* control : std::initializer_list<Control*>{&cbCallBackValue, &cbValue0, &neSearchValue0})
            control->SetEnabled(carried);
        if (!carried) {
            neSearchValue0.SetText({});
            cbValue0.SetItemIndex(0);
        }
    }

    // Removes the row on which the grid of the active page stands, after a question. Both lists
    // share one routine, as they differ only in their grid and in how a new item is started.
    void ActDelete()
    {
        const auto remove = [this](auto& list, TableView& grid, auto startNew) {
            const int record = grid.CurrentRecord();
            if (record < 0 || record >= int(list.size()))
                return;
            if (MesajGoster(msg::KayitSilinsinMi, MessageKind::YesNo) != Answer::Yes)
                return;
            list.erase(list.begin() + record);
            Refresh();
            // The editors may still hold the removed item. Its Id is no longer -1, so accepting it
            // would change an object outside the list and never add it.
            startNew();
        };
        if (CurrentPage() == pgAnahtar)
            remove(keys_, cxGridAnahtar, [this] { NewKeyField(); });
        else if (CurrentPage() == pgKolon)
            remove(results_, cxGridCol, [this] { NewResultField(); });
    }

    void Refresh()
    {
        cxGridAnahtar.Reload();
        cxGridCol.Reload();
    }

    // The manager is filled before Check because Check runs the query through the manager's
    // QueryColumns. The form closes only after OnSaveItem, so the owner saves while the dialog is
    // still open.
    void Finish()
    {
        manager_.ClearItems();
        manager_.UserDefinedKeyFieldList = keys_;
        manager_.ResultFields = results_;
        manager_.QueryText = MemoSQL.Text().trimmed();
        if (!Check())
            return;
        if (manager_.OnSaveItem)
            manager_.OnSaveItem(manager_);
        Close(ModalResult::Ok);
    }

    // Shows the reason, then the page on which the user can mend it. It always returns false, so
    // that Check can refuse with a single return statement.
    bool Refuse(const QString& text, TTabSheet& page)
    {
        MesajGoster(text, MessageKind::Warning);
        pgKolonTanim.SetActivePage(page);
        PageRules();
        if (&page == &TabKolonSorgu)
            MemoSQL.SetFocus();
        return false;
    }

    // Runs from the cheap tests to the one that needs the database: the number of keys, the
    // carried keys, the key table in the query, and last the query itself with the result fields'
    // names. The first failure ends it.
    bool Check()
    {
        // The 10 in the message is plain text and not taken from kMaxKeyFields, so the two have to
        // be changed together; the same holds for the 3 below and kMaxUpForward.
        if (keys_.size() > size_t(kMaxKeyFields))
            return Refuse(QString("%1 10 %2 ").arg(msg::AnahtarSiniri.Text(), msg::UcTaneSinir.Text()),
                          TabSorguAnahtar);
        const auto carried = std::count_if(keys_.begin(), keys_.end(),
                                           [](const auto& field) { return field->ValuationType == vUpForward; });
        if (carried > kMaxUpForward)
            return Refuse(QString("%1 3 %2 ").arg(msg::YukaridanTasinanSiniri.Text(), msg::UcTaneSinir.Text()),
                          TabSorguAnahtar);
        if (!manager_.QueryText.toUpper().contains(kKeyTableAlias))
            return Refuse(msg::SorguTablosuYok.Text(), TabKolonSorgu);
        QStringList columns;
        // Running the query is the only way to learn its column names, and it also shows whether
        // the database accepts the statement.
        try {
            columns = manager_.QueryColumns();
        } catch (const Exception& error) {
            // What the server said tells the user what to mend.
            return Refuse(msg::SorguCalismadi.Text() + "\n\n" + error.Message, TabKolonSorgu);
        }
        // Letter case is ignored, so "tutar" finds a column "TUTAR". An empty list of result
        // fields passes.
        for (const auto& field : results_) {
            if (!columns.contains(field->FieldName, Qt::CaseInsensitive))
                return Refuse("Tanımlanan sorgu saha adı [ " + field->FieldName +
                                  " ] kolon sorgu tanımında bulunmamaktadır.",
                              TabKolonTanim);
        }
        return true;
    }

    TUserDefinedReportFieldsManager& manager_;
    // Items are added to and removed from these vectors while the dialog is open; Finish assigns
    // them to the manager. Their order gives the key columns their numbers and the result columns
    // their order in the report.
    KeyFields keys_;
    ResultFields results_;
    std::shared_ptr<TUserDefinedKeyField> key_;
    std::shared_ptr<TResultField> current_;

    TPageControl& pgKolonTanim = Add<TPageControl>("pgKolonTanım");
    TTabSheet& TabSorguAnahtar = Add<TTabSheet>("TabSorguAnahtar", msg::SorguAnahtarlari);
    TKovComboBox& cbSorgudaKulKol = Add<TKovComboBox>("cbSorgudaKulKol", {.Width = 6});
    TKovComboBox& cbDegerTip = Add<TKovComboBox>("cbDegerTip");
    TKovComboBox& cbValue0 = Add<TKovComboBox>("cbValue0");
    TKovEdit& neSearchValue0 = Add<TKovEdit>("neSearchValue0", {.Width = 24});
    TKovComboBox& cbCallBackValue = Add<TKovComboBox>("cbCallBackValue", {.Width = 6});
    TKovBitButton& btnnewAnahtar = Add<TKovBitButton>("btnnewAnahtar", "Yeni Anahtar", nbtnAdd);
    TShadowEdit& golge_text0 = Add<TShadowEdit>("golge_text0");
    TableView& cxGridAnahtar = Add<TableView>("cxGridAnahtar");
    TTabSheet& TabKolonSorgu = Add<TTabSheet>("TabKolonSorgu", msg::KolonSorgusu);
    TLabel& StaticText1 = Add<TLabel>("StaticText1");
    TMemo& MemoSQL = Add<TMemo>("MemoSQL", {.Lines = 8, .Width = 70, .Code = true});
    TTabSheet& TabKolonTanim = Add<TTabSheet>("TabKolonTanım", msg::KolonTanimlari);
    TKovEdit& edSorguSaha = Add<TKovEdit>("edSorguSaha", {.Width = 24});
    TKovEdit& edColCaption = Add<TKovEdit>("edColCaption", {.MaxLength = kCaptionLength, .Width = 24});
    TKovComboBox& cbNdsType = Add<TKovComboBox>("cbNdsType");
    TKovCheckBox& chkBold = Add<TKovCheckBox>("chkBold", msg::Kalin);
    TKovCheckBox& chkItalic = Add<TKovCheckBox>("chkItalic", msg::Italik);
    TKovComboBox& cbColor = Add<TKovComboBox>("cbColor");
    TKovCheckBox& chkBasimRule = Add<TKovCheckBox>("chkBasimRule", msg::BasimKurali);
    TGroupBox& GrpBasimRule = Add<TGroupBox>("GrpBasimRule", msg::BasimKurali);
    TKovComboBox& cbBaslikRuleCol = Add<TKovComboBox>("cbBaslikRuleCol", {.Width = 6});
    TKovComboBox& cbBaslikRuleOperand = Add<TKovComboBox>("cbBaslikRuleOperand");
    TKovEdit& edKolonBaslikBasValue = Add<TKovEdit>("edKolonBaslikBasValue", {.Width = 16});
    TKovComboBox& cbDataRuleCol = Add<TKovComboBox>("cbDataRuleCol", {.Width = 6});
    TKovComboBox& cbDataRuleOperand = Add<TKovComboBox>("cbDataRuleOperand");
    TKovEdit& edDataRuleValue = Add<TKovEdit>("edDataRuleValue", {.Width = 16});
    TKovBitButton& btnNewResultField = Add<TKovBitButton>("btnNewResultField", "Yeni Kolon", nbtnAdd);
    TShadowEdit& Golge_Text2 = Add<TShadowEdit>("Golge_Text2");
    TableView& cxGridCol = Add<TableView>("cxGridCol");
    TKovBitButton& btnBack = Add<TKovBitButton>("btnBack", msg::TanimiTemizle);
    TKovBitButton& btnNext = Add<TKovBitButton>("btnNext", msg::Ileri);
};

} // namespace

// Returns once the dialog is closed. The form holds a reference to this manager, which therefore
// has to outlive the call; a save is announced through OnSaveItem and not by a return value.
void TUserDefinedReportFieldsManager::ShowWizard()
{
    TfrmRaporUserDefinedColumnsWizard(*this).ShowModal();
}

} // namespace tavelmor
