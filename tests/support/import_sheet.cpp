/*
 * Drives the import wizard from a test by the names of its components, as far as the status of
 * each preview row. PreviewLayout yields a preview whose captions WriteUnderPreviewCaptions copies
 * into a workbook, and WorkImportWizard feeds such a file to a wizard and checks the reasons of
 * refused rows. ExpectOwnWords does the same for notices, and the fixture lets closed windows
 * finish before its company is taken down.
 */
#include "support/import_sheet.h"

#include "platform/errors.h"
#include "platform/widgets/pages.h"
#include "platform/widgets/user_input.h"
#include "support/message_log.h"
#include "ui/excel/import_preview.h"
#include "ui/forms/base_form.h"
#include "ui/workbook/workbook.h"
#include "ui/workbook/workbook_file.h"
#include "ui/workbook/worksheet.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

namespace tavelmor {

void WriteUnderPreviewCaptions(ImportPreview& preview, const QList<SheetRow>& rows, const QString& file)
{
    TRaporBook book;
    Worksheet& sheet = book.Sheet();
    // Counts the columns written, not those shown: with A, B and C in the preview and only A and C
    // in the first row, C lands in column 2 and leaves no gap.
    int column = 0;
    // Starts at 1 because column 0 of the preview holds the status text, which is no input.
    for (int shown = 1; shown < preview.ColumnCount(); ++shown) {
        const QString name = preview.ColumnAt(shown).DataField;
        // An empty list gives an empty first row here, so no column is written at all.
        if (!rows.value(0).contains(name))
            continue;
        sheet.SetTextRC(1, ++column, preview.ColumnAt(shown).Title.Text());
        // Captions take sheet row 1, so rows[0] goes to row 2.
        for (int row = 0; row < rows.size(); ++row) {
            const Variant& value = rows[row][name];
            if (value.IsDate())
                sheet.SetDateRC(row + 2, column, value.AsDate());
            else if (value.IsNumber())
                sheet.SetNumberRC(row + 2, column, value.AsDecimal());
            else
                sheet.SetTextRC(row + 2, column, value.AsString());
        }
    }
    WriteWorkbook(book, file);
}

QList<RowOutcome> PreviewOutcomes(ImportPreview& preview)
{
    QList<RowOutcome> rows;
    // The return list and the preview's records are read by the same index, so both must keep the
    // same order.
    for (int record = 0; record < preview.RecordCount(); ++record)
        rows += {preview.ReturnList()[record]->Status(), preview.ValueAt(0, record).AsString()};
    return rows;
}

TBasisKovForm* OpenedWizard(const TBasisKovForm& window)
{
    TBasisKovForm* wizard = TBasisKovForm::Active();
    // The active window may still be the one the import was started from, or some other form; the
    // preview grid tells the wizard apart.
    return wizard && wizard != &window && wizard->FindComponent("grdPreview") ? wizard : nullptr;
}

ImportPreview& PreviewLayout(TBasisKovForm& wizard)
{
    EXPECT_TRUE(EnterValue(*wizard.FindComponent("rgSelection"), "#1"));
    ClickComponent(*wizard.FindComponent("btnIleri"));
    ClickComponent(*wizard.FindComponent("btnIleri"));
    return dynamic_cast<ImportPreview&>(*wizard.FindComponent("grdPreview"));
}

std::optional<QList<RowOutcome>> WorkImportWizard(TBasisKovForm& window, const QString& path, const QString& what,
                                                  OfferedWindows offered)
{
    std::optional<QList<RowOutcome>> outcome;
    // What a click does may close the wizard.
    const QPointer<TBasisKovForm> wizard = &window;
    auto& pages = dynamic_cast<TPageControl&>(*wizard->FindComponent("pcMain"));
    auto& next = *wizard->FindComponent("btnIleri");
    EXPECT_TRUE(EnterValue(*wizard->FindComponent("txtFileName"), path)) << what.toStdString();
    Guarded([&] { ClickComponent(next); });
    // The first click may lead to the sheet settings or straight on, so the second is made only
    // where the settings page shows.
    if (wizard && pages.ActivePage() == wizard->FindComponent("tsFileSettings"))
        Guarded([&] { ClickComponent(next); });
    if (wizard && pages.ActivePage() == wizard->FindComponent("tsPreview")) {
        auto& preview = dynamic_cast<ImportPreview&>(*wizard->FindComponent("grdPreview"));
        if (dynamic_cast<Control&>(next).Enabled()) {
            // A modal window holds up the click that opened it, so only a timer running inside
            // that window's event loop can close it. Every 20 ms it looks again, which also
            // catches a second window; leaving this block stops it.
            QTimer offers;
            offers.setInterval(20);
            QObject::connect(&offers, &QTimer::timeout, [] {
                if (auto* offeredWindow = dynamic_cast<TBasisKovForm*>(QApplication::activeModalWidget()))
                    offeredWindow->Close();
            });
            if (offered == OfferedWindows::Closed)
                offers.start();
            Guarded([&] { ClickComponent(next); });
        }
        // Taken even when the button was disabled and no import ran, so rows refused in the
        // preview are reported too.
        outcome = PreviewOutcomes(preview);
    }
    if (wizard)
        wizard->Close();
    for (const RowOutcome& row : outcome.value_or(QList<RowOutcome>{})) {
        // A refused row says why, in words of its own.
        if (row.status == dsFail || row.status == dsImportFail) {
            EXPECT_FALSE(row.shown.trimmed().isEmpty()) << what.toStdString();
            EXPECT_FALSE(IsRaw(row.shown)) << row.shown.toStdString() << "\n" << what.toStdString();
        }
    }
    return outcome;
}

void ExpectOwnWords(MessageLog& messages, const QString& what)
{
    for (const Notice& notice : messages.unclaimed) {
        EXPECT_NE(notice.source.number, 0) << Describe(notice).toStdString() << "\n" << what.toStdString();
        EXPECT_FALSE(IsRaw(notice.text)) << Describe(notice).toStdString() << "\n" << what.toStdString();
    }
    // Emptied so that the next call judges only what was told after this one.
    messages.unclaimed.clear();
}

void ImportWizardTest::SetUp()
{
    LedgerTest::SetUp();
    ASSERT_TRUE(folder.isValid());
}

void ImportWizardTest::TearDown()
{
    // Must come before the base class takes the company down, since work left in the queue may
    // still use the books.
    Settle();
    LedgerTest::TearDown();
}

void ImportWizardTest::Settle()
{
    // Queued work runs first, while its windows still exist. Deferred deletes need the explicit
    // call, as processEvents alone does not carry them out.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace tavelmor
