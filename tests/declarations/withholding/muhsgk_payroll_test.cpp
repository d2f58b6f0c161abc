/*
 * Runs the payroll imports of the withholding declaration's window against a small payroll schema
 * in the test database. The fixture creates the declarations and empty payroll tables; a test then
 * links the payroll, inserts its rows, opens a window and calls a fetch, in that order, because a
 * fetch reads what the database holds at that moment. Results are read from the grids as displayed
 * text and from the total edits, and the last test also writes the declaration's file. The
 * recurring question is which rows are left out, by workplace, month, payment type or period type,
 * and how missing, negative or finely divided amounts arrive.
 */
#include "core/lib/cipher.h"
#include "declarations/framework/declaration_factory.h"
#include "declarations/framework/grids/declaration_grid.h"
#include "declarations/framework/grids/grid_values.h"
#include "declarations/framework/register/payroll_link.h"
#include "declarations/withholding/muhsgk_form.h"
#include "declarations/withholding/muhsgk_xml_writer.h"
#include "platform/errors.h"
#include "platform/table/table_view.h"
#include "support/company_fixture.h"
#include "support/cpu_timer.h"
#include "support/printers.h"

#include <QStringDecoder>

#include <functional>

namespace tavelmor {
namespace {

// The first variant's declaration, stored below as type 2, version 15, and opened by default. One
// test also spells this number out inside its SQL, so the two have to change together.
constexpr char kNumber[] = "000000000000001";
/// The second variant's declaration of the same month and workplaces.
constexpr char kSecondVariant[] = "000000000000002";

/// A company whose payroll books stand in the schema "bordro", with three workplaces: 1 and 2 belong to the
/// declaration, 3 does not.
class MuhSgkPayroll : public CompanyTest {
protected:
    // The tax office and declaration tables filled below are not created here, so the base
    // fixture's set-up has to come first.
    void SetUp() override
    {
        CompanyTest::SetUp();
        // The list '(1,2)' in S_YEDEK2 ties both declarations to workplaces 1 and 2. All three
        // workplaces have the same 'A' in TBLSIRKET, so it is this list that tells workplace 3
        // apart. The payroll tables start empty and are created without IF NOT EXISTS, so set-up
        // fails if one is left over in the schema. Several tests insert without naming columns,
        // which makes the column order here part of what they rely on.
        Sql(QString(R"(INSERT INTO TBLBYNVERGIDAIRE (VDKOD, VDIL, VDAD) VALUES ('034251', 'İstanbul', 'Beşiktaş');
                       INSERT INTO TBLBEYANNAME (BEYANNAMENO, BEYANNAMETIPI, SURUM, BAS_YIL, BAS_AY, BIT_YIL, BIT_AY,
                                                 VERGIDAIRENO, DURUM, S_YEDEK2)
                       VALUES ('%1', 2, '15', 2025, 3, 2025, 3, '034251', 0, '(1,2)'),
                              ('%2', 8, '7', 2025, 3, 2025, 3, '034251', 0, '(1,2)');
                       CREATE SCHEMA IF NOT EXISTS bordro;
                       CREATE TABLE bordro.TBLSIRKET (ISYERI integer, CP_YEDEK2 varchar(1));
                       INSERT INTO bordro.TBLSIRKET VALUES (1, 'A'), (2, 'A'), (3, 'A');
                       CREATE TABLE bordro.MATRAH_VERGI_BILDIRIM (ISYERI integer, ODEME_TUR_KODU varchar(3),
                                                                  GAYRISAFI_TUTAR numeric, VERGI_KESINTI_TUTARI numeric);
                       CREATE TABLE bordro.TBLMUHTASAR (ISYERI integer, DONEMYIL integer, DONEMAY integer,
                           BELGEMAHIYET varchar, BELGETURU varchar, SSKKANUN varchar, YENIUNITEKODU varchar,
                           ESKIUNITEKODU varchar, ISYERISIRANO varchar, ILKODU varchar, ARACINO varchar,
                           SIGORTALISICIL varchar, TCKNO varchar, ADI varchar, SOYADI varchar, GUN varchar,
                           UZAKCALISMAGUN varchar, HAKEDILENUCRET numeric, PRIMIKRAMIYE numeric, GIRISGUN varchar,
                           GIRISAY varchar, CIKISGUN varchar, CIKISAY varchar, ISTENCIKISNEDENI varchar,
                           EKSIKGUNSAYISI varchar, EKSIKGUNNEDENI varchar, MESLEKKODU varchar, RAPCALISTI varchar,
                           TAHAKKUKNEDENI varchar, GELIRVERGIMUAF varchar, GVMATRAHI numeric,
                           GVENGELLILIKORANI varchar, HESAPLANANGV numeric, ASGARIUCRETISTISNAGVTUT numeric,
                           GVKESINTI numeric, ASGARIUCRETISTISNADVTUT numeric, DVKESINTI numeric);
                       CREATE TABLE bordro.TBLMUHTASARARGEGVSTOPAJ (ISYERI integer, YIL integer, AY integer,
                           DONEMTIPI integer, ISYERI_ILILCE varchar, VERGIDAIRESI varchar, ISCISAYISI varchar,
                           ISYERISICNO varchar, ISYERIADRESI varchar, TAHSILI varchar, ADISOYADI varchar, TCNO varchar,
                           GIRISTARIHI varchar, BRUTUCRET numeric, UCRETTUTARI numeric, VERGITUTARI numeric,
                           AGI numeric, AGISIZVERGITUTARI numeric, TERKINORANI varchar, TERKINTUTARI numeric))")
                .arg(kNumber, kSecondVariant));
    }

    void LinkPayroll()
    {
        // The password goes in through ProtectText, as the link expects to undo that form when it
        // reads the row. Tests of the missing link simply do not call this.
        Sql("INSERT INTO TBLPAKETDBPARAM (PERDBNAME, PERDBUSER, PERDBPASSW) VALUES ('bordro', 'BORDRO', '" +
            ProtectText("gizli") + "')");
    }

    std::unique_ptr<TFrmBeyannameMuhSgk> Open(const char* number = kNumber)
    {
        // The declaration is read from the database on each call, so changes to its row must be
        // made before opening.
        TBeyannameBaseData data = TBeyannameBaseData::Read(number);
        // The payroll option is switched on in memory only; the stored declaration is not changed.
        data.PersonelBaglantisi = true;
        // The version is looked up while `data` is still in place, since the window takes it over
        // two statements later. Type and version must be registered, as the pointer is
        // dereferenced directly.
        const DeclarationVersion& version = *DeclarationVersion::Find(data.BeyannameTipi, data.Surum);
        auto window = std::make_unique<TFrmBeyannameMuhSgk>(ProgramContext{.caption = "Muhtasar"}, std::move(data),
                                                            version.Descriptor());
        window->Show();
        return window;
    }

    // Gives the grid as it is displayed, with "|" between cells and "; " between rows, so a code
    // appears as its list's name and an amount in Turkish notation. An empty cell leaves two bars
    // side by side, as in "0,00||100,00". TextAt takes the column first and the record second, the
    // reverse of GetGridValue and IsGridValueFilled.
    static QString Cells(TFrmBeyannameMuhSgk& window, const QString& grid, const QStringList& columns)
    {
        DeclarationGrid& declarationGrid = *window.Grid(grid);
        QStringList rows;
        for (int record = 0; record < declarationGrid.View().RecordCount(); ++record) {
            QStringList cells;
            for (const QString& column : columns)
                cells << declarationGrid.View().TextAt(declarationGrid.ColumnIndex(column), record);
            rows << cells.join('|');
        }
        return rows.join("; ");
    }
};

// Each single fetch is tried first and its message claimed right away, so that the count of
// messages for the combined fetch starts from nothing.
TEST_F(MuhSgkPayroll, WithoutAPayrollLinkTheImportsSaySoAndAddNothing)
{
    const auto window = Open();
    EXPECT_FALSE(GetPaketBaglantisi());
    window->BordrodanVergiyeTabiIslemler();
    EXPECT_TRUE(messages.Told(Message(12303)));
    window->BordrodanSgkBildirimleri();
    EXPECT_TRUE(messages.Told(Message(12303)));
    window->KovrelBordrodanGetir("cxgrdtblvwGVSE");
    EXPECT_TRUE(messages.Told(Message(12303)));
    // Reporting the missing link is not enough: the grids must also be without a half-made row.
    EXPECT_EQ(window->Grid("cxgrdtblvwVergiyeTabiIslemler")->View().RecordCount(), 0);
    EXPECT_EQ(window->Grid("cxtblvwSgkBildirimleri")->View().RecordCount(), 0);
    // Fetching everything says it once, though every payroll page finds the link missing.
    window->TumVerileriGetir();
    // The combined fetch may still be going when the call returns, so the messages are looked at
    // after it has finished.
    window->WaitForRun();
    EXPECT_TRUE(messages.Told(Message(12303)));
    // The check above claims one message; a second copy from another payroll page would be left
    // over here.
    EXPECT_TRUE(messages.unclaimed.isEmpty());
    // A row that names books which do not answer is no link either.
    Sql("INSERT INTO TBLPAKETDBPARAM (PERDBNAME, PERDBUSER) VALUES ('yok', 'BORDRO')");
    // The row exists, but no schema "yok" was created, so the link depends on the books answering
    // and not merely on a row being stored.
    EXPECT_FALSE(GetPaketBaglantisi());
}

TEST_F(MuhSgkPayroll, TheLinkReadsItsPasswordBackFromItsProtectedForm)
{
    LinkPayroll();
    const std::optional<TPaketBaglantiBilgileri> link = GetPaketBaglantisi();
    // An assertion that ends the test, because the next line dereferences the optional.
    ASSERT_TRUE(link);
    EXPECT_EQ(std::tuple(link->dbName, link->user, link->password), std::tuple("bordro", "BORDRO", "gizli"));
    // Reading "gizli" back would also succeed if it were stored in the clear; this rules that out.
    EXPECT_NE(Sql("SELECT PERDBPASSW FROM TBLPAKETDBPARAM"), "gizli");
}

TEST_F(MuhSgkPayroll, TaxBasesAreSummedByPaymentTypeOverTheDeclarationsWorkplaces)
{
    LinkPayroll();
    // Two rows of 011 lie in different workplaces and must merge: 20,000 + 17,000 = 37,000. The
    // 012 row of workplace 3 would turn 60,000 into 159,000 if the workplace list were ignored,
    // and the 021 row of workplace 1 is not taken in at all.
    Sql(R"(INSERT INTO bordro.MATRAH_VERGI_BILDIRIM VALUES
               (1, '011', 20000, 0), (2, '011', 17000, 0), (1, '012', 60000, 6000), (3, '012', 99000, 9900),
               (1, '021', 5000, 1000))");
    const auto window = Open();
    window->BordrodanVergiyeTabiIslemler();
    EXPECT_EQ(
        Cells(*window, "cxgrdtblvwVergiyeTabiIslemler", {"clVTIOdemeTurKodu", "clVTIGayrisafiTut", "clVTIVergiKesTut"}),
        "Asgari Ücretli (GVK Md. 94/1)|37.000,00|0,00; "
        "Diğer Ücretler ile Ücret Sayılan Ödemeler (GVK Md. 94/1)|60.000,00|6.000,00");
    // The total follows the grid without a further call: 37,000 + 60,000 = 97,000.
    EXPECT_EQ(window->Find<TKovEdit>("txtToplamGayriSafiTut")->Text(), "97.000,00");
    // A parameter of the focused row's first cell wins over the payroll.
    Sql("INSERT INTO TBLBEYANNAMEPRMTANIM (BEYANNAMENO, ALANADI, TANIMTIPI, DEGER) "
        "VALUES ('000000000000001', 'cxgrdtblvwVergiyeTabiIslemler#1#1', 0, '011')");
    // The parameter's name ends in row and column counted from 1, while records are counted from
    // 0, so "#1#1" belongs to record 0. With it in place the fetch adds nothing and the two rows
    // remain two.
    window->Grid("cxgrdtblvwVergiyeTabiIslemler")->View().SetCurrentRecord(0);
    window->BordrodanVergiyeTabiIslemler();
    EXPECT_EQ(window->Grid("cxgrdtblvwVergiyeTabiIslemler")->View().RecordCount(), 2);
    // The parameter is removed so that the next fetch reaches the payroll again.
    Sql("DELETE FROM TBLBEYANNAMEPRMTANIM");
    // A workplace list that is stored without its parentheses selects the same rows; running again appends again.
    window->Data().PersonelSirket = "1, 2";
    // Here the list comes from the window's own data, changed in memory. The same two payment
    // types are appended to the two rows already there, which makes four.
    window->BordrodanVergiyeTabiIslemler();
    EXPECT_EQ(window->Grid("cxgrdtblvwVergiyeTabiIslemler")->View().RecordCount(), 4);
}

TEST_F(MuhSgkPayroll, APayrollTableThatIsMissingEndsItsFetchWithTheDatabasesErrorAndAddsNothing)
{
    LinkPayroll();
    // The link is in place and the window opens while the tables still exist, so what fails
    // afterwards is the fetch itself.
    const auto window = Open(kSecondVariant);
    // Each case pairs the table to remove with the grid that must stay unchanged and the call that
    // needs the table. The calls capture the window by reference and run within its lifetime.
    const struct {
        const char* table;
        const char* grid;
        std::function<void()> fetch;
    } cases[] = {
        {"matrah_vergi_bildirim", "cxgrdtblvwVergiyeTabiIslemler", [&] { window->BordrodanVergiyeTabiIslemler(); }},
        {"tblmuhtasar", "cxtblvwSgkBildirimleri", [&] { window->BordrodanSgkBildirimleri(); }},
        {"tblmuhtasarargegvstopaj", "cxgrdtblvwGVSK", [&] { window->KovrelBordrodanGetir("cxgrdtblvwGVSK"); }},
        {"tblmuhtasarargegvstopaj", "cxgrdtblvwGVSE", [&] { window->KovrelBordrodanGetir("cxgrdtblvwGVSE"); }},
    };
    for (const auto& fetch : cases) {
        SCOPED_TRACE(fetch.grid);
        // The last two cases share a table, so it is already gone the second time; IF EXISTS keeps
        // that drop from failing.
        Sql(QString("DROP TABLE IF EXISTS bordro.%1").arg(fetch.table));
        const int rows = window->Grid(fetch.grid)->View().RecordCount();
        // Written out instead of using EXPECT_THROW because the content of the exception is
        // checked too. If the fetch returns normally, ADD_FAILURE records it.
        try {
            fetch.fetch();
            ADD_FAILURE() << "the fetch went on without its table";
        } catch (const Exception& error) {
            // The table's name may stand in either part of the error, and its case is ignored,
            // since the schema is created in capitals while the database folds unquoted names.
            EXPECT_TRUE((error.Message + error.Details).contains(fetch.table, Qt::CaseInsensitive));
        }
        EXPECT_EQ(window->Grid(fetch.grid)->View().RecordCount(), rows);
        // A missing table must not be passed off as a missing link, which would send the user to
        // the wrong setting.
        EXPECT_FALSE(messages.Told(Message(12303)));
    }
}

TEST_F(MuhSgkPayroll, AThousandInsuredWorkersComeInUnderTwoSecondsWithTheirTotalsOnce)
{
    LinkPayroll();
    // The workplace is 1 + n % 2, so the workers alternate between 2 and 1 and all belong to the
    // declaration. Worker 1 is the awkward one, with no day of entry and a tax of -1234.567. The
    // two extra rows, one in workplace 3 and one in February, would bring the count to 1002 if a
    // filter failed.
    Sql(R"(INSERT INTO bordro.TBLMUHTASAR (ISYERI, DONEMYIL, DONEMAY, BELGEMAHIYET, BELGETURU, SSKKANUN, TCKNO, ADI,
                                           SOYADI, GUN, HAKEDILENUCRET, GIRISGUN, GVMATRAHI, GVKESINTI, DVKESINTI)
           SELECT 1 + n % 2, 2025, 3, 'A', '01', '05510', '1000000' || LPAD(n::text, 4, '0'), 'AD' || n, 'SOYAD',
                  '30', 30000, CASE WHEN n = 1 THEN NULL ELSE '1' END, 25500, CASE WHEN n = 1 THEN -1234.567 ELSE 3000 END,
                  77.7
           FROM generate_series(1, 1000) AS n;
           INSERT INTO bordro.TBLMUHTASAR (ISYERI, DONEMYIL, DONEMAY, TCKNO) VALUES (3, 2025, 3, '99999999999'),
                                                                                (1, 2025, 2, '88888888888'))");
    // Both variants' windows, each on its own declaration of the month.
    for (const char* number : {kNumber, kSecondVariant}) {
        SCOPED_TRACE(number);
        const auto window = Open(number);
        // The timer starts once the window is open and is read right after the fetch, so neither
        // opening nor the checks below count towards the limit.
        const ThreadCpuTimer timer;
        window->BordrodanSgkBildirimleri();
        const qint64 elapsed = timer.Elapsed();
        // This compares pointers, which works because the loop runs over the two constants
        // themselves. Separate property names are needed, as a second value under the same name
        // would replace the first.
        RecordProperty(number == kNumber ? "milliseconds" : "second_variant_milliseconds", int(elapsed));
        EXPECT_LT(elapsed, 2000);
        TableView& view = window->Grid("cxtblvwSgkBildirimleri")->View();
        // The count ends the test if it is wrong, because records 0 and 1 are read next.
        ASSERT_EQ(view.RecordCount(), 1000);
        const DeclarationGrid& grid = *window->Grid("cxtblvwSgkBildirimleri");
        // The first worker: no day of entry, and the payroll's negative tax as an amount of two places.
        EXPECT_FALSE(IsGridValueFilled(view, 0, grid.ColumnIndex("clSgkBiliseGirisGun")));
        // The sign is dropped and the third decimal rounded: -1234.567 becomes 1234.57. Worker 1
        // is expected at record 0 although it belongs to workplace 2, so these checks depend on
        // the rows not being ordered by workplace.
        EXPECT_EQ(GetGridValue(view, 0, grid.ColumnIndex("clSgkBilGvKesintisi")), Variant(1234.57_d));
        EXPECT_EQ(GetGridValue(view, 1, grid.ColumnIndex("clSgkBiliseGirisGun")), Variant(1));
        // The payroll's code '01' is displayed as its name from the list. The neighbouring checks
        // look at stored values, where the day is a number and the year a text.
        EXPECT_EQ(view.TextAt(grid.ColumnIndex("clSgkBilBelTuru"), 1), "TÜM SİG.KOLLARI/YABNC UYR");
        EXPECT_EQ(GetGridValue(view, 1, grid.ColumnIndex("clSgkBilHizmetYil")), Variant("2025"));
        // One thousand wages of 30,000. Totals added twice during the import would show up here as
        // 60.000.000,00.
        EXPECT_EQ(window->Find<TKovEdit>("txtHakEdUcretTop")->Text(), "30.000.000,00");
        EXPECT_EQ(window->Find<TKovEdit>("txtDVKesTop")->Text(), "77.700,00");
        // Worker 1 brings 1,234.57 and the other 999 bring 3,000 each, so 2,997,000 + 1,234.57 =
        // 2,998,234.57. Had the negative sign been kept, the total would fall short.
        EXPECT_EQ(window->Find<TKovEdit>("txtGelirVKesTop")->Text(), "2.998.234,57");
    }
}

TEST_F(MuhSgkPayroll, TheSecondVariantsWindowFillsItsFourGridsFromThePayroll)
{
    LinkPayroll();
    // The tax rows are the same as in the first variant's test, so equal results can be expected.
    // Of the four insured rows, one is in workplace 3 and one in February, which leaves AYŞE and
    // ALİ. The annex row is given by position: the '80' near its end is the rate, and 80 per cent
    // of 6,000 is the 4,800 that follows.
    Sql(R"(INSERT INTO bordro.MATRAH_VERGI_BILDIRIM VALUES
               (1, '011', 20000, 0), (2, '011', 17000, 0), (1, '012', 60000, 6000), (3, '012', 99000, 9900),
               (1, '021', 5000, 1000);
           INSERT INTO bordro.TBLMUHTASAR (ISYERI, DONEMYIL, DONEMAY, BELGEMAHIYET, TCKNO, ADI, HAKEDILENUCRET,
                                           GIRISGUN, GVKESINTI, DVKESINTI)
           VALUES (1, 2025, 3, 'A', '10000000146', 'AYŞE', 30000, '3', -1234.567, 77.7),
                  (2, 2025, 3, 'A', '10000000147', 'ALİ', NULL, NULL, 100, NULL),
                  (3, 2025, 3, 'A', '99999999999', 'BAŞKA', 1, '1', 1, 1),
                  (1, 2025, 2, 'A', '88888888888', 'ŞUBAT', 1, '1', 1, 1);
           INSERT INTO bordro.TBLMUHTASARARGEGVSTOPAJ VALUES
               (1, 2025, 3, 0, '034-01', '034251', '12', '1234567', 'Merkez', '1', 'AYŞE YILMAZ', '10000000146',
                '01.01.2024', 50000, 40000, 6000, 0, 6000, '80', 4800))");
    const auto window = Open(kSecondVariant);
    // Confirms that the stored type 8 is the second variant; otherwise the rest would quietly
    // repeat the first variant's test.
    ASSERT_EQ(window->BeyannameBaseData().BeyannameTipi, TBeyannameTipi::btMuhSgk2);

    // The tax bases read as the second variant's list names its wage codes.
    window->BordrodanVergiyeTabiIslemler();
    EXPECT_EQ(
        Cells(*window, "cxgrdtblvwVergiyeTabiIslemler", {"clVTIOdemeTurKodu", "clVTIGayrisafiTut", "clVTIVergiKesTut"}),
        "Asgari Ücretli (GVK Md. 94/1)|37.000,00|0,00; "
        "Diğer Ücretler ile Ücret Sayılan Ödemeler (GVK Md. 94/1)|60.000,00|6.000,00");
    EXPECT_EQ(window->Find<TKovEdit>("txtToplamGayriSafiTut")->Text(), "97.000,00");

    // The month's insured workers of the two workplaces: an amount the payroll left empty is 0, an empty day of
    // entry stays empty, and a negative tax comes as its amount.
    window->BordrodanSgkBildirimleri();
    // Chosen so that ALİ's empty wage, day of entry and stamp duty are all visible beside AYŞE's
    // filled ones.
    const QStringList columns{"clSgkBilAd",          "clSgkBilBelgeMahiyeti", "clSgkBilHakEdilenUcret",
                              "clSgkBiliseGirisGun", "clSgkBilGvKesintisi",   "clSgkBilDVKesintisi"};
    EXPECT_EQ(Cells(*window, "cxtblvwSgkBildirimleri", columns),
              "AYŞE|Asıl|30.000,00|3|1.234,57|77,70; ALİ|Asıl|0,00||100,00|0,00");
    const DeclarationGrid& sgk = *window->Grid("cxtblvwSgkBildirimleri");
    // The text cannot show whether a zero was stored, so this asks for the cell itself: the
    // missing wage is a filled 0, the missing day of entry is not filled.
    EXPECT_TRUE(IsGridValueFilled(sgk.View(), 1, sgk.ColumnIndex("clSgkBilHakEdilenUcret")));
    EXPECT_FALSE(IsGridValueFilled(sgk.View(), 1, sgk.ColumnIndex("clSgkBiliseGirisGun")));
    EXPECT_EQ(window->Find<TKovEdit>("txtHakEdUcretTop")->Text(), "30.000,00");
    // 1,234.57 from AYŞE's negative tax and 100 from ALİ. Subtracting hers would have given a
    // negative total.
    EXPECT_EQ(window->Find<TKovEdit>("txtGelirVKesTop")->Text(), "1.334,57");

    // A parameter of the focused row's first cell wins over the payroll.
    Sql(QString("INSERT INTO TBLBEYANNAMEPRMTANIM (BEYANNAMENO, ALANADI, TANIMTIPI, DEGER) "
                "VALUES ('%1', 'cxtblvwSgkBildirimleri#2#1', 0, 'A')")
            .arg(kSecondVariant));
    // Record 1 is the second row, which the parameter's name calls "#2#1". The focus has to be
    // moved there, because the parameter is looked up for the focused row.
    window->Grid("cxtblvwSgkBildirimleri")->View().SetCurrentRecord(1);
    window->BordrodanSgkBildirimleri();
    EXPECT_EQ(sgk.View().RecordCount(), 2);
    Sql("DELETE FROM TBLBEYANNAMEPRMTANIM");

    // A day of entry that is no number ends the import with the rows taken before it; it is not written as 0.
    Sql("UPDATE bordro.TBLMUHTASAR SET GIRISGUN = 'x' WHERE ADI = 'ALİ'");
    // AYŞE's row is taken before ALİ's fails, so two rows become three. The names below also show
    // that the failing row does not stay behind half filled.
    EXPECT_THROW(window->BordrodanSgkBildirimleri(), EConvertError);
    EXPECT_EQ(Cells(*window, "cxtblvwSgkBildirimleri", {"clSgkBilAd"}), "AYŞE; ALİ; AYŞE");

    // The R&D annex: the workplace and its employee, whose write-off reaches the tax-base page.
    window->KovrelBordrodanGetir("cxgrdtblvwGVSK");
    // The workplace grid is filled first and the employee grid by a second call; one fetch does
    // not bring the other.
    EXPECT_EQ(Cells(*window, "cxgrdtblvwGVSK", {"clGVSKGVtojSil", "clGVSKGVtojAes"}), "1234567|Merkez");
    window->KovrelBordrodanGetir("cxgrdtblvwGVSE");
    // The education code '1' of the payroll appears as its long name from the list, and the text
    // date as a date.
    EXPECT_EQ(Cells(*window, "cxgrdtblvwGVSE",
                    {"clGVSEGVtojIiTu", "clGVSEGVtojCisAdya", "clGVSEGVtojIasmari", "clGVSEGVtojAeH",
                     "clGVSEGVtojTkidiceut"}),
              "Doktoralı Olanlar ile Desteklenecek Program Alanlarından Birinde Yüksek Lisanslı Olanlar (*****)|"
              "AYŞE YILMAZ|01.01.2024|6.000,00|4.800,00");
    // The employee's write-off of 4,800 is carried over to the tax-base page by the fetch itself.
    EXPECT_EQ(window->Find<TKovEdit>("txtKanun5746TecilTut")->Text(), "4.800,00");
}

TEST_F(MuhSgkPayroll, AnEmptyPeriodOfThePayrollIsToldAndAddsNothing)
{
    LinkPayroll();
    // The first two rows have period type 0 and the third has 1, with its own workplace and a
    // write-off of 1. That third row must not appear in either grid nor in the total. The first
    // two name the same register number although their ISYERI differs, so the workplace grid has
    // to merge them.
    Sql(R"(INSERT INTO bordro.TBLMUHTASARARGEGVSTOPAJ VALUES
               (1, 2025, 3, 0, '034-01', '034251', '12', '1234567', 'Merkez', '1', 'AYŞE YILMAZ', '10000000146',
                '01.01.2024', 50000, 40000, 6000, 0, 6000, '80', 4800),
               (2, 2025, 3, 0, '034-01', '034251', '12', '1234567', 'Merkez', '3', 'ALİ KAYA', '10000000147',
                '01.02.2024', 30000, 25000, 3000, 0, 3000, '95', 2850),
               (1, 2025, 3, 1, '034-09', '034252', '3', '7654321', 'Şube', '1', 'ÜÇ AYLIK', '10000000148',
                '01.02.2024', 1, 1, 1, 0, 1, '80', 1))");
    const auto window = Open();
    // TBLMUHTASAR has no rows in this test, so the insured workers' fetch finds an empty month and
    // says so.
    window->BordrodanSgkBildirimleri();
    EXPECT_TRUE(messages.Told(Message(12300)));
    window->KovrelBordrodanGetir("cxgrdtblvwGVSK");
    // The two monthly workers share one workplace.
    EXPECT_EQ(Cells(*window, "cxgrdtblvwGVSK", {"clGVSKGVtojVod", "clGVSKGVtojSil", "clGVSKGVtojAes"}),
              "BESIKTAS VERGI DAIRESI|1234567|Merkez");
    // Unlike the workplaces, the employees are not merged: both monthly workers get a row.
    window->KovrelBordrodanGetir("cxgrdtblvwGVSE");
    EXPECT_EQ(Cells(*window, "cxgrdtblvwGVSE", {"clGVSEGVtojCisAdya", "clGVSEGVtojAeH", "clGVSEGVtojTkidiceut"}),
              "AYŞE YILMAZ|6.000,00|4.800,00; ALİ KAYA|3.000,00|2.850,00");
    // 4,800 + 2,850 = 7,650. The row of the other period type would have made it 7,651.
    EXPECT_EQ(window->Find<TKovEdit>("txtKanun5746TecilTut")->Text(), "7.650,00");
    // The month is moved in the window's data alone, and the next fetch reads it from there. No
    // annex row exists for month 4, which gives message 12302, a different one from that of the
    // insured workers.
    window->Data().BasAy = 4;
    window->KovrelBordrodanGetir("cxgrdtblvwGVSE");
    EXPECT_TRUE(messages.Told(Message(12302)));
}

/// What the payroll brings in of an awkward month, as each version's window shows it and its file writes it: sums of
/// the tax bases with a tenth of a kuruş, taken as they are and rounded only in the totals; the insured workers'
/// amounts at two places, half a kuruş away from zero; and the R&D write-off as the payroll worked it out.
TEST_F(MuhSgkPayroll, AnAwkwardMonthsPayrollFiguresReachEveryVersionsTotalsAndFile)
{
    LinkPayroll();
    // The amounts sit on or near half a kuruş so that the order of adding and rounding shows.
    // Summed as they are, 011 gives 1000.009 and 150.009 and 012 gives 500.125 and 75.015. The
    // write-off is 95 per cent of 1000.005, which is 950.00475.
    Sql(R"(INSERT INTO bordro.MATRAH_VERGI_BILDIRIM VALUES
               (1, '011', 1000.005, 150.005), (2, '011', 0.004, 0.004), (1, '012', 500.125, 75.015),
               (2, '012', 0, 0);
           INSERT INTO bordro.TBLMUHTASAR (ISYERI, DONEMYIL, DONEMAY, BELGEMAHIYET, TCKNO, ADI, HAKEDILENUCRET,
                                           GVKESINTI, DVKESINTI)
           VALUES (1, 2025, 3, 'A', '10000000146', 'AYŞE', 30000.005, -0.005, 227.725),
                  (2, 2025, 3, 'A', '10000000147', 'ALİ', 0.004, 100.115, 0);
           INSERT INTO bordro.TBLMUHTASARARGEGVSTOPAJ VALUES
               (1, 2025, 3, 0, '034-01', '034251', '1', '1234567', 'Merkez', '1', 'AYŞE YILMAZ', '10000000146',
                '01.01.2024', 50000, 40000, 1000.005, 0, 1000.005, '95', 950.00475))");
    struct Version {
        int tipi;
        const char* surum;
    };
    // Types and version numbers as stored in the declaration's row; the same expectations must
    // hold for each pair.
    const Version versions[] = {{2, "15"}, {2, "16"}, {2, "17"}, {2, "18"}, {2, "19"}, {2, "20"},
                                {8, "7"},  {8, "8"},  {8, "9"},  {8, "10"}, {8, "11"}, {8, "12"}};
    for (const auto& [tipi, surum] : versions) {
        SCOPED_TRACE(QString("%1/%2").arg(tipi).arg(surum).toStdString());
        // One declaration is switched from version to version instead of storing a dozen. It has
        // to happen before Open, which reads type and version from this row. The placeholders are
        // filled one by one because the type is a number.
        Sql(QString("UPDATE TBLBEYANNAME SET BEYANNAMETIPI = %1, SURUM = '%2' WHERE BEYANNAMENO = '%3'")
                .arg(tipi)
                .arg(surum)
                .arg(kNumber));
        // A new window for each version starts with empty grids, so the expected rows are those of
        // this pass alone.
        const auto window = Open();
        window->BordrodanVergiyeTabiIslemler();
        window->BordrodanSgkBildirimleri();
        window->KovrelBordrodanGetir("cxgrdtblvwGVSE");
        const auto shown = [&](const char* edit) { return window->Find<TKovEdit>(edit)->Text(); };
        // Display rounds each row to two places while the grid keeps the finer value, as the
        // totals and the file further down show.
        EXPECT_EQ(Cells(*window, "cxgrdtblvwVergiyeTabiIslemler", {"clVTIGayrisafiTut", "clVTIVergiKesTut"}),
                  "1.000,01|150,01; 500,13|75,02");
        // The sums before rounding: 1.500,134 and 225,024, not the 1.500,14 and 225,03 of the rounded rows.
        EXPECT_EQ(shown("txtToplamGayriSafiTut"), "1.500,13");
        EXPECT_EQ(shown("txtToplamVergiKesTut"), "225,02");
        // Here rounding happens on the way in: -0.005 becomes 0.01, 100.115 becomes 100.12 and
        // 0.004 becomes 0.00.
        EXPECT_EQ(Cells(*window, "cxtblvwSgkBildirimleri",
                        {"clSgkBilHakEdilenUcret", "clSgkBilGvKesintisi", "clSgkBilDVKesintisi"}),
                  "30.000,01|0,01|227,73; 0,00|100,12|0,00");
        EXPECT_EQ(shown("txtHakEdUcretTop"), "30.000,01");
        // This tells the two ways of rounding apart: 0.01 + 100.12 = 100.13, whereas adding first
        // would give 0.005 + 100.115 = 100.12.
        EXPECT_EQ(shown("txtGelirVKesTop"), "100,13");
        EXPECT_EQ(shown("txtDVKesTop"), "227,73");
        EXPECT_EQ(shown("txtGvsTerkinTop"), "950,00");
        EXPECT_EQ(shown("txtKanun5746TecilTut"), "950,00");
        // 225.02 less the write-off of 950.00 is -724.98. The remainder may be negative, and the
        // same amount then appears without its sign as the refund.
        EXPECT_EQ(shown("txtTerkinSonraKalanGVT"), "-724,98");
        EXPECT_EQ(shown("txtVBIadeEdilecek"), "724,98");

        // The taxpayer and who prepares the declaration, which every file names.
        for (const auto& [edit, text] : {std::pair{"txtVergiKimlikNo", "1234567890"},
                                         {"txtSoyadi", "ÖRNEK TİCARET A.Ş."},
                                         {"txtIrtibatTel__1", "212"},
                                         {"txtIrtibatTel__2", "5550101"},
                                         {"txtBynDuzTCKimlikNo", "10000000146"},
                                         {"txtBynDuzAdi", "AYŞE"},
                                         {"txtBynDuzSoyadi", "YILMAZ"},
                                         {"txtBynDuzTelNo__1", "212"},
                                         {"txtBynDuzTelNo__2", "5550102"},
                                         {"txtDuzenlemeVergiKNo", "1234567890"},
                                         {"txtDuzenlemeSoyadi", "ÖRNEK TİCARET A.Ş."},
                                         {"txtDuzenlemeTelNo__1", "212"},
                                         {"txtDuzenlemeTelNo__2", "5550101"}}) {
            // An edit that this version's window does not have comes back as null and is passed
            // over, so one list serves both variants.
            if (TKovEdit* control = window->Find<TKovEdit>(edit))
                control->SetText(QString::fromUtf8(text));
        }
        const DeclarationVersion& version = *DeclarationVersion::Find(window->Data().BeyannameTipi, surum);
        TMuhSgkBeyannamesiXmlHazirla writer(*window, version.Descriptor(), {});
        // The file is in ISO-8859-9 and is decoded before it is searched. If the writer returns
        // nothing, the text is empty and the checks below fail by element instead of the test
        // stopping on an empty optional.
        const QString file = QStringDecoder("ISO-8859-9").decode(writer.Build().value_or(QByteArray()));
        // The file uses a point and no thousands separator. The tax rows keep their finer sums,
        // such as 1000.009, while the totals are rounded to 1500.13. The write-off appears both
        // ways: 950.0 on the tax-base page and 950.00475 in the annex. A search of the whole text
        // proves that an element with this value exists, not where it stands.
        for (const char* element :
             {"<gayrisafiTutar>1000.009</gayrisafiTutar>", "<kesintiTutari>150.009</kesintiTutari>",
              "<gayrisafiTutar>500.125</gayrisafiTutar>", "<kesintiTutari>75.015</kesintiTutari>",
              "<toplamGayrisafiTutar>1500.13</toplamGayrisafiTutar>",
              "<toplamKesintiTutari>225.02</toplamKesintiTutari>", "<terkinTutari5746>950.0</terkinTutari5746>",
              "<terkinSonrasiTutar>-724.98</terkinSonrasiTutar>", "<matrah>1500.13</matrah>",
              "<tahakkukEden>-724.98</tahakkukEden>", "<odenecek>0.0</odenecek>", "<iadeEdilecek>724.98</iadeEdilecek>",
              "<hakEdilenUcret>30000.01</hakEdilenUcret>", "<gvKesinti>0.01</gvKesinti>",
              "<damgaVKesinti>227.73</damgaVKesinti>", "<gvKesinti>100.12</gvKesinti>",
              "<terkinEdilecekTutar>950.00475</terkinEdilecekTutar>"})
            EXPECT_TRUE(file.contains(QString::fromUtf8(element))) << element;
    }
}

} // namespace
} // namespace tavelmor
