// Long spreadsheet imports through the wizard, into the account card and the voucher window: a seeded workbook comes
// out as it always has, row by row and column by column, and closing the wizard stops a run within a second, keeping
// the rows stored before the stop.

#include "core/db/sql.h"
#include "platform/widgets/guarded.h"
#include "platform/widgets/pages.h"
#include "platform/widgets/user_input.h"
#include "support/import_sheet.h"
#include "support/ledger_fixture.h"
#include "ui/excel/import_preview.h"
#include "ui/forms/form_registry.h"
#include "ui/workbook/workbook.h"
#include "ui/workbook/workbook_file.h"
#include "ui/workbook/worksheet.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

#include <random>

namespace tavelmor {
namespace {

/// A sheet's row by the import's column names.

/// The groups of the small chart, under which the accounts are added.
const QStringList kGroups{"100-01", "102-01", "120-01", "153-01", "191-01", "320-01", "391-01", "500-01",
                          "600-01", "621-01", "632-01", "679-01", "689-01", "770-01", "771-01"};

QList<SheetRow> SeededAccounts(int count, unsigned seed)
{
    std::mt19937 random(seed);
    const auto pick = [&](const QStringList& from) { return from[int(random() % from.size())]; };
    const QStringList words{"Kasa", "Şube", "Yurt dışı", "Müşteri", "Ödeme", "Çek", "Gider", "İade", "Özel"};
    QList<SheetRow> rows;
    for (int number = 0; number < count; ++number) {
        rows.append({{"fHesapKodu", QString("%1-%2")
                                        .arg(kGroups[number % kGroups.size()])
                                        .arg(2 + number / kGroups.size(), 3, 10, QChar('0'))},
                     {"fHesapTur", "M"},
                     {"fHesapAdi", QString("%1 %2 %3").arg(pick(words), pick(words)).arg(number + 1)},
                     {"fHesapTipi", pick({"A", "P", "G", "I"})},
                     {"fCalismaTip", pick({"B", "A"})}});
    }
    return rows;
}

/// Balanced vouchers of so many lines each in March and April; the line `zeroAt`, if any, has no amount, which the
/// window refuses when it saves the line.
QList<SheetRow> SeededLines(int vouchers, int lines, unsigned seed, int zeroAt = -1)
{
    std::mt19937 random(seed);
    const QStringList accounts{"770-01-001", "632-01-001", "153-01-001", "191-01-001", "600-01-001", "120-01-001"};
    QList<SheetRow> rows;
    for (int voucher = 0; voucher < vouchers; ++voucher) {
        const QDate date(2025, 3 + voucher % 2, 1 + voucher);
        Decimal open;
        for (int line = 0; line < lines; ++line) {
            const bool last = line == lines - 1;
            const Decimal amount = last ? open : Decimal(int(random() % 100'000)) / 100;
            const bool debit = !last && random() % 2;
            open = debit ? open + amount : open - amount;
            const bool closingDebit = last && amount < Decimal(0);
            rows.append({{"FAyKod", date.month()},
                         {"FFisNo", QString::number(20 + voucher)},
                         {"FFisTip", voucher % 3 ? "M" : "T"},
                         {"FFisTarih", date},
                         {"FSira", line + 1},
                         {"FHesapKodu", last ? "100-01-001" : accounts[int(random() % accounts.size())]},
                         {"FBA", debit || closingDebit ? "1" : "2"},
                         {"FTutar", rows.size() == zeroAt         ? Decimal(0)
                                    : last && amount < Decimal(0) ? -amount
                                                                  : amount},
                         {"FAciklama1", QString("Satır %1 ğüşİöç").arg(line + 1)}});
        }
    }
    return rows;
}

class LongImport : public ImportWizardTest {
protected:
    /// The window of the program and its wizard, on the page of the typed rows, whose columns give the captions.
    bool Open(const char* form, int program)
    {
        window = ProgramRegistration::Find(form)->Run({12, program}, false);
        if (!window)
            return false;
        Guarded([&] { window->DataImportWizardShow({}); });
        wizard = OpenedWizard(*window);
        if (!wizard)
            return false;
        PreviewLayout(*wizard);
        return Pages().ActivePage() == wizard->FindComponent("tsPreview");
    }

    Component& Next() { return *wizard->FindComponent("btnIleri"); }
    TPageControl& Pages() { return dynamic_cast<TPageControl&>(*wizard->FindComponent("pcMain")); }
    ImportPreview& Preview() { return dynamic_cast<ImportPreview&>(*wizard->FindComponent("grdPreview")); }

    /// Writes the rows under the wizard's captions, and has the wizard read them into its preview.
    void Load(const QList<SheetRow>& rows)
    {
        ImportPreview& preview = Preview();
        const QString path = folder.filePath("aktarim.xlsx");
        WriteUnderPreviewCaptions(preview, rows, path);
        // Back to the source, as a user does, dropping the typed row.
        messages.AnswerNext(Answer::Yes);
        ClickComponent(*wizard->FindComponent("tsFileSelection"));
        EnterValue(*wizard->FindComponent("rgSelection"), "#0");
        EnterValue(*wizard->FindComponent("txtFileName"), path);
        ClickComponent(Next());
        ClickComponent(Next());
    }

    /// Each row of the preview: its status and its text.
    QString Outcome()
    {
        QStringList rows;
        for (int record = 0; record < Preview().RecordCount(); ++record)
            rows << QString("%1 %2")
                        .arg(int(Preview().ReturnList()[record]->Status()))
                        .arg(Preview().ValueAt(0, record).AsString());
        return rows.join('\n');
    }

    /// The rows of a table that the import wrote, as text, without the columns that tell when or by whom.
    QString Table(const QString& table, const QString& where, const QString& order)
    {
        return Sql(QString(R"(SELECT string_agg(R, E'\n' ORDER BY K) FROM (
                                SELECT (SELECT string_agg(key || '=' || value, ' ' ORDER BY key) FROM jsonb_each_text(to_jsonb(T))
                                        WHERE key !~ '(tarih|kul|zaman|inckey|^id$)') AS R, %3 AS K
                                FROM %1 T WHERE %2) S)")
                       .arg(table, where, order));
    }

    void CloseAll()
    {
        if (wizard)
            wizard->Close();
        if (window && window->Showing()) {
            // A voucher left open by a stop is kept as it is.
            messages.AnswerNext(Answer::Yes);
            window->Close();
        }
        Settle();
        messages.answers.clear();
        // As the voucher that a stop or a refused line leaves unbalanced says when its window closes.
        messages.unclaimed.clear();
    }

    QPointer<TBasisKovForm> window;
    QPointer<TBasisKovForm> wizard;
};

QString Expected(const QString& name)
{
    QFile file("tests/ui/excel/" + name);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
}

TEST_F(LongImport, ASeededWorkbookComesOutAsItAlwaysHas)
{
    ASSERT_TRUE(Open("TTavHesapForm", 2));
    Load(SeededAccounts(300, 7));
    ClickComponent(Next());
    const QString accounts =
        Outcome() + "\n" + Table("TBLMUPLAN", "HESAP_KODU ~ '-0[0-9][0-9]$' AND HESAP_KODU !~ '-001$'", "HESAP_KODU");
    CloseAll();

    ASSERT_TRUE(Open("TTavYevForm", 4));
    // The third voucher stops at its 91st line, which has no amount.
    Load(SeededLines(3, 120, 11, 330));
    ClickComponent(Next());
    const QString vouchers =
        Outcome() + "\n" + Table("TBLTAVMAS", "TRUE", "AY_KODU || MAS_FISNO") + "\n" +
        Table("TBLTAVFIS", "TRUE", "AY_KODU || FISNO || LPAD(CAST(SIRA AS text), 5, '0')") + "\n" +
        Table("TBLTAVFISEK", "TRUE", "TAVAY_KODU || TAVFISNO || LPAD(CAST(TAVSIRA AS text), 5, '0')");
    CloseAll();

    EXPECT_EQ(accounts + "\n" + vouchers, Expected("seeded_import.txt"));
}

TEST_F(LongImport, AVouchersPreviewReadsWhatItChecksOnceForTheWholeSheet)
{
    ASSERT_TRUE(Open("TTavYevForm", 4));
    const qint64 before = StatementCount();
    Load(SeededLines(2, 300, 13));
    // Reading the file and building the preview take a few statements; checking each row by itself took three more.
    EXPECT_LT(StatementCount() - before, 40);
    EXPECT_FALSE(Preview().AnyError());
    CloseAll();
}

TEST_F(LongImport, ARowTakesTheStatementsOfItsOwnSaveAndNoMore)
{
    // What a row only shows is read once for the import, the lock of the record once the import has ended, and a
    // new record is not asked whether its table is empty. The first rows of a group or a voucher read more, and the
    // first import what the program keeps once read, so the count is that of the rows by which a third sheet is
    // longer than a second. A line added to a saved voucher takes the month's voucher numbers, as a new voucher does.
    // A voucher line asks twice whether its month's e-ledger is produced, before it holds the numbers and once it holds
    // them, and each time reads the company's e-ledger control as it stands, which another station may switch on.
    constexpr int kRows = 40;
    const struct {
        const char* form;
        int program;
        std::function<QList<SheetRow>(int run)> rows;
        const char* forget;
        int statementsPerRow;
    } imports[]{{"TTavHesapForm", 2, [](int run) { return SeededAccounts(kRows * std::max(run, 1), 7); },
                 "DELETE FROM TBLMUPLAN WHERE HS_ADI ~ ' [0-9]+$'", 8},
                {"TTavYevForm", 4,
                 [](int run) {
                     QList<SheetRow> rows = SeededLines(1, kRows * std::max(run, 1), 5);
                     for (SheetRow& row : rows)
                         row["FFisNo"] = QString::number(30 + run);
                     return rows;
                 },
                 "DELETE FROM TBLTAVMAS", 15}};
    for (const auto& import : imports) {
        qint64 statements[3]{};
        for (int run = 0; run < 3; ++run) {
            ASSERT_TRUE(Open(import.form, import.program)) << import.form;
            const QList<SheetRow> rows = import.rows(run);
            Load(rows);
            const qint64 before = StatementCount();
            ClickComponent(Next());
            statements[run] = StatementCount() - before;
            for (const auto& row : Preview().ReturnList())
                ASSERT_EQ(row->Status(), dsImportSuccess) << import.form << ": " << row->StatusMessage.toStdString();
            CloseAll();
            Sql(import.forget);
        }
        EXPECT_EQ(statements[2] - statements[1], qint64(kRows) * import.statementsPerRow) << import.form;
    }
}

TEST_F(LongImport, AVoucherOfManyLinesHasTheServerCountTheLinesAnew)
{
    // Until the server counts them, it takes a voucher of a month it has not seen for one of a line or two, and reads
    // the lines of one of thousands with their document rows once for each line.
    ASSERT_TRUE(Open("TTavYevForm", 4));
    Load(SeededLines(1, 1000, 17));
    ClickComponent(Next());
    for (const auto& row : Preview().ReturnList())
        ASSERT_EQ(row->Status(), dsImportSuccess) << row->StatusMessage.toStdString();
    EXPECT_EQ(Sql("SELECT (SELECT COUNT(*) FROM TBLTAVFIS) || '|' || (SELECT COUNT(*) FROM TBLTAVFISEK)"), "1000|1000");
    EXPECT_EQ(Sql("SELECT string_agg(CAST(reltuples AS text), '|' ORDER BY relname) FROM pg_class "
                  "WHERE relname IN ('tbltavfis', 'tbltavfisek') AND relnamespace = current_schema()::regnamespace"),
              "1000|1000");
    CloseAll();

    // A few lines are left for the server to count when it next looks.
    Sql("DELETE FROM TBLTAVMAS");
    Sql("ANALYZE TBLTAVFIS, TBLTAVFISEK");
    ASSERT_TRUE(Open("TTavYevForm", 4));
    Load(SeededLines(1, 20, 19));
    ClickComponent(Next());
    EXPECT_EQ(Sql("SELECT string_agg(CAST(reltuples AS text), '|' ORDER BY relname) FROM pg_class "
                  "WHERE relname IN ('tbltavfis', 'tbltavfisek') AND relnamespace = current_schema()::regnamespace"),
              "0|0");
    CloseAll();
}

TEST_F(LongImport, ClosingTheWizardStopsARunWithinASecondKeepingTheRowsStoredBefore)
{
    const struct {
        const char* form;
        int program;
        QList<SheetRow> rows;
        QString stored;
    } imports[]{{"TTavHesapForm", 2, SeededAccounts(3000, 3),
                 "SELECT string_agg(HESAP_KODU, ' ' ORDER BY HESAP_KODU) FROM TBLMUPLAN WHERE HS_ADI ~ ' [0-9]+$'"},
                {"TTavYevForm", 4, SeededLines(1, 3000, 5),
                 "SELECT string_agg(CAST(SIRA AS text) || ':' || HES_KOD, ' ' ORDER BY SIRA) FROM TBLTAVFIS"}};
    for (const auto& import : imports) {
        ASSERT_TRUE(Open(import.form, import.program)) << import.form;
        Load(import.rows);
        ASSERT_EQ(Preview().RecordCount(), import.rows.size());
        QElapsedTimer run, sinceClose;
        QTimer closer;
        closer.setInterval(5);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (run.elapsed() > 300 && !sinceClose.isValid() && wizard) {
                sinceClose.start();
                wizard->Close();
            }
        });
        run.start();
        closer.start();
        ClickComponent(Next());
        closer.stop();
        ASSERT_TRUE(sinceClose.isValid()) << import.form << ": the run let no event through";
        EXPECT_LT(sinceClose.elapsed(), 1000) << import.form;
        ASSERT_TRUE(wizard);
        QList<TImportDataStatus> statuses;
        for (const auto& row : Preview().ReturnList())
            statuses << row->Status();
        Settle();
        EXPECT_FALSE(wizard) << import.form << ": the wizard closes once the run has stopped";

        // The rows stored are the first ones of the sheet, as the wizard showed them; the rest wait.
        const qsizetype imported =
            std::ranges::find_if(statuses, [](auto status) { return status != dsImportSuccess; }) - statuses.begin();
        EXPECT_GT(imported, 0) << import.form;
        EXPECT_LT(imported, statuses.size()) << import.form;
        EXPECT_EQ(statuses.mid(imported), QList<TImportDataStatus>(statuses.size() - imported, dsInitial))
            << import.form;
        QStringList expected;
        for (const SheetRow& cells : import.rows.mid(0, imported)) {
            expected << (import.program == 2 ? cells["fHesapKodu"].AsString()
                                             : cells["FSira"].AsString() + ":" + cells["FHesapKodu"].AsString());
        }
        if (import.program == 2)
            expected.sort();
        EXPECT_EQ(Sql(import.stored), expected.join(' ')) << import.form;
        CloseAll();
    }
}

} // namespace
} // namespace tavelmor
