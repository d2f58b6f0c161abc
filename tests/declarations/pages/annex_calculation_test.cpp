/*
 * Checks how annex sheets work out their cells. CalculateAnnexCells rewrites the computed cells of
 * a sheet, and ApplyCellRules fills the cells that depend on one edited cell. The annex's caption,
 * or its UUID, selects the formulas, so a test can do with a plain definition from Annex() and a
 * sheet of text cells. Cells are addressed column first, and data rows start at 1. Amounts are
 * Turkish text: "1.000" is one thousand and "0,75" three quarters.
 */
#include "declarations/pages/annex_calculation.h"
#include "declarations/pages/annex_definition.h"
#include "declarations/pages/annex_rules.h"
#include "declarations/pages/definition.h"

#include <gtest/gtest.h>

#include <optional>

namespace tavelmor::pages {
namespace {

// Builds a definition with amount columns c1 to cN. The caption or UUID selects the formulas, so
// the captions passed in must keep their exact spelling. c1 sits at index 0 of annex.columns but
// is column 1 of a sheet.
AnnexDefinition Annex(const QString& caption, int columns, const QString& uuid = {})
{
    AnnexDefinition annex{"Ek1", caption, uuid, {}};
    for (int i = 1; i <= columns; ++i)
        annex.columns << AnnexColumn{QString("c%1").arg(i), QString("Sütun %1").arg(i), adDbl};
    return annex;
}

/// A statement's lines: a row for each code, with its amount in column 3.
AnnexSheet Statement(const QStringList& codes, const QMap<QString, QString>& amounts)
{
    AnnexSheet sheet(3, int(codes.size()) + 1);
    for (int r = 0; r < codes.size(); ++r) {
        sheet.SetCell(1, r + 1, codes[r]);
        sheet.SetCell(3, r + 1, amounts.value(codes[r]));
    }
    return sheet;
}

QString AmountOf(const AnnexSheet& sheet, const QString& code)
{
    for (int r = 1; r < sheet.RowCount(); ++r) {
        if (sheet.Cell(1, r) == code)
            return sheet.Cell(3, r);
    }
    // Distinct from an empty cell, so a missing code cannot pass for a line without an amount.
    return "(none)";
}

// The codes run without a gap, so code 5000 + n stands in row n; a test below relies on this to
// write to 5051 through row 51.
QStringList IncomeCodes()
{
    QStringList codes;
    for (int code = 5001; code <= 5053; ++code)
        codes << QString::number(code);
    return codes;
}

TEST(AnnexDefinitions, ReadTheirColumnsKindsAndWhichAreComputed)
{
    const Definition definition = Definition::Load(R"(<Beyanname type="kdv">
        <BynEkAlan Baslik="Plastik Poşete Ait Bilgiler" Id="Ek9" UUID="u">
          <EkAlanCol Id="Ad" Adi="Adı" DataType="Str"/>
          <EkAlanCol Id="AdSoyad" Adi="Miktar" DataType="Sayı"/>
          <EkAlanCol Id="Sabit" Adi="Sabit" DataType="Dbl" Value=" 5 "/>
          <EkAlanCol Id="Kapali" Adi="Kapalı" DataType="DtTm" Props="x,Disabled"/>
          <EkAlanCol Id="Tutar" Adi="Plastik Poşetten Elde Edilen Geri Kazanım Tutarı" DataType="Dbl"/>
          <EkAlanCol Id="Kar" Adi="Kar" DataType="4"/>
        </BynEkAlan></Beyanname>)");
    const AnnexDefinition annex = AnnexDefinition::From(definition.EkAlanlar()[0]);
    EXPECT_EQ(annex.id, "Ek9");
    ASSERT_EQ(annex.columns.size(), 6);
    EXPECT_EQ(annex.columns[1].type, adInt); // a kind it does not know counts as "Int"
    EXPECT_EQ(annex.columns[3].type, adDtTm);
    EXPECT_EQ(annex.columns[5].type, adStrRhb);
    EXPECT_EQ(DataTypeCode("7"), adInt);
    // Three things lock a column here: a fixed Value (Sabit), Disabled among its Props (Kapali),
    // and a formula of this very annex that fills it (Tutar).
    QList<bool> readOnly;
    for (const AnnexColumn& column : annex.columns)
        readOnly << column.readOnly;
    // "Kar" is computed in another annex only.
    EXPECT_EQ(readOnly, (QList<bool>{false, false, true, true, true, false}));
    // A stored name goes to the column whose own id it is, though an earlier id is a part of it; else to the first
    // column whose id it holds, in case.
    EXPECT_EQ(annex.FindColumnOfField("AdSoyad#3"), 1);
    EXPECT_EQ(annex.FindColumnOfField("EskiAdSoyad#3"), 0);
    EXPECT_EQ(annex.FindColumnOfField("ad#3"), -1);
    EXPECT_EQ(annex.FieldDataTypeOf("Vkn"), adStr);
}

TEST(AnnexStatements, TheIncomeStatementsTotalsFollowItsLines)
{
    const AnnexDefinition annex = Annex("Gelir Geçici Beyanname için Gelir Tablosu", 3);
    AnnexSheet sheet = Statement(IncomeCodes(), {{"5002", "1.000"}, {"5011", "400"}, {"5001", "77"}});
    CalculateAnnexCells(annex, sheet);
    const QMap<QString, QString> expected{{"5001", "1.000"}, {"5009", "1.000"}, {"5010", "400"},
                                          {"5015", "600"},   {"5020", "600"},   {"5042", "600"},
                                          {"5050", "600"},   {"5052", "600"},   {"5005", "0"}};
    for (auto line = expected.cbegin(); line != expected.cend(); ++line)
        EXPECT_EQ(AmountOf(sheet, line.key()), line.value()) << line.key().toStdString();
    // A line of the tax provision changes only the net result; another run changes nothing.
    sheet.SetCell(3, 51, "100");
    CalculateAnnexCells(annex, sheet);
    CalculateAnnexCells(annex, sheet);
    EXPECT_EQ(AmountOf(sheet, "5050"), "600");
    // 600 less the 100 entered in row 51.
    EXPECT_EQ(AmountOf(sheet, "5052"), "500");
}

TEST(AnnexStatements, TheBalanceSheetsGroupsAddAndSubtractAndATotalNeverFeedsItself)
{
    QStringList codes;
    for (int code = 1001; code <= 1122; ++code)
        codes << QString::number(code);
    const AnnexDefinition annex = Annex("Aktif", 3);
    // 1002 is a total holding a stale 9.999: 500 less 50 makes it 450. With the 20 from 1008, 1001
    // is 470; 1.000 less 300 makes 700 at 1057; and 1122 adds both to 1.170. Lines such as 1006
    // and 1061 are thus entered as positive amounts and subtracted.
    AnnexSheet sheet = Statement(
        codes,
        {{"1003", "500"}, {"1006", "50"}, {"1009", "20"}, {"1059", "1.000"}, {"1061", "300"}, {"1002", "9.999"}});
    CalculateAnnexCells(annex, sheet);
    CalculateAnnexCells(annex, sheet);
    EXPECT_EQ(AmountOf(sheet, "1002"), "450");
    EXPECT_EQ(AmountOf(sheet, "1008"), "20");
    EXPECT_EQ(AmountOf(sheet, "1001"), "470");
    EXPECT_EQ(AmountOf(sheet, "1058"), "700");
    EXPECT_EQ(AmountOf(sheet, "1057"), "700");
    EXPECT_EQ(AmountOf(sheet, "1122"), "1.170");

    QStringList liabilities;
    for (int code = 3001; code <= 3113; ++code)
        liabilities << QString::number(code);
    // 100 less 30 is 70, 7 less 2 is 5, and 3111 adds the two to 75.
    AnnexSheet pasif = Statement(liabilities, {{"3003", "100"}, {"3005", "30"}, {"3105", "7"}, {"3107", "2"}});
    CalculateAnnexCells(Annex("Pasif", 3), pasif);
    EXPECT_EQ(AmountOf(pasif, "3001"), "70");
    EXPECT_EQ(AmountOf(pasif, "3086"), "5");
    EXPECT_EQ(AmountOf(pasif, "3111"), "75");
}

TEST(AnnexRowFormulas, WorkOutARowsComputedCells)
{
    struct Case {
        const char* caption;
        QString uuid;
        QMap<int, QString> typed;
        QMap<int, QString> expected;
    };
    // In the first annex, 100 less 40 puts 60 in column 8 and clears 9; a difference of 0 goes to
    // column 9 instead. A share of a zero total stays empty, which avoids a division by zero. A
    // unit amount in KR counts as hundredths: 1,5 times 200 is 300, so 3. Without a unit the
    // result is 0, and with an empty unit amount the cell is left alone. The UUID case gives (30 -
    // 10) times 0,75 = 15.
    const Case cases[] = {
        {"İşletme Hesabı Özeti", {}, {{2, "100"}, {5, "40"}, {8, "x"}}, {{8, "60"}, {9, ""}}},
        {"İşletme Hesabı Özeti", {}, {{2, "40"}, {5, "40"}, {8, "x"}}, {{8, ""}, {9, "0"}}},
        {"İndirim Kapsamında Bulunan Hasılata İlişkin Bilgiler", {}, {}, {{5, "0"}, {6, ""}}},
        {"İndirim Kapsamında Bulunan Hasılata İlişkin Bilgiler",
         {},
         {{3, "75"}, {4, "25"}},
         {{5, "100"}, {6, "25,00"}}},
        {"Gekap Tahsil Edilmeyecek Ürünler", {}, {{3, "1,5 KR/KG"}, {4, "200"}}, {{5, "3"}}},
        {"Gekap Tahsil Edilmeyecek Ürünler", {}, {{3, "1,5"}, {4, "200"}}, {{5, "0"}}},
        {"Gekap Tahsil Edilmeyecek Ürünler", {}, {{3, ""}, {4, "200"}, {5, "x"}}, {{5, "x"}}},
        {"Önceki Yıl Depozito Kaynaklı Oluşan Gekap Bildirim Satırları",
         {},
         {{1, "P1"}, {3, "2 TL/AD"}, {4, "3"}},
         {{5, "6"}}},
        {"Yurt İçinde Üretilerek Piyasaya Arz Edilen Ürünlere İlişkin Gekap Bildirim Satırları",
         {},
         {{1, "P1"}, {3, "2 TL/AD"}, {4, "3"}},
         {{5, "0"}}},
        {"G.V.K. Geçici 72. Madde Kapsamında Yapılan Gelir Vergisi Tevkifat Tutarlarına İlişkin Bildirim",
         {},
         {{5, "1.000"}, {6, "15"}, {8, "50"}},
         {{7, "150"}, {9, "100"}}},
        {"x", "b495cbc3-26ed-4dbb-852d-e5600ba0f717", {{2, "10"}, {3, "30"}, {4, "0,75"}}, {{5, "15"}}},
        {"Yenilenmiş Cep Telefonu Satışlarına İlişkin Bildirim", {}, {{18, "1.234,5"}}, {{19, "12,345"}}},
    };
    // Product P1 shows the effect of the deposit scheme: 2 times 3 gives 6 in the annex for last
    // year's deposits, but 0 in the one for goods produced at home.
    for (const Case& test : cases) {
        const AnnexDefinition annex = Annex(test.caption, 19, test.uuid);
        AnnexSheet sheet(19, 2);
        for (auto cell = test.typed.cbegin(); cell != test.typed.cend(); ++cell)
            sheet.SetCell(cell.key(), 1, cell.value());
        // The products under the deposit scheme: only P1.
        CalculateAnnexCells(annex, sheet, [](const QString& product) { return product == "P1"; });
        for (auto cell = test.expected.cbegin(); cell != test.expected.cend(); ++cell)
            EXPECT_EQ(sheet.Cell(cell.key(), 1), cell.value()) << test.caption << " column " << cell.key();
    }
}

/// A recycling contribution as a fetch took it from the documents (7, where 3 kg at 3 would be 9) is worked out again
/// only when its own row's product, unit amount or quantity is written: stepping into a cell, typing into another
/// row or into another column leaves it; the other annexes' formulas still follow every cell.
TEST(AnnexRowFormulas, AContributionFollowsOnlyAChangeOfItsOwnRow)
{
    const AnnexDefinition imported =
        Annex("İthal Edilerek Yurt İçinde Piyasaya Arz Edilen Ürünlere İlişkin Gekap Bildirim Satırları", 5);
    // Gives each case a fresh sheet, as a calculation alters it. Row 1 holds an ordinary product
    // and row 2 the deposit product P1, whose contribution becomes 0 when worked out.
    const auto fetched = [] {
        AnnexSheet sheet(5, 3);
        for (const int r : {1, 2}) {
            sheet.SetCell(1, r, r == 1 ? "010" : "P1");
            sheet.SetCell(3, r, "3 TL/kg");
            sheet.SetCell(4, r, "3");
            sheet.SetCell(5, r, "7");
        }
        return sheet;
    };
    const auto deposit = [](const QString& product) { return product == "P1"; };
    struct Case {
        const char* change;
        AnnexChange written;
        QString first, second;
    };
    // An empty AnnexChange means every cell. Cell() takes column, then row, but the braced form
    // takes first row, last row, first column, last column: {1, 2, 4, 5} covers columns 4 and 5 of
    // rows 1 and 2. Column 4 is the quantity, so both rows are worked out, while {1, 2, 5, 5}
    // touches the result column alone and changes nothing.
    const Case cases[] = {
        {"every cell", {}, "9", "0"},
        {"none", AnnexChange::None(), "7", "7"},
        {"the other row's quantity", AnnexChange::Cell(4, 2), "7", "0"},
        {"its second column", AnnexChange::Cell(2, 1), "7", "7"},
        {"its product", AnnexChange::Cell(1, 1), "9", "7"},
        {"its unit amount", AnnexChange::Row(1), "9", "7"},
        {"a pasted block of quantities", {1, 2, 4, 5}, "9", "0"},
        {"a pasted block right of them", {1, 2, 5, 5}, "7", "7"},
    };
    for (const Case& test : cases) {
        AnnexSheet sheet = fetched();
        CalculateAnnexCells(imported, sheet, deposit, test.written);
        EXPECT_EQ(sheet.Cell(5, 1), test.first) << test.change;
        EXPECT_EQ(sheet.Cell(5, 2), test.second) << test.change;
    }

    // 100 less 40 is worked out although the change is None, because this annex's formula does not
    // look at what was written.
    AnnexSheet exempt(8, 2);
    exempt.SetCell(6, 1, "100");
    exempt.SetCell(7, 1, "40");
    CalculateAnnexCells(
        Annex("Gelir Vergisi Tevkifat Tutarlarına İlişkin Bildirim-İstisna Edilecek Tutara İlişkin Bilgiler", 8),
        exempt, {}, AnnexChange::None());
    EXPECT_EQ(exempt.Cell(8, 1), "60");
}

TEST(AnnexRowFormulas, TheCultureAnnexesWriteOffAShareOfTheTaxThatIsEntered)
{
    // The withholding return's own annexes: the write-off is half, or a quarter, of the tax withheld, which the user
    // enters in the column that the write-off is worked out from.
    const Definition definition = Definition::FromResource("MuhtByn");
    const std::pair<const char*, QString> shares[] = {{"kulturYatirim", "500"}, {"kulturGirisim", "250"}};
    for (const auto& [key, share] : shares) {
        std::optional<AnnexDefinition> found;
        for (const DefinitionNode& node : definition.EkAlanlar()) {
            if (AnnexDefinition annex = AnnexDefinition::From(node); annex.Is(key))
                found = annex;
        }
        ASSERT_TRUE(found) << key;
        ASSERT_EQ(found->columns.size(), 7) << key;
        // Indexes 5 and 6 are sheet columns 6 and 7: the tax is open for entry, and the write-off
        // computed from it is locked.
        EXPECT_FALSE(found->columns[5].readOnly) << key;
        EXPECT_TRUE(found->columns[6].readOnly) << key;
        AnnexSheet sheet(7, 2);
        sheet.SetCell(6, 1, "1.000");
        CalculateAnnexCells(*found, sheet);
        EXPECT_EQ(sheet.Cell(7, 1), share) << key;
    }
}

TEST(AnnexCellRules, FillTheCellsThatHangOnTheEditedOne)
{
    struct Case {
        const char* caption;
        QMap<int, QString> row;
        int col;
        QString value;
        QMap<int, QString> expected;
        QString stored;
    };
    // The two write-off annexes number their columns differently. Here column 7 is column 3 times
    // the percentage in 4, and column 6 is the lower of that and column 5: 80 % of 1.000 is 800,
    // so 500.
    const char* const before = "Terkin edilecek tutara ilişkin bilgiler 06.06.2008 Öncesi";
    // Here column 6 is column 4 times the percentage in 5, and column 8 is the lower of that and
    // column 3, less column 7, but not below 0.
    const char* const after = "Terkin edilecek tutara ilişkin bilgiler 06.06.2008 Sonrası";
    // Column 10 is the amount times the rate times the fraction in 9: 1.000 at 20 % is 200, and
    // 5/10 of it 100. "--" gives the full 200, while an empty fraction or a zero denominator gives
    // 0.
    const char* const withheld = "KDV KESİNTİSİ YAPILANLARA AİT BİLDİRİM";
    const char* const income = "Gelir Geçici Beyanname için Gelir Tablosu";
    const Case cases[] = {
        {before, {{3, "1.000"}, {5, "500"}}, 1, "2", {{4, "80"}, {7, "800"}, {6, "500"}}, "2"},
        {before, {{3, "1.000"}, {5, "500"}}, 1, "1", {{4, "100"}, {7, "1.000"}, {6, "500"}}, "1"},
        {before, {{3, "1.000"}, {5, "500"}}, 1, "3", {{4, ""}, {7, ""}}, "3"},
        {before, {{4, "80"}, {5, "500"}}, 3, "400", {{7, "320"}, {6, "320"}}, "400"},
        {after, {{3, "100"}, {4, "300"}}, 7, "250", {{8, "0"}}, "250"},
        // At most the highest amount that may be written off, 80 % of 300, less the 50 written off before.
        {after, {{3, "500"}, {5, "80"}, {7, "50"}}, 4, "300", {{6, "240"}, {8, "190"}}, "300"},
        {after, {{3, "1.000"}, {4, "600"}}, 1, "2", {{5, "80"}, {6, "480"}, {8, "480"}}, "2"},
        {after, {{3, "400"}, {4, "600"}}, 1, "1", {{5, "100"}, {6, "600"}, {8, "400"}}, "1"},
        {withheld, {{7, "1.000"}, {8, "20"}}, 9, "5/10", {{10, "100"}}, "5/10"},
        {withheld, {{7, "1.000"}, {9, "--"}}, 8, "20", {{10, "200"}}, "20"},
        {withheld, {{8, "20"}, {9, ""}}, 7, "1.000", {{10, "0"}}, "1.000"},
        {withheld, {{7, "1.000"}, {8, "20"}}, 9, "5/0", {{10, "0"}}, "5/0"},
        {income, {{1, "5006"}}, 3, "-500", {}, "500"},
        {income, {{1, "5002"}}, 3, "-500", {}, "-500"},
        {"Aktif", {{1, "1006"}}, 3, "-5", {}, "5"},
        {"7440 Sayılı Kanunun (6/2-a) Maddesi Kapsamındaki İşlemler", {{2, "20"}}, 1, "1.000", {{3, "200"}}, "1.000"},
        {"Plastik Poşete Ait Bilgiler", {}, 6, "100", {{7, "86"}}, "100"},
    };
    for (const Case& test : cases) {
        const AnnexDefinition annex = Annex(test.caption, 11);
        AnnexSheet sheet(11, 2);
        for (auto cell = test.row.cbegin(); cell != test.row.cend(); ++cell)
            sheet.SetCell(cell.key(), 1, cell.value());
        // Passed by reference, so the rules can change what is to be stored. The new value is not
        // written to the sheet first; the rules take it from here.
        QString value = test.value;
        ApplyCellRules(annex, sheet, test.col, 1, value);
        EXPECT_EQ(value, test.stored) << test.caption;
        for (auto cell = test.expected.cbegin(); cell != test.expected.cend(); ++cell)
            EXPECT_EQ(sheet.Cell(cell.key(), 1), cell.value()) << test.caption << " column " << cell.key();
    }
}

} // namespace
} // namespace tavelmor::pages
