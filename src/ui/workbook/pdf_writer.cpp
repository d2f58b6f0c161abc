#include "ui/workbook/file_writers.h"
#include "ui/workbook/pdf_password.h"
#include "ui/workbook/printout.h"

#include <QBuffer>
#include <QPdfWriter>

namespace tavelmor {

QByteArray PdfBytes(const TRaporBook& book)
{
    QBuffer memory;
    memory.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&memory);
        pdf.setTitle(book.Title);
        pdf.setCreator("Tavelmor");
        Printout(book).Print(pdf);
    }
    return book.PdfPassWord.isEmpty() ? memory.data()
                                      : EncryptedPdf(memory.data(), book.PdfPassWord, PdfRights::ReadOnly);
}

} // namespace tavelmor
