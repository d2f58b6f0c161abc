#include "core/db/spare_columns.h"
#include "core/db/sql.h"
#include "core/lib/accounting_settings.h"
#include "core/lib/operation_notices.h"
#include "core/session/core_thread.h"
#include "core/session/modules.h"
#include "core/session/session.h"
#include "ledger/books/journal_book.h"
#include "ledger/eledger/e_ledger_preparation.h"
#include "ledger/period/year_opening.h"
#include "ledger/posting/e_ledger_lock.h"
#include "ledger/posting/voucher_numbers.h"
#include "ledger/posting/voucher_writer.h"
#include "ledger/renumbering/voucher_mover.h"
#include "ledger/vouchers/bulk_deletion.h"
#include "ledger/vouchers/line_numbers.h"
#include "ledger/vouchers/party_panel.h"
#include "ledger/vouchers/producer_receipt_form.h"
#include "ledger/vouchers/totals_panel.h"
#include "ledger/vouchers/voucher_copier.h"
#include "ledger/vouchers/voucher_deletion.h"
#include "ledger/vouchers/voucher_excel_data.h"
#include "ledger/vouchers/voucher_form.h"
#include "ledger/vouchers/voucher_guards.h"
#include "ledger/vouchers/voucher_history.h"
#include "ledger/vouchers/voucher_tools.h"
#include "platform/services.h"
#include "platform/table/table_view.h"
#include "platform/widgets/user_input.h"
#include "reporting/result/report_writer.h"
#include "suite/vouchers/voucher_printout.h"
#include "support/cpu_timer.h"
#include "support/dialog_script.h"
#include "support/ledger_fixture.h"
#include "support/other_station.h"
#include "support/printers.h"
#include "support/silent_relay.h"
#include "ui/currency/rate_dialogs.h"
#include "ui/forms/data_module.h"
#include "ui/forms/form_registry.h"

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QDeadlineTimer>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <optional>

namespace tavelmor {
namespace {

const QDate kMarch10(2025, 3, 10);

class VoucherEntry : public LedgerTest {
protected:
    static VoucherKey Write(const QString& description = "Nakit")
    {
        Voucher voucher{.date = kMarch10, .MASACIK1 = description};
        voucher.Add("100-01-001", 60, description);
        voucher.Add("770-01-001", 40);
        voucher.Add("102-01-001", -100);
        return *WriteVoucher(voucher);
    }

    /// Holds March as the e-ledger's preparation does while it produces the month, its numbers and its vouchers, runs
    /// `step` as another station, records the month as produced once the step waits, and lets go: what the step raised.
    QString ProduceMarchWhileWaiting(std::function<void()> step)
    {
        CloseELedger({2024, 12});
        Transaction month;
        HoldVouchersOfPeriod({2025, 3});
        OtherStation station(database, std::move(step));
        EXPECT_TRUE(station.Waited()) << "the step did not wait for the month";
        RecordELedger({2025, 3});
        month.Rollback();
        return station.Finish();
    }

    /// Writes the cash voucher of March with January's e-ledger produced, and opens the voucher window over its month.
    TTavYevForm& OpenOverTheCashVoucher()
    {
        Write("Nakit");
        CloseELedger({2025, 1});
        module_.emplace(12, false);
        return OpenWindow<TTavYevForm>({12, 4});
    }

    /// Shows the window's grid of lines and waits until it shows `count` of them, or gives up after about two seconds.
    static void AwaitLines(TableView& grid, size_t count)
    {
        Reveal(grid);
        for (int turn = 0; turn < 100 && grid.ShownRecords().size() < count; ++turn) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            grid.Settle();
            grid.FetchAllRecords();
        }
    }

    /// Opens voucher 1 of the window's month and waits until its grid shows its three lines.
    static void ShowVoucherOne(TTavYevForm& window)
    {
        ASSERT_TRUE(EnterValue(*window.FindComponent("MAS_FISNO"), "1"));
        AwaitLines(*window.Find<TableView>("TavFis_Grid"), 3);
    }

    /// The cash voucher, whose line of 770-01-001 is branch 3's at 40,004 in a March that branch produced, under the
    /// parameter that keeps a user in a voucher with a difference.
    void WriteCashWithABranchsProducedLine()
    {
        CloseBranchELedger(3, {2025, 3});
        Write("Nakit");
        Sql("UPDATE TBLTAVFIS SET SUBE_KODU = 3, TUTAR = 40.004 WHERE HES_KOD = '770-01-001'");
        Sql("UPDATE TBLTAVAPRM SET FARKFIS = 'E'");
    }

    /// Opens voucher 1 of the window's month and picks its first line into the fields, as a double click does.
    static void PickFirstLine(TTavYevForm& window)
    {
        ASSERT_NO_FATAL_FAILURE(ShowVoucherOne(window));
        auto& grid = *window.Find<TableView>("TavFis_Grid");
        ASSERT_FALSE(grid.ShownRecords().empty());
        grid.DoubleClickCell(ColumnRef("HES_KOD"), grid.ShownRecords()[0]);
    }

    /// Begins the next voucher, `number`, on the 10th as "Kasa", and types a line of 250 on 100-01-001, unsaved.
    static void TypeANewCashLine(TTavYevForm& window, const QString& number)
    {
        for (const char* key : {"Enter", "Enter", "Enter"})
            PressKey(window, key);
        ASSERT_EQ(window.FindComponent("MAS_FISNO")->Text(), number);
        TypeText(window, "10");
        for (const char* key : {"Enter", "Enter"})
            PressKey(window, key);
        TypeText(window, "Kasa");
        for (const char* key : {"Enter", "Enter", "Enter"})
            PressKey(window, key);
        ASSERT_TRUE(EnterValue(*window.FindComponent("HES_KOD"), "100-01-001"));
        auto& amount = *window.Find<Control>("TUTAR");
        ASSERT_TRUE(Reveal(amount));
        amount.SetFocus();
        TypeText(window, "250");
    }

    /// Types a line into the window's lines page and saves it with F5: the statements that the save sent.
    static qint64 SaveALine(TTavYevForm& window, const char* account, const char* side, const char* amount)
    {
        EXPECT_TRUE(EnterValue(*window.FindComponent("HES_KOD"), account));
        EXPECT_TRUE(EnterValue(*window.FindComponent("BA"), side));
        EXPECT_TRUE(EnterValue(*window.FindComponent("TUTAR"), amount));
        const qint64 before = StatementCount();
        Guarded([&] { PressKey(window, "F5"); });
        return StatementCount() - before;
    }

    /// Reorders voucher 1's lines while `branch`'s e-ledger of March is produced, and sees the reorder wait, be refused
    /// in the words of a produced month, and leave the lines in their stored order.
    void ExpectTheReorderRefusedOnceMarchIsProduced(int branch = 0)
    {
        EXPECT_TRUE(ReorderWhileMarchIsProduced(branch));
        EXPECT_TRUE(messages.Told(Message(-6231).Text()));
        EXPECT_EQ(Sql("SELECT string_agg(SUBSTR(HES_KOD, 1, 3), ' ' ORDER BY SIRA) FROM TAVFIS"), "100 770 102");
    }

    /// Opens voucher 1, moves its first line down in the line order dialog and saves that order, then asks for the
    /// lines to be reordered while `branch`'s e-ledger of March is produced: whether the reorder waited for it.
    bool ReorderWhileMarchIsProduced(int branch = 0)
    {
        const TBasGFrmDM module(12, false);
        TTavYevForm& window = OpenWindow<TTavYevForm>({12, 4});
        EXPECT_TRUE(EnterValue(*window.FindComponent("MAS_FISNO"), "1"));
        ClickComponent(*window.FindComponent("YevSheet2"));
        InNextDialog([this](TBasisKovForm& dialog) {
            dialog.Find<TableView>("cxGridKalem")->SetCurrentRecord(0);
            ClickComponent(*dialog.FindComponent("btnDown"));
            messages.AnswerNext(Answer::Yes);
            ClickComponent(*dialog.FindComponent("btnKaydet"));
        });
        return ProduceWhileHereWaiting(
            {2025, 3},
            [&] {
                Guarded([&] { ClickComponent(*window.FindComponent("mnFisSirala")); });
                window.WaitForRun();
            },
            branch);
    }

    /// Waits up to ten seconds for another station to say that it holds what it took.
    static bool AwaitHold(const std::atomic<bool>& holding)
    {
        for (const QDeadlineTimer deadline(10'000); !holding && !deadline.hasExpired();)
            QThread::msleep(5);
        return holding;
    }

    TTavYevExcelData& AddRow(QDate date, const QString& number, const QString& account, const QString& side)
    {
        auto& row = dynamic_cast<TTavYevExcelData&>(*rows.emplace_back(layout->NewRow()));
        row.FisTarih = date;
        row.FisNo = number;
        row.Sira = 1;
        row.HesapKodu = account;
        row.BA = side;
        row.Tutar = 1234.5_d;
        return row;
    }

    /// Lets print write to a PDF printer of a folder of its own, then reads the file's text into text.
    static testing::AssertionResult PrintedText(const std::function<void(QPrinter&)>& print, QString& text)
    {
        const QTemporaryDir folder;
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(folder.filePath("fisler.pdf"));
        print(printer);
        QProcess reader;
        reader.start("pdftotext", {folder.filePath("fisler.pdf"), "-"});
        if (!reader.waitForFinished() || reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0)
            return testing::AssertionFailure()
                   << "pdftotext did not read the printed file: " << reader.errorString().toStdString() << "; "
                   << reader.readAllStandardError().toStdString();
        text = reader.readAllStandardOutput();
        return testing::AssertionSuccess();
    }

    std::shared_ptr<ImportLayout> layout = ImportLayout::Of<TTavYevExcelData>();
    ImportRows rows;

    std::optional<TBasGFrmDM> module_;
};

TEST_F(VoucherEntry, ImportsRowsAsVouchersAndStopsAtAnUnknownAccount)
{
    AddRow(kMarch10, "5", "770-01-001", "1").FisTip = "T";
    TTavYevExcelData& second = AddRow(kMarch10, "5", "100-01-001", "2");
    second.KaynakBelgeNo = "A-1";
    second.KaynakBelgeTarih = QDate(2025, 2, 1);
    AddRow(QDate(2025, 4, 2), "5", "770-01-001", "1").Aciklama1 = "Nisan";
    AddRow(QDate(2025, 4, 2), "5", "100-01-001", "2").Sira = 2;
    const TBaseExcel& unknown = AddRow(QDate(2025, 4, 2), "6", "999-01-001", "1");
    const TBaseExcel& after = AddRow(QDate(2025, 4, 2), "7", "770-01-001", "1");

    TTavYevForm window({12, 4});
    window.Show();
    window.RunDataImport(rows);

    EXPECT_EQ(Sql(R"(SELECT f.AY_KODU, RIGHT(FISNO, 2), FISTIP, SIRA, BA, TUTAR, ACIKLAMA, BELGE_NO, BELGE_TARIHI
                     FROM TAVFISEKR f JOIN TAVMAS m ON (m.AY_KODU, MAS_FISNO) = (f.AY_KODU, FISNO) ORDER BY 1, 2, 4)"),
              "3|05|T|1|1|1234.5|||2025-03-10; 3|05|T|2|2|1234.5||A-1|2025-02-01; 4|05|M|1|1|1234.5|Nisan||2025-04-02; "
              "4|05|M|2|2|1234.5|||2025-04-02");
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TAVMAS"), "2");
    EXPECT_EQ(unknown.Status(), dsImportFail);
    EXPECT_EQ(after.Status(), dsInitial);
}

// Dollars booked at 34,5679 and credited at once: the lira of each line is the sheet's, to the amount's places as if
// typed into the window, not the dollar's rate of the day times its amount; half a kuruş rounds away from zero.
TEST_F(VoucherEntry, ImportsLinesConvertedAtARateOfFourPlacesInLiraAsTheSheetGivesThem)
{
    Sql(R"(INSERT INTO kovrel.KUR VALUES (1, 'ABD Doları', 1);
           INSERT INTO DOVIZ (SIRA, TARIH, DOV_ALIS, DOV_SATIS) VALUES (1, '2025-03-10', 34.5676, 34.6302))");
    const struct {
        const char* account;
        const char* side;
        Decimal dollars;
        Decimal lira;
    } lines[] = {{"102-01-001", "1", 1, 34.5679_d},
                 {"102-01-001", "1", 12.5_d, 432.09875_d},
                 {"102-01-001", "1", 0.25_d, 8.641975_d},
                 {"120-01-001", "2", 13.75_d, 475.308625_d}};
    int number = 0;
    for (const auto& line : lines) {
        TTavYevExcelData& row = AddRow(kMarch10, "5", line.account, line.side);
        row.Sira = ++number;
        row.DovTip = 1;
        row.DovTut = line.dollars;
        row.Tutar = line.lira;
    }
    TTavYevForm window({12, 4});
    window.Show();
    window.RunDataImport(rows);

    EXPECT_EQ(Sql("SELECT SIRA, BA, trim_scale(TUTAR), DOVIZTIP, trim_scale(DOVIZTUT) FROM TAVFIS ORDER BY SIRA"),
              "1|1|34.57|1|1; 2|1|432.1|1|12.5; 3|1|8.64|1|0.25; 4|2|475.31|1|13.75");
    EXPECT_EQ(Sql("SELECT trim_scale(SUM(CASE BA WHEN '1' THEN TUTAR ELSE -TUTAR END)) FROM TAVFIS"), "0");
}

// The IFRS window takes a sheet's amount as the line's IFRS amount in the company's currency, whatever currency or
// lira the row gives, keeps the row's voucher type, and takes a line without an amount. A statutory voucher of the
// number is not one to add lines to. The company lets a voucher keep a difference, so the IFRS voucher is left as it
// stands.
TEST_F(VoucherEntry, ImportsIfrsRowsIntoIfrsVouchersOfTheCompanysCurrency)
{
    Configure(R"(INSERT INTO kovrel.KUR VALUES (1, 'Dolar', 1), (2, 'Avro', 1);
                 UPDATE TBLPARAM SET DOVIZ_TAKIBI = 'E', FIRMA_DOV_TIPI = 1;
                 UPDATE TBLTAVAPRM SET DOVIZLI_TAVELMOR = 'U', FARKFIS = 'H')");
    Write();
    layout = ImportLayout::Of<TTavYevUFRSExcelData>();
    TTavYevExcelData& provision = AddRow(kMarch10, "5", "770-01-001", "1");
    provision.FisTip = "T";
    provision.DovTip = 2;
    provision.DovTut = 75.25_d;
    TTavYevExcelData& unpriced = AddRow(kMarch10, "5", "320-01-001", "2");
    unpriced.Sira = 2;
    unpriced.Tutar = 0;
    const TBaseExcel& statutory = AddRow(kMarch10, "1", "770-01-001", "1");

    TfrmTavYevUFRS window({12, 275});
    window.Show();
    window.RunDataImport(rows);

    EXPECT_EQ(
        Sql(R"(SELECT RIGHT(FISNO, 1), m.YEDEK6, FISTIP, SIRA, BA, trim_scale(TUTAR), DOVIZTIP, trim_scale(DOVIZTUT),
                            FIRMADOVTIP, trim_scale(FIRMADOVTUT)
                     FROM TAVFIS f JOIN TAVMAS m ON (m.YIL_KODU, m.AY_KODU, MAS_FISNO) = (f.YIL_KODU, f.AY_KODU, FISNO)
                     WHERE FISNO LIKE '%5' ORDER BY SIRA)"),
        "5|U|T|1|1|0|1|75.25|1|75.25; 5|U|T|2|2|0|1|0|1|0");
    EXPECT_EQ(statutory.Status(), dsImportFail);
    EXPECT_EQ(Sql("SELECT COUNT(*), MAX(COALESCE(m.YEDEK6, '')) FROM TAVFIS f JOIN TAVMAS m ON MAS_FISNO = FISNO "
                  "WHERE FISNO LIKE '%1'"),
              "3|");
}

TEST_F(VoucherEntry, ImportsALongVoucherInTimeInProportionToItsLines)
{
    // Each line alone is quick; a line that made the window read all those before it again would make a long voucher
    // take the square of its length.
    const auto import = [this](int lines) {
        rows.clear();
        for (int line = 0; line < lines; ++line)
            AddRow(kMarch10, QString::number(lines), line % 2 ? "100-01-001" : "770-01-001", line % 2 ? "2" : "1");
        TTavYevForm window({12, 4});
        window.Show();
        // The work of both sides, which the other tests on a busy machine do not stretch as they stretch a clock.
        const SessionCpuTimer timer;
        window.RunDataImport(rows);
        const qint64 elapsed = timer.Elapsed();
        EXPECT_EQ(
            Sql(QString("SELECT COUNT(*) FROM TAVFIS WHERE RIGHT(FISNO, 3) = '%1'").arg(lines, 3, 10, QChar('0'))),
            QString::number(lines));
        return std::max<qint64>(elapsed, 1);
    };
    const qint64 few = import(60);
    const qint64 many = import(480);
    EXPECT_LT(many, 12 * few) << few << " ms for 60 lines, " << many << " ms for 480";
}

TEST_F(VoucherEntry, ValidatesImportedRows)
{
    Write();
    AddRow(kMarch10, "1", "770-01-001", "1");
    AddRow(kMarch10, "2", "770-01", "1");
    AddRow(kMarch10, "2", "770-01-001", "3");
    AddRow(kMarch10, "2", "770-01-001", "");
    TTavYevForm window({12, 4});
    for (const auto& row : rows)
        window.DataImportValidation(*row);

    EXPECT_EQ(rows[0]->StatusMessage, Message{2929}.Text());
    EXPECT_EQ(rows[1]->StatusMessage, Message{2930}.Text());
    EXPECT_TRUE(rows[2]->StatusMessage.endsWith("  [1-2]"));
    EXPECT_TRUE(rows[3]->CanImport());
}

TEST_F(VoucherEntry, OpensTheLatestPostingOfADocument)
{
    Write();
    const VoucherKey latest = Write();
    Write();
    Sql("UPDATE TAVFIS SET ENTEGREFKEY = '01A', KAYITSEKLI = 'D', ISLEMSIRANO = CASE WHEN FISNO LIKE '%2' THEN 9 ELSE 1 END");
    TTavYevForm window({12, 4});
    window.Show();
    window.OpenPostingOf("01B");
    EXPECT_EQ(window.Find<TPageControl>("YevPageControl")->ActivePageIndex(), 0);
    window.OpenPostingOf("01A");
    EXPECT_EQ(window.Find<TPageControl>("YevPageControl")->ActivePageIndex(), 1);
    EXPECT_EQ(window.FindComponent("mas_fisno_lb")->Text(), latest.number);
}

// Where the screen has the room, a voucher of ten lines is in sight whole as the window first opens, without resizing.
TEST_F(VoucherEntry, OpensWithTenLinesInSight)
{
    Voucher voucher{.date = kMarch10, .MASACIK1 = "Masraflar"};
    for (int line = 0; line < 9; ++line)
        voucher.Add("770-01-001", 10);
    voucher.Add("102-01-001", -90);
    WriteVoucher(voucher);
    Sql("UPDATE TAVFIS SET ENTEGREFKEY = '01A', KAYITSEKLI = 'D', ISLEMSIRANO = 1");
    TTavYevForm window({12, 4});
    window.Show();
    window.OpenPostingOf("01A");
    const auto& grid = *window.Find<TableView>("TavFis_Grid");
    ASSERT_EQ(grid.RecordCount(), 10);
    const QRect last = grid.CellRect("SIRA", 9);
    EXPECT_TRUE(grid.rect().contains(last))
        << "the tenth line stands at " << last.top() << " in a grid " << grid.height() << " high";
}

// The caption beside a balance names the larger side; the figures after it keep their place while it changes, as
// they would not if each caption took only its own width.
TEST_F(VoucherEntry, KeepsItsTotalsInPlaceWhateverSideIsLarger)
{
    TotalsPanel panel(Ledger::Statutory);
    panel.show();
    const auto placeAfter = [&](const VoucherTotals& totals) {
        panel.ShowTotals(totals);
        panel.layout()->activate();
        return panel.findChild<QWidget*>("BorcDoviz")->mapTo(&panel, QPoint());
    };
    const QPoint balanced = placeAfter({.amount = {.debit = Decimal(100), .credit = Decimal(100)}});
    EXPECT_EQ(placeAfter({.amount = {.debit = Decimal(100), .credit = Decimal(90)}}), balanced);
    EXPECT_EQ(placeAfter({.amount = {.debit = Decimal(90), .credit = Decimal(100)}}), balanced);
}

// The VAT mark beside the B-form choice is named for the line's side; the party's fields after it keep their place as
// the side changes.
TEST_F(VoucherEntry, KeepsThePartyInPlaceWhateverTheLinesSide)
{
    Write();
    Sql("UPDATE TAVFIS SET ENTEGREFKEY = '01A', KAYITSEKLI = 'D', ISLEMSIRANO = 1");
    TTavYevForm window({12, 4});
    window.Show();
    window.OpenPostingOf("01A");
    auto& panel = *window.Find<PartyPanel>("pnlbform");
    ASSERT_TRUE(panel.isVisible());
    const auto placeAfter = [&](Side side) {
        panel.SetSide(side);
        panel.layout()->activate();
        return panel.findChild<QWidget*>("edtCariKod")->mapTo(&panel, QPoint());
    };
    EXPECT_EQ(placeAfter(Side::Credit), placeAfter(Side::Debit));
}

TEST_F(VoucherEntry, TellsOfACancellationOnceTheVoucherIsGone)
{
    struct Outbox : OperationNotices {
        NoticeRecipients GetIslemAlicilari(NoticeOperation) override { return {.mail = {"a@b.tr"}, .sms = {"555"}}; }
        void SendMail(const NoticeRecipients&, const QString&, const QString& html) override
        {
            EXPECT_FALSE(InTransaction() || Exists("SELECT 1 FROM TAVMAS"));
            sent << html;
        }
        void SMSGonder(const QStringList&, const QString& text, const QStringList&) override { sent << text; }
        void SendIslemNotification(const QString&, const QString& text, NoticeOperation, int, bool) override
        {
            sent << text;
        }
        QStringList sent;
    } outbox;
    const ScopedService<OperationNotices> service(outbox);
    Session().EPostaSistemiVar = true;
    const VoucherKey key = Write("<b>A & B");

    DeleteVoucher(key, {.notify = true});
    ASSERT_EQ(outbox.sent.size(), 2);
    EXPECT_EQ(outbox.sent[0].count("&lt;b&gt;A &amp; B"), 2);
    EXPECT_TRUE(outbox.sent[1].endsWith(", 03, " + key.number));

    EXPECT_FALSE(Refusal([&] { DeleteVoucher(key, {.notify = true}); }).isEmpty());
    EXPECT_EQ(outbox.sent.size(), 2);
}

TEST_F(VoucherEntry, SpellsTheAmountOfEachLedgerInItsOwnMoney)
{
    const VoucherKey statutory = Write();
    Sql("INSERT INTO kovrel.KUR VALUES (1, 'Dolar', 1);"
        "INSERT INTO TAVMAS (YIL_KODU, AY_KODU, MAS_FISNO, YEDEK6) VALUES (2025, 3, '000000000000009', 'U');"
        "INSERT INTO TAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR, DOVIZTIP, DOVIZTUT) VALUES"
        " (2025, 3, '000000000000009', 1, '100-01-001', '2025-03-10', '1', 0, 1, 250.5),"
        " (2025, 3, '000000000000009', 2, '102-01-001', '2025-03-10', '2', 0, 1, 250.5)");
    const VoucherPrintout printout({statutory, {{2025, 3}, "000000000000009"}});
    EXPECT_EQ(printout.AmountInWords(0), "YÜZ TL ");
    EXPECT_EQ(printout.AmountInWords(1), "İKİYÜZELLİ,ELLİ Dolar");
}

/// The printed voucher's text is the one typed: no "ﬁ" where Turkish writes "fi".
TEST_F(VoucherEntry, PrintsItsTextsAsTyped)
{
    const VoucherPrintout printout({Write("Ofis fişi")});
    QString text;
    ASSERT_TRUE(PrintedText([&](QPrinter& printer) { printout.Print(printer); }, text));
    EXPECT_THAT(text.toStdString(), testing::HasSubstr("Ofis fişi"));
}

/// A page is the paper's: the preview of a right-to-left window, whose painter takes the window's direction, draws it
/// as it prints, captions beside their values and amounts at the right of their columns.
TEST_F(VoucherEntry, DrawsItsPageAsItPrintsInARightToLeftWindow)
{
    const VoucherPrintout printout({Write("Ofis fişi")});
    const auto drawn = [&printout](Qt::LayoutDirection direction) {
        QImage page(VoucherPrintout::kPageWidth / 3, VoucherPrintout::kPageHeight / 3, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter painter(&page);
        painter.setLayoutDirection(direction);
        painter.scale(1.0 / 3, 1.0 / 3);
        printout.PaintPage(painter, 0);
        return page;
    };
    EXPECT_TRUE(drawn(Qt::RightToLeft) == drawn(Qt::LeftToRight));
}

/// A printing stopped after its second voucher leaves those two on the printer, and tells how far it came.
TEST_F(VoucherEntry, LeavesOnThePrinterTheVouchersPrintedBeforeAStop)
{
    const VoucherPrintout printout({Write(), Write(), Write()});
    ASSERT_EQ(printout.PageCount(), 3);
    const QTemporaryDir folder;
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder.filePath("fisler.pdf"));
    QList<int> heard;
    EXPECT_THROW(printout.Print(printer,
                                [&](int done) {
                                    heard << done;
                                    if (done == 2)
                                        throw EAbort();
                                }),
                 EAbort);
    EXPECT_EQ(heard, QList<int>({1, 2}));
    QFile pdf(folder.filePath("fisler.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.readAll().contains("/Count 2"));
}

/// A voucher that has no lines, as one that another station emptied or deleted after it was chosen, is refused when it
/// is printed alone; among many it is named and left out, and the others keep their pages.
TEST_F(VoucherEntry, LeavesOutAmongManyAVoucherWithoutLines)
{
    const VoucherKey emptied = Write(), first = Write("Birinci"), deleted = Write(), last = Write("Sonuncu");
    Sql("DELETE FROM TAVFIS WHERE FISNO IN ('" + emptied.number + "', '" + deleted.number + "');" +
        "DELETE FROM TAVMAS WHERE MAS_FISNO = '" + deleted.number + "'");
    try {
        VoucherPrintout({emptied});
        ADD_FAILURE() << "printed a voucher without lines";
    } catch (const EKovrelWarning& refusal) {
        EXPECT_EQ(refusal.Message, emptied.ToString() + " numaralı fişin basılacak satırı yok.");
        EXPECT_EQ(refusal.Source.number, 14961);
    }
    EXPECT_THROW(VoucherPrintout({first, deleted}), EKovrelWarning);

    const VoucherPrintout printout({emptied, first, deleted, last}, {}, VoucherPrintout::Lineless::LeftOut);
    EXPECT_EQ(printout.LeftOut(), QStringList({emptied.ToString() + " numaralı fişin basılacak satırı yok.",
                                               deleted.ToString() + " numaralı fişin basılacak satırı yok."}));
    ASSERT_EQ(printout.VoucherCount(), 2);
    EXPECT_EQ(printout.PageCount(), 2);
    QString text;
    ASSERT_TRUE(PrintedText([&](QPrinter& printer) { printout.Print(printer); }, text));
    EXPECT_TRUE(text.indexOf("Birinci") >= 0 && text.indexOf("Birinci") < text.indexOf("Sonuncu"))
        << text.toStdString();
}

/// A print job's painter prints the pages that its printer was asked for in the print dialog, and no others.
TEST_F(VoucherEntry, PrintsThePagesChosenInThePrintDialog)
{
    const VoucherPrintout printout({Write("Birinci"), Write("İkinci"), Write("Üçüncü")});
    QString text;
    ASSERT_TRUE(PrintedText(
        [&](QPrinter& printer) {
            printer.setFullPage(true);
            printer.setPageRanges(QPageRanges::fromString("2-3"));
            QPainter painter(&printer);
            printout.Print(painter);
            painter.end();
        },
        text));
    EXPECT_EQ(text.count("Sayfa 1 / 1"), 2);
    EXPECT_FALSE(text.contains("Birinci"));
    EXPECT_TRUE(text.contains("İkinci") && text.contains("Üçüncü"));
}

/// A voucher of many pages prints each line once and in order, and each page after the first carries on from the
/// total that the page before it carried forward, which is what the lines printed so far add up to.
TEST_F(VoucherEntry, CarriesALongVouchersTotalsFromPageToPage)
{
    Voucher voucher{.date = kMarch10};
    for (int line = 1; line < 90; ++line)
        voucher.Add("770-01-001", 10, QString("Gider %1").arg(line));
    voucher.Add("100-01-001", -890, "Gider 90");
    const VoucherPrintout printout({*WriteVoucher(voucher)});
    ASSERT_GT(printout.PageCount(), 2);
    QString text;
    ASSERT_TRUE(PrintedText([&](QPrinter& printer) { printout.Print(printer); }, text));
    QStringList pages = text.split('\f');
    pages.removeIf([](const QString& page) { return page.trimmed().isEmpty(); });
    ASSERT_EQ(pages.size(), printout.PageCount());

    static const QRegularExpression lineText("Gider (\\d+)"), carried("Nakli Yekûn\\s+([\\d.]+),00");
    int printed = 0;
    for (int page = 0; page < pages.size(); ++page) {
        QList<int> totals;
        for (const QRegularExpressionMatch& total : carried.globalMatch(pages[page]))
            totals << total.captured(1).remove('.').toInt();
        if (page > 0)
            EXPECT_EQ(totals.value(0), 10 * printed) << "page " << page + 1;
        for (const QRegularExpressionMatch& line : lineText.globalMatch(pages[page]))
            EXPECT_EQ(line.captured(1).toInt(), ++printed) << "page " << page + 1;
        EXPECT_EQ(pages[page].contains("Toplam"), page == pages.size() - 1) << "page " << page + 1;
        if (page < pages.size() - 1)
            EXPECT_EQ(totals.value(page > 0 ? 1 : 0), 10 * printed) << "page " << page + 1;
    }
    EXPECT_EQ(printed, 90);
    EXPECT_THAT(pages.last().toStdString(), testing::ContainsRegex("Toplam\\s+890,00\\s+890,00"));
    EXPECT_EQ(pages.last().count("Yalnız"), 1);
    EXPECT_FALSE(pages.first().contains("Yalnız"));
}

/// Another station may renumber or merge a voucher while a line of it is open, so that the line's key names another
/// line: that one is not overwritten. Read again, the line is saved, and so is the next one, which the window opens
/// after it.
TEST_F(VoucherEntry, SavesAnOpenLineOnlyWhereTheVoucherStillHoldsItAsItWasRead)
{
    Write();
    const TBasGFrmDM module(12, false);
    TTavYevForm& window = OpenWindow<TTavYevForm>({12, 4});
    ASSERT_TRUE(EnterValue(*window.FindComponent("MAS_FISNO"), "1"));
    auto& grid = *window.Find<TableView>("TavFis_Grid");
    const auto open = [&](int row) {
        AwaitLines(grid, 2);
        ASSERT_GT(grid.ShownRecords().size(), size_t(row));
        grid.DoubleClickCell(ColumnRef("HES_KOD"), grid.ShownRecords()[row]);
    };
    const auto book = [&](const QString& account) {
        ASSERT_TRUE(EnterValue(*window.FindComponent("HES_KOD"), account));
        PressKey(window, "F5");
    };
    open(0);
    EXPECT_EQ(window.FindComponent("HES_KOD")->Text(), "100-01-001");
    Sql("DELETE FROM TBLTAVFIS WHERE SIRA = 1; UPDATE TBLTAVFIS SET SIRA = 1 WHERE SIRA = 2");
    book("153-01-001");
    EXPECT_TRUE(messages.Told("başka bir kullanıcı tarafından değiştirildi"));
    EXPECT_EQ(Sql("SELECT SIRA, HES_KOD FROM TBLTAVFIS ORDER BY 1"), "1|770-01-001; 3|102-01-001");

    PressKey(window, "F6");
    open(0);
    book("153-01-001");
    book("120-01-001");
    EXPECT_EQ(Sql("SELECT SIRA, HES_KOD FROM TBLTAVFIS ORDER BY 1"), "1|153-01-001; 3|120-01-001");

    // Nor is another line deleted in its place.
    open(0);
    Sql("UPDATE TBLTAVFIS SET SIRA = 2 WHERE SIRA = 1; UPDATE TBLTAVFIS SET SIRA = 1 WHERE SIRA = 3");
    messages.AnswerNext(Answer::Yes);
    PressKey(window, "F7");
    EXPECT_TRUE(messages.Told("başka bir kullanıcı tarafından değiştirildi"));
    EXPECT_EQ(Sql("SELECT SIRA, HES_KOD FROM TBLTAVFIS ORDER BY 1"), "1|120-01-001; 2|153-01-001");
}

/// The server stops just after it has answered the check that a line being saved is as the window read it, a check
/// that finds it changed by another station: the user is told that the connection was lost, where the window told only
/// that the line had changed, and nothing is stored. On a new connection the line is refused as changed.
TEST_F(VoucherEntry, TellsALostServerThatTheRefusedLineCheckLeftBehind)
{
    SilentRelay relay(database.Settings());
    LoginThrough(relay.Settings());
    Write();
    const TBasGFrmDM module(12, false);
    TTavYevForm& window = OpenWindow<TTavYevForm>({12, 4});
    ASSERT_NO_FATAL_FAILURE(PickFirstLine(window));
    ASSERT_TRUE(EnterValue(*window.FindComponent("HES_KOD"), "153-01-001"));
    // Another station changes the line, and commits once the window's check waits for it.
    ServerLostAfterTheHeldAnswer lost(database, relay,
                                      "UPDATE TBLTAVFIS SET ACIKLAMA = 'Başka kullanıcı' WHERE SIRA = 1");
    Guarded([&] { PressKey(window, "F5"); });
    ASSERT_TRUE(lost.Waited());
    ASSERT_EQ(messages.unclaimed.size(), 1);
    EXPECT_TRUE(messages.unclaimed.first().text.startsWith("Veritabanı sunucusuyla bağlantı kurulamadı ya da kesildi"))
        << Describe(messages.unclaimed.first()).toStdString();
    messages.unclaimed.clear();
    EXPECT_EQ(Sql("SELECT SIRA, HES_KOD, ACIKLAMA FROM TBLTAVFIS ORDER BY 1"),
              "1|100-01-001|Başka kullanıcı; 2|770-01-001|; 3|102-01-001|");

    PressKey(window, "F5");
    EXPECT_TRUE(messages.Told("başka bir kullanıcı tarafından değiştirildi"));
    EXPECT_EQ(Sql("SELECT SIRA, HES_KOD FROM TBLTAVFIS ORDER BY 1"), "1|100-01-001; 2|770-01-001; 3|102-01-001");
}

/// The official journal book, and the e-ledger's preparation, hold the month while they run, and stamp each voucher
/// with its entry number. A line that the window opened before the run and saves while it runs waits for it, and is
/// then refused: the run took the line as it was, and the user, opening the voucher again, is asked before changing a
/// voucher of the book.
TEST_F(VoucherEntry, ChangesNoLineUnderTheJournalsNumbersWhileTheyAreGiven)
{
    Write();
    const TBasGFrmDM module(12, false);
    TTavYevForm& window = OpenWindow<TTavYevForm>({12, 4});
    const auto changeWhile = [&](const std::function<void()>& run) {
        ASSERT_NO_FATAL_FAILURE(PickFirstLine(window));
        ASSERT_EQ(window.FindComponent("HES_KOD")->Text(), "100-01-001");

        std::atomic<bool> holding = false;
        std::atomic<bool> waited = false;
        TCoreThread other([&] {
            // As the run holds the month from its reading to its stamp.
            Transaction transaction;
            HoldVouchersOfPeriod({2025, 3});
            holding = true;
            waited = WaitForLockWaiters(database);
            run();
            transaction.Commit();
        });
        other.start();
        ASSERT_TRUE(AwaitHold(holding));
        ASSERT_TRUE(EnterValue(*window.FindComponent("TUTAR"), "150"));
        Guarded([&] { PressKey(window, "F5"); });
        window.WaitForRun();
        EXPECT_NO_THROW(other.Join());

        EXPECT_TRUE(waited);
        EXPECT_TRUE(messages.Told("başka bir kullanıcı tarafından değiştirildi"));
        EXPECT_EQ(Sql("SELECT SIRA, HES_KOD, TUTAR FROM TAVFIS ORDER BY 1"),
                  "1|100-01-001|60; 2|770-01-001|40; 3|102-01-001|100");
        EXPECT_EQ(Sql("SELECT RES_YEVM_NO FROM TAVMAS"), "1");
    };

    changeWhile([] {
        ReportWriter report;
        PrintMarchOfficially(report);
    });
    Sql("UPDATE TBLTAVMAS SET RES_YEVM_NO = 0; DELETE FROM TBLTAVARES");
    changeWhile([] {
        TEDefterManager preparation;
        preparation.EDefterParamData = {
            .Ay = 3, .Yil = 2025, .SubelerDahil = true, .BasTarih = QDate(2025, 3, 1), .BitTarih = QDate(2025, 3, 31)};
        preparation.ProcessHazirlik();
    });
}

/// A line is deleted by its key while the voucher is held as it was checked: another station that renumbers the
/// month, or prints its official journal book, just after the window found the line as it read it waits for the
/// deletion. The deletion removes that line, not the one that the key names after the renumbering, and the book,
/// which numbers the month after it, does not count the line in its totals.
TEST_F(VoucherEntry, DeletesALineWhileHoldingTheVoucherAsItWasRead)
{
    const VoucherKey first = Write("Nakit");
    const VoucherKey second = Write("Banka");
    const TBasGFrmDM module(12, false);
    // Each time in a window of its own; the other station's step comes once the window's checks are done, before the
    // line goes.
    const auto deleteWhile = [&](std::function<void()> step) {
        TTavYevForm& window = OpenWindow<TTavYevForm>({12, 4});
        std::unique_ptr<OtherStation> other;
        window.Find<TXQuery>("TavFis_Inq")->BeforeDelete +=
            [&] { other = std::make_unique<OtherStation>(database, std::exchange(step, nullptr)); };
        ASSERT_NO_FATAL_FAILURE(PickFirstLine(window));
        ASSERT_EQ(window.FindComponent("HES_KOD")->Text(), "100-01-001");
        messages.AnswerNext(Answer::Yes);
        EXPECT_TRUE(Guarded([&] { PressKey(window, "F7"); }));
        ASSERT_TRUE(other);
        EXPECT_TRUE(other->Waited());
        EXPECT_EQ(other->Finish(), "");
        window.Close();
        QCoreApplication::processEvents();
    };

    deleteWhile([&] { MoveVouchers({{first, second}, {second, first}}); });
    EXPECT_EQ(Sql("SELECT MASACIK1, COUNT(*), COUNT(ACIKLAMA) FROM TAVMAS M JOIN TAVFIS F ON F.FISNO = M.MAS_FISNO "
                  "GROUP BY 1 ORDER BY 1"),
              "Banka|3|1; Nakit|2|0");

    Sql("DELETE FROM TBLTAVMAS");
    Write("Nakit");
    Write("Banka");
    deleteWhile([] {
        ReportWriter report;
        PrintMarchOfficially(report);
    });
    // The window left the voucher that lost a line, which is now out of balance; the first case's number names the
    // other voucher by then, which is not.
    EXPECT_TRUE(messages.Told(1884));
    EXPECT_TRUE(messages.Told(946));
    EXPECT_EQ(Sql("SELECT MASACIK1, COUNT(*), MIN(RES_YEVM_NO) FROM TAVMAS M JOIN TAVFIS F ON F.FISNO = M.MAS_FISNO "
                  "GROUP BY 1 ORDER BY 1"),
              "Banka|3|2; Nakit|2|1");
    EXPECT_EQ(Sql("SELECT CAST(KUMULEB03 AS integer) FROM TAVARES"),
              Sql("SELECT CAST(SUM(TUTAR) AS integer) FROM TAVFIS WHERE BA = '1'"));
}

/// A line's document is saved with the line: another station that renumbers the month just then cannot give the
/// line's key to another voucher's line in between, so that the document is refused while the line stays saved, or
/// lands on the other voucher. Here the other station holds the document while the window saves, and swaps the two
/// vouchers' numbers once the window waits for it. Either the window saves the line with its document, or it says
/// that it could not and has saved neither.
TEST_F(VoucherEntry, SavesALineWithItsDocumentWhileAnotherStationRenumbers)
{
    const VoucherKey first = Write("Nakit");
    const VoucherKey second = Write("Banka");
    Sql("UPDATE TAVFISEK SET BELGE_NO = 'B' || TAVSIRA WHERE TAVFISNO = '" + second.number + "'");
    const TBasGFrmDM module(12, false);
    TTavYevForm& window = OpenWindow<TTavYevForm>({12, 4});
    ASSERT_NO_FATAL_FAILURE(PickFirstLine(window));
    ASSERT_EQ(window.FindComponent("ACIKLAMA1")->Text(), "Nakit");

    std::atomic<bool> holding = false;
    TCoreThread other([&] {
        Transaction transaction;
        Exists(QString("SELECT 1 FROM TBLTAVFISEK") + kWhereDocuments + "AND TAVSIRA = 1 FOR UPDATE", first.ToParams());
        holding = true;
        WaitForLockWaiters(database);
        MoveVouchers({{first, second}, {second, first}});
        transaction.Commit();
    });
    other.start();
    ASSERT_TRUE(AwaitHold(holding));
    ASSERT_TRUE(EnterValue(*window.FindComponent("HES_KOD"), "153-01-001"));
    const bool saved = Guarded([&] { PressKey(window, "F5"); }) && !messages.Told("Tavfisek");
    EXPECT_NO_THROW(other.Join());

    EXPECT_EQ(Sql("SELECT RIGHT(FISNO, 1), SIRA, HES_KOD FROM TAVFIS WHERE ACIKLAMA = 'Nakit'"),
              QString(saved ? "2|1|153-01-001" : "2|1|100-01-001"));
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TAVFISEK WHERE TAVFISNO = '" + second.number + "' AND TAVSIRA = 1"), "1");
    EXPECT_EQ(Sql("SELECT TAVSIRA, BELGE_NO FROM TAVFISEK WHERE TAVFISNO = '" + first.number + "' ORDER BY 1"),
              "1|B1; 2|B2; 3|B3");
}

/// The lock that a new voucher takes by default is written with its first line: another station that renumbers the
/// month just after the voucher was saved cannot give its number to another voucher before the lock is written, and
/// so lock that one in its place. Here the other station holds the locks' table while the window saves, and swaps the
/// new voucher with the first once the window waits for it. Either the window saves the voucher with its lock, or it
/// says that it could not, has saved neither, and saves both once asked again.
TEST_F(VoucherEntry, LocksANewVoucherWithItsFirstLineWhileAnotherStationRenumbers)
{
    const VoucherKey first = Write("Nakit");
    Write("Banka");
    const VoucherKey third{first.period, "000000000000003"};
    Sql(QString("INSERT INTO PRGOZELPRM (SIRKET_KODU, GRUPKOD, ANAHTAR, DEGER) "
                "VALUES ('%1', 'GENEL', 'BELGE_KILIT_VARSAYILAN_KILITKOY', '')")
            .arg(testCompany));
    LoginAs();
    const TBasGFrmDM module(12, false);
    TTavYevForm& window = OpenWindow<TTavYevForm>({12, 4});
    ASSERT_NO_FATAL_FAILURE(TypeANewCashLine(window, third.number));

    std::atomic<bool> holding = false;
    std::atomic<bool> moved = false;
    TCoreThread other([&] {
        Transaction transaction;
        Execute("LOCK TABLE TBLLOCKEDDATAMAS IN EXCLUSIVE MODE");
        holding = true;
        WaitForLockWaiters(database);
        // While the window holds its new voucher, the two wait for each other, and the server undoes one of them.
        try {
            MoveVouchers({{third, first}, {first, third}});
            transaction.Commit();
            moved = true;
        } catch (const std::exception&) {
        }
    });
    other.start();
    ASSERT_TRUE(AwaitHold(holding));
    Guarded([&] { PressKey(window, "F5"); });
    EXPECT_NO_THROW(other.Join());
    if (Sql("SELECT COUNT(*) FROM TAVMAS WHERE MASACIK1 = 'Kasa'") == "0") {
        // The window was the one undone: it said so and kept the line, which it saves now.
        EXPECT_TRUE(messages.Told("40P01"));
        EXPECT_EQ(window.FindComponent("HES_KOD")->Text(), "100-01-001");
        PressKey(window, "F5");
    }

    const QString ofKasa = Sql(R"(SELECT COUNT(*) FROM TBLLOCKEDDATAMAS L JOIN TAVMAS M
                                  ON L.KEYDATA = M.YIL_KODU || '#$$#' || M.AY_KODU || '#$$#' || M.MAS_FISNO
                                  WHERE L.MODUL_NO = 12 AND L.PROGRAM_NO = 4 AND M.MASACIK1 = 'Kasa')");
    EXPECT_EQ(ofKasa, "1") << (moved ? "moved" : "not moved");
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TBLLOCKEDDATAMAS"), "1");
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TAVFIS F JOIN TAVMAS M ON M.YIL_KODU = F.YIL_KODU AND M.AY_KODU = F.AY_KODU "
                  "AND M.MAS_FISNO = F.FISNO WHERE M.MASACIK1 = 'Kasa'"),
              "1");
}

/// A line saved while another station's work on the month's numbers ends within a second takes its turn for them
/// among the stations that wait: it is saved at once, with no wait beside the window's work, and before a station
/// that began to wait for them after it.
TEST_F(VoucherEntry, SavesALineInItsTurnForNumbersFreedWithinASecond)
{
    Write("Nakit");
    const TBasGFrmDM module(12, false);
    TTavYevForm& window = OpenWindow<TTavYevForm>({12, 4});
    ASSERT_NO_FATAL_FAILURE(TypeANewCashLine(window, "000000000000002"));

    std::atomic<bool> holding = false;
    bool windowQueued = false;
    bool laterQueued = false;
    QString seenLater;
    TCoreThread later([&] {
        Transaction transaction;
        LockVoucherNumbers({2025, 3});
        seenLater = SelectValue("SELECT COUNT(*) FROM TAVMAS WHERE MASACIK1 = 'Kasa'").AsString();
        transaction.Commit();
    });
    TCoreThread other([&] {
        Transaction transaction;
        LockVoucherNumbers({2025, 3});
        holding = true;
        windowQueued = WaitForLockWaiters(database);
        later.start();
        laterQueued = WaitForLockWaiters(database, 2);
        transaction.Commit();
    });
    other.start();
    ASSERT_TRUE(AwaitHold(holding));
    Guarded([&] { PressKey(window, "F5"); });
    const bool waitedBeside = window.Find<Control>("lblDurum")->Visible();
    const QString savedAtOnce = Sql("SELECT COUNT(*) FROM TAVMAS WHERE MASACIK1 = 'Kasa'");
    window.WaitForRun();
    EXPECT_NO_THROW(other.Join());
    EXPECT_NO_THROW(later.Join());

    EXPECT_TRUE(windowQueued);
    EXPECT_TRUE(laterQueued);
    EXPECT_FALSE(waitedBeside);
    EXPECT_EQ(savedAtOnce, "1");
    EXPECT_EQ(seenLater, "1");
    EXPECT_EQ(Sql("SELECT F.HES_KOD, F.TUTAR FROM TAVFIS F JOIN TAVMAS M ON M.YIL_KODU = F.YIL_KODU AND "
                  "M.AY_KODU = F.AY_KODU AND M.MAS_FISNO = F.FISNO WHERE M.MASACIK1 = 'Kasa'"),
              "100-01-001|250");
}

/// A new voucher that waits for its month's numbers while another station produces the month's e-ledger is refused once
/// it holds them, as the guard refuses a produced month, and leaves neither its header nor its line.
TEST_F(VoucherEntry, RefusesANewVoucherOfAMonthProducedWhileItWaitedForItsNumber)
{
    TTavYevForm& window = OpenOverTheCashVoucher();
    ASSERT_NO_FATAL_FAILURE(TypeANewCashLine(window, "000000000000002"));

    EXPECT_TRUE(ProduceWhileHereWaiting({2025, 3}, [&] {
        Guarded([&] { PressKey(window, "F5"); });
        window.WaitForRun();
    }));
    EXPECT_TRUE(messages.Told(Message(-6231).Text()));
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TAVMAS WHERE MASACIK1 = 'Kasa'"), "0");
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TAVFIS"), "3");
    // The line stays typed, and the next save is refused at once by the guard.
    EXPECT_EQ(window.FindComponent("HES_KOD")->Text(), "100-01-001");
    Guarded([&] { PressKey(window, "F5"); });
    EXPECT_TRUE(messages.Told(Message(-6231).Text()));
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TAVFIS"), "3");
}

/// A line added to a saved voucher, changed or deleted in it, waits for the month's numbers while another station
/// produces the month's e-ledger, as a new voucher does, and is refused once it holds them: the produced month keeps
/// its lines.
TEST_F(VoucherEntry, RefusesALineOfASavedVoucherOfAMonthProducedWhileItWaited)
{
    TTavYevForm& window = OpenOverTheCashVoucher();
    const auto saveWhileProduced = [&](const char* key) {
        EXPECT_TRUE(ProduceWhileHereWaiting({2025, 3}, [&] {
            Guarded([&] { PressKey(window, key); });
            window.WaitForRun();
        }));
        EXPECT_TRUE(messages.Told(Message(-6231).Text()));
        EXPECT_EQ(Sql("SELECT string_agg(HES_KOD || '=' || trim_scale(TUTAR), ' ' ORDER BY SIRA) FROM TAVFIS"),
                  "100-01-001=60 770-01-001=40 102-01-001=100");
        Sql("DELETE FROM kovrel.TBLEDEFTER WHERE AY_KODU = 3");
    };

    ASSERT_TRUE(EnterValue(*window.FindComponent("MAS_FISNO"), "1"));
    ClickComponent(*window.FindComponent("YevSheet2"));
    ASSERT_TRUE(EnterValue(*window.FindComponent("HES_KOD"), "153-01-001"));
    ASSERT_TRUE(EnterValue(*window.FindComponent("BA"), "1"));
    ASSERT_TRUE(EnterValue(*window.FindComponent("TUTAR"), "50"));
    saveWhileProduced("F5");

    PressKey(window, "F6");
    ASSERT_NO_FATAL_FAILURE(PickFirstLine(window));
    ASSERT_TRUE(EnterValue(*window.FindComponent("TUTAR"), "150"));
    saveWhileProduced("F5");

    PressKey(window, "F6");
    ASSERT_NO_FATAL_FAILURE(PickFirstLine(window));
    messages.AnswerNext(Answer::Yes);
    saveWhileProduced("F7");
}

/// So does a changed header of a saved voucher: the produced month keeps its header.
TEST_F(VoucherEntry, RefusesAHeaderOfASavedVoucherOfAMonthProducedWhileItWaited)
{
    TTavYevForm& window = OpenOverTheCashVoucher();
    ASSERT_TRUE(EnterValue(*window.FindComponent("MAS_FISNO"), "1"));
    ASSERT_TRUE(EnterValue(*window.FindComponent("MASACIK1"), "Değişti"));

    EXPECT_TRUE(ProduceWhileHereWaiting({2025, 3}, [&] {
        Guarded([&] { PressKey(window, "F5"); });
        window.WaitForRun();
    }));
    EXPECT_TRUE(messages.Told(Message(-6231).Text()));
    EXPECT_EQ(Sql("SELECT MASACIK1 FROM TAVMAS"), "Nakit");
}

/// The e-ledger binds the statutory books alone, and the documents' protection of the vouchers they posted holds no
/// IFRS voucher: each voucher is guarded by its own books, whichever window is the session's active one, as where a
/// save is retried after a wait, a worker runs, or a link opens one window from the other.
TEST_F(VoucherEntry, GuardsEachVoucherByItsOwnBooksWhicheverWindowIsActive)
{
    const VoucherKey statutory = Write("Nakit");
    Voucher adjustment{.date = kMarch10, .MASACIK1 = "UFRS", .columns = {{spare::tavmas::Defter, "U"}}};
    adjustment.Add("100-01-001", 100);
    adjustment.Add("102-01-001", -100);
    const VoucherKey ifrs = *WriteVoucher(adjustment);
    const auto expectGuards = [&](std::optional<VoucherGuard> ofStatutory, const char* what) {
        for (const int program : {kVoucherProgram, kIfrsVoucherProgram, 16}) {
            Session().SetProgramNo(program);
            for (const auto& [key, expected, ledger] : {std::tuple(statutory, ofStatutory, Ledger::Statutory),
                                                        std::tuple(ifrs, std::optional<VoucherGuard>(), Ledger::Ifrs)})
                for (const Access access : {Access::Change, Access::Delete})
                    for (const std::optional<Ledger> given : {std::optional<Ledger>(), std::optional(ledger)}) {
                        const std::optional<VoucherRefusal> refusal =
                            CheckVoucherChange({.key = key, .access = access, .ledger = given});
                        EXPECT_EQ(refusal ? std::optional(refusal->guard) : std::nullopt, expected)
                            << what << ", program " << program << ", voucher " << key.number.toStdString()
                            << (access == Access::Delete ? ", deleted" : ", changed");
                    }
        }
    };

    CloseELedger({2025, 3});
    expectGuards(VoucherGuard::ELedger, "March produced");

    Sql(R"(DELETE FROM kovrel.TBLEDEFTER; UPDATE TBLTAVFIS SET ENTEGREFKEY = '01X' WHERE SIRA = 1;
           UPDATE TBLTAVAPRM SET BELGEBAGFIS = 'E')");
    // With the right over posted lines, but without the one over the vouchers that documents posted.
    const UserKey user = AddUser("AYSE");
    for (const int program : {kVoucherProgram, 266})
        Books().Grant(user, program, rightAll);
    LoginAs("AYSE");
    expectGuards(VoucherGuard::LinkedDocument, "posted by documents");
}

/// So does the voucher window: a line of an approved month saved while the session stands in the IFRS window is
/// refused, and the month keeps its lines.
TEST_F(VoucherEntry, RefusesALineOfAProducedMonthWhileTheIfrsWindowIsActive)
{
    Write("Nakit");
    CloseELedger({2025, 3});
    const TBasGFrmDM module(12, false);
    TTavYevForm& window = OpenWindow<TTavYevForm>({12, 4});
    ASSERT_NO_FATAL_FAILURE(PickFirstLine(window));
    ASSERT_TRUE(EnterValue(*window.FindComponent("TUTAR"), "150"));
    Session().SetProgramNo(kIfrsVoucherProgram);
    Guarded([&] { PressKey(window, "F5"); });
    EXPECT_TRUE(messages.Told(Message(-6231).Text()));
    EXPECT_EQ(Sql("SELECT string_agg(HES_KOD || '=' || trim_scale(TUTAR), ' ' ORDER BY SIRA) FROM TAVFIS"),
              "100-01-001=60 770-01-001=40 102-01-001=100");
}

/// A line's save and a header's each look at the e-ledger twice, before and once they hold the month's numbers, and
/// each look reads the company's e-ledger control as it stands then, which another station may switch on meanwhile:
/// what a save sends less within an action that has read the control already is those two reads.
TEST_F(VoucherEntry, ASaveReadsTheELedgerControlAtEachLook)
{
    TTavYevForm& window = OpenOverTheCashVoucher();
    ASSERT_TRUE(EnterValue(*window.FindComponent("MAS_FISNO"), "1"));
    const auto saveTheHeader = [&](const char* description) {
        EXPECT_TRUE(EnterValue(*window.FindComponent("MASACIK1"), description));
        const qint64 before = StatementCount();
        PressKey(window, "F5");
        return StatementCount() - before;
    };
    const auto saveALine = [&](const char* account, const char* side, const char* amount) {
        return SaveALine(window, account, side, amount);
    };
    const auto readWithin = [](const std::function<qint64()>& save) {
        const BFormMasPrmPin action;
        return save();
    };

    saveTheHeader("Bir");
    const qint64 header = saveTheHeader("İki");
    EXPECT_EQ(header - readWithin([&] { return saveTheHeader("Üç"); }), 2);
    EXPECT_EQ(saveTheHeader("Dört"), header);
    ClickComponent(*window.FindComponent("YevSheet2"));
    saveALine("153-01-001", "1", "1");
    const qint64 line = saveALine("153-01-001", "1", "2");
    EXPECT_EQ(line - readWithin([&] { return saveALine("153-01-001", "1", "3"); }), 2);
    EXPECT_EQ(saveALine("153-01-001", "1", "4"), line);
    saveALine("100-01-001", "2", "10");
    EXPECT_EQ(Sql("SELECT MASACIK1 FROM TAVMAS"), "Dört");
    EXPECT_EQ(
        Sql("SELECT string_agg(HES_KOD || '=' || trim_scale(TUTAR), ' ' ORDER BY SIRA) FROM TAVFIS WHERE SIRA > 3"),
        "153-01-001=1 153-01-001=2 153-01-001=3 153-01-001=4 100-01-001=10");
}

/// What a save or an import's run read of the control is not kept for the next: a window that stayed open while the
/// control was switched on refuses its next line, and the next run of an import its first row.
TEST_F(VoucherEntry, TheNextSaveAfterTheELedgerControlIsSwitchedOnIsRefused)
{
    Write("Nakit");
    CloseELedger({2025, 3});
    const auto control = [this](const char* on) {
        Sql(QString("UPDATE TBLBFORMMAS SET EDEFTERBELGEKONTROL = '%1'").arg(on));
    };
    control("H");
    const TBasGFrmDM module(12, false);
    TTavYevForm& window = OpenWindow<TTavYevForm>({12, 4});
    ASSERT_TRUE(EnterValue(*window.FindComponent("MAS_FISNO"), "1"));
    ClickComponent(*window.FindComponent("YevSheet2"));
    SaveALine(window, "153-01-001", "1", "50");
    EXPECT_FALSE(messages.Told(Message(-6231).Text()));
    control("E");
    SaveALine(window, "153-01-001", "1", "60");
    EXPECT_TRUE(messages.Told(Message(-6231).Text()));
    EXPECT_EQ(Sql("SELECT string_agg(CAST(trim_scale(TUTAR) AS text), ' ' ORDER BY SIRA) FROM TAVFIS"), "60 40 100 50");

    TTavYevForm importing({12, 4});
    importing.Show();
    const auto import = [&](const char* number) {
        rows.clear();
        AddRow(kMarch10, number, "770-01-001", "1");
        importing.RunDataImport(rows);
        return rows[0]->Status();
    };
    control("H");
    EXPECT_EQ(import("5"), dsImportSuccess);
    control("E");
    EXPECT_EQ(import("6"), dsImportFail);
    EXPECT_TRUE(messages.Told(Message(-6231).Text()));
    EXPECT_EQ(Sql("SELECT string_agg(RIGHT(FISNO, 1), ' ' ORDER BY FISNO, SIRA) FROM TAVFIS WHERE TUTAR = 1234.5"),
              "5");
}

/// Another station switches the control on and produces March while a line's save and an import's row wait for the
/// month's numbers: once they hold them, they look at the e-ledger as the control then stands, and are refused.
TEST_F(VoucherEntry, ASaveThatWaitedWhileTheControlWasSwitchedOnAndTheMonthProducedIsRefused)
{
    Write("Nakit");
    CloseELedger({2025, 1});
    Sql("UPDATE TBLBFORMMAS SET EDEFTERBELGEKONTROL = 'H'");
    const auto switchOnAndProduceMarch = [this] {
        Sql("UPDATE TBLBFORMMAS SET EDEFTERBELGEKONTROL = 'E'");
        RecordELedger({2025, 3});
    };
    const TBasGFrmDM module(12, false);
    TTavYevForm& window = OpenWindow<TTavYevForm>({12, 4});
    ASSERT_TRUE(EnterValue(*window.FindComponent("MAS_FISNO"), "1"));
    ClickComponent(*window.FindComponent("YevSheet2"));
    EXPECT_TRUE(EnterValue(*window.FindComponent("HES_KOD"), "153-01-001"));
    EXPECT_TRUE(EnterValue(*window.FindComponent("BA"), "1"));
    EXPECT_TRUE(EnterValue(*window.FindComponent("TUTAR"), "50"));
    EXPECT_TRUE(WorkWhileHereWaiting(
        {2025, 3},
        [&] {
            Guarded([&] { PressKey(window, "F5"); });
            window.WaitForRun();
        },
        switchOnAndProduceMarch));
    EXPECT_TRUE(messages.Told(Message(-6231).Text()));
    EXPECT_EQ(Sql("SELECT string_agg(CAST(trim_scale(TUTAR) AS text), ' ' ORDER BY SIRA) FROM TAVFIS"), "60 40 100");

    // An import's row of February is saved at once; its row of March waits, and is refused.
    Sql("DELETE FROM kovrel.TBLEDEFTER WHERE AY_KODU = 3; UPDATE TBLBFORMMAS SET EDEFTERBELGEKONTROL = 'H'");
    TTavYevForm importing({12, 4});
    importing.Show();
    rows.clear();
    AddRow(QDate(2025, 2, 10), "5", "770-01-001", "1");
    AddRow(QDate(2025, 2, 10), "5", "100-01-001", "2").Sira = 2;
    AddRow(kMarch10, "6", "770-01-001", "1");
    EXPECT_TRUE(WorkWhileHereWaiting(
        {2025, 3}, [&] { importing.RunDataImport(rows); }, switchOnAndProduceMarch));
    EXPECT_EQ(rows[1]->Status(), dsImportSuccess);
    EXPECT_EQ(rows[2]->Status(), dsImportFail);
    EXPECT_TRUE(messages.Told(Message(-6231).Text()));
    EXPECT_EQ(Sql("SELECT string_agg(AY_KODU || '/' || RIGHT(FISNO, 1), ' ' ORDER BY AY_KODU, SIRA) FROM TAVFIS "
                  "WHERE TUTAR = 1234.5"),
              "2/5 2/5");
}

/// Reordering a voucher's lines in its window waits for the month's numbers as a new voucher's save does, and is
/// refused once it holds them where the month was produced meanwhile, and says so.
TEST_F(VoucherEntry, RefusesAReorderOfAMonthProducedWhileItWaitedForItsNumbers)
{
    Write("Nakit");
    CloseELedger({2025, 1});
    ExpectTheReorderRefusedOnceMarchIsProduced();
}

/// The same where a branch whose line the head office's voucher holds produces the month of its own meanwhile.
TEST_F(VoucherEntry, RefusesAReorderOfABranchsMonthProducedWhileItWaitedForItsNumbers)
{
    CloseBranchELedger(3, {2025, 1});
    Write("Nakit");
    Sql("UPDATE TBLTAVFIS SET SUBE_KODU = 3 WHERE HES_KOD = '770-01-001'");
    ExpectTheReorderRefusedOnceMarchIsProduced(3);
}

/// Where branches keep their own books, a branch's line in a voucher of the head office is bound by the e-ledger that
/// the branch produced of its own: the head office changes its own lines, but neither changes nor deletes the
/// branch's, nor deletes the voucher that holds it.
TEST_F(VoucherEntry, ABranchsLineIsBoundByTheBranchsOwnELedger)
{
    CloseBranchELedger(3, {2025, 3});
    Write("Nakit");
    Sql("UPDATE TBLTAVFIS SET SUBE_KODU = 3 WHERE HES_KOD = '770-01-001'");
    const TBasGFrmDM module(12, false);
    TTavYevForm& window = OpenWindow<TTavYevForm>({12, 4});
    ASSERT_TRUE(EnterValue(*window.FindComponent("MAS_FISNO"), "1"));
    auto& grid = *window.Find<TableView>("TavFis_Grid");
    const auto pick = [&](int row) {
        AwaitLines(grid, 3);
        ASSERT_EQ(grid.ShownRecords().size(), size_t(3));
        grid.DoubleClickCell(ColumnRef("HES_KOD"), grid.ShownRecords()[row]);
    };
    const auto lines = [this] {
        return Sql("SELECT string_agg(HES_KOD || '=' || trim_scale(TUTAR), ' ' ORDER BY SIRA) FROM TAVFIS");
    };

    ASSERT_NO_FATAL_FAILURE(pick(1));
    ASSERT_EQ(window.FindComponent("HES_KOD")->Text(), "770-01-001");
    ASSERT_TRUE(EnterValue(*window.FindComponent("TUTAR"), "30"));
    Guarded([&] { PressKey(window, "F5"); });
    EXPECT_TRUE(messages.Told(Message(-6231).Text()));
    PressKey(window, "F6");
    ASSERT_NO_FATAL_FAILURE(pick(1));
    messages.AnswerNext(Answer::Yes);
    Guarded([&] { PressKey(window, "F7"); });
    EXPECT_TRUE(messages.Told(Message(-6231).Text()));
    messages.AnswerNext(Answer::Yes);
    Guarded([&] { ClickComponent(*window.FindComponent("FisIptalbtn")); });
    EXPECT_TRUE(messages.Told(Message(-6231).Text()));
    EXPECT_EQ(lines(), "100-01-001=60 770-01-001=40 102-01-001=100");

    // The head office's own line is in no produced month.
    PressKey(window, "F6");
    ASSERT_NO_FATAL_FAILURE(pick(0));
    ASSERT_EQ(window.FindComponent("HES_KOD")->Text(), "100-01-001");
    ASSERT_TRUE(EnterValue(*window.FindComponent("HES_KOD"), "153-01-001"));
    EXPECT_TRUE(Guarded([&] { PressKey(window, "F5"); }));
    EXPECT_EQ(lines(), "153-01-001=60 770-01-001=40 102-01-001=100");
}

/// Closing a voucher's difference rounds every line of it: where a branch whose line the head office's voucher holds
/// produced the month of its own, the window neither rounds that line nor keeps the user, who cannot close the
/// difference, in the voucher.
TEST_F(VoucherEntry, LeavesADifferenceOverABranchsProducedLine)
{
    WriteCashWithABranchsProducedLine();
    const TBasGFrmDM module(12, false);
    const auto lines = [this] {
        return Sql("SELECT string_agg(HES_KOD || '=' || trim_scale(TUTAR), ' ' ORDER BY SIRA) FROM TAVFIS");
    };
    const auto closeVoucher = [&] {
        TTavYevForm& window = OpenWindow<TTavYevForm>({12, 4});
        ASSERT_NO_FATAL_FAILURE(ShowVoucherOne(window));
        EXPECT_TRUE(window.Close());
    };

    ASSERT_NO_FATAL_FAILURE(closeVoucher());
    EXPECT_TRUE(messages.unclaimed.isEmpty());
    EXPECT_EQ(lines(), "100-01-001=60 770-01-001=40.004 102-01-001=100");

    // Before the branch produces the month, the difference is closed on leaving.
    Sql("DELETE FROM kovrel.TBLEDEFTER");
    ASSERT_NO_FATAL_FAILURE(closeVoucher());
    EXPECT_TRUE(messages.Told(1884));
    EXPECT_EQ(lines(), "100-01-001=60 770-01-001=40 102-01-001=100");
}

/// A difference closed as the user leaves the voucher waits for the month's numbers while another station produces the
/// month's e-ledger, as a line's save does, and is refused once it holds them: the produced month keeps its lines.
TEST_F(VoucherEntry, RefusesTheRoundingOnLeavingAMonthProducedWhileItWaited)
{
    CloseELedger({2025, 1});
    Write("Nakit");
    Sql("UPDATE TBLTAVFIS SET TUTAR = 40.004 WHERE HES_KOD = '770-01-001'");
    Sql("UPDATE TBLTAVAPRM SET FARKFIS = 'E'");
    const TBasGFrmDM module(12, false);
    TTavYevForm& window = OpenWindow<TTavYevForm>({12, 4});
    ASSERT_NO_FATAL_FAILURE(ShowVoucherOne(window));

    bool closed = true;
    EXPECT_TRUE(ProduceWhileHereWaiting({2025, 3}, [&] {
        closed = window.Close();
        window.WaitForRun();
    }));
    EXPECT_FALSE(closed);
    EXPECT_TRUE(messages.Told(1884));
    EXPECT_TRUE(messages.Told(ClosedPeriodText(QDate(2025, 3, 1))));
    EXPECT_EQ(Sql("SELECT string_agg(HES_KOD || '=' || trim_scale(TUTAR), ' ' ORDER BY SIRA) FROM TAVFIS"),
              "100-01-001=60 770-01-001=40.004 102-01-001=100");
    // The month is now out of reach: the user leaves the difference as it stands.
    EXPECT_TRUE(window.Close());
    EXPECT_TRUE(messages.unclaimed.isEmpty());
}

/// A difference that no rounding closes is still the user's to close where a branch's line of the voucher is in a
/// month that the branch produced: the window rounds nothing, and keeps or asks the user as over any other voucher.
TEST_F(VoucherEntry, KeepsADifferenceOverABranchsProducedLine)
{
    WriteCashWithABranchsProducedLine();
    Sql("UPDATE TBLTAVFIS SET TUTAR = 70 WHERE HES_KOD = '100-01-001'");
    const TBasGFrmDM module(12, false);
    TTavYevForm& window = OpenWindow<TTavYevForm>({12, 4});
    ASSERT_NO_FATAL_FAILURE(ShowVoucherOne(window));

    EXPECT_FALSE(window.Close());
    EXPECT_TRUE(messages.Told(946));
    EXPECT_TRUE(messages.unclaimed.isEmpty());

    Sql("UPDATE TBLTAVAPRM SET FARKFIS = 'H'");
    ReloadTavSettings();
    messages.AnswerNext(Answer::No);
    EXPECT_FALSE(window.Close());
    ASSERT_EQ(messages.questions.size(), 1);
    EXPECT_TRUE(NoticeHolds(messages.questions.first(), Message(928)));
    EXPECT_EQ(Sql("SELECT string_agg(HES_KOD || '=' || trim_scale(TUTAR), ' ' ORDER BY SIRA) FROM TAVFIS"),
              "100-01-001=70 770-01-001=40.004 102-01-001=100");
    messages.AnswerNext(Answer::Yes);
    EXPECT_TRUE(window.Close());
}

/// A copy of thousands of lines into a month that the server counted empty has the server count the lines once it is
/// committed: it takes the copy for the voucher it is when the voucher window reads it.
TEST_F(VoucherEntry, ACopyOfThousandsOfLinesHasTheServerCountThemOnceItCommits)
{
    Voucher voucher{.date = kMarch10, .MASACIK1 = "Bordro"};
    voucher.Add("770-01-001", 2000);
    for (int line = 0; line < 2000; ++line)
        voucher.Add("102-01-001", -1);
    const VoucherKey source = *WriteVoucher(voucher);
    TTavAydanAyaFisAktar copy{
        .Kaynak = source, .Hedef = {{2025, 4}, "000000000000001"}, .HedefFisTarih = {2025, 4, 10}};
    ASSERT_TRUE(copy.Calistir()) << copy.uyarino.toStdString();
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TAVFIS WHERE AY_KODU = 4"), "2001");
    EXPECT_EQ(Sql(R"(SELECT tablename, '4' = ANY(most_common_vals::text::text[]) FROM pg_stats
                     WHERE schemaname = current_schema()
                       AND (tablename, attname) IN (('tbltavfis', 'ay_kodu'), ('tbltavfisek', 'tavay_kodu'))
                     ORDER BY 1)"),
              "tbltavfis|t; tbltavfisek|t");
}

/// A voucher moved into another month takes along the company amounts that a firm valuation keeps for its lines, which
/// the valuation made again gives back to them; a copy leaves them with the lines it copied.
TEST_F(VoucherEntry, AVoucherMovedToAnotherMonthTakesItsLinesKeptCompanyAmounts)
{
    const VoucherKey source = Write("Nakit");
    Sql(R"(INSERT INTO TBLZOBTAVSIFIR (ENTEGREFKEY, YIL_KODU, AY_KODU, FISNO, SIRA, FIRMADOVTUT)
           SELECT 'K', YIL_KODU, AY_KODU, FISNO, SIRA, 10 * SIRA FROM TBLTAVFIS)");
    const auto kept = [this] {
        return Sql("SELECT AY_KODU, FISNO, SIRA, trim_scale(FIRMADOVTUT) FROM TBLZOBTAVSIFIR ORDER BY 1, 2, 3");
    };
    const QString before = kept();
    TTavAydanAyaFisAktar copy{
        .Kaynak = source, .Hedef = {{2025, 4}, "000000000000001"}, .HedefFisTarih = {2025, 4, 10}};
    ASSERT_TRUE(copy.Calistir()) << copy.uyarino.toStdString();
    EXPECT_EQ(kept(), before);
    TTavAydanAyaFisAktar move{.Kaynak = source,
                              .Hedef = {{2025, 5}, "000000000000001"},
                              .HedefFisTarih = {2025, 5, 10},
                              .AktEskiFisSil = true};
    ASSERT_TRUE(move.Calistir()) << move.uyarino.toStdString();
    EXPECT_EQ(kept(), "5|000000000000001|1|10; 5|000000000000001|2|20; 5|000000000000001|3|30");
}

/// A copy into another month that waits for that month's numbers while its e-ledger is produced is refused once it
/// holds them, and leaves no voucher there.
TEST_F(VoucherEntry, RefusesACopyIntoAMonthProducedWhileItWaitedForItsNumbers)
{
    const VoucherKey source = Write("Nakit");
    TTavAydanAyaFisAktar copy{
        .Kaynak = source, .Hedef = {{2025, 4}, "000000000000001"}, .HedefFisTarih = {2025, 4, 10}};
    bool copied = true;
    EXPECT_EQ(ProduceWhileWaiting({2025, 4}, [&] { copied = copy.Calistir(); }), "");
    EXPECT_FALSE(copied);
    EXPECT_TRUE(copy.uyarino.contains(Message(-6231).Text())) << copy.uyarino.toStdString();
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TBLTAVMAS WHERE AY_KODU = 4"), "0");
}

/// Every way in which a voucher, or a posting's lines of one, leaves the books holds the voucher's header first, and so
/// waits for a preparation of the month's e-ledger, which holds the month's vouchers while it produces the month, and
/// reads the e-ledger's lock only once it holds the header: a month produced meanwhile is refused, and keeps the
/// voucher.
TEST_F(VoucherEntry, EveryDeletionWaitsForThePreparationOfItsMonthAndRefusesItOnceProduced)
{
    const auto bulk = [] {
        TYevmiyeFisManager manager;
        manager.RefreshYevmiyeFisList({});
        for (TYevmiyeFisData& row : manager.YevmiyeFisList)
            row.Secim = true;
        manager.DeleteYevmiyeFisList();
        if (!manager.ResOprInfoList.empty())
            RaiseWarning(manager.ResOprInfoList.front().Context);
    };
    const auto move = [] {
        TTavAydanAyaFisAktar copy{.Kaynak = {{2025, 3}, "000000000000001"},
                                  .Hedef = {{2025, 4}, "000000000000001"},
                                  .HedefFisTarih = {2025, 4, 10},
                                  .AktEskiFisSil = true};
        if (!copy.Calistir())
            RaiseWarning(copy.uyarino);
    };
    const std::pair<const char*, std::function<void()>> engines[] = {
        {"a voucher",
         [] {
             DeleteVoucher({{2025, 3}, "000000000000001"});
         }},
        {"bulk", bulk},
        {"a posting's whole voucher", [] { DeleteLastPosting("G"); }},
        {"a posting's lines", [] { DeleteLastPosting("H"); }},
        {"moved into April", move},
    };
    for (const auto& [name, engine] : engines) {
        Sql("DELETE FROM TBLTAVMAS; DELETE FROM kovrel.TBLEDEFTER");
        Write("Nakit");
        Sql("UPDATE TBLTAVFIS SET GUID = 'G', ISLEMSIRANO = 1; UPDATE TBLTAVFIS SET GUID = 'H' WHERE SIRA = 1");
        EXPECT_TRUE(ProduceMarchWhileWaiting(engine).contains(Message(-6231).Text())) << name;
        EXPECT_EQ(Sql("SELECT COUNT(*) FROM TAVFIS WHERE AY_KODU = 3"), "3") << name;
        EXPECT_EQ(Sql("SELECT COUNT(*) FROM TAVMAS WHERE AY_KODU = 4"), "0") << name;
    }
}

/// The year's opening moved to another month, its old number deleted, still opens the year: the company stays in it,
/// the taxpayer's book period too, and the year change names the voucher under its new number, so that the year is
/// not opened a second time and the moved voucher's deletion takes the year back.
TEST_F(VoucherEntry, TheYearsOpeningMovedToAnotherMonthStillOpensTheYear)
{
    Sql("INSERT INTO TBLBFORMMAS (MKHDONEMBAS, MKHDONEMBIT) VALUES ('2025-01-01', '2025-12-31')");
    Voucher closing{.date = {2025, 12, 31}, .type = VoucherType::Closing, .MASACIK1 = "Kapanış"};
    closing.Add("100-01-001", -60);
    closing.Add("770-01-001", 60);
    const VoucherKey closed = *WriteVoucher(closing);
    const YearOpening opening{closed, {2026, 1, 1}, "000000000000001"};
    OpenFiscalYear(opening, [](const QString&) {});
    const QString state = "SELECT SIRKETYILI, (SELECT MKHDONEMBAS || '/' || MKHDONEMBIT FROM TBLBFORMMAS),"
                          " (SELECT string_agg(FISAY || ' ' || ACILISFISNO, ',' ORDER BY INCKEYNO) FROM TBLDEVIRSIZLOG)"
                          " FROM kovrel.SIRKETLER30 WHERE SIRKET = upper(current_schema)";
    ASSERT_EQ(Sql(state), "2026|2026-01-01/2026-12-31|1 000000000000001");

    // Each move deletes the old number, as "Eski Fişno Silinsin" does.
    const auto move = [](VoucherKey from, VoucherKey to, QDate date) {
        TTavAydanAyaFisAktar mover{.Kaynak = from, .Hedef = to, .HedefFisTarih = date, .AktEskiFisSil = true};
        EXPECT_TRUE(mover.Calistir()) << mover.uyarino.toStdString();
    };
    move({{2026, 1}, "000000000000001"}, {{2026, 2}, "000000000000003"}, {2026, 2, 1});
    EXPECT_EQ(Sql("SELECT AY_KODU || ' ' || MAS_FISNO || ' ' || FISTIP FROM TAVMAS WHERE YIL_KODU = 2026"),
              "2 000000000000003 A");
    EXPECT_EQ(Sql(state), "2026|2026-01-01/2026-12-31|2 000000000000003");
    EXPECT_THROW(OpenFiscalYear(opening, [](const QString&) {}), EVoucherRefused);

    // Moved back to its month it is named there again, and its deletion takes the year back.
    move({{2026, 2}, "000000000000003"}, {{2026, 1}, "000000000000002"}, {2026, 1, 2});
    EXPECT_EQ(Sql(state), "2026|2026-01-01/2026-12-31|1 000000000000002");
    DeleteVoucher({{2026, 1}, "000000000000002"});
    EXPECT_EQ(Sql(state), "2025|2025-01-01/2025-12-31|1 000000000000002");

    // Moved out of its year, it no longer opens the year, which is taken back as its deletion takes it.
    OpenFiscalYear(opening, [](const QString&) {});
    ASSERT_EQ(Sql(state), "2026|2026-01-01/2026-12-31|1 000000000000002,1 000000000000001");
    move({{2026, 1}, "000000000000001"}, {{2027, 1}, "000000000000001"}, {2027, 1, 1});
    EXPECT_EQ(Sql(state), "2025|2025-01-01/2025-12-31|1 000000000000002,1 000000000000001");
}

/// The opening proposes the first day of the year after the closed one, counting the start month in the session's own
/// calendar, as the settings hold it.
TEST_F(VoucherEntry, TheOpeningFollowsTheClosedFiscalYearInTheSessionsCalendar)
{
    const QCalendar farsi(QCalendar::System::Jalali);
    struct Case {
        int culture, startMonth;
        QDate closed, opening;
    };
    for (const Case& c :
         {Case{cultureTurkish, 7, {2025, 6, 30}, {2025, 7, 1}}, Case{cultureTurkish, 1, {2025, 12, 31}, {2026, 1, 1}},
          Case{cultureFarsi, 1, QDate(1403, 12, 30, farsi), QDate(1404, 1, 1, farsi)},
          Case{cultureFarsi, 7, QDate(1404, 6, 31, farsi), QDate(1404, 7, 1, farsi)}}) {
        Session().KulturNo = c.culture;
        EXPECT_EQ(NextFiscalYearStart(c.startMonth, c.closed), c.opening) << c.culture << " " << c.startMonth;
    }
    Session().KulturNo = cultureTurkish;
}

/// Where branches keep their own books, a copy keeps its lines' branches, and a head office that copies a branch's line
/// into a month that the branch produced of its own is refused: its own lines go there.
TEST_F(VoucherEntry, ACopyOfABranchsLineIsBoundByTheBranchsOwnELedger)
{
    CloseBranchELedger(3, {2025, 3});
    const VoucherKey source = Write("Nakit");
    Sql("UPDATE TBLTAVFIS SET SUBE_KODU = 3 WHERE HES_KOD = '770-01-001'");
    TTavAydanAyaFisAktar copy{.Kaynak = source, .Hedef = {{2025, 3}, "000000000000002"}, .HedefFisTarih = kMarch10};
    EXPECT_FALSE(copy.Calistir());
    EXPECT_TRUE(copy.uyarino.contains(Message(-6231).Text())) << copy.uyarino.toStdString();
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TBLTAVFIS WHERE FISNO = '000000000000002'"), "0");

    Sql("UPDATE TBLTAVFIS SET SUBE_KODU = 0");
    EXPECT_TRUE(copy.Calistir()) << copy.uyarino.toStdString();
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TBLTAVFIS WHERE FISNO = '000000000000002'"), "3");
}

/// The user may take a while to answer whether the voucher is to go, and another station may renumber the month
/// meanwhile: the deletion asks again once it holds the voucher, deletes neither voucher, and the window lets go of
/// the one it read.
TEST_F(VoucherEntry, CancelsAVoucherOnlyWhileItsNumberStillNamesTheOneThatWasRead)
{
    struct Meanwhile : MessagePresenter {
        explicit Meanwhile(std::function<void()> step) : step(std::move(step)), next(SetMessagePresenter(this)) {}
        ~Meanwhile() override { SetMessagePresenter(next); }
        Answer Present(const Notice& notice) override
        {
            if (notice.IsQuestion() && step)
                std::exchange(step, nullptr)();
            return next->Present(notice);
        }
        std::function<void()> step;
        MessagePresenter* next;
    };
    const VoucherKey first = Write("Nakit");
    const VoucherKey second = Write("Banka");
    const TBasGFrmDM module(12, false);
    TTavYevForm& window = OpenWindow<TTavYevForm>({12, 4});
    ASSERT_TRUE(EnterValue(*window.FindComponent("MAS_FISNO"), "1"));

    const Meanwhile swap([&] {
        Sql(QString(R"(CALL prepare_voucher_moves();
                       INSERT INTO pg_temp.TMPNUMARALANDIRMA (ESKIYIL, ESKIAY, ESKIFISNO, YENIYIL, YENIAY, YENIFISNO)
                       VALUES (2025, 3, '%1', 2025, 3, '%2'), (2025, 3, '%2', 2025, 3, '%1');
                       CALL move_vouchers())")
                .arg(first.number, second.number));
    });
    messages.AnswerNext(Answer::Yes);
    EXPECT_FALSE(Guarded([&] { ClickComponent(*window.FindComponent("FisIptalbtn")); }));
    EXPECT_TRUE(messages.Told("başka bir kullanıcı tarafından değiştirildi, silindi ya da yeniden numaralandırıldı"));
    EXPECT_EQ(Sql("SELECT RIGHT(MAS_FISNO, 1), MASACIK1 FROM TAVMAS ORDER BY 1"), "1|Banka; 2|Nakit");

    QCoreApplication::processEvents();
    EXPECT_EQ(window.FindComponent("MAS_FISNO")->Text(), "");
    ASSERT_TRUE(EnterValue(*window.FindComponent("MAS_FISNO"), "1"));
    messages.AnswerNext(Answer::Yes);
    EXPECT_TRUE(Guarded([&] { ClickComponent(*window.FindComponent("FisIptalbtn")); }));
    EXPECT_TRUE(messages.Told(657));
    EXPECT_EQ(Sql("SELECT RIGHT(MAS_FISNO, 1), MASACIK1 FROM TAVMAS ORDER BY 1"), "2|Nakit");
}

/// Another station that moves vouchers while one is being deleted waits for the deletion: the deletion removes the
/// voucher that it was asked for, not the one that would have taken its number meanwhile.
TEST_F(VoucherEntry, DeletingAVoucherHoldsItAgainstAMoveMeanwhile)
{
    const VoucherKey first = Write("Nakit");
    const VoucherKey second = Write("Banka");
    std::unique_ptr<OtherStation> swap;
    DeleteVoucher(
        first, {.requireAsRead = [&] {
            swap = std::make_unique<OtherStation>(database, [&] { MoveVouchers({{first, second}, {second, first}}); });
        }});
    EXPECT_TRUE(swap->Waited());
    swap->Finish();
    EXPECT_EQ(Sql("SELECT MASACIK1 FROM TAVMAS"), "Banka");
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TAVFIS WHERE ACIKLAMA = 'Nakit'"), "0");
}

/// A voucher listed for bulk deletion that another station renumbers before the run reaches it is not deleted, nor the
/// voucher that took its number: the run names it, and deletes the others as listed.
TEST_F(VoucherEntry, BulkDeletionDeletesOnlyTheVouchersAsTheyWereListed)
{
    const VoucherKey first = Write("Nakit");
    const VoucherKey second = Write("Banka");
    Write("Kasa");
    TYevmiyeFisManager manager;
    manager.RefreshYevmiyeFisList({});
    for (TYevmiyeFisData& row : manager.YevmiyeFisList)
        row.Secim = row.Key != second;
    Sql(QString(R"(CALL prepare_voucher_moves();
                   INSERT INTO pg_temp.TMPNUMARALANDIRMA (ESKIYIL, ESKIAY, ESKIFISNO, YENIYIL, YENIAY, YENIFISNO)
                   VALUES (2025, 3, '%1', 2025, 3, '%2'), (2025, 3, '%2', 2025, 3, '%1');
                   CALL move_vouchers())")
            .arg(first.number, second.number));
    manager.DeleteYevmiyeFisList();
    EXPECT_EQ(manager.CountSuccess, 1);
    ASSERT_EQ(manager.ResOprInfoList.size(), 1u);
    EXPECT_TRUE(manager.ResOprInfoList[0].Context.contains("listelendikten sonra"));
    EXPECT_EQ(Sql("SELECT MASACIK1 FROM TAVMAS ORDER BY MAS_FISNO"), "Banka; Nakit");
}

TEST_F(VoucherEntry, RenumbersLinesWithTheirDocuments)
{
    const VoucherKey key = Write();
    // The company amounts that a firm valuation keeps for lines follow their lines, as the document rows do.
    Sql(R"(UPDATE TAVFIS SET SIRA = 4 WHERE SIRA = 3; UPDATE TAVFISEK SET BELGE_NO = TAVSIRA;
           INSERT INTO TBLZOBTAVSIFIR (ENTEGREFKEY, YIL_KODU, AY_KODU, FISNO, SIRA, FIRMADOVTUT)
           SELECT 'K', YIL_KODU, AY_KODU, FISNO, SIRA, SIRA FROM TBLTAVFIS)");
    const auto kept = [this] { return Sql("SELECT SIRA, trim_scale(FIRMADOVTUT) FROM TBLZOBTAVSIFIR ORDER BY 1"); };
    EXPECT_FALSE(Refusal([&] { RenumberLines(key, {2, 1}); }).isEmpty());
    EXPECT_TRUE(RenumberLines(key, {4, 2, 1}));
    EXPECT_EQ(Sql("SELECT SIRA, BELGE_NO FROM TAVFISEKR ORDER BY 1"), "1|4; 2|2; 3|1");
    EXPECT_EQ(kept(), "1|4; 2|2; 3|1");
    EXPECT_FALSE(RenumberLines(key, {1, 2, 3}));
    MakeRoomForLine(key, 2);
    EXPECT_EQ(Sql("SELECT SIRA, BELGE_NO FROM TAVFISEKR ORDER BY 1"), "1|4; 3|2; 4|1");
    EXPECT_EQ(kept(), "1|4; 3|2; 4|1");
}

TEST_F(VoucherEntry, DragsTheSelectedLinesToWhereTheyAreDropped)
{
    Voucher voucher{.date = kMarch10};
    for (const char* account : {"100-01-001", "102-01-001", "120-01-001", "600-01-001"})
        voucher.Add(account, 10);
    voucher.Add("770-01-001", -40);
    const VoucherKey key = *WriteVoucher(voucher);
    TTavYevForm window({12, 4});
    InNextDialog([](TBasisKovForm& dialog) {
        auto& grid = *dialog.Find<TableView>("cxGridKalem");
        QWidget& cells = *grid.findChild<QAbstractScrollArea*>({}, Qt::FindDirectChildrenOnly)->viewport();
        const auto mouse = [&](QEvent::Type type, int record, Qt::MouseButtons buttons) {
            const QPointF point = cells.mapFrom(&grid, grid.CellRect(0, record).center());
            QMouseEvent event(type, point, cells.mapToGlobal(point), Qt::LeftButton, buttons, Qt::NoModifier);
            QCoreApplication::sendEvent(&cells, &event);
        };
        grid.ClearSelection();
        grid.SelectRecord(1);
        grid.SelectRecord(3);
        mouse(QEvent::MouseButtonPress, 3, Qt::LeftButton);
        mouse(QEvent::MouseMove, 1, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, 0, Qt::NoButton);
        ClickComponent(*dialog.FindComponent("btnKaydet"));
    });
    messages.AnswerNext(Answer::Yes);
    const std::optional<QList<int>> order = AskLineOrder(window, key);
    ASSERT_TRUE(order);
    EXPECT_TRUE(RenumberLines(key, *order));
    EXPECT_EQ(Sql("SELECT string_agg(SUBSTR(HES_KOD, 1, 3), ' ' ORDER BY SIRA) FROM TAVFIS"), "102 600 100 120 770");
}

TEST_F(VoucherEntry, OffersAnOrderNotStoredOnlyForJustTheLinesItOrders)
{
    Voucher voucher{.date = kMarch10};
    voucher.Add("100-01-001", 10);
    voucher.Add("102-01-001", 10);
    voucher.Add("770-01-001", -20);
    const VoucherKey key = *WriteVoucher(voucher);
    TTavYevForm window({12, 4});
    const auto shown = [&](const QList<int>& start) {
        QString lines;
        InNextDialog([&](TBasisKovForm& dialog) {
            auto& grid = *dialog.Find<TableView>("cxGridKalem");
            for (int record = 0; record < grid.RecordCount(); ++record)
                lines += grid.TextAt(0, record);
            ClickComponent(*dialog.FindComponent("btnKaydet"));
        });
        messages.AnswerNext(Answer::Yes);
        const std::optional<QList<int>> order = AskLineOrder(window, key, start);
        return lines + (order ? " saved" : " kept");
    };
    EXPECT_EQ(shown({3, 1, 2}), "312 saved");
    EXPECT_EQ(shown({2, 1}), "123 kept");
    EXPECT_EQ(shown({4, 2, 1}), "123 kept");
    EXPECT_EQ(shown({1, 2, 3}), "123 kept");
}

TEST_F(VoucherEntry, ShowsAProducersReceipt)
{
    Sql(R"(INSERT INTO MUSTAHSI (FATIRS_NO, CARI_KODU, TIPI) VALUES ('7', 'C1', 3);
           INSERT INTO STHAR (STOK_KODU, FISNO, STHAR_GCKOD, STHAR_BGTIP, STHAR_GCMIK, STHAR_BF, STHAR_ACIKLAMA)
           VALUES ('ELMA', '7', 'G', 'M', 3, 2.5, 'C1'), ('ARMUT', '7', 'G', 'M', 1, 1, 'C2'))");
    TTavYevForm window({12, 4});
    InNextDialog([](TBasisKovForm& dialog) {
        EXPECT_EQ(dialog.FindComponent("Tipi")->Text(), "Kapalı");
        EXPECT_EQ(dialog.Find<TableView>("Kalem_XG")->RecordCount(), 1);
        EXPECT_EQ(dialog.Find<TableView>("Kalem_XG")->TextAt("TUTAR", 0), "7,50");
        // The movement under the cursor stands above the grid.
        EXPECT_EQ(dialog.FindComponent("Stok_Kodu")->Text(), "ELMA");
        EXPECT_EQ(dialog.FindComponent("Tutar")->Text(), "7,50");
    });
    MustahsilDetayGoster("7", window);

    // A number that names no receipt shows none of the movements that happen to carry it.
    Sql("INSERT INTO STHAR (STOK_KODU, FISNO, STHAR_GCKOD, STHAR_BGTIP, STHAR_ACIKLAMA) VALUES ('KIRAZ', '8', 'G', 'M', '')");
    InNextDialog([](TBasisKovForm& dialog) {
        EXPECT_EQ(dialog.FindComponent("FATIRS_NO")->Text(), "");
        EXPECT_EQ(dialog.Find<TableView>("Kalem_XG")->RecordCount(), 0);
        EXPECT_EQ(dialog.FindComponent("Stok_Kodu")->Text(), "");
    });
    MustahsilDetayGoster("8", window);
}

TEST_F(VoucherEntry, OffersTheRateOfExactlyTheDayOrTheCustomersOwn)
{
    Sql(R"(INSERT INTO kovrel.KUR VALUES (1, 'Yen', 100);
           INSERT INTO DOVIZ (SIRA, TARIH, DOV_ALIS, DOV_SATIS) VALUES (1, '2025-03-10', 23.5, 24);
           INSERT INTO CASABIT (CARI_KOD) VALUES ('C1'); INSERT INTO CASABITEK (CARI_KOD, DOVIZ_CEVRIM) VALUES ('C1', 3);
           INSERT INTO CARIKUR VALUES ('C1', 1, '2025-03-11', '2025-03-20', 30, 31))");
    const auto confirm = [](TBasisKovForm& dialog) { ClickComponent(*dialog.FindComponent("tamam")); };
    const struct {
        QString customer;
        QDate date;
        Decimal rate;
    } cases[] = {{"", kMarch10, 0.235_d},
                 {"", kMarch10.addDays(1), 0},
                 {"C1", kMarch10, 0.24_d},
                 {"C1", kMarch10.addDays(1), 0.31_d}};
    for (const auto& [customer, date, expected] : cases) {
        int currency = 1;
        Decimal rate;
        InNextDialog(confirm);
        DovizKuruSor(currency, rate, false, date, {}, customer);
        EXPECT_EQ(rate, expected);
    }

    int currency = 1;
    Decimal amount = 1000;
    Decimal local = 35000;
    InNextDialog([&](TBasisKovForm& dialog) {
        EnterValue(*dialog.FindComponent("kur"), "36,5");
        EnterValue(*dialog.FindComponent("tutar"), "2");
        confirm(dialog);
    });
    EXPECT_EQ(DovizTutarKurSor(currency, amount, local, {}, kMarch10, true), 36.5_d);
    EXPECT_EQ(local, 73);
}

TEST_F(VoucherEntry, RateDialogsReturnWhatTheirRulesKeep)
{
    Sql(R"(INSERT INTO kovrel.KUR VALUES (1, 'Yen', 100), (2, 'Avro', 0);
           INSERT INTO DOVIZ (SIRA, TARIH, DOV_ALIS) VALUES (1, '2025-03-10', 23.5))");
    const auto cancel = [](TBasisKovForm& dialog) { ClickComponent(*dialog.FindComponent("iptal")); };

    // A cancel keeps the local amount of the rate that was applied; clearing the currency zeroes all three.
    int currency = 1;
    Decimal amount = 1000;
    Decimal local = 35000;
    InNextDialog(cancel);
    DovizTutarSor(currency, amount, local, {}, kMarch10, true);
    EXPECT_EQ(std::tuple(currency, amount, local), std::tuple(1, Decimal(1000), Decimal(235)));
    currency = 0;
    InNextDialog([](TBasisKovForm& dialog) { EnterValue(*dialog.FindComponent("doviz_tipi"), ""); });
    DovizTutarSor(currency, amount, local, {}, kMarch10, true);
    EXPECT_EQ(std::tuple(currency, amount, local), std::tuple(0, Decimal(0), Decimal(0)));

    // Leaving the date, wherever to, goes on to the rate.
    currency = 1;
    InNextDialog([](TBasisKovForm& dialog) {
        dialog.Find<Control>("Tarih")->SetFocus();
        dialog.Find<Control>("cevrim_tipi")->SetFocus();
        EXPECT_TRUE(dialog.Find<Control>("kur")->Focused());
    });
    DovizTutarSor(currency, amount, local, {}, kMarch10, true);

    // The transfer's cancel gives nothing back.
    Decimal rate = 5;
    currency = 1;
    InNextDialog(cancel);
    DovizKuruSor(currency, rate, true, kMarch10);
    EXPECT_EQ(std::tuple(currency, rate), std::tuple(0, Decimal(0)));

    // The receipts' bank transfer asks for the customer, whose own kind and rates then count.
    Sql(R"(INSERT INTO CASABIT (CARI_KOD) VALUES ('C1'); INSERT INTO CASABITEK (CARI_KOD, DOVIZ_CEVRIM) VALUES ('C1', 3);
           INSERT INTO CARIKUR VALUES ('C1', 1, '2025-03-01', '2025-03-20', 30, 31))");
    Session().SetProgramNo(12);
    for (const int module : {nmDekont, nmTavelmor}) {
        currency = 1;
        InNextDialog([module](TBasisKovForm& dialog) {
            Component& customer = *dialog.FindComponent("Cari_Kod");
            EXPECT_EQ(customer.Visible(), module == nmDekont);
            if (module == nmDekont) {
                EnterValue(customer, "C1");
                EnterValue(*dialog.FindComponent("Tarih"), "10.03.2025");
            }
            ClickComponent(*dialog.FindComponent("tamam"));
        });
        DovizKuruSor(currency, rate, true, kMarch10, {}, {}, module);
        EXPECT_EQ(rate, module == nmDekont ? 0.31_d : 0.235_d);
    }

    // A voucher line takes the latest rate up to its day, and the books' own currency at 1.
    Session().DovizliTavelmorVar = u'I';
    Session().Firma_Dov_Tipi = 2;
    currency = 1;
    rate = 0;
    amount = 10;
    InNextDialog([](TBasisKovForm& dialog) { ClickComponent(*dialog.FindComponent("tamam")); });
    EXPECT_TRUE(DovizKurTutarSor(currency, rate, amount, kMarch10.addDays(5), false));
    EXPECT_EQ(rate, 0.235_d);
    // A currency with no rate up to the day takes no amount at a rate of 0, which would be 0 liras: the rate is asked,
    // for a line of either sign.
    Session().Firma_Dov_Tipi = 1;
    for (const Decimal lineAmount : {Decimal(10), Decimal(-10)}) {
        SCOPED_TRACE(lineAmount);
        currency = 2;
        rate = 0;
        amount = lineAmount;
        bool stayed = false;
        InNextDialog([&](TBasisKovForm& dialog) {
            ClickComponent(*dialog.FindComponent("tamam"));
            stayed = dialog.Showing() && messages.Told(Message(387, nmAMenu)) && dialog.Find<Control>("kur")->Focused();
            EnterValue(*dialog.FindComponent("kur"), "36,5");
            ClickComponent(*dialog.FindComponent("tamam"));
        });
        EXPECT_TRUE(DovizKurTutarSor(currency, rate, amount, kMarch10, true));
        EXPECT_TRUE(stayed);
        EXPECT_EQ(std::tuple(currency, rate, amount), std::tuple(2, 36.5_d, lineAmount));
    }
    // A rate given or typed, or no amount, takes the line as it stands, of either sign.
    const qsizetype toldBefore = messages.unclaimed.size();
    for (const auto& [givenRate, lineAmount] : {std::pair(36.5_d, Decimal(-10)), std::pair(0_d, Decimal(0))}) {
        SCOPED_TRACE(lineAmount);
        currency = 2;
        rate = givenRate;
        amount = lineAmount;
        InNextDialog([](TBasisKovForm& dialog) { ClickComponent(*dialog.FindComponent("tamam")); });
        EXPECT_TRUE(DovizKurTutarSor(currency, rate, amount, kMarch10, true));
        EXPECT_EQ(std::tuple(currency, rate, amount), std::tuple(2, givenRate, lineAmount));
    }
    EXPECT_EQ(messages.unclaimed.size(), toldBefore);
    Session().Firma_Dov_Tipi = 2;
    amount = 10;
    currency = 1;
    InNextDialog([](TBasisKovForm& dialog) {
        EnterValue(*dialog.FindComponent("doviz_tipi"), "2");
        ClickComponent(*dialog.FindComponent("tamam"));
    });
    EXPECT_TRUE(DovizKurTutarSor(currency, rate, amount, kMarch10, false));
    EXPECT_EQ(std::tuple(currency, rate, amount), std::tuple(2, Decimal(1), Decimal(10)));
    InNextDialog(cancel);
    EXPECT_FALSE(DovizKurTutarSor(currency, rate, amount, kMarch10, false));
}

TEST(LineRules, TakesOnlyWholeRatesBelowAHundred)
{
    for (const char* text : {"", "0", "100", "18.5", "1a", "-1"})
        EXPECT_FALSE(ParseVatRate(text)) << text;
    EXPECT_EQ(ParseVatRate("08"), 8);
    for (const char* text : {"", "F", "A18", "F00018", "Fatura"})
        EXPECT_FALSE(VatShortcut::Parse(text)) << text;
}

TEST(LineRules, KeepsTheVatOfFiveRates)
{
    VatByRate table;
    for (const int rate : {1, 8, 18, 10, 20, 18, 25})
        table.Add(rate, rate);
    const auto& slots = table.Slots();
    ASSERT_EQ(slots.size(), 5U);
    EXPECT_EQ(slots[2].rate, 18);
    EXPECT_EQ(slots[2].amount, 36);
    EXPECT_TRUE(std::ranges::none_of(slots, [](const auto& slot) { return slot.rate == 25; }));
}

} // namespace
} // namespace tavelmor
