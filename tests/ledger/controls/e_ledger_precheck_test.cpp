#include "ledger/controls/e_ledger_precheck.h"

#include "core/db/sql.h"
#include "support/company_fixture.h"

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

class EDefterKontrolJournalOrder : public CompanyTest {};

TEST_F(EDefterKontrolJournalOrder, NamesVouchersOutOfNumberOrderThenEachDayOfThoseWithoutANumber)
{
    // Numbered 1 to 4: the 2nd dated before the 1st, the 4th with a line before the 3rd's date and one after it.
    // Without a number: 8 with lines of two days, 7 of one, and a line of April, which is not March's.
    Sql(R"(INSERT INTO TBLMUPLAN (HESAP_KODU, AGM, HS_ADI) VALUES ('100-01-001', 'M', 'Kasa');
           INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO, RES_YEVM_NO) VALUES
               (2025, 3, '000000000000001', 1), (2025, 3, '000000000000002', 2), (2025, 3, '000000000000003', 3),
               (2025, 3, '000000000000004', 4), (2025, 3, '000000000000007', NULL), (2025, 3, '000000000000008', 0);
           INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR) VALUES
               (2025, 3, '000000000000001', 1, '100-01-001', '2025-03-05', '1', 1),
               (2025, 3, '000000000000002', 1, '100-01-001', '2025-03-03', '1', 1),
               (2025, 3, '000000000000003', 1, '100-01-001', '2025-03-06', '1', 1),
               (2025, 3, '000000000000004', 1, '100-01-001', '2025-03-07', '1', 1),
               (2025, 3, '000000000000004', 2, '100-01-001', '2025-03-04', '1', 1),
               (2025, 3, '000000000000008', 1, '100-01-001', '2025-03-09', '1', 1),
               (2025, 3, '000000000000008', 2, '100-01-001', '2025-03-02', '1', 1),
               (2025, 3, '000000000000008', 3, '100-01-001', '2025-04-01', '1', 1),
               (2025, 3, '000000000000007', 1, '100-01-001', '2025-03-09', '1', 1))");
    const qint64 before = StatementCount();
    EDefterKontrolYap(2025, 3);
    // The work table is made and emptied; the checks of the lines are one statement, each of the others one, and the
    // levels of the chart and the journal order are each read and their findings written: as many for any number of
    // lines.
    EXPECT_EQ(StatementCount() - before, 12);
    QStringList vouchers;
    for (const DbRow& row : EDefterKontrolSonuclari()) {
        if (row["HATA_KODU"].AsInteger() == 6)
            vouchers << row["FISNO"].AsString().right(1);
    }
    EXPECT_EQ(vouchers, (QStringList{"2", "4", "7", "8", "8"}));
}

class EDefterKontrolLines : public CompanyTest {};

TEST_F(EDefterKontrolLines, ListsEachCheckOfTheLinesInTheOrderOfItsAccountsOrOfItsVouchersAndLines)
{
    // 1 does not balance; 2 posts to a group and a main account; 3 has two document dates (one of April) and two
    // line dates, and amounts of three decimals; 4 a zero, two negative amounts and a document of last year. Only
    // the first line of 1 has its document data.
    Sql(R"(INSERT INTO TBLMUPLAN (HESAP_KODU, AGM, HS_ADI) VALUES ('100', 'A', 'Kasa'), ('100-01', 'G', 'TL Kasası'),
               ('100-01-001', 'M', 'Merkez'), ('600-01-001', 'M', 'Satış');
           INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO) VALUES (2025, 3, '000000000000001'),
               (2025, 3, '000000000000002'), (2025, 3, '000000000000003'), (2025, 3, '000000000000004');
           INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, EVRAKTARIHI, BA, TUTAR) VALUES
               (2025, 3, '000000000000004', 1, '100-01-001', '2025-03-12', '2024-03-12', '1', 0),
               (2025, 3, '000000000000004', 3, '600-01-001', '2025-03-12', '2025-03-12', '2', -3),
               (2025, 3, '000000000000004', 2, '100-01-001', '2025-03-12', '2025-03-12', '1', -3),
               (2025, 3, '000000000000003', 2, '600-01-001', '2025-03-11', '2025-04-02', '2', 10.125),
               (2025, 3, '000000000000003', 1, '100-01-001', '2025-03-10', '2025-03-10', '1', 10.125),
               (2025, 3, '000000000000002', 1, '100-01', '2025-03-10', '2025-03-10', '1', 5),
               (2025, 3, '000000000000002', 2, '100', '2025-03-10', '2025-03-10', '2', 5),
               (2025, 3, '000000000000001', 2, '600-01-001', '2025-03-10', '2025-03-10', '2', 90),
               (2025, 3, '000000000000001', 1, '100-01-001', '2025-03-10', '2025-03-10', '1', 100);
           INSERT INTO TBLTAVFISEK (TAVYIL_KODU, TAVAY_KODU, TAVFISNO, TAVSIRA, BELGE_TIPI, BELGE_NO)
               VALUES (2025, 3, '000000000000001', 1, 'FATURA', 'A-1'))");
    EDefterKontrolYap(2025, 3);
    QStringList findings;
    for (const DbRow& row : EDefterKontrolSonuclari()) {
        if (row["HATA_KODU"].AsInteger() == 6)
            continue;
        QStringList cells{
            row["HATA_KODU"].AsString(), row["HESAP_KODU"].AsString(),
            row["HESAP_ADI"].AsString(), row["FISNO"].AsString().right(1),
            row["SIRA"].AsString(),      row["BAKIYE"].IsNull() ? "" : row["BAKIYE"].AsDecimal().ToString()};
        findings << cells.join('|');
    }
    // Code 4 lists the vouchers of two document dates first, then those of two line dates.
    EXPECT_EQ(findings, (QStringList{"1|100|Kasa|||", "1|100-01|TL Kasası|||",
                                     "3|||1||10",     "4|||3||2",
                                     "4|||4||2",      "4|||3||2",
                                     "8|||4|2|",      "8|||4|3|",
                                     "9|||3|1|",      "9|||3|2|",
                                     "10|||1|2|",     "10|||2|1|",
                                     "10|||2|2|",     "10|||3|1|",
                                     "10|||3|2|",     "10|||4|1|",
                                     "10|||4|2|",     "10|||4|3|",
                                     "12|||3|2|",     "15|||4|1|",
                                     "17|||4|1|"}));
}

} // namespace
} // namespace tavelmor
