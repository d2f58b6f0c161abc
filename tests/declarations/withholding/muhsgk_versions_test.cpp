/*
 * Checks the descriptors of two declaration variants, btMuhSgk and btMuhSgk2, and the arithmetic
 * of the summary. Descriptors are reached in two ways: DeclarationVersion::Find gives the
 * registered ones, and Next followed by BindEditions derives one by hand, where the version given
 * to Next decides which code lists are bound. ListOf reads the bound list back from a column. The
 * last test calls HesaplaMuhSgkToplamlari alone, without a descriptor, and raises the deductions
 * step by step on the same inputs.
 */
#include "declarations/framework/declaration_factory.h"
#include "declarations/withholding/muhsgk_amounts.h"
#include "declarations/withholding/muhsgk_engine.h"
#include "declarations/withholding/muhsgk_versions.h"
#include "support/printers.h"

#include <gtest/gtest.h>

namespace tavelmor {
namespace {

// The grid and the column must both exist in the descriptor, as neither result of Find is checked
// before it is used.
QString ListOf(const VersionDescriptor& descriptor, const char* grid, const char* column)
{
    return descriptor.grids.Find(grid)->columns.Find(column)->lookup;
}

TEST(MuhSgkVersions, Version15HoldsTheFormsGridsWithTheBaseEditions)
{
    const DeclarationVersion* version = DeclarationVersion::Find(TBeyannameTipi::btMuhSgk, "15");
    // An assertion rather than an expectation, since the next line dereferences the pointer.
    ASSERT_NE(version, nullptr);
    const VersionDescriptor& descriptor = version->Descriptor();
    EXPECT_EQ(descriptor.KodVer(), "MuhSgk_15");
    EXPECT_EQ(descriptor.grids.size(), 22);
    EXPECT_EQ(ListOf(descriptor, "cxgrdtblvwOdemeler", "clOdemeTurKodu"), "odemeturkodlari");
    EXPECT_EQ(ListOf(descriptor, "cxgrdtblvwGVTT", "clGVTTSBSeesol"), "serbestBolgeler");
    EXPECT_EQ(ListOf(descriptor, "cxgrdtblvwG4KB2", "clG4KBgv46isrilg"), "teknolojiBolgeleri");
    // The computed cells are never entered.
    for (const char* column : {"clGG7MgvGeciHeplan", "clGG7MgvGeciIaEdecGv"})
        EXPECT_FALSE(descriptor.grids.Find("cxgrdtblvwGG7M")->columns.Find(column)->editable) << column;
}

TEST(MuhSgkVersions, ALaterVersionBindsItsEditionsToEveryColumnOfTheirCodes)
{
    // The three lists change independently: from 17 to 18 odeme and teknoloji move on, while bolge
    // keeps its 17 edition, which is still the one bound in 21.
    const struct {
        const char* surum;
        const char* odeme;
        const char* bolge;
        const char* teknoloji;
    } cases[] = {
        {"16", "odemeturkodlari", "serbestBolgeler", "teknolojiBolgeleri"},
        {"17", "odemeturkodlari17", "serbestBolgeler17", "teknolojiBolgeleri"},
        {"18", "odemeturkodlari18", "serbestBolgeler17", "teknolojiBolgeleri18"},
        {"21", "odemeturkodlari21", "serbestBolgeler17", "teknolojiBolgeleri21"},
    };
    for (const auto& c : cases) {
        // Each case derives from 15 afresh, so a list bound for 17 cannot carry over into the case
        // of 18.
        VersionDescriptor descriptor = MuhSgk_15().Next(c.surum);
        BindEditions(descriptor);
        EXPECT_EQ(ListOf(descriptor, "cxgrdtblvwVergiyeTabiIslemler", "clVTIOdemeTurKodu"), c.odeme) << c.surum;
        EXPECT_EQ(ListOf(descriptor, "cxgrdtblvwOdemeler", "clOdemeTurKodu"), c.odeme) << c.surum;
        EXPECT_EQ(ListOf(descriptor, "cxgrdtblvwGVTT", "clGVTTSBSeesol"), c.bolge) << c.surum;
        EXPECT_EQ(ListOf(descriptor, "cxgrdtblvwGVTT3", "clGVTTGVSeesol"), c.bolge) << c.surum;
        EXPECT_EQ(ListOf(descriptor, "cxgrdtblvwG4KB2", "clG4KBgv46isrilg"), c.teknoloji) << c.surum;
    }
    // The editions hold what their versions brought: technology zone 209 from 18.
    TMuhSgkBeyannamesiEngine engine("000000000000001");
    // The check cuts both ways: 209 has to be refused by the list bound in 17 and accepted by the
    // one bound in 18.
    for (const MuhSgkSurumu& surum : MuhSgkSurumleri())
        EXPECT_EQ(engine.ValidateRehberValue(surum.teknolojiBolgeleri, "209"), QString(surum.surum).toInt() >= 18)
            << surum.surum;
    // A version with no editions has to throw; returning quietly would leave the lists of 15
    // standing under the number 22.
    VersionDescriptor unknown = MuhSgk_15().Next("22");
    EXPECT_THROW(BindEditions(unknown), EDescriptorKey);
}

TEST(MuhSgkVersions, TheSecondVariantIsTheFirstsWindowWithoutPaymentsAndWorkplacesAndWithItsOwnEditions)
{
    const struct {
        const char* surum;
        const char* bolge;
        const char* teknoloji;
        bool gvk17;
    } cases[] = {
        {"7", "serbestBolgeler", "teknolojiBolgeleri", false},
        {"8", "serbestBolgeler", "teknolojiBolgeleri", true},
        {"9", "serbestBolgeler9", "teknolojiBolgeleri", true},
        {"10", "serbestBolgeler9", "teknolojiBolgeleri18", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.surum);
        const DeclarationVersion* version = DeclarationVersion::Find(TBeyannameTipi::btMuhSgk2, c.surum);
        ASSERT_NE(version, nullptr);
        const VersionDescriptor& descriptor = version->Descriptor();
        EXPECT_EQ(descriptor.KodVer(), QString("MuhSgk2_") + c.surum);
        // The first variant's 15 has 22 grids; without the two looked up next 20 remain, and
        // cxgrdtblvwGvkMad17Kap makes them 21 from version 8 on.
        EXPECT_EQ(descriptor.grids.size(), c.gvk17 ? 21 : 20);
        EXPECT_EQ(descriptor.grids.Find("cxgrdtblvwOdemeler"), nullptr);
        EXPECT_EQ(descriptor.grids.Find("cxgrdtblvwIB"), nullptr);
        EXPECT_EQ(descriptor.grids.Find("cxgrdtblvwGvkMad17Kap") != nullptr, c.gvk17);
        EXPECT_EQ(descriptor.fields.Find("txtGayrisafiTutarTop"), nullptr);
        EXPECT_EQ(ListOf(descriptor, "cxgrdtblvwVergiyeTabiIslemler", "clVTIOdemeTurKodu"), "odemeturkodlari2");
        EXPECT_EQ(ListOf(descriptor, "cxgrdtblvwGVTT", "clGVTTSBSeesol"), c.bolge);
        EXPECT_EQ(ListOf(descriptor, "cxgrdtblvwGVTT3", "clGVTTGVSeesol"), c.bolge);
        EXPECT_EQ(ListOf(descriptor, "cxgrdtblvwG4KB2", "clG4KBgv46isrilg"), c.teknoloji);
    }
    // Versions 11 and 12 ask the employees of the technology zones and the R&D annex for their taxes as the first
    // variant's 20 does, and caption their names and citizen numbers as 10 does.
    for (const auto& [grid, column] :
         {std::pair{"cxgrdtblvwG4KB", "clG4KBgv46CasadSad"}, std::pair{"cxgrdtblvwG4KB", "clG4KBgv46Casack"},
          std::pair{"cxgrdtblvwGVSE", "clGVSEGVtojCisAdya"}, std::pair{"cxgrdtblvwGVSE", "clGVSEGVtojCisTC"}}) {
        const auto caption = [&](TBeyannameTipi tipi, const char* surum) {
            return DeclarationVersion::Find(tipi, surum)
                ->Descriptor()
                .grids.Find(grid)
                ->columns.Find(column)
                ->caption.number;
        };
        for (const char* surum : {"11", "12"})
            EXPECT_EQ(caption(TBeyannameTipi::btMuhSgk2, surum), caption(TBeyannameTipi::btMuhSgk2, "10")) << column;
        // Without this check the one above would prove little: as 10's caption differs from that
        // of the first variant's 20, versions 11 and 12 cannot have taken theirs from 20.
        EXPECT_NE(caption(TBeyannameTipi::btMuhSgk, "20"), caption(TBeyannameTipi::btMuhSgk2, "10")) << column;
    }
    EXPECT_NE(DeclarationVersion::Find(TBeyannameTipi::btMuhSgk2, "11")
                  ->Descriptor()
                  .grids.Find("cxgrdtblvwG4KB")
                  ->columns.Find("clG4KBgv46ArgeVergiTut2"),
              nullptr);

    // The first variant's versions are no versions of the second.
    EXPECT_EQ(DeclarationVersion::Find(TBeyannameTipi::btMuhSgk2, "15"), nullptr);
    // The number 15 belongs to the first variant, so a descriptor that began as MuhSgk2_7 must not
    // bind by it.
    VersionDescriptor unknown = MuhSgk2_7().Next("15");
    EXPECT_THROW(BindEditions(unknown), EDescriptorKey);
}

TEST(MuhSgkAmounts, TheSummaryPaysWhatAccruedBeyondTheDeductionsAndRefundsTheRest)
{
    // Worked through: 61000 - 1000 = 60000 and 6007.59 - 7.59 = 6000 take the stamp-duty part out.
    // Then 500 + 987.6 + 12.4 = 1500 is written off, which leaves 4500, and less the 1000 of kvk34
    // there is 3500 to pay. The 30 to be deferred is reported but does not lower what is paid.
    MuhSgkGirdiler girdiler{.gayrisafi = 61000_d,
                            .vergiKesinti = 6007.59_d,
                            .damgaGayrisafi = 1000_d,
                            .damgaVergiKesinti = 7.59_d,
                            .kulturYatirimTerkin = 500_d,
                            .argeTerkin = 987.6_d,
                            .teknolojiTerkin = 12.4_d,
                            .kvk34 = 1000_d,
                            .damgaVergisi = 155.4_d,
                            .serbestBolgeTecil = 30_d};
    MuhSgkToplamlar toplam = HesaplaMuhSgkToplamlari(girdiler, 2);
    EXPECT_EQ(toplam.toplamGayriSafi, 60000_d);
    EXPECT_EQ(toplam.toplamVergiKesinti, 6000_d);
    EXPECT_EQ(toplam.terkinSonrasiKalan, 4500_d);
    EXPECT_EQ(std::tuple(toplam.matrah, toplam.tahakkukEden, toplam.mahsup, toplam.tecilEdilecek),
              std::tuple(60000_d, 4500_d, 1000_d, 30_d));
    EXPECT_EQ(std::tuple(toplam.odenecekVergi, toplam.iadeEdilecek, toplam.odenecekDamgaVergisi),
              std::tuple(3500_d, Decimal(), 155.4_d));
    // The stamp duty on the withholding is not deducted.
    EXPECT_EQ(toplam.mahsupToplam, 1000_d);
    // Deductions of 1000 + 3500 now equal the 4500 accrued, the boundary at which nothing is paid
    // and nothing refunded.
    girdiler.gvk33 = 3500_d;
    toplam = HesaplaMuhSgkToplamlari(girdiler, 2);
    EXPECT_EQ(std::tuple(toplam.odenecekVergi, toplam.iadeEdilecek), std::tuple(Decimal(), Decimal()));
    // Deductions of 4700 exceed the 4500 by 200: the excess becomes the refund, and the payable
    // amount stops at zero instead of turning negative.
    girdiler.mevduat = 200_d;
    toplam = HesaplaMuhSgkToplamlari(girdiler, 2);
    EXPECT_EQ(std::tuple(toplam.odenecekVergi, toplam.iadeEdilecek), std::tuple(Decimal(), 200_d));
}

} // namespace
} // namespace tavelmor
