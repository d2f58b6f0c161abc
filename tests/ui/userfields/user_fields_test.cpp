/*
 * Exercises a panel of user-defined fields from the definitions in the database, through the
 * controls drawn for them, to the row finally stored. Each test first runs `Define`, directly or
 * through `Draw`, because the field rows must exist before `DrawUserDefinedFields` is called.
 * Values then enter as a list, as JSON, from an opened query, by typing or from a lookup, and are
 * read back with `GetNewCustCtrlItemsInstance`. `KulTanSahaKaydet` writes those items to TBLISEK,
 * where plain SQL checks them. Further tests cover the validation of imported rows and the split
 * kept in the grid settings.
 */
#include "core/db/query.h"
#include "core/session/session.h"
#include "platform/clock.h"
#include "platform/widgets/user_input.h"
#include "support/company_fixture.h"
#include "support/printers.h"
#include "ui/excel/import_row.h"
#include "ui/forms/form_extensions.h"
#include "ui/forms/kov_form.h"
#include "ui/grid/grid_settings.h"
#include "ui/userfields/user_field_panel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSplitter>

namespace tavelmor {
namespace {

// Controls are addressed as column, underscore and table, such as `ADET_TBLISEK`. Items come back
// sorted by column name, not in the order the definitions were inserted, so an index into them
// shifts when a test adds fields.
class UserFields : public CompanyTest {
protected:
    /// The table and its fields, with `definitions` run on them afterwards.
    void Define(const QString& definitions = {})
    {
        // `std::exchange` returns the old flag, so the script runs on the first call only; a
        // second CREATE TABLE would fail in tests that draw two windows. The CASE has no ELSE, so
        // ADET alone gets 'E' in ZORUNLU and the other fields get NULL.
        if (!std::exchange(defined_, true))
            Sql(R"(CREATE TABLE TBLISEK (KOD varchar(9) PRIMARY KEY, ADET int, GUN timestamp, NOTU varchar(20), RENK int);
               INSERT INTO URTYENIALAN (TIP, ALANADI, ALANTIPI, BASLIK, COMPONENTTIP) VALUES (2, 'ADET', 2, 'Adet', 1),
                   (2, 'GUN', 5, 'Gün', 1), (2, 'NOTU', 1, 'Not', 1), (2, 'RENK', 2, 'Renk', 5);
               INSERT INTO URTYENIALANTABLO (TABLOADI, TIP, ALANADI, ZORUNLU)
                   SELECT 'TBLISEK', 2, ALANADI, CASE ALANADI WHEN 'ADET' THEN 'E' END FROM URTYENIALAN;
               INSERT INTO URTYENIALANDEGER (TIP, ALANADI, GOSTERSIRASI, DEGER)
                   VALUES (2, 'RENK', 1, 'Al'), (2, 'RENK', 2, 'Ak'))");
        if (!definitions.isEmpty())
            Sql(definitions);
    }

    TUretKulTanSaha& Draw(TKovForm& window, const QString& definitions = {})
    {
        // The definitions come before the panel is drawn. The 2 in `FieldDefModuleType` matches
        // the TIP of the rows that `Define` inserts.
        Define(definitions);
        auto& panel = window.Add<TUretKulTanSaha>("Sahalar", {.TableName = "TBLISEK", .FieldDefModuleType = 2});
        Form{panel}.AttachTo(window);
        panel.DrawUserDefinedFields();
        return panel;
    }

private:
    bool defined_ = false;
};

TEST_F(UserFields, AnUnboundPanelSavesItsValuesAndClearsAnEmptiedOne)
{
    TKovForm window;
    TUretKulTanSaha& panel = Draw(window);
    // ADET, the one field with ZORUNLU 'E', is still empty here; once it holds 12, the same call
    // returns true.
    EXPECT_THROW(panel.BeforePost(), EKovrelWarning);

    panel.SetCustCtrlItemsValues({{"ADET_TBLISEK", "12", {}},
                                  {"GUN_TBLISEK", "30.06.2025", {}},
                                  {"NOTU_TBLISEK", "Acele", {}},
                                  {"RENK_TBLISEK", "2", {}}});
    EXPECT_TRUE(panel.BeforePost());
    // TBLISEK is empty, so this save has to create the row. The apostrophe in the key checks that
    // it reaches the database as data and doesn't end an SQL string.
    KulTanSahaKaydet("TBLISEK", "KOD", "A'1", panel.GetNewCustCtrlItemsInstance());
    EXPECT_EQ(Sql("SELECT KOD, ADET, to_char(GUN, 'MMDD'), NOTU, RENK FROM TBLISEK"), "A'1|12|0630|Acele|2");

    // Unlike the JSON setter, this one leaves fields that the list doesn't name alone, so ADET
    // stays 12. COUNT skips NULL, so the two zeros show that emptied values are stored as NULL.
    panel.SetCustCtrlItemsValues({{"GUN_TBLISEK", "", {}}, {"NOTU_TBLISEK", "", {}}});
    KulTanSahaKaydet("TBLISEK", "KOD", "A'1", panel.GetNewCustCtrlItemsInstance());
    EXPECT_EQ(Sql("SELECT SUM(ADET), COUNT(GUN), COUNT(NOTU) FROM TBLISEK"), "12|0|0");

    // Starting afresh empties the fields, but for a check list.
    panel.SetUserFieldDefaultValues();
    const TUretCustCtrlItemArray fresh = panel.GetNewCustCtrlItemsInstance();
    EXPECT_EQ(fresh[0].CtrlValue + '|' + fresh[3].CtrlValue, "|2");
}

TEST_F(UserFields, AnUnboundPanelTakesItsValuesFromJsonAndFromAStoredRow)
{
    const QString lists = R"(ALTER TABLE TBLISEK ADD SEKIL varchar(10), ADD YON varchar(10), ADD ONAY varchar(5);
        INSERT INTO URTYENIALAN (TIP, ALANADI, ALANTIPI, BASLIK, COMPONENTTIP)
            VALUES (2, 'SEKIL', 1, 'Şekil', 0), (2, 'YON', 1, 'Yön', 3), (2, 'ONAY', 1, 'Onay', 2);
        INSERT INTO URTYENIALANTABLO (TABLOADI, TIP, ALANADI)
            VALUES ('TBLISEK', 2, 'SEKIL'), ('TBLISEK', 2, 'YON'), ('TBLISEK', 2, 'ONAY');
        INSERT INTO URTYENIALANDEGER (TIP, ALANADI, GOSTERSIRASI, DEGER) VALUES (2, 'SEKIL', 1, 'Kare'),
            (2, 'SEKIL', 2, 'Daire'), (2, 'YON', 1, 'Kuzey'), (2, 'YON', 2, 'Güney'), (2, 'ONAY', 1, 'Evet'),
            (2, 'ONAY', 2, 'Hayır'))";
    // Joins the values in item order, so one comparison checks both content and order.
    const auto values = [](const TUretCustCtrlItemArray& items) {
        QStringList texts;
        for (const TUretCustCtrlItem& item : items)
            texts << item.CtrlValue;
        return texts.join('|');
    };
    TKovForm window;
    TUretKulTanSaha& panel = Draw(window, lists);
    // NOTU is filled first so that its emptying by the JSON below can be seen.
    panel.SetCustCtrlItemsValues({{"NOTU_TBLISEK", "Acele", {}}});
    // A check list takes the items that the text names; a field that the text does not name is emptied.
    panel.SetCustCtrlItemsValuesFromJSON(QJsonDocument::fromJson(R"({"Controls": [{"Name": "adet_tblisek", "Value": 5},
        {"Name": "GUN_TBLISEK", "Value": "01.04.2025"}, {"Name": "RENK_TBLISEK", "Value": "Ak"},
        {"Name": "SEKIL_TBLISEK", "Value": "Daire"}, {"Name": "YON_TBLISEK", "Value": "Güney"},
        {"Name": "ONAY_TBLISEK", "Value": "Evet"}]})")
                                             .object());
    // The order is ADET, GUN, NOTU, ONAY, RENK, SEKIL, YON. ADET was named in lower case and given
    // as a number, yet arrives as "5"; the item text "Ak" comes back as 2, while SEKIL and YON
    // keep their texts.
    EXPECT_EQ(values(panel.GetNewCustCtrlItemsInstance()), "5|01.04.2025||Evet|2|Daire|Güney");
    KulTanSahaKaydet("TBLISEK", "KOD", "A1", panel.GetNewCustCtrlItemsInstance());
    EXPECT_EQ(Sql("SELECT ADET, to_char(GUN, 'YYYYMMDD'), COALESCE(NOTU, '-'), RENK, SEKIL, YON, ONAY FROM TBLISEK"),
              "5|20250401|-|2|Daire|Güney|Evet");

    // Another panel shows the stored row as the first one held it; an unchecked box is its second value.
    TKovForm other;
    TUretKulTanSaha& again = Draw(other);
    TXQuery row;
    row.SetSQL("SELECT * FROM TBLISEK");
    row.Open();
    // The inner call turns the query's current row into items, so the query must be open by now;
    // the outer call puts them into the controls.
    again.SetCustCtrlItemsValues(again.GetNewCustCtrlItemsInstance(row));
    EXPECT_EQ(values(again.GetNewCustCtrlItemsInstance()), "5|01.04.2025||Evet|2|Daire|Güney");
    // Index 3 is ONAY here, not RENK as in a panel with the four basic fields.
    again.SetCustCtrlItemsValues({{"ONAY_TBLISEK", "", {}}});
    EXPECT_EQ(again.GetNewCustCtrlItemsInstance()[3].CtrlValue, "Hayır");
}

TEST_F(UserFields, ImportedRowsAreChecked)
{
    TKovForm window;
    const TUretKulTanSaha& panel = Draw(window);
    // The values of ADET, GUN, NOTU and RENK, and the message that refuses them.
    const std::pair<QJsonArray, Message> cases[] = {
        {{3, "", "", ""}, {}},
        {{3, "30.06.2025", "", "Al,Ak"}, {}},
        {{0, "", "", ""}, -6779},
        {{"üç", "", "", ""}, -6780},
        {{3, "31.02.2025", "", ""}, -6780},
        {{3, "", "", "Al,Mor"}, -6781},
        {{3, 0, "", ""}, -6780},
        {{3, "0", "", ""}, -6780},
    };
    // A default `Message` marks a row that must pass. Zero in ADET is refused with a message of
    // its own, -6779, apart from the -6780 for text that is no number. An empty GUN passes, but 0
    // and "0" do not count as empty. "Al,Mor" fails although "Al" is on the list.
    for (const auto& [values, refusal] : cases) {
        QJsonArray controls;
        for (const QJsonValue entry : panel.Serialize().value("Controls").toArray()) {
            QJsonObject element = entry.toObject();
            // `controls.size()` is the number of elements already copied, hence the index of the
            // current one; it must be read before the append.
            element["RefControlValue"] = values[controls.size()];
            controls << element;
        }
        TBaseExcel row;
        row.ExJSon = {{"Controls", controls}};
        EXPECT_EQ(panel.DataImportValidation(row), refusal == Message()) << row.StatusMessage.toStdString();
        // The text is checked only for refused rows.
        EXPECT_TRUE(refusal == Message() || refusal.OccursIn(row.StatusMessage)) << row.StatusMessage.toStdString();
    }
}

TEST_F(UserFields, AValueOutOfALongListIsNamedAsTheOneRefused)
{
    TKovForm window;
    // The list grows from two entries to six. "Mor" is now a valid entry, so the refused text
    // needs another word.
    const TUretKulTanSaha& panel = Draw(window, R"(INSERT INTO URTYENIALANDEGER (TIP, ALANADI, GOSTERSIRASI, DEGER)
        VALUES (2, 'RENK', 3, 'Mor'), (2, 'RENK', 4, 'Sarı'), (2, 'RENK', 5, 'Yeşil'), (2, 'RENK', 6, 'Gri'))");
    QJsonArray controls;
    for (const QJsonValue entry : panel.Serialize().value("Controls").toArray()) {
        QJsonObject element = entry.toObject();
        element["RefControlValue"] = QJsonArray{3, "", "", "Al,Karadeniz"}[controls.size()];
        controls << element;
    }
    TBaseExcel row;
    row.ExJSon = {{"Controls", controls}};
    EXPECT_FALSE(panel.DataImportValidation(row));
    // The message names the field by its caption and quotes the whole text, including the valid
    // "Al".
    EXPECT_EQ(row.StatusMessage, Message(15111).Format("Renk", "Al,Karadeniz").Text());
}

TEST_F(UserFields, ANumberTakesAsManyDigitsAsItsColumnHolds)
{
    TKovForm window;
    // numeric(15, 2) leaves 13 digits before the decimal point, which the longest TUTAR below
    // fills; its ADET is the lowest int. BAYT is a smallint and could store 256, so the limit of
    // 255 comes from the field and not from the column.
    TUretKulTanSaha& panel = Draw(window, R"(ALTER TABLE TBLISEK ADD BAYT smallint, ADD TUTAR numeric(15, 2);
        INSERT INTO URTYENIALAN (TIP, ALANADI, ALANTIPI, BASLIK, COMPONENTTIP)
            VALUES (2, 'BAYT', 4, 'Bayt', 1), (2, 'TUTAR', 3, 'Tutar', 1);
        INSERT INTO URTYENIALANTABLO (TABLOADI, TIP, ALANADI) VALUES ('TBLISEK', 2, 'BAYT'), ('TBLISEK', 2, 'TUTAR'))");
    window.Show();
    // What is typed into ADET, BAYT and TUTAR, and what the row then holds.
    const std::pair<QStringList, QString> cases[] = {
        {{"7", "0", "0,5"}, "7|0|0.5"},
        {{"12345", "200", "1.234.567,89"}, "12345|200|1234567.89"},
        {{"-2147483648", "255", "-9999999999999,99"}, "-2147483648|255|-9999999999999.99"},
    };
    for (const auto& [typed, stored] : cases) {
        // The first pair fixes the element type of the list, and the braced ones after it are
        // converted to that type. Typed text uses a comma for decimals and points between
        // thousands: "1.234.567,89" is stored as 1234567.89.
        for (const auto& [column, text] : {std::pair{"ADET", typed[0]}, {"BAYT", typed[1]}, {"TUTAR", typed[2]}})
            EXPECT_NO_THROW(EnterValue(*window.Find<Control>(QString(column) + "_TBLISEK"), text))
                << text.toStdString();
        // The key stays the same, so later cases overwrite the row and the query still returns a
        // single one.
        KulTanSahaKaydet("TBLISEK", "KOD", "A1", panel.GetNewCustCtrlItemsInstance());
        EXPECT_EQ(Sql("SELECT ADET, BAYT, TUTAR FROM TBLISEK"), stored);
    }
    // A byte is still no more than 255.
    EXPECT_THROW(EnterValue(*window.Find<Control>("BAYT_TBLISEK"), "256"), Exception);
}

TEST_F(UserFields, ADateIsCompletedFromTodayAndAWrongOneKeepsTheFocus)
{
    // With today fixed at 5 March 2025, the bare day "12" becomes 12.03.2025 whenever the test
    // runs.
    SetToday({2025, 3, 5});
    TKovForm window;
    TUretKulTanSaha& panel = Draw(window);
    window.Show();
    auto& date = *window.Find<Control>("GUN_TBLISEK");
    EXPECT_TRUE(EnterValue(date, "12"));
    EXPECT_EQ(panel.GetNewCustCtrlItemsInstance()[1].CtrlValue, "12.03.2025");
    EXPECT_THROW(EnterValue(date, "31.02.2025"), Exception);
    EXPECT_EQ(window.ActiveControl(), &date);
}

TEST_F(UserFields, APanelInsideAFrameKeepsItsSplitUnderItsWindowsName)
{
    Define();
    // This splitter belongs to no window; it only produces a saved state in the format that Qt
    // restores.
    QSplitter stored;
    stored.addWidget(new QWidget);
    stored.addWidget(new QWidget);
    stored.setSizes({123, 456});
    // The key consists of the module number, the window's class and the panel's name. The frame
    // "Cerceve" is not part of it, and the setting must be written before the panel is drawn.
    WriteGridSetting(QString("UretKulAlan%1_TKovForm_Sahalar").arg(Session().GetModulNo()),
                     QString::fromLatin1(stored.saveState().toBase64()));

    TKovForm window;
    auto& frame = window.Add<TFrame>("Cerceve");
    auto& panel = frame.Add<TUretKulTanSaha>("Sahalar", {.TableName = "TBLISEK", .FieldDefModuleType = 2});
    Form{frame}.AttachTo(window);
    Column{panel}.AttachTo(frame);
    panel.DrawUserDefinedFields();
    const QList<int> sizes = panel.findChild<QSplitter*>()->sizes();
    ASSERT_EQ(sizes.size(), 2);
    // The proportion is compared because actual widths depend on the window: 123 * 3 = 369 is
    // below 456, while two equal halves would fail.
    EXPECT_LT(sizes[0] * 3, sizes[1]) << "the stored split, not an even one";
}

TEST_F(UserFields, ASplitMovedJustBeforeTheWindowClosesIsKept)
{
    const auto draw = [this](TKovForm& window) -> QSplitter& { return *Draw(window).findChild<QSplitter*>(); };
    {
        // The window is destroyed at the end of this block, directly after the move, so a save
        // that waited longer would be lost.
        TKovForm window;
        QSplitter& splitter = draw(window);
        splitter.setSizes({100, 500});
        // `setSizes` doesn't emit this signal itself, so the test sends what a user's drag would:
        // position 100, handle 1.
        Q_EMIT splitter.splitterMoved(100, 1);
    }
    TKovForm window;
    const QList<int> sizes = draw(window).sizes();
    ASSERT_EQ(sizes.size(), 2);
    EXPECT_LT(sizes[0] * 3, sizes[1]) << "the moved split, not an even one";
}

TEST_F(UserFields, ALookupButtonOpensItsKeysSpecialLookupAtItsPage)
{
    QString asked;
    // The handler writes to `asked` by reference, so `asked` is declared first and outlives it.
    // The blanks around 15 check that the answer is trimmed before it lands in the field.
    const FormCommandHandler lookup(FormCommand::SpecialLookup, [&](TBasisKovForm&, const QString& argument) {
        asked = argument;
        return QString(" 15 ");
    });
    TKovForm window;
    TUretKulTanSaha& panel =
        Draw(window, "UPDATE URTYENIALANTABLO SET EKREHBER = 'E', TUS = 3, SIRA = 2 WHERE ALANADI = 'ADET'");
    window.Show();
    Component* button = window.FindComponent("rb_ADET_TBLISEK");
    ASSERT_TRUE(button && ClickComponent(*button));
    // The argument is TUS and SIRA from the UPDATE above, joined by "&".
    EXPECT_EQ(asked, "3&2");
    EXPECT_EQ(panel.GetNewCustCtrlItemsInstance().front().CtrlValue, "15");

    // Without a key the button does nothing.
    asked.clear();
    TKovForm other;
    // EKREHBER keeps its 'E' from the first UPDATE, so ADET still has its button and only the key
    // is gone.
    Draw(other, "UPDATE URTYENIALANTABLO SET TUS = 0");
    other.Show();
    ClickComponent(*other.FindComponent("rb_ADET_TBLISEK"));
    EXPECT_EQ(asked, "");
}

} // namespace
} // namespace tavelmor
