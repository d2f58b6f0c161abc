/*
 * Checks the buttons that define and fetch field parameters on a declaration form, for single
 * fields, a whole grid and single cells, together with the window in which a definition is edited.
 * A test mostly stores a definition under a control's name, clicks a button and reads the control
 * back, so each result passes through the database and the engine's computation. GoogleTest builds
 * a new fixture, and with it a new form, for each test. Within a test the controls and definitions
 * carry over from step to step, so the order of the steps matters.
 */
#include "core/db/sql.h"
#include "declarations/framework/declaration_source.h"
#include "declarations/framework/parameters/field_parameter_engine.h"
#include "declarations/framework/parameters/parameter_attachment.h"
#include "declarations/framework/parameters/parameter_buttons.h"
#include "declarations/framework/parameters/parameter_definition_window.h"
#include "declarations/framework/parameters/sample_declaration.h"
#include "platform/errors.h"
#include "platform/table/table_view.h"
#include "platform/widgets/user_input.h"
#include "support/printers.h"
#include "ui/controls/controls.h"
#include "ui/grid/cell_value_types.h"
#include "ui/scripting/script_form.h"

#include <QWidget>

namespace tavelmor {
namespace {

/// A declaration form with a field of each kind and a grid, and their buttons.
class SampleDeclarationForm : public QWidget, public ComponentOwner, public DeclarationSource {
public:
    // The body runs after the member initialisers, so the controls and button sets exist by the
    // time they are paired here. A button set acts on the control it is given, and its own name
    // plays no part in finding the definition.
    SampleDeclarationForm() : ComponentOwner(this)
    {
        // The button sets report this number as their BeyannameNo, even from inside a nested
        // frame, so it has to be the declaration that the definitions are stored under.
        data.BeyannameNo = kSample;
        data.BeyannameTipi = TBeyannameTipi::btXXX;
        data.Surum = "1";
        txtBtns.SetOwnedControl(&txtIndirimKDV);
        chkBtns.SetOwnedControl(&chkA);
        cmbBtns.SetOwnedControl(&cmbA);
        rgBtns.SetOwnedControl(&rgA);
        gridBtns.SetOwnedGridView(&grdA);
        // B is the column that cannot be edited. A statement's first result column therefore goes
        // to A and its second to C, and B is passed over.
        grdA.SetColumns({TypedColumn("A", "A", "String").Editable(), TableColumn("B", "B"),
                         TypedColumn("C", "C", "Float").Editable()});
    }

    // The tests use the form as a source for the declaration's number and its controls. The field,
    // cell and row answers below are empty, and validation accepts the form as it stands.
    const TBeyannameBaseData& BeyannameBaseData() const override { return data; }
    QString GetSurum() const override { return "1"; }
    QString GetOrginalCaption() const override { return {}; }
    Variant FieldValue(const QString&) const override { return {}; }
    int GridRowCount(const QString&) const override { return 0; }
    Variant CellValue(const QString&, int, const QString&) const override { return {}; }
    bool ValidateFormData() override { return true; }
    [[noreturn]] void RaiseBeyanErr(const Caption& message) override { RaiseWarning(message); }

    TBeyannameBaseData data;

    // Add can be called in these initialisers because the ComponentOwner base is constructed
    // before the members. The name passed to a control is also the key of its definition, so
    // renaming one here means changing the Define calls that use it.
    TKovEdit& txtIndirimKDV = Add<TKovEdit>("txtIndirimKDV");
    TKovCheckBox& chkA = Add<TKovCheckBox>("chkA", "Seçim");
    TKovComboBox& cmbA = Add<TKovComboBox>("cmbA", {.Items = {"Bir", "İki"}, .Values = {"1", "2"}, .ItemIndex = 0});
    // Starts on index 1, the choice that a value out of range must leave alone.
    TRadioGroup& rgA = Add<TRadioGroup>("rgA", {.Items = {"X", "Y", "Z"}, .ItemIndex = 1});
    TableView& grdA = Add<TableView>("grdA");
    TKovBeyannameParamSaveGetButtons& txtBtns = Add<TKovBeyannameParamSaveGetButtons>("nbpsbIndirimKDV");
    TKovBeyannameParamSaveGetButtons& chkBtns = Add<TKovBeyannameParamSaveGetButtons>("nbpsbA");
    TKovBeyannameParamSaveGetButtons& cmbBtns = Add<TKovBeyannameParamSaveGetButtons>("nbpsbCmbA");
    TKovBeyannameParamSaveGetButtons& rgBtns = Add<TKovBeyannameParamSaveGetButtons>("nbpsbRgA");
    TKovBeyannameGridButtons& gridBtns = Add<TKovBeyannameGridButtons>("bgbA");
};

class ParameterButtons : public SampleDeclarationTest {
protected:
    // Saving a field that already has a definition replaces it, so a test may call this repeatedly
    // for one field. The description follows the pattern "Tanım chkA", which the cell test reads
    // back.
    void Define(const QString& field, TBynTanimTip kind, const QString& text)
    {
        TBynParamTanim tanim = Definition(field, kind, text);
        tanim.Aciklama = "Tanım " + field;
        TBynParamTanimEngine().Kaydet(tanim);
    }

    /// The grid's cells, a record a line: "a|b|c; ...".
    static QString Cells(const TableView& grid)
    {
        // Values are read as text as the grid gives them, so 1.5 appears as "1,5" and an empty
        // cell leaves nothing between its bars: "r4||6".
        QStringList records;
        for (int record = 0; record < grid.RecordCount(); ++record) {
            QStringList cells;
            for (int column = 0; column < grid.ColumnCount(); ++column)
                cells << grid.ValueAt(column, record).AsString();
            records << cells.join("|");
        }
        return records.join("; ");
    }

    SampleDeclarationForm form;
};

TEST_F(ParameterButtons, TheValueButtonWritesTheComputedValueIntoItsControl)
{
    // The sample declaration's balance of 191 in March.
    TBynParamTanim balance = Definition("txtIndirimKDV", TBynTanimTip::atHesapKodu, {}, {{.HesapKodu = "191%"}});
    TBynParamTanimEngine().Kaydet(balance);
    int after = 0;
    // Subscribed to the text field's buttons alone. Of all the clicks below, just the first and
    // the one made without a definition count, which gives the 2 expected later.
    form.txtBtns.OnAfterValueClick += [&] { ++after; };
    form.txtBtns.btnV.Click();
    EXPECT_EQ(form.txtIndirimKDV.Text(), "650");

    // A check box takes 1 and leaves a text that is no yes or no.
    Define("chkA", TBynTanimTip::atSabitDeger, "1");
    form.chkBtns.btnVClick();
    EXPECT_TRUE(form.chkA.Checked());
    // The box is already checked by the step before, so its staying checked shows that "abc" was
    // ignored and not read as a no.
    Define("chkA", TBynTanimTip::atSabitDeger, "abc");
    form.chkBtns.btnVClick();
    EXPECT_TRUE(form.chkA.Checked());

    // A combo box chooses by its stored values, and by nothing for another value.
    Define("cmbA", TBynTanimTip::atSabitDeger, "2");
    form.cmbBtns.btnVClick();
    EXPECT_EQ(form.cmbA.ItemIndex(), 1);
    // The stored values are "1" and "2". "7" matches neither, so the earlier choice is cleared to
    // -1, unlike the radio group below, which keeps its choice.
    Define("cmbA", TBynTanimTip::atSabitDeger, "7");
    form.cmbBtns.btnVClick();
    EXPECT_EQ(form.cmbA.ItemIndex(), -1);

    // A radio group of three keeps its choice for 5.
    Define("rgA", TBynTanimTip::atSabitDeger, "5");
    form.rgBtns.btnVClick();
    EXPECT_EQ(form.rgA.ItemIndex(), 1);
    // The value is an index counted from zero: "2" picks the third item, Z.
    Define("rgA", TBynTanimTip::atSabitDeger, "2");
    form.rgBtns.btnVClick();
    EXPECT_EQ(form.rgA.ItemIndex(), 2);

    // Without a definition the field stays, and the event still comes.
    Sql("DELETE FROM TBLBEYANNAMEPRMTANIM");
    // The field still holds 650 from the first click. A different text shows that the click
    // neither computes again nor empties the field.
    form.txtIndirimKDV.SetText("x");
    form.txtBtns.btnVClick();
    EXPECT_EQ(form.txtIndirimKDV.Text(), "x");
    EXPECT_EQ(after, 2);
    EXPECT_EQ(form.txtBtns.BeyannameNo(), kSample);

    // A control inside a frame reads the form's fields, and the form's number.
    TFrame& frame = form.Add<TFrame>("frmIc");
    TKovEdit& inner = frame.Add<TKovEdit>("txtIc");
    // These two links form the chain from the inner field through the frame to the form, where the
    // macro's cmbA and the declaration's number are found.
    Form{inner}.AttachTo(frame);
    Form{frame}.AttachTo(form);
    TKovBeyannameParamSaveGetButtons& innerButtons = frame.Add<TKovBeyannameParamSaveGetButtons>("nbpsbIc");
    innerButtons.SetOwnedControl(&inner);
    // The earlier step left the combo box without a choice. Index 1 has the stored value "2",
    // which the macro puts into the statement as a quoted literal, giving "seçilen 2".
    form.cmbA.SetItemIndex(1);
    Define("txtIc", TBynTanimTip::atSql, "SELECT 'seçilen ' || #(cmbA.VALUE)");
    innerButtons.btnVClick();
    EXPECT_EQ(inner.Text(), "seçilen 2");
    EXPECT_EQ(innerButtons.BeyannameNo(), kSample);
    EXPECT_EQ(form.txtBtns.GetAlanAdi(), "txtIndirimKDV");
}

TEST_F(ParameterButtons, TheGridsValueFillsItsEditableColumnsFromTheStatementsRows)
{
    Define("grdA", TBynTanimTip::atSql, "SELECT 'r' || g, g * 1.5 FROM generate_series(1, 5) AS g ORDER BY g");
    // Three records for five result rows: the first three are overwritten in A and C and keep
    // their "b", while the last two are appended with B empty.
    for (int i = 0; i < 3; ++i)
        form.grdA.AppendRecord({"old", "b", 0});
    QStringList seen;
    // The result is read inside the event because the rows are held just for the length of the
    // click; after it ResultRows is null. Each After event adds two entries to the list.
    form.gridBtns.OnValueButton.After += [&] {
        seen << form.gridBtns.ResultValue
             << QString::number(form.gridBtns.ResultRows() ? form.gridBtns.ResultRows()->Count() : -1);
    };
    form.gridBtns.btnValue.Click();
    EXPECT_EQ(Cells(form.grdA), "r1|b|1,5; r2|b|3; r3|b|4,5; r4||6; r5||7,5");
    EXPECT_EQ(seen, QStringList({"r1", "5"}));
    EXPECT_FALSE(form.gridBtns.ResultRows());

    // Appending, every row of the result comes after the records held: one that a record holds already, as a row
    // typed by hand may, and two alike in one result are rows of their own.
    form.gridBtns.AppendRecordOnPrmResult = true;
    // UNION ALL keeps both "p" rows, where a plain UNION would merge them before the grid saw
    // them. 'r5' with 7.5 equals a record already held.
    Define("grdA", TBynTanimTip::atSql, "SELECT 'r5', 7.5 UNION ALL SELECT 'p', 2 UNION ALL SELECT 'p', 2");
    form.gridBtns.btnValue.Click();
    EXPECT_EQ(Cells(form.grdA), "r1|b|1,5; r2|b|3; r3|b|4,5; r4||6; r5||7,5; r5||7,5; p||2; p||2");
    // Nothing is matched against earlier fills, so a second click adds the same three rows again:
    // 8 + 3 = 11.
    form.gridBtns.btnValue.Click();
    EXPECT_EQ(form.grdA.RecordCount(), 11);

    // Three columns for two editable ones: the first row's two are written, then the fill stops.
    Define("grdA", TBynTanimTip::atSql, "SELECT 'x', 2, 3");
    form.gridBtns.AppendRecordOnPrmResult = false;
    EXPECT_TRUE(Message(3188).OccursIn(Refusal([&] { form.gridBtns.btnValue.Click(); })));
    EXPECT_EQ(Cells(form.grdA).section("; ", 0, 0), "x|b|2");
    // Three completed clicks gave two entries each. The refused fill raised no After event, so the
    // count stays at 6.
    EXPECT_EQ(seen.size(), 6);

    // Without a definition nothing is written, and the After event still comes.
    Sql("DELETE FROM TBLBEYANNAMEPRMTANIM");
    form.gridBtns.btnValue.Click();
    EXPECT_EQ(form.gridBtns.ResultValue, "");
    EXPECT_EQ(seen.size(), 8);
    EXPECT_FALSE(form.gridBtns.ParametreTanimlamasiVarmi());
}

TEST_F(ParameterButtons, TheGridsRowButtonsRunTheirEventsAroundTheirOwnAction)
{
    QStringList calls;
    form.gridBtns.OnAddRowButton.Before += [&] { calls << "before"; };
    form.gridBtns.OnAddRowButton.After += [&] { calls << "after"; };
    form.gridBtns.btnAddRow.Click();
    EXPECT_EQ(form.grdA.RecordCount(), 1);
    // A handler here replaces the button's own action: the second click adds no row, yet Before
    // and After still run around it.
    form.gridBtns.OnAddRowButton.InsteadOf += [&] { calls << "instead"; };
    form.gridBtns.btnAddRow.Click();
    EXPECT_EQ(form.grdA.RecordCount(), 1);
    EXPECT_EQ(calls, QStringList({"before", "after", "before", "instead", "after"}));

    form.grdA.AppendRecord();
    form.grdA.AppendRecord();
    // Deletion applies to the current record, counted from zero. One of the three goes and two
    // remain.
    form.grdA.SetCurrentRecord(1);
    form.gridBtns.btnDelRow.Click();
    EXPECT_EQ(form.grdA.RecordCount(), 2);
    form.gridBtns.btnClearRows.Click();
    EXPECT_EQ(form.grdA.RecordCount(), 0);

    form.gridBtns.SetShowExcelButton(false);
    form.gridBtns.SetShowClearRowsButton(false);
    QStringList shown;
    for (TKovSpeedButton* button :
         {&form.gridBtns.btnAddRow, &form.gridBtns.btnDelRow, &form.gridBtns.btnExcel, &form.gridBtns.btnClearRows,
          &form.gridBtns.btnParameter, &form.gridBtns.btnValue}) {
        // The Excel and clear buttons are hidden through the widget that holds them, so the parent
        // is asked. isHidden is used because the form itself is never shown, and isVisible would
        // be false for all six.
        if (!button->parentWidget()->isHidden())
            shown << button->GetCaption();
    }
    EXPECT_EQ(shown, QStringList({"+", "-", "P", "V"}));
}

TEST_F(ParameterButtons, TheDefinitionWindowOffersTheKindsThatFitItsField)
{
    // Gives the offered kinds as numbers, then the column types. 0 is a fixed value, 1 a script, 2
    // account lines and 3 a statement.
    const auto kinds = [&](Component& owner, const QString& field, TBynTanimTipleri allowed = AllTanimTipleri()) {
        TfrmYeniBeyannameParametreTanim window({}, owner, kSample, field, TPrmTanimDataType::ptdtString, allowed);
        QStringList names;
        for (TBynTanimTip kind : window.OfferedKinds())
            names << QString::number(int(kind));
        return names.join(",") + " " + window.GridColDataTypes().join(",");
    };
    EXPECT_EQ(kinds(form.txtIndirimKDV, "txtIndirimKDV"), "0,1,2,3 String");
    EXPECT_EQ(kinds(form.cmbA, "cmbA"), "0,1,3 String");
    EXPECT_EQ(kinds(form.chkA, "chkA"), "0,1,3 String");
    // A whole grid takes no fixed value and no account lines, and its types list the editable
    // columns A and C without B. A single cell, as in "grdA#1#3", is offered the same kinds as a
    // text field.
    EXPECT_EQ(kinds(form.grdA, "grdA"), "1,3 String,Float");
    EXPECT_EQ(kinds(form.grdA, "grdA#1#3"), "0,1,2,3 String");
    EXPECT_EQ(kinds(form.txtIndirimKDV, "txtIndirimKDV", {TBynTanimTip::atSabitDeger, TBynTanimTip::atSql}),
              "0,3 String");
}

TEST_F(ParameterButtons, TheDefinitionWindowSavesChecksAndDeletes)
{
    {
        TfrmYeniBeyannameParametreTanim window({}, form.txtIndirimKDV, kSample, "txtIndirimKDV",
                                               TPrmTanimDataType::ptdtInteger, AllTanimTipleri());
        // An empty value for an integer field is no integer.
        EXPECT_TRUE(Message(3187).OccursIn(Refusal([&] { window.btnkaydetClick(); })));
        window.txtSabitDeger.SetText("12");
        window.txtAciklama.SetText("Sabit");
        window.btnkaydetClick();
        EXPECT_TRUE(messages.Told(2035));
    }
    EXPECT_EQ(Sql("SELECT TANIMTIPI, DEGER, ACIKLAMA FROM BEYANNAMEPRMTANIM"), "0|12|Sabit");

    {
        // An empty value for a text field saves nothing and says nothing.
        TfrmYeniBeyannameParametreTanim window({}, form.txtIndirimKDV, kSample, "txtB", TPrmTanimDataType::ptdtString,
                                               AllTanimTipleri());
        // The count stays at 1, the definition saved above for the other field. Deleting then
        // finds nothing stored for txtB and tells message 3220.
        window.btnkaydetClick();
        EXPECT_EQ(Sql("SELECT COUNT(*) FROM BEYANNAMEPRMTANIM"), "1");
        window.btnSilClick();
        EXPECT_TRUE(messages.Told(3220));
    }

    // The stored definition opens as it was saved, and is deleted on a yes.
    TfrmYeniBeyannameParametreTanim window({}, form.txtIndirimKDV, kSample, "txtIndirimKDV",
                                           TPrmTanimDataType::ptdtInteger, AllTanimTipleri());
    EXPECT_EQ(window.txtSabitDeger.Text(), "12");
    EXPECT_EQ(window.txtAciklama.Text(), "Sabit");
    // The answer is queued before the click, since the question is asked and answered while
    // btnSilClick runs.
    messages.AnswerNext(Answer::No);
    window.btnSilClick();
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM BEYANNAMEPRMTANIM"), "1");
    messages.AnswerNext(Answer::Yes);
    window.btnSilClick();
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM BEYANNAMEPRMTANIM"), "0");
}

TEST_F(ParameterButtons, TheDefinitionWindowEditsScriptsAndStatementsAsTheScriptEditorDoes)
{
    TfrmYeniBeyannameParametreTanim window({}, form.txtIndirimKDV, kSample, "txtIndirimKDV",
                                           TPrmTanimDataType::ptdtDouble, AllTanimTipleri());
    window.AfterConstruction();
    // Serves as the reference for the script font, so the test follows the script editor if its
    // font changes.
    const TfrmKovScriptForm editor("", {}, {});
    const auto& script = *editor.Find<TMemo>("edScript");
    const std::tuple<int, TTabSheet*, TMemo*> kinds[] = {{1, &window.tsScript, &window.ZarvXScript},
                                                         {3, &window.tsSql, &window.memoDeger}};
    for (const auto& [kind, page, memo] : kinds) {
        EnterValue(window.cmbTanimTipi, QString("#%1").arg(kind));
        EXPECT_EQ(window.pgc1.ActivePage(), page) << kind;
        EXPECT_EQ(memo->font().family(), script.font().family()) << kind;
        EXPECT_EQ(memo->lineWrapMode(), QPlainTextEdit::NoWrap) << kind;
        // Guards the comparison above: if the script font were the same as an ordinary field's,
        // equal fonts would prove nothing.
        EXPECT_NE(memo->font().family(), window.txtSabitDeger.font().family()) << kind;
    }
}

TEST_F(ParameterButtons, TheDefinitionWindowEntersAccountLines)
{
    TfrmYeniBeyannameParametreTanim window({}, form.txtIndirimKDV, kSample, "txtIndirimKDV",
                                           TPrmTanimDataType::ptdtDouble, AllTanimTipleri());
    window.AfterConstruction();
    EnterValue(window.cmbTanimTipi, "#2");
    EXPECT_EQ(window.pgc1.ActivePage(), &window.tsHesapKodu);
    // No button is pressed to add a line. Moving the focus on to golgeText enters it, so the code,
    // period and balance kind must be set first; the focus then returns to the code field, emptied
    // for the next line.
    const auto enterLine = [&](const QString& code, int period, int kind) {
        EnterValue(window.txtHesapKoduDeger, code);
        window.cmbDonem.SetItemIndex(period);
        window.cmbBakiyeTip.SetItemIndex(kind);
        window.golgeText.SetFocus();
        window.txtHesapKoduDeger.SetFocus();
    };
    enterLine("191%", 0, 0);
    enterLine("191.02", 1, 2);
    const auto lines = [&] {
        QStringList texts;
        for (const TBynParamTanimTra& line : window.Tanim().HesapKoduList)
            texts << QString("%1 %2 %3 %4")
                         .arg(line.HesapKodu, line.HesapAdi)
                         .arg(int(line.Donem))
                         .arg(int(line.BakiyeTipi));
        return texts.join("; ");
    };
    // A pattern takes the name of the first account it matches.
    EXPECT_EQ(lines(), "191% İndirilecek KDV 0 0; 191.02 İthalat 1 2");
    EXPECT_EQ(window.txtHesapKoduDeger.Text(), "");

    // With every selection removed, deleting the selected lines takes none. The same delete button
    // empties the list at the end, once all are selected.
    window.tbTumunuKaldir.Click();
    window.tbISecilenleriSil.Click();
    EXPECT_EQ(window.Tanim().HesapKoduList.size(), 2);

    // Preview reads the lines as they stand, before they are saved.
    window.btnOnizlemeClick();
    EXPECT_TRUE(messages.Told("750"));
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM BEYANNAMEPRMTANIMTRA"), "0");
    window.btnkaydetClick();
    EXPECT_TRUE(messages.Told(2035));
    EXPECT_EQ(Sql("SELECT string_agg(HESAPKODU, ',' ORDER BY INCKEYNO) FROM BEYANNAMEPRMTANIMTRA"), "191%,191.02");

    window.tbTumunuSec.Click();
    window.tbISecilenleriSil.Click();
    EXPECT_TRUE(window.Tanim().HesapKoduList.isEmpty());
}

TEST_F(ParameterButtons, AVersionsRowsGiveFieldsAndCellsTheirParameters)
{
    // A row that names no parameter kinds gets no buttons, and the caller receives a null pointer.
    const FieldRow plain{.control = "txtPlain"};
    EXPECT_EQ(AddParameterButtons(form, form.txtIndirimKDV, plain), nullptr);
    // The amount kind makes the value a double, and the parameter set leaves out account lines.
    // The button set is named "nbpsb" followed by the control's name.
    const FieldRow amount{.control = "txtIndirimKDV", .kind = ValueKind::Amount, .parameters = kSabitScriptSql};
    TKovBeyannameParamSaveGetButtons* buttons = AddParameterButtons(form, form.txtIndirimKDV, amount);
    ASSERT_TRUE(buttons);
    EXPECT_EQ(buttons->Name(), "nbpsbtxtIndirimKDV");
    EXPECT_EQ(buttons->OwnedControlDataType, TPrmTanimDataType::ptdtDouble);
    EXPECT_EQ(buttons->ParamTanimTipleri,
              TBynTanimTipleri({TBynTanimTip::atSabitDeger, TBynTanimTip::atScript, TBynTanimTip::atSql}));

    // A cell's parameter is kept under its grid, its row and its column, counted from one.
    Define("grdA#1#3", TBynTanimTip::atSabitDeger, "42");
    DeclarationCellParameters cells(form, [] { return QString(kSample); });
    // Row 0 and column 2 become the key "grdA#1#3". Row 2 and column 0 have no definition, and the
    // answer is then an empty optional, not an empty text.
    EXPECT_EQ(cells.CellParameterValue("grdA", 0, 2), std::optional<QString>("42"));
    EXPECT_EQ(cells.CellParameterDescription("grdA", 0, 2), "Tanım grdA#1#3");
    EXPECT_EQ(cells.CellParameterValue("grdA", 2, 0), std::nullopt);
}

} // namespace
} // namespace tavelmor
