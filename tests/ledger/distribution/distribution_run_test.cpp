#include "ledger/distribution/distribution_run.h"

#include "core/db/sql.h"
#include "ledger/posting/voucher_writer.h"
#include "ledger/renumbering/voucher_mover.h"
#include "support/ledger_fixture.h"
#include "support/other_station.h"

namespace tavelmor {
namespace {

class DistributionRunTest : public LedgerTest {
protected:
    void SetUp() override
    {
        LedgerTest::SetUp();
        Sql(R"(INSERT INTO TBLDAGITIM (ISLEMSIRANO, KAYNAKKODU, DAGITIMKODU, ALACAKKODU, ORAN)
               VALUES (1, '770', '632-01-001', '770-01-001', 100))");
        Post(QDate(2025, 2, 10), "770-01-001", 300);
    }

    /// A voucher of the amount from cash to the account, under the next number of its month.
    static void Post(QDate date, const QString& account, Decimal amount)
    {
        Voucher voucher{.date = date};
        voucher.Add(account, Side::Debit, amount);
        voucher.Add("100-01-001", Side::Credit, amount);
        WriteVoucher(voucher);
    }

    QString FebruaryVoucher(const QString& number)
    {
        return Sql("SELECT SIRA, HES_KOD, BA, TUTAR FROM TAVFIS WHERE YIL_KODU = 2025 AND AY_KODU = 2 AND FISNO = '" +
                   number + "' ORDER BY SIRA");
    }
};

/// The number that the window proposed is given by another station to a voucher of its own while the run is under
/// way: the run is refused naming the number, and leaves that voucher and the month's balances as they were, where its
/// lines were added to the other station's voucher without anyone being asked.
TEST_F(DistributionRunTest, RefusesANumberThatAnotherStationTookMeanwhile)
{
    DistributionRequest request{.date = QDate(2025, 2, 28), .number = "000000000000002", .description = "Şubat"};
    ASSERT_TRUE(DistributionMayStart(request));
    OtherStation station(database, [] { Post(QDate(2025, 2, 20), "632-01-001", 50); });
    ASSERT_EQ(station.Finish(), "");

    const QString refusal = Refusal([&] { WriteDistributionVoucher(request); });
    EXPECT_TRUE(refusal.contains("000000000000002")) << refusal.toStdString();
    EXPECT_EQ(FebruaryVoucher("000000000000002"), "1|632-01-001|1|50; 2|100-01-001|2|50");
    EXPECT_EQ(Sql("SELECT SUM(CASE BA WHEN '1' THEN TUTAR ELSE -TUTAR END) FROM TAVFIS WHERE HES_KOD = '770-01-001'"),
              "300");

    // Run again under the number that the window then proposes, it distributes the month.
    request.number = "000000000000003";
    ASSERT_TRUE(DistributionMayStart(request));
    ASSERT_TRUE(WriteDistributionVoucher(request).has_value());
    EXPECT_EQ(FebruaryVoucher("000000000000003"), "1|632-01-001|1|300; 2|770-01-001|2|300");
}

/// A voucher of the number that was there when the run was asked for, with lines, takes the distribution's lines after
/// its own once the user agrees.
TEST_F(DistributionRunTest, AddsToTheVoucherThatTheUserAgreedTo)
{
    Post(QDate(2025, 2, 20), "632-01-001", 50);
    DistributionRequest request{.date = QDate(2025, 2, 28), .number = "000000000000002", .description = "Şubat"};
    messages.AnswerNext(Answer::Yes);
    ASSERT_TRUE(DistributionMayStart(request));
    ASSERT_TRUE(WriteDistributionVoucher(request).has_value());
    EXPECT_EQ(FebruaryVoucher("000000000000002"),
              "1|632-01-001|1|50; 2|100-01-001|2|50; 3|632-01-001|1|300; 4|770-01-001|2|300");
}

/// Called on its own, a run that leaves a month with nothing more to distribute tells that it wrote no voucher, where
/// the one that wrote it tells that it is done.
TEST_F(DistributionRunTest, SaysThatARunWhichFindsNothingWroteNoVoucher)
{
    ASSERT_TRUE(DagitimFisiOlustur({.date = QDate(2025, 2, 28), .number = "000000000000002"}).has_value());
    ExpectToldOnce(Message(657));

    EXPECT_FALSE(DagitimFisiOlustur({.date = QDate(2025, 2, 28), .number = "000000000000003"}).has_value());
    ExpectToldOnce(kNothingDistributed);
    EXPECT_EQ(FebruaryVoucher("000000000000003"), "");
}

/// Another station gives the voucher that the user agreed to add to another number, and its number to another
/// voucher, as a renumbering by date does.
void SwapFebruaryVouchers(TestDatabase& database)
{
    const auto february = [](const char* number) { return VoucherKey{{2025, 2}, number}; };
    OtherStation station(database, [&] {
        MoveVouchers({{february("000000000000001"), february("000000000000002")},
                      {february("000000000000002"), february("000000000000001")}});
    });
    ASSERT_EQ(station.Finish(), "");
}

/// The voucher that the user agreed to add to is renumbered before the run writes, or while the question stands open:
/// the run is refused naming the number, and both vouchers stay as they were, where the lines went to the voucher that
/// the user had not agreed to.
TEST_F(DistributionRunTest, RefusesToAddToAVoucherRenumberedSinceTheUserAgreed)
{
    Post(QDate(2025, 2, 20), "632-01-001", 50);
    DistributionRequest request{.date = QDate(2025, 2, 28), .number = "000000000000002", .description = "Şubat"};
    messages.AnswerNext(Answer::Yes);
    ASSERT_TRUE(DistributionMayStart(request));
    SwapFebruaryVouchers(database);

    const QString refusal = Refusal([&] { WriteDistributionVoucher(request); });
    EXPECT_TRUE(refusal.contains("000000000000002")) << refusal.toStdString();
    EXPECT_EQ(FebruaryVoucher("000000000000001"), "1|632-01-001|1|50; 2|100-01-001|2|50");
    EXPECT_EQ(FebruaryVoucher("000000000000002"), "1|770-01-001|1|300; 2|100-01-001|2|300");
}

TEST_F(DistributionRunTest, RefusesToAddToAVoucherRenumberedWhileTheUserWasAsked)
{
    Post(QDate(2025, 2, 20), "632-01-001", 50);
    DistributionRequest request{.date = QDate(2025, 2, 28), .number = "000000000000002", .description = "Şubat"};
    messages.whileAsked = [&] { SwapFebruaryVouchers(database); };
    messages.AnswerNext(Answer::Yes);
    ASSERT_TRUE(DistributionMayStart(request));

    const QString refusal = Refusal([&] { WriteDistributionVoucher(request); });
    EXPECT_TRUE(refusal.contains("000000000000002")) << refusal.toStdString();
    EXPECT_EQ(FebruaryVoucher("000000000000001"), "1|632-01-001|1|50; 2|100-01-001|2|50");
    EXPECT_EQ(FebruaryVoucher("000000000000002"), "1|770-01-001|1|300; 2|100-01-001|2|300");
}

} // namespace
} // namespace tavelmor
