/*
 * Checks the figures that the parameter engine works out from account codes, comparing each with a
 * separate query over the voucher lines and with a written amount. The fixture loads the books
 * before each test; Fetched then stores a declaration and a definition, reads the definition back
 * and has the engine calculate it. The first test walks a table of cases and changes the fiscal
 * year's first month and the session's branch where a case needs it, so both carry over from case
 * to case. The second covers signs across several lines and figures read from another company's
 * books.
 */
#include "core/db/sql.h"
#include "core/lib/accounting_settings.h"
#include "core/session/session.h"
#include "declarations/framework/parameters/field_parameter_engine.h"
#include "platform/turkish_text.h"
#include "support/company_fixture.h"
#include "support/printers.h"

namespace tavelmor {
namespace {

/// The awkward books, and around them the year before and the year after: a fiscal year from July crosses New Year.
class AccountParameterFigures : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        QStringList statements;
        // A line opening with "sql " starts a statement, one indented by two blanks continues the
        // latest, and a "branch" line gives a number and then a name that may hold blanks; other
        // lines are passed over. Branches are added during the reading, so they exist before the
        // first statement runs.
        for (const QString& step : ReadTextFile("tests/support/fixtures/awkward_books.scn").split(u'\n')) {
            if (step.startsWith("sql "))
                statements << step.mid(4);
            else if (step.startsWith("  ") && !statements.isEmpty())
                statements.last() += "\n" + step;
            else if (step.startsWith("branch "))
                Books().AddBranch(testCompany, {step.section(u' ', 1, 1).toInt(), step.section(u' ', 2)});
        }
        Sql(statements.join(u';'));
        // Each voucher sets one debit against one credit, mostly on days where a period can go
        // wrong: 30 June and 1 July, 31 December and 1 January. Voucher 2 of March 2025 has lines
        // dated 1 April, so a figure chosen by AY_KODU instead of TARIH would show itself.
        Sql(R"(INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO, SUBE_KODU, FISTIP) VALUES
                 (2024, 6, '000000000000001', 0, 'M'), (2024, 7, '000000000000001', 0, 'M'),
                 (2024, 12, '000000000000001', 0, 'M'), (2025, 3, '000000000000002', 0, 'M'),
                 (2026, 1, '000000000000001', 0, 'M'), (2026, 6, '000000000000001', 1, 'M'),
                 (2026, 7, '000000000000001', 0, 'M');
               INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, SUBE_KODU, TARIH, HES_KOD, BA, TUTAR) VALUES
                 (2024, 6, '000000000000001', 1, 0, '2024-06-30', '600-01-01-001-001', '2', 20.00),
                 (2024, 6, '000000000000001', 2, 0, '2024-06-30', '120-01-01-001-001', '1', 20.00),
                 (2024, 7, '000000000000001', 1, 0, '2024-07-01', '632-01-01-001-001', '1', 50.00),
                 (2024, 7, '000000000000001', 2, 0, '2024-07-01', '100-01-01-001-001', '2', 50.00),
                 (2024, 12, '000000000000001', 1, 0, '2024-12-31', '600-01-01-001-001', '2', 700.00),
                 (2024, 12, '000000000000001', 2, 0, '2024-12-31', '100-01-01-001-001', '1', 700.00),
                 (2025, 3, '000000000000002', 1, 0, '2025-04-01', '632-01-01-001-001', '1', 40.00),
                 (2025, 3, '000000000000002', 2, 0, '2025-04-01', '320-01-01-001-001', '2', 40.00),
                 (2026, 1, '000000000000001', 1, 0, '2026-01-01', '600-01-01-001-001', '2', 800.00),
                 (2026, 1, '000000000000001', 2, 0, '2026-01-01', '120-01-01-001-001', '1', 800.00),
                 (2026, 6, '000000000000001', 1, 1, '2026-06-30', '632-01-01-001-001', '1', 90.00),
                 (2026, 6, '000000000000001', 2, 1, '2026-06-30', '100-01-01-001-001', '2', 90.00),
                 (2026, 7, '000000000000001', 1, 0, '2026-07-01', '600-01-01-001-001', '2', 5.00),
                 (2026, 7, '000000000000001', 2, 0, '2026-07-01', '120-01-01-001-001', '1', 5.00))");
    }

    /// What the lines themselves give, worked out apart from the program: each account that the code matches (LIKE
    /// for a code ending in "%") on its own, over the days, of one branch or of all.
    QString FromTheLines(const QString& code, const QString& from, const QString& to, int branch, TBynBakiyeTip kind)
    {
        // The enum's number picks the expression, so this order has to follow that of
        // TBynBakiyeTip. The last two part the accounts by the side of their balance: one account
        // 100 in debit and another 30 in credit give 100 and -30, where the plain balance gives
        // 70.
        const char* perAccount[] = {"SUM(bakiye)", "SUM(borc)", "SUM(alacak)", "SUM(GREATEST(bakiye, 0))",
                                    "SUM(LEAST(bakiye, 0))"};
        // The inner query nets each account, debit less credit, before the outer one adds the
        // accounts up; the debit and credit balances depend on that grouping. ABS drops the sign,
        // COALESCE turns no lines at all into 0, and trim_scale makes 720.00 into 720, the form in
        // which the cases write their figures.
        return Sql(QString(R"(SELECT COALESCE(trim_scale(ABS(%1)), 0) FROM (
                                SELECT SUM(CASE BA WHEN '1' THEN TUTAR ELSE -TUTAR END) bakiye,
                                       SUM(CASE BA WHEN '1' THEN TUTAR ELSE 0 END) borc,
                                       SUM(CASE BA WHEN '2' THEN TUTAR ELSE 0 END) alacak
                                FROM TBLTAVFIS WHERE HES_KOD %2 '%3' AND TARIH BETWEEN '%4' AND '%5' %6
                                GROUP BY HES_KOD) hesaplar)")
                       .arg(perAccount[static_cast<int>(kind)], code.endsWith('%') ? "LIKE" : "=", code, from, to,
                            branch < 0 ? QString() : QString("AND SUBE_KODU = %1").arg(branch)));
    }

    /// The figure of a parameter of one account line, for a declaration of those months.
    QString Fetched(int basYil, int basAy, int bitYil, int bitAy, bool allBranches,
                    const QList<TBynParamTanimTra>& lines)
    {
        // The table is emptied on every call, so the same number can be used again. DONEMTIPI is 0
        // when the first and last month are the same, otherwise 1. SUBELERDAHIL is E for all
        // branches and H for the session's own, so a case for one branch has to log in there
        // first.
        Sql(QString(R"(DELETE FROM TBLBEYANNAME;
                       INSERT INTO TBLBEYANNAME (BEYANNAMENO, BEYANNAMETIPI, SURUM, BAS_YIL, BAS_AY, BIT_YIL, BIT_AY,
                                                 DONEMTIPI, SUBELERDAHIL)
                       VALUES ('000000000000001', 5, '5', %1, %2, %3, %4, %5, '%6'))")
                .arg(basYil)
                .arg(basAy)
                .arg(bitYil)
                .arg(bitAy)
                .arg(basAy == bitAy && basYil == bitYil ? 0 : 1)
                .arg(allBranches ? "E" : "H"));
        // The definition goes through the store before it is calculated, so a field lost in saving
        // or reading would change the figure too. Each call saves under the same declaration and
        // field, so the read has to give back the lines just saved.
        TBynParamTanim tanim;
        tanim.BeyannameNo = "000000000000001";
        tanim.AlanAdi = "txtA";
        tanim.TanimTipi = TBynTanimTip::atHesapKodu;
        tanim.HesapKoduList = lines;
        engine.Kaydet(tanim);
        std::unique_ptr<TBynParamTanim> stored = engine.KayitGetir(nullptr, tanim.BeyannameNo, tanim.AlanAdi);
        return engine.DegerHesapla(*stored);
    }

    TBynParamTanimEngine engine;
};

// The months feed the engine and the days feed the query over the lines. Both are written out by
// hand, so a mistake in the engine's idea of a period cannot slip into the days it is compared
// with.
struct Case {
    const char* what;
    // With 7, a declaration for March 2025 lies in the fiscal year that began on 1 July 2024.
    int fiscalFirstMonth;
    int branch; ///< The session's; -1 for a declaration of all branches, at the head office.
    int basYil, basAy, bitYil, bitAy;
    // A code ending in "%" takes in the accounts that begin with it; 100-01-01-001 without it does
    // not take in 100-01-01-001-001.
    const char* code;
    TBynDonem period;
    TBynBakiyeTip kind;
    const char* from; ///< The days that the period covers, by the words of its definition.
    // May lie before the first day when the period is empty: 2025-01-01 to 2024-12-31 matches no
    // line and gives 0.
    const char* to;
    const char* figure;
};

using enum TBynDonem;
using enum TBynBakiyeTip;

TEST_F(AccountParameterFigures, EachKindOfFigureIsWhatTheLinesOfItsPeriodGive)
{
    // The figures tie together. Costs on 632 are 2220.28 in the first quarter, 40 in April and
    // 333.33 from July on; December credits 2553.61, which leaves the 40 of the closed year. From
    // July to December alone, 333.33 less 2553.61 is -2220.28, shown without its sign.
    const Case cases[] = {
        // The declaration's months, by branch, on several levels, each account on its own.
        {"February, all branches", 1, -1, 2025, 2, 2025, 2, "1%", dAylik, btBakiye, "2025-02-01", "2025-02-28",
         "1125.9"},
        {"February, the head office alone", 1, 0, 2025, 2, 2025, 2, "1%", dAylik, btBakiye, "2025-02-01", "2025-02-28",
         "0"},
        {"February, Ankara's debits", 1, 2, 2025, 2, 2025, 2, "1%", dAylik, btBorcTutar, "2025-02-01", "2025-02-28",
         "1250.75"},
        {"February, Ankara's credits, one negative", 1, 2, 2025, 2, 2025, 2, "1%", dAylik, btAlacakTutar, "2025-02-01",
         "2025-02-28", "124.85"},
        {"February's costs, a negative and a zero line", 1, -1, 2025, 2, 2025, 2, "632%", dAylik, btBorcTutar,
         "2025-02-01", "2025-02-28", "2220.28"},
        {"the first quarter's debit balances", 1, -1, 2025, 1, 2025, 3, "1%", dAylik, btBorcBakiye, "2025-01-01",
         "2025-03-31", "49348.12"},
        {"the first quarter's credit balances", 1, -1, 2025, 1, 2025, 3, "6%", dAylik, btAlacakBakiye, "2025-01-01",
         "2025-03-31", "3654.32"},
        {"the first quarter's balance", 1, -1, 2025, 1, 2025, 3, "6%", dAylik, btBakiye, "2025-01-01", "2025-03-31",
         "1434.04"},
        {"a line of March's voucher dated in April", 1, -1, 2025, 4, 2025, 4, "632-01-01-001-001", dAylik, btBakiye,
         "2025-04-01", "2025-04-30", "40"},
        {"nor is it March's", 1, -1, 2025, 3, 2025, 3, "320%", dAylik, btAlacakTutar, "2025-03-01", "2025-03-31", "0"},
        {"a group account has no lines of its own", 1, -1, 2025, 1, 2025, 3, "100-01-01-001", dAylik, btBakiye,
         "2025-01-01", "2025-03-31", "0"},
        {"December holds the closing voucher", 1, -1, 2025, 12, 2025, 12, "69%", dAylik, btAlacakBakiye, "2025-12-01",
         "2025-12-31", "1100.71"},
        // The fiscal year from January.
        {"the year to a quarter's end", 1, -1, 2025, 1, 2025, 3, "600%", dYillik, btAlacakTutar, "2025-01-01",
         "2025-03-31", "3654.32"},
        {"the year to June, İzmir alone", 1, 1, 2025, 6, 2025, 6, "120%", dYillik, btBakiye, "2025-01-01", "2025-06-30",
         "3222.22"},
        {"the whole year, closed", 1, -1, 2025, 12, 2025, 12, "632%", dYillik, btBakiye, "2025-01-01", "2025-12-31",
         "40"},
        {"January's month before is last December", 1, -1, 2025, 1, 2025, 1, "600%", dGecenAy, btAlacakTutar,
         "2024-12-01", "2024-12-31", "700"},
        {"a quarter's month before, debit balances", 1, -1, 2025, 4, 2025, 6, "1%", dGecenAy, btBorcBakiye,
         "2025-03-01", "2025-03-31", "1234.53"},
        {"and its credit balances", 1, -1, 2025, 4, 2025, 6, "1%", dGecenAy, btAlacakBakiye, "2025-03-01", "2025-03-31",
         "1234.53"},
        {"the year before a quarter", 1, -1, 2025, 4, 2025, 6, "6%", dGecenAyDevir, btBakiye, "2025-01-01",
         "2025-03-31", "1434.04"},
        {"nothing comes before January", 1, -1, 2025, 1, 2025, 1, "6%", dGecenAyDevir, btBakiye, "2025-01-01",
         "2024-12-31", "0"},
        {"the year before", 1, -1, 2025, 3, 2025, 3, "600%", dGecenYilDevir, btAlacakTutar, "2024-01-01", "2024-12-31",
         "720"},
        {"the year before, the head office", 1, 0, 2025, 3, 2025, 3, "100%", dGecenYilDevir, btBakiye, "2024-01-01",
         "2024-12-31", "650"},
        // The fiscal year from July, across New Year.
        {"July to January's credits", 7, -1, 2026, 1, 2026, 1, "600%", dYillik, btAlacakTutar, "2025-07-01",
         "2026-01-31", "800"},
        {"July to January's balance", 7, -1, 2026, 1, 2026, 1, "600%", dYillik, btBakiye, "2025-07-01", "2026-01-31",
         "2854.32"},
        {"January's month before", 7, -1, 2026, 1, 2026, 1, "632%", dGecenAy, btAlacakTutar, "2025-12-01", "2025-12-31",
         "2553.61"},
        {"July to December before January", 7, -1, 2026, 1, 2026, 1, "632%", dGecenAyDevir, btBakiye, "2025-07-01",
         "2025-12-31", "2220.28"},
        {"the fiscal year before January", 7, -1, 2026, 1, 2026, 1, "600%", dGecenYilDevir, btAlacakTutar, "2024-07-01",
         "2025-06-30", "4354.32"},
        {"July to a quarter's end", 7, -1, 2025, 10, 2025, 12, "632%", dYillik, btBorcTutar, "2025-07-01", "2025-12-31",
         "333.33"},
        {"the quarter itself", 7, -1, 2025, 10, 2025, 12, "632%", dAylik, btAlacakTutar, "2025-10-01", "2025-12-31",
         "2553.61"},
        {"July to June, İzmir alone", 7, 1, 2026, 6, 2026, 6, "100%", dYillik, btAlacakTutar, "2025-07-01",
         "2026-06-30", "90"},
        {"a new fiscal year begins in July", 7, -1, 2026, 7, 2026, 7, "600%", dYillik, btAlacakTutar, "2026-07-01",
         "2026-07-31", "5"},
        {"nothing comes before July", 7, -1, 2025, 7, 2025, 7, "632%", dGecenAyDevir, btBorcTutar, "2025-07-01",
         "2025-06-30", "0"},
        {"July's fiscal year before", 7, -1, 2025, 7, 2025, 7, "632%", dGecenYilDevir, btBorcTutar, "2024-07-01",
         "2025-06-30", "2310.28"},
        {"March's fiscal year so far", 7, -1, 2025, 3, 2025, 3, "100%", dYillik, btBakiye, "2024-07-01", "2025-03-31",
         "10541.37"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new login is made just when the first month or the branch differs from the session's,
        // so cases that share them stand together in the list. The mark -1 becomes 0, the head
        // office.
        if (TavSettings().TavBasAy != c.fiscalFirstMonth || Session().GetSubeKodu() != std::max(c.branch, 0)) {
            // The month is written straight to the table, so the login comes after it for the
            // session to start with the new value.
            Sql(QString("UPDATE TBLTAVAPRM SET BASAY = %1").arg(c.fiscalFirstMonth));
            LoginAs(firstAdministrator, std::max(c.branch, 0));
        }
        const TBynParamTanimTra line{.HesapKodu = c.code, .Donem = c.period, .BakiyeTipi = c.kind};
        // If this comparison fails, the case's own days or amount are in doubt; if the next one
        // fails alone, look at the engine.
        EXPECT_EQ(FromTheLines(c.code, c.from, c.to, c.branch, c.kind), QString(c.figure));
        EXPECT_EQ(Fetched(c.basYil, c.basAy, c.bitYil, c.bitAy, c.branch < 0, {line}).replace(u',', u'.'),
                  QString(c.figure));
    }
}

// The lines of a definition add up with their signs before the figure loses its sign; a year the company carried over
// from another is read from that company's books.
TEST_F(AccountParameterFigures, LinesAddUpWithTheirSignsAndTheYearBeforeMayBeAnotherCompanys)
{
    const TBynParamTanimTra sales{.HesapKodu = "600%", .Donem = dAylik, .BakiyeTipi = btBakiye};
    const TBynParamTanimTra costs{.HesapKodu = "632%", .Donem = dAylik, .BakiyeTipi = btBakiye};
    // Sales stand 3654.32 in credit and costs 2220.28 in debit: -3654.32 + 2220.28 = -1434.04,
    // shown as 1434,04. Dropping the sign line by line would give 5874.60.
    EXPECT_EQ(Fetched(2025, 1, 2025, 3, true, {sales, costs}), "1434,04");
    EXPECT_EQ(Fetched(2025, 1, 2025, 3, true, {costs}), "2220,28");
    // "_" stands for one character of a pattern, and an empty code for nothing.
    EXPECT_EQ(Fetched(2025, 1, 2025, 3, true, {{.HesapKodu = "10_-01-01-00_-001%"}, {.HesapKodu = ""}}), "44693,3");

    // Both companies have lines on 600 in 2024 with different sums, 133.33 in ESKI and 720 in the
    // company itself, so a figure tells whose books it came from.
    Books().AddCompany({.name = "ESKI", .title = "Eski", .year = 2024});
    Books().AddBranch("ESKI", {1, "İzmir"});
    // DEVSIRKET names the company whose books hold the earlier year. No login follows, so the next
    // figure has to take up the change within the running session.
    Sql(R"(UPDATE SIRKETLER30 SET DEVSIRKET = 'ESKI' WHERE SIRKET = 'DENEME';
           INSERT INTO eski.TBLMUPLAN (HESAP_KODU, AGM, HS_BLKZ, CALIS_TIP, HS_GRKOD, HS_ADI) VALUES
             ('600', 'A', 'G', 'A', '60', 'Satışlar'), ('600-01', 'M', 'G', 'A', '60', 'Yurt içi'),
             ('100', 'M', 'A', 'B', '10', 'Kasa');
           INSERT INTO eski.TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO, FISTIP, SUBE_KODU) VALUES
             (2024, 1, '1', 'M', 0), (2024, 12, '1', 'M', 1);
           INSERT INTO eski.TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR, SUBE_KODU) VALUES
             (2024, 1, '1', 1, '600-01', '2024-01-01', '2', 111.11, 0), (2024, 1, '1', 2, '100', '2024-01-01', '1', 111.11, 0),
             (2024, 12, '1', 1, '600-01', '2024-12-31', '2', 22.22, 1), (2024, 12, '1', 2, '100', '2024-12-31', '1', 22.22, 1))");
    const TBynParamTanimTra yearBefore{.HesapKodu = "600%", .Donem = dGecenYilDevir, .BakiyeTipi = btAlacakTutar};
    EXPECT_EQ(Fetched(2025, 3, 2025, 3, true, {yearBefore}), "133,33");
    // Without all branches, the session's branch 0 counts alone in the other company's books too:
    // January's 111.11, without the 22.22 of branch 1.
    EXPECT_EQ(Fetched(2025, 3, 2025, 3, false, {yearBefore}), "111,11");
    // So is the month before January, which that year's books hold, as the VAT carried into January.
    const TBynParamTanimTra monthBefore{.HesapKodu = "600%", .Donem = dGecenAy, .BakiyeTipi = btAlacakTutar};
    // December 2024 holds 22.22 in ESKI but 700 in the company's own books.
    EXPECT_EQ(Fetched(2025, 1, 2025, 1, true, {monthBefore}), "22,22");
    // The month before February is January of the same year, which stays in the company's own
    // books. Credits and balance agree here as long as January has no debits on 600.
    EXPECT_EQ(Fetched(2025, 2, 2025, 2, true, {monthBefore}), Fetched(2025, 1, 2025, 1, true, {sales}));
    // Unless the year was closed in this company.
    Sql("INSERT INTO DEVIRSIZLOG (BASTAR, BITTAR) VALUES ('2024-01-01', '2024-12-31')");
    // The logged period covers 2024, so the company's own lines count again: 20 of June and 700 of
    // December.
    EXPECT_EQ(Fetched(2025, 3, 2025, 3, true, {yearBefore}), "720");
}

} // namespace
} // namespace tavelmor
