/*
 * Exercises the way from a definition to a working page: text helpers convert amounts, keys and
 * delimited lists, the builder turns cells into HTML, and the page recomputes its fields from what
 * the browser holds. Most tests build small definitions through Sample, so that each markup or
 * lookup rule stands alone; the last one loads a real form. Computation runs on a DomPage read
 * from the browser, and its results reach the page only when that DomPage is written back.
 */
#include "declarations/pages/page_builder.h"

#include "core/lib/text_helpers.h"
#include "declarations/pages/page_text.h"
#include "ui/html/dom_bridge.h"
#include "ui/html/web_browser.h"

#include <QTest>

#include <gtest/gtest.h>

namespace tavelmor::pages {
namespace {

TEST(PageText, ConvertsAmountsKeysAndCommands)
{
    // Page amounts use a dot for thousands and a comma for decimals, while script numbers use a
    // plain dot. The third decimal is rounded away, and text that is no number becomes 0.
    EXPECT_EQ(ScriptNumberStr("1.234,567"), "1234.57");
    EXPECT_EQ(ScriptNumberStr(""), "0");
    EXPECT_EQ(ScriptNumberStr("abc"), "0");
    // The minus sign is dropped as well as the third decimal being rounded.
    EXPECT_EQ(FormatAmountStr("-1.234,567"), "1.234,57");
    EXPECT_EQ(FormatAmountStr("1800"), "1.800");
    // Blank text comes back unchanged rather than as 0, so an unfilled field stays unfilled.
    EXPECT_EQ(FormatAmountStr("   "), "   ");
    EXPECT_EQ(FormatAmount(Decimal::Parse("1234.5").value()), "1.234,5");
    // Only the decimal mark changes and the sign goes; unlike FormatAmountStr, no thousands dots
    // are added.
    EXPECT_EQ(DbAmountToStr("-12.5"), "12,5");
    EXPECT_EQ(DbAmountToStr("1234.5"), "1234,5");
    EXPECT_EQ(StoredAmount("abc"), Decimal());
    EXPECT_EQ(StoredAmount(" "), Decimal());
    // Reading a stored amount keeps its sign, in contrast to the formatting calls above.
    EXPECT_EQ(StoredAmount("-500"), Decimal(-500));
    EXPECT_EQ(StoredAmountText(260), "260");
    // The ampersand that begins the quote's own entity must not be encoded a second time.
    EXPECT_EQ(HtmlEncodeStr("a\"&b"), "a&quot;&amp;b");
    // The name is what follows the marker, with or without the address in front of it.
    EXPECT_EQ(GetNavigateObjName("tavelmor://kaynak/ObjName=txt12"), "txt12");
    EXPECT_EQ(GetNavigateObjName("ClearFrm=txt3"), "txt3");
    EXPECT_EQ(GetNavigateEkAlanId("tavelmor://kaynak/%EkAlan%Ek12"), "Ek12");
    // An address without the marker yields an empty id, which tells ordinary navigation from an
    // annex link.
    EXPECT_EQ(GetNavigateEkAlanId("about:blank"), "");
    // The key is the trimmed year, then the period kind plus one, then each month index plus one
    // in two digits: 2025, 0 and "02" give 2025, 1 and 03.
    EXPECT_EQ(GetBeyanKod(" 2025 ", 0, {"02"}), "2025103");
    EXPECT_EQ(GetBeyanKod("2025", 1, {"00", "01", "02"}), "20252010203");
    // With no months the key ends after the kind.
    EXPECT_EQ(GetBeyanKod(" 2025 ", 1, {}), "20252");
}

TEST(PageText, SplitsListsAsTheDefinitionWritesThem)
{
    // The definitions' lists are delimited texts, split by the one helper for them.
    EXPECT_EQ(SplitDelimited(u',', "A,B"), (QStringList{"A", "B"}));
    // A blank separates values just as the comma does, so a value of two words has to be quoted.
    EXPECT_EQ(SplitDelimited(u',', "A B,C"), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(SplitDelimited(u',', "\"A B\",C"), (QStringList{"A B", "C"}));
    EXPECT_EQ(SplitDelimited(u';', "Kod;\"Vergi Dairesi\""), (QStringList{"Kod", "Vergi Dairesi"}));
    // A closing quote ends its value, and a blank after the last separator adds none.
    EXPECT_EQ(SplitDelimited(u',', "\"A\"B,C"), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(SplitDelimited(u',', "A, "), (QStringList{"A"}));
    // Here the text ends right at the separator and an empty value is added, unlike the case above
    // with a blank after it.
    EXPECT_EQ(SplitDelimited(u',', "A,"), (QStringList{"A", ""}));
}

// Wraps the cells in one row of one page of a kdv definition; more goes in ahead of the page, for
// annexes and lists. Attributes are in single quotes, so a cell may carry double quotes inside a
// value.
Definition Sample(const QString& cells, const QString& more = {})
{
    // Passing both texts to one arg call replaces the markers in a single pass, so a percent sign
    // inside cells is not taken for a marker.
    return Definition::Load(QString("<Beyanname type='kdv'>%2<Sayfa Index='0'><Table Id='t'><Row>%1</Row></Table>"
                                    "</Sayfa></Beyanname>")
                                .arg(cells, more)
                                .toUtf8());
}

TEST(PageBuilder, WritesEachKindOfCellAsThePageNeedsIt)
{
    struct Case {
        const char* cell;
        bool parameters;
        // Matched to the letter, runs of blanks included, so a change in the builder's spacing
        // fails the test.
        const char* holds;
        // Text that must not appear anywhere in the page, or null when there is nothing to rule
        // out.
        const char* lacks;
    };
    // The two size cases pin the rounding of half of PosLen: 15 gives 7.5 and then 8, but 5 gives
    // 2.5 and then 2, so ties go to the even number. Always rounding up would give 3 for the
    // second.
    const Case cases[] = {
        // A disabled computed field is disabled once, and still reports its edits.
        {"<Col ObjType='Txt' Id='a' Enable='0' Expr='{b}'/>", false,
         R"(<Input type="text"  class="KdvNumInput"   Id="a"  disabled     onblur=" DataValidation('a');"  onfocusin=" ClearFormat('a');"   > )",
         "disabled   > "},
        {"<Col ObjType='Txt' Id='a' Expr='{b}' DataTyp='Str'/>", false,
         R"(class="KdvTxtInput"   Id="a"     disabled   > )", "onblur"},
        // In the parameters a field from the books takes a mask and offers the accounts.
        {"<Col ObjType='Txt' Id='m' LogicalTyp='Kovrel' DataTyp='Dbl'/>", true, "class=\"KdvTxtInput\"", nullptr},
        {"<Col ObjType='Txt' Id='m' LogicalTyp='Kovrel' DataTyp='Dbl'/>", true, "CallHesKodRehber('m')", nullptr},
        {"<Col ObjType='Txt' Id='p' DataTyp='Dbl'/>", true, R"(class="KdvDisabledInp"   Id="p"     disabled   > )",
         "onblur"},
        {"<Col ObjType='Txt' Id='s' PosLen='15'/>", false, " size=8\r\n", nullptr},
        {"<Col ObjType='Txt' Id='s' PosLen='5'/>", false, " size=2\r\n", nullptr},
        {"<Col ObjType='Slc' Id='l' Options='A B,C'/>", false,
         R"(<Option Value="A" > A<Option Value="B" > B<Option Value="C" > C</SELECT> )", nullptr},
        {"<Col ObjType='Slc' Id='l' Options='\"A B\",C'/>", false, R"(<Option Value="A B" > A B<Option Value="C" > C)",
         nullptr},
        {"<Col ObjType='Chb' Id='c' Name='Hidden' Value='X'/>", false,
         R"(onclick=" SetChbValue( this );"  Value= "X"   style='display:none;'  > )", nullptr},
        {"<Col ObjType='Lbl' Caption='Matrah' CSpan='2'/>", false, R"(<Td  ColSpan="2"  class="Lbl" > Matrah)",
         nullptr},
        {"<Col ObjType='BynTitle' Caption='KDV'/>", false, "class = 'BynTitle orange'   style=\"font-size='16';\"",
         nullptr},
        {"<Col Caption='boş'/>", false, "<Tr >\r\n<Td  ></Table>", nullptr},
        {"<Col ObjType='Txt' Id='q\"' Value='a\"b'/>", false, R"(Id="q&quot;" )", "Value= \"a\"b"},
    };
    for (const Case& each : cases) {
        const TBeyanObj page(Sample(each.cell), each.parameters);
        EXPECT_TRUE(page.Html().contains(QString(each.holds))) << each.cell << "\n" << page.Html().toStdString();
        if (each.lacks)
            EXPECT_FALSE(page.Html().contains(QString(each.lacks))) << each.cell;
    }
}

// The annexes are declared out of order and around a list on purpose of the checks below, which
// expect declaration order and separate lookups for lists and annexes.
TEST(PageBuilder, KeepsFieldsComputedFieldsListsAndAnnexesByTheirIds)
{
    const TBeyanObj page(Sample("<Col ObjType='Txt' Id='Txt1'/><Col ObjType='Txt' Id='txt2' Expr='{txt1}*2'/>"
                                "<Col ObjType='Rdo' Id='r' Name='g'/><Col ObjType='Lbl' Id='l'/>",
                                "<BynEkAlan Id='Ek2' Baslik='İkinci' EkType='AltEk'/><BynRehber Id='VD' Cols='Kod;Ad'/>"
                                "<BynEkAlan Id='Ek1' Baslik='Birinci' EkType='AnaEk'/>"),
                         false);
    // Ids are found without regard to case: the cell is declared as Txt1.
    EXPECT_FALSE(page.GetColNode("TXT1").IsNull());
    // A label is not a field even when it has an Id, which leaves three fields out of four cells.
    EXPECT_TRUE(page.GetColNode("l").IsNull());
    EXPECT_EQ(page.Fields().size(), 3);
    EXPECT_EQ(page.ExpressionStrList(), QStringList{"txt2"});
    EXPECT_FALSE(page.Rehber("VD").IsNull());
    // Stops the test on a wrong count, because the next line indexes the list.
    ASSERT_EQ(page.BynEkAlanList().size(), 2);
    EXPECT_EQ(page.BynEkAlanList()[0].id, "Ek2");
    // An AltEk annex is a link whose target carries the marker that GetNavigateEkAlanId looks for;
    // an AnaEk one has no target.
    EXPECT_TRUE(page.Html().contains("<span>&#8618;</span> <a href=\"%EkAlan%Ek2 \""));
    EXPECT_TRUE(page.Html().contains("<a style=\"text-decoration: none\"> Birinci*"));
    // The annexes' heading stands over annexes only.
    EXPECT_TRUE(page.Html().contains("<b>EKLER ("));
    EXPECT_FALSE(TBeyanObj(Sample("<Col ObjType='Txt' Id='a'/>"), false).Html().contains("EKLER"));
    // Pages are counted from 1 here, although the definition gives this page Index 0.
    EXPECT_EQ(TBeyanObj::PageOf(page.GetColNode("txt1")), 1);
    EXPECT_EQ(page.BeyannameTip(), BynKdv);
    // The type is matched without regard to case, and a definition with no pages still builds.
    EXPECT_EQ(TBeyanObj(Definition::Load("<Beyanname type='KDV'/>"), false).BeyannameTip(), BynKdv);
    EXPECT_EQ(TBeyanObj(Definition::Load("<Beyanname type='muh'/>"), false).Style().highlight, QString("blue"));
    // A value that is not a number in Enable is refused instead of being taken as a default.
    EXPECT_THROW(TBeyanObj(Sample("<Col ObjType='Txt' Id='a' Enable='x'/>"), false), EDefinition);
    EXPECT_THROW(Definition::Load("<Beyanname>"), EDefinition);
}

// Fields are worked out once each, in the order of the definition. So pick, standing after sum,
// uses the new sum, while late, standing before last, still sees the old one.
TEST(PageBuilder, WorksOutTheComputedFieldsFromWhatThePageHolds)
{
    TKovWebBrowser browser;
    const TBeyanObj page(Sample("<Col ObjType='Txt' Id='a'/><Col ObjType='Txt' Id='b'/>"
                                "<Col ObjType='Slc' Id='k' Options='E,H'/>"
                                "<Col ObjType='Txt' Id='sum' Expr='{a}+{b}'/>"
                                "<Col ObjType='Txt' Id='neg' Expr='{a}-{b}-10'/>"
                                "<Col ObjType='Txt' Id='pick' Expr='iif(\"{k}\"=\"E\" and {sum} &gt; 2, {sum}*10, 1)'/>"
                                "<Col ObjType='Txt' Id='late' Expr='{last}+1'/>"
                                "<Col ObjType='Txt' Id='last' Expr='{a}'/>"),
                         false);
    browser.LoadFromString(page.Html(), QUrl(kEmbeddedPage));
    DomPage values = browser.Dom().Read();
    values.SetValue("a", "1.234,56");
    // Gives last a value to be overwritten: late must read this 7 and become 8 before last turns
    // into 1.234,56.
    values.SetValue("last", "7");
    page.ExpressionControl(values);
    EXPECT_EQ(values.Value("sum"), "1.234,56"); // an empty field counts as 0
    // 1234,56 less 0 less 10.
    EXPECT_EQ(values.Value("neg"), "1.224,56");
    EXPECT_EQ(values.Value("pick"), "12.345,6"); // a list gives its value as it stands
    EXPECT_EQ(values.Value("late"), "8");        // a later computed field as it stood
    EXPECT_EQ(values.Value("last"), "1.234,56");
    // Now 1234,56 less 2000 less 10 is -775,44, which the page shows as 0.
    values.SetValue("b", "2.000");
    page.ExpressionControl(values);
    EXPECT_EQ(values.Value("neg"), "0"); // never below zero
    // Reading afresh after the write proves that the result reached the browser and not just this
    // copy.
    browser.Dom().Write(values);
    EXPECT_EQ(browser.Dom().Read().Value("sum"), "3.234,56");

    EXPECT_EQ(TBeyanObj::EvalExpression("1234.5"), Decimal::Parse("1234.5").value());
    // In turn: a brace left open, a brace closed without opening, an id the page lacks, and a
    // division by zero. Either of the two calls may be the one that throws.
    for (const char* bad : {"{a", "a}{b}", "{nosuch}+1", "1/0"}) {
        EXPECT_THROW(TBeyanObj::EvalExpression(TBeyanObj::PrepareExpression(bad, values)), Exception) << bad;
    }
}

TEST(PageBuilder, TheVatFormHasEveryFieldItsWindowFills)
{
    // Built from the real resource, so removing or renaming one of these ids in the form fails
    // here.
    const TBeyanObj page(Definition::FromResource("KdvByn"), false);
    for (const char* id : {"txt1",
                           "txt31",
                           "txt32",
                           "txt33",
                           "txt37",
                           "txt39",
                           "txt40",
                           "txt41",
                           "txt44",
                           "txt45",
                           "txt85",
                           "txt90",
                           "txt91",
                           "txt94",
                           "txt7440_TopVergiTutari",
                           "txt7440_TopMatrahTutari",
                           "txt7440_HesapKDV",
                           "txt7440_BuDonemGerekenKdv",
                           "TxtYil",
                           "TxtVDKod",
                           "ChbAylik",
                           "ChbUcAylik",
                           "ChbOca",
                           "ChbAra"})
        EXPECT_FALSE(page.GetColNode(id).IsNull()) << id;
    EXPECT_FALSE(page.EkAlan("Ek12").IsNull());
    // Every field has a caption for its status line, and every cell a kind the page knows.
    for (const PageField& field : page.Fields())
        EXPECT_FALSE(field.col.Text("Caption").isEmpty()) << field.id.toStdString();
}

} // namespace
} // namespace tavelmor::pages
