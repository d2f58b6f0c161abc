/*
 * Takes a print job from the user's choice to a printer or a PDF file. `Ask` settles where it goes
 * and must come first: an empty `pdfFile_` means the session's printer, a path means that file.
 * `Draw` paints there through `PrintOn`, and `Hand` goes by the `drawn_` flag that `Draw` leaves.
 * The printer is shared by the whole session, so each job puts its page layout back.
 */
#include "ui/workbook/print_job.h"

#include "core/lib/desktop.h"
#include "core/lib/environment.h"
#include "core/lib/text_helpers.h"
#include "core/session/host.h"
#include "core/session/session.h"
#include "platform/errors.h"
#include "platform/turkish_text.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScopeGuard>

#include <utility>

namespace tavelmor {
namespace {

namespace msg {
constexpr Message YaziciIsiAlmadi{11238};
}

PrintPresenter& Presenter()
{
    static PrintPresenter presenter;
    return presenter;
}

std::function<bool()>& PrinterInstalledAnswer()
{
    static std::function<bool()> answer;
    return answer;
}

} // namespace

bool PrinterInstalled()
{
    // An empty function counts as false, and the system's own list decides.
    return PrinterInstalledAnswer() ? PrinterInstalledAnswer()() : !QPrinterInfo::availablePrinterNames().isEmpty();
}

void SetPrinterInstalledAnswer(std::function<bool()> answer)
{
    PrinterInstalledAnswer() = std::move(answer);
}

QPrinter& SessionPrinter()
{
    return Session().Owned<QPrinter>();
}

QPrinter& SessionPrinterFor(const QString& title)
{
    QPrinter& printer = SessionPrinter();
    printer.setPrintRange(QPrinter::AllPages);
    printer.setPageRanges({});
    printer.setCopyCount(1);
    printer.setDocName(title);
    return printer;
}

void ProposeFileName(QPrintDialog& dialog)
{
    auto* const file = dialog.findChild<QLineEdit*>("filename");
    // Goes on only where the dialog has such a field and it holds nothing or a folder alone.
    // "/tmp/" with a blank document name becomes "/tmp/print.pdf".
    if (!file || !(file->text().isEmpty() || file->text().endsWith('/')))
        return;
    const QString name = ReplaceInvalidFileNameChars(dialog.printer()->docName().trimmed(), "_");
    file->setText(file->text() + (name.isEmpty() ? QString("print") : name) + ".pdf");
}

void SetPrintPresenter(PrintPresenter presenter)
{
    Presenter() = std::move(presenter);
}

PrintJob::PrintJob(QString title, QPageLayout paper) : title_(std::move(title)), paper_(std::move(paper)) {}

bool PrintJob::Ask(QWidget* over)
{
    // Comes before the presenter, which is therefore not asked on such a desktop. The new GUID
    // keeps the files of jobs with one title apart.
    if (IsDesktopWebStyle()) {
        pdfFile_ = QDir(GetTempDir()).filePath(NewGuidStr() + ".pdf");
        return true;
    }
    Host().HostModalState(true);
    // Ends the modal state on each way out below, a raised exception included.
    const auto done = qScopeGuard([] { Host().HostModalState(false); });
    if (Presenter()) {
        pdfFile_ = Presenter()(title_);
        // An empty path must count as cancelled, since `Draw` would take it for the printer.
        return !pdfFile_.isEmpty();
    }
    // Without a screen nobody could answer the dialog: the job goes to a file of its name.
    if (QGuiApplication::platformName() == "offscreen") {
        pdfFile_ = QDir(GetTempDir()).filePath(TurkishToAscii(ReplaceInvalidFileNameChars(title_, "_")) + ".pdf");
        return true;
    }
    // `pdfFile_` is not set on this way, so an accepted job goes to the session's printer with
    // what the dialog set on it.
    QPrintDialog dialog(&SessionPrinterFor(title_), over);
    ProposeFileName(dialog);
    return dialog.exec() == QDialog::Accepted;
}

void PrintJob::Print(const Painter& paint)
{
    Draw(paint);
    Hand();
}

void PrintJob::Draw(const Painter& paint)
{
    // Cleared first, so that a drawing that raises leaves `Hand` nothing to send.
    drawn_ = false;
    if (pdfFile_.isEmpty()) {
        PrintOn(SessionPrinter(), paint);
    } else {
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(pdfFile_);
        try {
            PrintOn(pdf, paint);
        } catch (...) {
            // A PDF job cannot be aborted halfway: what it wrote goes, so that no part of the job is left.
            QFile::remove(pdfFile_);
            throw;
        }
    }
    drawn_ = true;
}

void PrintJob::Hand()
{
    // The exchange clears the flag, so a second call does not send the same file again.
    if (std::exchange(drawn_, false) && !pdfFile_.isEmpty() && IsDesktopWebStyle())
        SendWebActionData({.WebActionType = webActionPrint, .LocalFileName = pdfFile_});
}

void PrintJob::PrintOn(QPrinter& printer, const Painter& paint)
{
    // The user's paper and margins stay as chosen for the reports; this job draws from the paper's corner.
    const QPageLayout kept = printer.pageLayout();
    const bool keptFullPage = printer.fullPage();
    // Stands before the painter, which is thus destroyed first when `paint` raises; the settings
    // go back after it.
    const auto restore = qScopeGuard([&] {
        printer.setFullPage(keptFullPage);
        printer.setPageLayout(kept);
    });
    printer.setDocName(title_);
    printer.setFullPage(true);
    printer.setPageLayout(paper_);
    const QString name = printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
    QPainter painter;
    if (!painter.begin(&printer))
        throw Exception(msg::YaziciIsiAlmadi.Format(name));
    try {
        paint(painter);
    } catch (...) {
        // Drops the job before the exception passes on, as the painter's end would otherwise
        // finish it with the pages drawn so far.
        printer.abort();
        throw;
    }
    // Some failures show only when the job is finished, so the end of painting is checked as well
    // as its beginning.
    if (!painter.end() || printer.printerState() == QPrinter::Error)
        throw Exception(msg::YaziciIsiAlmadi.Format(name));
}

} // namespace tavelmor
