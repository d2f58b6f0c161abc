#include "core/db/sql.h"
#include "core/session/session.h"
#include "declarations/pages/month_parameter_copy.h"
#include "declarations/pages/parameter_copy.h"
#include "declarations/pages/stored_values.h"
#include "support/company_fixture.h"
#include "support/other_station.h"
#include "support/printers.h"

#include <gtest/gtest.h>

namespace tavelmor::pages {
namespace {

class PageParameterCopy : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        Books().AddCompany({.name = "OTEKI", .title = "Öteki", .year = 2025});
        // March's parameters of the VAT page, its print margins, and another form's.
        Sql(R"(INSERT INTO TBLBEYANBASIM (BEYANKOD, KAYNAKADI, KAYITTIP, ALANADI, ALANDEGER, VDKOD, ISLETME_KODU) VALUES
                 ('2025103', 'KdvByn', 'P', 'txt1', '600%', '', session_unit()),
                 ('2025103', 'KdvByn', 'P', 'txt45', '191-01;191''02', '', session_unit()),
                 ('2025103', 'KdvByn', 'S', 'txt41', '260', '', session_unit()),
                 ('2025103', 'KdvByn', 'P', 'txt2', '999', '034250', session_unit()),
                 ('KdvBynInd0', 'KdvByn', 'P', '', NULL, '', session_unit()),
                 ('2025106', 'MuhtByn', 'P', 'txt1', '335', '', session_unit()))");
    }

    QString Target()
    {
        return Sql("SELECT BEYANKOD, ALANADI, ALANDEGER, ISLETME_KODU FROM oteki.tblbeyanbasim "
                   "ORDER BY BEYANKOD, ISLETME_KODU, ALANADI");
    }

    /// Copies March's parameters onto April of OTEKI, unit 3, and while that copy is uncommitted lets another station
    /// copy February's onto the same period with `copy`, which must wait for it: what the other station raised.
    QString CopyFebruaryWhileMarchIsCopied(const std::function<void(const ParameterCopy&)>& copy)
    {
        const ParameterCopy march{
            .kaynakAdi = "KdvByn", .sourceKod = "2025103", .targetKod = "2025104", .company = "OTEKI", .unit = 3};
        ParameterCopy february = march;
        february.sourceKod = "2025102";
        Transaction copying;
        EXPECT_EQ(CopyParameters(march), 2);
        OtherStation other(database, [&] { copy(february); });
        EXPECT_TRUE(other.Waited());
        copying.Commit();
        return other.Finish();
    }
};

TEST_F(PageParameterCopy, OffersThePeriodsOfTheFormsParametersByTheirMonths)
{
    EXPECT_EQ(ParameterPeriods("KdvByn"), QStringList{"2025103"});
    EXPECT_EQ(PeriodKeyCaption("20252010203"), "2025 ( Ocak-Subat-Mart ) ");
    EXPECT_EQ(PeriodKeyCaption("2025112"), "2025 ( Aralık ) ");
    EXPECT_EQ(InstallationCompany(" oteki "), "OTEKI");
    EXPECT_EQ(InstallationCompany("OTEKI\".tblbeyanbasim; --"), std::nullopt);
    EXPECT_EQ(InstallationCompany(""), std::nullopt);
}

TEST_F(PageParameterCopy, ReplacesTheTargetsParametersOfThePeriodAllOrNone)
{
    Sql(R"(INSERT INTO oteki.tblbeyanbasim (BEYANKOD, KAYNAKADI, KAYITTIP, ALANADI, ALANDEGER, VDKOD, ISLETME_KODU)
           VALUES ('2025104', 'KdvByn', 'P', 'eski', '1', '', 3), ('2025104', 'KdvByn', 'P', 'baska', '2', '', 4))");
    const ParameterCopy copy{
        .kaynakAdi = "KdvByn", .sourceKod = "2025103", .targetKod = "2025104", .company = "OTEKI", .unit = 3};
    EXPECT_TRUE(TargetHasParameters(copy));
    EXPECT_EQ(CopyParameters(copy), 2);
    // Values as they stand, the tax office's rows apart, another unit's untouched.
    EXPECT_EQ(Target(), "2025104|txt1|600%|3; 2025104|txt45|191-01;191'02|3; 2025104|baska|2|4");

    // A row that the target refuses leaves what it kept.
    Sql("ALTER TABLE oteki.tblbeyanbasim ADD CONSTRAINT reddet CHECK (ALANADI <> 'txt45') NOT VALID");
    EXPECT_NE(Refusal([&] { CopyParameters(copy); }), "");
    EXPECT_EQ(Target(), "2025104|txt1|600%|3; 2025104|txt45|191-01;191'02|3; 2025104|baska|2|4");

    ParameterCopy office = copy;
    office.vdKod = "034250";
    office.unit = 5;
    EXPECT_TRUE(SourceHasParameters(office));
    EXPECT_FALSE(TargetHasParameters(office));
    EXPECT_EQ(CopyParameters(office), 1);

    // An office whose rows the source lacks copies nothing, and leaves the target as it was.
    Sql(R"(INSERT INTO oteki.tblbeyanbasim (BEYANKOD, KAYNAKADI, KAYITTIP, ALANADI, ALANDEGER, VDKOD, ISLETME_KODU)
           VALUES ('2025104', 'KdvByn', 'P', 'kalir', '7', '034251', 5))");
    ParameterCopy otherOffice = office;
    otherOffice.vdKod = "034251";
    EXPECT_FALSE(SourceHasParameters(otherOffice));
    EXPECT_TRUE(TargetHasParameters(otherOffice));
    EXPECT_EQ(CopyParameters(otherOffice), 0);
    EXPECT_EQ(Sql("SELECT ALANADI, VDKOD FROM oteki.tblbeyanbasim WHERE ISLETME_KODU = 5 ORDER BY 1"),
              "kalir|034251; txt2|034250");
}

/// Two stations copy a period's parameters onto one target at once: the later copy waits for the earlier and replaces
/// what it copied, where it found the earlier copy's rows in its way and was refused in the database's words.
TEST_F(PageParameterCopy, TwoCopiesOntoOneTargetAtOnceLeaveTheLatersParameters)
{
    Sql("INSERT INTO TBLBEYANBASIM (BEYANKOD, KAYNAKADI, KAYITTIP, ALANADI, ALANDEGER, VDKOD, ISLETME_KODU) "
        "VALUES ('2025102', 'KdvByn', 'P', 'txt1', '700%', '', session_unit())");
    EXPECT_EQ(CopyFebruaryWhileMarchIsCopied([](const ParameterCopy& february) { CopyParameters(february); }), "");
    EXPECT_EQ(Target(), "2025104|txt1|700%|3");
}

/// A station of the target's own company copies onto the same period while this company's copies onto it: the two
/// take turns as well, though each works in the books of another company.
TEST_F(PageParameterCopy, CopiesFromTwoCompaniesOntoOneTargetTakeTurns)
{
    Sql("INSERT INTO oteki.tblbeyanbasim (BEYANKOD, KAYNAKADI, KAYITTIP, ALANADI, ALANDEGER, VDKOD, ISLETME_KODU) "
        "VALUES ('2025102', 'KdvByn', 'P', 'txt1', '700%', '', session_unit())");
    EXPECT_EQ(CopyFebruaryWhileMarchIsCopied([](const ParameterCopy& february) {
                  const ConnectionScope oteki("OTEKI");
                  EXPECT_EQ(CopyParameters(february), 1);
              }),
              "");
    EXPECT_EQ(Sql("SELECT ALANADI, ALANDEGER, ISLETME_KODU FROM oteki.tblbeyanbasim WHERE BEYANKOD = '2025104'"),
              "txt1|700%|3");
}

/// A page stores a parameter that its period lacked while another station copies parameters onto that period: the copy
/// waits for the store and replaces it, where it met the stored field in its way and was refused on it.
TEST_F(PageParameterCopy, ACopyWhileAPageStoresItsParametersWaitsAndReplacesThem)
{
    const ParameterCopy march{.kaynakAdi = "KdvByn",
                              .sourceKod = "2025103",
                              .targetKod = "2025104",
                              .company = Session().CompanyKey(),
                              .unit = int(SelectValue("SELECT COALESCE(session_unit(), -1)").AsInteger())};
    Transaction storing;
    SaveStoredValues({"2025104", "KdvByn", u'P', {}}, {{"txt1", "800%"}});
    OtherStation other(database, [&] { EXPECT_EQ(CopyParameters(march), 2); });
    EXPECT_TRUE(other.Waited());
    storing.Commit();
    EXPECT_EQ(other.Finish(), "");
    EXPECT_EQ(Sql("SELECT ALANADI, ALANDEGER FROM TBLBEYANBASIM WHERE BEYANKOD = '2025104' ORDER BY 1"),
              "txt1|600%; txt45|191-01;191'02");
}

TEST_F(PageParameterCopy, CopiesAMonthsVatParametersToANewMonthAsTheyStand)
{
    Sql("INSERT INTO TBLKDVBEYAN (AYKODU, soyadi, Vergi_numarasi, KDV1_MATRAH) VALUES ('03', 'O''Brien', NULL, 1234.5)");
    EXPECT_TRUE(CopyMonthParameters("KDVBEYAN", 3, "4", {})); // "03" is March
    EXPECT_EQ(Sql("SELECT AYKODU, soyadi, COALESCE(Vergi_numarasi, '-'), KDV1_MATRAH FROM KDVBEYAN ORDER BY 1"),
              "03|O'Brien|-|1234.5; 4|O'Brien|-|1234.5");
    EXPECT_NE(Refusal([] { CopyMonthParameters("KDVBEYAN", 3, "4", {}); }), ""); // the month has its row
    EXPECT_FALSE(CopyMonthParameters("KDVBEYAN", 5, "6", {}));
    EXPECT_TRUE(CopyMonthParameters("KDVBEYAN", 3, "03", "OTEKI"));
    EXPECT_EQ(Sql("SELECT AYKODU, soyadi FROM oteki.tblkdvbeyan"), "03|O'Brien");
}

} // namespace
} // namespace tavelmor::pages
