#include "core/db/sql.h"
#include "ledger/maintenance/voucher_merging.h"
#include "ledger/posting/voucher_writer.h"
#include "support/ledger_fixture.h"

namespace tavelmor {
namespace {

const QDate kMarch10(2025, 3, 10);

class VoucherMerging : public LedgerTest {};

/// What another station saves while the run copies is neither lost with the old lines nor brought back by the copy:
/// the lines are held until the run ends, and the other station is refused.
TEST_F(VoucherMerging, HoldsTheLinesThatItMergesUntilItEnds)
{
    for (int amount : {100, 200}) {
        Voucher voucher{.date = kMarch10};
        voucher.Add("100-01-001", amount);
        voucher.Add("600-01-001", -amount);
        WriteVoucher(voucher);
    }
    AdminConnection& other = database.AsSession();
    other.Execute("SET lock_timeout = '200ms'");
    QStringList refused;
    const auto attempt = [&](const QString& statement, const VoucherKey& key) {
        try {
            other.Execute(statement, {key.number});
        } catch (const SqlError&) {
            refused << statement.section(u' ', 0, 0);
        }
    };
    const QList<VoucherKey> made =
        MergeVouchers({.day = kMarch10,
                       .deleteOld = true,
                       .firstNumber = "000000000000001",
                       .lastNumber = "000000000000002",
                       .copying = [&](const VoucherKey& key) {
                           attempt("UPDATE TBLTAVFIS SET TUTAR = TUTAR + 1 WHERE FISNO = $1", key);
                           attempt("DELETE FROM TBLTAVMAS WHERE MAS_FISNO = $1", key);
                       }});
    EXPECT_EQ(refused, QStringList({"UPDATE", "DELETE", "UPDATE", "DELETE"}));
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(Sql("SELECT FISNO, string_agg(trim_scale(TUTAR)::text, ' ' ORDER BY SIRA) FROM TBLTAVFIS GROUP BY 1"),
              made[0].number + "|100 100 200 200");
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TBLTAVMAS"), "1");
}

} // namespace
} // namespace tavelmor
