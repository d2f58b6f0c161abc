/*
 * Drives lookup dialogs with scripted keys and checks the text they return, the messages they
 * raise and the database rows they leave. Dialog tests share a small goods table built by the
 * fixture. A script goes to InNextDialog before the call that opens the dialog, because that call
 * comes back only once the dialog has closed. Some tests call the lookup functions directly,
 * others click a button that holds list definitions, and a few skip dialogs to check the row
 * search, the XML form of a definition or the decimal settings.
 */
#include "core/db/list_condition.h"
#include "core/db/sql.h"
#include "core/lib/database_checks.h"
#include "core/lib/number_settings.h"
#include "core/lib/standard_lookups.h"
#include "core/session/session.h"
#include "platform/services.h"
#include "platform/table/table_view.h"
#include "suite/lookup/lookup_rows.h"
#include "support/company_fixture.h"
#include "support/dialog_script.h"
#include "support/printers.h"
#include "support/test_window.h"
#include "ui/controls/controls.h"
#include "ui/controls/lookup_ex_button.h"

#include <QElapsedTimer>

namespace tavelmor {
namespace {

class Lookups : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        // The "C" collation orders keys by byte, so the tests can rely on A, B, O'K, with capitals
        // ahead of small letters. O'K carries an apostrophe to exercise quoting. RAFLAR holds
        // shelf 2 only, so B, on shelf 1, drops out of a join.
        Sql(R"(CREATE TABLE MAL (KOD varchar(15) COLLATE "C", AD varchar(50), RAF integer);
               INSERT INTO MAL VALUES ('A', 'Elma', 2), ('B', 'Armut', 1), ('O''K', 'Erik', 2);
               CREATE TABLE RAFLAR AS SELECT 2 AS RAF, 'Üst' AS AD)");
        LetUsersRead("MAL, RAFLAR");
    }

    // Queues the script first and then opens the list. The lambda copies both strings, so it does
    // not depend on the caller's arguments when it runs.
    static QString Choose(const LookupRequest& request, const QString& typed, const QString& keys)
    {
        InNextDialog([=](TBasisKovForm& list) {
            TypeText(list, typed);
            PressKeys(list, keys);
        });
        return RehberCagir(request);
    }

    const LookupRequest goods{.Table = "MAL", .Columns = {{"KOD", "Kod"}, {"AD", "Ad"}}};
};

TEST_F(Lookups, ListJoinedTablesAndDistinctKeys)
{
    // The join and the bound parameter leave one row: A is excluded by :kod and B has no shelf.
    // The three returned values are joined with semicolons, and the apostrophe in O'K needs no
    // quotes there.
    EXPECT_EQ(Choose({.Table = "MAL, RAFLAR",
                      .Columns = {{"KOD"}, {"MAL.AD"}, {"RAFLAR.AD"}},
                      .Restriction = "MAL.RAF = RAFLAR.RAF AND KOD <> :kod",
                      .Parameters = {{"kod", "A"}},
                      .ReturnedValues = 3},
                     "", "Enter"),
              "O'K;Erik;Üst");
    // The distinct shelves are 1 and 2. Ctrl+End goes to 2 and Up goes back to 1.
    EXPECT_EQ(Choose({.Table = "MAL", .Columns = {{"DISTINCT RAF"}}, .MasterFields = "KOD"}, "", "Ctrl+End Up Enter"),
              "1");
    // In key order Enter would return A. B is Armut, the first name alphabetically, so the answer
    // shows that the list was re-sorted by its second column.
    EXPECT_EQ(Choose(goods, "", "Ctrl+2 Enter"), "B");
    // Escape yields an empty answer even though the typed text matches a row.
    EXPECT_EQ(Choose(goods, "elma", "Escape"), "");

    // Pads a working nine-character condition with spaces, so only its length varies: 2048 adds
    // 2039 blanks. The length must not be below nine.
    const auto restricted = [this](int length) {
        LookupRequest request = goods;
        request.Restriction = "KOD = 'B'";
        request.Restriction += QString(length - request.Restriction.size(), u' ');
        return request;
    };
    EXPECT_EQ(Choose(restricted(2048), "", "Enter"), "B");
    // One character over the limit throws. No script is queued, as no dialog should open, and the
    // shared result text keeps the B of the previous choice.
    EXPECT_THROW(RehberCagir(restricted(2049)), Exception);
    EXPECT_EQ(LookupResultText(), "B");
}

TEST_F(Lookups, TicksOutlastASearch)
{
    LookupRequest several = goods;
    several.MultipleChoice = true;
    // Ins ticks A, then the search hides it. Ctrl+A ticks the one visible row, O'K, and the
    // counter still includes the hidden tick: one row shown of three, two ticked.
    InNextDialog([](TBasisKovForm& list) {
        PressKeys(list, "Ins");
        TypeText(list, "ERİK");
        PressKeys(list, "Ctrl+A");
        EXPECT_EQ(list.FindComponent("Sayac")->Text(), "1 / 3 kayıt, 2 işaretli");
        PressKeys(list, "Enter");
    });
    const QString answer = RehberCagir(several);
    EXPECT_EQ(ChosenKeys(answer), (QStringList{"A", "O'K"}));
    // Feeds the answer back into a query, which works only if the apostrophe in O'K is escaped in
    // the condition.
    EXPECT_EQ(Sql("SELECT AD FROM MAL WHERE " + ListOrValueCondition("KOD", answer) + " ORDER BY KOD"), "Elma; Erik");
    // With nothing ticked, Enter returns the row under the cursor, here B after one Down.
    EXPECT_EQ(ChosenKeys(Choose(several, "", "Down Enter")), QStringList{"B"});
}

TEST_F(Lookups, ALimitedChoiceTicksNoMoreRowsThanItsLimit)
{
    LookupRequest two = goods;
    two.MultipleChoice = true;
    two.MostTicked = 2;
    InNextDialog([](TBasisKovForm& list) {
        // Ctrl+A stops at the limit and ticks from the top, so A and B are taken and O'K is left
        // out. Repeating it must not push the count past 2.
        PressKeys(list, "Ctrl+A");
        EXPECT_EQ(list.FindComponent("Sayac")->Text(), "3 kayıt, 2 işaretli");
        PressKeys(list, "Ctrl+A Ctrl+A");
        EXPECT_EQ(list.FindComponent("Sayac")->Text(), "3 kayıt, 2 işaretli");
        PressKeys(list, "Enter");
    });
    EXPECT_EQ(ChosenKeys(RehberCagir(two)), (QStringList{"A", "B"}));
    // The third tick, one at a time, is refused with a word.
    InNextDialog([](TBasisKovForm& list) {
        // Ins also steps to the next row; if it stayed on A, three presses could not leave two
        // rows ticked.
        PressKeys(list, "Ins Ins Ins");
        EXPECT_EQ(list.FindComponent("Sayac")->Text(), "3 kayıt, 2 işaretli");
        PressKeys(list, "Enter");
    });
    EXPECT_EQ(ChosenKeys(RehberCagir(two)).size(), 2);
    EXPECT_TRUE(messages.Told("En fazla 2 kayıt işaretlenebilir."));
}

TEST_F(Lookups, SearchAHundredThousandRowsWithoutTheDatabase)
{
    Sql("INSERT INTO MAL SELECT 'K' || n, 'Çeşitli İşler ' || n, n FROM generate_series(1, 100000) n");
    QElapsedTimer clock;
    clock.start();
    InNextDialog([&clock](TBasisKovForm& list) {
        RecordProperty("open_ms", int(clock.restart()));
        // Taken once the list is open, so the query that loaded it is not counted. An equal count
        // after typing proves that the search works on rows already in memory.
        const qint64 statements = StatementCount();
        TypeText(list, "İ");
        RecordProperty("first_key_ms", int(clock.restart()));
        // Together with the first letter this spells "İŞLER 98765", which must match "Çeşitli
        // İşler 98765" whatever the case of the Turkish letters. Only K98765 fits. The timings are
        // recorded, not asserted.
        TypeText(list, "ŞLER 98765");
        RecordProperty("ten_keys_ms", int(clock.restart()));
        EXPECT_EQ(StatementCount(), statements);
        PressKeys(list, "Enter");
    });
    EXPECT_EQ(RehberCagir(goods), "K98765");
}

TEST_F(Lookups, AGrowingTextNarrowsTheLastSearchAndFindsWhatAFreshOneFinds)
{
    Sql(R"(INSERT INTO MAL VALUES ('AB', 'Kasa', 1), ('C1', 'ab cd', 1), ('AB C', 'Banka', 1), ('ab', 'Işık', 1),
                                  ('D', 'İcra ab', 1), ('ABC', 'c', 1), ('C2', 'ab ışık', 1))");
    const DbRows table = Select("SELECT KOD, AD FROM MAL ORDER BY KOD");
    const auto keys = [](const LookupRows& rows) {
        QStringList found;
        for (int match = 0; match < rows.MatchCount(); ++match)
            found += rows.Value(0, match).AsString();
        return found.join(u' ');
    };
    // This object is reused for the whole sequence, while a fresh one is built for each text. A
    // result narrowed from the previous one must equal a full search, in content and in order.
    LookupRows typed(table);
    // The texts grow, shrink, end in a blank, change entirely and become empty, so the search must
    // notice when earlier matches can't be reused. Going from "ab cd" back to "ab c" has to bring
    // rows back, and "IŞ" extends "ı" only under Turkish case rules.
    for (const QString& text : {"a", "ab", "AB ", "ab c", "ab cd", "ab c", "ab", "ab ı", "ı", "IŞ", "", "c", "c "}) {
        typed.Search(text);
        LookupRows fresh(table);
        fresh.Search(text);
        EXPECT_EQ(keys(typed), keys(fresh)) << text.toStdString();
    }
    typed.Search("ab c");
    // Each word is looked for on its own, in either column and in any order: C2 has "ab" in its
    // name and "c" in its key, and D, "İcra ab", has them reversed. AB is missing because neither
    // AB nor Kasa contains a "c".
    EXPECT_EQ(keys(typed), "AB C ABC C1 C2 D");
    typed.Search("ab cd");
    EXPECT_EQ(keys(typed), "C1");
}

TEST_F(Lookups, QuickViewOnlyReads)
{
    InNextDialog([](TBasisKovForm& view) { EXPECT_EQ(view.Find<TableView>("Liste")->TextAt("AD", 0), "Armut"); });
    TuzoDBQuickView({.Fields = "KOD, AD", .Tables = "MAL", .Restriction = "WHERE RAF = 1"});
    // The kind of exception is left open; what counts is that the call fails and the three rows
    // are still there afterwards.
    EXPECT_ANY_THROW(TuzoDBQuickView({.Tables = "MAL", .Restriction = "; DELETE FROM MAL"}));
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM MAL"), "3");
}

TEST_F(Lookups, ListUsersAndModules)
{
    InNextDialog([](TBasisKovForm& list) { PressKeys(list, "Enter"); });
    EXPECT_EQ(KullaniciRehberi(), QString::number(Session().GetKullaniciNo()));
    InNextDialog([](TBasisKovForm& list) {
        TypeText(list, GetCachedModulAdi(12));
        PressKeys(list, "Enter");
    });
    EXPECT_EQ(ModulRehberi(), "12");
}

TEST_F(Lookups, AButtonShowsItsOwnListsAndReturnsTheNamedColumn)
{
    TestWindow window;
    auto& edit = window.Add<TKovEdit>("Kod");
    auto& button = window.Add<TKovLookupEx>("Rehber", &edit);
    Form{Row{edit, button}}.AttachTo(window);
    int clicks = 0;
    button.OnClick += [&clicks] { ++clicks; };
    button.AddList({.SQL = "SELECT * FROM RAFLAR"});
    button.AddList().Enabled = false;
    // The returned column is KOD although AD is shown first, and the list is sorted by AD.
    button.AddList({.Kolonlar = {{{"AD"}, {"KOD"}}, "KOD", "AD"}})
        .SetSQLText("SELECT KOD, AD FROM MAL WHERE RAF < 3 ORDER BY RAF");

    const auto read = TKovrelRehberType::FromXml(button.BuildXMLFromName("kovrelrehber_3"));
    // The statement is split into clauses and its ORDER BY is dropped, since the sort order comes
    // from the column definition.
    EXPECT_EQ(read.Rehber.at(0).SQL, "Select KOD, AD\r\nfrom MAL\r\nWhere RAF < 3");
    // Names count from one and include the disabled list, so "kovrelrehber_3" finds the third. An
    // ID of 3 finds nothing among the same three lists.
    EXPECT_EQ(button.BuildXMLFromID(3), "");

    // With two enabled lists the button first asks which one to open. Leaving that choice with
    // Escape must not fire OnClick.
    InNextDialog([](TBasisKovForm& lists) { PressKeys(lists, "Escape"); });
    button.Click();
    EXPECT_EQ(clicks, 0);
    InNextDialog([](TBasisKovForm& lists) {
        // Down reaches the third definition because the disabled second one is not offered. The
        // script for the goods list is queued from inside this one, as that list opens only after
        // the choice is made.
        PressKeys(lists, "Down Enter");
        InNextDialog([](TBasisKovForm& list) { PressKeys(list, "Enter"); });
    });
    button.Click();
    EXPECT_EQ(edit.Text(), "B");
    EXPECT_EQ(clicks, 1);
}

TEST_F(Lookups, AColumnLeftOutOfTheSearchMatchesNoTypedText)
{
    TestWindow window;
    auto& edit = window.Add<TKovEdit>("Kod");
    auto& button = window.Add<TKovLookupEx>("Rehber", &edit);
    Form{Row{edit, button}}.AttachTo(window);
    const auto found = [&button](const QString& typed) {
        QString counter;
        InNextDialog([&](TBasisKovForm& list) {
            TypeText(list, typed);
            // Read before Escape, while the list still exists. The reference capture is sound
            // because Click returns only after the script has run.
            counter = list.FindComponent("Sayac")->Text();
            PressKeys(list, "Escape");
        });
        button.Click();
        return counter;
    };
    // Names searched, keys not: a key that begins with the text is no match either.
    TLUExItem& list = button.AddList({.SQL = "SELECT KOD, AD FROM MAL",
                                      .Kolonlar = {{{.Adi = "KOD", .Arama = false}, {.Adi = "AD"}}, "KOD", "KOD"}});
    EXPECT_EQ(found("elma"), "1 / 3 kayıt");
    EXPECT_EQ(found("b"), "0 / 3 kayıt");
    // Changes the stored definition through the reference AddList returned; the next click must
    // use it, so the two results swap.
    list.Kolonlar.Kolon = {{.Adi = "KOD"}, {.Adi = "AD", .Arama = false}};
    EXPECT_EQ(found("elma"), "0 / 3 kayıt");
    EXPECT_EQ(found("b"), "1 / 3 kayıt");
}

TEST_F(Lookups, SeveralRowsComeBackAsOneDelimitedValue)
{
    // Stands in for the lookup service: it keeps the XML it was given and answers with three keys,
    // without opening a dialog.
    struct SeveralRows : DefinedLookupService {
        Choice DonusTipliYeniRehberAc(const QString& xml) override
        {
            document = xml;
            return {{"A", "B C", R"(D"E)"}, true};
        }
        QString document;
    } lookups;
    const ScopedService<DefinedLookupService> service(lookups);
    TestWindow window;
    auto& edit = window.Add<TKovEdit>("Kod");
    auto& button = window.Add<TKovLookupEx>("Rehber", &edit);
    button.AddList({.SQL = "SELECT KOD FROM MAL"});
    // Runs before the XML is built, so the added condition must show up in the document the
    // service receives.
    button.OnBeforeLaunch += [&button] { button.LUpList.front().SQL += " WHERE RAF = 2"; };
    button.Click();
    // Values containing a blank or a quote are wrapped in quotes, and an inner quote is doubled:
    // D"E becomes "D""E".
    EXPECT_EQ(button.ResultStr, R"(A;"B C";"D""E")");
    EXPECT_EQ(edit.Text(), button.ResultStr);
    EXPECT_EQ(LookupResultText(), button.ResultStr);
    EXPECT_EQ(TKovrelRehberType::FromXml(lookups.document).Rehber.at(0).SQL, "SELECT KOD FROM MAL WHERE RAF = 2");
}

TEST(LookupDefinition, AbsentAttributesHaveTheirDefaults)
{
    const TRehberType list =
        TKovrelRehberType::FromXml(
            R"(<KovrelRehber><Rehber><Kolonlar><Kolon ColWidth="abc" Arama="False"/></Kolonlar></Rehber></KovrelRehber>)")
            .Rehber.at(0);
    EXPECT_TRUE(list.OtoDegistir);
    EXPECT_EQ(list.NDSModulNo, -1);
    EXPECT_EQ(list.Kolonlar.IlkSiralamaType, 1);
    // A width that is not a number reads as 0 instead of failing.
    EXPECT_EQ(list.Kolonlar.Kolon.at(0).ColWidth, 0);
    EXPECT_FALSE(list.Kolonlar.Kolon.at(0).Arama);
}

TEST_F(Lookups, AWindowShowsTheDecimalsOfItsProgram)
{
    // One general quantity setting and one for module 12, program 4. Both are stored before
    // LoginAs.
    Sql(R"(INSERT INTO PRGOZELPRM (SIRKET_KODU, GRUPKOD, ANAHTAR, DEGER)
           VALUES ('DENEME', 'ONDALIK', 'MIKTAR', '3'), ('DENEME', 'ONDALIK', 'MIKTAR_12_4', '5'))");
    LoginAs();
    TBasisKovForm window({.module = 12, .program = 4});
    // The control takes module and program from its window and gets the specific 5. Program 2 has
    // no setting of its own and falls back to the general 3.
    EXPECT_EQ(GetControlNDSVal(&window.Add<TKovEdit>("Miktar"))[ndstMiktar], 5);
    EXPECT_EQ(GetNDSVal(1, 12, 2)[ndstMiktar], 3);
    EXPECT_EQ(GetNDSVal()[ndstTutar], 2);
}

TEST_F(Lookups, AListThatCannotBeReadIsToldInTheProgramsWordsNamingItAndTheColumn)
{
    struct Case {
        TRehberType list;
        Message told;
        QString column;
    };
    const TKolonlarType goodsColumns{{{"KOD"}, {"AD"}}, "KOD", "AD"};
    // The missing column is in turn a shown one, the returned one, a sort column whose DESC must
    // not end up in the name, and one in the SQL itself, which PostgreSQL reports in lower case.
    // The last case lacks the whole table, so no column is named.
    const std::vector<Case> cases{
        {{.Baslik = "Mallar", .SQL = "SELECT * FROM MAL", .Kolonlar = {{{"KOD"}, {"FIYAT"}}, "KOD", ""}},
         15106,
         "FIYAT"},
        {{.Baslik = "Mallar", .SQL = "SELECT * FROM MAL", .Kolonlar = {{{"KOD"}}, "BARKOD", ""}}, 15106, "BARKOD"},
        {{.Baslik = "Mallar", .SQL = "SELECT * FROM MAL", .Kolonlar = {{{"KOD"}}, "KOD", "AD;SIRA DESC"}},
         15106,
         "SIRA"},
        {{.Baslik = "Mallar", .SQL = "SELECT KOD, AD, FIYAT FROM MAL", .Kolonlar = goodsColumns}, 15106, "fiyat"},
        {{.Numara = "KovrelRehber_1", .SQL = "SELECT KOD, AD FROM URUNLER", .Kolonlar = goodsColumns}, 15107, ""},
    };
    for (const Case& example : cases) {
        TestWindow window;
        auto& edit = window.Add<TKovEdit>("Kod");
        auto& button = window.Add<TKovLookupEx>("Rehber", &edit);
        int clicks = 0;
        button.OnClick += [&clicks] { ++clicks; };
        button.AddList(example.list);
        // A list without a heading is named by its number instead.
        const QString title = example.list.Baslik.isEmpty() ? example.list.Numara : example.list.Baslik;
        try {
            button.Click();
            ADD_FAILURE() << title.toStdString() << ": nothing was told";
        } catch (const EKovrelWarning& warning) {
            EXPECT_EQ(warning.Source, example.told) << warning.Message.toStdString();
            EXPECT_TRUE(warning.Message.contains('"' + title + '"')) << warning.Message.toStdString();
            // The surrounding blanks make sure the column appears as a separate word.
            if (!example.column.isEmpty())
                EXPECT_TRUE(warning.Message.contains(' ' + example.column + ' ')) << warning.Message.toStdString();
            EXPECT_FALSE(IsRaw(warning.Message)) << warning.Message.toStdString();
            // The database's own code belongs in the details. SQLSTATE class 42 covers both an
            // undefined column (42703) and an undefined table (42P01).
            EXPECT_TRUE(warning.Details.startsWith("PG-42")) << warning.Details.toStdString();
        }
        // A failed list must leave no trace on the button: no click event and no result.
        EXPECT_EQ(clicks, 0);
        EXPECT_EQ(button.ResultStr, "");
    }
}

} // namespace
} // namespace tavelmor
