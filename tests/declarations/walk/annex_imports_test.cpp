#include "declarations/framework/grids/declaration_grid.h"
#include "declarations/walk/register_walk.h"
#include "platform/errors.h"
#include "platform/table/table_view.h"
#include "platform/widgets/guarded.h"
#include "platform/widgets/user_input.h"
#include "support/import_sheet.h"
#include "support/message_log.h"
#include "support/untouched_books.h"
#include "ui/excel/import_preview.h"
#include "ui/excel/import_row.h"
#include "ui/workbook/containers.h"

#include <QCoreApplication>
#include <QDate>
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <optional>
#include <random>
#include <set>

// The spreadsheet import of every annex of every declaration version that the register offers, fed workbooks that no
// user should have: bytes that are no workbook, a workbook cut short or without its sheet, cells of the wrong type,
// hostile and oversized texts. The import is worked through its wizard from the grid's own button, as a user works
// it. Whatever the workbook holds, each row is imported or refused with a reason of the program's own words; what the
// window tells is a message of the catalogue; the other grids of the window stay as they were, the grid gains a record
// for each row that the wizard shows as imported and no other, and no stored row changes.
//
// The walk is driven by the versions' tables: a layout that several versions share is walked once.

namespace tavelmor {
namespace {

/// Texts in the place of a cell's own: statements, quotes, markup, numbers beyond any amount, dates that are none.
const QStringList kHostile{
    "'; DROP TABLE TBLBEYANNAME; --",
    "\"çift\" 'tek' `ters` %_\\",
    "<script>alert(1)</script>",
    "99999999999999999999999999",
    "-1e308",
    "NaN",
    "31.02.2025",
    "=A1+1",
    QString(10000, u'x'),
};

void Settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

/// What the program says of a function that this installation lacks, before the function's name.
QString Unavailable()
{
    try {
        RaiseUnavailable(Caption(QString()));
    } catch (...) {
        return ExceptionMessage().trimmed();
    }
}

/// A workbook to feed, and what it is, for a failure's report.
struct Workbook {
    QString path;
    QString what;
};

class AnnexImports : public RegisterWalk {
protected:
    /// The wizard that the grid's spreadsheet button opens; null when it opened none.
    TBasisKovForm* OpenWizard(TFrmBeyannameBase& window, Component& button)
    {
        Guarded([&] { ClickComponent(button); });
        return OpenedWizard(window);
    }

    /// The workbooks for the grid's layout, its columns headed as the wizard's preview heads them.
    QList<Workbook> Workbooks(ImportPreview& preview, const QString& name)
    {
        QStringList fields;
        for (int column = 1; column < preview.ColumnCount(); ++column)
            fields << preview.ColumnAt(column).DataField;
        const auto all = [&](const Variant& value) {
            SheetRow row;
            for (const QString& field : fields)
                row[field] = value;
            return row;
        };
        QList<Workbook> books;
        const auto write = [&](const QList<SheetRow>& rows, const QString& what) {
            const QString path = folder.filePath(QString("%1_%2.xlsx").arg(name).arg(books.size()));
            WriteUnderPreviewCaptions(preview, rows, path);
            books += {path, what};
            return path;
        };
        const QString typed =
            write({all(QString("kırk")), all(QDate(2025, 2, 28)), all(Decimal(-12345) / Decimal(10)), all({})},
                  "a text, a date, a number and nothing in every cell");
        QList<SheetRow> hostile;
        for (const QString& text : kHostile)
            hostile += all(text);
        write(hostile, "hostile and oversized texts in every cell");
        // Another workbook's rows: its columns in the reverse order, so that every cell meets another's values.
        QList<SheetRow> shifted;
        for (qsizetype row = 0; row < 3; ++row) {
            SheetRow values;
            for (qsizetype field = 0; field < fields.size(); ++field)
                values[fields[field]] = field % 2 ? Variant(QString::number(row * 1000 + field)) : Variant(Decimal(1));
            shifted += values;
        }
        write(shifted, "digits and ones in turn");

        QFile file(typed);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        file.close();
        const auto raw = [&](const QByteArray& data, const QString& what) {
            const QString path = folder.filePath(QString("%1_%2.xlsx").arg(name).arg(books.size()));
            QFile out(path);
            EXPECT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(data);
            books += {path, what};
        };
        PackageParts parts = ReadPackage(bytes);
        std::erase_if(parts, [](const auto& part) { return part.first.startsWith("xl/worksheets/"); });
        raw(WritePackage(parts), "a workbook without its sheet");
        raw(bytes.left(bytes.size() / 2), "a workbook cut in half");
        std::mt19937 random(fields.size());
        QByteArray noise(4096, '\0');
        for (char& byte : noise)
            byte = char(random());
        raw(noise, "bytes that are no workbook");
        return books;
    }

    /// The texts of every grid of the window, row by row.
    static QMap<QString, QStringList> Grids(TFrmBeyannameBase& window)
    {
        QMap<QString, QStringList> texts;
        for (const GridRow& row : window.Descriptor()->grids) {
            DeclarationGrid* grid = window.Grid(row.name);
            if (!grid)
                continue;
            TableView& view = grid->View();
            for (int record = 0; record < view.RecordCount(); ++record) {
                QStringList cells;
                for (const ColumnRow& column : row.columns)
                    cells << view.TextAt(column.name, record);
                texts[row.name] << cells.join('|');
            }
        }
        return texts;
    }

    /// Works the wizard that the grid's button opens on the workbook as a user would.
    std::optional<QList<RowOutcome>> Import(TFrmBeyannameBase& window, Component& button, const Workbook& book)
    {
        TBasisKovForm* wizard = OpenWizard(window, button);
        if (!wizard) {
            ADD_FAILURE() << "no wizard";
            return std::nullopt;
        }
        std::optional<QList<RowOutcome>> outcome =
            WorkImportWizard(*wizard, book.path, book.what, OfferedWindows::Left);
        Settle();
        messages.answers.clear();
        messages.questions.clear();
        ExpectOwnWords(messages, book.what);
        return outcome;
    }

    /// Every stored row of the company's tables, as one checksum.
    QString Stored()
    {
        return EveryStoredRow([this](const QString& statements) { return Sql(statements); });
    }

    QTemporaryDir folder;
};

TEST_F(AnnexImports, EveryAnnexTakesAHostileWorkbookRowByRowOrSaysWhyNot)
{
    // The layouts walked: the family, the grid and its columns' headings.
    std::set<QString> walked;
    std::set<QString> unavailable;
    int workbooks = 0;
    int imported = 0;
    int refused = 0;
    for (const Offered& offered : OfferedVersions()) {
        const DeclarationVersion* version = DeclarationVersion::Find(offered.tipi, offered.surum);
        if (!version || !version->WindowMaker())
            continue;
        SCOPED_TRACE(qPrintable(offered.Name()));
        TFrmBeyannameBase* window = OpenFromRegister(Store(offered));
        if (!window) {
            ADD_FAILURE() << "the register opens no window";
            messages.unclaimed.clear();
            continue;
        }
        const QString before = Stored();
        for (const GridRow& row : version->Descriptor().grids) {
            auto* button = dynamic_cast<Control*>(window->FindComponent("bgb" + row.name + ".btnExcel"));
            if (!button || !button->Visible() || !Reveal(*button) || !button->Enabled() || !button->CanFocus())
                continue;
            SCOPED_TRACE(qPrintable(row.name));
            // The wizard with no workbook shows the layout's columns.
            TBasisKovForm* wizard = OpenWizard(*window, *button);
            if (!wizard) {
                // A grid whose import is not built says so.
                EXPECT_FALSE(messages.unclaimed.isEmpty()) << "no wizard, nothing told";
                for (const Notice& notice : messages.unclaimed) {
                    EXPECT_TRUE(notice.text.startsWith(Unavailable())) << qPrintable(Describe(notice));
                    if (unavailable.insert(GetBeyannameTipiText(offered.tipi) + " " + row.name).second)
                        std::printf("%s %s: %s\n", qPrintable(offered.Name()), qPrintable(row.name),
                                    qPrintable(Describe(notice)));
                }
                messages.unclaimed.clear();
                continue;
            }
            ImportPreview& preview = PreviewLayout(*wizard);
            QStringList headings{GetBeyannameTipiText(offered.tipi), row.name};
            for (int column = 1; column < preview.ColumnCount(); ++column)
                headings << preview.ColumnAt(column).Title.Text();
            const bool walkedBefore = !walked.insert(headings.join('|')).second;
            const QList<Workbook> books =
                walkedBefore ? QList<Workbook>{} : Workbooks(preview, QString::number(walked.size()));
            wizard->Close();
            Settle();
            messages.unclaimed.clear();
            for (const Workbook& book : books) {
                SCOPED_TRACE(qPrintable(book.what));
                const QMap<QString, QStringList> grids = Grids(*window);
                const std::optional<QList<RowOutcome>> rows = Import(*window, *button, book);
                ++workbooks;
                int shownImported = 0;
                for (const RowOutcome& outcome : rows.value_or(QList<RowOutcome>{})) {
                    shownImported += outcome.status == dsImportSuccess;
                    refused += outcome.status == dsFail || outcome.status == dsImportFail;
                }
                imported += shownImported;
                QMap<QString, QStringList> after = Grids(*window);
                const QStringList& was = grids[row.name];
                const QStringList& is = after[row.name];
                // The rows that stood stay, and the imported ones follow them; a statement of fixed lines takes the
                // amounts into its lines or below them, its lines' texts staying, and its totals follow what came.
                ASSERT_GE(is.size(), was.size());
                if (row.fixedRows.isEmpty() || is.size() > was.size())
                    EXPECT_EQ(is.size() - was.size(), shownImported) << qPrintable(is.mid(was.size()).join('\n'));
                for (qsizetype record = 0; record < was.size(); ++record) {
                    if (row.fixedRows.isEmpty())
                        EXPECT_EQ(is[record], was[record]);
                    else
                        EXPECT_EQ(is[record].section('|', 0, 0), was[record].section('|', 0, 0));
                }
                after.remove(row.name);
                QMap<QString, QStringList> others = grids;
                others.remove(row.name);
                EXPECT_EQ(after, others);
            }
        }
        EXPECT_EQ(Stored(), before);
        Discard(window);
    }
    std::printf("%d layouts, %d workbooks: %d rows imported, %d refused\n", int(walked.size()), workbooks, imported,
                refused);
    EXPECT_GT(walked.size(), 0u);
    EXPECT_GT(refused, 0);
}

} // namespace
} // namespace tavelmor
