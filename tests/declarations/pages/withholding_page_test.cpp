/*
 * Builds the withholding page from its embedded definition, loads its HTML into a browser and
 * reads the cells back into a set of values. One test compares definition and page with the
 * fields, annexes and look-ups expected of them. The totals test works on the values read, not on
 * the browser, and the last test checks how field names map to lines.
 */
#include "declarations/pages/definition.h"
#include "declarations/pages/page_builder.h"
#include "declarations/pages/withholding_totals.h"
#include "ui/html/dom_bridge.h"
#include "ui/html/web_browser.h"

#include <gtest/gtest.h>

namespace tavelmor::pages {
namespace {

/// The withholding page as the window shows it.
class WithholdingPage : public testing::Test {
protected:
    void SetUp() override
    {
        browser_.LoadFromString(page_.Html(), QUrl(kEmbeddedPage));
        values_ = browser_.Dom().Read();
    }

    QString Totals(std::initializer_list<std::pair<const char*, const char*>> typed)
    {
        for (const auto& [id, value] : typed)
            values_.SetValue(id, value);
        WorkOutWithholdingTotals(values_);
        return values_.Value("txt17a") + "|" + values_.Value("txt17b") + "|" + values_.Value("txt19");
    }

    const TBeyanObj page_{Definition::FromResource("MuhtByn"), false};
    TKovWebBrowser browser_;
    DomPage values_;
};

TEST_F(WithholdingPage, HoldsEveryCellAndAnnexThatItsWindowFillsOrHides)
{
    EXPECT_EQ(page_.BeyannameTip(), BynMuhtasar);
    QStringList ids{"txtVerKim",
                    "TxtYil",
                    "TxtVDKod",
                    "ChbAylik",
                    "ChbUcAylik",
                    "ChbOca",
                    "ChbAra",
                    "txt17a",
                    "txt17b",
                    "txt5225",
                    "txt4691",
                    "txt5746",
                    "txt19",
                    "txt23",
                    "txt24",
                    "txtTecilTutar",
                    "txtSigUcretTop",
                    "txtSigIstTop",
                    "txtSigMatTop",
                    "txtSigHesGelVerTop",
                    "txtSigAsgUcrIstGvTop",
                    "txtSigGelVerKesTop",
                    "txtSigAsgUcrIstDvTop",
                    "txtSigDamgaVerKesTop"};
    // A line has three cells: the payment type, the base with the suffix a and the tax with the
    // suffix b.
    for (int line = kFirstWithholdingLine; line <= kLastWithholdingLine; ++line)
        ids << QString("txt%1").arg(line) << QString("txt%1a").arg(line) << QString("txt%1b").arg(line);
    for (int gel = 1; gel <= 4; ++gel)
        ids << QString("txtgel_%1").arg(gel);
    // The first digit is the block and the second the cell, from txtCKS11 to txtCKS68.
    for (int block = 1; block <= 6; ++block) {
        for (int cell = 1; cell <= 8; ++cell)
            ids << QString("txtCKS%1%2").arg(block).arg(cell);
    }
    // EXPECT goes on after a failure, so one run names all the absent fields.
    for (const QString& id : ids)
        EXPECT_FALSE(page_.GetColNode(id).IsNull()) << id.toStdString();
    for (const PageField& field : page_.Fields())
        EXPECT_FALSE(field.col.Text("Caption").isEmpty()) << field.id.toStdString();
    // The lines the short definition takes off, and the annexes' links.
    for (const char* id : {"RowkvkVergiKesintisi", "RowMenkulK\u0131yYatFonlari", "RowMevduatHesabiVadeDeg", "txtEk4",
                           "txtEk5", "txtEk6", "txtEk7", "txtEk8", "txtEk9", "txtEk11", "txtEk12", "txtEk13", "txtEk14",
                           "txtEk20", "txtEk21", "txtEk23", "txtEk32"})
        EXPECT_TRUE(values_.Has(id)) << id;
    EXPECT_EQ(page_.EkAlan("Ek5").Text("UUID"), "muhtasar_isyeri_bilgileri");
    EXPECT_EQ(page_.EkAlan("Ek32").Text("UUID"), "6b00d3eb-eda3-447e-8358-bf99da4979b5");
    EXPECT_EQ(page_.EkAlan("Ek32").Children("EkAlanCol").size(), 36);
    EXPECT_TRUE(page_.EkAlan("Ek11").Text("Baslik").isEmpty());
    EXPECT_FALSE(page_.Rehber("TKod").IsNull());
    EXPECT_FALSE(page_.Rehber("TKod2").IsNull());
    // The page must also build with the flag that the fixture leaves false; just the absence of an
    // exception is checked here.
    EXPECT_NO_THROW(TBeyanObj(Definition::FromResource("MuhtByn"), true));
}

TEST_F(WithholdingPage, TotalsCountTheLinesOfAPaymentTypeAndLeaveNoNegativeTaxToPay)
{
    EXPECT_EQ(Totals({{"txt8", "021"}, {"txt8a", "1.000"}, {"txt8b", "200"}}), "1.000|200|200");
    // The reported types count in no total, nor does a line without a type; row 10 counts as the others do.
    EXPECT_EQ(Totals({{"txt9", "301"},
                      {"txt9a", "500"},
                      {"txt9b", "50"},
                      {"txt11", " "},
                      {"txt11a", "70"},
                      {"txt10", "041"},
                      {"txt10a", "400,5"},
                      {"txt10b", "80,25"}}),
              "1.400,5|280,25|280,25");
    EXPECT_EQ(Totals({{"txt12", "0303"}, {"txt12b", "9"}, {"txt5225", "30,25"}, {"txt5746", "50"}}),
              "1.400,5|280,25|200");
    // With 500 more deducted the result would be -300, and 0 is shown instead.
    EXPECT_EQ(Totals({{"txt4691", "500"}}), "1.400,5|280,25|0");
    EXPECT_EQ(Totals({{"txt8", ""}, {"txt10", "302"}}), "0|0|0");
}

TEST(WithholdingLines, AreKnownByTheirFields)
{
    // The base and tax cells belong to the same line as the type cell, and the case of the letters
    // does not matter.
    EXPECT_EQ(WithholdingLineOf("txt8"), 8);
    EXPECT_EQ(WithholdingLineOf("TXT16B"), 16);
    EXPECT_EQ(WithholdingLineOf("txt10a"), 10);
    // 0 means no line: a total, a number outside the lines, a leading zero or a suffix other than
    // a and b.
    for (const char* other : {"txt17a", "txt7", "txt5225", "txt08", "txtCKS11", "txt8c"})
        EXPECT_EQ(WithholdingLineOf(other), 0) << other;
    // This cell is deducted from the tax to pay, so a change to it calls for new totals, although
    // it belongs to no line.
    EXPECT_TRUE(ChangesWithholdingTotals("txt4691"));
    EXPECT_FALSE(ChangesWithholdingTotals("txt24"));
}

} // namespace
} // namespace tavelmor::pages
