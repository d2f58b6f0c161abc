// Workbooks that the reader accepts but whose cells are wrong for what they are imported into, fed to the spreadsheet
// import through its wizard: it opens the file, matches the columns, previews the rows, and imports them into the
// account card and the voucher window. Each workbook is a sound one with a few seeded changes of its cells, rows and
// sheets. Whatever it holds, the wizard imports each row correctly or refuses it with a reason of its own; it never
// shows a database's or a library's text, and it leaves alone every row that the import does not add.
//
// TAVELMOR_MUTATIONS sets the number of workbooks per import (default 60), TAVELMOR_MUTATION_SEED the first seed.

#include "core/db/sql.h"
#include "ledger/posting/account_codes.h"
#include "platform/errors.h"
#include "platform/formats.h"
#include "platform/widgets/guarded.h"
#include "support/hostile_texts.h"
#include "support/import_sheet.h"
#include "support/ledger_fixture.h"
#include "support/untouched_books.h"
#include "ui/excel/import_preview.h"
#include "ui/excel/sheet_reader.h"
#include "ui/forms/form_registry.h"
#include "ui/workbook/containers.h"
#include "ui/workbook/workbook.h"
#include "ui/workbook/workbook_file.h"
#include "ui/workbook/worksheet.h"

#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>
#include <random>

namespace tavelmor {
namespace {

/// A cell as a spreadsheet program keeps it.
struct Cell {
    enum Kind { Empty, Text, Number, Date, Formula } kind = Empty;
    QString text = {};
    Decimal number = {};
    QDate date = {};

    static Cell Of(const QString& text) { return {Text, text}; }
    static Cell Of(Decimal number) { return {Number, {}, number}; }
    static Cell Of(QDate date) { return {Date, {}, {}, date}; }
};

/// A sheet under its heading row, by the import's column names.
struct Sheet {
    QString name;
    QStringList columns;
    QList<QList<Cell>> rows;
    bool headings = true;
    QList<CellRange> merges = {};
    /// A sheet before this one, which the wizard offers first.
    bool otherSheetFirst = false;
    /// A required text column, whose empty cell the preview refuses.
    int required = 0;
};

/// Texts that a cell may hold in place of its own.
const QStringList kHostile = HostileTexts() + QStringList{"31.02.2025", "00.00.0000", "kırk", "12.5", "=A1+1"};

/// Numbers that a number cell may hold, some far beyond what an amount can be.
const QList<QByteArray> kHugeNumbers{"1e300", "-1e300", "1e-300", "99999999999999999999999999", "-1e20", "4e15"};

/// Seeded changes of a sheet.
class Mutator {
public:
    /// The seed also picks the first change, so that a short run meets them all.
    explicit Mutator(unsigned seed) : random_(seed), first_(int(seed % kChanges)) {}

    int Below(qsizetype bound)
    {
        return bound <= 0 ? 0 : std::uniform_int_distribution<int>(0, int(bound) - 1)(random_);
    }

    /// One to three changes; `huge` is set when a number cell is to become one that no amount holds.
    void Mutate(Sheet& sheet, bool& huge)
    {
        for (int count = 1 + Below(3); count > 0; --count)
            Change(sheet, huge);
    }

private:
    Cell& AnyCell(Sheet& sheet)
    {
        static Cell none;
        if (sheet.rows.isEmpty())
            return none;
        QList<Cell>& row = sheet.rows[Below(sheet.rows.size())];
        return row[Below(row.size())];
    }

    void Change(Sheet& sheet, bool& huge)
    {
        int change = std::exchange(first_, -1);
        change = change >= 0 ? change : Below(kChanges);
        done += QString::number(change);
        switch (change) {
        case 0: // a hostile text in a cell of any column
            AnyCell(sheet) = Cell::Of(kHostile[Below(kHostile.size())]);
            break;
        case 1: { // a number in a text column, a text or a date in a number column
            Cell& cell = AnyCell(sheet);
            cell = cell.kind == Cell::Number ? Cell::Of(QDate(2025, 2, 28)) : Cell::Of(Decimal(Below(3) - 1) * 1234);
            break;
        }
        case 2: // a number that no amount holds
            huge = true;
            break;
        case 3: // a formula, whose value is not kept
            AnyCell(sheet) = {Cell::Formula, Below(2) ? "=1/0" : "=SUM(A1:A3)"};
            break;
        case 4: // no rows at all, or the heading row alone
            sheet.rows.clear();
            sheet.headings = Below(2);
            break;
        case 5: // no heading row
            sheet.headings = false;
            break;
        case 6: // merged cells over a row and the next
            if (!sheet.rows.isEmpty()) {
                const int row = 2 + Below(sheet.rows.size());
                const int column = 1 + Below(sheet.columns.size() - 1);
                sheet.merges += CellRange{row, column, row + 1, column + 1};
            }
            break;
        case 7: // a row without some of its cells, or with cells far to its right
            if (!sheet.rows.isEmpty()) {
                QList<Cell>& row = sheet.rows[Below(sheet.rows.size())];
                if (Below(2))
                    row[Below(row.size())] = {};
                else
                    row.resize(row.size() + 40 + Below(200), Cell::Of(QString("uzak")));
            }
            break;
        case 8: // another sheet comes first, or the sheet has another name
            if (Below(2))
                sheet.otherSheetFirst = true;
            else
                sheet.name = kHostile[Below(6)].left(31);
            break;
        case 9: // a row twice
            if (!sheet.rows.isEmpty())
                sheet.rows.insert(Below(sheet.rows.size()), sheet.rows[Below(sheet.rows.size())]);
            break;
        case 10: // thousands of rows, one of them without a required text, which the preview refuses
            if (!sheet.rows.isEmpty()) {
                const QList<QList<Cell>> sound = sheet.rows;
                while (sheet.rows.size() < kManyRows)
                    sheet.rows += sound;
                sheet.rows[Below(sheet.rows.size())][sheet.required] = {};
            }
            break;
        default: // rows in another order
            std::shuffle(sheet.rows.begin(), sheet.rows.end(), random_);
            break;
        }
    }

public:
    /// The changes made, for a failure's report.
    QStringList done;

private:
    static constexpr int kChanges = 12;
    static constexpr int kManyRows = 3000;
    std::mt19937 random_;
    int first_;
};

/// Writes the sheet as a workbook of its own; `huge` puts such a number in place of the first amount.
void WriteSheet(const Sheet& sheet, const QMap<QString, QString>& captions, const QString& path, bool huge,
                Mutator& mutator)
{
    TRaporBook book;
    if (sheet.otherSheetFirst) {
        book.Sheet().SheetName = "Notlar";
        book.Sheet().SetTextRC(1, 1, "Bu sayfa aktarılmaz");
    }
    Worksheet& target = sheet.otherSheetFirst ? book.AddSheet(sheet.name) : book.Sheet();
    target.SheetName = sheet.name;
    const int first = sheet.headings ? 2 : 1;
    if (sheet.headings) {
        for (int column = 0; column < sheet.columns.size(); ++column)
            target.SetTextRC(1, column + 1, captions.value(sheet.columns[column]));
    }
    for (int row = 0; row < sheet.rows.size(); ++row) {
        for (int column = 0; column < sheet.rows[row].size(); ++column) {
            const Cell& cell = sheet.rows[row][column];
            switch (cell.kind) {
            case Cell::Text: target.SetTextRC(first + row, column + 1, cell.text); break;
            case Cell::Number: target.SetNumberRC(first + row, column + 1, cell.number); break;
            case Cell::Date: target.SetDateRC(first + row, column + 1, cell.date); break;
            case Cell::Formula: target.SetFormulaRC(first + row, column + 1, cell.text); break;
            case Cell::Empty: break;
            }
        }
    }
    for (const CellRange& merge : sheet.merges)
        target.MergeCells(merge);
    WriteWorkbook(book, path);
    if (!huge)
        return;
    // The writer keeps amounts within what they can hold; another program does not.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    PackageParts parts = ReadPackage(file.readAll());
    file.close();
    for (auto& [name, data] : parts) {
        static const QRegularExpression number(R"(<v>-?[0-9][0-9.]*</v>)");
        if (name.startsWith("xl/worksheets/")) {
            const QString text = QString::fromUtf8(data);
            if (const QRegularExpressionMatch found = number.match(text); found.hasMatch()) {
                data = (text.left(found.capturedStart()) + "<v>" +
                        QString::fromLatin1(kHugeNumbers[mutator.Below(kHugeNumbers.size())]) + "</v>" +
                        text.mid(found.capturedEnd()))
                           .toUtf8();
            }
        }
    }
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(WritePackage(parts));
}

class MutatedImport : public ImportWizardTest {
protected:
    void ExpectUntouched(const QString& what) { EXPECT_TRUE(books.RemoveAdded()) << what.toStdString(); }

    QPointer<TBasisKovForm> OpenTarget(const char* form, int program)
    {
        QPointer<TBasisKovForm> window = ProgramRegistration::Find(form)->Run({12, program}, false);
        EXPECT_TRUE(window) << form;
        return window;
    }

    /// The wizard that the window's import button opens.
    TBasisKovForm* OpenWizard(TBasisKovForm& window)
    {
        // As the navigator's import button does.
        Guarded([&] { window.DataImportWizardShow({}); });
        return OpenedWizard(window);
    }

    /// The captions that the wizard gives the import's columns, by their names, as its typed rows show them.
    void ReadCaptions(const char* form, int program)
    {
        QPointer<TBasisKovForm> window = OpenTarget(form, program);
        TBasisKovForm* wizard = window ? OpenWizard(*window) : nullptr;
        if (!wizard) {
            ADD_FAILURE() << "no wizard";
            return;
        }
        ImportPreview& preview = PreviewLayout(*wizard);
        for (int column = 1; column < preview.ColumnCount(); ++column) {
            offered << preview.ColumnAt(column).DataField;
            captions[offered.back()] = preview.ColumnAt(column).Title.Text();
        }
        wizard->Close();
        window->Close();
        Settle();
        messages.unclaimed.clear();
    }

    /// Works the wizard of the program's window on the workbook as a user would, and closes the window. A window
    /// that the import offers on the way is closed as by a user who wants none of it.
    std::optional<QList<RowOutcome>> Import(const char* form, int program, const QString& path, const QString& what)
    {
        QPointer<TBasisKovForm> window = OpenTarget(form, program);
        TBasisKovForm* wizard = window ? OpenWizard(*window) : nullptr;
        if (!wizard) {
            ADD_FAILURE() << "no wizard\n" << what.toStdString();
            return std::nullopt;
        }
        std::optional<QList<RowOutcome>> outcome = WorkImportWizard(*wizard, path, what, OfferedWindows::Closed);
        if (window && window->Showing()) {
            // A voucher that the import left unbalanced is kept as it is.
            messages.AnswerNext(Answer::Yes);
            window->Close();
        }
        Settle();
        messages.answers.clear();
        ExpectOwnWords(messages, what);
        return outcome;
    }

    /// The texts of each data row by column, as the wizard matches the columns of the first sheet of the workbook:
    /// by their headings, and a required one that has none by its position.
    QList<QMap<QString, QString>> AsRead(const QString& path) const
    {
        const QList<SheetValues> sheets = ReadWorkbook(path);
        const QList<QList<Variant>> rows = sheets.value(0).rows;
        const auto plain = [](QString text) { return text.remove("(*)").trimmed().toLower(); };
        QMap<QString, qsizetype> sources;
        for (qsizetype position = 0; position < offered.size(); ++position) {
            const QString& caption = captions.value(offered[position]);
            const QList<Variant> headings = rows.value(0);
            const auto found = std::ranges::find_if(
                headings, [&](const Variant& heading) { return plain(heading.AsString()) == plain(caption); });
            if (found != headings.end())
                sources[offered[position]] = found - headings.begin();
            else if (caption.endsWith("(*)"))
                sources[offered[position]] = position;
        }
        QList<QMap<QString, QString>> read;
        for (const QList<Variant>& row : rows.mid(1)) {
            QMap<QString, QString> texts;
            for (auto [name, source] : sources.asKeyValueRange())
                texts[name] = row.value(source).AsString().trimmed();
            read += texts;
        }
        return read;
    }

    /// The rows of a mutated sheet that the wizard shows as imported, each as it read them by column.
    using ImportedRows = QList<QMap<QString, QString>>;

    /// Imports seeded mutations of the sound sheet into the program's window through its wizard, each from a
    /// workbook of its own named from `stem`. After each, `expectBooks` compares the books with the rows that the
    /// wizard showed imported; every other row stays as it was. Some rows must have been imported, and some refused.
    void ImportMutations(const char* form, int program, const Sheet& sound, const QString& stem,
                         const std::function<void(const ImportedRows&, const QString& what)>& expectBooks)
    {
        const int count = MutationSetting("TAVELMOR_MUTATIONS", 60);
        const int seed = MutationSetting("TAVELMOR_MUTATION_SEED", 1);
        int imported = 0;
        int refused = 0;
        for (int run = 0; run < count && !HasFailure(); ++run) {
            Mutator mutator(seed + run);
            Sheet sheet = sound;
            bool huge = false;
            mutator.Mutate(sheet, huge);
            const QString path = folder.filePath(QString("%1%2.xlsx").arg(stem).arg(run));
            WriteSheet(sheet, captions, path, huge, mutator);
            const QString what = QString("seed %1, changes %2").arg(seed + run).arg(mutator.done.join(' '));
            const std::optional<QList<RowOutcome>> rows = Import(form, program, path, what);

            const QList<QMap<QString, QString>> read = AsRead(path);
            // The preview holds a row for each of the sheet's, neither more nor fewer.
            EXPECT_EQ(rows ? rows->size() : read.size(), read.size()) << what.toStdString();
            ImportedRows shown;
            for (int record = 0; rows && record < rows->size(); ++record) {
                if ((*rows)[record].status == dsImportSuccess)
                    shown << read[record];
            }
            imported += int(shown.size());
            if (rows && std::ranges::any_of(*rows, [](const RowOutcome& row) { return row.status != dsImportSuccess; }))
                ++refused;
            expectBooks(shown, what);
            ExpectUntouched(what);
        }
        EXPECT_GT(imported, 0);
        EXPECT_GT(refused, 0);
    }

    /// The import's columns in the wizard's order, and their captions.
    QStringList offered;
    QMap<QString, QString> captions;
    UntouchedBooks books{[this](const QString& statements) { return Sql(statements); }};
};

TEST_F(MutatedImport, AccountImportAddsEachRowAsTheSheetHoldsItOrSaysWhyNot)
{
    ReadCaptions("TTavHesapForm", 2);
    ASSERT_TRUE(captions.contains("fHesapKodu") && captions.contains("fHesapAdi"))
        << captions.keys().join(' ').toStdString();
    books.Keep();
    const Sheet sound{"Hesaplar",
                      {"fHesapKodu", "fHesapTur", "fHesapAdi", "fDovizTip"},
                      {{Cell::Of("100-01-002"), Cell::Of("M"), Cell::Of("Döviz Kasası"), Cell::Of(Decimal(1))},
                       {Cell::Of("120-01-002"), Cell::Of("M"), Cell::Of("Yurt dışı alıcılar"), Cell::Of(Decimal(0))},
                       {Cell::Of("600-01-002"), Cell::Of("M"), Cell::Of("Yurt dışı satışlar ĞÜŞİÖÇ"), {}}}};
    ImportMutations("TTavHesapForm", 2, sound, "hesaplar", [this](const ImportedRows& imported, const QString& what) {
        // Each new account is a row that the wizard shows as imported, with its name cut to its field.
        QMap<QString, QString> expected;
        for (const QMap<QString, QString>& row : imported) {
            QString code = row.value("fHesapKodu");
            HesapKoduFormatla(code);
            expected[code] = row.value("fHesapAdi").left(50);
        }
        QMap<QString, QString> added;
        const QString stored =
            Sql("SELECT string_agg(HESAP_KODU || '|' || coalesce(HS_ADI, ''), '\n' ORDER BY "
                "HESAP_KODU) FROM TBLMUPLAN WHERE HESAP_KODU NOT IN (SELECT KOD FROM MUTATION_KEEP)");
        for (const QString& row : stored.split('\n', Qt::SkipEmptyParts))
            added[row.section('|', 0, 0)] = row.section('|', 1);
        EXPECT_EQ(added, expected) << what.toStdString();
    });
}

TEST_F(MutatedImport, VoucherImportWritesEachRowAsTheSheetHoldsItOrSaysWhyNot)
{
    ReadCaptions("TTavYevForm", 4);
    ASSERT_TRUE(captions.contains("FTutar")) << captions.keys().join(' ').toStdString();
    books.Keep();
    const QStringList columns{"FAyKod",     "FFisNo", "FFisTip",    "FFisTarih", "FSira",
                              "FHesapKodu", "FBA",    "FAciklama1", "FTutar"};
    const auto line = [](int sira, const QString& account, const QString& side, const QString& text, Decimal amount) {
        return QList<Cell>{
            Cell::Of(Decimal(3)),    Cell::Of(QString("7")), Cell::Of(QString("M")), Cell::Of(QDate(2025, 3, 10)),
            Cell::Of(Decimal(sira)), Cell::Of(account),      Cell::Of(side),         Cell::Of(text),
            Cell::Of(amount)};
    };
    Sheet sound{"Fişler",
                columns,
                {line(1, "770-01-001", "1", "Kırtasiye ğüşİ", Decimal(100)),
                 line(2, "191-01-001", "1", "KDV", Decimal(18)),
                 line(3, "320-01-001", "2", "Satıcıya borç", Decimal(118))}};
    sound.required = int(columns.indexOf("FHesapKodu"));
    ImportMutations("TTavYevForm", 4, sound, "fisler", [this](const ImportedRows& imported, const QString& what) {
        // Each new line is a row that the wizard shows as imported, on its account and side, with its text.
        QStringList expected;
        for (const QMap<QString, QString>& row : imported) {
            const std::optional<Decimal> amount = ParseNumber(row.value("FTutar"));
            expected << row.value("FHesapKodu") + "|" + row.value("FBA") + "|" +
                            (amount ? FormatTrimmed(*amount) : "?") + "|" + row.value("FAciklama1").left(50);
        }
        expected.sort();
        QStringList stored;
        for (const QString& line :
             Sql("SELECT string_agg(HES_KOD || '|' || BA || '|' || TUTAR || '|' || coalesce(ACIKLAMA, ''), '\n') FROM "
                 "TBLTAVFIS WHERE 'F' || AY_KODU || FISNO NOT IN (SELECT KOD FROM MUTATION_KEEP)")
                 .split('\n', Qt::SkipEmptyParts)) {
            QStringList fields = line.split('|');
            fields[2] = FormatTrimmed(Decimal::Parse(fields[2]).value_or(Decimal()));
            stored << fields.join('|');
        }
        stored.sort();
        EXPECT_EQ(stored, expected) << what.toStdString();
    });
}

} // namespace
} // namespace tavelmor
