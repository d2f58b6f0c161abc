/*
 * Writes a report book as a PDF to a device: directly when it has no password, else through two
 * files in a temporary folder, the plain document and its encrypted copy.
 */
#include "platform/errors.h"
#include "ui/workbook/built_file.h"
#include "ui/workbook/file_writers.h"
#include "ui/workbook/pdf_password.h"
#include "ui/workbook/printout.h"

#include <QDir>
#include <QFile>
#include <QPdfWriter>
#include <QTemporaryDir>

namespace tavelmor {
namespace {

void Print(const TRaporBook& book, QIODevice& out)
{
    QPdfWriter pdf(&out);
    pdf.setTitle(book.Title);
    pdf.setCreator("Tavelmor");
    Printout(book).Print(pdf);
}

} // namespace

void WritePdf(const TRaporBook& book, QIODevice& out)
{
    // The pages go to the device as they are printed: a large report's document is not held whole beside it.
    if (book.PdfPassWord.isEmpty())
        return Print(book, out);
    // Declared before `plain`, so the folder and what is in it are removed last, also when
    // something raises.
    const QTemporaryDir folder;
    if (!folder.isValid())
        RaiseTemporaryFileFailure(QDir::tempPath(), folder.errorString());
    QFile plain(folder.filePath("plain.pdf"));
    if (!plain.open(QIODevice::WriteOnly))
        RaiseTemporaryFileFailure(folder.path(), plain.errorString());
    Print(book, plain);
    // Bytes may still be buffered, so a full disk can show only here; a cut-off document must not
    // go on to be encrypted.
    if (!plain.flush() || plain.error() != QFileDevice::NoError)
        RaiseTemporaryFileFailure(folder.path(), plain.errorString());
    plain.close();
    const QString encrypted = folder.filePath("encrypted.pdf");
    EncryptPdfFile(plain.fileName(), encrypted, book.PdfPassWord, PdfRights::ReadOnly);
    HandOn(encrypted, out);
}

} // namespace tavelmor
