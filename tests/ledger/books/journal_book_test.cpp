#include "ledger/books/journal_book.h"
#include "reporting/result/report_writer.h"
#include "support/ledger_fixture.h"
#include "support/other_station.h"

#include <memory>

namespace tavelmor {
namespace {

class OfficialJournalBook : public LedgerTest {};

/// A renumbering of the month that is under way when the official book is printed is waited for: the book reads the
/// vouchers where they moved, and stamps each entry's number on the voucher that it printed under it.
TEST_F(OfficialJournalBook, WaitsForARenumberingOfTheMonthAndStampsTheVouchersWhereTheyMoved)
{
    for (const auto& [number, date] : {std::pair{"000000000000001", "2025-03-20"},
                                       {"000000000000002", "2025-03-05"},
                                       {"000000000000003", "2025-03-10"}})
        Sql(QString(R"(INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO, FISTIP) VALUES (2025, 3, '%1', 'M');
                       INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR)
                       VALUES (2025, 3, '%1', 1, '100-01-001', '%2', '1', 100),
                              (2025, 3, '%1', 2, '600-01-001', '%2', '2', 100))")
                .arg(number, date));
    const JournalBookOptions options{.extent = {.year = 2025,
                                                .month = 3,
                                                .first = QDate(2025, 3, 1),
                                                .last = QDate(2025, 3, 31),
                                                .vouchers = WholeVoucherRange(true)},
                                     .official = true};
    const std::unique_ptr<OtherStation> book = RenumberMarchMeanwhile([&options] {
        ReportWriter report;
        WriteJournalBook(options, report);
    });
    ASSERT_TRUE(book);
    EXPECT_TRUE(book->Waited());
    EXPECT_EQ(book->Finish(), "");
    EXPECT_EQ(JournalNumbers(),
              "000000000000001|1|2025-03-05; 000000000000002|2|2025-03-10; 000000000000003|3|2025-03-20");
    EXPECT_EQ(Sql("SELECT YEVMIYE03 FROM TAVARES"), "3");
}

} // namespace
} // namespace tavelmor
