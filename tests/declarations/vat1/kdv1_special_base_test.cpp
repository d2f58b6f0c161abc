#include "declarations/vat1/kdv1_special_base.h"
#include "support/printers.h"

#include <gtest/gtest.h>

namespace tavelmor {
namespace {

/// The cells a rule writes, as "column=value" in their order; an emptied cell as "column=".
QStringList Written(const OzelMatrahHucreleri& cells)
{
    QStringList texts;
    for (const auto& [column, value] : cells)
        texts << column + '=' + (value.IsNull() ? QString() : value.AsDecimal().ToString());
    return texts;
}

std::optional<Decimal> D(double value)
{
    return Decimal::FromDouble(value);
}

TEST(Kdv1OzelMatrah, Version40WorksOutTheBaseByTheCode)
{
    struct Case {
        OzelMatrahSatiri row;
        QStringList cells;
    };
    const Case cases[] = {
        {{.islemTuru = "1003", .islemBedeli = D(1000), .matrahDusulecek = D(100), .kdvOrani = D(20)},
         {"clOzelMatrah=900", "clOzelVergi=180"}},
        {{.islemTuru = "1001", .islemBedeli = D(500), .kdvOrani = D(1)}, {"clOzelMatrah=500", "clOzelVergi=5"}},
        // The amount of a periodical holds its tax, and nothing is deducted from it.
        {{.islemTuru = "1006", .islemBedeli = D(1200), .matrahDusulecek = D(50), .kdvOrani = D(20)},
         {"clOzelMatDusTut=0", "clOzelMatrah=1000", "clOzelVergi=200"}},
        // Not rounded: 0,03 deducted from 0,15 leaves 0,03 taxed 0,006, which the totals add before they round.
        {{.islemTuru = "1001", .islemBedeli = D(0.15), .matrahDusulecek = D(0.12), .kdvOrani = D(20)},
         {"clOzelMatrah=0.03", "clOzelVergi=0.006"}},
        // Without a rate, an amount or a code the row has no base or tax, not those it was given before.
        {{.islemTuru = "1003", .islemBedeli = D(1000)}, {"clOzelMatrah=", "clOzelVergi="}},
        {{.islemTuru = "1006", .kdvOrani = D(1)}, {"clOzelMatrah=", "clOzelVergi="}},
        {{.islemBedeli = D(1000), .kdvOrani = D(20)}, {"clOzelMatrah=", "clOzelVergi="}},
    };
    for (const Case& test : cases)
        EXPECT_EQ(Written(OzelMatrah40(test.row)), test.cells) << test.row.islemTuru.toStdString();
}

TEST(Kdv1OzelMatrah, Version41WorksOutTheBaseByTheKindOfNotificationAndTheCode)
{
    struct Case {
        OzelMatrahSatiri row;
        QStringList cells;
    };
    const Case cases[] = {
        {{.bildirimTuru = kOzelMatrahKdvli,
          .islemTuru = "1003",
          .islemBedeli = D(1000),
          .matrahDusulecek = D(100),
          .kdvOrani = D(20)},
         {"clOzelMatrah=900", "clOzelVergi=180", "clOzelMatDahOlmynBed=100"}},
        // What the row deducted before, under another code, is no longer deducted nor outside the special base.
        {{.bildirimTuru = kOzelMatrahKdvli,
          .islemTuru = "1008",
          .islemBedeli = D(1200),
          .matrahDusulecek = D(100),
          .kdvOrani = D(20)},
         {"clOzelMatDusTut=", "clOzelMatrah=1000", "clOzelVergi=200", "clOzelMatDahOlmynBed="}},
        // Rounded as the window shows amounts: 100 / 1.18 and what remains.
        {{.bildirimTuru = kOzelMatrahKdvli, .islemTuru = "1007", .islemBedeli = D(100), .kdvOrani = D(18)},
         {"clOzelMatDusTut=", "clOzelMatrah=84.75", "clOzelVergi=15.25", "clOzelMatDahOlmynBed="}},
        {{.bildirimTuru = kOzelMatrahKdvli, .islemTuru = "1013", .islemBedeli = D(500), .kdvOrani = D(20)},
         {"clOzelMatDusTut=", "clOzelMatrah=500", "clOzelVergi=100", "clOzelMatDahOlmynBed="}},
        {{.bildirimTuru = kOzelMatrahKdvsiz, .islemTuru = "1003", .islemBedeli = D(1000), .kdvOrani = D(20)},
         {"clOzelIslemTuru=", "clOzelIslemBedeli=", "clOzelMatDusTut=", "clOzelMatrah=", "clOzelVergi="}},
        // Its code taken away, a row with its VAT keeps none of what the code worked out.
        {{.bildirimTuru = kOzelMatrahKdvli, .islemBedeli = D(1000), .matrahDusulecek = D(100), .kdvOrani = D(20)},
         {"clOzelMatrah=", "clOzelVergi=", "clOzelMatDahOlmynBed="}},
        {{.islemTuru = "1003", .islemBedeli = D(1000), .kdvOrani = D(20)}, {}},
    };
    for (const Case& test : cases)
        EXPECT_EQ(Written(OzelMatrah41(test.row, 2)), test.cells) << test.row.islemTuru.toStdString();
}

TEST(Kdv1OzelMatrah, ARowTakesTheCellsItsKindOfNotificationAsksFor)
{
    EXPECT_TRUE(OzelMatrahHucresiGirilir("clOzelMatDahOlmynBed", kOzelMatrahKdvsiz, ""));
    EXPECT_FALSE(OzelMatrahHucresiGirilir("clOzelIslemBedeli", kOzelMatrahKdvsiz, ""));
    EXPECT_TRUE(OzelMatrahHucresiGirilir("clOzelBildirimTuru", kOzelMatrahKdvsiz, ""));
    EXPECT_FALSE(OzelMatrahHucresiGirilir("clOzelMatDahOlmynBed", kOzelMatrahKdvli, "1003"));
    EXPECT_TRUE(OzelMatrahHucresiGirilir("clOzelMatDusTut", kOzelMatrahKdvli, "1003"));
    EXPECT_FALSE(OzelMatrahHucresiGirilir("clOzelMatDusTut", kOzelMatrahKdvli, "1008"));
    EXPECT_TRUE(OzelMatrahHucresiGirilir("clOzelMatDahOlmynBed", "", ""));
}

} // namespace
} // namespace tavelmor
