/*
 * Checks how TReferenceCodeManager sums detail codes into their headings, and how it builds and
 * removes those headings in the database. The first test hands rows straight to
 * PrepareReferenceData and asks for totals; the others store codes, run SaveReferenceHierarchy and
 * then DeleteExistLedgerGroupReferences, which undoes it, and read the codes back after each step.
 */
#include "core/db/sql.h"
#include "ledger/accounts/reference_hierarchy.h"
#include "support/company_fixture.h"
#include "support/printers.h"

namespace tavelmor {
namespace {

using ReferenceHierarchy = CompanyTest;

TEST_F(ReferenceHierarchy, TotalsHoldTheDetailsAtAnyDepth)
{
    TReferenceCodeManager manager;
    // Only details add up, those of kind M or of none: ANA is 100 + 1 + 20 = 121, without the 999
    // of the headings. X and Y name each other as parent, so the walk upward has to end by itself,
    // with D3's 3 counted once in Y. YETIM's parent YOK has no row.
    manager.PrepareReferenceData(Select(R"(
        SELECT *, 0 ALACTUT, 0 BORCMIK, 0 ALACMIK, 5 DOVBORCTUT FROM (VALUES
            ('D2', 'ALT', 'M', 20), ('ANA', NULL, 'A', 999), ('ALT', 'GRUP', 'G', 999), ('GRUP', 'ANA', 'G', 0),
            ('D1', 'GRUP', 'M', 100), ('D1', 'GRUP', NULL, 1), ('YETIM', 'YOK', 'M', 7),
            ('X', 'Y', 'G', 0), ('Y', 'X', 'G', 0), ('D3', 'X', 'M', 3)) t (GRUP_KOD, BAGLIREFKOD, REF_AGM, BORCTUT))"));
    const std::pair<const char*, int> cases[] = {{"ANA", 121}, {"GRUP", 121}, {"ALT", 20}, {"D1", 101}, {"Y", 3}};
    for (const auto& [code, total] : cases)
        EXPECT_EQ(manager.GetReferenceDataTotalInfoByType(code, rPrnTotalDebitAmount), total) << code;
    // Every row carries 5 in DOVBORCTUT, yet this total stays 0.
    EXPECT_EQ(manager.GetReferenceDataTotalInfoByType("ANA", rPrnTotalFXDebitAmount), 0);
    EXPECT_TRUE(manager.CheckReferenceDataTotalInfoExists("ALT"));
    EXPECT_FALSE(manager.CheckReferenceDataTotalInfoExists("YETIM"));
}

TEST_F(ReferenceHierarchy, IsBuiltForEachBranchAndRemovedAgain)
{
    Sql("INSERT INTO TBLTAVAREF (GRUP_KOD, SUBE_KODU) VALUES ('L9', -1), ('L10', 0)");
    const QString all = "SELECT GRUP_KOD, AGM, COALESCE(BAGLIREFKOD, '-') FROM TAVAREFBASE ORDER BY 1";

    // The second prefix, of sixteen characters, is refused, and the codes must then stand as they
    // were, though the first prefix is a good one.
    EXPECT_ANY_THROW(TReferenceCodeManager::SaveReferenceHierarchy({"L", "ONBESHANEDENUZUN"}));
    EXPECT_EQ(Sql(all), "L10|M|-; L9|M|-");

    TReferenceCodeManager::SaveReferenceHierarchy({"L", "G"});
    // Each of the two branches gets one main code and one group code. Main codes share the prefix
    // L with the details, so they are numbered on from L10 as L11 and L12; the groups start at G1.
    EXPECT_EQ(Sql(all), "G1|G|L11; G2|G|L12; L10|M|G2; L11|A|-; L12|A|-; L9|M|G1");
    EXPECT_EQ(Sql("SELECT GRUP_KOD FROM TAVAREF ORDER BY 1"), "L10; L9");

    TReferenceCodeManager::DeleteExistLedgerGroupReferences();
    EXPECT_EQ(Sql(all), "L10|M|-; L9|M|-");
}

/// A main or group code that journal lines carry is kept, as a detail code, so that no line points at a code gone.
TEST_F(ReferenceHierarchy, KeepsTheHeadingsThatLinesCarryWhenRemoved)
{
    Sql("INSERT INTO TBLTAVAREF (GRUP_KOD, SUBE_KODU) VALUES ('L9', -1), ('L10', 0)");
    TReferenceCodeManager::SaveReferenceHierarchy({"L", "G"});
    Sql("INSERT INTO TBLMUPLAN (HESAP_KODU, AGM, HS_ADI) VALUES ('100', 'M', 'Kasa')");
    Sql("INSERT INTO TAVMAS (YIL_KODU, AY_KODU, MAS_FISNO) VALUES (2025, 3, '000000000000001')");
    Sql("INSERT INTO TAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR, REF_KOD) VALUES "
        "(2025, 3, '000000000000001', 1, '100', '2025-03-05', '1', 10, 'G1'), "
        "(2025, 3, '000000000000001', 2, '100', '2025-03-05', '2', 10, 'L12')");
    // The parameter is switched off in a branch of another business unit, whose session does not see these lines.
    Books().AddBranch(testCompany, {.code = 7, .title = "Fabrika", .unit = 2});
    LoginAs(firstAdministrator, 7);
    // Guards the premise: if this session saw the lines, the test would pass without proving that
    // lines of other units are respected.
    ASSERT_EQ(Sql("SELECT COUNT(*) FROM TAVFIS"), "0");

    TReferenceCodeManager::DeleteExistLedgerGroupReferences();
    // G1 and L12 are carried by lines, so they stay as details without a parent; G2 and L11 are
    // carried by none and go.
    EXPECT_EQ(Sql("SELECT GRUP_KOD, AGM, COALESCE(BAGLIREFKOD, '-') FROM TBLTAVAREF ORDER BY 1"),
              "G1|M|-; L10|M|-; L12|M|-; L9|M|-");
}

} // namespace
} // namespace tavelmor
