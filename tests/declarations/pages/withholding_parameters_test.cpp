#include "core/lib/cipher.h"
#include "declarations/pages/month_parameter_copy.h"
#include "declarations/pages/withholding_payroll.h"
#include "platform/widgets/user_input.h"
#include "support/company_fixture.h"
#include "support/printers.h"
#include "ui/forms/form_registry.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace tavelmor {
namespace {

using pages::Earners;
using pages::PayrollMonth;

/// A line of a voucher of 2025 at the head office: its account, day, side ('1' debit, '2' credit), amount and text.
struct Line {
    const char* account;
    const char* date;
    char side;
    int amount;
    const char* text;
};

/// The statements that add the detail accounts `accounts`, each "code|balance kind|working kind|group|name", as
/// "770-01-001|I|B|77|Giderler".
QString AccountRows(std::initializer_list<const char*> accounts)
{
    QStringList rows;
    for (const char* account : accounts) {
        const QStringList field = QString(account).split(u'|');
        rows << QString("('%1', 'M', '%2', '%3', '%4', '%5')").arg(field[0], field[1], field[2], field[3], field[4]);
    }
    return "INSERT INTO TBLMUPLAN (HESAP_KODU, AGM, HS_BLKZ, CALIS_TIP, HS_GRKOD, HS_ADI) VALUES " + rows.join(", ") +
           ";";
}

/// The statements that post voucher `number` of `type` into `month` of 2025 with `lines`, numbered from 1.
QString VoucherRows(int month, const char* number, const char* type, std::initializer_list<Line> lines)
{
    QStringList rows;
    int order = 0;
    for (const Line& line : lines)
        rows << QString("(2025, %1, '%2', %3, '%4', '%5', '%6', %7, '%8', 0)")
                    .arg(month)
                    .arg(number)
                    .arg(++order)
                    .arg(line.account, line.date, QString(line.side))
                    .arg(line.amount)
                    .arg(line.text);
    return QString("INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO, FISTIP, SUBE_KODU) "
                   "VALUES (2025, %1, '%2', '%3', 0); ")
               .arg(month)
               .arg(number, type) +
           "INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR, ACIKLAMA, SUBE_KODU) "
           "VALUES " +
           rows.join(", ") + ";";
}

/// The withholding parameters window of 12/236.
TBasisKovForm* OpenWithholdingParameters()
{
    return ProgramRegistration::Find("TMuhtasarform")->Run(ProgramContext{.module = 12, .program = 236}, false);
}

/// The texts the window's fields `names` show, joined by "|".
std::string Shown(TBasisKovForm& window, std::initializer_list<const char*> names)
{
    QStringList texts;
    for (const char* name : names)
        texts << window.FindComponent(name)->Text();
    return texts.join(u'|').toStdString();
}

/// March's books: 770-01-001 debited 1,000 and 360-01-001 credited 200; in April 360-01-001 credited 50 more.
class WithholdingParameters : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        Sql(AccountRows({"770-01-001|I|B|77|Giderler", "360-01-001|P|A|36|Vergiler", "320-01-001|P|A|32|Satıcılar"}) +
            VoucherRows(3, "000000000000001", "M",
                        {{"770-01-001", "2025-03-10", '1', 1000, "Serbest meslek"},
                         {"360-01-001", "2025-03-10", '2', 200, "Stopaj"},
                         {"320-01-001", "2025-03-10", '2', 800, "Ödenecek"}}) +
            VoucherRows(4, "000000000000002", "M",
                        {{"770-01-001", "2025-04-10", '1', 50, "Serbest meslek"},
                         {"360-01-001", "2025-04-10", '2', 50, "Stopaj"}}));
    }

    /// The window, with `month` typed and the fees' base and tax accounts named.
    TBasisKovForm* OpenForFees(const char* month)
    {
        TBasisKovForm* window = OpenWithholdingParameters();
        EXPECT_NE(window, nullptr);
        if (window != nullptr) {
            EXPECT_TRUE(EnterValue(*window->FindComponent("AYKODU"), month));
            EXPECT_TRUE(EnterValue(*window->FindComponent("SERB_MESL_MAT_MKOD"), "770-01-001"));
            EXPECT_TRUE(EnterValue(*window->FindComponent("SERB_MESL_MKOD"), "360-01-001"));
        }
        return window;
    }
};

TEST_F(WithholdingParameters, AReturnLineTakesItsPaymentTypesAccountsOfTheMonth)
{
    // The month as typed with a leading zero is still March.
    TBasisKovForm* window = OpenForFees("03");
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(EnterValue(*window->FindComponent("KIRA_MAT_MKOD"), "770-01-001"));
    EXPECT_THROW(EnterValue(*window->FindComponent("TELIF_HAK_MKOD"), "999"), EAbort);
    ASSERT_TRUE(EnterValue(*window->FindComponent("TELIF_HAK_MKOD"), ""));
    ASSERT_TRUE(EnterValue(*window->FindComponent("MUHTASAR_DAMGA_MKOD"), "360-01-001"));
    ASSERT_TRUE(EnterValue(*window->FindComponent("tip__6"), "21"));
    ASSERT_TRUE(EnterValue(*window->FindComponent("tip__7"), "41"));
    ASSERT_TRUE(EnterValue(*window->FindComponent("tip__8"), "x"));
    ASSERT_TRUE(EnterValue(*window->FindComponent("tip__9"), ""));
    EXPECT_EQ(Shown(*window, {"mat__6", "tut__6", "mat__7", "tut__7", "mat__8", "MUHTASAR_DAMGA"}),
              "1.000,00|200,00|1.000,00|0,00|0,00|200,00");
    EXPECT_FALSE(window->FindComponent("TARIH")->Text().isEmpty());
    window->close();
}

TEST_F(WithholdingParameters, DecemberReadAfterTheYearsClosingTakesItsOwnFigures)
{
    // December: 400 of fees and 80 of their tax, 250 of the year's earlier tax paid; the closing on the 31st takes the
    // year's 1.450 of fees to 690 and the tax's 80 left on to the next year. The month's base is December's 400 and
    // the tax withheld from the year's start 200 + 50 + 80 - 250 = 80, as before the closing, not -1.050 and 0.
    Sql(AccountRows({"690-01-001|I|A|69|Dönem Kârı veya Zararı"}) +
        VoucherRows(12, "000000000000003", "M",
                    {{"770-01-001", "2025-12-10", '1', 400, "Serbest meslek"},
                     {"360-01-001", "2025-12-10", '2', 80, "Stopaj"},
                     {"320-01-001", "2025-12-10", '2', 320, "Ödenecek"},
                     {"360-01-001", "2025-12-26", '1', 250, "Vergi ödemesi"},
                     {"320-01-001", "2025-12-26", '2', 250, "Vergi ödemesi"}}) +
        VoucherRows(12, "000000000000004", "K",
                    {{"770-01-001", "2025-12-31", '2', 1450, "Kapanış"},
                     {"690-01-001", "2025-12-31", '1', 1450, "Kapanış"},
                     {"360-01-001", "2025-12-31", '1', 80, "Kapanış"},
                     {"320-01-001", "2025-12-31", '2', 80, "Kapanış"}}));
    TBasisKovForm* window = OpenForFees("12");
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(EnterValue(*window->FindComponent("MUHTASAR_DAMGA_MKOD"), "360-01-001"));
    ASSERT_TRUE(EnterValue(*window->FindComponent("tip__6"), "21"));
    ASSERT_TRUE(EnterValue(*window->FindComponent("tip__7"), ""));
    EXPECT_EQ(Shown(*window, {"mat__6", "tut__6", "MUHTASAR_DAMGA"}), "400,00|80,00|80,00");
    window->close();
}

TEST_F(WithholdingParameters, AMonthChangedIsSavedBeforeAnotherMonthIsShown)
{
    Sql("INSERT INTO TBLMUHTASAR (AYKODU, cari_yil) VALUES ('3', '2025'), ('4', '2025')");
    TBasisKovForm* window = OpenForFees("3");
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(EnterValue(*window->FindComponent("tip__6"), "21"));
    ASSERT_TRUE(EnterValue(*window->FindComponent("tip__7"), ""));
    // April's code typed over March's: March keeps its line, and April shows its own.
    ASSERT_TRUE(EnterValue(*window->FindComponent("AYKODU"), "4"));
    EXPECT_EQ(
        Sql("SELECT TUR6, trim_scale(MAT6), trim_scale(TUT6), SERB_MESL_MKOD FROM TBLMUHTASAR WHERE AYKODU = '3'"),
        "21|1000|200|360-01-001");
    EXPECT_EQ(Shown(*window, {"AYKODU", "tip__6", "mat__6"}), "4||0,00");
    ASSERT_TRUE(EnterValue(*window->FindComponent("AYKODU"), "3"));
    EXPECT_EQ(Shown(*window, {"tip__6", "mat__6", "tut__6"}), "21|1.000,00|200,00");
    window->close();
}

TEST_F(WithholdingParameters, AMonthBegunKeepsWhatWasTypedForItWhenAnotherMonthIsTyped)
{
    Sql("INSERT INTO TBLMUHTASAR (AYKODU, cari_yil, Vergi_dairesi) VALUES ('3', '2025', 'Göztepe')");
    TBasisKovForm* window = OpenWithholdingParameters();
    ASSERT_NE(window, nullptr);
    // June begun and typed into, then March's code typed over June's: June keeps its office, March its own.
    ASSERT_TRUE(EnterValue(*window->FindComponent("AYKODU"), "6"));
    ASSERT_TRUE(EnterValue(*window->FindComponent("Vergi_dairesi"), "Kadıköy"));
    // June saved, the focus comes back to the month code.
    EnterValue(*window->FindComponent("AYKODU"), "3");
    EXPECT_EQ(Shown(*window, {"AYKODU", "Vergi_dairesi"}), "3|Göztepe");
    // July begun with nothing typed into it is not kept; August, begun after it, is.
    ASSERT_TRUE(EnterValue(*window->FindComponent("AYKODU"), "7"));
    ASSERT_TRUE(EnterValue(*window->FindComponent("AYKODU"), "8"));
    ASSERT_TRUE(EnterValue(*window->FindComponent("Vergi_dairesi"), "Moda"));
    EnterValue(*window->FindComponent("AYKODU"), "6");
    EXPECT_EQ(Shown(*window, {"AYKODU", "Vergi_dairesi"}), "6|Kadıköy");
    EXPECT_EQ(Sql("SELECT AYKODU, Vergi_dairesi FROM TBLMUHTASAR ORDER BY 1"), "3|Göztepe; 6|Kadıköy; 8|Moda");
    window->close();
}

TEST_F(WithholdingParameters, AMonthsRowIsCopiedToAnotherMonth)
{
    Sql("INSERT INTO TBLMUHTASAR (AYKODU, KIRA_MKOD, TUR6, MAT6) VALUES ('03', '360-01-001', '41', 150)");
    ASSERT_TRUE(pages::CopyMonthParameters("MUHTASAR", 3, "4", {}));
    EXPECT_EQ(Sql("SELECT KIRA_MKOD, TUR6, trim_scale(MAT6) FROM TBLMUHTASAR WHERE AYKODU = '4'"), "360-01-001|41|150");
}

/// The payroll books in the schema "bordro", and their login.
const TPaketBaglantiBilgileri kBordro{.dbName = "bordro", .user = testPayrollLogin, .password = "gizli"};

/// The payroll books in the schema "bordro": workplaces 1, 2 and 3 in March 2025, the minimum wage 100.
class WithholdingPayroll : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        Sql(R"(CREATE SCHEMA IF NOT EXISTS bordro;
               CREATE TABLE bordro.PUAN (YIL integer, AY integer, AYICI integer, ISYERI integer, SICILNO integer,
                                         TBRUT numeric, TGV_TUT numeric, TDV_TUT numeric, TVI_MAT numeric,
                                         TVIDVTUT numeric);
               CREATE TABLE bordro.TBLPUAN (YIL integer, AY integer, AYICI integer, ISYERI integer, SICILNO integer,
                                            TBRUT text);
               CREATE TABLE bordro.SICILAY (ISYERI integer, SICILNO integer, YIL integer, AY integer, AYICI integer,
                                            UCRETI numeric);
               CREATE TABLE bordro.GLOB (ISYERI integer, YIL integer, AY integer, ASG_UCRET numeric);
               CREATE FUNCTION bordro.SIFRECOZ(text) RETURNS text LANGUAGE sql AS 'SELECT reverse($1)';
               INSERT INTO bordro.PUAN VALUES (2025, 3, 1, 1, 10, 100, 0, 1, 0, 0), (2025, 3, 1, 1, 11, 300, 40, 2, 0, 0),
                                              (2025, 3, 1, 2, 20, 500, 70, 4, 0, 0), (2025, 3, 1, 3, 30, 900, 90, 8, 0, 0),
                                              (2025, 4, 1, 1, 10, 100, 5, 16, 0, 0);
               INSERT INTO bordro.TBLPUAN VALUES (2025, 3, 1, 1, 10, '001'), (2025, 3, 1, 1, 11, '003'),
                                                 (2025, 3, 1, 2, 20, '005'), (2025, 3, 1, 3, 30, '009');
               INSERT INTO bordro.SICILAY VALUES (1, 10, 2025, 3, 1, 100), (1, 11, 2025, 3, 1, 300),
                                                 (2, 20, 2025, 3, 1, 500), (3, 30, 2025, 3, 1, 900);
               INSERT INTO bordro.GLOB VALUES (1, 2025, 3, 100), (2, 2025, 3, 100), (3, 2025, 3, 100))");
    }
};

TEST_F(WithholdingPayroll, TheWagesLineTakesThePayrollsGrossPayAndTheTaxAccountsBalance)
{
    Sql(R"(CREATE TABLE bordro.TBLSIRKET (ISYERI integer, CP_YEDEK2 varchar(1));
           INSERT INTO bordro.TBLSIRKET VALUES (1, 'A'), (2, 'A'), (3, 'A');
           INSERT INTO TBLPAKETDBPARAM (PERDBNAME, PERDBUSER, PERDBPASSW) VALUES ('bordro', 'BORDRO', ')" +
        ProtectText("gizli") + R"(');
           INSERT INTO TBLMUHTASAR (AYKODU, cari_yil, PERSONEL_SIRKET_KODLARI, UCRET_VERGI_MKOD)
             VALUES ('3', '2025', '1,2', '360-01-001');)" +
        AccountRows({"360-01-001|P|A|36|Vergiler"}) +
        VoucherRows(3, "000000000000001", "M", {{"360-01-001", "2025-03-10", '2', 75, "Stopaj"}}));
    TBasisKovForm* window = OpenWithholdingParameters();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(EnterValue(*window->FindComponent("AYKODU"), "3"));
    ASSERT_TRUE(EnterValue(*window->FindComponent("PERSONEL_SIRKET_KODLARI"), "1,2"));
    ASSERT_TRUE(EnterValue(*window->FindComponent("tip__9"), "12"));
    ASSERT_TRUE(EnterValue(*window->FindComponent("tip__10"), ""));
    EXPECT_EQ(window->FindComponent("mat__9")->Text().toStdString(), "900,00");
    EXPECT_EQ(window->FindComponent("tut__9")->Text().toStdString(), "75,00");
    window->close();
}

TEST_F(WithholdingPayroll, AMonthsRowReadsThePayrollOfItsOwnWorkplaces)
{
    // March names workplaces 1 and 2, April workplace 3; neither has the wages' tax account, so both figures of the
    // wages' line come from the payroll. Each row opened is read for its own workplaces, none typed again.
    Sql(R"(CREATE TABLE bordro.TBLSIRKET (ISYERI integer, CP_YEDEK2 varchar(1));
           INSERT INTO bordro.TBLSIRKET VALUES (1, 'A'), (2, 'A'), (3, 'A');
           INSERT INTO TBLPAKETDBPARAM (PERDBNAME, PERDBUSER) VALUES ('bordro', 'BORDRO');
           INSERT INTO TBLMUHTASAR (AYKODU, cari_yil, PERSONEL_SIRKET_KODLARI)
             VALUES ('3', '2025', '1,2'), ('4', '2025', '3');)");
    TBasisKovForm* window = OpenWithholdingParameters();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(EnterValue(*window->FindComponent("AYKODU"), "3"));
    ASSERT_TRUE(EnterValue(*window->FindComponent("tip__9"), "12"));
    ASSERT_TRUE(EnterValue(*window->FindComponent("tip__10"), ""));
    EXPECT_EQ(Shown(*window, {"mat__9", "tut__9"}), "900,00|110,00");
    ASSERT_TRUE(EnterValue(*window->FindComponent("AYKODU"), "4"));
    ASSERT_TRUE(EnterValue(*window->FindComponent("tip__9"), "12"));
    ASSERT_TRUE(EnterValue(*window->FindComponent("tip__10"), ""));
    EXPECT_EQ(Shown(*window, {"mat__9", "tut__9"}), "0,00|0,00");
    window->close();
}

TEST_F(WithholdingPayroll, FiguresTakeTheMonthAndTheWorkplacesTyped)
{
    struct Case {
        const char* workplaces;
        const char* tax;
        const char* stamp;
        int lines;
    };
    // Numbered workplaces are in the order of their numbers: 2 comes before 10, as 10 before 20, and 01 is 1.
    for (const Case& c : {Case{"", "200", "15", 4}, Case{"1,2", "110", "7", 3}, Case{"2..3", "160", "12", 2},
                          Case{"1..10", "200", "15", 4}, Case{"3..10", "90", "8", 1}, Case{"10..20", "0", "0", 0},
                          Case{"01..03", "200", "15", 4}, Case{"01,002", "110", "7", 3}, Case{"0..1", "40", "3", 2},
                          Case{" 3 ", "90", "8", 1}, Case{"1' OR '1'='1", "0", "0", 0}}) {
        const PayrollMonth payroll(kBordro, "2025", "3", c.workplaces);
        EXPECT_EQ(payroll.Sum("TGV_TUT", Earners::All).ToString(), c.tax) << c.workplaces;
        EXPECT_EQ(payroll.Sum("TDV_TUT", Earners::All).ToString(), c.stamp) << c.workplaces;
        EXPECT_EQ(payroll.Count(Earners::All), c.lines) << c.workplaces;
    }
    // A period of months, however a month was typed.
    EXPECT_EQ(PayrollMonth(kBordro, "2025", QStringList{"03", "4"}, "1").Sum("TGV_TUT", Earners::All).ToString(), "45");
}

TEST_F(WithholdingPayroll, MinimumWageEarnersAreThoseAtOrBelowTheirWorkplacesMinimum)
{
    const PayrollMonth payroll(kBordro, "2025", "3", "1,2");
    EXPECT_EQ(payroll.Count(Earners::MinimumWage), 1);
    EXPECT_EQ(payroll.Count(Earners::Others), 2);
    EXPECT_EQ(payroll.Sum("TBRUT", Earners::MinimumWage).ToString(), "100");
    // The stored gross pay is read through the payroll's own deciphering.
    EXPECT_EQ(payroll.GrossPay(Earners::Others).ToString(), "800");
    EXPECT_EQ(payroll.GrossPay(Earners::All).ToString(), "900");
}

} // namespace
} // namespace tavelmor
