#include "core/db/sql.h"
#include "ledger/maintenance/closing_transfer.h"
#include "support/ledger_fixture.h"

namespace tavelmor {
namespace {

class ClosingTransferTest : public LedgerTest {
protected:
    /// That many closing vouchers of two lines in the month.
    void Seed(int month, int vouchers)
    {
        Sql(QString(R"(INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO, FISTIP, MASACIK2, SUBE_KODU)
                           SELECT 2025, %1, lpad(n::text, 15, '0'), 'K', 'KAPANIS', 0 FROM generate_series(1, %2) n;
                       INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR, SUBE_KODU)
                           SELECT 2025, %1, MAS_FISNO, s, CASE s WHEN 1 THEN '600-01-001' ELSE '690-01-001' END,
                                  make_date(2025, %1, 28), s::text, 10, 0
                           FROM TBLTAVMAS, generate_series(1, 2) s WHERE AY_KODU = %1)")
                .arg(month)
                .arg(vouchers));
    }

    qint64 Statements(int month, int expected)
    {
        const qint64 before = StatementCount();
        EXPECT_EQ(TransferClosingVouchers({{2025, month}, "KAPANIS", "000000000000001"}).size(), expected);
        return StatementCount() - before;
    }
};

TEST_F(ClosingTransferTest, MoreVouchersTakeNoMoreStatements)
{
    Seed(1, 2);
    Seed(3, 300);
    EXPECT_EQ(Statements(3, 300), Statements(1, 2));
    EXPECT_EQ(Sql("SELECT AY_KODU, COUNT(*), SUM(CASE BA WHEN '2' THEN TUTAR END) FROM TAVFIS WHERE AY_KODU IN (2, 4) "
                  "GROUP BY 1 ORDER BY 1"),
              "2|4|20; 4|600|3000");
}

} // namespace
} // namespace tavelmor
