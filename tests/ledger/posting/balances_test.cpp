/*
 * Holds the balance views against sums taken straight from the voucher lines. WrongRows builds one
 * query per view, and 0 means that the view and the lines agree. The first test fills the books
 * from four threads, each a Station that writes, changes, moves and deletes vouchers in small
 * transactions; the others post fixed lines, to reach given mixes of folded and unfolded balances
 * and to cross two transactions. The comparisons run after the threads have joined, since a commit
 * between two reads would change what is compared.
 */
#include "core/db/sql.h"
#include "core/session/core_thread.h"
#include "ledger/posting/voucher_writer.h"
#include "support/ledger_fixture.h"

#include <latch>
#include <random>

namespace tavelmor {
namespace {

/// A view, and what parts its rows besides the account and the year.
struct View {
    const char* name;
    // Lets the view carry rows whose figures add up to zero; for the other views such a row counts
    // as wrong.
    bool withZeros;
    // Is pasted behind "HESAP_KODU, YIL_KODU", hence the leading comma. It must name all further
    // columns that split the view's rows, or the sums would be grouped more coarsely than the
    // view.
    QString parts;
};

const View views[] = {
    {"MUPLANSUBE", false, ", SUBE_KODU"},
    {"MUPLANSUBEOTR", false, ", SUBE_KODU"},
    {"MUPLANSUBEMIZANOTR", true, ", SUBE_KODU"},
    {"MUPLANSUBETOPLAM", false, ""},
    {"MUPLANSUBEMIZANTOPLAM", true, ""},
    {"MUPLANSUBETOPLAMSUBEDETAYLI", false, ", SUBE_KODU"},
    {"MUPLANSUBEMIZANTOPLAMSUBEDET", true, ", SUBE_KODU"},
    {"MUPLANISLETMETOPLAM", false, ", ISLETME_KODU"},
    {"MUPLANISLETMEMIZANTOPLAM", true, ", ISLETME_KODU"},
    {"MUPLANISLETMETOPLAMSUBEDETAYLI", false, ", ISLETME_KODU, SUBE_KODU"},
    {"MUPLANISLETMEMIZANTOPSUBEDETAY", true, ", ISLETME_KODU, SUBE_KODU"},
    {"MUPLANSUBEPROJEOTR", false, ", SUBE_KODU, PROJE_KODU, REF_KOD"},
    {"MUPLANSUBEMIZANPROJEOTR", true, ", SUBE_KODU, PROJE_KODU, REF_KOD"},
    {"MUPLANSUBEPROJETOPLAM", false, ", PROJE_KODU, REF_KOD"},
    {"MUPLANSUBEMIZANPROJETOPLAM", true, ", PROJE_KODU, REF_KOD"},
};

/// The rows that the view lacks, has twice, or has beyond the sums of the lines; a twin may add rows of zeros.
int WrongRows(const View& view)
{
    // Both lists grow in step, 48 entries each, because EXCEPT compares columns by position and
    // not by name.
    QStringList columns, sums;
    for (const auto& [figure, side, source] : {std::tuple("BOAY_TUT", 1, "TUTAR"),
                                               {"ALAY_TUT", 2, "TUTAR"},
                                               {"BOAY_MIK", 1, "MIKTAR"},
                                               {"ALAY_MIK", 2, "MIKTAR"}})
        for (int month = 1; month <= 12; ++month) {
            columns << figure + QString::number(month);
            // For BOAY_TUT3 this gives SUM(CASE WHEN BA = '1' AND AY_KODU = 3 THEN TUTAR ELSE 0
            // END).
            sums << QString("SUM(CASE WHEN BA = '%1' AND AY_KODU = %2 THEN %3 ELSE 0 END)")
                        .arg(side)
                        .arg(month)
                        .arg(source);
        }
    const QString key = "HESAP_KODU, YIL_KODU" + view.parts;
    // IS DISTINCT FROM also keeps a row whose sum is NULL among the wrong ones, where a plain <>
    // would drop it.
    const QString extra = view.withZeros ? "(" + columns.join(" + ") + ") IS DISTINCT FROM 0" : "true";
    // The dash added to both sides of LIKE keeps to whole levels: a line on 120-01-001 counts for
    // 120, 120-01 and itself, while one on 120-010 does not count for 120-01. EXCEPT ALL keeps
    // duplicates, so a row that the view shows twice leaves one over. A row with a wrong figure
    // counts twice, once in each direction.
    return SelectValue(QString(R"(
        WITH shown AS (SELECT %1, %2 FROM %3),
             summed AS (SELECT %1, %4 FROM (SELECT f.*, s.ISLETME_KODU, p.HESAP_KODU FROM TBLTAVFIS f
                                            JOIN TBLSUBELER s USING (SUBE_KODU)
                                            JOIN TBLMUPLAN p ON f.HES_KOD || '-' LIKE p.HESAP_KODU || '-%') x GROUP BY %1)
        SELECT (SELECT COUNT(*) FROM (TABLE summed EXCEPT ALL TABLE shown) missing)
             + (SELECT COUNT(*) FROM (TABLE shown EXCEPT ALL TABLE summed) extra WHERE %5))")
                           .arg(key, columns.join(", "), view.name, sums.join(", "), extra))
        .AsInteger();
}

/// Changes vouchers of its own at random, on the accounts that all stations use.
class Station {
public:
    Station(int number, QStringList accounts) : number_(number), accounts_(std::move(accounts)), random_(2025 + number)
    {
    }

    void Work()
    {
        for (int unit = 0; unit < 60; ++unit) {
            Transaction transaction;
            // Leaving a transaction uncommitted takes back the rows but not this list, so the list
            // is restored by hand; otherwise later steps would look for vouchers that were never
            // kept.
            const QList<VoucherKey> before = keys_;
            // Pick(3) gives 0 to 2 and the loop runs down through 0, so a unit has one to three
            // steps.
            for (int step = Pick(3); step >= 0; --step)
                Step();
            if (Pick(5) > 0)
                transaction.Commit();
            else
                keys_ = before;
        }
    }

private:
    int Pick(int choices) { return static_cast<int>(random_() % choices); }
    QString Account() { return accounts_[Pick(accounts_.size())]; }
    /// Stations keep to months of their own, so that only the balances are shared between them.
    Period Month() { return {2024 + Pick(2), 1 + number_ + 4 * Pick(3)}; }

    void Insert()
    {
        // Station 0 gets months 1, 5 and 9, station 3 gets 4, 8 and 12. The serial number is not
        // taken back with a unit, so a station's vouchers never share a number, even when one is
        // moved to another month.
        const Period period = Month();
        Voucher voucher{.date = {period.year, period.month, 1},
                        .type = Pick(4) ? VoucherType::Journal : VoucherType::Opening,
                        .number = QString::number(++serial_),
                        .branch = Pick(2)};
        for (int line = Pick(12); line >= 0; --line) {
            TavFis_rec& added =
                voucher.Add(Account(), Pick(2) ? Side::Debit : Side::Credit, Decimal(1 + Pick(99999)) / 100);
            added.MIKTAR = Pick(5);
            added.PROJE_KODU = Pick(2) ? "P1" : "";
        }
        // Sides and amounts are drawn at random, so the voucher hardly ever balances and has to be
        // accepted as it is.
        keys_ << *WriteVoucher(voucher, {.imbalance = Imbalance::Accept});
    }

    void Step()
    {
        // Without a voucher there is nothing to change, and Pick(0) would divide by zero.
        // Otherwise three kinds in nine insert, and each of the other six has one.
        const int kind = keys_.isEmpty() ? 0 : Pick(9);
        if (kind < 3)
            return Insert();
        const int index = Pick(keys_.size());
        const Period moved = Month();
        const Params params = keys_[index].ToParams(
            {{"kalan", Pick(3)}, {"hesap", Account()}, {"tutar", Pick(500)}, {"y", moved.year}, {"a", moved.month}});
        // Takes about a third of the voucher's lines, so that changed and unchanged lines stand
        // side by side.
        const QString someLines = kWhereLines + QString("AND SIRA % 3 = :kalan");
        if (kind == 3) {
            // Setting REF_KOD also moves the lines to another row of the views that are split by
            // it.
            Execute("UPDATE TAVFIS SET TUTAR = :tutar, MIKTAR = NULL, REF_KOD = 'R'" + someLines, params);
        } else if (kind == 4) {
            // Account and side change at once: translate turns 1 into 2 and 2 into 1, so a debit
            // leaves one account and arrives as a credit on another.
            Execute("UPDATE TAVFIS SET HES_KOD = :hesap, BA = translate(BA, '12', '21')" + someLines, params);
        } else if (kind == 5) {
            Execute("UPDATE TAVFIS SET SUBE_KODU = 1 - SUBE_KODU" + someLines, params);
        } else if (kind == 6) {
            Execute("DELETE FROM TAVFIS" + someLines, params);
        } else if (kind == 7) {
            Execute(QString("UPDATE TAVMAS SET YIL_KODU = :y, AY_KODU = :a") + kWhereHeader, params);
            // The key has to follow the header, or later steps would no longer find this voucher.
            // The parameters were built before, so the update still searched by the old period.
            keys_[index].period = moved;
        } else {
            Execute(QString("DELETE FROM TAVMAS") + kWhereHeader, params);
            keys_.remove(index);
        }
    }

    int number_;
    QStringList accounts_;
    std::mt19937 random_;
    QList<VoucherKey> keys_;
    int serial_ = 0;
};

// Starts all threads before it joins the first, so that they overlap. They hold work by reference,
// which is why none may outlive this call.
void RunTogether(int count, const std::function<void(int)>& work)
{
    std::vector<std::unique_ptr<TCoreThread>> stations;
    for (int number = 0; number < count; ++number) {
        stations.push_back(std::make_unique<TCoreThread>([&work, number] { work(number); }));
        stations.back()->start();
    }
    for (auto& station : stations)
        station->Join();
}

using Balances = LedgerTest;

TEST_F(Balances, EqualTheLinesAfterARandomRunFromSeveralStations)
{
    // Lines are posted to branches 0 and 1 and switched between them, so branch 1 has to exist.
    Books().AddBranch(testCompany, {1, "Şube"});
    // Codes of which one starts with the other, without being above it.
    Configure(R"(INSERT INTO TBLMUPLAN (HESAP_KODU, AGM)
                 VALUES ('120-010', 'M'), ('120-01-002', 'M'), ('120-02', 'G'), ('120-02-001', 'M'))");
    const QStringList accounts = SelectTexts("SELECT HESAP_KODU FROM MUPLAN WHERE AGM = 'M' ORDER BY 1 LIMIT 9");
    RunTogether(4, [&](int number) { Station(number, accounts).Work(); });

    // Guards against an empty success: with hardly any lines, or no folded balance, the
    // comparisons below would prove little.
    ASSERT_EQ(Sql("SELECT (SELECT COUNT(*) > 300 FROM TBLTAVFIS), (SELECT COUNT(*) > 0 FROM TBLBAKIYE)"), "t|t");
    for (const View& view : views)
        EXPECT_EQ(WrongRows(view), 0) << view.name;

    // The views must also follow changes that their own transaction has not committed yet.
    Transaction unfinished;
    Execute("DELETE FROM TAVFIS WHERE SIRA > 1");
    for (const View& view : views)
        EXPECT_EQ(WrongRows(view), 0) << view.name << " inside the transaction";
}

TEST_F(Balances, FoldedAndUnfoldedBalancesOfOneAccountAreSummed)
{
    const auto post = [](int number, std::initializer_list<const char*> accounts) {
        Voucher voucher{.date = {2025, 3, 5}, .number = QString::number(number)};
        for (const char* account : accounts)
            voucher.Add(account, Side::Debit, Decimal(125) / 10).MIKTAR = 2;
        WriteVoucher(voucher, {.imbalance = Imbalance::Accept});
    };
    post(1, {"100-01-001", "600-01-001"});
    Execute("SELECT fold_balances()");
    // 100 now has a folded balance alone, 600 one with a difference beside it, and 120 a difference alone.
    post(2, {"600-01-001", "120-01-001"});
    ASSERT_EQ(Sql("SELECT (SELECT COUNT(*) FROM TBLBAKIYE WHERE HESAP_KODU = '600') = 1, "
                  "       (SELECT string_agg(DISTINCT HES_KOD, ' ') FROM TBLBAKIYEFARK)"),
              "t|120-01-001 600-01-001");
    for (const View& view : views)
        EXPECT_EQ(WrongRows(view), 0) << view.name;
    // Account 600 was posted once before the folding and once after it: 12.5 + 12.5 = 25 and 2 + 2
    // = 4.
    EXPECT_EQ(Sql("SELECT HESAP_KODU, BOAY_TUT3, BOAY_MIK3 FROM MUPLANSUBE WHERE AGM = 'A' ORDER BY 1"),
              "100|12.5|2; 120|12.5|2; 600|25|4");
}

TEST_F(Balances, StationsPostInOppositeOrderWithoutWaiting)
{
    // A header for each station, so that the two share accounts but no voucher.
    Sql("INSERT INTO TAVMAS (YIL_KODU, AY_KODU, MAS_FISNO) VALUES (2025, 3, '0'), (2025, 3, '1')");
    constexpr int linesEach = 250; // Enough for each to fold the balances on its way.
    std::latch halfway(2);
    RunTogether(2, [&](int station) {
        Transaction transaction;
        // Turns a long wait for a lock into an error instead of a test that hangs.
        Execute("SET LOCAL lock_timeout = '5s'");
        const auto post = [&](const char* account, int first) {
            for (int line = first; line < first + linesEach; ++line)
                Execute(R"(INSERT INTO TAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, TUTAR)
                           VALUES (2025, 3, :fisno, :sira, :hesap, '2025-03-05', 1))",
                        {{"fisno", QString::number(station)}, {"sira", line}, {"hesap", account}});
        };
        // An error must not leave the thread here, since the other station would then wait at the
        // latch for good.
        EXPECT_NO_THROW(post(station ? "100-01-001" : "600-01-001", 0));
        halfway.arrive_and_wait();
        // Both transactions are still open, and each now posts to the account that the other has
        // just used. If posting locked an account's balance, each would wait for the other.
        post(station ? "600-01-001" : "100-01-001", linesEach);
        transaction.Commit();
    });
    // Each account got 250 lines of 1 from either station.
    EXPECT_EQ(Sql("SELECT HESAP_KODU, BOAY_TUT3::int FROM MUPLANSUBE WHERE AGM = 'A' ORDER BY 1"), "100|500; 600|500");
}

} // namespace
} // namespace tavelmor
