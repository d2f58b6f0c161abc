#include "core/db/sql.h"
#include "host/administration.h"
#include "ledger/valuation/monetary_transfer.h"
#include "support/ledger_fixture.h"

namespace tavelmor {
namespace {

/// The inflation counter accounts, 690-01-001 for debits and 590-01-001 for credits, left with a debit balance of
/// 100 by a voucher of March of the branch that runs the transfer. Branch 1 belongs to the unit of branch 0, branch 7
/// to another unit.
class MonetaryTransferTest : public LedgerTest {
protected:
    void SetUp() override
    {
        LedgerTest::SetUp();
        for (const Branch& branch : {Branch{1, "Ankara"}, {7, "Başka İşletme", 2}})
            Books().AddBranch(testCompany, branch);
    }

    void Prepare(bool booksByBranch, int branch)
    {
        Configure(QString(R"(
            UPDATE TBLTAVAPRM SET DOVIZLI_TAVELMOR = 'E', BASAY = 1, YEDEK4 = '%1',
              ENF_DUZ_HESKOD_BORC = '690-01-001', ENF_DUZ_HESKOD_ALACAK = '590-01-001',
              CEVRIM_GELIR = '679-01-001', CEVRIM_GIDER = '689-01-001';
            DELETE FROM TBLTAVMAS;
            INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO, SUBE_KODU) VALUES (2025, 3, '000000000000001', %2);
            INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR, SUBE_KODU) VALUES
              (2025, 3, '000000000000001', 1, '690-01-001', '2025-03-10', '1', 100, %2),
              (2025, 3, '000000000000001', 2, '100-01-001', '2025-03-10', '2', 100, %2))")
                      .arg(booksByBranch ? "E" : "H")
                      .arg(branch));
        LoginAs(firstAdministrator, branch);
    }
};

// The transfer's header belongs to the session's branch where the books are kept by branch, and else to the common
// branch 0, which the unit's views show: a unit without branch 0 keeps it at the session's own, for its books not to
// lose it. Its lines are the session's branch's.
TEST_F(MonetaryTransferTest, TheHeaderIsTheBranchsWhereItKeepsItsBooksAndElseTheCommonOne)
{
    struct Case {
        bool booksByBranch;
        int branch;
        const char* written;
    };
    for (const Case& c : std::initializer_list<Case>{
             {false, 1, "0|1|2"}, {false, 0, "0|0|2"}, {true, 1, "1|1|2"}, {false, 7, "7|7|2"}}) {
        Prepare(c.booksByBranch, c.branch);
        ASSERT_EQ(KZVirmaniYap({.year = 2025, .month = 3}).size(), 1u) << c.booksByBranch << " " << c.branch;
        EXPECT_EQ(
            Sql("SELECT M.SUBE_KODU, MIN(F.SUBE_KODU), COUNT(*) FROM TBLTAVMAS M JOIN TBLTAVFIS F "
                "ON F.YIL_KODU = M.YIL_KODU AND F.AY_KODU = M.AY_KODU AND F.FISNO = M.MAS_FISNO "
                "WHERE M.MAS_FISNO = '000000000000002' GROUP BY M.SUBE_KODU HAVING MAX(F.SUBE_KODU) = MIN(F.SUBE_KODU)"),
            c.written)
            << c.booksByBranch << " " << c.branch;
        // The unit's views show the whole voucher.
        EXPECT_EQ(Sql("SELECT COUNT(*) FROM TAVMAS WHERE MAS_FISNO = '000000000000002'"), "1");
    }
}

} // namespace
} // namespace tavelmor
