/*
 * Fills the test company with the sample books and queries them for breaches of bookkeeping rules.
 * Apart from the first query, which measures the books' extent, each returns the offending rows,
 * so an empty answer passes.
 */
#include "support/company_fixture.h"
#include "support/printers.h"

namespace tavelmor {
namespace {

using SampleBooks = CompanyTest;

TEST_F(SampleBooks, AreBooksThatAnAccountantWouldAccept)
{
    Books().AddSampleBooks(testCompany);
    // Three rows are enough to show what is wrong without flooding the failure message.
    const auto offenders = [&](const QString& rows) { return Sql("SELECT * FROM (" + rows + ") offenders LIMIT 3"); };
    // Side '1' counts as plus and the other as minus: 100 on each side of a voucher sums to 0.
    const QString signedAmount = "CASE BA WHEN '1' THEN TUTAR ELSE -TUTAR END";

    EXPECT_EQ(Sql("SELECT MIN(YIL_KODU), MAX(YIL_KODU), COUNT(DISTINCT AY_KODU), COUNT(*) > 300 FROM TAVMAS"),
              "2025|2025|12|t");
    EXPECT_EQ(offenders("SELECT AY_KODU, FISNO FROM TAVFIS GROUP BY 1, 2 HAVING SUM(" + signedAmount + ") <> 0"), "");
    EXPECT_EQ(
        offenders("SELECT HES_KOD FROM TAVFIS JOIN MUPLAN ON HESAP_KODU = HES_KOD WHERE AGM <> 'M' OR TUTAR <= 0"), "");
    // UNION and EXCEPT bind equally, from left to right; the brackets keep the check of groups
    // apart from that of accounts.
    EXPECT_EQ(
        offenders(R"(SELECT account FROM MUPLAN, account_path(HESAP_KODU) account EXCEPT SELECT HESAP_KODU FROM MUPLAN
                           UNION (SELECT HS_GRKOD FROM MUPLAN EXCEPT SELECT GRUP_KOD FROM MUGRUP))"),
        "");
    // No account is on its wrong side at the end of any day: cash and stock never run out.
    EXPECT_EQ(offenders(QString(R"(SELECT HES_KOD, TARIH FROM (
                                       SELECT HES_KOD, TARIH, SUM(%1) OVER (PARTITION BY HES_KOD ORDER BY TARIH) AS BAKIYE
                                       FROM TAVFIS) days JOIN MUPLAN ON HESAP_KODU = HES_KOD
                                   WHERE BAKIYE * CASE CALIS_TIP WHEN 'B' THEN 1 ELSE -1 END < 0)")
                            .arg(signedAmount)),
              "");
}

} // namespace
} // namespace tavelmor
