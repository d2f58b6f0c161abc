#include "ledger/period/book_periods.h"

#include "support/ledger_fixture.h"

namespace tavelmor {
namespace {

class BookPeriods : public LedgerTest {};

/// Each branch's record of the business unit holds one of the periods below when 2026 opens on its first day.
TEST_F(BookPeriods, AnEndedPeriodMovesOnToTheNextWholeYearAndIsKept)
{
    Sql(R"(INSERT INTO TBLBFORMMAS (ISLETME_KODU, SUBE_KODU, MKHDONEMBAS, MKHDONEMBIT) VALUES
           (1, 0, '2025-04-01', '2025-12-31'),
           (1, 1, '2024-07-01', '2025-06-30'),
           (1, 2, '2024-07-01', '2025-12-31'),
           (1, 3, '2022-03-01', '2023-02-28'),
           (1, 4, '2025-07-01', '2026-06-30'),
           (1, 5, '2026-03-01', '2027-02-28'),
           (1, 6, NULL, '2025-12-31'),
           (1, 7, '2025-01-01', NULL),
           (1, 8, NULL, NULL))");
    const QString periods = "SELECT SUBE_KODU, MKHDONEMBAS, MKHDONEMBIT FROM TBLBFORMMAS ORDER BY 1";
    MoveEndedBookPeriodsOn(2026, QDate(2026, 1, 1));
    EXPECT_EQ(Sql(periods), "0|2026-01-01|2026-12-31; 1|2025-07-01|2026-06-30; 2|2026-01-01|2026-12-31; "
                            "3|2023-03-01|2024-02-29; 4|2025-07-01|2026-06-30; 5|2026-03-01|2027-02-28; "
                            "6||2026-12-31; 7|2026-01-01|; 8||");
    EXPECT_EQ(Sql("SELECT SUBE_KODU, MKHDONEMBAS, MKHDONEMBIT, FISYIL FROM TBLBOOKPERIODS ORDER BY 1"),
              "0|2025-04-01|2025-12-31|2026; 1|2024-07-01|2025-06-30|2026; 2|2024-07-01|2025-12-31|2026; "
              "3|2022-03-01|2023-02-28|2026");

    // Another branch's opening of the year moves nothing on a second time: neither a period that ended long ago and
    // has ended still, nor one that lacks a date.
    const QString moved = Sql(periods);
    Sql("INSERT INTO TBLDEVIRSIZLOG (BASTAR, BITTAR, FISYIL) VALUES ('2025-01-01', '2025-12-31', 2026)");
    MoveEndedBookPeriodsOn(2026, QDate(2026, 1, 1));
    EXPECT_EQ(Sql(periods), moved);
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TBLBOOKPERIODS"), "4");

    // Undone, the opening gives each record the period it left, but for one whose period was changed since, and a
    // record that lacks a date; opened again, it moves the same records on again.
    Sql("UPDATE TBLBFORMMAS SET MKHDONEMBAS = '2026-02-01', MKHDONEMBIT = '2027-01-31' WHERE SUBE_KODU = 2");
    MoveBookPeriodsBack(2026);
    EXPECT_EQ(Sql(periods), "0|2025-04-01|2025-12-31; 1|2024-07-01|2025-06-30; 2|2026-02-01|2027-01-31; "
                            "3|2022-03-01|2023-02-28; 4|2025-07-01|2026-06-30; 5|2026-03-01|2027-02-28; "
                            "6||2026-12-31; 7|2026-01-01|; 8||");
    EXPECT_EQ(Sql("SELECT SUBE_KODU FROM TBLBOOKPERIODS"), "2");
    MoveEndedBookPeriodsOn(2026, QDate(2026, 1, 1));
    EXPECT_EQ(Sql(periods), "0|2026-01-01|2026-12-31; 1|2025-07-01|2026-06-30; 2|2026-02-01|2027-01-31; "
                            "3|2023-03-01|2024-02-29; 4|2025-07-01|2026-06-30; 5|2026-03-01|2027-02-28; "
                            "6||2026-12-31; 7|2026-01-01|; 8||");
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TBLBOOKPERIODS WHERE FISYIL = 2026"), "4");
}

TEST_F(BookPeriods, AMonthBeforeTheCurrentPeriodIsOfThePeriodThatHeldIt)
{
    // A first period from April to December 2025, then the whole of 2026; another branch kept its first period apart.
    Sql(R"(INSERT INTO TBLBOOKPERIODS (ISLETME_KODU, SUBE_KODU, MKHDONEMBAS, MKHDONEMBIT, FISYIL) VALUES
           (1, 0, '2025-04-01', '2025-12-31', 2026), (1, 1, '2024-10-01', '2025-12-31', 2026))");
    const BookPeriod current{QDate(2026, 1, 1), QDate(2026, 12, 31)};
    const BookPeriod first{QDate(2025, 4, 1), QDate(2025, 12, 31)};
    const struct {
        int branch;
        QDate month;
        BookPeriod period;
    } cases[] = {
        {0, QDate(2025, 4, 1), first},
        {0, QDate(2025, 12, 1), first},
        {0, QDate(2026, 1, 1), current},
        {0, QDate(2027, 2, 1), current},
        // Before every period known, the earliest one's months a year back.
        {0, QDate(2025, 3, 1), {QDate(2024, 4, 1), QDate(2024, 12, 31)}},
        // A record without periods left behind counts back from its current one.
        {2, QDate(2025, 4, 1), {QDate(2025, 1, 1), QDate(2025, 12, 31)}},
        {2, QDate(2023, 1, 1), {QDate(2023, 1, 1), QDate(2023, 12, 31)}},
        {1, QDate(2024, 10, 1), {QDate(2024, 10, 1), QDate(2025, 12, 31)}},
    };
    for (const auto& [branch, month, period] : cases) {
        const BookPeriod found = BookPeriodOfMonth(current, 1, branch, month);
        EXPECT_EQ(found.start, period.start) << branch << " " << month.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(found.end, period.end) << branch << " " << month.toString(Qt::ISODate).toStdString();
    }
    // Without a period of its own the record has none in any month.
    EXPECT_EQ(BookPeriodOfMonth({}, 1, 0, QDate(2025, 4, 1)), BookPeriod{});
}

} // namespace
} // namespace tavelmor
