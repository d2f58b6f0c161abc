#include "declarations/framework/declaration_factory.h"
#include "declarations/framework/grids/declaration_grid.h"
#include "declarations/framework/grids/grid_excel_import.h"
#include "declarations/framework/grids/grid_values.h"
#include "declarations/framework/parameters/parameter_buttons.h"
#include "declarations/framework/sheet_import.h"
#include "declarations/withholding/muhsgk_captions.h"
#include "declarations/withholding/muhsgk_form.h"
#include "declarations/withholding/muhsgk_versions.h"
#include "declarations/withholding/muhsgk_xml_writer.h"
#include "platform/table/table_view.h"
#include "platform/widgets/pages.h"
#include "platform/widgets/user_input.h"
#include "support/company_fixture.h"
#include "support/cpu_timer.h"
#include "support/printers.h"
#include "ui/excel/import_targets.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringDecoder>

namespace tavelmor {
namespace {

const VersionDescriptor& Version15()
{
    return DeclarationVersion::Find(TBeyannameTipi::btMuhSgk, "15")->Descriptor();
}

TEST(MuhSgkExcel, EveryGridOfTheWindowTakesASheetsRowsIntoColumnsItHas)
{
    // Version 21 holds every grid of the versions that open.
    ExpectSheetsFit(MuhSgkExcelGrids(), DeclarationVersion::Find(TBeyannameTipi::btMuhSgk, "21")->Descriptor(), true);
}

class MuhSgkWindow : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        window = Open("000000000000001", TBeyannameTipi::btMuhSgk, "15");
    }

    /// Stores the declaration of the version under the number, and shows it in its window: the first variant's of
    /// March 2025 and the second's of January, each of a tax office of its own.
    std::unique_ptr<TFrmBeyannameMuhSgk> Open(const char* number, TBeyannameTipi tipi, const char* surum)
    {
        const bool second = tipi == TBeyannameTipi::btMuhSgk2;
        Sql(QString(R"(INSERT INTO TBLBEYANNAME (BEYANNAMENO, BEYANNAMETIPI, SURUM, BAS_YIL, BAS_AY, BIT_YIL, BIT_AY,
                                                VERGIDAIRENO, DURUM)
                       VALUES ('%1', %2, '%3', 2025, %4, 2025, %4, '%5', 0))")
                .arg(number)
                .arg(int(tipi))
                .arg(surum)
                .arg(second ? 1 : 3)
                .arg(second ? "006101" : "034251"));
        return Show(number, DeclarationVersion::Find(tipi, surum)->Descriptor());
    }

    /// Turns the window to its annexes' page and there to the annex's tab, and lets the page lay itself out.
    void ShowAnnex(const char* annex)
    {
        window->pgcBeyanname.SetActivePage(*window->Find<TTabSheet>("tsEkler"));
        window->Find<TPageControl>("pgcEkler")->SetActivePage(*window->Find<TTabSheet>(annex));
        QApplication::processEvents();
    }

    /// The stored declaration in the window of the version.
    static std::unique_ptr<TFrmBeyannameMuhSgk> Show(const char* number, const VersionDescriptor& version)
    {
        auto form = std::make_unique<TFrmBeyannameMuhSgk>(ProgramContext{.caption = "Muhtasar"},
                                                          TBeyannameBaseData::Read(number), version);
        form->Show();
        return form;
    }

    /// A sheet's row for the grid, by the fields' names.
    std::unique_ptr<TBaseExcel> Row(const QString& grid, const std::map<QString, Variant>& values)
    {
        std::shared_ptr<ImportLayout>& layout = layouts[grid];
        if (!layout)
            layout = window->ExcelLayout(grid);
        return LayoutRow(*layout, values);
    }

    /// The taxpayer, who gives the declaration himself, with his telephone number.
    static void FillIdentity(TFrmBeyannameMuhSgk& form)
    {
        form.txtVergiKimlikNo.SetText("1234567890");
        form.txtSoyadi.SetText("ÖRNEK TİCARET A.Ş.");
        form.txtIrtibatTel__1.SetText("212");
        form.txtIrtibatTel__2.SetText("5550000");
        form.txtDuzenlemeVergiKNo.SetText("1234567890");
        form.txtDuzenlemeSoyadi.SetText("ÖRNEK TİCARET A.Ş.");
        form.txtDuzenlemeTelNo__1.SetText("212");
        form.txtDuzenlemeTelNo__2.SetText("5550000");
    }

    std::unique_ptr<TFrmBeyannameMuhSgk> window;
    std::map<QString, std::shared_ptr<ImportLayout>> layouts;
};

TEST_F(MuhSgkWindow, APaymentNeedsExactlyOneOfThePayeesIdentityNumbers)
{
    const std::pair<std::map<QString, Variant>, QString> checks[] = {
        {{{"ExlOdemeVKN", "1234567890"}}, ""},
        {{{"ExlOdemeTCKN", "100.000.001 46"}}, ""},
        {{}, "Alıcının TCKN veya VKN alanlarından en az biri girilmelidir."},
        {{{"ExlOdemeTCKN", "10000000146"}, {"ExlOdemeVKN", "1234567890"}},
         "Alıcının TCKN ve VKN alanları aynı anda girilemez. Sadece biri girilmelidir."},
        {{{"ExlOdemeTCKN", "1000000014"}}, "Alıcının TCKN 11 haneli olmalıdır."},
    };
    ImportRows rows;
    for (const auto& [values, reason] : checks) {
        std::unique_ptr<TBaseExcel> row = Row("cxgrdtblvwOdemeler", values);
        window->DataImportValidation(*row);
        EXPECT_EQ(row->Status(), reason.isEmpty() ? dsInitial : dsFail) << reason.toStdString();
        if (!reason.isEmpty())
            EXPECT_EQ(row->StatusMessage, reason);
        rows.push_back(std::move(row));
    }
    // A row of another grid is taken whatever it holds.
    std::unique_ptr<TBaseExcel> annex = Row("cxgrdtblvwYMIB", {{"ExlYMIBymadCii", "Kömür"}});
    window->DataImportValidation(*annex);
    EXPECT_EQ(annex->Status(), dsInitial);
    // Only the rows that passed are appended.
    window->RunDataImport(rows);
    EXPECT_EQ(window->Grid("cxgrdtblvwOdemeler")->View().RecordCount(), 2);
}

TEST_F(MuhSgkWindow, APayeesTextsFromASheetLoseTheBlanksAboutThemAsTypedOnesDo)
{
    // The file carries the cells as they stand: typed, a name or an address has no blanks about it.
    ImportSheet(*window, "cxgrdtblvwOdemeler",
                {{{"ExlOdemeSoyad", " YILDIZ "},
                  {"ExlOdemeAd", "ALİ  "},
                  {"ExlOdemeAdresi", "  Kızılay, Ankara"},
                  {"ExlOdemelerBelgeSeriSiraNo", " A 12 "},
                  {"ExlOdemeTCKN", "10000000146"},
                  {"ExlOdemeTurKodu", " 041"},
                  {"ExlOdemeGayrisafiTutar", 18000},
                  {"ExlOdemeBelgeTuru", "0"},
                  {"ExlOdemelerKesVergiTut", 3600}}});
    const DeclarationGrid& grid = *window->Grid("cxgrdtblvwOdemeler");
    ASSERT_EQ(grid.View().RecordCount(), 1);
    QStringList cells;
    for (const char* column :
         {"clOdemeSoyad", "clOdemeAd", "clOdemeAdresi", "clOdemelerBelgeSeriSiraNo", "clOdemeTurKodu"})
        cells << grid.View().ValueAt(grid.ColumnIndex(column), 0).AsString();
    EXPECT_EQ(cells.join('|'), "YILDIZ|ALİ|Kızılay, Ankara|A 12|041");
}

TEST_F(MuhSgkWindow, AThousandWorkersComeAfterTheSixRowsOfTheTaxNotice)
{
    ImportRows rows;
    for (int worker = 0; worker < 1000; ++worker) {
        rows.push_back(Row("cxtblvwSgkBildirimleri", {{"ExlSgkBilBelgeMahiyeti", "A"},
                                                      {"ExlSgkBilBelTuru", "01"},
                                                      {"ExlSgkBilSGNo", "10000000146"},
                                                      {"ExlSgkBilAd", "AYŞE"},
                                                      {"ExlSgkBilHakEdilenUcret", 30000},
                                                      {"ExlSgkBilGvKesintisi", 3000.5_d}}));
        window->DataImportValidation(*rows.back());
    }
    const ThreadCpuTimer timer;
    window->RunDataImport(rows);
    const qint64 elapsed = timer.Elapsed();
    RecordProperty("milliseconds", int(elapsed));
    EXPECT_LT(elapsed, 2000);
    EXPECT_EQ(window->Grid("cxtblvwSgkBildirimleri")->View().RecordCount(), 1000);
    EXPECT_EQ(window->Find<TKovEdit>("txtGelirVKesTop")->Text(), "3.000.500,00");

    // Rows of "Vergi Bildirimi" follow its six.
    ImportSheet(*window, "cxgrdtblvwVergiBildirimi", {{{"ExlVBCalisanBilgisi", "Ek"}, {"ExlVBToplamCalisanSay", 2}}});
    const DeclarationGrid& grid = *window->Grid("cxgrdtblvwVergiBildirimi");
    ASSERT_EQ(grid.View().RecordCount(), 7);
    EXPECT_EQ(grid.View().TextAt(grid.ColumnIndex("clVBCalisanBilgisi"), 5), "3.Ay - Diğer Ücretli");
    EXPECT_EQ(grid.View().TextAt(grid.ColumnIndex("clVBCalisanBilgisi"), 6), "Ek");
}

TEST_F(MuhSgkWindow, AThousandImportedWorkersAreCheckedWithinASecond)
{
    const std::vector<std::map<QString, Variant>> sheet(
        1000, {{"ExlSgkBilBelgeMahiyeti", "A"},    {"ExlSgkBilBelTuru", "01"},
               {"ExlSqkBilKanunNo", "05510"},      {"ExlSgkBilYeniUniteK", "01"},
               {"ExlSgkBilEskiUniteK", "01"},      {"ExlSgkBil\u0130sYeriSiraNo", "1234"},
               {"ExlSgkBililKodu", "034"},         {"ExlSgkBilAltIsverenNo", "001"},
               {"ExlSgkBilSGNo", "10000000146"},   {"ExlSgkBilAd", "AYŞE"},
               {"ExlSgkBilSoyad", "YILMAZ"},       {"ExlSgkBilPrimOdGunu", "30"},
               {"ExlSgkBilHakEdilenUcret", 26005}, {"ExlSgkBilTahakkukNedeni", "A"},
               {"ExlSgkBilHizmetAy", "03"},        {"ExlSgkBilHizmetYil", "2025"},
               {"ExlSgkBilGVMatrah", 22104},       {"ExlSgkBilHesapGV", 3315},
               {"ExlSgkBilAUIGvTutari", 3000},     {"ExlSgkBilGvKesintisi", 315},
               {"ExlSgkBilAUUDVTutari", 197},      {"ExlSgkBilDVKesintisi", 0.38_d}});
    ImportSheet(*window, "cxtblvwSgkBildirimleri", sheet);
    ASSERT_EQ(window->Grid("cxtblvwSgkBildirimleri")->View().RecordCount(), 1000);
    // The insured employees' rules, which walk every row.
    MuhSgkKurallar rules;
    rules.Add(*MuhSgk_15Kurallari().Find("sigortali-calisanlar"));
    TMuhSgkBeyannamesiXmlHazirla writer(*window, Version15(), rules);
    const ThreadCpuTimer timer;
    MuhSgkKurallariniUygula(writer, rules);
    const qint64 elapsed = timer.Elapsed();
    RecordProperty("milliseconds", int(elapsed));
    EXPECT_LT(elapsed, 1000);
    EXPECT_TRUE(messages.unclaimed.isEmpty());
}

TEST_F(MuhSgkWindow, TheShareBenefitSheetOfVersion16IsHeadedAsItsTemplate)
{
    const std::unique_ptr<TFrmBeyannameMuhSgk> v16 = Open("000000000000002", TBeyannameTipi::btMuhSgk, "16");
    QStringList titles;
    const std::shared_ptr<ImportLayout> layout = v16->ExcelLayout("cxgrdtblvwGvkMad17Kap");
    for (const TKovFieldProperties& field : layout->Columns)
        titles << field.Title;
    EXPECT_EQ(titles, QStringList({"Hizmet Erbabının Adı Soyadı", "TC Kimlik Numarası",
                                   "Pay Senetlerinin Veriliş Tarihi", "Hizmet Erbabının Bir Yıllık Ücret Tutarı",
                                   "Bedelsiz Veya İndirimli Verilen Pay Senetlerinin Rayiç Bedeli",
                                   "Hizmet Erbabınına Sağlanan Menfaat", "İstisnaya Konu Edilen Tutar",
                                   "İstisna Tutara İsabet Eden Gelir Vergisi"}));
    // Version 15 has no such list, and no sheet for it.
    EXPECT_THROW(window->ExcelLayout("cxgrdtblvwGvkMad17Kap"), EUnavailable);
}

TEST_F(MuhSgkWindow, TheShipEmployeesOfVersion21ComeFromASheetInItsOrder)
{
    window = Open("000000000000003", TBeyannameTipi::btMuhSgk, "21");
    std::vector<std::map<QString, Variant>> sheet;
    for (const char* name : {"AYŞE YILMAZ", "ALİ KAYA"})
        sheet.push_back({{"FExl4990GemiSicilNo", "1234567"},
                         {"FExl4990GemiAdSoyad", name},
                         {"FExl4990GemiTC", "10000000146"},
                         {"FExl4990GemiTarih", QDate(2024, 5, 2)},
                         {"FExl4990GemiBrutUcret", 40000},
                         {"FExl4990GemiKesilmeyenGV", 5000.5_d}});
    ImportSheet(*window, "cxgrdtblvw4990Gemi", sheet);
    const DeclarationGrid& grid = *window->Grid("cxgrdtblvw4990Gemi");
    ASSERT_EQ(grid.View().RecordCount(), 2);
    EXPECT_EQ(grid.View().TextAt(grid.ColumnIndex("cl4990GemiAdSoyad"), 1), "ALİ KAYA");
    EXPECT_EQ(grid.View().TextAt(grid.ColumnIndex("cl4990GemiKesGV"), 0), "5.000,50");
}

TEST_F(MuhSgkWindow, Version20sEmployeesComeFromSheetsOfTheColumnsItShows)
{
    const auto fields = [&](const QString& grid) {
        QStringList names;
        const std::shared_ptr<ImportLayout> layout = window->ExcelLayout(grid);
        for (const TKovFieldProperties& field : layout->Columns)
            names << field.Name;
        return names.join(' ');
    };
    // Version 15's sheets have none of version 20's columns.
    EXPECT_EQ(fields("cxgrdtblvwBKBI2"), "ExlBKBIkaun50linPjedu ExlBKBIkaun50linTN ExlBKBIkaun50linCisanre "
                                         "ExlBKBIkaun50linTlacr ExlBKBIkaun50linEeElecr ExlBKBIkaun50linKilyeV");
    window = Open("000000000000003", TBeyannameTipi::btMuhSgk, "20");
    // The columns that the window shows, in its order, less those it works out.
    EXPECT_EQ(fields("cxgrdtblvwG4KB"),
              "ExlG4KBgv46Casascur ExlG4KBgv46IsrilgePjedu ExlG4KBgv46CasadSad ExlG4KBgv46Casack "
              "ExlG4KBgv46CasaseslaTih ExlG4KBgv46CaIlBrUcTut ExlG4KBgv46ArgeUcrMat ExlG4KBgv46ArgeAzUcrMat "
              "ExlG4KBgv46ArgeVergiTut ExlG4KBgv46ArgeVergiTut2 ExlG4KBgv46MahEdVerTut");
    EXPECT_EQ(fields("cxgrdtblvwGVSE"),
              "ExlGVSEGVtojIiTu ExlGVSEGVtojCisAdya ExlGVSEGVtojCisTC ExlGVSEGVtojIasmari ExlGVSEGVtojButreopm "
              "ExlGVSEGVtojAeUettri ExlGVSEGVAzUcMat ExlGVSEGVTesUcMatUzHesVerTut ExlGVSEGVUcMatUzHesVerTut "
              "ExlGVSEGVMahEdVerTut ExlGVSEGVtojTkira");
    EXPECT_EQ(fields("cxgrdtblvwBKBI2"), "ExlBKBI2kaun50IsciTuru ExlBKBIkaun50linPjedu ExlBKBIkaun50linTN "
                                         "ExlBKBIkaun50Tarih ExlBKBIkaun50linCIBUT ExlBKBIkaun50linIKUM "
                                         "ExlBKBIkaun50linVTUM");

    // What is left of the tax after the minimum wage's is written off, and reaches the page's total.
    ImportSheet(*window, "cxgrdtblvwG4KB",
                {{{"ExlG4KBgv46CasadSad", "AYŞE YILMAZ"},
                  {"ExlG4KBgv46Casack", "10000000146"},
                  {"ExlG4KBgv46ArgeVergiTut2", 1000},
                  {"ExlG4KBgv46MahEdVerTut", 250}}});
    const DeclarationGrid& employees = *window->Grid("cxgrdtblvwG4KB");
    ASSERT_EQ(employees.View().RecordCount(), 1);
    EXPECT_EQ(employees.View().TextAt(employees.ColumnIndex("clG4KBgv46TerEdTut"), 0), "750,00");
    EXPECT_EQ(window->Find<TKovEdit>("txtGvk4691TopKesVergiTut")->Text(), "750,00");
    ImportSheet(*window, "cxgrdtblvwBKBI2",
                {{{"ExlBKBI2kaun50IsciTuru", "Destek Personeli"},
                  {"ExlBKBIkaun50linTN", "10000000146"},
                  {"ExlBKBIkaun50Tarih", QDate(2024, 5, 2)},
                  {"ExlBKBIkaun50linVTUM", 2000}}});
    const DeclarationGrid& research = *window->Grid("cxgrdtblvwBKBI2");
    ASSERT_EQ(research.View().RecordCount(), 1);
    EXPECT_EQ(research.View().TextAt(research.ColumnIndex("clBKBI2kaun50IsciTuru"), 0), "Destek Personeli");
    EXPECT_EQ(window->Find<TKovEdit>("txtKanun6550Ucret")->Text(), "2.000,00");
}

TEST_F(MuhSgkWindow, TheFileNeedsTheRowsOfTheTaxNoticeAndABranchNumber)
{
    FillIdentity(*window);
    EXPECT_TRUE(window->ValidateFormData());
    // Blanks are no branch; 0, the head office, is one.
    window->Find<TKovEdit>("txtSubeNo")->SetText("  ");
    EXPECT_FALSE(Refusal([&] { window->ValidateFormData(); }).isEmpty());
    EXPECT_TRUE(messages.Told(muhsgk::msg::SubeNoGirilmelidir));
    window->Find<TKovEdit>("txtSubeNo")->SetText("0");
    // The check of the tax notice comes first.
    window->Grid("cxgrdtblvwVergiBildirimi")->ClearGridRows();
    window->Find<TKovEdit>("txtSubeNo")->SetText("");
    EXPECT_FALSE(Refusal([&] { window->ValidateFormData(); }).isEmpty());
    EXPECT_TRUE(messages.Told(Message(3227)));
    // Clearing the grid with its button gives it its six rows again.
    window->GridButtons("cxgrdtblvwVergiBildirimi").OnClearRowsButton.After();
    EXPECT_EQ(window->Grid("cxgrdtblvwVergiBildirimi")->View().RecordCount(), 6);
    // "Formu Temizle" empties the branch number with every other field: the file waits until one is typed again.
    window->FormuTemizle();
    EXPECT_EQ(window->Find<TKovEdit>("txtSubeNo")->Text(), "");
    FillIdentity(*window);
    EXPECT_FALSE(Refusal([&] { window->ValidateFormData(); }).isEmpty());
    EXPECT_TRUE(messages.Told(muhsgk::msg::SubeNoGirilmelidir));
}

TEST_F(MuhSgkWindow, TheRowsOfTheTaxNoticeKeepTheirOrderWhateverTitleIsClicked)
{
    const std::unique_ptr<TFrmBeyannameMuhSgk> v7 = Open("000000000000003", TBeyannameTipi::btMuhSgk2, "7");
    for (TFrmBeyannameMuhSgk* form : {window.get(), v7.get()}) {
        TableView& view = form->Grid("cxgrdtblvwVergiBildirimi")->View();
        const int count = form->Grid("cxgrdtblvwVergiBildirimi")->ColumnIndex("clVBToplamCalisanSay");
        view.SetValueAt(count, 0, 5);
        view.SetValueAt(count, 1, 2);
        for (int column = 0; column < view.ColumnCount(); ++column) {
            // Twice, for either order.
            view.ClickTitle(column);
            view.ClickTitle(column);
            EXPECT_FALSE(view.ColumnAt(column).Filterable) << column;
        }
        EXPECT_TRUE(view.SortKeys().empty());
        for (int row = 0; row < view.ShownRowCount(); ++row)
            EXPECT_EQ(view.RecordOfRow(row), row);
    }
}

TEST_F(MuhSgkWindow, AVersionsColumnsReadItsEditionsOfTheCodeListsAndItsWorkplaceChoicesTheFamilysList)
{
    VersionDescriptor version17 = MuhSgk_15().Next("17");
    BindEditions(version17);
    const auto later = Show("000000000000001", version17);
    for (TFrmBeyannameMuhSgk* form : {window.get(), later.get()}) {
        DeclarationGrid& zones = *form->Grid("cxgrdtblvwGVTT");
        TableView& view = zones.View();
        view.AppendRecord();
        zones.WriteRecord(0,
                          {{zones.ColumnIndex("clGVTTSBSeesol"), "10009"}, {zones.ColumnIndex("clGVTTSBRuat"), "7"}});
    }
    // The column shows the zone by its version's name, and the employees' choice names it as the family's list
    // does in every version, so that an employee copied from a return of another version keeps it.
    EXPECT_EQ(later->Grid("cxgrdtblvwGVTT")->View().TextAt("clGVTTSBSeesol", 0),
              "İSTANBUL İHTİSAS SERBEST BÖLGE MÜDÜRLÜĞÜ");
    for (TFrmBeyannameMuhSgk* form : {window.get(), later.get()})
        EXPECT_EQ(form->cbclGVTTSBSeesolVehsNo.Values(),
                  QStringList({"İSTANBUL ATATÜRK HAVALİMANI SERBEST BÖLGE MÜDÜRLÜĞÜ-7"}));
    // A code that only the later edition holds is refused by the earlier version's column, as typed.
    TableView& earlier = window->Grid("cxgrdtblvwOdemeler")->View();
    earlier.AppendRecord();
    EXPECT_EQ(Refusal([&] { earlier.InputCell("clOdemeTurKodu", 0, "153"); }), Message(3200).Text());
    TableView& payments = later->Grid("cxgrdtblvwOdemeler")->View();
    payments.AppendRecord();
    payments.InputCell("clOdemeTurKodu", 0, "153");
    EXPECT_EQ(payments.TextAt("clOdemeTurKodu", 0), "Elektronik Ticaret Kapsamında Yapılan Ödemeler (GVK md. 94/19)");
}

TEST_F(MuhSgkWindow, TheAnnexesTotalsOfEmployeesAreWholeNumbers)
{
    // The culture annex and both free zone pages count their employees; their totals are counts, not amounts.
    const std::tuple<const char*, const char*, const char*> counts[] = {
        {"cxgrdtblvwKYVG", "clKYVGkybIiSis", "txtKygTopIsciMukBilg"},
        {"cxgrdtblvwGVTT2", "clGVTTSBisSasi", "txtCalIsciSayTop"},
        {"cxgrdtblvwGVTT4", "clGVTTGVisSasi", "txtGVTTIsciSayTop"}};
    for (const auto& [name, column, total] : counts) {
        DeclarationGrid& grid = *window->Grid(name);
        for (const int employees : {2, 1}) {
            grid.View().AppendRecord();
            grid.WriteRecord(grid.View().RecordCount() - 1, {{grid.ColumnIndex(column), employees}});
        }
        EXPECT_EQ(window->Find<TKovEdit>(total)->Text(), "3") << name;
    }
    // So is the count of employees beside the revenue of the services sold abroad, which the file writes whole.
    DeclarationGrid& revenue = *window->Grid("cxgrdtblvwIKBH");
    const int employees = revenue.ColumnIndex("clIKBHGV33plIs");
    revenue.View().AppendRecord();
    revenue.WriteRecord(0, {{employees, 12}});
    EXPECT_EQ(revenue.View().TextAt(employees, 0), "12");
    // An amount's total keeps its decimals.
    DeclarationGrid& culture = *window->Grid("cxgrdtblvwKYVG");
    culture.WriteRecord(0, {{culture.ColumnIndex("clKYVGkybTkidiceT"), 1500}});
    EXPECT_EQ(window->Find<TKovEdit>("txtKygTopTerkiTut")->Text(), "1.500,00");
}

TEST_F(MuhSgkWindow, ThePreparerIsCheckedWhileTheCommonPagesBoxIsUnticked)
{
    // Ticked, as the window opens, the box leaves the preparer's page unchecked; unticked, that page is checked as in
    // every family, its area code too, which must have three digits.
    FillIdentity(*window);
    window->txtDuzenlemeSoyadi.SetText("");
    EXPECT_TRUE(window->chkBeyanEdilecekBilgimYok.Checked());
    EXPECT_EQ(Refusal([&] { window->ValidateFormData(); }), "");
    window->chkBeyanEdilecekBilgimYok.SetChecked(false);
    EXPECT_EQ(Refusal([&] { window->ValidateFormData(); }), Message(2801).Text());
    EXPECT_EQ(window->pgcBeyanname.ActivePage(), &window->tsDuzenlemeBilgileri);
    window->txtDuzenlemeSoyadi.SetText("ÖRNEK TİCARET A.Ş.");
    window->txtDuzenlemeTelNo__1.SetText("21");
    EXPECT_EQ(Refusal([&] { window->ValidateFormData(); }), Message(3217).Format(Message(3625).Text(), "").Text());
    window->txtDuzenlemeTelNo__1.SetText("212");
    EXPECT_EQ(Refusal([&] { window->ValidateFormData(); }), "");
    // The taxpayer's own numbers are checked whatever the box says.
    window->chkBeyanEdilecekBilgimYok.SetChecked(true);
    window->txtVergiKimlikNo.SetText("");
    EXPECT_EQ(Refusal([&] { window->ValidateFormData(); }), Message(3221).Text());
    EXPECT_EQ(window->pgcBeyanname.ActivePage(), &window->tsGenelBilgiler);
}

TEST_F(MuhSgkWindow, TheSecondVariantWantsBothPreparersNumbersAndNamesItsFreeZonesAsItsFamilyDoes)
{
    const std::unique_ptr<TFrmBeyannameMuhSgk> v9 = Open("000000000000003", TBeyannameTipi::btMuhSgk2, "9");
    FillIdentity(*v9);
    TKovEdit& hazirlayan = *v9->Find<TKovEdit>("txtBynDuzTelNo__2");
    // Each number is of seven digits, the one who prepared it as well, though nothing is declared.
    for (const auto& [giving, preparing] :
         {std::pair{"", "5550001"}, {"555000", "5550001"}, {"5550000", ""}, {"5550000", "55500011"}}) {
        v9->txtDuzenlemeTelNo__2.SetText(giving);
        hazirlayan.SetText(preparing);
        EXPECT_NE(Refusal([&] { v9->ValidateFormData(); }), "") << giving << " " << preparing;
        EXPECT_EQ(v9->pgcBeyanname.ActivePage(), &v9->tsDuzenlemeBilgileri);
    }
    hazirlayan.SetText("5550001");
    EXPECT_TRUE(v9->ValidateFormData());
    // The first variant does not ask for the second number.
    FillIdentity(*window);
    EXPECT_TRUE(window->ValidateFormData());

    // The month's two rows come back when the grid is cleared.
    v9->GridButtons("cxgrdtblvwVergiBildirimi").OnClearRowsButton.After();
    EXPECT_EQ(v9->Grid("cxgrdtblvwVergiBildirimi")->View().RecordCount(), 2);
    // The free zones' workplace choices name a zone as the family's list does, not by version 9's edition.
    DeclarationGrid& zones = *v9->Grid("cxgrdtblvwGVTT");
    zones.View().AppendRecord();
    zones.WriteRecord(0, {{zones.ColumnIndex("clGVTTSBSeesol"), "10012"}, {zones.ColumnIndex("clGVTTSBRuat"), "4"}});
    EXPECT_EQ(v9->cbclGVTTSBSeesolVehsNo.Values(), QStringList({"İZMİR MENEMEN DERİ SERBEST BÖLGE MÜDÜRLÜĞÜ-4"}));
    EXPECT_EQ(v9->Grid("cxgrdtblvwOdemeler"), nullptr);
}

TEST_F(MuhSgkWindow, TheSecondVariantsShareBenefitSheetComesAfterTheRowsOfItsGrid)
{
    window = Open("000000000000003", TBeyannameTipi::btMuhSgk2, "8");
    DeclarationGrid& grid = *window->Grid("cxgrdtblvwGvkMad17Kap");
    for (int row = 0; row < 2; ++row) {
        grid.View().AppendRecord();
        grid.WriteRecord(row, {{grid.ColumnIndex("clGvkMad17Kap_1"), "MEVCUT"}});
    }
    // A workbook's grant date at noon is the day that the check and the file take, and the date column shows it so.
    std::vector<std::map<QString, Variant>> sheet;
    for (const auto& [name, given] : {std::pair<const char*, Variant>{"AYŞE YILMAZ", QDate(2024, 8, 15)},
                                      std::pair<const char*, Variant>{"ALİ KAYA", QDateTime({2024, 8, 2}, {12, 0})}})
        sheet.push_back({{"FExlGvkMad17KapAdSoyad", name},
                         {"FExlGvkMad17KapTC", "10000000146"},
                         {"FExlGvkMad17KapPaSeVeTar", given},
                         {"FExlGvkMad17KapY\u0131lUcrTut", 400000},
                         {"FExlGvkMad17KapSenRayBed", 50000},
                         {"FExlGvkMad17KapSagMen", 50000},
                         {"FExlGvkMad17KapEdTut", 40000},
                         {"FExlGvkMad17KapGelVer", 6000.5_d}});
    ImportSheet(*window, "cxgrdtblvwGvkMad17Kap", sheet);
    ASSERT_EQ(grid.View().RecordCount(), 4);
    EXPECT_EQ(grid.View().TextAt(grid.ColumnIndex("clGvkMad17Kap_1"), 1), "MEVCUT");
    EXPECT_EQ(grid.View().TextAt(grid.ColumnIndex("clGvkMad17Kap_1"), 2), "AYŞE YILMAZ");
    EXPECT_EQ(grid.View().TextAt(grid.ColumnIndex("clGvkMad17Kap_1"), 3), "ALİ KAYA");
    EXPECT_EQ(grid.View().TextAt(grid.ColumnIndex("clGvkMad17Kap_8"), 3), "6.000,50");
    EXPECT_EQ(grid.View().TextAt(grid.ColumnIndex("clGvkMad17Kap_3"), 2), "15.08.2024");
    EXPECT_EQ(grid.View().TextAt(grid.ColumnIndex("clGvkMad17Kap_3"), 3), "02.08.2024");
}

TEST_F(MuhSgkWindow, TheShareBenefitSheetsNameIsRefusedWhereTypingItIsAndTheRunStopsThere)
{
    // The grid's column holds 30 letters of a name; the file's checks never look at it again.
    window = Open("000000000000003", TBeyannameTipi::btMuhSgk2, "8");
    DeclarationGrid& grid = *window->Grid("cxgrdtblvwGvkMad17Kap");
    std::vector<std::map<QString, Variant>> sheet;
    for (const QString& name : {QString(30, u'A'), QString(40, u'B'), QString("ALİ KAYA")})
        sheet.push_back({{"FExlGvkMad17KapAdSoyad", name},
                         {"FExlGvkMad17KapTC", "10000000146"},
                         {"FExlGvkMad17KapPaSeVeTar", QDate(2024, 8, 15)},
                         {"FExlGvkMad17KapY\u0131lUcrTut", 400000},
                         {"FExlGvkMad17KapSagMen", 50000}});
    const ImportRows rows = ImportSheet(*window, "cxgrdtblvwGvkMad17Kap", sheet);
    EXPECT_EQ(rows[1]->Status(), dsImportFail);
    EXPECT_EQ(rows[1]->StatusMessage, u"Hizmet Erbanının Adı Soyadı alanına \""_qs + QString(40, u'B') +
                                          u"\" değeri girilemez. En çok 30 karakter yazılabilir."_qs);
    EXPECT_EQ(rows[2]->Status(), dsInitial);
    ASSERT_EQ(grid.View().RecordCount(), 1);
    EXPECT_EQ(grid.View().TextAt(grid.ColumnIndex("clGvkMad17Kap_1"), 0), QString(30, u'A'));
}

TEST_F(MuhSgkWindow, APayeesAnEmployeesOrAWorkplacesTextLongerThanItsColumnIsRefusedWhereTypingItIs)
{
    // No check of the file looks at these lengths again: the file would carry what no one could type.
    const std::map<QString, Variant> payment = {{"ExlOdemeSoyad", "YILDIZ"}, {"ExlOdemeTCKN", "10000000146"},
                                                {"ExlOdemeTurKodu", "041"},  {"ExlOdemeGayrisafiTutar", 18000},
                                                {"ExlOdemeBelgeTuru", "0"},  {"ExlOdemelerKesVergiTut", 3600}};
    const std::map<QString, Variant> employee = {{"ExlSgkBilAd", "ALİ"}, {"ExlSgkBilSoyad", "KAYA"}};
    const std::map<QString, Variant> workplace = {
        {"ExlIBtxisd", "0"}, {"ExlIBtxisCE", "471101"}, {"ExlIBtxisi", "Merkez"}, {"ExlIBtxisreNo", "1234567890"}};
    const std::map<QString, Variant> research;
    const struct {
        const char* grid;
        const std::map<QString, Variant>& base;
        QString field;
        QString text;
        QString refusal;
    } cases[] = {
        {"cxgrdtblvwOdemeler", payment, "ExlOdemeSoyad", QString(31, u'A'), "Soyadı(Unvanı)"},
        {"cxgrdtblvwOdemeler", payment, "ExlOdemeAd", QString(31, u'B'), "Adı (Unvanın Devamı)"},
        {"cxgrdtblvwOdemeler", payment, "ExlOdemeAdresi", QString(121, u'C'), "Adresi"},
        {"cxgrdtblvwOdemeler", payment, "ExlOdemelerBelgeSeriSiraNo", QString(21, u'1'),
         "Ödemeye Ait Düzenlenen Belgenin Seri ve Sıra No`su"},
        {"cxgrdtblvwOdemeler", payment, "ExlOdemelerAdresiNo", "12-A", "Adresi No."},
        {"cxtblvwSgkBildirimleri", employee, "ExlSgkBilAd", QString(19, u'D'), "Adı"},
        {"cxtblvwSgkBildirimleri", employee, "ExlSgkBilSoyad", QString(19, u'E'), "Soyadı"},
        {"cxgrdtblvwIB", workplace, "ExlIBtxisd", QString(11, u'1'), "İşyeri/Şube Kodu"},
        {"cxgrdtblvwIB", workplace, "ExlIBtxiscio", QString(17, u'2'), "İşyeri Ticaret Sicil No"},
        {"cxgrdtblvwIB", workplace, "ExlIBtxisi", QString(121, u'F'), "İşyeri/Şube Adı"},
        {"cxgrdtblvwGVSE", research, "ExlGVSEGVtojCisAdya", QString(61, u'G'), "Adı Soyadı"},
        {"cxgrdtblvwGVSK", research, "ExlGVSKGVtojSil", QString(31, u'3'), "Ssk İşyeri Sicil Numarası"},
        {"cxgrdtblvwGVSK", research, "ExlGVSKGVtojAes", QString(121, u'H'), "İşyerinin Adresi"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field.toStdString());
        DeclarationGrid& grid = *window->Grid(c.grid);
        const int before = grid.View().RecordCount();
        std::map<QString, Variant> refused = c.base;
        refused[c.field] = c.text;
        std::map<QString, Variant> whole = refused;
        whole[c.field] = c.text.left(c.text.size() - 1).remove('-');
        const ImportRows rows = ImportSheet(*window, c.grid, {whole, refused});
        EXPECT_EQ(rows[0]->Status(), dsImportSuccess) << rows[0]->StatusMessage.toStdString();
        EXPECT_EQ(rows[1]->Status(), dsImportFail);
        EXPECT_TRUE(rows[1]->StatusMessage.startsWith(c.refusal + " alanına \"" + c.text + "\" değeri girilemez."))
            << rows[1]->StatusMessage.toStdString();
        EXPECT_EQ(grid.View().RecordCount(), before + 1);
    }
}

TEST_F(MuhSgkWindow, FromVersion20TheResearchEmployeesColumnsAreAllOfOneWidthAfterAResize)
{
    window->resize(1200, 600);
    QApplication::processEvents();
    EXPECT_NE(window->Find<TableView>("cxgrdtblvwGVSE")->ColumnWidth(0), 180);

    window = Open("000000000000004", TBeyannameTipi::btMuhSgk, "20");
    window->resize(1200, 600);
    QApplication::processEvents();
    // A width the user gave lasts until the next resize.
    window->Find<TableView>("cxgrdtblvwGVSE")->SetColumnWidth(0, 60);
    window->resize(1300, 600);
    QApplication::processEvents();
    for (const char* name : {"cxgrdtblvwG4KB", "cxgrdtblvwGVSE"}) {
        const TableView& view = *window->Find<TableView>(name);
        for (const int column : view.VisibleColumns())
            EXPECT_EQ(view.ColumnWidth(column), 180) << name << ' ' << column;
    }
    // Another grid keeps the widths of its texts.
    EXPECT_NE(window->Find<TableView>("cxgrdtblvwBKBI2")->ColumnWidth(0), 180);
}

// Version 20 has so many annexes that their tabs take several rows; on a laptop's screen at 125 % an annex of one
// grid then has less room than its rows and the buttons beside them, and scrolls rather than squeeze them.
TEST_F(MuhSgkWindow, AnAnnexOfOneGridUnderManyRowsOfTabsScrollsRatherThanSqueezeItsButtons)
{
    window = Open("000000000000004", TBeyannameTipi::btMuhSgk, "20");
    // The room of a screen of 1366 by 768 at 125 %.
    window->resize(1085, 596);
    ShowAnnex("tsGG7M");
    const QList<QAbstractButton*> buttons =
        window->Find<QWidget>("bgbcxgrdtblvwGG7M")->findChildren<QAbstractButton*>();
    ASSERT_EQ(buttons.size(), 6);
    for (const QAbstractButton* button : buttons)
        EXPECT_GE(button->height(), button->minimumSizeHint().height()) << button->text().toStdString();
    const TableView& grid = *window->Find<TableView>("cxgrdtblvwGG7M");
    EXPECT_GE(grid.height(), grid.minimumSizeHint().height());
}

// An annex whose grid is taller than its room takes the focus into the grid and still shows the grid's caption and
// titles above its first row, instead of scrolling to the middle of the grid.
TEST_F(MuhSgkWindow, AnAnnexWhoseGridIsTallerThanItsRoomShowsTheGridsTitles)
{
    window = Open("000000000000004", TBeyannameTipi::btMuhSgk, "20");
    window->resize(1085, 596);
    QWidget& grid = *window->Find<QWidget>("cxgrdtblvwGG7M");
    grid.setMinimumHeight(500);
    ShowAnnex("tsGG7M");
    const QScrollArea* area = window->Find<QWidget>("tsGG7M")->findChild<QScrollArea*>();
    ASSERT_TRUE(area);
    ASSERT_LT(area->viewport()->height(), grid.height());
    ASSERT_TRUE(grid.isAncestorOf(QApplication::focusWidget()) || &grid == QApplication::focusWidget());
    EXPECT_EQ(area->verticalScrollBar()->value(), 0);
}

// A grid that fits its room with the caption of its box, though not with Qt's margins around it, stays whole in sight
// with the caption when it takes the focus: only a control taller than its room is shown from its top and cut at its
// foot.
TEST_F(MuhSgkWindow, AnAnnexWhoseGridFitsItsRoomShowsTheWholeGrid)
{
    // The annex of declaration `number` opened on a laptop's screen at 125 %, its grid at least `height` tall.
    const auto open = [this](const char* number, int height) {
        window = Open(number, TBeyannameTipi::btMuhSgk, "20");
        window->resize(1085, 596);
        window->Find<QWidget>("cxgrdtblvwGG7M")->setMinimumHeight(height);
        ShowAnnex("tsGG7M");
        return window->Find<QWidget>("tsGG7M")->findChild<QScrollArea*>();
    };
    const QScrollArea* area = open("000000000000004", 0);
    ASSERT_TRUE(area);
    const int room = area->viewport()->height();
    const int top = window->Find<QWidget>("cxgrdtblvwGG7M")->mapTo(area->widget(), QPoint()).y();
    // Taller than the room less Qt's margins, yet within the room below the caption.
    ASSERT_LT(top, 50);
    area = open("000000000000005", room - top);
    const QWidget& grid = *window->Find<QWidget>("cxgrdtblvwGG7M");
    ASSERT_TRUE(grid.isAncestorOf(QApplication::focusWidget()) || &grid == QApplication::focusWidget());
    ASSERT_EQ(area->viewport()->height(), room);
    const int shownAt = grid.mapTo(area->viewport(), QPoint()).y();
    EXPECT_GE(shownAt, top);
    EXPECT_LE(shownAt + grid.height(), room) << "grid of " << grid.height() << " shown at " << shownAt;
}

// A grid that fits its room, though not with Qt's margins around it, opens with the caption of its box above it in
// sight, and the grid's top under it, rather than centred in the room with the caption scrolled half out of it.
TEST_F(MuhSgkWindow, AnAnnexWhoseGridFitsItsRoomOnlyWithoutMarginsShowsItsCaption)
{
    // Version 21's annexes under their five rows of tabs, as on a laptop's screen at 125 %.
    window = Open("000000000000004", TBeyannameTipi::btMuhSgk, "21");
    window->resize(1085, 583);
    ShowAnnex("tsG4MK");
    const QScrollArea* area = window->Find<QWidget>("tsG4MK")->findChild<QScrollArea*>();
    ASSERT_TRUE(area);
    const QWidget* focused = QApplication::focusWidget();
    const QWidget* grid = focused;
    while (grid && !grid->objectName().startsWith(u"cxgrdtblvw"))
        grid = grid->parentWidget();
    ASSERT_TRUE(grid) << "focus on " << (focused ? focused->objectName().toStdString() : "nothing");
    const QWidget* box = grid->parentWidget();
    while (box && !qobject_cast<const QGroupBox*>(box))
        box = box->parentWidget();
    ASSERT_TRUE(box && area->widget()->isAncestorOf(box));
    const int room = area->viewport()->height();
    // The shape at hand: within the room, but not with a margin of 50 above and below.
    ASSERT_LE(grid->height(), room);
    ASSERT_GT(grid->height() + 2 * 50, room);
    const int captionAt = box->mapTo(area->viewport(), QPoint()).y();
    const int shownAt = grid->mapTo(area->viewport(), QPoint()).y();
    EXPECT_GE(captionAt, 0) << "caption of the box shown at " << captionAt;
    EXPECT_GT(shownAt, captionAt);
    EXPECT_LE(shownAt, 50);
}

// The page of the taxed payments stands within the width of a screen of 1366 by 768 at 125 %, its law's long
// captions broken into lines, rather than scroll sideways as wide as the longest of them.
TEST_F(MuhSgkWindow, ThePageOfTaxedPaymentsDoesNotScrollSideways)
{
    window = Open("000000000000004", TBeyannameTipi::btMuhSgk, "20");
    window->resize(1085, 596);
    window->pgcBeyanname.SetActivePage(*window->Find<TTabSheet>("tsVergiyeTabiIslemler"));
    // The captions aligned with one that was broken into lines are measured again in the layout's next pass.
    QApplication::processEvents();
    QApplication::processEvents();
    const auto* page = window->Find<TTabSheet>("tsVergiyeTabiIslemler")->findChild<QScrollArea*>();
    ASSERT_TRUE(page);
    EXPECT_LE(page->widget()->width(), page->viewport()->width());
    EXPECT_FALSE(page->horizontalScrollBar()->isVisible());
}

// A Tab given as soon as an annex shows, before the second pass of its layout has grown the grid above, still brings
// the next grid whole into sight: the page's scroll is worked out on the layout as it comes to stand.
TEST_F(MuhSgkWindow, TabToTheSecondGridOfAnAnnexShowsItWholeThoughTheGridAboveGrowsAfter)
{
    window->resize(1085, 596);
    ShowAnnex("tsAKGV");
    const QWidget& grid = *window->Find<QWidget>("cxgrdtblvwGVSK");
    const QWidget* focused = QApplication::focusWidget();
    ASSERT_TRUE(focused && window->Find<QWidget>("cxgrdtblvwGVSE")->isAncestorOf(focused));
    PressKey(*window, "Tab");
    for (int pass = 0; pass < 4; ++pass)
        QApplication::processEvents();
    ASSERT_TRUE(grid.isAncestorOf(QApplication::focusWidget()) || &grid == QApplication::focusWidget());
    const QScrollArea* area = window->Find<QWidget>("tsAKGV")->findChild<QScrollArea*>();
    ASSERT_TRUE(area);
    const int room = area->viewport()->height();
    ASSERT_LE(grid.height(), room);
    const int shownAt = grid.mapTo(area->viewport(), QPoint()).y();
    EXPECT_GE(shownAt, 0);
    EXPECT_LE(shownAt + grid.height(), room) << "grid of " << grid.height() << " shown at " << shownAt;
}

TEST_F(MuhSgkWindow, TheSecondVariantsSheetsFillItsGridsAndTheirTotals)
{
    window = Open("000000000000005", TBeyannameTipi::btMuhSgk2, "7");
    // The annexes come after the preparer's page.
    QStringList pages;
    for (int page = 0; page < window->pgcBeyanname.PageCount(); ++page)
        pages << window->pgcBeyanname.PageAt(page)->Name();
    EXPECT_EQ(pages, QStringList({"tsGenelBilgiler", "tsVergiyeTabiIslemler", "tsVergiBildirimi", "tsSGKBildirimleri",
                                  "tsDuzenlemeBilgileri", "tsEkler"}));

    // The insured employees' sheet may lack the leaving and the missing days, and what a row may leave empty (the SSK
    // number, the remote days, the entry day and month, the occupation, the disability rate): headed as the layout is
    // titled, its other 25 columns find their fields in any order, and those eleven stay unpaired.
    const std::shared_ptr<ImportLayout> layout = window->ExcelLayout("cxtblvwSgkBildirimleri");
    const QList<ImportColumn> columns = OfferedColumns(*layout, {});
    ASSERT_EQ(columns.size(), 36);
    QStringList headings;
    for (const ImportColumn& column : columns) {
        if (!column.optional)
            headings.prepend(column.caption.chopped(3));
    }
    ASSERT_EQ(headings.size(), 25);
    const QStringList matches = MatchExcelFields(columns, headings);
    for (int index = 0; index < columns.size(); ++index) {
        const bool optional = (index >= 16 && index <= 23) || index == 8 || index == 13 || index == 30;
        EXPECT_EQ(columns[index].optional, optional) << index;
        EXPECT_EQ(matches[index], optional ? QString() : columns[index].caption.chopped(3)) << index;
    }
    EXPECT_EQ(columns[18].caption, Message(3310).Text());
    EXPECT_EQ(columns[22].caption, Message(3314).Text());
    // The period's tax base is titled otherwise than its column, whose caption pairs no heading with it.
    EXPECT_EQ(columns[29].caption, "İlgili Döneme Ait Gelir Vergisi Matrahı(*)");
    EXPECT_EQ(MatchExcelFields(columns, {"Gelir Vergisi Matrahı"}).at(29), "");

    // A thousand of them within two seconds, their totals once.
    const std::vector<std::map<QString, Variant>> sheet(1000, {{"ExlSgkBilBelgeMahiyeti", "A"},
                                                               {"ExlSgkBilSGNo", "10000000146"},
                                                               {"ExlSgkBilGVMatrah", 30},
                                                               {"ExlSgkBilGvKesintisi", 0.5_d}});
    const ThreadCpuTimer timer;
    ImportSheet(*window, "cxtblvwSgkBildirimleri", sheet);
    const qint64 elapsed = timer.Elapsed();
    RecordProperty("milliseconds", int(elapsed));
    EXPECT_LT(elapsed, 2000);
    const DeclarationGrid& workers = *window->Grid("cxtblvwSgkBildirimleri");
    ASSERT_EQ(workers.View().RecordCount(), 1000);
    EXPECT_EQ(workers.View().TextAt(workers.ColumnIndex("clSgkBilistenCikisNedeni"), 999), "");
    EXPECT_EQ(window->Find<TKovEdit>("txtGVMatrahTop")->Text(), "30.000,00");
    EXPECT_EQ(window->Find<TKovEdit>("txtGelirVKesTop")->Text(), "500,00");

    // The stamp duty's rows stand in the grid but out of its totals; the summary follows.
    ImportSheet(*window, "cxgrdtblvwVergiyeTabiIslemler",
                {{{"ExlVTIOdemeTurKodu", "012"}, {"ExlVTIGayrisafiTut", 30000}, {"ExlVTIVergiKesTut", 509.3_d}},
                 {{"ExlVTIOdemeTurKodu", "302"}, {"ExlVTIGayrisafiTut", 30000}, {"ExlVTIVergiKesTut", 30.32_d}}});
    EXPECT_EQ(window->Grid("cxgrdtblvwVergiyeTabiIslemler")->View().RecordCount(), 2);
    EXPECT_EQ(window->Find<TKovEdit>("txtToplamGayriSafiTut")->Text(), "30.000,00");
    EXPECT_EQ(window->Find<TKovEdit>("txtToplamVergiKesTut")->Text(), "509,30");
    EXPECT_EQ(window->Find<TKovEdit>("txtVBOdenecekVergi")->Text(), "509,30");

    // A month's notice has its two rows, then the sheet's.
    ImportSheet(*window, "cxgrdtblvwVergiBildirimi", {{{"ExlVBCalisanBilgisi", "Ek"}, {"ExlVBToplamCalisanSay", 1}}});
    const DeclarationGrid& notice = *window->Grid("cxgrdtblvwVergiBildirimi");
    ASSERT_EQ(notice.View().RecordCount(), 3);
    EXPECT_EQ(notice.View().TextAt(notice.ColumnIndex("clVBCalisanBilgisi"), 1), "1.Ay - Diğer Ücretli");
    EXPECT_EQ(notice.View().TextAt(notice.ColumnIndex("clVBCalisanBilgisi"), 2), "Ek");

    // The cells that the sheets leave out are worked out by their rows' rules, and reach the totals.
    ImportSheet(*window, "cxgrdtblvwGG7M",
                {{{"ExlGG7MgvGeciGvtr", 10000}, {"ExlGG7MgvGeciTeifOr", "15"}, {"ExlGvk72AUIstAyVergisi", 300}}});
    const DeclarationGrid& athletes = *window->Grid("cxgrdtblvwGG7M");
    EXPECT_EQ(athletes.View().TextAt(athletes.ColumnIndex("clGG7MgvGeciHeplan"), 0), "1.500,00");
    EXPECT_EQ(athletes.View().TextAt(athletes.ColumnIndex("clGG7MgvGeciIaEdecGv"), 0), "1.200,00");
    EXPECT_EQ(window->Find<TKovEdit>("txtGvk72KonuGVTop")->Text(), "1.200,00");
    // The write-offs as they come, not rounded to the amounts' decimals; their total as an amount.
    ImportSheet(*window, "cxgrdtblvwGVSE",
                {{{"ExlGVSEGVtojAeH", 1234.5_d}, {"ExlGVSEGVtojTkira", "80"}},
                 {{"ExlGVSEGVtojAeH", 1234.57_d}, {"ExlGVSEGVtojTkira", "95"}}});
    const DeclarationGrid& research = *window->Grid("cxgrdtblvwGVSE");
    EXPECT_EQ(research.View().ValueAt(research.ColumnIndex("clGVSEGVtojTkidiceut"), 1).AsString(), "1172,8415");
    EXPECT_EQ(window->Find<TKovEdit>("txtKanun5746TecilTut")->Text(), "2.160,44");
    ImportSheet(*window, "cxgrdtblvwKYBK", {{{"ExlKygKesilenGV", 1000}}});
    ImportSheet(*window, "cxgrdtblvwKGBK", {{{"ExlKGBKkgStajv", 1000}}});
    EXPECT_EQ(window->Find<TKovEdit>("txt5225KanunTecilTut")->Text(), "750,00");
    // The sheet gives the revenues' total, of which the row's share is worked out.
    ImportSheet(*window, "cxgrdtblvwIKBH",
                {{{"ExlIKBHGV33Neasat", 300}, {"ExlIKBHGV33rtsisit", 100}, {"ExlIKBHGV33sitTla", 400}}});
    const DeclarationGrid& revenues = *window->Grid("cxgrdtblvwIKBH");
    EXPECT_EQ(revenues.View().TextAt(revenues.ColumnIndex("clIKBHGV33Halaay"), 0), "25,00");
    EXPECT_EQ(window->Find<TKovEdit>("txtYDHPay")->Text(), "25,00");
    // What is left to pay after the write-offs: 509.30 less 2,160.44 and 750, which comes back.
    EXPECT_EQ(window->Find<TKovEdit>("txtVBOdenecekVergi")->Text(), "0,00");
    EXPECT_EQ(window->Find<TKovEdit>("txtVBIadeEdilecek")->Text(), "2.401,14");
}

/// The checks and the file read a row of "Vergi Bildirimi" by where it stands, so each named row keeps its place.
TEST_F(MuhSgkWindow, TheRowsOfTheTaxNoticeKeepTheirPlacesWhenOneIsDeletedOrASheetNamesThem)
{
    window = Open("000000000000005", TBeyannameTipi::btMuhSgk2, "7");
    DeclarationGrid& grid = *window->Grid("cxgrdtblvwVergiBildirimi");
    TableView& view = grid.View();
    const int name = grid.ColumnIndex("clVBCalisanBilgisi");
    const int count = grid.ColumnIndex("clVBToplamCalisanSay");
    const int base = grid.ColumnIndex("clVBGvMatrahTop");
    const auto rows = [&] {
        QStringList texts;
        for (int record = 0; record < view.RecordCount(); ++record)
            texts << view.TextAt(name, record) + "|" + view.TextAt(count, record) + "|" + view.TextAt(base, record);
        return texts;
    };

    // The first row deleted comes back empty; the other workers' figures stay in their own row.
    grid.WriteRecord(1, {{count, 4}, {base, 60000}});
    view.SetCurrentRecord(0);
    window->GridButtons("cxgrdtblvwVergiBildirimi").btnDelRow.Click();
    EXPECT_EQ(rows(), QStringList({"1.Ay - Asgari Ücretli||", "1.Ay - Diğer Ücretli|4|60.000,00"}));
    // Deleting a row with figures leaves it empty in its place.
    view.SetCurrentRecord(1);
    window->GridButtons("cxgrdtblvwVergiBildirimi").btnDelRow.Click();
    EXPECT_EQ(rows(), QStringList({"1.Ay - Asgari Ücretli||", "1.Ay - Diğer Ücretli||"}));

    // A sheet's rows under the rows' names fill them; a row the sheet names otherwise follows them, and a named row
    // that already has figures keeps them, the sheet's row after it.
    grid.WriteRecord(0, {{count, 2}, {base, 44000}});
    ImportSheet(
        *window, "cxgrdtblvwVergiBildirimi",
        {{{"ExlVBCalisanBilgisi", "Ek"}, {"ExlVBToplamCalisanSay", 1}},
         {{"ExlVBCalisanBilgisi", "1.Ay - Diğer Ücretli"}, {"ExlVBToplamCalisanSay", 3}, {"ExlVBGvMatrahTop", 45000}},
         {{"ExlVBCalisanBilgisi", "1.Ay - Asgari Ücretli"}, {"ExlVBToplamCalisanSay", 5}}});
    EXPECT_EQ(rows(), QStringList({"1.Ay - Asgari Ücretli|2|44.000,00", "1.Ay - Diğer Ücretli|3|45.000,00", "Ek|1|",
                                   "1.Ay - Asgari Ücretli|5|"}));
}

/// An awkward month brought in from sheets in every version: amounts of a tenth of a kuruş, a negative and a zero row,
/// a row with no tax and stamp duty that the totals leave out; the annexes' computed cells worked out from the rows,
/// and the file writing the rows as they came and the totals as the window rounded them.
/// The versions before the newest of both variants.
struct OlderVersion {
    TBeyannameTipi tipi;
    const char* surum;
};
constexpr OlderVersion kOlderVersions[] = {
    {TBeyannameTipi::btMuhSgk, "15"},  {TBeyannameTipi::btMuhSgk, "16"},  {TBeyannameTipi::btMuhSgk, "17"},
    {TBeyannameTipi::btMuhSgk, "18"},  {TBeyannameTipi::btMuhSgk, "19"},  {TBeyannameTipi::btMuhSgk, "20"},
    {TBeyannameTipi::btMuhSgk2, "7"},  {TBeyannameTipi::btMuhSgk2, "8"},  {TBeyannameTipi::btMuhSgk2, "9"},
    {TBeyannameTipi::btMuhSgk2, "10"}, {TBeyannameTipi::btMuhSgk2, "11"}, {TBeyannameTipi::btMuhSgk2, "12"}};

/// Whether the version has the R&D, technology-zone and research-infrastructure employees of their rework.
bool Reworked(const OlderVersion& version)
{
    return QString(version.surum).toInt() >= (version.tipi == TBeyannameTipi::btMuhSgk2 ? 11 : 20);
}

/// The window of a version before the newest, each on a declaration of its own, whose grids take sheets.
class MuhSgkOlderWindow : public MuhSgkWindow {
protected:
    void OpenVersion(const OlderVersion& version)
    {
        window =
            Open(QString("%1").arg(++number_, 15, 10, QChar('0')).toLatin1().constData(), version.tipi, version.surum);
    }

    /// The sheet's rows into the grid, those that its checks let pass; what the rows that failed were told.
    QStringList Import(const QString& grid, const std::vector<std::map<QString, Variant>>& sheet)
    {
        QStringList refused;
        for (const auto& row : ImportSheet(*window, grid, sheet))
            if (row->Status() == dsImportFail)
                refused << row->StatusMessage;
        return refused;
    }

    QString Shown(const char* edit) const { return window->Find<TKovEdit>(edit)->Text(); }

    /// The file without the version's rules, whose rows these months do not fill in full.
    QString File(const OlderVersion& version)
    {
        FillIdentity(*window);
        window->Find<TKovEdit>("txtBynDuzTelNo__1")->SetText("212");
        window->Find<TKovEdit>("txtBynDuzTelNo__2")->SetText("5550001");
        TMuhSgkBeyannamesiXmlHazirla writer(*window,
                                            DeclarationVersion::Find(version.tipi, version.surum)->Descriptor(), {});
        return QStringDecoder("ISO-8859-9").decode(writer.Build().value_or(QByteArray()));
    }

private:
    int number_ = 1;
};

TEST_F(MuhSgkOlderWindow, AnAwkwardMonthFromSheetsIsWorkedOutAndWrittenAlikeInEveryVersion)
{
    for (const OlderVersion& version : kOlderVersions) {
        const auto& [tipi, surum] = version;
        SCOPED_TRACE(surum);
        const bool second = tipi == TBeyannameTipi::btMuhSgk2;
        OpenVersion(version);
        const auto import = [&](const QString& grid, const std::vector<std::map<QString, Variant>>& sheet) {
            return Import(grid, sheet);
        };
        const auto cells = [&](const char* grid, const QStringList& columns) {
            const DeclarationGrid& declarationGrid = *window->Grid(grid);
            QStringList texts;
            for (const QString& column : columns)
                texts << GetGridValue(declarationGrid.View(), 0, declarationGrid.ColumnIndex(column)).AsString();
            return texts.join('|');
        };
        // A row below zero, which the totals would leave out while the file listed it, is refused as typing it is,
        // and the run stops there.
        const QStringList refused = import(
            "cxgrdtblvwVergiyeTabiIslemler",
            {{{"ExlVTIOdemeTurKodu", "011"}, {"ExlVTIGayrisafiTut", 1000.005_d}, {"ExlVTIVergiKesTut", 150.005_d}},
             {{"ExlVTIOdemeTurKodu", second ? "302" : "301"},
              {"ExlVTIGayrisafiTut", 2000.005_d},
              {"ExlVTIVergiKesTut", 15.185_d}},
             {{"ExlVTIOdemeTurKodu", second ? "013" : "022"}, {"ExlVTIGayrisafiTut", 0}, {"ExlVTIVergiKesTut", 0}},
             {{"ExlVTIOdemeTurKodu", second ? "014" : "041"}, {"ExlVTIGayrisafiTut", 500}},
             {{"ExlVTIOdemeTurKodu", "012"}, {"ExlVTIGayrisafiTut", -100}, {"ExlVTIVergiKesTut", -10}}});
        EXPECT_EQ(refused, QStringList({u"Ödemelerin Gayrisafi Tutarı alanına \"-100\" değeri girilemez. Bu kolonun "
                                        u"istediği biçimde yazın."_qs}));
        import("cxgrdtblvwGG7M",
               {{ {"ExlGG7MgvGeciGvtr", 1234.565_d},
                  {"ExlGG7MgvGeciTeifOr", "15"},
                  { "ExlGvk72AUIstAyVergisi",
                    0.005_d } }});
        import("cxgrdtblvwIKBH",
               {{ {"ExlIKBHGV33plIs", 1},
                  {"ExlIKBHGV33Neasat", 0.005_d},
                  { "ExlIKBHGV33rtsisit",
                    0.01_d } }});
        import("cxgrdtblvwIEHE",
               {{ {"ExlIEHEGV33tiaml", "2024"},
                  {"ExlIEHEGV33tiam", "12"},
                  {"ExlIEHEGV33tiamsaanGV", 100.005_d},
                  { "ExlIEHEGV33tiamdilelekAmi",
                    100.006_d } }});
        import("cxgrdtblvwKYBK", {{ { "ExlKygKesilenGV", 0.005_d } }});
        import("cxgrdtblvwKGBK", {{ { "ExlKGBKkgStajv", 0.1_d } }});
        // From the versions that rework the R&D employees the write-off is of the tax left after the minimum wage's.
        if (Reworked(version)) {
            import("cxgrdtblvwGVSE",
                   {{ {"ExlGVSEGVUcMatUzHesVerTut", 1000.015_d},
                      {"ExlGVSEGVMahEdVerTut", 0.01_d},
                      { "ExlGVSEGVtojTkira",
                        95 } }});
            EXPECT_EQ(cells("cxgrdtblvwGVSE", {"clGVSEGVAsUcVerTut"}), "1000,005");
        } else {
            import("cxgrdtblvwGVSE", {{ {"ExlGVSEGVtojAeH", 1000.005_d}, { "ExlGVSEGVtojTkira", 95 } }});
        }

        const auto shown = [&](const char* edit) { return Shown(edit); };
        EXPECT_EQ(shown("txtToplamGayriSafiTut"), "1.500,01");
        EXPECT_EQ(shown("txtToplamVergiKesTut"), "150,01");
        EXPECT_EQ(cells("cxgrdtblvwGG7M", {"clGG7MgvGeciHeplan", "clGG7MgvGeciIaEdecGv"}), "185,18|185,18");
        EXPECT_EQ(shown("txtGvk72GVMatrahTop"), "1.234,57");
        // A sheet without the revenues' total brings none; the share is still that of the two revenues.
        EXPECT_EQ(cells("cxgrdtblvwIKBH", {"clIKBHGV33sitTla", "clIKBHGV33Halaay"}), "0|66,67");
        EXPECT_EQ(cells("cxgrdtblvwIEHE", {"clIEHEGV33tiamdimenu"}), "100,01");
        EXPECT_EQ(cells("cxgrdtblvwKYBK", {"clKYBKkyStajrkAzi"}), "0,0025");
        EXPECT_EQ(cells("cxgrdtblvwKGBK", {"clKGBKkgStajrkAzi"}), "0,025");
        EXPECT_EQ(shown("txt5225KanunTecilTut"), "0,03");
        EXPECT_EQ(shown("txtGvsTerkinTop"), "950,00");
        EXPECT_EQ(shown("txtTerkinSonraKalanGVT"), "-800,02");
        // The second variant's version 12 deducts the article 33 annex's total as well.
        const bool gvk33 = second && QString(surum) == u"12";
        EXPECT_EQ(shown("txtVBIadeEdilecek"), gvk33 ? "900,03" : "800,02");

        const QString file = File(version);
        for (const char* element :
             {"<gayrisafiTutar>1000.005</gayrisafiTutar>", "<kesintiTutari>15.185</kesintiTutari>",
              "<toplamGayrisafiTutar>1500.01</toplamGayrisafiTutar>",
              "<toplamKesintiTutari>150.01</toplamKesintiTutari>", "<terkinTutari5225>0.03</terkinTutari5225>",
              "<terkinSonrasiTutar>-800.02</terkinSonrasiTutar>", "<gvMatrah>1234.565</gvMatrah>",
              "<hesaplananGv>185.18</hesaplananGv>", "<asgariIstVergi>0.005</asgariIstVergi>",
              "<iadeEdilecekGv>185.18</iadeEdilecekGv>", "<toplamHasilat>0.0</toplamHasilat>",
              "<yurtDisiHasilatPay>66.67</yurtDisiHasilatPay>", "<indirimeKonu>100.01</indirimeKonu>",
              "<terkinAzami>0.0025</terkinAzami>", "<terkinAzami>0.025</terkinAzami>",
              "<terkinEdilecekTutar>950.00475</terkinEdilecekTutar>"})
            EXPECT_TRUE(file.contains(element)) << element;
        EXPECT_TRUE(
            file.contains(gvk33 ? "<iadeEdilecek>900.03</iadeEdilecek>" : "<iadeEdilecek>800.02</iadeEdilecek>"));
        EXPECT_FALSE(file.contains("<gayrisafiTutar>-100.0</gayrisafiTutar>"));
    }
}

/// The other annexes' totals from sheets of awkward rows in every version: the sum is rounded once, and the file holds
/// each row as it came; an amount below zero, which the totals would leave out while the file listed it, is refused as
/// typing it is.
TEST_F(MuhSgkOlderWindow, TheAnnexesTotalsOfAnAwkwardSheetAddWhatIsAbove0AndRoundOnce)
{
    for (const OlderVersion& version : kOlderVersions) {
        SCOPED_TRACE(version.surum);
        const bool second = version.tipi == TBeyannameTipi::btMuhSgk2;
        const bool reworked = Reworked(version);
        OpenVersion(version);
        const auto refusal = [](const char* caption, const char* value) {
            return QString("%1 alanına \"%2\" değeri girilemez. Bu kolonun istediği biçimde yazın.")
                .arg(caption, value);
        };
        if (!second) {
            const QStringList refused = Import(
                "cxgrdtblvwOdemeler",
                {{{"ExlOdemeVKN", "1234567890"},
                  {"ExlOdemeGayrisafiTutar", 999.995_d},
                  {"ExlOdemelerKesVergiTut", 199.995_d}},
                 {{"ExlOdemeVKN", "1234567890"}, {"ExlOdemeGayrisafiTutar", 0.004_d}},
                 {{"ExlOdemeVKN", "1234567890"}, {"ExlOdemeGayrisafiTutar", -5}, {"ExlOdemelerKesVergiTut", -1}}});
            EXPECT_EQ(refused.size(), 1);
            EXPECT_EQ(Shown("txtGayrisafiTutarTop"), "1.000,00");
            EXPECT_EQ(Shown("txtKesilenVergiToplam"), "200,00");
        }
        EXPECT_EQ(
            Import("cxtblvwSgkBildirimleri",
                   {{{"ExlSgkBilSGNo", "10000000146"},
                     {"ExlSgkBilHakEdilenUcret", 30000.005_d},
                     {"ExlSgkBilGvKesintisi", 0}},
                    {{"ExlSgkBilSGNo", "10000000147"},
                     {"ExlSgkBilHakEdilenUcret", 0.005_d},
                     {"ExlSgkBilGvKesintisi", 3.335_d}},
                    {{"ExlSgkBilSGNo", "10000000148"}, {"ExlSgkBilHakEdilenUcret", 1}, {"ExlSgkBilGvKesintisi", -3}}})
                .size(),
            1);
        EXPECT_EQ(Shown("txtHakEdUcretTop"), "30.000,01");
        EXPECT_EQ(Shown("txtGelirVKesTop"), "3,34");
        EXPECT_EQ(Import("cxgrdtblvwGVTT2", {{{"ExlGVTTSBisSasi", "3"},
                                              {"ExlGVTTSBuctTar", 1000.005_d},
                                              {"ExlGVTTSBmaah", 900.005_d},
                                              {"ExlGVTTSBhg", 0.005_d}},
                                             {{"ExlGVTTSBisSasi", "2"}, {"ExlGVTTSBhg", 0.004_d}},
                                             {{"ExlGVTTSBisSasi", "1"}, {"ExlGVTTSBuctTar", -10}}}),
                  QStringList({refusal("Brüt Ücret Tutarı", "-10")}));
        // Counts of workers are totalled as whole numbers.
        EXPECT_EQ(Shown("txtCalIsciSayTop"), "5");
        EXPECT_EQ(Shown("txtBrutUcrTutTop"), "1.000,01");
        EXPECT_EQ(Shown("txtGVMatrahToplami"), "900,01");
        EXPECT_EQ(Shown("txtKesGVTop"), "0,01");
        EXPECT_EQ(Shown("txtVBTecilEdTutar"), "0,01");
        Import("cxgrdtblvwGVTT4", {{{"ExlGVTTGVisSasi", "2"},
                                    {"ExlGVTTGVuctTar", 0.015_d},
                                    {"ExlGVTTGVmaah", 0.015_d},
                                    {"ExlGVTTGVhg", 0.015_d},
                                    {"ExlGVTTGVread", 0.005_d}}});
        EXPECT_EQ(Shown("txtGVTTIsciSayTop") + ' ' + Shown("txtGVTTUcretTutTop") + ' ' + Shown("txtGVTTgVMatrahTop") +
                      ' ' + Shown("txtGVTTyillikGVTop") + ' ' + Shown("txtGVTTMukellefRedTop"),
                  "2 0,02 0,02 0,02 0,01");
        EXPECT_EQ(Import("cxgrdtblvwKYVG", {{{"ExlKYVGkybIiSis", "4"}, {"ExlKYVGkybTkidiceT", 0.025_d}},
                                            {{"ExlKYVGkybIiSis", "1"}, {"ExlKYVGkybTkidiceT", -0.5_d}}})
                      .size(),
                  1);
        EXPECT_EQ(Shown("txtKygTopIsciMukBilg"), "4");
        EXPECT_EQ(Shown("txtKygTopTerkiTut"), "0,03");
        Import("cxgrdtblvwBKBI2", {{{reworked ? "ExlBKBIkaun50linVTUM" : "ExlBKBIkaun50linEeElecr", 100.005_d}}});
        EXPECT_EQ(Shown("txtKanun6550Ucret"), "100,01");
        if (reworked)
            Import("cxgrdtblvwG4KB", {{{"ExlG4KBgv46ArgeVergiTut2", 10.015_d}, {"ExlG4KBgv46MahEdVerTut", 0.01_d}}});
        else
            Import("cxgrdtblvwG4KB", {{{"ExlG4KBgv46CasargerTur", 10.005_d}}});
        EXPECT_EQ(Shown("txtGvk4691TopKesVergiTut"), "10,01");
        EXPECT_EQ(Shown("txtKanun4691TecilTut"), "10,01");

        const QString file = File(version);
        QStringList elements{
            "<hakEdilenUcret>30000.005</hakEdilenUcret>",
            "<gvKesinti>3.335</gvKesinti>",
            "<ucretTutari>1000.005</ucretTutari>",
            "<tecilEdilecekTutar>0.01</tecilEdilecekTutar>",
            "<terkinEdilecekKT>0.025</terkinEdilecekKT>",
            reworked ? "<vergiyeTabiUcret>100.005</vergiyeTabiUcret>" : "<eldeEdilenUcret>100.005</eldeEdilenUcret>",
            reworked ? "<terkinEdilecekTutar>10.005</terkinEdilecekTutar>" : "<argeHvt>10.005</argeHvt>"};
        if (!second)
            elements << "<gayrisafiTutar>999.995</gayrisafiTutar>"
                     << "<kesintiTutari>199.995</kesintiTutari>";
        for (const QString& element : elements)
            EXPECT_TRUE(file.contains(element)) << element.toStdString();
        for (const char* refused : {"<gvKesinti>-3.0</gvKesinti>", "<ucretTutari>-10.0</ucretTutari>",
                                    "<gayrisafiTutar>-5.0</gayrisafiTutar>", "-0.5<"})
            EXPECT_FALSE(file.contains(refused)) << refused;
    }
}

} // namespace
} // namespace tavelmor
