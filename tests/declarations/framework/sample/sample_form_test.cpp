/*
 * Exercises the window of the sample declaration's first version from opening to saving. Data
 * enters it by typing, by value buttons that use definitions saved beforehand, by imported
 * spreadsheet rows, or from a stored draft; the window then recomputes its taxes, totals and
 * partner list, and the tests read the shown texts, the database or the written XML file. The file
 * dialog is replaced by a presenter that records the proposed name and answers with a path chosen
 * by the test. Changes made by SQL have to come before Open, which reads the declaration's row at
 * that moment.
 */
#include "core/db/sql.h"
#include "declarations/framework/declaration_factory.h"
#include "declarations/framework/own_identity.h"
#include "declarations/framework/parameters/field_parameter_engine.h"
#include "declarations/framework/parameters/parameter_buttons.h"
#include "declarations/framework/parameters/sample_declaration.h"
#include "declarations/framework/sample/xxx_1.h"
#include "platform/errors.h"
#include "platform/table/table_view.h"
#include "platform/turkish_text.h"
#include "platform/widgets/file_dialogs.h"
#include "support/printers.h"

#include <QFile>
#include <QTemporaryDir>

namespace tavelmor {
namespace {

/// The sample declaration of 2025/03 over the books of 191, in its window.
class SampleForm : public SampleDeclarationTest {
protected:
    void SetUp() override
    {
        // The base goes first, because the UPDATE below needs the declaration's row to be there.
        SampleDeclarationTest::SetUp();
        Sql("INSERT INTO TBLBYNVERGIDAIRE (VDKOD, VDIL, VDAD) VALUES ('034251', 'İstanbul', 'Kadıköy');"
            "UPDATE TBLBEYANNAME SET VERGIDAIRENO = '034251'");
        // The presenter captures the fixture, so it reads `answer` when a file is asked for, and a
        // test may set the path after SetUp.
        SetFilePresenter([this](const FileRequest& request) {
            proposed = request.FileName;
            return answer;
        });
    }
    void TearDown() override
    {
        // Removed before the fixture goes, since the presenter holds a pointer to it.
        SetFilePresenter({});
        SampleDeclarationTest::TearDown();
    }

    std::unique_ptr<TFrmBeyannameXXX_1> Open(const QString& number = kSample)
    {
        // Reads the declaration from the database at each call, so opening a number again shows
        // what was stored and not what an earlier window held.
        auto window = std::make_unique<TFrmBeyannameXXX_1>(ProgramContext{}, TBeyannameBaseData::Read(number));
        window->Show();
        return window;
    }

    /// The six totals of the page "Matrah", in the order of the page.
    static QStringList Totals(const TFrmBeyannameXXX_1& window)
    {
        // Tests compare the list by position: tax of the first grid, tax of the other
        // transactions, total base, calculated tax, deduction, grand total.
        QStringList texts;
        for (const TKovEdit* edit :
             {&window.txtTevUyglnmynIslmlrVergiTop, &window.txtDigIslVergiToplami, &window.txtToplamMatrah,
              &window.txtHesaplananKVD, &window.txtIndirimKDV, &window.txtToplamKDV})
            texts << edit->Text();
        return texts;
    }

    /// A column's cells, joined.
    static QString Column(const TableView& grid, const char* column)
    {
        // Takes the shown texts, which are rounded to the cell's format. Tests that need the full
        // value use ValueAt.
        QStringList cells;
        for (int record = 0; record < grid.RecordCount(); ++record)
            cells << grid.TextAt(column, record);
        return cells.join("|");
    }

    // The folder and its files are removed together with the fixture, so no file stays for the
    // next test.
    QTemporaryDir folder;
    // The path that the replaced file dialog gives back.
    QString answer;
    // The last file name proposed to the dialog. It stays empty if the dialog was not reached.
    QString proposed;
};

TEST_F(SampleForm, TheFactoryOpensVersionOneAndNoOtherText)
{
    const DeclarationVersion* version = DeclarationVersion::Find(TBeyannameTipi::btXXX, "1");
    ASSERT_NE(version, nullptr);
    EXPECT_NE(version->WindowMaker(), nullptr);
    // The version is matched as text, so "01" is not taken for "1".
    EXPECT_EQ(DeclarationVersion::Find(TBeyannameTipi::btXXX, "01"), nullptr);
    // Every row's source names a control of the window, so that nothing the table says is lost.
    const auto window = Open();
    // Looks each name up in a real window, because a misspelt one is plain text to the compiler.
    // The message prints the name that was not found.
    for (const FieldRow& field : version->Descriptor().fields)
        EXPECT_NE(window->Find<Control>(field.control), nullptr) << qPrintable(field.control);
    for (const GridRow& grid : version->Descriptor().grids)
        EXPECT_NE(window->Grid(grid.name), nullptr) << qPrintable(grid.name);
}

TEST_F(SampleForm, ANewDeclarationOpensWithTheIncomeStatementAndTotalsOfNothing)
{
    const auto window = Open();
    EXPECT_EQ(window->GetCaption(), "000000000000001 - XXX Beyannamesi");
    EXPECT_EQ(window->pgcBeyanname.PageCount(), 4);
    // Without a single row the six totals still read as zero and not as empty texts.
    EXPECT_EQ(Totals(*window), QStringList(6, "0,00"));
    const TableView& gelir = window->cxgrdGelirTablosu;
    ASSERT_EQ(gelir.RecordCount(), 14);
    EXPECT_EQ(gelir.TextAt("clGelTabAciklama", 0), "A. Brüt Satışlar");
    EXPECT_EQ(gelir.TextAt("clGelTabAciklama", 12), ". 3. Satlan Hizmet Maliyetleri");
    EXPECT_EQ(Column(gelir, "clGelTabCariDonem"), QStringList(14, "0,00").join("|"));
    // The statement has a fixed set of lines, so it offers no buttons to add or delete any.
    EXPECT_FALSE(window->nbgbGelirTablosu.btnAddRow.isVisible());
    EXPECT_FALSE(window->nbgbGelirTablosu.btnDelRow.isVisible());
}

TEST_F(SampleForm, TheTotalsFollowTheTransactions)
{
    const auto window = Open();
    TableView& tevkifatsiz = window->cxgrdTevUyglnmynIslmlr;
    TableView& diger = window->cxgrdDigerIslemler;
    window->bgbTevUyglnmynIslmlr.btnAddRow.click();
    tevkifatsiz.InputCell("clMatrah", 0, "1000");
    tevkifatsiz.InputCell("clKDVOrani", 0, "18");
    // 1.000 at 18 per cent gives 180, worked out by the grid. In the other grid the tax is typed
    // by hand.
    EXPECT_EQ(tevkifatsiz.TextAt("clVergi", 0), "180,00");
    window->bgbDigerIslemler.btnAddRow.click();
    diger.InputCell("clDigIslslemTuru", 0, "Hurda satışı");
    diger.InputCell("clDigIslMatrah", 0, "500");
    diger.InputCell("clDigIslVergi", 0, "90");
    window->txtIndirimKDV.Input("30");
    // The bases give 1.000 + 500 = 1.500 and the taxes 180 + 90 = 270; the last total adds the 30
    // of the deduction field and comes to 300.
    EXPECT_EQ(Totals(*window), QStringList({"180,00", "90,00", "1.500,00", "270,00", "30,00", "300,00"}));

    // The rate picks one of the rates; emptying it takes the row's tax away, from the totals too, until a rate is
    // chosen again.
    EXPECT_THROW(tevkifatsiz.InputCell("clKDVOrani", 0, "19"), EKovrelWarning);
    tevkifatsiz.InputCell("clKDVOrani", 0, "");
    EXPECT_EQ(tevkifatsiz.TextAt("clVergi", 0), "");
    // Only the row's tax is gone. Its base of 1.000 still counts, so the total base stays at
    // 1.500, and the last total is 90 + 30 = 120.
    EXPECT_EQ(Totals(*window), QStringList({"0,00", "90,00", "1.500,00", "90,00", "30,00", "120,00"}));
    tevkifatsiz.InputCell("clKDVOrani", 0, "18");
    EXPECT_EQ(tevkifatsiz.TextAt("clVergi", 0), "180,00");

    // A base taken back to 0 is followed at once.
    diger.InputCell("clDigIslMatrah", 0, "0");
    EXPECT_EQ(window->txtToplamMatrah.Text(), "1.000,00");
    window->bgbTevUyglnmynIslmlr.btnDelRow.click();
    // Deleting the row takes away its base and its tax. The typed tax of 90 stays although its own
    // base is now 0, because it does not depend on the base.
    EXPECT_EQ(Totals(*window), QStringList({"0,00", "90,00", "0,00", "90,00", "30,00", "120,00"}));

    // A row's tax is kept in full: three rows of 1,005 make 3,015, which the total rounds once, not 1,01 three times.
    for (int row = 0; row < 3; ++row) {
        window->bgbTevUyglnmynIslmlr.btnAddRow.click();
        tevkifatsiz.InputCell("clMatrah", row, "10,05");
        tevkifatsiz.InputCell("clKDVOrani", row, "10");
    }
    // The stored value is 10,05 at 10 per cent, 1,005, and only its text is rounded. Adding the
    // rounded texts would give 3,03 in place of 3,02.
    EXPECT_EQ(tevkifatsiz.ValueAt("clVergi", 0).AsString(), "1,005");
    EXPECT_EQ(tevkifatsiz.TextAt("clVergi", 0), "1,01");
    EXPECT_EQ(window->txtTevUyglnmynIslmlrVergiTop.Text(), "3,02");
}

TEST_F(SampleForm, ThePartnersOfferTheirTaxNumbersToTheIncomeStatement)
{
    const auto window = Open();
    TableView& ortaklar = window->cxgrdMukOrtakFirmalari;
    // Appends a record and sets its cells directly, without typing, and returns the record's index
    // for later changes.
    const auto add = [&](const QString& vkn, const QString& unvan) {
        const int record = ortaklar.AppendRecord();
        ortaklar.SetValueAt("clMukOrtakVergiNo", record, vkn);
        ortaklar.SetValueAt("clMukOrtakUnvan", record, unvan);
        return record;
    };
    add("1234567890", "Deniz Ticaret");
    add("", "Numarasız");
    add("0", "Sıfır");
    const int second = add("9876543210", "Kara Lojistik");
    // Records without a number, or with the number "0", stay in the grid but are not offered.
    EXPECT_EQ(window->cbMukVeOrtVergiKimlikNo.Items(),
              QStringList({"1234567890 - Deniz Ticaret", "9876543210 - Kara Lojistik"}));
    window->cbMukVeOrtVergiKimlikNo.SetItemIndex(1);
    ortaklar.SetValueAt("clMukOrtakUnvan", second, "Kara Lojistik A.Ş.");
    // The selection holds on to the tax number, so it outlives a change of the title, which alters
    // the item's text.
    EXPECT_EQ(window->cbMukVeOrtVergiKimlikNo.Value(), "9876543210");
    ortaklar.RemoveRecord(second);
    // Once its partner is removed the selection falls back to none and does not move on to a
    // neighbour.
    EXPECT_EQ(window->cbMukVeOrtVergiKimlikNo.ItemIndex(), -1);

    // The method of determining profit shows its name and takes only the codes of its list.
    ortaklar.InputCell("clMukOrtakKazancTesSek", 0, "2");
    EXPECT_EQ(ortaklar.TextAt("clMukOrtakKazancTesSek", 0), "Bilanço Esasi");
    // Caught by hand and not with EXPECT_THROW, because the number of the message is checked too.
    try {
        ortaklar.InputCell("clMukOrtakKazancTesSek", 0, "4");
        ADD_FAILURE() << "4 was taken";
    } catch (const EKovrelWarning& refused) {
        EXPECT_EQ(refused.Source.number, 3200);
    }

    // A tax number is typed whole, ten digits beyond the range of 32 bits.
    ortaklar.InputCell("clMukOrtakVergiNo", 1, "9876543210");
    EXPECT_EQ(ortaklar.TextAt("clMukOrtakVergiNo", 1), "9876543210");
    // Record 1 had no number until now. With one it joins the list at once, in the order of the
    // grid.
    EXPECT_EQ(window->cbMukVeOrtVergiKimlikNo.Items(),
              QStringList({"1234567890 - Deniz Ticaret", "9876543210 - Numarasız"}));
}

TEST_F(SampleForm, TheDeductionsValueButtonSumsTheBalancesOf191)
{
    struct Case {
        TBynBakiyeTip kind;
        const char* text;
    };
    // The three kinds read the same account lines and differ only in the figure they take. The
    // definition is saved for the same field in each round, before the window opens, and the
    // button has to use the latest one.
    for (const auto& [kind, text] :
         {Case{TBynBakiyeTip::btBakiye, "650,00"}, Case{TBynBakiyeTip::btBorcBakiye, "750,00"},
          Case{TBynBakiyeTip::btAlacakTutar, "350,00"}}) {
        TBynParamTanim balance =
            Definition("txtIndirimKDV", TBynTanimTip::atHesapKodu, {}, {{.HesapKodu = "191%", .BakiyeTipi = kind}});
        TBynParamTanimEngine().Kaydet(balance);
        const auto window = Open();
        window->nbpsbIndirimKDV.btnVClick();
        EXPECT_EQ(window->txtIndirimKDV.Text(), text) << int(kind);
        // There are no transactions, so the total is the deduction alone.
        EXPECT_EQ(window->txtToplamKDV.Text(), text) << int(kind);
    }
    // A quarter from January takes the same lines.
    Sql("UPDATE TBLBEYANNAME SET DONEMTIPI = 1, BAS_AY = 1, BIT_AY = 3");
    TBynParamTanim balance = Definition("txtIndirimKDV", TBynTanimTip::atHesapKodu, {}, {{.HesapKodu = "191%"}});
    TBynParamTanimEngine().Kaydet(balance);
    const auto window = Open();
    // Starts a run that fetches all values, so the field can be read only after WaitForRun. The
    // definition names no kind of balance, and the result equals that of btBakiye.
    window->TumVerileriGetir();
    window->WaitForRun();
    EXPECT_EQ(window->txtIndirimKDV.Text(), "650,00");
}

TEST_F(SampleForm, TheFileHoldsTheHeadOnly)
{
    // Moved to February so that the proposed name has to work out the month's last day, 28022025.
    Sql("UPDATE TBLBEYANNAME SET BAS_AY = 2, BIT_AY = 2");
    answer = folder.filePath("beyanname.xml");
    const auto window = Open();
    FillOwnIdentity(*window);
    window->chkBeyanEdilecekBilgimYok.SetChecked(true);
    // The row and the footnote are filled in to prove that neither reaches the file, which is
    // compared whole, byte by byte.
    window->bgbDigerIslemler.btnAddRow.click();
    window->cxgrdDigerIslemler.InputCell("clDigIslMatrah", 0, "500");
    window->txtDipnot.SetText("Dipnot");
    window->XmlKaydet();
    EXPECT_EQ(proposed, "034251__XXX_1_01022025-28022025");
    EXPECT_EQ(ReadFileBytes(answer), QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-9\"?>\n"
                                                "<beyanname kodVer=\"XXX_1\" paraBirimi=\"TL\">\n"
                                                "  <beyanimYok/>\n"
                                                "  <genel>\n"
                                                "    <mukellef>\n"
                                                "      <vergiNo/>\n"
                                                "    </mukellef>\n"
                                                "  </genel>\n"
                                                "</beyanname>\n"));

    // The traces of the first save are wiped, so that an empty name and a missing file can only
    // mean that the second one stopped early. It is refused before the file dialog opens.
    QFile::remove(answer);
    proposed.clear();
    window->txtVergiKimlikNo.SetText({});
    EXPECT_FALSE(Guarded([&] { window->XmlKaydet(); }));
    EXPECT_TRUE(messages.Told(Message(3221)));
    EXPECT_TRUE(proposed.isEmpty());
    EXPECT_FALSE(QFile::exists(answer));
}

TEST_F(SampleForm, SavingAndSavingAsKeepEachDeclarationsPages)
{
    // Marks the original as already sent and approved, so the test can see that a copy does not
    // inherit these marks.
    Sql("UPDATE TBLBEYANNAME SET BEYANNAMEID = 'GIB-7', GIB_DURUM = 'Onaylandı'");
    {
        // The window lives in this block only. What is read after it comes from the database.
        const auto window = Open();
        window->bgbTevUyglnmynIslmlr.btnAddRow.click();
        window->cxgrdTevUyglnmynIslmlr.InputCell("clMatrah", 0, "1000");
        window->cxgrdTevUyglnmynIslmlr.InputCell("clKDVOrani", 0, "20");
        window->cxgrdGelirTablosu.InputCell("clGelTabCariDonem", 0, "2500");
        window->txtDipnot.SetText("Asıl");
        window->cxgrdMukOrtakFirmalari.AppendRecord();
        window->cxgrdMukOrtakFirmalari.SetValueAt("clMukOrtakVergiNo", 0, "9876543210");
        window->cbMukVeOrtVergiKimlikNo.SetItemIndex(0);
        window->Kaydet();
        EXPECT_TRUE(messages.Told(Message(3654, 16)));
        // The two tables are joined without a condition, so a count of 1 means one draft for one
        // declaration.
        EXPECT_EQ(Sql("SELECT COUNT(*), MAX(DURUM) FROM TBLBEYANNAMETASLAK, TBLBEYANNAME"), "1|1");

        // From here on the changes belong to the copy. The original must keep its footnote and its
        // second line at zero.
        window->txtDipnot.SetText("Kopya");
        window->cxgrdGelirTablosu.InputCell("clGelTabCariDonem", 1, "40");
        window->FarkliKaydet();
        EXPECT_TRUE(messages.Told(Message(3183).Format("000000000000002")));
    }
    EXPECT_EQ(Sql("SELECT BEYANNAMENO, DURUM, BEYANNAMEID, GIB_DURUM FROM TBLBEYANNAME ORDER BY 1"),
              "000000000000001|1|GIB-7|Onaylandı; 000000000000002|1||");
    EXPECT_EQ(Sql("SELECT COUNT(DISTINCT BEYANNAMENO) FROM TBLBEYANNAMETASLAK"), "2");

    const auto first = Open("000000000000001");
    EXPECT_EQ(first->txtDipnot.Text(), "Asıl");
    EXPECT_EQ(first->cbMukVeOrtVergiKimlikNo.Value(), "9876543210");
    // The tax is 1.000 at 20 per cent, and the totals are right straight after loading, without
    // any input.
    EXPECT_EQ(first->cxgrdTevUyglnmynIslmlr.TextAt("clVergi", 0), "200,00");
    EXPECT_EQ(first->txtToplamKDV.Text(), "200,00");
    EXPECT_EQ(first->cxgrdGelirTablosu.TextAt("clGelTabCariDonem", 1), "0,00");
    const auto copy = Open("000000000000002");
    EXPECT_EQ(copy->txtDipnot.Text(), "Kopya");
    // The copy holds the figure entered before the first save as well as its own change in the
    // next line.
    EXPECT_EQ(copy->cxgrdGelirTablosu.TextAt("clGelTabCariDonem", 0), "2.500,00");
    EXPECT_EQ(copy->cxgrdGelirTablosu.TextAt("clGelTabCariDonem", 1), "40,00");
    EXPECT_EQ(copy->cxgrdGelirTablosu.RecordCount(), 14);
}

TEST_F(SampleForm, ClearingTheIncomeStatementBringsBackItsLines)
{
    const auto window = Open();
    window->cxgrdGelirTablosu.InputCell("clGelTabCariDonem", 3, "75");
    // Clearing the rows does not leave this grid empty: its fourteen lines return with their
    // amounts at zero.
    window->nbgbGelirTablosu.btnClearRows.click();
    EXPECT_EQ(window->cxgrdGelirTablosu.RecordCount(), 14);
    EXPECT_EQ(window->cxgrdGelirTablosu.TextAt("clGelTabCariDonem", 3), "0,00");

    window->bgbTevUyglnmynIslmlr.btnAddRow.click();
    window->cxgrdTevUyglnmynIslmlr.InputCell("clMatrah", 0, "100");
    window->cxgrdTevUyglnmynIslmlr.InputCell("clKDVOrani", 0, "10");
    window->txtDipnot.SetText("Satışlar yurt içidir.");
    // Empties the whole form. An ordinary grid loses its rows, while the income statement gets its
    // fixed lines back.
    window->FormuTemizle();
    EXPECT_EQ(window->txtDipnot.Text(), "");
    EXPECT_EQ(window->cxgrdTevUyglnmynIslmlr.RecordCount(), 0);
    EXPECT_EQ(window->cxgrdGelirTablosu.RecordCount(), 14);
    EXPECT_EQ(window->txtToplamKDV.Text(), "0,00");
}

TEST_F(SampleForm, TheAnnexesTakeSpreadsheetRows)
{
    const auto window = Open();
    {
        const auto layout = ImportLayout::Of<TGelirVergisiExcelData>();
        ImportRows rows;
        // Twenty rows for fourteen lines: the amounts 10 to 140 fill the statement, and the last
        // six rows find no line but are still reported as imported.
        for (int line = 1; line <= 20; ++line) {
            auto row = layout->NewRow();
            auto& gelir = dynamic_cast<TGelirVergisiExcelData&>(*row);
            // A different description, to show that the import takes the amount and leaves the
            // line's own text.
            gelir.FExAciklama = "Başka açıklama";
            gelir.FExCariDonem = Decimal(line * 10);
            rows.push_back(std::move(row));
        }
        window->RunDataImport(rows);
        for (const auto& row : rows)
            EXPECT_EQ(row->Status(), dsImportSuccess);
    }
    const TableView& gelir = window->cxgrdGelirTablosu;
    EXPECT_EQ(gelir.RecordCount(), 14);
    EXPECT_EQ(gelir.TextAt("clGelTabCariDonem", 0), "10,00");
    EXPECT_EQ(gelir.TextAt("clGelTabCariDonem", 13), "140,00");
    EXPECT_EQ(gelir.TextAt("clGelTabAciklama", 0), "A. Brüt Satışlar");

    const auto importPartners = [&] {
        const auto layout = ImportLayout::Of<TMukOrtakFirmalariExcelData>();
        ImportRows rows;
        auto row = layout->NewRow();
        auto& ortak = dynamic_cast<TMukOrtakFirmalariExcelData&>(*row);
        ortak.FExVergiKimlikNo = "9876543210";
        ortak.FExUnvan = "Kara Lojistik";
        ortak.FExKazancSekli = 2;
        ortak.FExPayOrani = Decimal::FromDouble(12.5);
        rows.push_back(std::move(row));
        window->RunDataImport(rows);
    };
    importPartners();
    // The same partner a second time. Partners are appended and not matched by number, so the grid
    // and the selection list both hold two.
    importPartners();
    const TableView& ortaklar = window->cxgrdMukOrtakFirmalari;
    EXPECT_EQ(Column(ortaklar, "clMukOrtakVergiNo"), "9876543210|9876543210");
    EXPECT_EQ(ortaklar.ValueAt("clMukOrtakPayOrani", 1), Variant(12.5_d));
    EXPECT_EQ(ortaklar.TextAt("clMukOrtakKazancTesSek", 1), "Bilanço Esasi");
    EXPECT_EQ(window->cbMukVeOrtVergiKimlikNo.Count(), 2);
}

TEST_F(SampleForm, TheAnnexColumnsCarryTheirReferenceNamesAndKeepTheirCatalogueTitles)
{
    const auto window = Open();
    // No reference name is a control of the form, so no column is bound to one and the titles stay the catalogue's.
    const auto names = [&](ImportColumns columns) {
        QStringList found;
        for (TKovFieldProperties& column : columns) {
            // Copied before the call, because the column is passed by reference and may be changed
            // in place.
            const QString title = column.Title;
            window->DataImportAttriubteChange(column);
            EXPECT_EQ(column.Control, nullptr) << column.Name.toStdString();
            EXPECT_EQ(column.Title, title);
            found << column.RefControlName;
        }
        return found;
    };
    EXPECT_EQ(names(TGelirVergisiExcelData::Columns()), QStringList({"Aciklama", "Cari Dönem"}));
    EXPECT_EQ(names(TMukOrtakFirmalariExcelData::Columns()),
              QStringList({"Mükellef ve Ortaklığın Vergi Kimlik Numarası", "Unvan", "KazancSekli", "PayOrani"}));
}

/// A statement of fewer lines than the income statement's writes its first lines and leaves all fourteen.
TEST_F(SampleForm, AShortStatementOverTheIncomeStatementLeavesItsLines)
{
    // One column and two rows: the values go into the amounts of the first two lines.
    TBynParamTanim lines = Definition("cxgrdGelirTablosu", TBynTanimTip::atSql, "SELECT 100 UNION ALL SELECT 200");
    TBynParamTanimEngine().Kaydet(lines);
    const auto window = Open();
    window->nbgbGelirTablosu.btnValue.Click();
    const TableView& gelir = window->cxgrdGelirTablosu;
    EXPECT_EQ(gelir.RecordCount(), 14);
    // Cuts out the first three cells: the two written ones and the next, which must still be zero.
    EXPECT_EQ(Column(gelir, "clGelTabCariDonem").section("|", 0, 2), "100,00|200,00|0,00");
    EXPECT_FALSE(gelir.TextAt("clGelTabAciklama", 13).isEmpty());
}

TEST_F(SampleForm, ThePartnersComeFromTheirGridsStatement)
{
    // The statement's columns follow those of the grid: number, title, method code and share. The
    // descending order puts 9876543210 first, so the rows must be kept in the order in which they
    // were read.
    TBynParamTanim partners = Definition("cxgrdMukOrtakFirmalari", TBynTanimTip::atSql,
                                         "SELECT '9876543210', 'Kara Lojistik', '2', 12.5 UNION ALL "
                                         "SELECT '1234567890', 'Deniz Ticaret', '1', 87.5 ORDER BY 1 DESC");
    TBynParamTanimEngine().Kaydet(partners);
    const auto window = Open();
    // One old record for two new rows: the first row overwrites it, and the second needs a new
    // record.
    window->cxgrdMukOrtakFirmalari.AppendRecord();
    window->cxgrdMukOrtakFirmalari.SetValueAt("clMukOrtakUnvan", 0, "Eski");
    window->nbgbMukOrtakFirmalari.btnValue.Click();
    // The statement's rows are written from the first record on, over what was there.
    const TableView& ortaklar = window->cxgrdMukOrtakFirmalari;
    EXPECT_EQ(Column(ortaklar, "clMukOrtakUnvan"), "Kara Lojistik|Deniz Ticaret");
    EXPECT_EQ(ortaklar.ValueAt("clMukOrtakPayOrani", 0), Variant(12.5_d));
    EXPECT_EQ(Column(ortaklar, "clMukOrtakKazancTesSek"), "Bilanço Esasi|İşletme Hesabı");
    // Rows written by a statement reach the selection list too, just as typed ones do.
    EXPECT_EQ(window->cbMukVeOrtVergiKimlikNo.Items(),
              QStringList({"9876543210 - Kara Lojistik", "1234567890 - Deniz Ticaret"}));
}

} // namespace
} // namespace tavelmor
