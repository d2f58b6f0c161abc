/*
 * Checks the debit and credit sums of accounts as read in several ways: from the month columns of
 * a balance row, from voucher lines, from kept monthly balances and from temporary reflection
 * lines. A test posts its vouchers first and then compares the readers with figures added by hand
 * or with a plain statement over the lines. The chart holds codes that begin alike, so a reader
 * that matches codes loosely gives itself away. The later tests cover sums between two dates,
 * where whole months come from the kept balances and single days are added or taken away.
 */
#include "core/db/snapshot_reader.h"
#include "core/db/sql.h"
#include "core/lib/accounting_settings.h"
#include "core/session/session.h"
#include "ledger/accounts/balance_columns.h"
#include "ledger/accounts/balance_reader.h"
#include "ledger/accounts/month_split.h"
#include "ledger/accounts/reflection.h"
#include "ledger/trialbalances/turnover.h"
#include "support/company_fixture.h"
#include "support/printers.h"

namespace tavelmor {
namespace {

struct Line {
    QString account;
    QString date;
    Decimal amount; ///< Negative for a credit.
    // The voucher's type: the tests post A for openings and K for closings.
    QString type = "M";
    // 0 is the head office, 1 the added branch, and -1 marks a line of no particular branch.
    int branch = 0;
    QString text;
    QString project;
    /// The voucher's month, "2025-01", when the line is dated outside it.
    QString voucherMonth = {};
};

class Balances : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        Books().AddBranch(testCompany, {1, "İzmir"});
        // 120-1 and 120-10, like 120 and 1200, differ only after a common start, so matching by
        // the bare beginning of a code would add the wrong lines. 622-1, 741-1 and 741-2 stand
        // without a main account.
        Sql(R"(INSERT INTO TBLMUPLAN (HESAP_KODU, AGM) VALUES
               ('120', 'A'), ('120-1', 'G'), ('120-1-1', 'M'), ('120-1-2', 'M'), ('120-10', 'G'), ('120-10-1', 'M'),
               ('1200', 'A'), ('1200-1', 'M'), ('622-1', 'M'), ('740', 'A'), ('740-1', 'G'), ('740-1-1', 'M'),
               ('740-2', 'G'), ('740-2-1', 'M'), ('741-1', 'M'), ('741-2', 'M'))");
    }

    /// A voucher for each line. The company amount is a tenth of the amount, and the quantity 1.
    void Post(const QList<Line>& lines)
    {
        for (const Line& line : lines) {
            const QDate date = QDate::fromString(line.date, Qt::ISODate);
            // A line can be booked in another month than its date: voucherMonth 2025-01 with the
            // date 2025-02-03 goes into January's books and keeps February as its day.
            const QDate voucher =
                line.voucherMonth.isEmpty() ? date : QDate::fromString(line.voucherMonth + "-01", Qt::ISODate);
            const Params month{{"YIL_KODU", voucher.year()}, {"AY_KODU", voucher.month()}, {"SUBE_KODU", line.branch}};
            // Numbers run on from 101 through all calls in a test, so a test can name a voucher by
            // its place.
            const QString number = QString::number(++lastNumber_);
            InsertRow("TBLTAVMAS", month + Params{{"MAS_FISNO", number}, {"FISTIP", line.type}});
            // The sign chooses the side and the stored amounts are positive: -30 becomes BA 2 with
            // TUTAR 30 and FIRMADOVTUT 3.
            InsertRow("TBLTAVFIS", month + Params{{"FISNO", number},
                                                  {"HES_KOD", line.account},
                                                  {"TARIH", date},
                                                  {"BA", line.amount < 0 ? "2" : "1"},
                                                  {"TUTAR", line.amount.Abs()},
                                                  {"FIRMADOVTUT", line.amount.Abs() / 10},
                                                  {"MIKTAR", 1},
                                                  {"ACIKLAMA", line.text},
                                                  {"PROJE_KODU", line.project}});
        }
    }

    static DbRow Row(const QString& account)
    {
        return SelectRow("SELECT * FROM MUPLANSUBEMIZANTOPLAM WHERE HESAP_KODU = :kod AND YIL_KODU = 2025",
                         {{"kod", account}});
    }

    static QString Text(const AccountTotals& totals)
    {
        return totals.debit.ToString() + "/" + totals.credit.ToString();
    }

    /// The temporary lines of a reflection over March.
    static QString Reflected()
    {
        // Must live until the lines are read: the temporary lines are tied to it, and the table is
        // empty again once it is gone.
        const TemporaryVouchers temporary;
        GelirTablosuYansitmaHesapla(2025, 3, 3, 0, {});
        // B marks a debit and A a credit, so 741-1 B1000 is 1000 debited to 741-1.
        QStringList lines;
        for (const DbRow& row : Select("SELECT HES_KOD, BA, TUTAR FROM TEMPTAVFIS ORDER BY SIRA"))
            lines << row[0].AsString() + (row[1].AsString() == "1" ? " B" : " A") + row[2].AsDecimal().ToString();
        return lines.join(", ");
    }

    BalanceReader reader;

private:
    int lastNumber_ = 100;
};

TEST_F(Balances, ColumnsAndLinesAgreeAndOneStatementServesAllAccounts)
{
    Post({{"120-1-1", "2025-03-05", 100}, {"120-10-1", "2025-03-06", -30}, {"1200-1", "2025-03-07", 7}});
    // The rows are read before the statements are counted. 120 gathers 100 from 120-1-1 and 30
    // from 120-10-1, but not the 7 of 1200-1.
    const std::pair<DbRow, const char*> cases[] = {
        {Row("120"), "100/30"}, {Row("120-1"), "100/0"}, {Row("120-10-1"), "0/30"}, {Row("1200"), "7/0"}};

    const qint64 before = StatementCount();
    for (const auto& [row, expected] : cases) {
        const AccountTotals columns = reader.HesapAyBakiyesi(2025, 3, row);
        EXPECT_EQ(Text(columns), expected);
        EXPECT_EQ(reader.HesapAyBakiyesi(2025, 3, row, {.monthsFromVouchers = true}), columns);
    }
    // The columns need no statement, as the row already holds them, and the first reading from the
    // lines serves the other three accounts.
    EXPECT_EQ(StatementCount() - before, 1);
    // Taking 120-1 out of 120 leaves only the credit of 120-10-1.
    EXPECT_EQ(Text(reader.HesapAyBakiyesi(2025, 3, Row("120"), {}, OpeningPart::No, Row("120-1"))), "0/30");
    EXPECT_EQ(Text(reader.HesapAyBakiyesi(2025, 13, Row("120"))), "0/0");
}

TEST_F(Balances, MonthsAreSummedFromTheKeptBalancesAsFromTheLines)
{
    Post({{"120-1-1", "2025-03-05", 100},
          {"120-1", "2025-03-06", -30},
          {"120-10-1", "2025-04-06", -8},
          {"1200-1", "2025-03-07", 7, "M", 1},
          {"622-1", "2025-02-07", 5},
          {"741-1", "2025-03-01", 3},
          {"741-2", "2025-03-02", -3},
          {"740-1-1", "2024-03-01", 50}});
    // Reads one filter from the kept balances and from the lines and compares them account by
    // account, for codes without a line or without an account as well. The filter is a copy, so
    // the added date reaches only the second reading, and it lies before the posted lines and so
    // drops none.
    const auto same = [](LineFilter filter) {
        const AccountSums kept(filter);
        filter.from = {2000, 1, 1}; // which only the lines can answer
        const AccountSums lines(filter);
        QStringList keptCodes = kept.ByAccount().keys(), lineCodes = lines.ByAccount().keys();
        keptCodes.sort(), lineCodes.sort();
        EXPECT_EQ(keptCodes.join(" "), lineCodes.join(" "));
        for (const QString code :
             {"120", "120-1", "120-1-1", "120-10", "1200", "622", "622-1", "741", "741-1", "740"}) {
            EXPECT_EQ(Text(kept.Own(code)), Text(lines.Own(code))) << qPrintable(code);
            EXPECT_EQ(Text(kept.Below(code)), Text(lines.Below(code))) << qPrintable(code);
        }
        return Text(kept.OwnAndBelow("120"));
    };
    // 100 against 30 in March and 8 in April.
    EXPECT_EQ(same({.months = {{2025, 1, 4}}}), "100/38");
    // The branch's only line is that of 1200-1, which is not below 120.
    EXPECT_EQ(same({.months = {{2025, 3, 3}}, .branchCondition = "SUBE_KODU = 1"}), "0/0");
    // Leaving out 120-1 drops its own 30 and keeps the 100 of 120-1-1 below it; April is outside
    // the months.
    EXPECT_EQ(same({.months = {{2024, 3, 12}, {2025, 1, 3}}, .leftOutAccounts = {"120-1"}}), "100/0");
}

TEST_F(Balances, TheMonthsTurnoversOfAChartThatLacksALevelAreEachAccountsOwnLines)
{
    // 622 and 741 have no main account in the chart, and 760-1-1 no group between it and 760.
    Sql("INSERT INTO TBLMUPLAN (HESAP_KODU, AGM) VALUES ('760', 'A'), ('760-1-1', 'M')");
    Post({{"120-1-1", "2025-03-05", 100},
          {"120-1", "2025-03-06", -30},
          {"622-1", "2025-03-07", 5},
          {"741-1", "2025-03-01", 3},
          {"760-1-1", "2025-03-02", -8},
          {"760", "2025-03-03", 2}});
    // An account may come in several slices, which are added, and those without an amount are
    // passed over.
    const auto listed = [](const Turnovers& turnovers) {
        QStringList texts;
        for (const auto& [code, slices] : turnovers) {
            const Turnover turnover = Sum(slices);
            if (!turnover.amount.IsZero())
                texts << code + ' ' + turnover.amount.debit.ToString() + '/' + turnover.amount.credit.ToString();
        }
        return texts.join(", ");
    };
    const JournalFilter march{.months = {{2025, 3, 3}}};
    // The 30 booked on the group 120-1 and the 2 on the main account 760 stay with them and are
    // not added to what lies below or above.
    const QString own = "120-1 0/30, 120-1-1 100/0, 622-1 5/0, 741-1 3/0, 760 2/0, 760-1-1 0/8";
    EXPECT_EQ(listed(ReadTurnovers({.lines = march})), own);
    EXPECT_EQ(listed(ReadMonthTurnovers(march, false)), own);
    // Rolling up reaches 760 past the missing group: its own 2 in debit and the 8 in credit of
    // 760-1-1.
    const Sides rolled = TurnoverOf(RolledUp(ReadMonthTurnovers(march, false)), "760").amount;
    EXPECT_EQ(rolled.debit, 2);
    EXPECT_EQ(rolled.credit, 8);
}

TEST_F(Balances, OptionsChooseTheLines)
{
    Post({{"120-1-1", "2024-03-12", 1000},
          {"120-1-1", "2025-02-10", 200},
          {"120-1-1", "2025-03-09", 40},
          {"120-1-1", "2025-03-10", 10, "M", 0, "", "P1"},
          {"120-1-2", "2025-03-20", -5, "M", 1}});
    // YANFIS marks a line as one of a reflection, which withoutReflection leaves out; only the
    // credit line gets it.
    Sql("UPDATE TBLTAVFIS SET HESAPISMI = 'YANFIS' WHERE BA = '2'");
    const BalanceOptions range{.dateRange = true, .start = {2025, 3, 10}, .end = {2025, 3, 20}};
    // Each case starts from a fresh copy of the range and changes one option, so cases do not
    // affect one another.
    const auto sums = [&](const std::function<void(BalanceOptions&)>& change, OpeningPart opening = OpeningPart::No) {
        BalanceOptions options = range;
        change(options);
        return Text(reader.HesapAyBakiyesi(2025, 3, Row("120"), options, opening));
    };
    const auto asItIs = [](BalanceOptions&) {};

    // Both end days count: 10 is dated on the first and 5 on the last.
    EXPECT_EQ(sums(asItIs), "10/5");
    // 1000, 200 and 40: everything before the tenth, last year included.
    EXPECT_EQ(sums(asItIs, OpeningPart::BeforeStartDate), "1240/0");
    // EarlierMonths stays within the year and stops before March, so only February's 200 is left.
    EXPECT_EQ(sums(asItIs, OpeningPart::EarlierMonths), "200/0");
    EXPECT_EQ(Text(reader.HesapAyBakiyesi(2025, 1, Row("120"), range, OpeningPart::EarlierMonths)), "0/0");
    // Year 0 gives zeros instead of a failure, in either way of reading.
    EXPECT_EQ(Text(reader.HesapAyBakiyesi(0, 3, Row("120"), {.monthsFromVouchers = true})), "0/0");
    EXPECT_EQ(Text(reader.HesapAyBakiyesi(0, 3, Row("120"), range, OpeningPart::EarlierMonths)), "0/0");
    EXPECT_EQ(sums([](auto& o) { o.companyCurrency = true; }), "1/0.5");
    EXPECT_EQ(sums([](auto& o) { o.leftOutAccounts = {"", "120-1-1"}; }), "0/5");
    EXPECT_EQ(sums([](auto& o) { o.withoutReflection = true; }), "10/0");
    // The credit line has no project and falls outside the project range.
    EXPECT_EQ(sums([](auto& o) { o.ranges.projectFrom = "P1"; }), "10/0");
    // The same days are read a year earlier, where 12 March 2024 has 1000.
    EXPECT_EQ(sums([](auto& o) { o.otherCompany = testCompany; }), "1000/0");
    EXPECT_EQ(sums([](auto& o) { o.allBranches = true, o.branchCondition = "SUBE_KODU = 1"; }), "0/5");
    EXPECT_ANY_THROW(sums([](auto& o) { o.end = {}; }));
    // With the flag set the session reads its own branch, so the 5 of branch 1 returns only with
    // allBranches.
    Session().SubeliTavelmor = true;
    EXPECT_EQ(sums(asItIs), "10/0");
    EXPECT_EQ(sums([](auto& o) { o.allBranches = true; }), "10/5");
}

TEST_F(Balances, AFiscalYearAcrossNewYearReadsEachStretchFromItsOwnYear)
{
    // July 2024 to March 2025 holds 200 and 30; the first and last lines lie outside the fiscal
    // year.
    Post({{"120-1-1", "2024-02-01", 1000},
          {"120-1-1", "2024-07-01", 200, "A"},
          {"120-1-1", "2025-03-01", 30},
          {"120-1-1", "2025-08-01", 4000, "A"}});
    EXPECT_EQ(Text(reader.HesapAyAraligiBakiyesi(7, 2024, 3, Row("120"), {.monthsFromVouchers = true})), "230/0");
    // This call takes the year of the last month, 2025, where the one above takes that of the
    // first. Its sums are in company currency, a tenth of 230.
    EXPECT_EQ(Text(reader.HesapKumulatifFirmaDovizToplami(7, 2025, 3, "120-1-1", {})), "23/0");

    BranchTotalOptions options{.cumulative = true, .firstMonth = 7, .year = 2025, .month = 3, .crossesYear = true};
    EXPECT_EQ(Text(reader.SubeToplamBakiyeSQL("120", options)), "230/0");
    // The July voucher is of type A, so its 200 goes and 30 stays.
    options.withoutOpening = true;
    EXPECT_EQ(Text(reader.SubeToplamBakiyeSQL("120", options)), "30/0");

    // Builds the columns of one year's stretch. The union of both years is then summed into a
    // single row, which the reader takes like an ordinary one.
    const auto part = [](int year) {
        return QString("SELECT %1 FROM MUPLANSUBETOPLAM WHERE HESAP_KODU = '120' AND YIL_KODU = %2")
            .arg(AyKolonlariOlustur(7, 3, true, year == 2024))
            .arg(year);
    };
    const DbRow fiscal =
        SelectRow(AyToplamSelectOlustur("(" + part(2024) + " UNION ALL " + part(2025) + ")") + AyToplamGroupBy());
    EXPECT_EQ(Text(reader.HesapAyAraligiBakiyesi(7, 2024, 3, fiscal)), "230/0");

    reader.HesapAyAraligiBakiyesi(0, 2025, 3, fiscal);
    EXPECT_TRUE(messages.Told(1715));
}

TEST_F(Balances, VouchersOfOneTypeOrNumber)
{
    Post({{"120-1-1", "2025-03-01", 100, "A"},
          {"120-1-1", "2025-03-20", 20, "A"},
          {"120-1-1", "2025-03-20", 500, "A", 1},
          {"120-1-1", "2025-02-28", -7, "K"},
          {"120-1-1", "2025-03-31", -60, "K"},
          {"120-1-2", "2025-03-31", 3}});
    const BalanceOptions fromMidMarch{.dateRange = true, .start = {2025, 3, 15}, .end = {2025, 5, 20}};

    EXPECT_EQ(Text(reader.HesapDonemBakiyesi(2025, 3, "120", {})), "120/0");
    // The 500 of branch 1 joins only with all branches. Asked for a detail account, as in the next
    // line, the function gives zero.
    EXPECT_EQ(Text(reader.HesapDonemBakiyesi(2025, 3, "120", {.allBranches = true})), "620/0");
    EXPECT_EQ(Text(reader.HesapDonemBakiyesi(2025, 3, "120-1-1", {})), "0/0");
    // The sum is in company currency, a tenth of 20: the range starts on the 15th and so leaves
    // out the opening of 1 March.
    EXPECT_EQ(Text(reader.HesapAcilisFisiToplami(2025, 3, "120-1-1", fromMidMarch)), "2/0");
    EXPECT_EQ(reader.HesapKapanisFisiToplami(2025, 3, "120-1-1", {}), -6);
    // With true only March's closing of 60 counts; with false February's 7 is added.
    EXPECT_EQ(reader.HesapTarihAraligiToplami(2025, 3, true, "120", 2, {}), -60);
    EXPECT_EQ(reader.HesapTarihAraligiToplami(2025, 3, false, "120", 2, {}), -67);
    {
        // A statement's own reflection numbers its voucher apart from the books: its first number may be that of
        // March's closing voucher, 105, whose lines it is not.
        const TemporaryVouchers temporary;
        InsertRow("TEMPTAVFIS", {{"YIL_KODU", 2025},
                                 {"AY_KODU", 3},
                                 {"FISNO", "105"},
                                 {"SIRA", 1},
                                 {"SUBE_KODU", 0},
                                 {"HES_KOD", "120-1-1"},
                                 {"TARIH", QDate(2025, 3, 31)},
                                 {"BA", "1"},
                                 {"TUTAR", 40},
                                 {"FIRMADOVTUT", 4},
                                 {"MIKTAR", 0}});
        // The temporary line's 40 must not turn -60 into -20.
        EXPECT_EQ(reader.HesapTarihAraligiToplami(2025, 3, true, "120", 2, {.withTemporary = true}), -60);
    }
    EXPECT_EQ(Text(reader.FisHesapBakiyesi(2025, 3, "102", "120", true, {})), "20/0");
    // The last voucher of March is 106 with its 3; April has none and gives zero.
    EXPECT_EQ(Text(reader.HesapSonFisBakiyesi(2025, 3, {}, "120", {})), "3/0");
    EXPECT_EQ(Text(reader.HesapSonFisBakiyesi(2025, 4, {}, "120", {})), "0/0");
}

TEST_F(Balances, DoubleBalancesKeepBothSides)
{
    Post({{"120-1-1", "2025-03-01", 80, "A"},
          {"120-1-1", "2025-03-02", -30},
          {"120-1-1", "2025-03-03", -20, "M", 1},
          {"120-10-1", "2025-03-04", 9}});
    BranchTotalOptions options{.year = 2025, .month = 3, .allBranches = true, .branchCondition = "SUBE_KODU IN (0, 1)"};
    // The branches are netted together: 80 less 30 less 20.
    EXPECT_EQ(Text(reader.SubeToplamBakiyeSQL("120-1", options)), "30/0");
    options.perBranch = true;
    // Branch 0 stands at 50 in debit and branch 1 at 20 in credit, so both sides show.
    EXPECT_EQ(Text(reader.SubeToplamBakiyeSQL("120-1", options)), "50/20");
    // The opening's 80 is taken from the 50 in debit; the 30 it goes beyond that passes to credit
    // beside the 20.
    options.withoutOpening = true;
    EXPECT_EQ(Text(reader.SubeToplamBakiyeSQL("120-1", options)), "0/50");
}

TEST_F(Balances, TheBranchsTotalsLeaveOutItsOpeningVoucherOfNoParticularBranch)
{
    // The branch's balances count the lines of no particular branch under it, and so must what is taken out of them.
    Post({{"120-1-1", "2025-01-02", 1000, "A", -1}, {"120-1-1", "2025-02-02", 300, "M", 0}});
    BranchTotalOptions options{.cumulative = true, .year = 2025, .month = 2};
    EXPECT_EQ(Text(reader.SubeToplamBakiyeSQL("120", options)), "1300/0");
    options.withoutOpening = true;
    EXPECT_EQ(Text(reader.SubeToplamBakiyeSQL("120", options)), "300/0");
}

TEST_F(Balances, AFiscalYearFromJulyOfTwoBranchesByMonthRangeTypeVoucherAndBranch)
{
    Sql(R"(INSERT INTO TBLMUPLAN (HESAP_KODU, AGM) VALUES
           ('102', 'A'), ('102-1', 'G'), ('102-1-1', 'M'), ('102-1-2', 'M'), ('1020-1', 'M'), ('120-2', 'M'))");
    Post({{"102-1-1", "2025-07-01", 1000, "A"},   // 101
          {"120-1-1", "2025-07-01", 400, "A"},    // 102
          {"102-1-1", "2025-07-15", -200},        // 103
          {"120-1-1", "2025-08-10", 300, "M", 1}, // 104
          {"1020-1", "2025-08-11", 7},            // 105
          {"102-1-2", "2025-09-05", 50},          // 106
          {"120-1-1", "2025-10-05", 999},         // 107, deleted below
          {"120-2", "2025-12-20", -80},           // 108
          {"102-1-1", "2026-01-10", 70, "M", 1},  // 109
          {"120-1-1", "2026-01-20", -400, "M", 1},
          {"120-1-1", "2026-02-14", -150},
          {"102-1-1", "2026-06-30", -500, "K"}}); // 112
    // Deleting voucher 107 must take its 999 out of the kept balances as well, since October is
    // expected empty in both readings.
    Sql("DELETE FROM TBLTAVFIS WHERE FISNO = '107'; DELETE FROM TBLTAVMAS WHERE MAS_FISNO = '107'");
    const auto row = [](const QString& account, int year) {
        return SelectRow("SELECT * FROM MUPLANSUBEMIZANTOPLAM WHERE HESAP_KODU = :kod AND YIL_KODU = :yil",
                         {{"kod", account}, {"yil", year}});
    };
    const BalanceOptions fromVouchers{.monthsFromVouchers = true};
    const BalanceOptions winter{.dateRange = true, .start = {2025, 12, 1}, .end = {2026, 2, 28}};

    // By month, in the kept columns and from the lines; November and October (its one voucher deleted) are empty.
    const std::tuple<const char*, int, int, const char*> months[] = {
        {"102", 2025, 7, "1000/200"}, {"102", 2025, 8, "0/0"},     {"102-1", 2025, 9, "50/0"},
        {"102-1-1", 2025, 9, "0/0"},  {"120", 2025, 10, "0/0"},    {"120", 2025, 11, "0/0"},
        {"120", 2025, 12, "0/80"},    {"120-1", 2026, 1, "0/400"}, {"102", 2026, 6, "0/500"}};
    for (const auto& [account, year, month, expected] : months) {
        EXPECT_EQ(Text(reader.HesapAyBakiyesi(year, month, row(account, year))), expected) << account << month;
        EXPECT_EQ(Text(reader.HesapAyBakiyesi(year, month, row(account, year), fromVouchers)), expected)
            << account << month;
    }

    // July to September, and July to February across New Year, whose second stretch is of 2026.
    EXPECT_EQ(Text(reader.HesapAyAraligiBakiyesi(7, 2025, 9, row("102", 2025))), "1050/200");
    // Debit is 1000, 50 and January's 70. The row is of 2025, yet the second stretch is read for
    // 2026.
    EXPECT_EQ(Text(reader.HesapAyAraligiBakiyesi(7, 2025, 2, row("102", 2025), fromVouchers)), "1120/200");
    // 400 and 300 against 80, 400 and 150.
    EXPECT_EQ(Text(reader.HesapAyAraligiBakiyesi(7, 2025, 2, row("120", 2025), fromVouchers)), "700/630");
    EXPECT_EQ(Text(reader.HesapAyBakiyesi(2026, 2, row("120", 2026), winter)), "0/630");
    EXPECT_EQ(Text(reader.HesapAyBakiyesi(2026, 2, row("102", 2026), winter)), "70/0");
    EXPECT_EQ(Text(reader.HesapAyBakiyesi(2026, 2, row("102", 2026), winter, OpeningPart::BeforeStartDate)),
              "1050/200");

    // By voucher type and for one voucher.
    EXPECT_EQ(Text(reader.HesapDonemBakiyesi(2025, 7, "102", {})), "1000/0");
    EXPECT_EQ(Text(reader.HesapAcilisFisiToplami(2025, 7, "102-1-1", {})), "100/0");
    EXPECT_EQ(reader.HesapKapanisFisiToplami(2026, 6, "102-1-1", {}), -50);
    EXPECT_EQ(reader.HesapTarihAraligiToplami(2026, 6, false, "102", 2, {}), -500);
    EXPECT_EQ(Text(reader.FisHesapBakiyesi(2025, 7, "103", "102", true, {})), "0/200");
    EXPECT_EQ(Text(reader.FisHesapBakiyesi(2025, 7, "103", "102-1-1", false, {})), "0/200");
    // The flag decides whether accounts below are counted: 102 itself has no line, so it gives
    // zero without it.
    EXPECT_EQ(Text(reader.FisHesapBakiyesi(2025, 7, "103", "102", false, {})), "0/0");

    // Each branch keeping its own books reads its own and no branch's lines; the head office reads all.
    Session().SubeliTavelmor = true;
    // A new reader starts after the flag is set, so nothing read by the first under the old
    // setting is reused.
    BalanceReader own;
    EXPECT_EQ(Text(own.HesapAyAraligiBakiyesi(7, 2025, 2, row("102", 2025), fromVouchers)), "1050/200");
    EXPECT_EQ(Text(own.HesapAyAraligiBakiyesi(7, 2025, 2, row("120", 2025), fromVouchers)), "400/230");
    BalanceOptions all = fromVouchers;
    all.allBranches = true;
    EXPECT_EQ(Text(own.HesapAyAraligiBakiyesi(7, 2025, 2, row("120", 2025), all)), "700/630");

    // The trial balance's branch totals of the fiscal year up to February, each branch on its own side or summed.
    BranchTotalOptions branches{.cumulative = true,
                                .firstMonth = 7,
                                .year = 2026,
                                .month = 2,
                                .crossesYear = true,
                                .allBranches = true,
                                .branchCondition = "SUBE_KODU IN (0, 1)"};
    // Accounts under 120 are netted apart: 120-1-1 has 400 and 300 against 400 and 150, which
    // leaves 150 in debit, and 120-2 has 80 in credit.
    EXPECT_EQ(Text(own.SubeToplamBakiyeSQL("120", branches)), "150/80");
    branches.perBranch = true;
    // Now 120-1-1 splits too: 250 in debit at branch 0, and 100 in credit at branch 1, which joins
    // the 80.
    EXPECT_EQ(Text(own.SubeToplamBakiyeSQL("120", branches)), "250/180");
    branches.withoutOpening = true;
    // The opening's 400 is taken from the 250 in debit, and the 150 left over is added to the 180
    // in credit.
    EXPECT_EQ(Text(own.SubeToplamBakiyeSQL("120", branches)), "0/330");
    // 102 stands at 850 in branch 0 and 70 in branch 1, together 920 in debit. The opening's 1000
    // comes off that sum and not off branch 0 alone, so a single 80 in credit remains instead of
    // 150 against 70.
    EXPECT_EQ(Text(own.SubeToplamBakiyeSQL("102", branches)), "0/80");
}

TEST_F(Balances, ReflectionGoesOnThroughReflectedAccountsAndStaysPrivate)
{
    Post({{"740-1-1", "2025-03-05", 1000}, {"740-2-1", "2025-03-05", 50}, {"741-1", "2025-01-05", 1}});
    Sql(R"(INSERT INTO YANS700 VALUES ('740-1-1', '741-1', '1'), ('740-2-1', '741-1', '0');
           INSERT INTO YANS701 VALUES ('741-1', '622-1', '1'))");
    // The 0 beside 740-2-1 leaves its 50 unreflected, and 741-1's own January line is outside
    // March. Only the 1000 moves on, from 741-1 to 622-1.
    EXPECT_EQ(Reflected(), "740-1-1 A1000, 741-1 B1000, 741-1 A1000, 622-1 B1000");
    {
        const TemporaryVouchers temporary;
        GelirTablosuYansitmaHesapla(2025, 3, 3, 0, {});
        // The reader counts the temporary credit of 1000 against the booked 1000 and 50, while the
        // statement run through Sql below finds the table empty.
        EXPECT_EQ(Text(reader.HesapAyBakiyesi(2025, 3, Row("740"), {.monthsFromVouchers = true})), "1050/1000");
        EXPECT_EQ(Sql("SELECT COUNT(*) FROM TEMPTAVFIS"), "0");
    }
    EXPECT_FALSE(Exists("SELECT 1 FROM TEMPTAVFIS"));
}

TEST_F(Balances, EachLevelGathersOnItsOwnReflectionAccount)
{
    Post({{"740-1-1", "2025-03-05", 1000}, {"740-2-1", "2025-03-05", 50}});
    Sql(R"(INSERT INTO PRGOZELPRM (SIRKET_KODU, GRUPKOD, ANAHTAR) VALUES ('DENEME', 'TAVELMOR', 'YANSITMAKUMULE');
           INSERT INTO YANS700 VALUES ('740', '741-1', '1'), ('740-1-1', '622-1', '1'), ('740-2', '741-2', '1'),
                                      ('740-2-1', '622-1', '1'))");
    // The switch is written before this login, which takes it up.
    LoginAs();
    // The entry of the main account 740 wins over those below it, so 1000 and 50 gather on 741-1
    // and 622-1 gets nothing.
    EXPECT_EQ(Reflected(), "740-1-1 A1000, 740-2-1 A50, 741-1 B1050");
    Sql("DELETE FROM YANS700 WHERE TAVELMOR_KODU = '740'");
    // Without it 740-2 gathers its detail account on 741-2, and 740-1-1, whose group has no entry,
    // uses its own.
    EXPECT_EQ(Reflected(), "740-1-1 A1000, 622-1 B1000, 740-2-1 A50, 741-2 B50");
    // A group gathers only what lies below it, not an account whose code merely begins with its own.
    Sql("INSERT INTO TBLMUPLAN (HESAP_KODU, AGM) VALUES ('740-10', 'G'), ('740-10-1', 'M')");
    Post({{"740-10-1", "2025-03-06", 20}});
    Sql(R"(UPDATE YANS700 SET YANSITMA_KODU = '741-1' WHERE TAVELMOR_KODU = '740-1-1';
           INSERT INTO YANS700 VALUES ('740-1', '741-2', '1'), ('740-10-1', '622-1', '1'))");
    // 740-1 now gathers 740-1-1 and passes over that account's own entry, while 740-10-1 keeps to
    // 622-1 with its 20.
    EXPECT_EQ(Reflected(), "740-1-1 A1000, 741-2 B1000, 740-10-1 A20, 622-1 B20, 740-2-1 A50, 741-2 B50");
}

TEST_F(Balances, InflationAccountingKeepsAdjustmentLinesApart)
{
    Post({{"740-1-1", "2025-03-05", 1000},
          {"740-1-1", "2025-03-31", 30, "M", 0, "ENFLASYONA GÖRE DÜZELTME"},
          {"740-1-1", "2025-03-31", -4, "M", 0, "ENFLASYONA GÖRE DÜZELTME VADE FARKI"}});
    Sql("INSERT INTO YANS700 VALUES ('740-1-1', '741-1', '1')");
    // Without the setting the adjustments are netted with the rest: 1000 and 30 less 4.
    EXPECT_EQ(Reflected(), "740-1-1 A1026, 741-1 B1026");
    Session().DovizliTavelmorVar = u'E';
    ReloadTavSettings();
    // The ordinary 1000, the credit of 4 and the debit of 30 are reflected each by itself, with
    // the side turned round.
    EXPECT_EQ(Reflected(), "740-1-1 A1000, 740-1-1 B4, 740-1-1 A30, 741-1 B1000, 741-1 A4, 741-1 B30");
}

// Sums between two dates: the whole months from the kept balances, the rest from the lines, against the lines alone.

struct Range {
    const char* name;
    QDate first;
    QDate last;
};

/// Each kind of range, over a fixture of lines on both sides of New Year, some dated outside their voucher's month.
const Range kRanges[] = {
    {"cut on both sides", {2024, 12, 15}, {2025, 2, 10}},
    {"most of the months at both ends", {2024, 12, 10}, {2025, 2, 20}},
    {"cut at the start", {2025, 1, 20}, {2025, 3, 31}},
    {"cut at the end", {2024, 11, 1}, {2025, 1, 9}},
    {"whole months only", {2024, 12, 1}, {2025, 2, 28}},
    {"one whole month", {2025, 2, 1}, {2025, 2, 28}},
    {"most of one month", {2025, 1, 5}, {2025, 1, 20}},
    {"a few days", {2025, 1, 10}, {2025, 1, 20}},
    {"two years and more", {2023, 6, 10}, {2025, 12, 31}},
    {"a year", {2025, 1, 1}, {2025, 12, 31}},
    {"a year from the middle of its first month", {2025, 1, 15}, {2025, 12, 31}},
    {"a year cut short at its end", {2025, 1, 1}, {2025, 12, 20}},
    {"over New Year from the middle of a month", {2024, 12, 16}, {2025, 1, 31}},
};

// Compares date ranges over lines that fall on month ends, range ends and New Year, several of
// them booked in another month than their date. LinesBetween and TurnoversBetween give the
// expected sums from the dates alone, and the two Listed functions bring the readers' answers into
// the same form.
class DatedSums : public Balances {
protected:
    void SetUp() override
    {
        Balances::SetUp();
        Sql("INSERT INTO TBLMUPLAN (HESAP_KODU, AGM) VALUES ('622', 'A'), ('741', 'A')");
        // A kept month holds what was booked in it, whatever its date. The line of 3 February
        // booked in January must be taken out of a kept January and added to a range over
        // February, and the line of 31 December booked in January tests the same across New Year.
        Post({{"120-1-1", "2024-11-30", 1000},
              {"120-1-1", "2024-12-14", 200},
              {"120-1-2", "2024-12-15", 30, "M", 1},
              {"741-1", "2024-12-31", -5, "M", 0, "", "", "2025-01"},
              {"120-1-1", "2025-01-01", 7, "A"},
              {"741-1", "2025-01-09", -40},
              {"120-1", "2025-01-10", 3},
              {"622-1", "2025-01-31", -11, "M", 1},
              {"622-1", "2025-02-03", -600, "M", 0, "", "", "2025-01"},
              {"120-1-2", "2025-01-25", 90, "M", 0, "", "", "2025-02"},
              {"120-1-2", "2025-02-10", 8, "M", 1},
              // Taken away where the range keeps December and reads early February: the same account, side and
              // branch as the line above, which it adds.
              {"120-1-2", "2024-12-03", 6, "M", 1},
              {"120-1-2", "2025-02-11", 4},
              {"741-1", "2025-03-01", -70, "M", 0, "", "", "2025-02"},
              {"741-1", "2025-03-31", -9},
              {"622-1", "2025-12-31", -1},
              {"622-1", "2023-06-09", -2},
              {"622-1", "2022-12-31", -13, "M", 0, "", "", "2023-07"},
              // Across the year's ends, either way.
              {"120-1-1", "2025-01-02", 17, "M", 1, "", "", "2024-12"},
              {"622-1", "2026-01-01", -23, "M", 0, "", "", "2025-12"},
              {"741-1", "2025-12-31", -19, "M", 0, "", "", "2026-01"},
              {"120-1-2", "2025-12-25", 29, "M", 0, "", "", "2025-11"}});
    }

    /// Every account's own lines in the range, by a plain statement: "120-1 3/0, 741-1 0/45".
    static QString LinesBetween(const Range& range, const QString& branches = "1 = 1")
    {
        // TARIH alone decides, and the month of the voucher plays no part. The branches text goes
        // into the statement as it is, so it can also hold a condition on the account.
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

    /// The same for the turnovers of the trial balance: "120-1 3/0 1/0 unit 0 branch 0".
    static QString TurnoversBetween(const Range& range, bool byBranch)
    {
        // A constant 0 keeps the second grouping column in place, so one statement serves both
        // cases.
        const QString branch = byBranch ? "SUBE_KODU" : "0";
        QStringList sums;
        for (const DbRow& row : Select("SELECT HES_KOD, " + branch +
                                           ", SUM(CASE BA WHEN '1' THEN TUTAR ELSE 0 END), "
                                           "SUM(CASE BA WHEN '2' THEN TUTAR ELSE 0 END), "
                                           "SUM(CASE BA WHEN '1' THEN MIKTAR ELSE 0 END), "
                                           "SUM(CASE BA WHEN '2' THEN MIKTAR ELSE 0 END) FROM TAVFIS "
                                           "WHERE TARIH BETWEEN :ilk AND :son GROUP BY 1, 2 ORDER BY 1, 2",
                                       {{"ilk", range.first}, {"son", range.last}})) {
            sums << QString("%1 %2/%3 %4/%5 unit 0 branch %6")
                        .arg(row[0].AsString(), row[2].AsDecimal().ToString(), row[3].AsDecimal().ToString(),
                             row[4].AsDecimal().ToString(), row[5].AsDecimal().ToString(), row[1].AsString());
        }
        return sums.join(", ");
    }

    static QString Listed(const AccountSums& sums)
    {
        QStringList codes = sums.ByAccount().keys();
        codes.sort();
        QStringList texts;
        for (const QString& code : codes) {
            const AccountTotals totals = sums.Own(code);
            // An account whose lines cancel out between a kept month and single days may be left
            // with zeros, for which the plain statement has no row.
            if (totals != AccountTotals())
                texts << code + ' ' + totals.debit.ToString() + '/' + totals.credit.ToString() + ' ' +
                             (totals.debitQuantity + totals.creditQuantity).ToString();
        }
        return texts.join(", ");
    }

    // Zero slices are listed here and not skipped, so a reader that leaves an emptied slice behind
    // differs from the expected text.
    static QString Listed(const Turnovers& turnovers)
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
};

TEST_F(DatedSums, ARangeKeepsTheMonthsOfWhichItHoldsMostDays)
{
    const auto split = MonthSplit::Of({2024, 12, 15}, {2025, 2, 10});
    ASSERT_TRUE(split);
    // 17 of December's 31 days are in the range, so the whole month is kept; 10 of February's 28
    // are too few, and the kept part ends with January.
    EXPECT_EQ(split->keptFirst, QDate(2024, 12, 1));
    EXPECT_EQ(split->keptLast, QDate(2025, 1, 31));
    EXPECT_EQ(split->kept, (QList<MonthStretch>{{2024, 12, 12}, {2025, 1, 1}}));

    const auto years = MonthSplit::Of({2023, 6, 16}, {2025, 12, 31});
    ASSERT_TRUE(years);
    // June has 15 of its 30 days in the range; exactly half is not enough, so the stretches begin
    // with July.
    EXPECT_EQ(years->kept, (QList<MonthStretch>{{2023, 7, 12}, {2024, 1, 12}, {2025, 1, 12}}));
    const auto leap = MonthSplit::Of({2024, 2, 1}, {2024, 2, 15});
    ASSERT_TRUE(leap);
    // 15 of the leap February's 29 days are more than half, and the month is kept to its last day;
    // 14 are not.
    EXPECT_EQ(leap->keptLast, QDate(2024, 2, 29));
    EXPECT_FALSE(MonthSplit::Of({2024, 2, 1}, {2024, 2, 14}));
    // 12 days of January and 10 of February are each less than half, so there is nothing to keep.
    EXPECT_FALSE(MonthSplit::Of({2025, 1, 20}, {2025, 2, 10}));

    // An open start needs a year to begin from, which the next call gives; there February is kept
    // for 27 of its 28 days.
    EXPECT_FALSE(MonthSplit::Of({}, {2025, 2, 28}));
    const auto before = MonthSplit::Of({}, {2025, 2, 27}, 2024);
    ASSERT_TRUE(before);
    EXPECT_EQ(before->kept, (QList<MonthStretch>{{2024, 1, 12}, {2025, 1, 2}}));
    EXPECT_FALSE(MonthSplit::Of({2025, 3, 1}, {2025, 2, 28}));
}

TEST_F(DatedSums, StatementsSumAsTheLinesDo)
{
    for (const Range& range : kRanges) {
        SCOPED_TRACE(range.name);
        const qint64 before = StatementCount();
        const QString sums = Listed(AccountSums({.from = range.first, .to = range.last}));
        // However long the range is, two statements at most may answer it.
        EXPECT_LE(StatementCount() - before, 2);
        EXPECT_EQ(sums, LinesBetween(range));
        const std::pair<LineFilter, QString> filters[] = {
            {{.from = range.first, .to = range.last}, "1 = 1"},
            {{.from = range.first, .to = range.last, .branchCondition = "SUBE_KODU = 1"}, "SUBE_KODU = 1"},
            {{.from = range.first, .to = range.last, .leftOutAccounts = {"622-1"}}, "HES_KOD <> '622-1'"},
        };
        for (const auto& [filter, condition] : filters) {
            SCOPED_TRACE(condition.toStdString());
            const QString lines = LinesBetween(range, condition);
            EXPECT_EQ(Listed(AccountSums(filter)), lines);
            // The same where the kept balances and half the days are read beside the other days, as the statements
            // read them.
            ReadOnOneSnapshot([&] { EXPECT_EQ(Listed(AccountSums::ReadBeside(filter)), lines) << "read beside"; });
        }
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
        // The pair is copied, so the dates set here do not stay in the list for the next range.
        for (auto [name, query] : queries) {
            SCOPED_TRACE(QString("%1, %2").arg(range.name, name).toStdString());
            query.lines.from = range.first;
            query.lines.to = range.last;
            const qint64 before = StatementCount();
            const QString dated = Listed(ReadDatedTurnovers(query));
            // Counted at once, before the comparison below reads the lines with statements of its
            // own.
            const qint64 statements = StatementCount() - before;
            EXPECT_EQ(dated, Listed(ReadTurnovers(query)));
            // A year of lines is not read line by line: a few statements answer it.
            EXPECT_LE(statements, 3);
            // Both readers give each sum its side and sign themselves: a plain statement holds them to the lines.
            if (name == std::string_view("all") || name == std::string_view("by branch"))
                EXPECT_EQ(dated, TurnoversBetween(range, query.byBranch));
            // The same where the kept balances and half the days are read beside the other days, as the report
            // reads them.
            ReadOnOneSnapshot([&] {
                // Two readers let the two parts be read at the same time, and the one snapshot
                // makes both see the same state of the books.
                SnapshotReader kept;
                SnapshotReader days;
                EXPECT_EQ(Listed(ReadDatedTurnovers(query, kept, days)), dated) << "read beside";
            });

            query.lines = query.lines.BroughtForward();
            EXPECT_EQ(Listed(ReadDatedTurnovers(query)), Listed(ReadTurnovers(query))) << "brought forward";
        }
    }
}

TEST_F(DatedSums, TheKeptBalancesAnswerTheMonthsOfWhichTheRangeHoldsMostDays)
{
    // A kept difference of January that no line makes shows where the reader took January from.
    Sql("INSERT INTO TBLBAKIYEFARK (HES_KOD, SUBE_KODU, YIL_KODU, AY_KODU, SATIR, BOAY_TUT, ALAY_TUT, BOAY_MIK, "
        "ALAY_MIK) VALUES ('120-1-1', 0, 2025, 1, 1, 1000000, 0, 0, 0)");
    // January is taken from the kept balances when most of its days are in the range: 16 of 31,
    // from the 5th to the 20th, are enough, while 11 or 12 are not. A range within February does
    // not touch it.
    const std::pair<Range, bool> cases[] = {{kRanges[0], true},
                                            {{"January", {2025, 1, 1}, {2025, 1, 31}}, true},
                                            {{"January but its first day", {2025, 1, 2}, {2025, 1, 31}}, true},
                                            {kRanges[6], true},
                                            {kRanges[7], false},
                                            {{"less than half of two months", {2025, 1, 20}, {2025, 2, 10}}, false},
                                            {{"February", {2025, 2, 1}, {2025, 2, 28}}, false}};
    for (const auto& [range, kept] : cases) {
        SCOPED_TRACE(range.name);
        const Decimal marker = kept ? 1000000 : 0;
        // The plain sum never sees the marker, so it is added to the expected debit only where
        // January is taken from the kept balances.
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
