#include "core/db/sql.h"
#include "core/lib/parameter_cache.h"
#include "platform/errors.h"
#include "platform/turkish_text.h"
#include "platform/widgets/user_input.h"
#include "reporting/dialogs/hint_window.h"
#include "reporting/result/draft_print.h"
#include "reporting/result/result_form.h"
#include "reporting/result/result_output.h"
#include "reporting/result/sheet_dialogs.h"
#include "reporting/result/sheet_view.h"
#include "support/company_fixture.h"
#include "support/dialog_script.h"
#include "support/sum_chain.h"
#include "ui/controls/controls.h"
#include "ui/forms/data_module.h"
#include "ui/links/link_action.h"
#include "ui/workbook/containers.h"
#include "ui/workbook/print_job.h"
#include "ui/workbook/printout.h"
#include "ui/workbook/workbook_file.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>

#include <map>

namespace tavelmor {
namespace {

class ResultForm : public CompanyTest {
protected:
    static void WriteGroups(ReportWriter& report)
    {
        report.Layout.Breaks = {{"GRUP", true}};
        report.Layout.KirKaySay = true;
        report.SetColumns({TextColumn("Açıklama"), AmountColumn("Tutar").Summed()});
        report.Titles();
        for (const auto& [group, amount] : {std::pair("A", 100), {"A", 200}, {"A", 50}, {"B", 40}, {"B", 60}})
            report.GroupedDetail({group}, {"Şişli", Decimal(amount)});
    }

    /// A result of 150 lines, which answers the number of pages it takes on A5 paper.
    static int WriteLongResult(TRaporForm& form)
    {
        for (int line = 1; line <= 150; ++line)
            form.Report.Line({QString("Satır %1").arg(line), Decimal(line)});
        form.RapFormat();
        return Printout(form.Report.Book, QPageSize(QPageSize::A5)).PageCount();
    }

    static QString Rows(const Worksheet& sheet)
    {
        QStringList rows;
        for (int row = 2; row <= sheet.LastRow(); ++row)
            rows << sheet.FormattedTextRC(row, 1) + '|' + sheet.FormattedTextRC(row, 2);
        return rows.join("; ");
    }

    const ProgramContext context{.module = 12, .program = 100, .caption = "Liste"};
    QTemporaryDir folder;
};

TEST_F(ResultForm, ShowsSubtotalsAndWritesTheSideFiles)
{
    TRaporForm form(context);
    form.Show();
    WriteGroups(form.Report);
    form.Output.TextFileName = folder.filePath("liste");
    form.RapFormat();

    EXPECT_EQ(Rows(*form.View().Sheet()), "A|; Şişli|100,00; Şişli|200,00; Şişli|50,00; |350,00; Kayıt Sayısı 3|; "
                                          "B|; Şişli|40,00; Şişli|60,00; |100,00; Kayıt Sayısı 2|; |450,00");
    EXPECT_TRUE(ReadTextFile(folder.filePath("liste.TXT")).contains("Şişli\t200,00"));
}

TEST_F(ResultForm, PutsNothingOutAfterAFailure)
{
    TRaporForm form(context);
    form.Show();
    WriteGroups(form.Report);
    form.Output.TextFileName = folder.filePath("liste.txt");
    form.ReportFailed(std::make_exception_ptr(Exception("bağlantı koptu")));
    form.RapFormat();

    EXPECT_TRUE(messages.Told("bağlantı koptu"));
    EXPECT_FALSE(QFile::exists(form.Output.TextFileName));
    EXPECT_THROW(form.WaitForReport(), Exception);
}

TEST_F(ResultForm, SideFilesWithoutAnExtensionAreNamedByTheirKind)
{
    TRaporForm form(context);
    form.Show();
    // Letters that no 8-bit code page holds together must reach every file as they are.
    form.Report.Line({"Kerimə 中 €", Decimal(5)});
    form.Report.NewSheet("İkinci");
    form.Report.Line({"ikinci sayfa"});
    form.Output.ExcelFileName = folder.filePath("liste");
    form.Output.TextFileName = folder.filePath("R.txt");
    form.Output.HTMLFileName = folder.filePath("liste");
    form.Output.PdfFileName = folder.filePath("liste");
    form.RapFormat();

    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files, QDir::Name),
              QStringList({"R.txt_1.txt", "R.txt_2.txt", "liste.HTM", "liste.PDF", "liste.XLS"}));
    EXPECT_TRUE(ReadTextFile(folder.filePath("R.txt_1.txt")).contains("Kerimə 中 €\t5"));
    EXPECT_EQ(ReadTextFile(folder.filePath("R.txt_2.txt")).trimmed(), "ikinci sayfa");
    EXPECT_TRUE(ReadTextFile(folder.filePath("liste.HTM")).contains("Kerimə 中 €"));
}

/// The text of a book of several sheets goes to a file for each, and one of those that is there already is replaced
/// only on the user's word, as a single file is, where they were replaced without a word.
TEST_F(ResultForm, ASheetsTextFileThatIsThereIsReplacedOnlyOnTheUsersWord)
{
    TRaporForm form(context);
    form.Show();
    form.Report.Line({"birinci sayfa"});
    form.Report.NewSheet("İkinci");
    form.Report.Line({"ikinci sayfa"});
    WriteTextFile(folder.filePath("R.txt_2.txt"), "elle yazılmış");
    form.Output.TextFileName = folder.filePath("R.txt");
    messages.AnswerNext(Answer::No);
    form.RapFormat();

    ASSERT_EQ(messages.questions.size(), 1);
    EXPECT_TRUE(messages.questions[0].text.contains("R.txt_2.txt")) << qPrintable(messages.questions[0].text);
    EXPECT_EQ(ReadTextFile(folder.filePath("R.txt_2.txt")), "elle yazılmış");
    EXPECT_FALSE(QFile::exists(folder.filePath("R.txt_1.txt")));
}

TEST_F(ResultForm, AFileThatCannotBeWrittenIsReported)
{
    TRaporForm form(context);
    form.Show();
    WriteGroups(form.Report);
    form.Output.ExcelFileName = folder.filePath("yok/liste.xlsx");
    form.Output.TextFileName = folder.filePath("liste.txt");
    form.RapFormat();

    // In the program's words, with what to do; the system's own are folded away.
    ASSERT_FALSE(messages.unclaimed.isEmpty());
    const Notice told = messages.unclaimed.first();
    EXPECT_TRUE(told.text.contains("liste.xlsx") && told.text.contains("klasör")) << qPrintable(told.text);
    EXPECT_FALSE(IsRaw(told.text)) << qPrintable(told.text);
    QFile unwritable(form.Output.ExcelFileName);
    ASSERT_FALSE(unwritable.open(QIODevice::WriteOnly));
    EXPECT_FALSE(told.text.contains(unwritable.errorString())) << qPrintable(told.text);
    EXPECT_TRUE(told.details.contains(unwritable.errorString())) << qPrintable(told.details);
    EXPECT_TRUE(messages.Told("yazılamadı"));
    EXPECT_TRUE(form.Finished());
    EXPECT_FALSE(QFile::exists(form.Output.TextFileName));

    // Unattended, the run fails with it.
    TBasGFrmDM module(12, false);
    module.FromRaporCalistir = true;
    TRaporForm unseen(context);
    WriteGroups(unseen.Report);
    unseen.Output.ExcelFileName = form.Output.ExcelFileName;
    unseen.RapFormat();
    EXPECT_THROW(unseen.WaitForReport(), EFileError);
}

TEST_F(ResultForm, IsLockedWithoutTheRightToChange)
{
    Books().Grant(AddUser("AYSE"), 100, rightQuery);
    LoginAs("AYSE");
    TRaporForm form(context);
    form.Show();
    WriteGroups(form.Report);
    form.RapFormat();

    PressKey(form, "Delete");
    EXPECT_EQ(form.View().Text(), "Açıklama");
    EXPECT_THROW(form.View().Input("x"), Exception);
    // Nor do the clipboard's commands change it, whoever calls them.
    QApplication::clipboard()->setText("x\ty");
    form.View().EditCut();
    form.View().EditPaste();
    EXPECT_EQ(form.View().Text(), "Açıklama");
    EXPECT_EQ(QApplication::clipboard()->text(), "x\ty");

    // The stored set-up, the page set-up, the cell format, the replace and the clipboard's items all go; find stays.
    const auto shown = [&](const char* name) { return form.findChild<QAction*>(name)->isVisible(); };
    for (const char* name : {"mnOzelSakla", "mnTaslakAyar", "mnSayfaDuzeni", "mnHucreBic", "mnDegistir", "mnKes1",
                             "mnKopyala1", "mnYaptr1"})
        EXPECT_FALSE(shown(name)) << name;
    EXPECT_TRUE(shown("mnBul"));

    // Without the right to change it the keys of the clipboard copy nothing either.
    PressKey(form, "Ctrl+C");
    EXPECT_EQ(QApplication::clipboard()->text(), "x\ty");
}

TEST_F(ResultForm, TheToolBarsPrintPreviewAndPageSetUpWaitForAPrinter)
{
    const auto system = qScopeGuard([] { SetPrinterInstalledAnswer({}); });
    for (const bool installed : {false, true}) {
        SetPrinterInstalledAnswer([installed] { return installed; });
        TRaporForm form(context);
        form.Show();
        WriteGroups(form.Report);
        form.RapFormat();
        const auto* bar = form.findChild<QToolBar*>("tbRapor");
        const auto button = [&](const char* name) { return bar->widgetForAction(form.findChild<QAction*>(name)); };
        for (const char* name : {"mnYaz", "mnOnIzle", "mnSayfaDuzeni"}) {
            ASSERT_NE(button(name), nullptr) << name;
            EXPECT_EQ(button(name)->isEnabled(), installed) << name;
            // The menu keeps its items, and the print its key.
            EXPECT_TRUE(form.findChild<QAction*>(name)->isEnabled()) << name;
        }
        EXPECT_TRUE(button("mnKaydet")->isEnabled());
        EXPECT_TRUE(button("mnPrinterSettings")->isEnabled());
    }
}

TEST_F(ResultForm, CopiesCellsWithoutZeroWidthSpaces)
{
    TRaporForm form(context);
    form.Show();
    WriteGroups(form.Report);
    form.Report.Book.Sheet().SetTextRC(1, 1, QString("Kod") + QChar(0xFEFF));
    form.RapFormat();
    form.View().MoveTo(1, 1);
    form.View().MoveTo(1, 2, true);
    form.View().EditCopy();
    EXPECT_EQ(QApplication::clipboard()->text(), "Kod\tTutar");
}

// Copying a column and searching a result read each cell as it shows: each sum of a long chain is worked out once,
// where a column of twenty thousand sums, each of the one above, held the window for more than a minute.
TEST_F(ResultForm, ALongChainOfSumsIsCopiedAndSearchedInTimeThatGrowsWithIt)
{
    TRaporForm form(context);
    form.Show();
    WriteGroups(form.Report);
    form.RapFormat();
    Worksheet& sheet = form.Report.Book.Sheet();
    const int first = sheet.LastRow() + 2;
    constexpr int kSums = 20'000;
    WriteChainOfSumsFromOne(sheet, first, kSums, 4);

    QElapsedTimer timer;
    timer.start();
    form.View().MoveTo(first, 4);
    form.View().MoveTo(first + kSums, 4, true);
    form.View().EditCopy();
    EXPECT_LT(timer.elapsed(), 30'000);
    EXPECT_TRUE(QApplication::clipboard()->text().endsWith("\n39999")) << "the last sum, 1 + 2 × 19.999";

    timer.restart();
    InNextDialog([](TBasisKovForm& find) {
        find.Find<TKovEdit>("Aranan")->SetText("yok");
        find.Find<TKovBitButton>("btnBul")->Click();
        find.Close();
    });
    FindDlg(form, false);
    EXPECT_LT(timer.elapsed(), 30'000);
    EXPECT_TRUE(messages.Told(Message(14781)));
}

TEST_F(ResultForm, WritesNoFileWithoutTheExportRight)
{
    Books().Grant(AddUser("AYSE"), 100, rightQuery);
    Sql("UPDATE TBLKULLANPROGP SET EXCEL_AKTARIM = 'H'");
    LoginAs("AYSE");
    TRaporForm form(context);
    form.Show();
    WriteGroups(form.Report);
    form.Output.ExcelFileName = folder.filePath("liste");
    form.RapFormat();

    EXPECT_TRUE(messages.Told(Message(-7032).Text()));
    EXPECT_THROW(form.SaveAs(folder.filePath("liste.xml"), BookFile::Xml), EKovrelWarning);
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

TEST_F(ResultForm, TellsASideFileThatTheServerRefusesInTheProgramsWords)
{
    Books().Grant(AddUser("AYSE"), 100, rightQuery);
    LoginAs("AYSE");
    // The export right is read for each side file; the server refuses that read.
    Sql(R"(CREATE TABLE yetki_hatasi (kod text, metin text);
           CREATE FUNCTION yetki_reddi() RETURNS boolean LANGUAGE plpgsql AS $$ DECLARE h yetki_hatasi; BEGIN
             SELECT * INTO h FROM yetki_hatasi; IF h.kod IS NULL THEN RETURN true; END IF;
             RAISE EXCEPTION USING ERRCODE = h.kod, MESSAGE = h.metin; END $$;
           ALTER TABLE TBLKULLANPROGP ENABLE ROW LEVEL SECURITY;
           ALTER TABLE TBLKULLANPROGP FORCE ROW LEVEL SECURITY;
           CREATE POLICY yetki_reddi ON TBLKULLANPROGP USING (yetki_reddi()))");
    const struct {
        const char* code;
        const char* text;
        bool folded;
    } cases[] = {{"57014", "canceling statement due to statement timeout", true},
                 {"P0001", "Aktarım hakları denetimde", false}};
    for (const auto& [code, text, folded] : cases) {
        Sql(QString("DELETE FROM yetki_hatasi; INSERT INTO yetki_hatasi VALUES ('%1', '%2')").arg(code, text));
        TRaporForm form(context);
        form.Show();
        WriteGroups(form.Report);
        form.Output.TextFileName = folder.filePath("liste");
        form.RapFormat();

        ASSERT_EQ(messages.unclaimed.size(), 1) << code;
        const auto& told = messages.unclaimed.first();
        EXPECT_EQ(told.text.contains(text), !folded) << code;
        EXPECT_EQ(told.details.contains(text), folded) << code;
        EXPECT_EQ(told.source.number, folded ? 14589 : 0) << code;
        EXPECT_FALSE(QFile::exists(folder.filePath("liste.TXT"))) << code;
        messages.unclaimed.clear();
    }
}

TEST_F(ResultForm, AResultThatARuleOfTheDatabaseRefusesToKeepIsToldAsNotKeptInTheRulesWords)
{
    Sql(QString("UPDATE TBLPARAM SET RAPORSONUCLARI = 'E', RAPORSAYISI = 1, RAPORKAYITYOLU = '%1'").arg(folder.path()));
    OpenCachedQuery(PRM_GENEL, true);
    const struct {
        const char* rule;
        const char* undo;
        QString reason;
    } rules[] = {
        {R"(CREATE FUNCTION sonuc_reddi() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN
              RAISE EXCEPTION 'Rapor sonuçları denetimde'; END $$;
            CREATE TRIGGER sonuc_reddi BEFORE INSERT ON TBLRAPORSONUC FOR EACH ROW EXECUTE FUNCTION sonuc_reddi())",
         "DROP TRIGGER sonuc_reddi ON TBLRAPORSONUC", "Rapor sonuçları denetimde"},
        {R"(ALTER TABLE TBLRAPORSONUC ENABLE ROW LEVEL SECURITY;
            ALTER TABLE TBLRAPORSONUC FORCE ROW LEVEL SECURITY;
            CREATE POLICY herkes ON TBLRAPORSONUC USING (true);
            CREATE POLICY yeni_sonuc_yok ON TBLRAPORSONUC AS RESTRICTIVE FOR INSERT WITH CHECK (false))",
         "ALTER TABLE TBLRAPORSONUC DISABLE ROW LEVEL SECURITY", Message(-5964).Text()},
    };
    for (const auto& rule : rules) {
        Sql(rule.rule);
        TRaporForm form(context);
        form.Show();
        WriteGroups(form.Report);
        form.RapFormat();

        // The user learns that the result was not kept, and the rule's reason; not a word of the connection, which
        // was sound.
        ASSERT_EQ(messages.unclaimed.size(), 1) << rule.undo;
        const Notice& told = messages.unclaimed.first();
        EXPECT_EQ(told.text, Message(14591).Text() + "\n" + rule.reason) << Describe(told).toStdString();
        EXPECT_FALSE(told.Holds(Message(-6606))) << Describe(told).toStdString();
        EXPECT_EQ(told.kind, MessageKind::Warning);
        messages.unclaimed.clear();
        EXPECT_EQ(Sql("SELECT COUNT(*) FROM RAPORSONUC"), "0");
        EXPECT_TRUE(QDir(folder.path()).isEmpty());
        Sql(rule.undo);
    }
}

/// A result that the company keeps as each run ends is kept under its own report, also where the user went on to
/// another report's window while it ran: that report's kept result stays, which the limit of one would have removed.
TEST_F(ResultForm, AResultKeptAsItsRunEndsIsItsOwnReportsWhicheverWindowTheUserWentOnTo)
{
    Sql(QString("UPDATE TBLPARAM SET RAPORSONUCLARI = 'E', RAPORSAYISI = 1, RAPORKAYITYOLU = '%1'").arg(folder.path()));
    OpenCachedQuery(PRM_GENEL, true);
    TRaporForm trialBalance({.module = 12, .program = 104, .caption = "Mizan"});
    trialBalance.Show();
    WriteGroups(trialBalance.Report);
    trialBalance.RapFormat();
    ASSERT_EQ(SelectValue("SELECT PROGRAM_NO FROM RAPORSONUC").AsInteger(), 104);

    TRaporForm form(context);
    form.Show();
    WriteGroups(form.Report);
    Session().SetProgramNo(104);
    form.RapFormat();
    EXPECT_EQ(Sql("SELECT PROGRAM_NO FROM RAPORSONUC ORDER BY PROGRAM_NO"), "100; 104");
    EXPECT_EQ(Session().GetProgramNo(), 104);
}

TEST_F(ResultForm, TheHintWindowSaysWhereALinkedCellLeads)
{
    TRaporForm form(context);
    form.Show();
    form.Report.SetColumns({TextColumn("Kod").Linked(ActMuplan), TextColumn("Ad")});
    form.Report.Titles();
    form.Report.Detail({"100", "Kasa"});
    form.RapFormat();
    QApplication::setActiveWindow(&form);

    form.View().OnCellHover(2, 1);
    ASSERT_TRUE(TKovrelHintWindow::Exists());
    EXPECT_TRUE(TKovrelHintWindow::Instance().text().contains("[ 100 ]"));
    form.View().OnCellHover(2, 2);
    EXPECT_FALSE(TKovrelHintWindow::Exists());
    form.View().OnCellHover(2, 1);
    form.View().OnCellHover(0, 0);
    EXPECT_FALSE(TKovrelHintWindow::Exists());
}

/// The zoom's choices stand in two columns that fill downwards, as the arrow keys go through them.
TEST_F(ResultForm, TheZoomOffersItsScalesInTwoColumns)
{
    TRaporForm form(context);
    form.Show();
    WriteGroups(form.Report);
    form.RapFormat();
    QString rows = "no zoom";
    InNextDialog([&rows](TBasisKovForm& zoom) {
        std::map<int, std::map<int, QString>> placed;
        for (const QRadioButton* choice : zoom.Find<QWidget>("Buyultme")->findChildren<QRadioButton*>())
            placed[choice->y()][choice->x()] = choice->text();
        QStringList lines;
        for (const auto& [y, line] : placed) {
            QStringList texts;
            for (const auto& [x, text] : line)
                texts << text;
            lines << texts.join(' ');
        }
        rows = lines.join("; ");
    });
    form.FindComponent("mnYakin")->Click();
    EXPECT_EQ(rows, "200 100; 75 50; Özel");
}

/// The cell format's size applies as typed, and one cleared keeps the selection's own, where it set the type to 4 pt.
TEST_F(ResultForm, TheCellFormatKeepsTheSizeWhenItsFieldIsEmpty)
{
    TRaporForm form(context);
    form.Show();
    WriteGroups(form.Report);
    form.RapFormat();
    Worksheet& sheet = *form.View().Sheet();
    const auto size = [&sheet](int row) { return sheet.Book().ResolvedFormat(sheet.StyleRC(row, 1)).FontSize; };
    for (const auto& [typed, wanted] : {std::pair("", 12), {"14", 14}}) {
        sheet.ChangeFormat(CellRange{2, 1, 3, 1}, [](TCellFormat& format) { format.FontSize = 12; });
        form.View().SetSheet(&sheet);
        form.View().MoveTo(2, 1);
        form.View().MoveTo(3, 1, true);
        InNextDialog([typed](TBasisKovForm& dialog) {
            dialog.FindComponent("Boyut")->Input(typed);
            dialog.FindComponent("btnTamam")->Click();
        });
        form.FindComponent("mnHucreBic")->Click();
        EXPECT_EQ(std::pair(size(2), size(3)), std::pair(wanted, wanted)) << "typed: \"" << typed << '"';
    }
}

/// The rows above and the columns left of the active cell stay in view, in the saved workbook too, and the next click
/// lets them go; at the first cell nothing is frozen.
TEST_F(ResultForm, FreezesThePanesBeforeTheActiveCellUntilTheNextClick)
{
    TRaporForm form(context);
    form.Show();
    WriteGroups(form.Report);
    form.RapFormat();
    Component& freeze = *form.FindComponent("mnDondur");
    const Worksheet& sheet = *form.View().Sheet();
    for (const auto& [row, col] : {std::pair(4, 2), {1, 1}}) {
        form.View().MoveTo(row, col);
        freeze.Click();
        EXPECT_EQ(std::pair(sheet.FixedRows, sheet.FixedCols), std::pair(row - 1, col - 1));
        if (row == 4) {
            form.SaveAs(folder.filePath("donuk.xlsx"), BookFile::Xlsx);
            const QByteArray saved =
                ReadPackage(ReadFileBytes(folder.filePath("donuk.xlsx")))["xl/worksheets/sheet1.xml"];
            EXPECT_TRUE(saved.contains(R"(<pane xSplit="1" ySplit="3" topLeftCell="B4")")) << saved.toStdString();
        }
        freeze.Click();
        EXPECT_EQ(std::pair(sheet.FixedRows, sheet.FixedCols), std::pair(0, 0));
    }
}

// Each sheet keeps its own panes: the check mark tells those of the sheet in front, and a click on it turns them over.
TEST_F(ResultForm, TheFreezeMarkFollowsTheSheetInFront)
{
    TRaporForm form(context);
    form.Show();
    WriteGroups(form.Report);
    form.Report.NewSheet("İkinci");
    WriteGroups(form.Report);
    form.RapFormat();
    Component& freeze = *form.FindComponent("mnDondur");
    auto& tabs = *form.findChild<QTabBar*>("Sayfalar");
    const auto checked = [&] { return form.findChild<QAction*>("mnDondur")->isChecked(); };
    const Worksheet& first = form.Report.Book.Sheet(1);
    const Worksheet& second = form.Report.Book.Sheet(2);

    tabs.setCurrentIndex(0);
    form.View().MoveTo(4, 2);
    freeze.Click();
    tabs.setCurrentIndex(1);
    EXPECT_FALSE(checked());
    form.View().MoveTo(3, 1);
    freeze.Click();
    EXPECT_EQ(std::pair(second.FixedRows, second.FixedCols), std::pair(2, 0));
    tabs.setCurrentIndex(0);
    EXPECT_TRUE(checked());
    freeze.Click();
    EXPECT_EQ(std::pair(first.FixedRows, first.FixedCols), std::pair(0, 0));
    EXPECT_EQ(std::pair(second.FixedRows, second.FixedCols), std::pair(2, 0));

    // A kept result comes back with its panes, and its mark with them.
    const QByteArray kept = SaveToBytes(form.Report.Book);
    TRaporForm opened(context);
    opened.Show();
    opened.ReportFileLoading = true;
    LoadFromBytes(opened.Report.Book, kept);
    opened.Report.SelectSheet(2);
    opened.RapFormat();
    opened.findChild<QTabBar*>("Sayfalar")->setCurrentIndex(1);
    EXPECT_TRUE(opened.findChild<QAction*>("mnDondur")->isChecked());
}

TEST_F(ResultForm, DotMatrixPagesRepeatTheTitles)
{
    ReportWriter report;
    report.Layout.Taslak = true;
    WriteGroups(report);
    report.Book.Page.PrintTitleRows = 1;
    report.Finish();

    const DraftPrint print = DraftYaz(report.Book, 10, false);
    EXPECT_EQ(print.pages, 2);
    EXPECT_EQ(print.bytes.count("A\x87\x8Dklama"), 2);
    EXPECT_EQ(print.bytes.count('\f'), 2);
    EXPECT_TRUE(print.bytes.contains(" 50,00\r\n"));
}

/// A dot-matrix page keeps two lines free at its foot, six on a page of 60 lines or more, and two more for a page
/// number: a 66-line page with one holds its three heading lines and 56 rows.
TEST_F(ResultForm, DotMatrixPagesKeepLinesFreeAtTheirFoot)
{
    for (const auto& [perfore, numbered, rows] :
         {std::tuple(66, true, 56), {66, false, 58}, {60, false, 52}, {59, true, 53}, {40, false, 36}}) {
        ReportWriter report;
        report.Layout.Taslak = true;
        report.SetColumns({TextColumn("Kod"), AmountColumn("Tutar")});
        report.Titles();
        for (int line = 1; line <= 100; ++line)
            report.Line({QString("S%1").arg(line, 3, 10, QChar('0')), Decimal(line)});
        report.Finish();
        report.Book.Page.PrintTitleRows = 1;
        report.Book.Page.PrintHeader = {.Center = "Mizan"};
        report.Book.Page.PrintFooter = {.Right = numbered ? "&P" : ""};

        const QByteArray first = DraftYaz(report.Book, perfore, false).bytes.split('\f').front();
        const auto row = [](int number) { return QString("S%1").arg(number, 3, 10, QChar('0')).toLatin1(); };
        EXPECT_TRUE(first.contains(row(rows)) && !first.contains(row(rows + 1))) << perfore << ' ' << numbered;
    }
}

/// Rows printed with blank lines between them end the page where the next row and its blank lines would not fit above
/// the lines kept free, so that no page runs over the paper's length, where the blank lines ran a line or two past it
/// and the form feed then left the next sheet all but empty. A page that the report ends itself a few rows on is left
/// to it only when those rows, with their blank lines, still fit on the paper.
TEST_F(ResultForm, DotMatrixRowsWithBlankLinesBetweenThemStayOnTheirPaper)
{
    for (const auto& [perfore, numbered, between, pageRows] : {std::tuple(40, true, 2, 0),
                                                               {41, false, 2, 0},
                                                               {35, true, 3, 0},
                                                               {33, true, 1, 0},
                                                               {66, true, 4, 0},
                                                               {40, true, 2, 13},
                                                               {40, true, 2, 12},
                                                               {66, true, 4, 13},
                                                               {40, true, 0, 36}}) {
        ReportWriter report;
        report.Layout.Taslak = true;
        report.SetColumns({TextColumn("Kod"), AmountColumn("Tutar")});
        report.Titles();
        for (int line = 1; line <= 100; ++line) {
            report.Line({QString("S%1").arg(line, 3, 10, QChar('0')), Decimal(line)});
            if (pageRows > 0 && line % pageRows == 0)
                report.PageBreak();
        }
        report.Finish();
        report.Book.Page.PrintTitleRows = 1;
        report.Book.Page.PrintHeader = {.Center = "Mizan"};
        report.Book.Page.PrintFooter = {.Right = numbered ? "&P" : ""};

        const DraftPrint print = DraftYaz(report.Book, perfore, false, {.RowDist = between});
        const QList<QByteArray> pages = print.bytes.split('\f');
        ASSERT_EQ(pages.size(), print.pages + 1);
        for (qsizetype page = 0; page + 1 < pages.size(); ++page)
            EXPECT_LE(pages[page].count("\r\n"), perfore)
                << perfore << ' ' << numbered << ' ' << between << ' ' << pageRows << ' ' << page;
        EXPECT_TRUE(print.bytes.contains("S100")) << perfore;
    }
}

/// A column that the report hides, or that the user narrows to nothing, is left out of a dot-matrix print as the
/// graphic print and the files leave it out, where its figures, which are never cut, stood whole under the titles of
/// the columns after it, and a hidden last column's text stood at the end of its row.
TEST_F(ResultForm, DotMatrixPrintsLeaveHiddenColumnsOut)
{
    const auto print = [](bool withHidden) {
        ReportWriter report;
        report.Layout.Taslak = true;
        std::vector<ReportColumn> columns{TextColumn("Kod")};
        if (withHidden)
            columns.push_back(AmountColumn("Gizli").HiddenUnless(false));
        columns.push_back(AmountColumn("Kalan"));
        if (withHidden) {
            columns.push_back(AmountColumn("Daraltılan"));
            columns.push_back(TextColumn("Not").HiddenUnless(false));
        }
        report.SetColumns(columns);
        report.Titles();
        for (const auto& [code, amount] : {std::pair("S1", 333), {"S2", 666}}) {
            ReportRow row{QString(code)};
            if (withHidden)
                row.push_back(Decimal(111));
            row.push_back(Decimal(amount));
            if (withHidden) {
                row.push_back(Decimal(222));
                row.push_back(ReportCell("gizli not"));
            }
            report.Line(row);
        }
        report.Finish();
        if (withHidden)
            report.Book.Sheet().SetColWidth(4, 0);
        return DraftYaz(report.Book, 66, false).bytes;
    };

    const QByteArray printed = print(true);
    for (const char* hidden : {"Gizli", "Dara", "111", "222", "gizli"})
        EXPECT_FALSE(printed.contains(hidden)) << hidden;
    EXPECT_EQ(printed, print(false));
}

/// A header that names the number of pages names on each page how many the print has, where it named one.
TEST_F(ResultForm, DotMatrixHeadersNameTheNumberOfPages)
{
    ReportWriter report;
    report.Layout.Taslak = true;
    WriteGroups(report);
    report.Book.Page.PrintHeader.Center = "Sayfa &P / &N";
    report.Finish();

    const DraftPrint print = DraftYaz(report.Book, 10, false);
    ASSERT_EQ(print.pages, 2);
    EXPECT_TRUE(print.bytes.contains("Sayfa 1 / 2")) << print.bytes.toStdString();
    EXPECT_TRUE(print.bytes.contains("Sayfa 2 / 2")) << print.bytes.toStdString();
}

/// A draft printed on a printer that the user sent to a file lands in that file, in the printer's own bytes and once
/// for each copy, where it went to the spooler's default printer, or failed where there was none.
TEST_F(ResultForm, ADraftPrintedOnAPrinterSentToAFileLandsInTheFile)
{
    TRaporForm form(context);
    form.Show();
    form.Report.Layout.Taslak = true;
    WriteGroups(form.Report);
    form.Output.KopyaSayisi = 2;
    form.RapFormat();
    const QString file = folder.filePath("taslak.prn");
    Session().Owned<QPrinter>().setOutputFileName(file);

    YaziciyaGonder(form);
    EXPECT_TRUE(messages.unclaimed.isEmpty());
    const QByteArray printed = ReadFileBytes(file);
    EXPECT_TRUE(printed.startsWith("\x1B\x43\x42")) << printed.toStdString();
    EXPECT_EQ(printed.count("\f\x1B\x43\x42"), 2);
    EXPECT_EQ(printed.count("\x9Ei\x9Fli"), 10);
}

/// A look at the pages before printing logs as many pages as it showed, on the paper of the session's printer, where it
/// logged those of an A4 sheet.
TEST_F(ResultForm, APreviewLogsThePagesOfThePaperItShowed)
{
    Execute("INSERT INTO TBLLOGPARAM (SUBE_KODU, BASIMLOG) VALUES (0, 'E')");
    OpenCachedQuery(PRM_LOG, true);
    TRaporForm form(context);
    form.Show();
    const int pages = WriteLongResult(form);
    ASSERT_NE(pages, Printout(form.Report.Book).PageCount());
    Session().Owned<QPrinter>().setPageSize(QPageSize(QPageSize::A5));

    QTimer::singleShot(0, [] {
        if (QWidget* preview = QApplication::activeModalWidget())
            preview->close();
    });
    FilePrintPreview(form);
    EXPECT_EQ(SelectValue("SELECT SAYFA_SAYISI FROM DZNBASIMLOG").AsInteger(), pages);
}

/// Each copy of a print is logged as a print of one copy, with the pages of one: three copies, three rows.
TEST_F(ResultForm, EachCopyPrintedIsLoggedOnItsOwnRow)
{
    Execute("INSERT INTO TBLLOGPARAM (SUBE_KODU, BASIMLOG) VALUES (0, 'E')");
    OpenCachedQuery(PRM_LOG, true);
    SetSpecialParameter("RAPOR", "YAZICIAYARLARISORULMASIN");
    TRaporForm form(context);
    form.Show();
    WriteLongResult(form);
    form.Output.KopyaSayisi = 3;
    QPrinter& printer = Session().Owned<QPrinter>();
    printer.setOutputFileName(folder.filePath("yazici.pdf"));
    const int pages = Printout(form.Report.Book, printer.pageLayout().pageSize()).PageCount();
    ASSERT_GT(pages, 1);

    YaziciyaGonder(form);
    EXPECT_TRUE(messages.unclaimed.isEmpty());
    EXPECT_EQ(Sql("SELECT COUNT(*), MIN(SAYFA_SAYISI), MAX(SAYFA_SAYISI), MIN(NUSHA_SAYISI), MAX(NUSHA_SAYISI) "
                  "FROM DZNBASIMLOG"),
              QString("3|%1|%1|1|1").arg(pages));
}

/// A result without cells shows one page that names it, and the log counts that page, where it counted none.
TEST_F(ResultForm, APreviewOfAnEmptyResultLogsThePageItShowed)
{
    Execute("INSERT INTO TBLLOGPARAM (SUBE_KODU, BASIMLOG) VALUES (0, 'E')");
    OpenCachedQuery(PRM_LOG, true);
    TRaporForm form(context);
    form.Show();
    form.RapFormat();
    ASSERT_TRUE(form.Report.Book.IsEmpty());

    int shown = -1;
    QTimer::singleShot(0, [&] {
        QWidget* preview = QApplication::activeModalWidget();
        ASSERT_TRUE(preview);
        if (auto* pages = preview->findChild<QPrintPreviewWidget*>())
            shown = pages->pageCount();
        preview->close();
    });
    FilePrintPreview(form);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(SelectValue("SELECT SAYFA_SAYISI FROM DZNBASIMLOG").AsInteger(), shown);
}

/// The printer set-up chooses a printer and prints nothing, so its button says so, where it offered to print.
TEST_F(ResultForm, ThePrinterSetUpDoesNotOfferToPrint)
{
    TRaporForm form(context);
    form.Show();
    WriteGroups(form.Report);
    form.RapFormat();

    QString confirm = "none shown";
    QTimer::singleShot(0, [&] {
        QWidget* setup = QApplication::activeModalWidget();
        ASSERT_TRUE(setup);
        if (auto* buttons = setup->findChild<QDialogButtonBox*>())
            confirm = buttons->button(QDialogButtonBox::Ok)->text();
        setup->close();
    });
    FilePrintSetupDlg(form);
    EXPECT_EQ(confirm, "&Tamam");
}

/// A print that the user calls off in its dialog is not logged as a print of the report, where the log said it was.
TEST_F(ResultForm, APrintCalledOffInItsDialogIsNotLogged)
{
    Session().LogSystemActive = Session().RaporlarLogaYazilsin = true;
    TRaporForm form(context);
    form.Show();
    WriteGroups(form.Report);
    form.RapFormat();
    const auto logged = [this] { return Sql("SELECT COUNT(*) FROM KOVRELLOG WHERE KAYNAK = 'RAPOR-YAZICI'"); };

    bool asked = false;
    QTimer::singleShot(0, [&asked] {
        if (QWidget* dialog = QApplication::activeModalWidget())
            asked = dialog->close();
    });
    YaziciyaGonder(form);
    EXPECT_TRUE(asked);
    EXPECT_EQ(logged(), "0");

    Session().Owned<QPrinter>().setOutputFileName(folder.filePath("yazici.pdf"));
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->accept();
    });
    YaziciyaGonder(form);
    EXPECT_TRUE(messages.unclaimed.isEmpty());
    EXPECT_EQ(logged(), "1");
}

/// Printing to a file proposes a PDF file named after the report, where on a screen of some kinds it proposed the
/// folder alone.
TEST_F(ResultForm, ThePrintDialogProposesAFileNamedAfterTheReport)
{
    TRaporForm form(context);
    form.Show();
    WriteGroups(form.Report);
    form.RapFormat();
    form.setWindowTitle("Mizan: Mart/2025");

    QString proposed;
    ReadFileProposedByNextDialog(proposed);
    YaziciyaGonder(form);
    EXPECT_TRUE(proposed.endsWith("/Mizan_ Mart_2025.pdf")) << proposed.toStdString();
}

/// A count of the pages counts them on the paper of the session's printer, on which they would be printed, where it
/// counted those of an A4 sheet.
TEST_F(ResultForm, ACountOfPagesCountsThemOnThePaperOfTheSessionsPrinter)
{
    TRaporForm form(context);
    form.Show();
    const int pages = WriteLongResult(form);
    ASSERT_NE(pages, Printout(form.Report.Book).PageCount());
    Session().Owned<QPrinter>().setPageSize(QPageSize(QPageSize::A5));
    form.Output.YaziciIslemi = TYaziciIslemi::yiSayfaGoster;
    form.Output.KopyaSayisi = 2;

    YaziciyaGonder(form);
    EXPECT_TRUE(messages.Told(QString("Rapor %1 sayfa tutuyor.").arg(2 * pages)));
}

/// A report printed without its dialog goes to the printer and the paper that an earlier job's dialog chose, but all of
/// its pages and once: the pages and copies chosen there were that job's own.
TEST_F(ResultForm, PrintsWithoutItsDialogAllPagesOnceOnThePrinterChosenBefore)
{
    SetSpecialParameter("RAPOR", "YAZICIAYARLARISORULMASIN");
    TRaporForm form(context);
    form.Show();
    const int pages = WriteLongResult(form);
    ASSERT_GT(pages, 2);

    // As the print dialog of a voucher leaves the session's printer: a file, A5 paper, the second page, three copies.
    QPrinter& printer = Session().Owned<QPrinter>();
    const QString file = folder.filePath("yazici.pdf");
    printer.setOutputFileName(file);
    printer.setPageSize(QPageSize(QPageSize::A5));
    printer.setPrintRange(QPrinter::PageRange);
    printer.setPageRanges(QPageRanges::fromString("2"));
    printer.setCopyCount(3);

    YaziciyaGonder(form);
    QFile printed(file);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    EXPECT_TRUE(printed.readAll().contains(QString("/Count %1").arg(pages).toLatin1()));
    EXPECT_EQ(printer.copyCount(), 1);
    EXPECT_EQ(printer.outputFileName(), file);
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A5);
}

} // namespace
} // namespace tavelmor
