#include "core/db/sql.h"
#include "ledger/posting/voucher_numbers.h"
#include "ledger/posting/voucher_writer.h"
#include "ledger/vouchers/line_numbers.h"
#include "ledger/vouchers/voucher_deletion.h"
#include "support/ledger_fixture.h"
#include "support/other_station.h"

namespace tavelmor {
namespace {

const QDate kMarch10{2025, 3, 10};

class LineSorting : public LedgerTest {};

/// Another station cancels one of the vouchers whose lines are sorted. A deletion that has begun is waited for; one
/// that comes while the sort holds the lines waits for it and deletes the voucher sorted. Neither refuses the other or
/// deadlocks with it, and the other vouchers are sorted.
TEST_F(LineSorting, GoesThroughAVoucherThatAnotherStationCancelsMeanwhile)
{
    const auto write = [] {
        QStringList numbers;
        for (int amount : {100, 200, 300}) {
            Voucher voucher{.date = kMarch10};
            voucher.Add("600-01-001", -amount);
            voucher.Add("100-01-001", amount);
            numbers << WriteVoucher(voucher)->number;
        }
        return numbers;
    };
    const auto sort = [](const QStringList& numbers) {
        return [numbers] { OrderLines({2025, 3}, numbers, "BA, HES_KOD, SIRA"); };
    };
    const auto books = [this] {
        return Sql(R"(SELECT RIGHT(FISNO, 1), string_agg(HES_KOD, ' ' ORDER BY SIRA) FROM TBLTAVFIS
                      GROUP BY FISNO ORDER BY 1)");
    };

    // The deletion first: the sort waits for it, and sorts the two vouchers that stay.
    {
        const QStringList numbers = write();
        std::unique_ptr<OtherStation> run;
        DeleteVoucher({{2025, 3}, numbers[1]},
                      {.requireAsRead = [&] { run = std::make_unique<OtherStation>(database, sort(numbers)); }});
        EXPECT_TRUE(run->Waited());
        EXPECT_EQ(run->Finish(), "");
        EXPECT_EQ(books(), "1|100-01-001 600-01-001; 3|100-01-001 600-01-001");
    }
    Sql("DELETE FROM TBLTAVMAS");

    // The sort first: the deletion waits until the sort ends.
    {
        const QStringList numbers = write();
        Transaction sorting;
        sort(numbers)();
        OtherStation deletion(database, [&] { DeleteVoucher({{2025, 3}, numbers[1]}); });
        EXPECT_TRUE(deletion.Waited());
        sorting.Commit();
        EXPECT_EQ(deletion.Finish(), "");
        EXPECT_EQ(books(), "1|100-01-001 600-01-001; 3|100-01-001 600-01-001");
    }
}

/// A sort of a month's vouchers, or of one voucher's lines, that waits for the month's numbers while the month's
/// e-ledger is produced is refused once it has them, instead of renumbering the lines of the produced month.
TEST_F(LineSorting, AMonthProducedWhileTheSortWaitsRefusesIt)
{
    const std::pair<const char*, std::function<void(const VoucherKey&)>> sorts[] = {
        {"month", [](const VoucherKey& key) { OrderLines(key.period, {key.number}, "BA, HES_KOD, SIRA"); }},
        {"voucher",
         [](const VoucherKey& key) {
             RenumberLines(key, {2, 1});
         }},
    };
    CloseELedger({2025, 1});
    for (const auto& [name, sort] : sorts) {
        SCOPED_TRACE(name);
        Sql("DELETE FROM TBLTAVMAS; DELETE FROM kovrel.TBLEDEFTER WHERE AY_KODU = 3");
        Voucher voucher{.date = kMarch10};
        voucher.Add("600-01-001", -100);
        voucher.Add("100-01-001", 100);
        const VoucherKey key = *WriteVoucher(voucher);
        Transaction numbers;
        LockVoucherNumbers({2025, 3});
        OtherStation other(database, [&] { sort(key); });
        EXPECT_TRUE(other.Waited());
        RecordELedger({2025, 3});
        numbers.Rollback();
        EXPECT_EQ(other.Finish(), Message(-6231).Text());
        EXPECT_EQ(Sql("SELECT string_agg(HES_KOD, ' ' ORDER BY SIRA) FROM TBLTAVFIS"), "600-01-001 100-01-001");
    }
}

} // namespace
} // namespace tavelmor
