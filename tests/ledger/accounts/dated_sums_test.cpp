// Sums between two dates: the whole months from the kept balances, the rest from the lines, against the lines alone.

#include "core/db/sql.h"
#include "core/session/session.h"
#include "ledger/accounts/account_sums.h"
#include "ledger/accounts/month_split.h"
#include "ledger/trialbalances/turnover.h"
#include "support/company_fixture.h"
#include "support/printers.h"

namespace tavelmor {
namespace {

// Posts a small ledger for a test company and checks that sums between two dates match a plain SQL
// sum over the posted lines. SetUp posts every voucher through Post, and the tests then run the
// same ranges through AccountSums and ReadDatedTurnovers. LinesBetween and ReadTurnovers give the
// expected side, and both sides are turned into text so that a mismatch prints readable totals.
// Statement counts are checked next to the sums, and the last test plants a marker in the kept
// balances to see which source answered.
struct Line {
    QString account;
    QString date;
    Decimal amount; ///< Negative for a credit.
    int branch = 0;
    QString type = "M";
    /// The voucher's month, "2025-01", when the line is dated outside it.
    QString voucherMonth = {};
};

// Both ends belong to the range, as in the BETWEEN of LinesBetween. The name goes into
// SCOPED_TRACE to tell which range failed.
struct Range {
    const char* name;
    QDate first;
    QDate last;
};

/// Each kind of range, over a fixture of lines on both sides of New Year, some dated outside their voucher's month.
const Range kRanges[] = {
    {"cut on both sides", {2024, 12, 15}, {2025, 2, 10}},  {"cut at the start", {2025, 1, 20}, {2025, 3, 31}},
    {"cut at the end", {2024, 11, 1}, {2025, 1, 9}},       {"whole months only", {2024, 12, 1}, {2025, 2, 28}},
    {"one whole month", {2025, 2, 1}, {2025, 2, 28}},      {"inside one month", {2025, 1, 5}, {2025, 1, 20}},
    {"two years and more", {2023, 6, 10}, {2025, 12, 31}},
};

class DatedSums : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        Books().AddBranch(testCompany, {1, "İzmir"});
        Sql(R"(INSERT INTO TBLMUPLAN (HESAP_KODU, AGM) VALUES
               ('120', 'A'), ('120-1', 'G'), ('120-1-1', 'M'), ('120-1-2', 'M'), ('320', 'A'), ('320-1', 'M'),
               ('600', 'A'), ('600-1', 'M'))");
        // Several dates sit right at the edge of a range: 14 and 15 December lie either side of
        // one start, 10 and 11 February either side of one end. Lines with a voucher month of
        // their own tell the two datings apart: in January 600-1 has 11 in credit by date, but 611
        // by voucher month. The last line is dated before every range, though its voucher month
        // lies inside the longest one. One line is posted on 120-1 itself, which has accounts
        // below it. Changing a line can quietly remove such a case.
        Post({{"120-1-1", "2024-11-30", 1000},
              {"120-1-1", "2024-12-14", 200},
              {"120-1-2", "2024-12-15", 30, 1},
              {"320-1", "2024-12-31", -5, 0, "M", "2025-01"},
              {"120-1-1", "2025-01-01", 7, 0, "A"},
              {"320-1", "2025-01-09", -40},
              {"120-1", "2025-01-10", 3},
              {"600-1", "2025-01-31", -11, 1},
              {"600-1", "2025-02-03", -600, 0, "M", "2025-01"},
              {"120-1-2", "2025-01-25", 90, 0, "M", "2025-02"},
              {"120-1-2", "2025-02-10", 8, 1},
              {"120-1-2", "2025-02-11", 4},
              {"320-1", "2025-03-01", -70, 0, "M", "2025-02"},
              {"320-1", "2025-03-31", -9},
              {"600-1", "2025-12-31", -1},
              {"600-1", "2023-06-09", -2},
              {"600-1", "2022-12-31", -13, 0, "M", "2023-07"}});
    }

    // Writes one voucher with a single line for each entry, a head row and a line row joined by
    // the same year, month, branch and number.
    void Post(const QList<Line>& lines)
    {
        for (const Line& line : lines) {
            const QDate date = QDate::fromString(line.date, Qt::ISODate);
            // The year and month of the key come from the voucher's month, while TARIH keeps the
            // line's own date. "2025-01" gets a day appended because only a full ISO date parses.
            const QDate month =
                line.voucherMonth.isEmpty() ? date : QDate::fromString(line.voucherMonth + "-01", Qt::ISODate);
            const Params key{{"YIL_KODU", month.year()}, {"AY_KODU", month.month()}, {"SUBE_KODU", line.branch}};
            const QString number = QString::number(++lastNumber_);
            InsertRow("TBLTAVMAS", key + Params{{"MAS_FISNO", number}, {"FISTIP", line.type}});
            // The sign becomes the side and the amount is stored positive: -40 is stored as BA "2"
            // with TUTAR 40. The quantity is 1 on either side, so a summed quantity equals the
            // number of lines.
            InsertRow("TBLTAVFIS", key + Params{{"FISNO", number},
                                                {"HES_KOD", line.account},
                                                {"TARIH", date},
                                                {"BA", line.amount < 0 ? "2" : "1"},
                                                {"TUTAR", line.amount.Abs()},
                                                {"MIKTAR", 1}});
        }
    }

    /// Every account's own lines in the range, by a plain statement: "120-1 3/0, 320-1 0/45".
    static QString LinesBetween(const Range& range, const QString& branches = "1 = 1")
    {
        // For 15 December to 10 February, account 120-1-2 gives "120-1-2 128/0 3": 30 + 90 + 8
        // from three lines. The branches argument is pasted into the statement as SQL, so it can
        // hold any condition on TAVFIS, not only one on branches.
        QStringList sums;
        for (const DbRow& row : Select("SELECT HES_KOD, SUM(CASE BA WHEN '1' THEN TUTAR ELSE 0 END), "
                                       "SUM(CASE BA WHEN '2' THEN TUTAR ELSE 0 END), SUM(MIKTAR) FROM TAVFIS "
                                       "WHERE TARIH BETWEEN :ilk AND :son AND " +
                                           branches + " GROUP BY HES_KOD ORDER BY HES_KOD",
                                       {{"ilk", range.first}, {"son", range.last}})) {
            sums << row[0].AsString() + ' ' + row[1].AsDecimal().ToString() + '/' + row[2].AsDecimal().ToString() +
                        ' ' + row[3].AsDecimal().ToString();
        }
        return sums.join(", ");
    }

    // Must give exactly the format of LinesBetween, since the two texts are compared as they
    // stand.
    static QString Text(const AccountSums& sums)
    {
        QStringList codes = sums.ByAccount().keys();
        // Matches the ORDER BY HES_KOD of LinesBetween.
        codes.sort();
        QStringList texts;
        for (const QString& code : codes) {
            const AccountTotals totals = sums.Own(code);
            // An account without lines in the range makes no row in LinesBetween, so one whose own
            // totals are all zero is left out here too.
            if (totals != AccountTotals())
                texts << code + ' ' + totals.debit.ToString() + '/' + totals.credit.ToString() + ' ' +
                             (totals.debitQuantity + totals.creditQuantity).ToString();
        }
        return texts.join(", ");
    }

    // Unit and branch are printed as well, so a sum that lands in the wrong slice fails even when
    // the account's total is right.
    static QString Text(const Turnovers& turnovers)
    {
        QStringList texts;
        for (const auto& [code, slices] : turnovers) {
            for (const auto& [slice, turnover] : slices) {
                texts << QString("%1 %2/%3 %4/%5 unit %6 branch %7")
                             .arg(code, turnover.amount.debit.ToString(), turnover.amount.credit.ToString(),
                                  turnover.quantity.debit.ToString(), turnover.quantity.credit.ToString())
                             .arg(slice.unit)
                             .arg(slice.branch);
            }
        }
        return texts.join(", ");
    }

private:
    // Raised before each use, so the first voucher is 101. GoogleTest builds a new fixture for
    // each test, so the numbering starts over with it.
    int lastNumber_ = 100;
};

TEST_F(DatedSums, ARangeIsCutIntoWholeMonthsAndTheDaysAround)
{
    const auto split = MonthSplit::Of({2024, 12, 15}, {2025, 2, 10});
    ASSERT_TRUE(split);
    EXPECT_EQ(split->wholeFirst, QDate(2025, 1, 1));
    EXPECT_EQ(split->wholeLast, QDate(2025, 1, 31));
    // A stretch is a year with its first and last month. December and February are both cut, which
    // leaves January alone.
    EXPECT_EQ(split->whole, (QList<MonthStretch>{{2025, 1, 1}}));
    EXPECT_TRUE(split->HasCutDays());

    const auto years = MonthSplit::Of({2023, 6, 10}, {2025, 12, 31});
    ASSERT_TRUE(years);
    // Stretches do not cross a year end, so a long range gives one for each year. June 2023 is cut
    // by its start on the 10th, so the first begins in July.
    EXPECT_EQ(years->whole, (QList<MonthStretch>{{2023, 7, 12}, {2024, 1, 12}, {2025, 1, 12}}));
    EXPECT_FALSE(MonthSplit::Of({2024, 2, 1}, {2024, 2, 29})->HasCutDays());

    // No split comes back when no month is whole. The second range touches two months but misses
    // the first day of one and the last day of the other.
    EXPECT_FALSE(MonthSplit::Of({2025, 1, 5}, {2025, 1, 20}));
    EXPECT_FALSE(MonthSplit::Of({2025, 1, 2}, {2025, 2, 27}));
    EXPECT_FALSE(MonthSplit::Of({}, {2025, 2, 28}));
    // An open start gives a split only when a first year is passed. Here the months run from
    // January 2024 to January 2025, and February is cut because the 27th is not its last day.
    const auto before = MonthSplit::Of({}, {2025, 2, 27}, 2024);
    ASSERT_TRUE(before);
    EXPECT_EQ(before->whole, (QList<MonthStretch>{{2024, 1, 12}, {2025, 1, 1}}));
    EXPECT_TRUE(before->HasCutDays());
    EXPECT_FALSE(MonthSplit::Of({2025, 3, 1}, {2025, 2, 28}));
}

TEST_F(DatedSums, StatementsSumAsTheLinesDo)
{
    for (const Range& range : kRanges) {
        SCOPED_TRACE(range.name);
        const qint64 before = StatementCount();
        const QString sums = Text(AccountSums({.from = range.first, .to = range.last}));
        // Checked before LinesBetween runs, whose own statement would otherwise be counted.
        EXPECT_LE(StatementCount() - before, 2);
        EXPECT_EQ(sums, LinesBetween(range));
        EXPECT_EQ(Text(AccountSums({.from = range.first, .to = range.last, .branchCondition = "SUBE_KODU = 1"})),
                  LinesBetween(range, "SUBE_KODU = 1"));
        EXPECT_EQ(Text(AccountSums({.from = range.first, .to = range.last, .leftOutAccounts = {"600-1"}})),
                  LinesBetween(range, "HES_KOD <> '600-1'"));
    }
}

TEST_F(DatedSums, TheTrialBalanceBetweenDatesSumsAsTheLinesDo)
{
    const QList<std::pair<const char*, TurnoverQuery>> queries = {
        {"all", {}},
        {"by branch", {.byBranch = true}},
        {"by business unit", {.byUnit = true}},
        {"by unit and branch", {.byUnit = true, .byBranch = true}},
        {"the session's branch", {.lines = {.allBranches = false}}},
        {"chosen branches", {.lines = {.branches = {1}}, .byBranch = true}},
        {"without openings", {.lines = {.withoutOpening = true}}},
        {"without closings", {.lines = {.withoutClosing = true}}},
    };
    for (const Range& range : kRanges) {
        // The pair is copied, not bound by reference, because the dates are written into the query
        // below while the list stays const.
        for (auto [name, query] : queries) {
            SCOPED_TRACE(QString("%1, %2").arg(range.name, name).toStdString());
            query.lines.from = range.first;
            query.lines.to = range.last;
            const qint64 before = StatementCount();
            const QString dated = Text(ReadDatedTurnovers(query));
            // Taken before ReadTurnovers runs, so that only the dated reading is counted.
            const qint64 statements = StatementCount() - before;
            EXPECT_EQ(dated, Text(ReadTurnovers(query)));
            // A year of lines is not read line by line: a few statements answer it.
            EXPECT_LE(statements, 3);

            // The same range and grouping are compared once more for the balance brought forward,
            // this time without a limit on statements.
            query.lines = query.lines.BroughtForward();
            EXPECT_EQ(Text(ReadDatedTurnovers(query)), Text(ReadTurnovers(query))) << "brought forward";
        }
    }
}

TEST_F(DatedSums, TheKeptBalancesAnswerWholeMonthsOnly)
{
    // A kept difference of January that no line makes shows where the reader took January from.
    Sql("INSERT INTO TBLBAKIYEFARK (HES_KOD, SUBE_KODU, YIL_KODU, AY_KODU, SATIR, BOAY_TUT, ALAY_TUT, BOAY_MIK, "
        "ALAY_MIK) VALUES ('120-1-1', 0, 2025, 1, 1, 1000000, 0, 0, 0)");
    // The flag says whether the range holds the whole of January. Two ranges are taken from
    // kRanges by position, so reordering that list changes what is tested here.
    const std::pair<Range, bool> cases[] = {{kRanges[0], true},
                                            {{"January", {2025, 1, 1}, {2025, 1, 31}}, true},
                                            {{"January but its first day", {2025, 1, 2}, {2025, 1, 31}}, false},
                                            {kRanges[5], false}};
    for (const auto& [range, kept] : cases) {
        SCOPED_TRACE(range.name);
        const Decimal marker = kept ? 1000000 : 0;
        // The expected debit below 120 comes from the lines alone, which the planted row does not
        // touch. For January it is 7 + 3 + 90 = 100, so both readers must give 1000100; from 2
        // January it is 93, without the marker.
        const Decimal lines =
            SelectValue("SELECT COALESCE(SUM(TUTAR), 0) FROM TAVFIS WHERE HES_KOD LIKE '120-%' AND BA = '1' AND "
                        "TARIH BETWEEN :ilk AND :son",
                        {{"ilk", range.first}, {"son", range.last}})
                .AsDecimal();
        const TurnoverQuery query{.lines = {.from = range.first, .to = range.last}};
        EXPECT_EQ(TurnoverOf(RolledUp(ReadDatedTurnovers(query)), "120").amount.debit, lines + marker);
        EXPECT_EQ(AccountSums({.from = range.first, .to = range.last}).Below("120").debit, lines + marker);
    }
}

} // namespace
} // namespace tavelmor
