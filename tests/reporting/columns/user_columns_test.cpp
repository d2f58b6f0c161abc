/*
 * Checks the columns a user adds to a report's result, from their stored definition to the cells
 * they fill. The plain tests work on the definition alone: its stored form, its comparison rules
 * and its carried keys. The DraftColumns tests keep a definition with a report draft in the
 * database, by the wizard or directly, then fill a TRaporForm tied to that draft and call
 * RapFormat, which gathers the keys, runs the query and writes the columns. A definition therefore
 * has to be stored before the run that is to show it.
 */
#include "core/db/sql.h"
#include "platform/decimal.h"
#include "platform/services.h"
#include "platform/table/table_view.h"
#include "platform/widgets/control.h"
#include "reporting/columns/user_defined_columns.h"
#include "reporting/drafts/report_draft.h"
#include "reporting/result/result_form.h"
#include "reporting/result/result_services.h"
#include "reporting/result/sheet_view.h"
#include "support/company_fixture.h"
#include "support/dialog_script.h"
#include "ui/controls/controls.h"
#include "ui/controls/memo.h"
#include "ui/workbook/workbook.h"
#include "ui/workbook/workbook_file.h"

namespace tavelmor {
namespace {

// Makes a key read from `column`, counted from 1. With vCellValue a row takes its own cell; a
// vUpForward key also needs SearchValue and ReturnValueColumn, which the caller sets afterwards.
std::shared_ptr<TUserDefinedKeyField> KeyField(int column, TValuationType kind = vCellValue)
{
    auto field = std::make_shared<TUserDefinedKeyField>();
    field->ColumnUsedQuery = column;
    field->ValuationType = kind;
    return field;
}

std::shared_ptr<TResultField> ResultField(const QString& name, const QString& caption)
{
    auto field = std::make_shared<TResultField>();
    field->FieldName = name;
    field->Caption = caption;
    return field;
}

TEST(UserColumns, ADefinitionComesBackAsItWasStored)
{
    TUserDefinedReportFieldsManager manager;
    // The Turkish letters here and in the values below are deliberate: the round trip has to bring
    // back more than ASCII.
    manager.QueryText = "SELECT B.ADI FROM TBLANAHTARSAHALAR A JOIN ŞUBE B ON B.KOD = A.XANAHTAR1";
    auto carried = KeyField(2, vUpForward);
    carried->SearchValue = "Şişli";
    carried->SearchOperand = rLike;
    carried->ReturnValueColumn = 3;
    manager.UserDefinedKeyFieldList = {KeyField(1), carried};
    auto field = ResultField("ADI", "Şube Adı");
    field->Rule = true;
    field->DataRule = {4, rNotEqual, "İptal"};
    field->NDSType = ndstTutar;
    field->Color = "FF0000";
    manager.ResultFields = {field};

    const QString stored = manager.Serialize(true);
    EXPECT_TRUE(QRegularExpression("^[A-Za-z0-9+/]+=*$").match(stored).hasMatch());
    EXPECT_TRUE(manager.Serialize(false).contains("\\u015E"));
    const auto read = TUserDefinedReportFieldsManager::Deserialize(stored, true);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Serialize(false), manager.Serialize(false));
    // The session id is not part of the stored text: both definitions serialize alike, yet each
    // has its own id. DataQueryText filters on that id, so a definition read back selects its own
    // session's keys.
    EXPECT_NE(read->SessionId(), manager.SessionId());
    EXPECT_EQ(read->UserDefinedKeyFieldList[1]->SearchValue, "Şişli");
    EXPECT_EQ(read->ResultFields[0]->DataRule.Value, "İptal");

    // The sheet and row numbers are put in front of the user's own select list, so that each
    // result row can be led back to its sheet row. They are read through the alias A, which the
    // user's query has to give the key table.
    EXPECT_TRUE(read->DataQueryText(true).startsWith("SELECT A.XSHEETNUM,A.XSATIRNO,  B.ADI FROM"));
    EXPECT_TRUE(read->DataQueryText(true).endsWith(
        QString("\nWHERE A.XSESSIONID='%1'\nORDER BY A.XSHEETNUM,A.XSATIRNO").arg(read->SessionId())));
    // Empty text yields a null pointer, which callers must test for, while text that cannot be
    // read throws.
    EXPECT_FALSE(TUserDefinedReportFieldsManager::Deserialize("", true));
    EXPECT_THROW(TUserDefinedReportFieldsManager::Deserialize("bozuk", false), Exception);
    // Letters end at column 256: the parts are A, Z, AA and IV, and 257 adds an empty string.
    EXPECT_EQ(ColumnLetter(1) + ColumnLetter(26) + ColumnLetter(27) + ColumnLetter(256) + ColumnLetter(257), "AZAAIV");
}

TEST(UserColumns, RulesCompareInTurkishCapitals)
{
    // In Turkish, i pairs with İ and ı with I, so plain ASCII folding would fail the first two
    // cases. rLike looks for the value anywhere in the text, and an empty value matches nothing
    // rather than everything.
    const struct {
        TRuleOperand operand;
        QString value, text;
        bool matches;
    } cases[] = {
        {rEqual, "istanbul", "İSTANBUL", true}, {rEqual, "ISPARTA", "ısparta", true},
        {rNotEqual, "kasa", "KASA", false},     {rLike, "şiş", "Merkez ŞİŞLİ", true},
        {rLike, "", "her şey", false},          {rLike, "x", "", false},
    };
    for (const auto& test : cases)
        EXPECT_EQ(TDefinedColumnsRule({1, test.operand, test.value}).CompareValue(test.text), test.matches)
            << test.value.toStdString() << " / " << test.text.toStdString();
}

TEST(UserColumns, ACarriedKeyHoldsFromItsRowToTheNextMatch)
{
    TRaporBook book;
    Worksheet& sheet = book.Sheet();
    // Column B names its own row, so the value a carried key returns tells which row it was taken
    // from.
    for (int row = 1; row <= 9; ++row)
        sheet.SetTextRC(row, 2, QString("satır %1").arg(row));
    sheet.SetTextRC(3, 1, "Hesap");
    sheet.SetTextRC(7, 1, "hesap");
    TUserDefinedReportFieldsManager manager;
    auto carried = KeyField(1, vUpForward);
    carried->SearchValue = "HESAP";
    carried->ReturnValueColumn = 2;
    manager.UserDefinedKeyFieldList = {KeyField(2), carried};
    // The arguments are sheet, column, row and text. This fills the key on column 2 for row 5
    // alone; UpdateValidatedResult then works out the carried key for the rows of the book.
    manager.Validate(1, 2, 5, "beş");
    manager.UpdateValidatedResult(book);

    QStringList values;
    for (int row = 1; row <= 9; ++row)
        values << manager.ValidatedResult.at(QString("1#%1").arg(row))[1]->KeyFieldValue;
    // Rows 1 and 2 precede the first match and stay empty. Row 3 matches "HESAP" whatever its case
    // and hands on column B's "satır 3" until row 7 matches and replaces it.
    EXPECT_EQ(values,
              QStringList({"", "", "satır 3", "satır 3", "satır 3", "satır 3", "satır 7", "satır 7", "satır 7"}));
    EXPECT_EQ(manager.ValidatedResult.at("1#5")[0]->KeyFieldValue, "beş");
    // Entries are found by "sheet#row" and hold one slot for each key field, in list order. A key
    // that was never validated for a row leaves a null slot, so test the slot before reading it.
    EXPECT_FALSE(manager.ValidatedResult.at("1#4")[0]);
}

class DraftColumns : public CompanyTest {
protected:
    // Stores three accounts for the query to join, and a draft without columns. The draft's module
    // and program numbers are the same as those of the forms opened below.
    void SetUp() override
    {
        CompanyTest::SetUp();
        Sql("INSERT INTO TBLMUPLAN (HESAP_KODU, AGM, HS_ADI) VALUES ('100', 'M', 'Kasa'), ('120', 'M', 'Alıcılar'), "
            "('320', 'M', 'Satıcılar')");
        draft = std::make_unique<TRaporTaslakBilgi>();
        draft->RapForDataRapno = "3.0_LISTE";
        draft->RapForDataAciklama = "Hesaplar";
        draft->ModulNo = 12;
        draft->ProgramNo = 100;
        ASSERT_TRUE(draft->SaveToDB());
    }

    /// Codes in A from row 5, under a heading row that is used up to column B, or to `lastHeading`; `grouped` puts
    /// a group's heading, in A alone, between the titles and the codes.
    std::unique_ptr<TRaporForm> Run(int lastHeading = 2, bool grouped = false)
    {
        // The draft's number ties the form to the stored definition. The sheet must be filled
        // before RapFormat, since that call reads the keys from the cells and adds the columns.
        auto form = std::make_unique<TRaporForm>(ProgramContext{.module = 12, .program = 100, .caption = "Liste"});
        form->RapForDataSiraNo = draft->RapForDataSirano;
        form->Show();
        Worksheet& sheet = form->Report.Sheet();
        sheet.SetTextRC(1, 1, "Hesap Listesi");
        sheet.SetTextRC(4, 1, "Kod");
        sheet.SetTextRC(4, 2, "Tutar");
        if (lastHeading > 2)
            sheet.SetTextRC(4, lastHeading, "Son");
        int row = 5;
        if (grouped)
            sheet.SetTextRC(row++, 1, "Grup 1");
        // No account 999 exists, so the inner join returns no row for it and its added cells stay
        // empty. Each figure is ten times its row: 50 to 80, or 60 to 90 when grouped.
        for (const char* code : {"100", "120", "999", "320"}) {
            sheet.SetTextRC(row, 1, code);
            sheet.SetNumberRC(row, 2, Decimal(row * 10));
            ++row;
        }
        form->RapFormat();
        return form;
    }

    /// Works the wizard of the result: one key field in column A, the query, and the fields.
    void Define(TRaporForm& result, const QString& query, const QStringList& fields, const QString& refused = {})
    {
        // The script is set up before ShowWizard opens the window, and runs inside that call, so
        // capturing the parameters by reference holds.
        InNextDialog([&](TBasisKovForm& wizard) {
            const auto find = [&](const char* name) -> Control& {
                return dynamic_cast<Control&>(*wizard.FindComponent(name));
            };
            EnterValue(find("cbSorgudaKulKol"), "A");
            // Moving the focus to this control is what adds the entered key to the grid;
            // Golge_Text2 below does the same for a result field. Without it the page's values
            // would not be taken over.
            find("golge_text0").SetFocus();
            ClickComponent(find("btnNext"));
            find("MemoSQL").SetText(query);
            ClickComponent(find("btnNext"));
            for (const QString& field : fields) {
                EnterValue(find("edSorguSaha"), field);
                EnterValue(find("edColCaption"), field == "HS_ADI" ? "Hesap Adı" : field);
                // "#n" picks a list entry by its index. Entry 3 gives UZUNLUK a number format with
                // two decimals, so a length of 4 is shown as 4,00.
                EnterValue(find("cbNdsType"), field == "UZUNLUK" ? "#3" : "#0");
                find("Golge_Text2").SetFocus();
            }
            ClickComponent(find("btnNext"));
            if (!refused.isEmpty())
                EXPECT_TRUE(messages.Told(refused)) << refused.toStdString();
        });
        RequireService<CustomColumnService>().ShowWizard(result);
    }

    /// Stores the draft's columns as the wizard would: one key field in column A, `text` and `fields`.
    void StoreColumns(const QString& text, std::vector<std::shared_ptr<TResultField>> fields)
    {
        // Goes past the wizard and its checks, so a test can also store a query that the wizard
        // would not let through.
        TUserDefinedReportFieldsManager definition;
        definition.QueryText = text;
        definition.UserDefinedKeyFieldList = {KeyField(1)};
        definition.ResultFields = std::move(fields);
        draft->SaveUserDefinedReportFields(definition.Serialize(true));
    }

    // Joins a column's shown texts from heading row 4 to the sheet's last row. An empty cell
    // leaves nothing between two bars: "||||" is five empty cells, rows 4 to 8.
    static QString Column(const Worksheet& sheet, int col)
    {
        QStringList cells;
        for (int row = 4; row <= sheet.LastRow(); ++row)
            cells << sheet.FormattedTextRC(row, col);
        return cells.join('|');
    }

    std::unique_ptr<TRaporTaslakBilgi> draft;
    // XANAHTAR1 holds the first key field's value, here the code from column A.
    const QString query = "SELECT B.HS_ADI, length(B.HS_ADI) UZUNLUK FROM TBLANAHTARSAHALAR A\n"
                          "JOIN MUPLAN B ON (B.HESAP_KODU = A.XANAHTAR1)";
};

TEST_F(DraftColumns, ADefinedColumnIsStoredWithTheDraftAndShownInTheNextRun)
{
    std::unique_ptr<TRaporForm> first = Run();
    ASSERT_TRUE(RequireService<CustomColumnService>().Offered(*first));
    Define(*first, query, {"HS_ADI", "UZUNLUK"});
    EXPECT_EQ(Sql(QString("SELECT CUSTOMCOLUMN IS NOT NULL FROM RAPORTASLAK WHERE INCKEYNO = %1").arg(draft->Inckeyno)),
              "t");
    // The first window is closed before the second run, so the columns seen next can come only
    // from the stored draft.
    first.reset();

    std::unique_ptr<TRaporForm> second = Run();
    const Worksheet& sheet = second->Report.Book.Sheet();
    EXPECT_EQ(Column(sheet, 3), "Hesap Adı|Kasa|Alıcılar||Satıcılar");
    // The lengths of Kasa, Alıcılar and Satıcılar, counted in characters and not in bytes; 999 has
    // none.
    EXPECT_EQ(Column(sheet, 4), "UZUNLUK|4,00|8,00||9,00");
    EXPECT_EQ(sheet.KindRC(5, 4), CellKind::Number);
    EXPECT_EQ(sheet.GetCellFormat(4, 3).FontColor, color::Red);
    // The run's keys, one for each written cell of column A, live while its window does.
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TBLANAHTARSAHALAR"), "6");
    // The six keys were the title, the heading "Kod" and the four codes. Closing the window
    // removes them, so the count of zero has to follow the reset.
    second.reset();
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TBLANAHTARSAHALAR"), "0");
}

TEST_F(DraftColumns, ATitleGoesToTheNextFreeColumnHoweverFarRight)
{
    StoreColumns(query, {ResultField("HS_ADI", "Hesap Adı")});
    // The titles land in columns 255, 256 and 301, the last of them beyond where ColumnLetter
    // still gives letters.
    for (const int last : {254, 255, 300}) {
        std::unique_ptr<TRaporForm> result = Run(last);
        EXPECT_EQ(Column(result->Report.Book.Sheet(), last + 1), "Hesap Adı|Kasa|Alıcılar||Satıcılar") << last;
    }
}

TEST_F(DraftColumns, AGroupsHeadingAboveTheFirstRowLeavesTheReportsOwnColumnsAsTheyAre)
{
    StoreColumns(query, {ResultField("HS_ADI", "Hesap Adı"), ResultField("UZUNLUK", "Uzunluk")});
    std::unique_ptr<TRaporForm> result = Run(2, true);
    const Worksheet& sheet = result->Report.Book.Sheet();
    // The title belongs on the row above the first matched value, here row 5, where only column A
    // is used. Taking the next free column from that row alone would give B and overwrite the
    // figures; the heading row's width moves it to C.
    EXPECT_EQ(Column(sheet, 2), "Tutar||60|70|80|90");
    EXPECT_EQ(Column(sheet, 3), "|Hesap Adı|Kasa|Alıcılar||Satıcılar");
    EXPECT_EQ(Column(sheet, 4), "|Uzunluk|4|8||9");
}

// A result of three sheets, the second wider than the first: each sheet gets the title over its own first row of
// values, at its own next free column, and the second sheet's own figures stay as the report wrote them.
TEST_F(DraftColumns, EachSheetTakesTheTitleAtItsOwnNextFreeColumn)
{
    StoreColumns(query, {ResultField("HS_ADI", "Hesap Adı")});
    auto form = std::make_unique<TRaporForm>(ProgramContext{.module = 12, .program = 100, .caption = "Liste"});
    form->RapForDataSiraNo = draft->RapForDataSirano;
    form->Show();
    TRaporBook& book = form->Report.Book;
    Worksheet& first = book.Sheet(1);
    first.SetTextRC(1, 1, "Kod");
    first.SetTextRC(1, 2, "Tutar");
    first.SetTextRC(2, 1, "100");
    first.SetTextRC(2, 2, "10");
    Worksheet& second = book.AddSheet("Ayrıntı");
    for (int col = 1; col <= 4; ++col)
        second.SetTextRC(3, col, QString("Başlık %1").arg(col));
    // The first value is on row 4, so the title goes to row 3, in column 5 after the four
    // headings. Using the first sheet's column 3 here would overwrite "4-3" and "5-3".
    second.SetTextRC(4, 1, "120");
    second.SetTextRC(5, 1, "320");
    for (int row = 4; row <= 5; ++row) {
        for (int col = 2; col <= 4; ++col)
            second.SetTextRC(row, col, QString("%1-%2").arg(row).arg(col));
    }
    // A sheet whose values begin on its first row, as one that goes on from the one before, keeps that one's column.
    book.AddSheet("Devam").SetTextRC(1, 1, "100");
    form->RapFormat();

    const auto column = [](const Worksheet& sheet, int col, int from) {
        QStringList cells;
        for (int row = from; row <= sheet.LastRow(); ++row)
            cells << sheet.TextRC(row, col);
        return cells.join('|');
    };
    EXPECT_EQ(column(book.Sheet(1), 3, 1), "Hesap Adı|Kasa");
    EXPECT_EQ(column(book.Sheet(2), 3, 3), "Başlık 3|4-3|5-3");
    EXPECT_EQ(column(book.Sheet(2), 5, 3), "Hesap Adı|Alıcılar|Satıcılar");
    // Row 1 has no row above it for a title, so the name goes straight into column 5, taken over
    // from the second sheet.
    EXPECT_EQ(book.Sheet(3).TextRC(1, 5), "Kasa");
}

TEST_F(DraftColumns, AKeptResultOpensWithTheColumnsItWasKeptWith)
{
    StoreColumns(query, {ResultField("HS_ADI", "Hesap Adı")});
    const QByteArray kept = SaveToBytes(Run()->Report.Book);

    auto opened = std::make_unique<TRaporForm>(ProgramContext{.module = 12, .program = 100, .caption = "Liste"});
    opened->RapForDataSiraNo = draft->RapForDataSirano;
    opened->Show();
    LoadFromBytes(opened->Report.Book, kept);
    // Has to be set before RapFormat: it marks the book as a loaded one that already has its
    // columns. Otherwise they would be added again in column 4, which is checked to be empty.
    opened->ReportFileLoading = true;
    opened->RapFormat();
    const Worksheet& sheet = opened->Report.Book.Sheet();
    EXPECT_EQ(Column(sheet, 3), "Hesap Adı|Kasa|Alıcılar||Satıcılar");
    EXPECT_EQ(Column(sheet, 4), "||||");
    EXPECT_TRUE(RequireService<CustomColumnService>().Offered(*opened));
}

TEST_F(DraftColumns, TheKeyPageTakesTenKeysAndSearchesOnlyForCarriedOnes)
{
    std::unique_ptr<TRaporForm> result = Run();
    InNextDialog([&](TBasisKovForm& wizard) {
        const auto find = [&](const char* name) -> Control& {
            return dynamic_cast<Control&>(*wizard.FindComponent(name));
        };
        auto& grid = dynamic_cast<TableView&>(find("cxGridAnahtar"));
        EnterValue(find("cbDegerTip"), "#1");
        EXPECT_TRUE(find("neSearchValue0").Enabled());
        EnterValue(find("neSearchValue0"), "Kasa");
        EnterValue(find("cbValue0"), "#1");
        // Going back to the plain cell value clears and disables the search text and resets its
        // operand, so no leftover search stays with a key that does not use one.
        EnterValue(find("cbDegerTip"), "#0");
        EXPECT_FALSE(find("neSearchValue0").Enabled());
        EXPECT_EQ(find("neSearchValue0").Text(), "");
        EXPECT_EQ(dynamic_cast<TKovComboBox&>(find("cbValue0")).ItemIndex(), 0);

        // Without a column nothing is added, and the focus goes back to it.
        find("golge_text0").SetFocus();
        EXPECT_EQ(grid.RecordCount(), 0);
        EXPECT_EQ(wizard.ActiveControl(), &find("cbSorgudaKulKol"));
        // Eleven columns are tried and the grid stops at ten; the tenth, on record 9, is column J.
        for (int column = 1; column <= 11; ++column) {
            EnterValue(find("cbSorgudaKulKol"), "#" + QString::number(column));
            find("golge_text0").SetFocus();
        }
        EXPECT_EQ(grid.RecordCount(), 10);
        EXPECT_EQ(grid.TextAt(0, 9), "J");
    });
    RequireService<CustomColumnService>().ShowWizard(*result);
    // The script never goes on to the last page, so the keys entered are not stored with the
    // draft.
    EXPECT_EQ(Sql("SELECT CUSTOMCOLUMN IS NULL FROM RAPORTASLAK"), "t");
}

TEST_F(DraftColumns, ABrokenOrWritingQueryIsRefused)
{
    std::unique_ptr<TRaporForm> result = Run();
    const QString notRun = Message(-7209).Text();
    // Each query fails on a different check: it does not read the key table, it names an unknown
    // column, it carries a second statement, or it does not return a listed field, which the
    // message names in brackets.
    Define(*result, "SELECT B.HS_ADI FROM MUPLAN B", {"HS_ADI"}, Message(-7211).Text());
    Define(*result, "SELECT B.YOK FROM TBLANAHTARSAHALAR A JOIN MUPLAN B ON B.HESAP_KODU = A.XANAHTAR1", {"YOK"},
           notRun);
    Define(*result, "SELECT 1 HS_ADI FROM TBLANAHTARSAHALAR A; DELETE FROM TBLMUPLAN", {"HS_ADI"}, notRun);
    Define(*result, query, {"HS_ADI", "SOYADI"}, "[ SOYADI ]");
    EXPECT_EQ(Sql("SELECT CUSTOMCOLUMN IS NULL FROM RAPORTASLAK"), "t");

    // A query that would write, stored behind the wizard's back, runs read-only: the report stands without it.
    Sql("CREATE FUNCTION sil() RETURNS int LANGUAGE sql AS 'DELETE FROM TBLMUPLAN RETURNING 1'");
    // The text is a single SELECT and the DELETE sits inside the function, so it shows only when
    // the query runs. The database then refuses it, all three accounts remain, and not even the
    // title is written.
    StoreColumns("SELECT sil() SILINEN FROM TBLANAHTARSAHALAR A", {ResultField("SILINEN", "Silinen")});
    result = Run();
    EXPECT_TRUE(messages.Told("read-only"));
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TBLMUPLAN"), "3");
    EXPECT_EQ(Column(result->Report.Book.Sheet(), 3), "||||");
}

} // namespace
} // namespace tavelmor
