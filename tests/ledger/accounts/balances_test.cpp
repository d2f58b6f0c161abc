#include "core/db/sql.h"
#include "core/lib/accounting_settings.h"
#include "core/session/session.h"
#include "ledger/accounts/balance_columns.h"
#include "ledger/accounts/balance_reader.h"
#include "ledger/accounts/reflection.h"
#include "support/company_fixture.h"
#include "support/printers.h"

namespace tavelmor {
namespace {

struct Line {
    QString account;
    QString date;
    Decimal amount; ///< Negative for a credit.
    QString type = "M";
    int branch = 0;
    QString text;
    QString project;
};

class Balances : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        Books().AddBranch(testCompany, {1, "İzmir"});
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
            const Params month{{"YIL_KODU", date.year()}, {"AY_KODU", date.month()}, {"SUBE_KODU", line.branch}};
            const QString number = QString::number(++lastNumber_);
            InsertRow("TBLTAVMAS", month + Params{{"MAS_FISNO", number}, {"FISTIP", line.type}});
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
        const TemporaryVouchers temporary;
        GelirTablosuYansitmaHesapla(2025, 3, 3, 0, {});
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
    const std::pair<DbRow, const char*> cases[] = {
        {Row("120"), "100/30"}, {Row("120-1"), "100/0"}, {Row("120-10-1"), "0/30"}, {Row("1200"), "7/0"}};

    const qint64 before = StatementCount();
    for (const auto& [row, expected] : cases) {
        const AccountTotals columns = reader.HesapAyBakiyesi(2025, 3, row);
        EXPECT_EQ(Text(columns), expected);
        EXPECT_EQ(reader.HesapAyBakiyesi(2025, 3, row, {.monthsFromVouchers = true}), columns);
    }
    EXPECT_EQ(StatementCount() - before, 1);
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
    const auto same = [](LineFilter filter) {
        const AccountSums kept(filter);
        filter.from = {2000, 1, 1}; // which only the lines can answer
        const AccountSums lines(filter);
        QStringList keptCodes = kept.ByAccount().keys(), lineCodes = lines.ByAccount().keys();
        keptCodes.sort(), lineCodes.sort();
        EXPECT_EQ(keptCodes.join(" "), lineCodes.join(" "));
        for (const QString code : {"120", "120-1", "120-1-1", "120-10", "1200", "622", "622-1", "741", "741-1", "740"}) {
            EXPECT_EQ(Text(kept.Own(code)), Text(lines.Own(code))) << qPrintable(code);
            EXPECT_EQ(Text(kept.Below(code)), Text(lines.Below(code))) << qPrintable(code);
        }
        return Text(kept.OwnAndBelow("120"));
    };
    EXPECT_EQ(same({.months = {{2025, 1, 4}}}), "100/38");
    EXPECT_EQ(same({.months = {{2025, 3, 3}}, .branchCondition = "SUBE_KODU = 1"}), "0/0");
    EXPECT_EQ(same({.months = {{2024, 3, 12}, {2025, 1, 3}}, .leftOutAccounts = {"120-1"}}), "100/0");
}

TEST_F(Balances, OptionsChooseTheLines)
{
    Post({{"120-1-1", "2024-03-12", 1000},
          {"120-1-1", "2025-02-10", 200},
          {"120-1-1", "2025-03-09", 40},
          {"120-1-1", "2025-03-10", 10, "M", 0, "", "P1"},
          {"120-1-2", "2025-03-20", -5, "M", 1}});
    Sql("UPDATE TBLTAVFIS SET HESAPISMI = 'YANFIS' WHERE BA = '2'");
    const BalanceOptions range{.dateRange = true, .start = {2025, 3, 10}, .end = {2025, 3, 20}};
    const auto sums = [&](const std::function<void(BalanceOptions&)>& change, OpeningPart opening = OpeningPart::No) {
        BalanceOptions options = range;
        change(options);
        return Text(reader.HesapAyBakiyesi(2025, 3, Row("120"), options, opening));
    };
    const auto asItIs = [](BalanceOptions&) {};

    EXPECT_EQ(sums(asItIs), "10/5");
    EXPECT_EQ(sums(asItIs, OpeningPart::BeforeStartDate), "1240/0");
    EXPECT_EQ(sums(asItIs, OpeningPart::EarlierMonths), "200/0");
    EXPECT_EQ(Text(reader.HesapAyBakiyesi(2025, 1, Row("120"), range, OpeningPart::EarlierMonths)), "0/0");
    EXPECT_EQ(sums([](auto& o) { o.companyCurrency = true; }), "1/0.5");
    EXPECT_EQ(sums([](auto& o) { o.leftOutAccounts = {"", "120-1-1"}; }), "0/5");
    EXPECT_EQ(sums([](auto& o) { o.withoutReflection = true; }), "10/0");
    EXPECT_EQ(sums([](auto& o) { o.ranges.projectFrom = "P1"; }), "10/0");
    EXPECT_EQ(sums([](auto& o) { o.otherCompany = testCompany; }), "1000/0");
    EXPECT_EQ(sums([](auto& o) { o.allBranches = true, o.branchCondition = "SUBE_KODU = 1"; }), "0/5");
    EXPECT_ANY_THROW(sums([](auto& o) { o.end = {}; }));
    Session().SubeliTavelmor = true;
    EXPECT_EQ(sums(asItIs), "10/0");
    EXPECT_EQ(sums([](auto& o) { o.allBranches = true; }), "10/5");
}

TEST_F(Balances, AFiscalYearAcrossNewYearReadsEachStretchFromItsOwnYear)
{
    Post({{"120-1-1", "2024-02-01", 1000},
          {"120-1-1", "2024-07-01", 200, "A"},
          {"120-1-1", "2025-03-01", 30},
          {"120-1-1", "2025-08-01", 4000, "A"}});
    EXPECT_EQ(Text(reader.HesapAyAraligiBakiyesi(7, 2024, 3, Row("120"), {.monthsFromVouchers = true})), "230/0");
    EXPECT_EQ(Text(reader.HesapKumulatifFirmaDovizToplami(7, 2025, 3, "120-1-1", {})), "23/0");

    BranchTotalOptions options{.cumulative = true, .firstMonth = 7, .year = 2025, .month = 3, .crossesYear = true};
    EXPECT_EQ(Text(reader.SubeToplamBakiyeSQL("120", options)), "230/0");
    options.withoutOpening = true;
    EXPECT_EQ(Text(reader.SubeToplamBakiyeSQL("120", options)), "30/0");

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
    EXPECT_EQ(Text(reader.HesapDonemBakiyesi(2025, 3, "120", {.allBranches = true})), "620/0");
    EXPECT_EQ(Text(reader.HesapDonemBakiyesi(2025, 3, "120-1-1", {})), "0/0");
    EXPECT_EQ(Text(reader.HesapAcilisFisiToplami(2025, 3, "120-1-1", fromMidMarch)), "2/0");
    EXPECT_EQ(reader.HesapKapanisFisiToplami(2025, 3, "120-1-1", {}), -6);
    EXPECT_EQ(reader.HesapTarihAraligiToplami(2025, 3, true, "120", 2, {}), -60);
    EXPECT_EQ(reader.HesapTarihAraligiToplami(2025, 3, false, "120", 2, {}), -67);
    EXPECT_EQ(Text(reader.FisHesapBakiyesi(2025, 3, "102", "120", true, {})), "20/0");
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
    EXPECT_EQ(Text(reader.SubeToplamBakiyeSQL("120-1", options)), "30/0");
    options.perBranch = true;
    EXPECT_EQ(Text(reader.SubeToplamBakiyeSQL("120-1", options)), "50/20");
    options.withoutOpening = true;
    EXPECT_EQ(Text(reader.SubeToplamBakiyeSQL("120-1", options)), "0/50");
}

TEST_F(Balances, ReflectionGoesOnThroughReflectedAccountsAndStaysPrivate)
{
    Post({{"740-1-1", "2025-03-05", 1000}, {"740-2-1", "2025-03-05", 50}, {"741-1", "2025-01-05", 1}});
    Sql(R"(INSERT INTO YANS700 VALUES ('740-1-1', '741-1', '1'), ('740-2-1', '741-1', '0');
           INSERT INTO YANS701 VALUES ('741-1', '622-1', '1'))");
    EXPECT_EQ(Reflected(), "740-1-1 A1000, 741-1 B1000, 741-1 A1000, 622-1 B1000");
    {
        const TemporaryVouchers temporary;
        GelirTablosuYansitmaHesapla(2025, 3, 3, 0, {});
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
    LoginAs();
    EXPECT_EQ(Reflected(), "740-1-1 A1000, 740-2-1 A50, 741-1 B1050");
    Sql("DELETE FROM YANS700 WHERE TAVELMOR_KODU = '740'");
    EXPECT_EQ(Reflected(), "740-1-1 A1000, 622-1 B1000, 740-2-1 A50, 741-2 B50");
    // A group gathers only what lies below it, not an account whose code merely begins with its own.
    Sql("INSERT INTO TBLMUPLAN (HESAP_KODU, AGM) VALUES ('740-10', 'G'), ('740-10-1', 'M')");
    Post({{"740-10-1", "2025-03-06", 20}});
    Sql(R"(UPDATE YANS700 SET YANSITMA_KODU = '741-1' WHERE TAVELMOR_KODU = '740-1-1';
           INSERT INTO YANS700 VALUES ('740-1', '741-2', '1'), ('740-10-1', '622-1', '1'))");
    EXPECT_EQ(Reflected(), "740-1-1 A1000, 741-2 B1000, 740-10-1 A20, 622-1 B20, 740-2-1 A50, 741-2 B50");
}

TEST_F(Balances, InflationAccountingKeepsAdjustmentLinesApart)
{
    Post({{"740-1-1", "2025-03-05", 1000},
          {"740-1-1", "2025-03-31", 30, "M", 0, "ENFLASYONA GÖRE DÜZELTME"},
          {"740-1-1", "2025-03-31", -4, "M", 0, "ENFLASYONA GÖRE DÜZELTME VADE FARKI"}});
    Sql("INSERT INTO YANS700 VALUES ('740-1-1', '741-1', '1')");
    EXPECT_EQ(Reflected(), "740-1-1 A1026, 741-1 B1026");
    Session().DovizliTavelmorVar = u'E';
    ReloadTavSettings();
    EXPECT_EQ(Reflected(), "740-1-1 A1000, 740-1-1 B4, 740-1-1 A30, 741-1 B1000, 741-1 A4, 741-1 B30");
}

} // namespace
} // namespace tavelmor
