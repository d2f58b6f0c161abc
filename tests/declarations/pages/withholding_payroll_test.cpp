/*
 * Checks how the withholding return and its parameters take wages, head counts and annex rows from
 * a payroll package's books. The fixture creates those books as the schema "paket" and registers
 * their login with the company, so that the windows can find them. Some tests call the reading
 * functions directly with that login; the others drive the window in the user's order, choosing
 * office, month and workplaces before the page is opened, and then read the cells from the
 * browser. Tests that drop or withhold a table check that the rest of the page stands and which
 * message is told.
 */
#include "core/lib/cipher.h"
#include "core/lib/lookup.h"
#include "core/lib/sql_text.h"
#include "declarations/pages/annex_calculation.h"
#include "declarations/pages/annex_payroll.h"
#include "declarations/pages/declaration_page_form.h"
#include "declarations/pages/withholding_payroll.h"
#include "platform/services.h"
#include "platform/widgets/user_input.h"
#include "support/company_fixture.h"
#include "ui/forms/form_registry.h"
#include "ui/html/dom_bridge.h"
#include "ui/html/web_browser.h"

#include <gtest/gtest.h>

namespace tavelmor::pages {
namespace {

/// Answers a lookup with the text it was given, and keeps the request.
class Answering : public LookupService {
public:
    explicit Answering(QString answer) : answer_(std::move(answer)) {}
    // Gives the same answer whatever is asked. The text must already have the form the caller
    // reads: a bare "034250" for an office, "\r('1','2')\r" for a choice of several workplaces.
    QString Choose(const LookupRequest& request) override
    {
        table = request.Table;
        return answer_;
    }
    void QuickView(const QuickViewRequest&) override {}
    // The table of the last request, empty until Choose has run; a second request overwrites it.
    QString table;

private:
    QString answer_;
};

/// The payroll package's books in the schema "paket", and their login.
const TPaketBaglantiBilgileri kPaket{.dbName = "paket", .user = testPayrollLogin, .password = "gizli"};

/// The payroll package's books in the schema "paket": workplaces 1, 2 and 3, the wages by payment type, and the
/// workplace figures of April to June 2025.
class WithholdingPayrollPackage : public CompanyTest {
protected:
    // The base set-up runs first, because the statements below also write into the company's own
    // tables.
    void SetUp() override
    {
        CompanyTest::SetUp();
        // The rows are chosen so that a wrong one shows in a sum: the type 099 is filled with
        // nines, and 013 holds amounts that no wage sum may contain. The workplace figures are
        // text, one of them with a minus sign and three decimals. The password is stored protected
        // here, while kPaket holds it plain for the direct calls.
        Sql(R"(CREATE SCHEMA IF NOT EXISTS paket;
               CREATE TABLE paket.TBLSIRKET (ISYERI integer, CP_YEDEK2 varchar(1), UNVAN varchar(60));
               INSERT INTO paket.TBLSIRKET VALUES (1, 'A', 'Merkez'), (2, 'A', 'Fabrika'), (3, 'A', 'Depo');
               CREATE TABLE paket.MATRAH_VERGI_BILDIRIM (ISYERI integer, ODEME_TUR_KODU varchar(3),
                                                         GAYRISAFI_TUTAR numeric, VERGI_KESINTI_TUTARI numeric);
               INSERT INTO paket.MATRAH_VERGI_BILDIRIM VALUES (1, '011', 1000, 0), (2, '011', 500, 0),
                      (1, '012', 3000, 450), (3, '012', 9000, 900), (1, '013', 700, 70);
               CREATE TABLE paket.TBLMUHTASARISCI (ISYERI integer, YIL integer, AY integer, TIPI varchar(3),
                   ASGUCRPERSAY varchar(10), DIGERUCRPERSAY varchar(10), SGKMUAFPERSAY varchar(10),
                   GVMUAFPERSAY varchar(10), GVMATRAHTOP varchar(20), ASGUCRGVTOP varchar(20),
                   GVKESTOP varchar(20), ASGUCRDVTOP varchar(20), DVKESTOP varchar(20));
               INSERT INTO paket.TBLMUHTASARISCI VALUES
                   (1, 2025, 4, '011', '3', '0', '1', '3', '60000', '6000', '0', '450', '0'),
                   (2, 2025, 4, '011', '2', '0', '0', '2', '40000', '4000', '0', '300', '0'),
                   (1, 2025, 4, '012', '0', '5', '0', '0', '-150000.555', '7500', '15000', '600', '1138.5'),
                   (1, 2025, 4, '099', '9', '9', '9', '9', '9', '9', '9', '9', '9'),
                   (1, 2025, 5, '012', '0', '4', '0', '0', '120000', '6000', '12000', '480', '910.8'),
                   (3, 2025, 5, '011', '7', '0', '0', '7', '1', '1', '1', '1', '1'),
                   (1, 2025, 6, '011', '1', '0', '0', '1', '20000', '2000', '0', '150', '0');
               INSERT INTO TBLPAKETDBPARAM (PERDBNAME, PERDBUSER, PERDBPASSW) VALUES ('paket', 'BORDRO', ')" +
            ProtectText("gizli") + R"(');
               INSERT INTO TBLBYNVERGIDAIRE (VDKOD, VDIL, VDAD) VALUES ('034250', 'İstanbul', 'Büyük Mükellefler'))");
    }

    /// The return (238) or its parameters (236), of the office 034250 and the month checked.
    static TFrmBeyanHtml* OpenForMonth(int program, const char* month)
    {
        // The argument goes with the program: "1" for the parameters, "0" for the return. The cast
        // gives null for a window of another type, and the caller has to check for that.
        auto* window = dynamic_cast<TFrmBeyanHtml*>(
            ProgramRegistration::Find("TFrmMuhtasarBeyan")
                ->Run(ProgramContext{.module = 12, .program = program, .argument = program == 236 ? "1" : "0"}, false));
        // The checks here are EXPECT, since ASSERT can stand only in a function that returns void.
        // A null window is passed on as it is.
        if (window) {
            EXPECT_TRUE(EnterValue(*window->FindComponent("txtVdKod"), "034250"));
            EXPECT_TRUE(ClickComponent(*window->FindComponent(month)));
        }
        return window;
    }

    /// Picks the payroll companies, as "('1','2')", through the look-up of the window's button, as the user does.
    static bool PickPayrollCompanies(TFrmBeyanHtml& window, const QString& companies)
    {
        // The carriage returns around the list belong to the look-up's answer for several rows;
        // the window shows the same choice as "1;2".
        Answering lookup(QString("\r%1\r").arg(companies));
        // Declared after the lookup, so it is destroyed first and the service is not left in place
        // after the object that answers for it.
        const ScopedService<LookupService> service(lookup);
        return ClickComponent(*window.FindComponent("rhbPersonel"));
    }

    /// The page's values of the cells, joined by "|".
    static std::string Shown(TFrmBeyanHtml& window, std::initializer_list<const char*> ids)
    {
        // The page is read anew at each call, so the values include what the window has written
        // since the last one.
        const DomPage page = window.Browser().Dom().Read();
        QStringList values;
        for (const char* id : ids)
            values << page.Value(id);
        return values.join(u'|').toStdString();
    }
};

// Three states are told apart: no table gives false, a readable table gives true, and a table that
// refuses to be read throws.
TEST_F(WithholdingPayrollPackage, OnlyPayrollBooksWithoutThePayLinesHaveNone)
{
    EXPECT_FALSE(HasPayLines(kPaket));
    Sql("CREATE TABLE paket.PUAN (YIL integer, AY integer, AYICI integer, ISYERI integer, SICILNO integer)");
    // An empty table is enough: the answer rests on the table being there, not on rows in it.
    EXPECT_TRUE(HasPayLines(kPaket));
    // Books that hold the pay lines but refuse them are no books without them: the refusal is told, where the
    // wages' tax stood at 0,00 with no word.
    Sql("REVOKE SELECT ON paket.PUAN FROM CURRENT_USER");
    EXPECT_THROW(HasPayLines(kPaket), Exception);
}

TEST_F(WithholdingPayrollPackage, WagesAreSummedByTheirPaymentTypeForTheWorkplacesChosen)
{
    // Shows a sum as code=gross/tax, in the order the function returns them, so the order is
    // checked too.
    const auto sums = [](const QStringList& workplaces) {
        QStringList shown;
        for (const PaymentTypeSum& sum : PayrollWageSums(kPaket, workplaces))
            shown << sum.code + "=" + sum.gross.ToString() + "/" + sum.tax.ToString();
        return shown.join(u' ').toStdString();
    };
    // Type 011 adds 1000 and 500 of the two workplaces. Type 012 has a row at workplace 1 alone,
    // since the 9000 belongs to workplace 3. The 700 of type 013 is not returned.
    EXPECT_EQ(sums({"1", "2"}), "011=1500/0 012=3000/450");
    // An empty choice means all workplaces, not none: workplace 3 now brings type 012 to 3000 +
    // 9000 = 12000 and 450 + 900 = 1350.
    EXPECT_EQ(sums({}), "011=1500/0 012=12000/1350");
    // A chosen code is a value, never a piece of the statement.
    EXPECT_EQ(sums({"1') OR ('1' = '1"}), "");
}

TEST_F(WithholdingPayrollPackage, EachMonthGivesABlockOfMinimumWageEarnersAndOneOfTheOthers)
{
    // Two blocks for each of the three months, in the order of the months: an even index holds the
    // minimum-wage earners, the odd one after it the others. April's first counts are 3 + 2, 3 + 2
    // and 1 + 0 from the rows of workplaces 1 and 2.
    const QList<WorkplaceBlock> quarter = PayrollWorkplaceBlocks(kPaket, {"1", "2"}, 2025, {4, 5, 6});
    ASSERT_EQ(quarter.size(), 6);
    // April: two workplaces' minimum-wage earners, one workplace's others; a row of another type adds nothing.
    EXPECT_EQ(quarter[0].counts, (std::array<int, 3>{5, 5, 1}));
    // 60000 of workplace 1 and 40000 of workplace 2.
    EXPECT_EQ(quarter[0].amounts[0].ToString(), "100000");
    // The head count of the others comes from a column of its own, DIGERUCRPERSAY; ASGUCRPERSAY
    // holds 0 in this row.
    EXPECT_EQ(quarter[1].counts, (std::array<int, 3>{5, 0, 0}));
    // The package's amounts are taken without their sign, to two places.
    EXPECT_EQ(quarter[1].amounts[0].ToString(), "150000.56");
    // The last of the five amounts, DVKESTOP, which stands at index 4.
    EXPECT_EQ(quarter[1].amounts[4].ToString(), "1138.5");
    // May had only others at these workplaces; June only minimum-wage earners.
    EXPECT_EQ(quarter[2].counts, (std::array<int, 3>{0, 0, 0}));
    // Workplace 3's row of May, with its 7 earners, is not among the workplaces chosen and leaves
    // the blocks of May alone.
    EXPECT_EQ(quarter[3].counts[0], 4);
    EXPECT_EQ(quarter[4].amounts[2].ToString(), "0");
    EXPECT_EQ(quarter[4].counts[0], 1);
    // The block carries its month because its index does not give it away: a month without rows
    // yields no blocks, and those after it move up.
    EXPECT_EQ(quarter[4].month, 6);
    // One row of one kind is enough for the month to give both blocks, the other filled with
    // zeros.
    EXPECT_EQ(PayrollWorkplaceBlocks(kPaket, {"1"}, 2025, {5}).size(), 2);
    // No row for July, so the list is empty rather than holding two blocks of zeros.
    EXPECT_TRUE(PayrollWorkplaceBlocks(kPaket, {"1"}, 2025, {7}).isEmpty());
}

TEST_F(WithholdingPayrollPackage, AnAnnexTakesThePackagesRecordsOfTheMonthForTheWorkplaces)
{
    // Two employees share workplace 1's monthly records. The third row differs in DONEMTIPI and
    // the fourth in its workplace, so that each condition has a row to keep out.
    Sql(R"(CREATE TABLE paket.TBLMUHTASARARGEGVSTOPAJ (ISYERI integer, YIL integer, AY integer, DONEMTIPI integer,
               ISYERI_ILILCE varchar(10), VERGIDAIRESI varchar(10), ISCISAYISI varchar(10), ISYERISICNO varchar(30),
               ISYERIADRESI varchar(60), TAHSILI varchar(10), ADISOYADI varchar(60), TCNO varchar(11),
               GIRISTARIHI varchar(10), BRUTUCRET varchar(20), UCRETTUTARI varchar(20), VERGITUTARI varchar(20),
               AGI varchar(20), AGISIZVERGITUTARI varchar(20), TERKINORANI varchar(10), TERKINTUTARI varchar(20));
           INSERT INTO paket.TBLMUHTASARARGEGVSTOPAJ VALUES
               (1, 2025, 4, 0, '3401', '034250', '2', 'S1', 'Merkez', 'Lisans', 'Ayşe Kaya', '11111111110',
                '01.02.2025', '50000', '42500', '6375', '0', '6375', '100', '6375'),
               (1, 2025, 4, 0, '3401', '034250', '2', 'S1', 'Merkez', 'Doktora', 'Ali Kaya', '22222222220',
                '01.03.2025', '60000', '51000', '7650', '0', '7650', '100', '7650'),
               (1, 2025, 4, 1, '3401', '034250', '9', 'S9', 'Üç aylık', 'Lisans', 'Üç Aylık', '33333333330',
                '01.01.2025', '1', '1', '1', '0', '1', '100', '1'),
               (2, 2025, 4, 0, '0601', '006250', '1', 'S2', 'Fabrika', 'Lisans', 'Başka İşyeri', '44444444440',
                '01.01.2025', '1', '1', '1', '0', '1', '100', '1'))");
    // TCKNO is the tenth of these columns and is expected in cell 10, but GVKESINTI is the 33rd
    // and is expected in cell 34. The order of this list is therefore not that of the sheet to its
    // end.
    QStringList columns;
    for (const char* column : {"BELGEMAHIYET",
                               "BELGETURU",
                               "SSKKANUN",
                               "YENIUNITEKODU",
                               "ESKIUNITEKODU",
                               "ISYERISIRANO",
                               "ILKODU",
                               "ARACINO",
                               "SIGORTALISICIL",
                               "TCKNO",
                               "ADI",
                               "SOYADI",
                               "GUN",
                               "UZAKCALISMAGUN",
                               "HAKEDILENUCRET",
                               "PRIMIKRAMIYE",
                               "GIRISGUN",
                               "GIRISAY",
                               "CIKISGUN",
                               "CIKISAY",
                               "ISTENCIKISNEDENI",
                               "EKSIKGUNSAYISI",
                               "EKSIKGUNNEDENI",
                               "MESLEKKODU",
                               "RAPCALISTI",
                               "TAHAKKUKNEDENI",
                               "DONEMAY",
                               "GELIRVERGIMUAF",
                               "GVMATRAHI",
                               "GVENGELLILIKORANI",
                               "HESAPLANANGV",
                               "ASGARIUCRETISTISNAGVTUT",
                               "GVKESINTI",
                               "ASGARIUCRETISTISNADVTUT",
                               "DVKESINTI"})
        columns << QString(column) + " varchar(30)";
    Sql("CREATE TABLE paket.TBLMUHTASAR (ISYERI integer, DONEMYIL integer, " + columns.join(", ") + ")");
    // The columns not named here stay null, so the import also has to cope with nulls in a record.
    Sql(R"(INSERT INTO paket.TBLMUHTASAR (ISYERI, DONEMYIL, DONEMAY, TCKNO, HAKEDILENUCRET, GVKESINTI)
               VALUES (1, 2025, '4', '11111111110', '-26005.504', '1000'))");
    AnnexSheet workplaces(5, 4);
    // An old value in the first cell: the import has to replace what the sheet held, not write
    // after it.
    workplaces.SetCell(1, 1, "eski");
    // Both employees of workplace 1 repeat the same workplace details, which become one record.
    // The row count of 3 is made up of row 0, the record in row 1 and the empty row 2.
    ASSERT_TRUE(ImportPayrollRows(kPaket, PayrollRows::StoppageWorkplaces, {"1"}, 2025, 4, workplaces));
    // The monthly rows of the workplace, each record once, and one empty row after them.
    ASSERT_EQ(workplaces.RowCount(), 3);
    EXPECT_EQ(workplaces.Cell(1, 1) + "|" + workplaces.Cell(2, 1) + "|" + workplaces.Cell(5, 1), "3401|034250|Merkez");
    EXPECT_EQ(workplaces.Cell(1, 2), "");
    AnnexSheet employees(9);
    // No workplace chosen means all of them: two employees of workplace 1 and one of workplace 2
    // fill rows 1 to 3, and the empty row 4 brings the count to 5.
    ASSERT_TRUE(ImportPayrollRows(kPaket, PayrollRows::StoppageEmployees, {}, 2025, 4, employees));
    EXPECT_EQ(employees.RowCount(), 5);
    AnnexSheet notifications(36);
    ASSERT_TRUE(ImportPayrollRows(kPaket, PayrollRows::SocialSecurity, {"1", "2"}, 2025, 4, notifications));
    ASSERT_EQ(notifications.RowCount(), 3);
    // A month of one digit as the notification writes it; an amount without its sign, to two places.
    EXPECT_EQ(notifications.Cell(10, 1) + "|" + notifications.Cell(15, 1) + "|" + notifications.Cell(27, 1) + "|" +
                  notifications.Cell(34, 1),
              "11111111110|26.005,5|04|1.000");
    // A month that the package has not worked out leaves the rows, and says which report it needs.
    ASSERT_FALSE(ImportPayrollRows(kPaket, PayrollRows::StoppageEmployees, {}, 2025, 5, employees));
    EXPECT_TRUE(messages.Told(13763));
    EXPECT_EQ(employees.RowCount(), 5);
    // The quotes in the choice stay part of a value that matches no workplace, so the import ends
    // like that of a month without records.
    EXPECT_FALSE(ImportPayrollRows(kPaket, PayrollRows::StoppageEmployees, {"1') OR ('1' = '1"}, 2025, 4, employees));
    EXPECT_TRUE(messages.Told(13763));
}

TEST_F(WithholdingPayrollPackage, TheReturnTakesTheWorkplacesChosenForADefinitionThatCarriesThem)
{
    TBasisKovForm* opened = ProgramRegistration::Find("TFrmMuhtasarBeyan")
                                ->Run(ProgramContext{.module = 12, .program = 238, .argument = "0"}, false);
    auto* window = dynamic_cast<TFrmBeyanHtml*>(opened);
    ASSERT_NE(window, nullptr);
    const auto component = [window](const char* name) { return window->FindComponent(name); };
    {
        // The look-up answers with the office's code alone; the name checked below comes from the
        // row the fixture added to TBLBYNVERGIDAIRE.
        Answering lookup("034250");
        const ScopedService<LookupService> service(lookup);
        ASSERT_TRUE(ClickComponent(*component("NRtxtVdKod")));
    }
    EXPECT_EQ(component("txtVDAd")->Text(), "Büyük Mükellefler");
    ASSERT_TRUE(ClickComponent(*component("ChbAy4")));
    EXPECT_TRUE(component("rhbPersonel")->Visible());
    EXPECT_FALSE(component("rhbPersonel")->Enabled());
    // "#1" picks an item of the group by its index, counted from 0. Items 1 and 2 carry workplaces
    // and enable the button; item 0 does not.
    ASSERT_TRUE(EnterValue(*component("RdgMuh"), "#1"));
    EXPECT_TRUE(component("rhbPersonel")->Enabled());
    {
        Answering lookup("\r('1','2')\r");
        const ScopedService<LookupService> service(lookup);
        ASSERT_TRUE(ClickComponent(*component("rhbPersonel")));
        // The companies are looked up in the payroll's schema, not in the company's own tables.
        EXPECT_EQ(lookup.table, GetDBTableName("paket", "TBLSIRKET"));
    }
    EXPECT_EQ(component("PersonelSirketi")->Text(), "1;2");
    // From one definition that carries workplaces to the other the choice stays; to the first it goes.
    ASSERT_TRUE(EnterValue(*component("RdgMuh"), "#2"));
    EXPECT_EQ(component("PersonelSirketi")->Text(), "1;2");
    ASSERT_TRUE(EnterValue(*component("RdgMuh"), "#0"));
    EXPECT_EQ(component("PersonelSirketi")->Text(), "");
    EXPECT_FALSE(component("rhbPersonel")->Enabled());
    // Item 0 has cleared the choice, so the workplaces are picked again before the page is opened;
    // opening it is what fills the blocks.
    ASSERT_TRUE(EnterValue(*component("RdgMuh"), "#2"));
    ASSERT_TRUE(PickPayrollCompanies(*window, "('1','2')"));
    ASSERT_TRUE(ClickComponent(*component("TsBeyanHtml")));
    DomPage page = window->Browser().Dom().Read();
    // The first digit of the name is the block, the second the cell: cell 1 is the head count,
    // here 3 + 2, and cell 4 the first amount, here 60000 + 40000.
    EXPECT_EQ(page.Value("txtCKS11"), "5");
    EXPECT_EQ(page.Value("txtCKS14"), "100.000");
    EXPECT_EQ(page.Value("txtCKS24"), "150.000,56");
    // Block 3 belongs to the second month of a period, and this return has one month.
    EXPECT_EQ(page.Value("txtCKS31"), "");
    ASSERT_TRUE(component("GetBordro")->Visible());
    ASSERT_TRUE(ClickComponent(*component("GetBordro")));
    // The page read before is a copy without what the button wrote, so it has to be read again.
    page = window->Browser().Dom().Read();
    // The payment types take the lines from 8 on in the order of their codes, and the totals
    // follow: 1.500 + 3.000 = 4.500 with 450 of tax.
    EXPECT_EQ(QStringList({page.Value("txt8"), page.Value("txt8a"), page.Value("txt9"), page.Value("txt9a"),
                           page.Value("txt9b"), page.Value("txt17a"), page.Value("txt17b")})
                  .join(u'|')
                  .toStdString(),
              "011|1.500|012|3.000|450|4.500|450");
    // Queued ahead of close(), so that a question asked while the window closes is answered with
    // No.
    messages.AnswerNext(Answer::No);
    window->close();
}

TEST_F(WithholdingPayrollPackage, EachMonthsWorkplaceFiguresStandInTheBlocksOfItsPlaceInThePeriod)
{
    // Workplace 4 paid minimum-wage earners in April and others in June, no one in May.
    Sql(R"(INSERT INTO paket.TBLSIRKET VALUES (4, 'A', 'Şube');
           INSERT INTO paket.TBLMUHTASARISCI VALUES
               (4, 2025, 4, '011', '8', '0', '0', '8', '2', '2', '0', '2', '0'),
               (4, 2025, 6, '012', '0', '9', '0', '0', '3', '3', '3', '3', '3'))");
    // One return to open: the workplaces in the form the look-up answers with, the months to tick
    // and the cells expected.
    struct Case {
        const char* workplaces;
        QList<int> months;
        // The values of txtCKS11 to txtCKS61 joined by "|". An empty place is a cell that was not
        // filled, while 0 is one that was written.
        const char* heads;
        const char* mayBase;
    };
    // The head counts of blocks 1 to 6, the minimum-wage earners' and the others' of each month in turn: the first
    // month empty, the middle one, the last one at two workplaces, two workplaces each without a month of its own,
    // and a monthly return. A month with rows writes both its blocks; one without leaves them as they are. The
    // second month's minimum-wage income tax base follows its head count.
    const Case cases[] = {
        {"('3')", {4, 5, 6}, "||7|0||", "1"},
        {"('4')", {4, 5, 6}, "8|0|||0|9", ""},
        {"('2','3')", {4, 5, 6}, "2|0|7|0||", "1"},
        {"('3','4')", {4, 5, 6}, "8|0|7|0|0|9", "1"},
        {"('4')", {6}, "0|9||||", ""},
    };
    // With workplaces 2 and 3, the first has rows in April and the second in May: April writes
    // 2|0, May 7|0, and June leaves its two places empty. In the last case June is the one month
    // of the return, so it takes blocks 1 and 2 instead of 5 and 6.
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.workplaces) + " " + std::to_string(test.months.size()));
        // A new window for each case, so that no cell filled by the case before can pass for a
        // result of this one.
        auto* window = dynamic_cast<TFrmBeyanHtml*>(
            ProgramRegistration::Find("TFrmMuhtasarBeyan")
                ->Run(ProgramContext{.module = 12, .program = 238, .argument = "0"}, false));
        ASSERT_NE(window, nullptr);
        const auto component = [window](const char* name) { return window->FindComponent(name); };
        ASSERT_TRUE(EnterValue(*component("txtVdKod"), "034250"));
        // A period of several months is set before its months are ticked; the monthly case keeps
        // the setting the window opens with.
        if (test.months.size() > 1)
            ASSERT_TRUE(EnterValue(*component("RdGrpAylik"), "#1"));
        // The converted name is a temporary that lives until the end of the whole statement, long
        // enough for the look-up that takes its pointer.
        for (int month : test.months)
            ASSERT_TRUE(ClickComponent(*component(QString("ChbAy%1").arg(month).toUtf8().constData())));
        ASSERT_TRUE(EnterValue(*component("RdgMuh"), "#1"));
        ASSERT_TRUE(PickPayrollCompanies(*window, test.workplaces));
        ASSERT_TRUE(ClickComponent(*component("TsBeyanHtml")));
        const DomPage page = window->Browser().Dom().Read();
        QStringList heads;
        for (int block = 1; block <= 6; ++block) {
            // The last digit is added after arg(), since "%11" in the pattern would be read as the
            // place marker 11.
            const QString cell = QString("txtCKS%1").arg(block) + "1";
            // A dash sets a cell that the page lacks apart from one that is there but empty.
            heads << (page.Has(cell) ? page.Value(cell) : "-");
        }
        EXPECT_EQ(heads.join(u'|').toStdString(), test.heads);
        EXPECT_EQ(page.Value("txtCKS34").toStdString(), test.mayBase);
        messages.AnswerNext(Answer::No);
        window->close();
    }
}

TEST_F(WithholdingPayrollPackage, PayrollBooksWithoutTheWorkplaceFiguresLeaveTheRestOfThePageFilled)
{
    // Dropped before the window opens, so the failure comes when opening the page reads the
    // workplace figures.
    Sql("DROP TABLE paket.TBLMUHTASARISCI");
    auto* window =
        dynamic_cast<TFrmBeyanHtml*>(ProgramRegistration::Find("TFrmMuhtasarBeyan")
                                         ->Run(ProgramContext{.module = 12, .program = 238, .argument = "0"}, false));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(EnterValue(*window->FindComponent("txtVdKod"), "034250"));
    ASSERT_TRUE(ClickComponent(*window->FindComponent("ChbAy4")));
    ASSERT_TRUE(ClickComponent(*window->FindComponent("TsBeyanHtml")));
    // What could not be read is said in the window's words, with the books' own answer below them.
    ASSERT_EQ(messages.unclaimed.size(), 1);
    // Only the first line of the message is compared, because the text told also holds what the
    // books answered.
    EXPECT_TRUE(messages.unclaimed[0].text.startsWith(Message(13758).Text().section(u'\n', 0, 0)));
    EXPECT_TRUE(messages.unclaimed[0].text.contains("tblmuhtasarisci", Qt::CaseInsensitive));
    messages.unclaimed.clear();
    const DomPage page = window->Browser().Dom().Read();
    // The year, the office's name and the total are in place, so the failed reading did not stop
    // the rest of the filling.
    EXPECT_EQ(page.Value("TxtYil") + "|" + page.Value("txtVDAdi") + "|" + page.Value("txt19"),
              "2025|Büyük Mükellefler|0");
    window->close();
}

TEST_F(WithholdingPayrollPackage, PayrollBooksWithoutTheWagesLeaveTheWageRowsAndSaySoInTheWindowsWords)
{
    // Just the wages are gone; the workplace figures remain, so the page can still be opened with
    // its blocks.
    Sql("DROP TABLE paket.MATRAH_VERGI_BILDIRIM");
    auto* window = OpenForMonth(238, "ChbAy4");
    ASSERT_NE(window, nullptr);
    const auto component = [window](const char* name) { return window->FindComponent(name); };
    ASSERT_TRUE(EnterValue(*component("RdgMuh"), "#1"));
    ASSERT_TRUE(PickPayrollCompanies(*window, "('1','2')"));
    ASSERT_TRUE(ClickComponent(*component("TsBeyanHtml")));
    DomPage page = window->Browser().Dom().Read();
    // SetValue changes the copy alone; Write puts it into the browser. The figure stands there so
    // that a wage line emptied by the failed import would be noticed.
    page.SetValue("txt9a", "7.000");
    window->Browser().Dom().Write(page);
    // Messages told so far are dropped, so that the count below is that of the button alone.
    messages.unclaimed.clear();
    ASSERT_TRUE(ClickComponent(*component("GetBordro")));
    ASSERT_EQ(messages.unclaimed.size(), 1);
    EXPECT_TRUE(messages.unclaimed[0].Holds(Message(15089)));
    // The name of the table belongs in the details, not in the text that the user reads first.
    EXPECT_FALSE(messages.unclaimed[0].text.contains("matrah_vergi_bildirim", Qt::CaseInsensitive));
    EXPECT_TRUE(messages.unclaimed[0].details.contains("matrah_vergi_bildirim", Qt::CaseInsensitive));
    messages.unclaimed.clear();
    EXPECT_EQ(window->Browser().Dom().Read().Value("txt9a"), "7.000");
    messages.AnswerNext(Answer::No);
    window->close();
}

TEST_F(WithholdingPayrollPackage, PayLinesThatCannotSetTheMinimumWageApartLeaveTheCountsAndSaySoInTheWindowsWords)
{
    // These books hold the pay lines but neither SICILAY nor GLOB, so earners can be counted but
    // not compared with the minimum wage.
    Sql(R"(CREATE TABLE paket.PUAN (YIL integer, AY integer, AYICI integer, ISYERI integer, SICILNO integer,
                                    TVIDVTUT numeric);
           INSERT INTO paket.PUAN VALUES (2025, 3, 1, 1, 10, 1), (2025, 3, 1, 2, 20, 4))");
    auto* window = OpenForMonth(236, "ChbAy3");
    ASSERT_NE(window, nullptr);
    const auto component = [window](const char* name) { return window->FindComponent(name); };
    ASSERT_TRUE(ClickComponent(*component("TsBeyanHtml")));
    ASSERT_TRUE(EnterValue(*component("NedtSirkKodlari"), "1,2"));
    const auto shown = [window](std::initializer_list<const char*> ids) { return Shown(*window, ids); };
    // While minimum-wage earners are not set apart, both pay lines count among the others and
    // block 1 shows 0.
    EXPECT_EQ(shown({"txtCKS11", "txtCKS21"}), "0|2");
    // Minimum-wage earners apart need the wages and the minimum wage, which these books do not hold: the counts
    // stay, and the window says why in its words.
    messages.unclaimed.clear();
    ASSERT_TRUE(EnterValue(*component("ChbAsgUcret"), "on"));
    ASSERT_EQ(messages.unclaimed.size(), 1);
    EXPECT_TRUE(messages.unclaimed[0].Holds(Message(15090)));
    EXPECT_FALSE(messages.unclaimed[0].text.contains("sicilay", Qt::CaseInsensitive));
    EXPECT_TRUE(messages.unclaimed[0].details.contains("sicilay", Qt::CaseInsensitive));
    // The option stays ticked in this test, but the counts are those from before it.
    EXPECT_EQ(shown({"txtCKS11", "txtCKS21"}), "0|2");
    messages.unclaimed.clear();
    messages.AnswerNext(Answer::No);
    window->close();
}

TEST_F(WithholdingPayrollPackage, TheParametersCountTheWorkplacesTypedAndKeepTheAccountsNamedAndTheOptions)
{
    // The pay lines of March: workplace 1 pays 100 (its minimum wage) and 300, workplace 2 pays 500, workplace 3 900.
    Sql(R"(CREATE TABLE paket.PUAN (YIL integer, AY integer, AYICI integer, ISYERI integer, SICILNO integer,
                                    TVIDVTUT numeric);
           CREATE TABLE paket.TBLPUAN (YIL integer, AY integer, AYICI integer, ISYERI integer, SICILNO integer,
                                       TBRUT text, TGV_TUT text);
           CREATE TABLE paket.SICILAY (ISYERI integer, SICILNO integer, YIL integer, AY integer, AYICI integer,
                                       UCRETI numeric);
           CREATE TABLE paket.GLOB (ISYERI integer, YIL integer, AY integer, ASG_UCRET numeric);
           CREATE FUNCTION paket.SIFRECOZ(text) RETURNS text LANGUAGE sql AS 'SELECT reverse($1)';
           INSERT INTO paket.PUAN VALUES (2025, 3, 1, 1, 10, 1), (2025, 3, 1, 1, 11, 2), (2025, 3, 1, 2, 20, 4),
                                         (2025, 3, 1, 3, 30, 8);
           INSERT INTO paket.TBLPUAN VALUES (2025, 3, 1, 1, 10, '001', '0'), (2025, 3, 1, 1, 11, '003', '04'),
                                            (2025, 3, 1, 2, 20, '005', '07'), (2025, 3, 1, 3, 30, '009', '09');
           INSERT INTO paket.SICILAY VALUES (1, 10, 2025, 3, 1, 100), (1, 11, 2025, 3, 1, 300),
                                            (2, 20, 2025, 3, 1, 500), (3, 30, 2025, 3, 1, 900);
           INSERT INTO paket.GLOB VALUES (1, 2025, 3, 100), (2, 2025, 3, 100), (3, 2025, 3, 100))");
    auto* window =
        dynamic_cast<TFrmBeyanHtml*>(ProgramRegistration::Find("TFrmMuhtasarBeyan")
                                         ->Run(ProgramContext{.module = 12, .program = 236, .argument = "1"}, false));
    ASSERT_NE(window, nullptr);
    const auto component = [window](const char* name) { return window->FindComponent(name); };
    // The parameters offer no choice of definition, so the button for the companies does not wait
    // for one as it does in the return.
    EXPECT_FALSE(component("RdgMuh")->Visible());
    EXPECT_TRUE(component("rhbPersonel")->Enabled());
    ASSERT_TRUE(EnterValue(*component("txtVdKod"), "034250"));
    ASSERT_TRUE(ClickComponent(*component("ChbAy3")));
    ASSERT_TRUE(ClickComponent(*component("TsBeyanHtml")));
    EXPECT_TRUE(component("pNLpER")->Visible());
    EXPECT_FALSE(component("GetBordro")->Visible());
    const auto shown = [window](std::initializer_list<const char*> ids) { return Shown(*window, ids); };
    // Writing the page puts the value in its cell; the call after it tells the window which field
    // changed, in place of the page's own notice, so that the window reacts as to typing.
    const auto enter = [window](const char* id, const char* value) {
        DomPage page = window->Browser().Dom().Read();
        page.SetValue(id, value);
        window->Browser().Dom().Write(page);
        window->WbBeforeNavigate2(QString("ObjName=") + id);
    };
    {
        // The accounts whose balances the declaration takes for the stamp duty and line 9.
        DomPage page = window->Browser().Dom().Read();
        page.SetValue("txt24", "360");
        page.SetValue("txt9a", "770");
        page.SetValue("txt9b", "360");
        window->Browser().Dom().Write(page);
    }
    ASSERT_TRUE(EnterValue(*component("NedtSirkKodlari"), "1,2"));
    // The head counts are figures of the parameters; the accounts named stay, rather than the payroll's sums
    // taking their place, where the declaration would read them as accounts.
    EXPECT_EQ(shown({"txtCKS11", "txtCKS21", "txt24"}), "0|3|360");
    // Employee 10 earns 100, equal to his workplace's minimum, and moves to block 1. The 300 and
    // the 500 stay with the others, which turns 0|3 into 1|2.
    ASSERT_TRUE(EnterValue(*component("ChbAsgUcret"), "on"));
    EXPECT_EQ(shown({"txtCKS11", "txtCKS21"}), "1|2");
    enter("txt9", "12");
    EXPECT_EQ(shown({"txt9a", "txt9b"}), "770|360");
    enter("txt10", "21");
    EXPECT_EQ(shown({"txt10a", "txt10b"}), "|");
    ASSERT_TRUE(ClickComponent(*component("BtnSakla")));
    // The parameters are stored as rows of the type P under the office's code, one for each field.
    // The ticked option is stored as 1, although the component shows "on".
    EXPECT_EQ(Sql("SELECT ALANADI, ALANDEGER, VDKOD FROM TBLBEYANBASIM WHERE KAYITTIP = 'P' AND ALANADI IN "
                  "('AsgUcrAyir', 'PerIsyeri', 'txt24', 'txt9a', 'txt9b') ORDER BY ALANADI"),
              "AsgUcrAyir|1|034250; PerIsyeri|1,2|034250; txt24|360|034250; txt9a|770|034250; txt9b|360|034250");
    // The options come back with the parameters' page.
    ASSERT_TRUE(EnterValue(*component("NedtSirkKodlari"), ""));
    // Leaving the page's tab and coming back reads the stored options again, so "1,2" replaces the
    // empty text typed just before.
    ASSERT_TRUE(ClickComponent(*component("TsSegment")));
    ASSERT_TRUE(ClickComponent(*component("TsBeyanHtml")));
    EXPECT_EQ(component("NedtSirkKodlari")->Text(), "1,2");
    EXPECT_EQ(component("ChbAsgUcret")->Text(), "on");
    messages.AnswerNext(Answer::No);
    window->close();
    // What the others' pay of workplaces 1 and 2 comes to, deciphered.
    const PayrollMonth march(kPaket, "2025", QStringList{"3"}, "1,2");
    // SIFRECOZ reverses the stored text here: "003" is 300 and "005" is 500, together 800. The
    // "001" of employee 10 is left out, as he earns the minimum wage.
    EXPECT_EQ(march.DecipheredSum("TBRUT", Earners::Others).ToString(), "800");
    // In the same way "04" and "07" give 40 + 70 = 110.
    EXPECT_EQ(march.DecipheredSum("TGV_TUT", Earners::Others).ToString(), "110");
}

} // namespace
} // namespace tavelmor::pages
