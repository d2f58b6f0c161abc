// A clerk keeps March's bank lines in a workbook of her own and reads them into the voucher window: her headings in
// her order, dates and amounts as she types them, rows that the window refuses and why, the sheet mended and read
// again, a voucher that does not balance, and more lines read onto a voucher that is already saved. Every figure is
// worked out by hand from the sheet.

#include "core/db/sql.h"
#include "core/lib/accounting_settings.h"
#include "platform/widgets/guarded.h"
#include "platform/widgets/pages.h"
#include "platform/widgets/user_input.h"
#include "support/import_sheet.h"
#include "support/message_log.h"
#include "support/window_picture.h"
#include "ui/excel/import_preview.h"
#include "ui/forms/form_registry.h"
#include "ui/workbook/workbook.h"
#include "ui/workbook/workbook_file.h"
#include "ui/workbook/worksheet.h"

#include <QPointer>

namespace tavelmor {
namespace {

/// Her headings: the wizard's captions without their marks, in an order of her own, with the currency at the end.
const QStringList kHeadings{"Tarih",      "Fiş No",    "Ay Kodu", "Fiş Tip",    "Sıra",        "Hesap Kodu",
                            "Açıklama 1", "B/A (1/2)", "Tutar",   "Döviz Tipi", "Döviz Tutarı"};

using SheetLines = QList<QList<Variant>>;

/// The month as she first types it. Dates as text, as cells and in three forms; amounts as numbers and as text with
/// the point grouping thousands; a blank row between two vouchers; a line in dollars at 34,5676.
SheetLines FirstSheet()
{
    return {
        {"03.03.2025", 1, 3, "M", 1, "770-01-001", "Mart kirası", 1, "12.500,00"},
        {QDate(2025, 3, 3), 1, 3, "M", 2, "102-01-001", "Kira ödemesi O'Neil %1", 2, 12500},
        {},
        {"14.03.2025", 2, 3, "M", 1, "102-01-001", "Tahsilat Özdemir Ltd.", "1", "3.456,78"},
        {"14.03.2025", 2, 3, "M", 2, "120-01-001", "Tahsilat Özdemir Ltd.", "2", "3456,78"},
        {"20.3.2025", 3, 3, "M", 1, "102-01-002", "Dolar hesabına virman", "1", "3.456,76", 1, 100},
        {"2025-03-20", 3, 3, "M", 2, "102-01-001", "Dolar hesabına virman", "2", 3456.76},
        {"28/03/2025", 4, 3, "M", 1, "780-01-001", "Kredi faizi", "1", 125.5},
        {"28.03.2025", 4, 3, "M", 2, "102-01-001", "Kredi faizi", "", 125.5},
        {"28.03.2025", 4, 3, "M", 3, "102-01-001", "Kredi faizi", "B", 125.5},
        {"28.03.2025", 4, 3, "M", 4, "102-01-001", "Kredi faizi", "2", "125.50"},
    };
}

/// The same month as she mends it: the blank row stays, the interest goes to 770-01-001, the bank's side is credit
/// and the two lines that repeated it are gone.
SheetLines MendedSheet()
{
    SheetLines lines = FirstSheet();
    lines[7][5] = "770-01-001";
    lines[8][7] = "2";
    lines.remove(9, 2);
    return lines;
}

class BankMonthImport : public ImportWizardTest {
protected:
    void SetUp() override
    {
        ImportWizardTest::SetUp();
        Sql(R"(INSERT INTO kovrel.KUR VALUES (1, 'ABD Doları', 1);
               INSERT INTO DOVIZ (SIRA, TARIH, DOV_ALIS, DOV_SATIS) VALUES (1, '2025-03-20', 34.5676, 34.6302);
               INSERT INTO TBLMUPLAN (HESAP_KODU, AGM, HS_BLKZ, CALIS_TIP, HS_GRKOD, HS_ADI, DOVIZ_TIPI)
                 VALUES ('102-01-002', 'M', 'A', 'B', '10', 'Dolar Hesabı', 1))");
    }

    void TearDown() override
    {
        // A test that stopped half way leaves no wizard open for the next: one shows at a time.
        CloseAll();
        messages.answers.clear();
        ImportWizardTest::TearDown();
    }

    /// The voucher window and its wizard, on the page of typed rows.
    void Open()
    {
        window = ProgramRegistration::Find("TTavYevForm")->Run({12, 4}, false);
        ASSERT_TRUE(window);
        Guarded([&] { window->DataImportWizardShow({}); });
        wizard = OpenedWizard(*window);
        ASSERT_TRUE(wizard);
        PreviewLayout(*wizard);
    }

    /// Her sheet, under her headings; a null cell is left blank.
    QString WriteSheet(const QString& name, const SheetLines& lines)
    {
        TRaporBook book;
        Worksheet& sheet = book.Sheet();
        for (int column = 0; column < kHeadings.size(); ++column)
            sheet.SetTextRC(1, column + 1, kHeadings[column]);
        for (int row = 0; row < lines.size(); ++row) {
            for (int column = 0; column < lines[row].size(); ++column) {
                const Variant& value = lines[row][column];
                if (value.IsDate())
                    sheet.SetDateRC(row + 2, column + 1, value.AsDate());
                else if (value.IsNumber())
                    sheet.SetNumberRC(row + 2, column + 1, value.AsDecimal());
                else if (!value.IsNull())
                    sheet.SetTextRC(row + 2, column + 1, value.AsString());
            }
        }
        const QString path = folder.filePath(name);
        WriteWorkbook(book, path);
        return path;
    }

    /// Back to the source, as she does, and through the columns to the preview of the workbook.
    void Load(const QString& path)
    {
        messages.AnswerNext(Answer::Yes);
        ClickComponent(*wizard->FindComponent("tsFileSelection"));
        messages.answers.clear();
        EnterValue(*wizard->FindComponent("rgSelection"), "#0");
        EnterValue(*wizard->FindComponent("txtFileName"), path);
        ClickComponent(Next());
        ClickComponent(Next());
    }

    Component& Next() { return *wizard->FindComponent("btnIleri"); }
    ImportPreview& Preview() { return dynamic_cast<ImportPreview&>(*wizard->FindComponent("grdPreview")); }

    /// Each row of the preview: its status's number, what it says, and its number, account, side and amount as shown.
    QString Outcome()
    {
        QStringList rows;
        for (int record = 0; record < Preview().RecordCount(); ++record) {
            QStringList cells{QString::number(int(Preview().ReturnList()[record]->Status())),
                              Preview().TextAt(0, record)};
            for (const char* field : {"FFisNo", "FHesapKodu", "FBA", "FTutar"})
                cells << Preview().TextAt(ColumnRef(field), record);
            rows << cells.join('|');
        }
        return rows.join("\n");
    }

    QString Lines(const QString& where = "TRUE")
    {
        return Sql(QString(R"(SELECT string_agg(CONCAT_WS('|', RIGHT(FISNO, 1), m.FISTIP, SIRA, HES_KOD, BA,
                                                    trim_scale(TUTAR), DOVIZTIP, trim_scale(DOVIZTUT), ACIKLAMA,
                                                    TO_CHAR(f.TARIH, 'DD.MM')), E'\n' ORDER BY FISNO, SIRA)
                              FROM TAVFIS f JOIN TAVMAS m ON (m.YIL_KODU, m.AY_KODU, MAS_FISNO) =
                                                             (f.YIL_KODU, f.AY_KODU, FISNO) WHERE %1)")
                       .arg(where));
    }

    /// The amount totals that the window shows: debit, credit, balance and its side.
    QString Totals()
    {
        QStringList shown;
        for (const char* name : {"BorcToplami", "AlacakToplami", "Bakiye", "bakiye2btn"})
            shown << window->FindComponent(name)->Text();
        return shown.join('|');
    }

    void Picture(QWidget& shown, const QString& name)
    {
        if (const QString pictures = qEnvironmentVariable("TAVELMOR_TEST_PICTURES"); !pictures.isEmpty())
            WindowPicture(shown).save(pictures + "/" + name);
    }

    /// The wizard closed, and the window after it, which may have its say about the voucher it shows.
    void CloseAll()
    {
        if (wizard)
            wizard->Close();
        if (window)
            window->Close();
        Settle();
    }

    QPointer<TBasisKovForm> window;
    QPointer<TBasisKovForm> wizard;
};

TEST_F(BankMonthImport, HerMonthIsRefusedRowByRowInWordsThenBookedAsShesMendedIt)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    Load(WriteSheet("mart.xlsx", FirstSheet()));

    // Her headings find their columns whatever their order; those she left out stay unpaired.
    auto& assign = *wizard->Find<TableView>("grdAssign");
    QStringList paired;
    for (int record = 0; record < assign.RecordCount(); ++record) {
        if (const QString heading = assign.ValueAt(1, record).AsString(); !heading.isEmpty())
            paired << assign.ValueAt(0, record).AsString() + "=" + heading;
    }
    EXPECT_EQ(paired.join("; "), "Ay Kodu(*)=Ay Kodu; Fiş No(*)=Fiş No; Fiş Tip (M/T/E/A/K)(*)=Fiş Tip; "
                                 "Tarih(*)=Tarih; Sıra(*)=Sıra; Hesap Kodu(*)=Hesap Kodu; B/A (1/2)(*)=B/A (1/2); "
                                 "Açıklama 1=Açıklama 1; Tutar(*)=Tutar; Döviz Tipi=Döviz Tipi; "
                                 "Döviz Tutarı=Döviz Tutarı");

    // The blank row is no line. An account that is not a detail account of the chart, a line without a side, a side
    // of another letter and an amount with a point for its decimals are each refused at their own row, and hold the
    // whole sheet back.
    const QString ready = "0|Aktarıma Hazır|";
    const QString noAccount = "1|Hesap kodu, hesap planında muavin hesap olarak bulunamadı.|";
    EXPECT_EQ(Outcome().toStdString(),
              (QStringList{ready + "1|770-01-001|1|12.500,00", ready + "1|102-01-001|2|12.500,00",
                           ready + "2|102-01-001|1|3.456,78", ready + "2|120-01-001|2|3.456,78",
                           ready + "3|102-01-002|1|3.456,76", ready + "3|102-01-001|2|3.456,76",
                           noAccount + "4|780-01-001|1|125,50", "1|B/A (1/2)(*): boş geçilemez.|4|102-01-001||125,50",
                           "1|Borç/alacak değeri geçersiz. [1-2]|4|102-01-001|B|125,50",
                           "1|Hatalı ya da eksik hücre var|4|102-01-001|2|125.50"}
                   .join("\n"))
                  .toStdString());
    EXPECT_FALSE(dynamic_cast<Control&>(Next()).Enabled());
    Picture(*wizard, "bank_month_refused.png");
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TBLTAVMAS"), "0");

    Load(WriteSheet("mart_duzeltilmis.xlsx", MendedSheet()));
    ASSERT_TRUE(dynamic_cast<Control&>(Next()).Enabled()) << Outcome().toStdString();
    ClickComponent(Next());
    for (const auto& row : Preview().ReturnList())
        EXPECT_EQ(row->Status(), dsImportSuccess) << row->ListIndex << ": " << row->StatusMessage.toStdString();
    Picture(*wizard, "bank_month_imported.png");

    // Four journal vouchers, numbered as the sheet numbers them, each line on its account and side, in lira as the
    // sheet gives it and the dollars beside it, dated as its row.
    EXPECT_EQ(Lines().toStdString(), "1|M|1|770-01-001|1|12500|0|0|Mart kirası|03.03\n"
                                     "1|M|2|102-01-001|2|12500|0|0|Kira ödemesi O'Neil %1|03.03\n"
                                     "2|M|1|102-01-001|1|3456.78|0|0|Tahsilat Özdemir Ltd.|14.03\n"
                                     "2|M|2|120-01-001|2|3456.78|0|0|Tahsilat Özdemir Ltd.|14.03\n"
                                     "3|M|1|102-01-002|1|3456.76|1|100|Dolar hesabına virman|20.03\n"
                                     "3|M|2|102-01-001|2|3456.76|0|0|Dolar hesabına virman|20.03\n"
                                     "4|M|1|770-01-001|1|125.5|0|0|Kredi faizi|28.03\n"
                                     "4|M|2|102-01-001|2|125.5|0|0|Kredi faizi|28.03");
    // The window shows the last of them, which balances, and lets her go without a word.
    EXPECT_EQ(window->FindComponent("MAS_FISNO")->Text(), "000000000000004");
    EXPECT_EQ(Totals(), "125,50|125,50|0|Bakiye");
    Picture(*window, "bank_month_voucher.png");
    CloseAll();
    EXPECT_FALSE(window);
}

TEST_F(BankMonthImport, AVoucherThatDoesNotBalanceKeepsTheImportInItWhereVouchersMustBalance)
{
    // The collection is booked 100 short, and the transfer 0,02 short, within the rounding's limit of 0,05.
    SheetLines lines = MendedSheet();
    lines[4][8] = "3356,78";
    lines[6][8] = 3456.74;

    ASSERT_NO_FATAL_FAILURE(Open());
    Load(WriteSheet("mart.xlsx", lines));
    ClickComponent(Next());
    // Leaving the collection, the window tells her of its difference, which is beyond the rounding's limit, and that
    // it must be closed first: the import stops at the transfer's first row.
    EXPECT_TRUE(messages.Told(Message(1884)));
    EXPECT_TRUE(messages.Told(Message(946)));
    QList<TImportDataStatus> statuses;
    for (const auto& row : Preview().ReturnList())
        statuses << row->Status();
    EXPECT_EQ(statuses, (QList<TImportDataStatus>{dsImportSuccess, dsImportSuccess, dsImportSuccess, dsImportSuccess,
                                                  dsImportFail, dsInitial, dsInitial, dsInitial}));
    EXPECT_EQ(Preview().TextAt(0, 4), "Fiş genel bilgilerinde hata! Controlname = MAS_FISNO");
    EXPECT_EQ(Sql("SELECT string_agg(RIGHT(FISNO, 1) || ':' || COUNT, ' ' ORDER BY FISNO) FROM "
                  "(SELECT FISNO, COUNT(*) FROM TAVFIS GROUP BY FISNO) lines"),
              "1:2 2:2");
    // She is left in the collection, to close its difference.
    EXPECT_EQ(window->FindComponent("MAS_FISNO")->Text(), "000000000000002");
    EXPECT_EQ(Totals(), "3.456,78|3.356,78|100,00|Borç Bakiye");
    Picture(*window, "bank_month_unbalanced.png");

    // Once the collection's credit is mended she reads the rest of the sheet: the transfer's 0,02 is booked as the
    // rounding's line on the day of the transfer as the window leaves it.
    Sql("UPDATE TBLTAVFIS SET TUTAR = 3456.78 WHERE FISNO LIKE '%2' AND SIRA = 2");
    ClickComponent(Next());
    EXPECT_TRUE(messages.Told(Message(1884)));
    for (const auto& row : Preview().ReturnList())
        EXPECT_EQ(row->Status(), dsImportSuccess) << row->ListIndex << ": " << row->StatusMessage.toStdString();
    EXPECT_EQ(Lines("FISNO LIKE '%3'").toStdString(),
              "3|M|1|102-01-002|1|3456.76|1|100|Dolar hesabına virman|20.03\n"
              "3|M|2|102-01-001|2|3456.74|0|0|Dolar hesabına virman|20.03\n"
              "3|M|3|679-01-001|2|0.02|0|0|Diğer Olağandışı Gelir ve Kârlar|20.03");
    EXPECT_EQ(Totals(), "125,50|125,50|0|Bakiye");
    CloseAll();
}

TEST_F(BankMonthImport, AVoucherThatDoesNotBalanceIsLeftAsItIsWhereADifferenceMayStay)
{
    // The session keeps the settings it read as it logged in, as the parameters window has it read them again.
    Sql("UPDATE TBLTAVAPRM SET FARKFIS = 'H'");
    ReloadTavSettings();
    SheetLines lines = MendedSheet();
    lines[4][8] = "3356,78";

    ASSERT_NO_FATAL_FAILURE(Open());
    Load(WriteSheet("mart.xlsx", lines));
    ClickComponent(Next());
    for (const auto& row : Preview().ReturnList())
        EXPECT_EQ(row->Status(), dsImportSuccess) << row->ListIndex << ": " << row->StatusMessage.toStdString();
    EXPECT_EQ(Sql("SELECT string_agg(CAST(trim_scale(SUM) AS text), ' ' ORDER BY FISNO) FROM (SELECT FISNO, "
                  "SUM(CASE BA WHEN '1' THEN TUTAR ELSE -TUTAR END) FROM TAVFIS GROUP BY FISNO) sums"),
              "0 100 0 0");
    CloseAll();
}

TEST_F(BankMonthImport, MoreLinesReadOntoASavedVoucherFollowItsLastLine)
{
    // The rent is booked, and the window closed.
    ASSERT_NO_FATAL_FAILURE(Open());
    Load(WriteSheet("kira.xlsx", MendedSheet().mid(0, 2)));
    ClickComponent(Next());
    CloseAll();
    ASSERT_EQ(Sql("SELECT COUNT(*) FROM TAVFIS"), "2");

    // A line that numbers itself below the voucher's last line is refused; those that follow it are added after it,
    // numbered on from it whatever numbers the sheet gives them, and the voucher balances again. The last row's
    // number and description are written to change a statement.
    const SheetLines more{
        {"31.03.2025", 1, 3, "M", 1, "770-01-001", "Aidat", 1, 400},
        {"31.03.2025", 1, 3, "M", 2, "770-01-001", "Aidat", 1, 400},
        {"31.03.2025", 1, 3, "M", 7, "102-01-001", "Aidat ödemesi", 2, "400,00"},
        {"31.03.2025", "1' OR '1'='1", 3, "M", 1, "102-01-001", "'); DELETE FROM TBLTAVFIS; --", 2, 1},
    };
    ASSERT_NO_FATAL_FAILURE(Open());
    Load(WriteSheet("aidat.xlsx", more));
    EXPECT_EQ(Preview().TextAt(0, 0), "Sıra numarası, fişte kayıtlı son satırın numarasından küçük olamaz.");
    EXPECT_FALSE(dynamic_cast<Control&>(Next()).Enabled());
    ClickComponent(*wizard->Find<TableView>("grdPreview"));
    Preview().SetCurrentRecord(0);
    ClickComponent(*wizard->FindComponent("btnDelRow"));
    ClickComponent(Next());
    // A number that is no number is refused as the voucher's header, and reaches no statement.
    EXPECT_EQ(Preview().TextAt(0, 2), "Fiş genel bilgilerinde hata! Controlname = MAS_FISNO");
    EXPECT_EQ(Lines().toStdString(), "1|M|1|770-01-001|1|12500|0|0|Mart kirası|03.03\n"
                                     "1|M|2|102-01-001|2|12500|0|0|Kira ödemesi O'Neil %1|03.03\n"
                                     "1|M|3|770-01-001|1|400|0|0|Aidat|31.03\n"
                                     "1|M|4|102-01-001|2|400|0|0|Aidat ödemesi|31.03");
    EXPECT_EQ(Totals(), "12.900,00|12.900,00|0|Bakiye");
    CloseAll();

    // Opened again, the voucher shows its four lines and its totals.
    window = ProgramRegistration::Find("TTavYevForm")->Run({12, 4}, false);
    ASSERT_TRUE(window);
    ASSERT_TRUE(EnterValue(*window->FindComponent("MAS_FISNO"), "1"));
    ClickComponent(*window->FindComponent("YevSheet2"));
    EXPECT_EQ(Totals(), "12.900,00|12.900,00|0|Bakiye");
    Picture(*window, "bank_month_reopened.png");
    CloseAll();
}

} // namespace
} // namespace tavelmor
