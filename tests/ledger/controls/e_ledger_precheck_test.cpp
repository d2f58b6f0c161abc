#include "ledger/controls/e_ledger_precheck.h"

#include <gtest/gtest.h>

namespace tavelmor {
namespace {

TEST(EDefterKontrolTest, NamesEachLevelThatIsNotAGroupOrMainAccountOnce)
{
    const QHash<QString, QString> levels{{"120-01", "G"}, {"320", "A"}, {"320-01", "A"}, {"600", "A"}};
    struct Case {
        QStringList details;
        QStringList missing;
    };
    const Case cases[] = {
        // The main account 120 is stored as a detail account: it is not among the levels.
        {{"120-01-005", "120-01-006"}, {"120"}},
        // A group that is held as a main account stops the climb at itself.
        {{"320-01-001"}, {"320-01"}},
        // A detail account right under its main account, and one without levels.
        {{"600-001", "100"}, {}},
        {{"153-01-001"}, {"153-01"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MissingAccountLevels(c.details, levels), c.missing) << c.details.join(",").toStdString();
}

TEST(EDefterKontrolTest, AVoucherDatedBeforeTheLatestDateSoFarIsOutOfOrder)
{
    // Numbers 1, 2, 3 dated the 5th, 3rd and 6th: the 3rd is out of order, and the 6th is compared with the 5th.
    EXPECT_EQ(VouchersOutOfJournalOrder({{"1", QDate(2025, 3, 5)}, {"2", QDate(2025, 3, 3)}, {"3", QDate(2025, 3, 6)}}),
              QStringList{"2"});
    EXPECT_EQ(VouchersOutOfJournalOrder({{"1", QDate(2025, 3, 5)}, {"2", QDate(2025, 3, 5)}}), QStringList{});
    EXPECT_EQ(VouchersOutOfJournalOrder({{"1", QDate(2025, 3, 5)}, {"2", QDate(2025, 3, 1)}, {"3", QDate(2025, 3, 4)}}),
              (QStringList{"2", "3"}));
}

} // namespace
} // namespace tavelmor
