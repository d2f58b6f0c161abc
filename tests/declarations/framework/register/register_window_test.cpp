/*
 * Drives the declaration register's window over a test database and checks what it opens, stores,
 * refuses and lists. A test opens the window through the form registry, reaches its controls by
 * name, and enters values or clicks as a user does. The outcome is read back from the list
 * `opened`, which the sample version fills in place of a real window, from the stored rows, or
 * from the texts on the screen. The rows and the services a test needs have to be in place before
 * the window opens, and the window is deleted before the base fixture is torn down.
 */
#include "core/session/custom_parameters.h"
#include "core/session/session.h"
#include "declarations/framework/declaration_factory.h"
#include "declarations/framework/register/payroll_link.h"
#include "platform/services.h"
#include "platform/widgets/user_input.h"
#include "support/company_fixture.h"
#include "support/printers.h"
#include "support/test_database.h"
#include "ui/controls/combo_box.h"
#include "ui/forms/form_registry.h"
#include "ui/grid/query_grid.h"

#include <QPointer>

namespace tavelmor {
namespace {

/// What the sample family's version windows were asked to open.
QList<TBeyannameBaseData> opened;

// Takes the place of a real window maker: it keeps the data it was called with and returns no
// form, so a test can check the request itself.
TBasisKovForm* RecordOpening(const ProgramContext&, TBeyannameBaseData data)
{
    opened << data;
    return nullptr;
}

VersionDescriptor NoRows()
{
    return {};
}

/// The first version of the sample family has a window; its later ones have none.
const DeclarationVersion sampleFirst{TBeyannameTipi::btXXX, "1", &NoRows, &RecordOpening};

// A payroll link that a test can switch off. The schema it names, bordro, is the one the
// withholding test creates, so the workplaces are looked up in that test's own table.
class PayrollBooks : public PayrollLinkService {
public:
    // The answer is worked out anew at each call, so a change of `linked` counts from the next
    // question on, with no need to open the window again.
    std::optional<TPaketBaglantiBilgileri> GetPaketBaglantisi() override
    {
        return linked ? std::optional(TPaketBaglantiBilgileri{.dbName = "bordro", .user = testPayrollLogin})
                      : std::nullopt;
    }
    bool linked = true;
};

// The window is held by a QPointer, which turns null if the window is destroyed elsewhere, so
// deleting it again here does no harm.
class DeclarationRegister : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        opened.clear();
        // Types 7, 2 and 8 are the sample family and the two withholding variants. S_YEDEK2 starts
        // as NULL, so a value found there later was written through the window.
        Sql(R"(INSERT INTO TBLBYNVERGIDAIRE (VDKOD, VDIL, VDAD) VALUES ('034251', 'İSTANBUL', 'BEŞİKTAŞ VERGİ DAİRESİ');
               INSERT INTO TBLBEYANNAME (BEYANNAMENO, BEYANNAMETIPI, SURUM, BAS_YIL, BAS_AY, BIT_YIL, BIT_AY,
                                         VERGIDAIRENO, S_YEDEK2)
               VALUES ('000000000000001', 7, '1', 2025, 3, 2025, 3, '034251', NULL),
                      ('000000000000002', 7, '2', 2025, 3, 2025, 3, '034251', NULL),
                      ('000000000000003', 2, '21', 2025, 3, 2025, 3, '034251', NULL),
                      ('000000000000004', 8, '12', 2025, 3, 2025, 3, '034251', NULL))");
    }

    void TearDown() override
    {
        delete window_;
        CompanyTest::TearDown();
    }

    void Open()
    {
        delete window_;
        // A failed ASSERT leaves this helper only, and the calling test runs on.
        window_ = ProgramRegistration::Find("TfBeyannameKayit")->Run({.module = 12, .program = 319}, false);
        ASSERT_TRUE(window_);
    }

    // The name must belong to a control of the open window, because the pointer found is
    // dereferenced unchecked.
    Component& Control(const QString& name) { return *window_->FindComponent(name); }

    // A short number is enough: "1" is completed to the fifteen digits of the stored key, as the
    // first test sees in BeyannameNo.
    void GoTo(const QString& number) { ASSERT_TRUE(EnterValue(Control("BEYANNAMENO"), number)); }

private:
    QPointer<TBasisKovForm> window_;
};

TEST_F(DeclarationRegister, ADeclarationOpensInTheWindowOfItsExactVersion)
{
    Session().GetCustomParams().AddPrgItem("YENIBEYANNAME", "XXX");
    Open();
    GoTo("1");
    ASSERT_TRUE(ClickComponent(Control("BynGoruntule")));
    // Stops the test here if nothing was opened, since the lines below read the first element.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].BeyannameNo, "000000000000001");
    EXPECT_EQ(opened[0].BeyannameTipi, TBeyannameTipi::btXXX);
    EXPECT_EQ(opened[0].Surum, "1");
    EXPECT_EQ(opened[0].BasAy, 3);
    EXPECT_EQ(opened[0].VergiDairesiAdi, "BEŞİKTAŞ VERGİ DAİRESİ");
    EXPECT_FALSE(opened[0].PersonelBaglantisi);

    // The register offers the second version, which has no window: nothing opens, and nothing is told.
    GoTo("2");
    EXPECT_EQ(Control("SURUM_C").Text(), "2");
    ASSERT_TRUE(ClickComponent(Control("BynGoruntule")));
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(DeclarationRegister, TheSampleFamilyIsOfferedOnlyUnderItsProgramParameter)
{
    // Finds the control again at each call, so it also works on the second window, after Open has
    // deleted the first.
    const auto offered = [this] {
        return dynamic_cast<TKovComboBox&>(Control("BEYANNAMETIPI_C")).Items().contains("XXX");
    };
    Open();
    EXPECT_FALSE(offered());
    Session().GetCustomParams().AddPrgItem("YENIBEYANNAME", "XXX");
    Open();
    EXPECT_TRUE(offered());
}

TEST_F(DeclarationRegister, AWithholdingDeclarationTakesThePayrollsWorkplacesOnly)
{
    Sql(R"(CREATE SCHEMA bordro;
           CREATE TABLE bordro.tblsirket (ISYERI varchar(10), UNVAN varchar(50), CP_YEDEK2 varchar(1));
           INSERT INTO bordro.tblsirket VALUES ('A1', 'Merkez', 'A'), ('B2', 'Fabrika', 'A'), ('C3', 'Kapalı', 'P'))");
    PayrollBooks payroll;
    // Declared after `payroll`, so it is destroyed first and the service is withdrawn while its
    // object still exists.
    const ScopedService<PayrollLinkService> provided(payroll);
    Open();
    GoTo("3");
    EXPECT_TRUE(Control("PersonelSirketi").Visible());
    ASSERT_TRUE(EnterValue(Control("PersonelSirketi"), "A1, B2"));
    ASSERT_TRUE(EnterValue(Control("VERGIDAIRENO"), "034251"));
    // Reaching the end of the record stores it, and the focus goes back to the number.
    EnterValue(Control("golge_text"), "");
    // The typed list "A1, B2" is stored without its blank, as quoted codes in brackets.
    EXPECT_EQ(Sql("SELECT S_YEDEK2 FROM TBLBEYANNAME WHERE BEYANNAMENO = '000000000000003'"), "('A1','B2')");

    // A code that the payroll does not have, or text that is no code at all, is refused and never stored.
    GoTo("3");
    // The second text begins with a code that exists and then closes the quote and the bracket of
    // the stored form, so checking only its start would let it through.
    for (const char* typed : {"D4", "A1') OR ('1'='1"}) {
        const QString refusal = Refusal([&] { EnterValue(Control("PersonelSirketi"), typed); });
        EXPECT_TRUE(Message(3242).OccursIn(refusal)) << refusal.toStdString();
    }
    EXPECT_EQ(Sql("SELECT S_YEDEK2 FROM TBLBEYANNAME WHERE BEYANNAMENO = '000000000000003'"), "('A1','B2')");
    // A closed company is the payroll's still: the month it closed in is declared with its last payroll.
    ASSERT_TRUE(EnterValue(Control("PersonelSirketi"), "A1,C3"));
    EnterValue(Control("golge_text"), "");
    EXPECT_EQ(Sql("SELECT S_YEDEK2 FROM TBLBEYANNAME WHERE BEYANNAMENO = '000000000000003'"), "('A1','C3')");

    // The second withholding variant has no payroll company, nor has any declaration without the link.
    Control("PersonelSirketi").SetText("A1");
    GoTo("4");
    EXPECT_FALSE(Control("PersonelSirketi").Visible());
    // Declaration 3 showed the field while the link was on, so the link alone accounts for its
    // absence now.
    payroll.linked = false;
    GoTo("3");
    EXPECT_FALSE(Control("PersonelSirketi").Visible());
}

TEST_F(DeclarationRegister, TheListSortsAndFiltersTheDeclarationsByTheTextsItShows)
{
    Sql(R"(INSERT INTO TBLBEYANNAME (BEYANNAMENO, BEYANNAMETIPI, SURUM, BAS_YIL, BAS_AY, BIT_YIL, BIT_AY, VERGIDAIRENO)
           VALUES ('000000000000005', 0, '44', 2024, 1, 2024, 1, '034251'),
                  ('000000000000006', 5, '5', 2024, 2, 2024, 2, '034251'),
                  ('000000000000007', 6, '23', 2024, 1, 2024, 3, '034251'),
                  ('000000000000008', 9, '9', 2024, 1, 2024, 3, '034251'))");
    Open();
    auto& grid = dynamic_cast<TKovrelGrid2&>(Control("grdBeyannameKayit"));
    // With background binding off, the rows are there when Refresh returns.
    grid.AsyncBinding = false;
    grid.Refresh();
    // Gives each shown record as the last digit of its number and the column's text, in the order
    // of the list.
    const auto shown = [&](const char* column) {
        QStringList texts;
        for (const int record : grid.ShownRecords())
            texts << grid.TextAt("BEYANNAMENO", record).right(1) + ' ' + grid.TextAt(column, record);
        return texts.join("; ").toStdString();
    };
    // The families by their names, as the list shows them, not by what the books keep of them.
    grid.SortBy("CLC_BEYANNAMETIPI");
    // Sorted by the stored type numbers, the order would be 5, 3, 6, 7, 1, 2, 4, 8.
    EXPECT_EQ(shown("CLC_BEYANNAMETIPI"),
              "6 Damga Vergisi Beyannamesi; 7 Geçici Vergi Beyannamesi; 5 Katma Değer Vergisi Beyannamesi (KDV1); "
              "3 Muhtasar ve Prim Hizmet Beyannamesi; 4 Muhtasar ve Prim Hizmet Beyannamesi (İkinci Tür); "
              "8 Plastik Poşet Beyannamesi; 1 XXX; 2 XXX");
    grid.SetFilter("CLC_BEYANNAMETIPI", {"", QSet<QString>{"Geçici Vergi Beyannamesi", "Damga Vergisi Beyannamesi"}});
    EXPECT_EQ(shown("CLC_BAS_AY"), "6 Şubat; 7 Ocak");
    grid.ClearFilters();
    grid.SortBy("CLC_BAS_AY", true);
    // Descending by name puts Şubat before Ocak before Mart; descending by month number, Mart
    // would lead. Equal months stay in the order of their numbers.
    EXPECT_EQ(shown("CLC_BAS_AY"), "6 Şubat; 5 Ocak; 7 Ocak; 8 Ocak; 1 Mart; 2 Mart; 3 Mart; 4 Mart");
}

} // namespace
} // namespace tavelmor
