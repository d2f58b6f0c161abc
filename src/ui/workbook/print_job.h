#pragma once

#include <QPageLayout>
#include <QString>

#include <functional>

class QPainter;
class QPrintDialog;
class QPrinter;
class QWidget;

namespace tavelmor {

/// A print job on one of the system's printers, chosen in the print dialog, whose choice of printer and paper the
/// session keeps for the next job and for the reports. On a desktop served over the web the job is a PDF file that the
/// host prints on the user's side, and no dialog is shown; without a screen (offscreen) the job is a PDF file of its
/// name in the temporary folder.
class PrintJob {
public:
    /// Draws the job's pages, with a painter whose origin is the paper's corner; raising aborts the job.
    using Painter = std::function<void(QPainter&)>;

    /// `paper` is the paper the pages are drawn for; its margins are left to the drawing.
    PrintJob(QString title, QPageLayout paper);

    /// The print dialog over the window; false when the user cancelled it.
    bool Ask(QWidget* over);
    /// Prints what `paint` draws. Raises when the printer cannot take the job or fails with it; nothing is printed
    /// then, nor when `paint` raises, whose exception passes on.
    void Print(const Painter& paint);

    /// The two halves of `Print`, for a job that is drawn on a window's run thread: `Draw` there, then `Hand` on the
    /// window's thread, which gives the PDF file to the host of a desktop served over the web, where the drawing
    /// worked.
    void Draw(const Painter& paint);
    void Hand();

private:
    void PrintOn(QPrinter& printer, const Painter& paint);

    QString title_;
    QPageLayout paper_;
    /// The PDF file that takes the job instead of a printer.
    QString pdfFile_;
    /// Whether the job was drawn whole, and so may go to the host.
    bool drawn_ = false;
};

/// Answers the print dialog, for scenarios: the PDF file that takes the job, or an empty text for a cancelled dialog.
/// An empty presenter brings the dialog back.
using PrintPresenter = std::function<QString(const QString& title)>;
void SetPrintPresenter(PrintPresenter presenter);

/// Whether the system has a printer installed. A test may answer for the system; an empty answer gives the question
/// back to it.
bool PrinterInstalled();
void SetPrinterInstalledAnswer(std::function<bool()> answer);

/// The printer the user chose last in this session, with its paper, which the print jobs and the reports print on.
QPrinter& SessionPrinter();
/// The session's printer for a new job of this title. The printer and the paper stay as the user chose them; the pages
/// and the copies that a print dialog chose were for that dialog's job alone, and go, so that a job without a dialog
/// of its own prints all of its pages once.
QPrinter& SessionPrinterFor(const QString& title);

/// Names the file that the dialog proposes for printing to a file after the printer's document, with ".pdf", in the
/// folder that the dialog proposes; some platforms proposed the folder alone. A file chosen before stays.
void ProposeFileName(QPrintDialog& dialog);

} // namespace tavelmor
