#include "platform/errors.h"
#include "ui/workbook/file_writers.h"
#include "ui/workbook/printout.h"

#include <QBuffer>
#include <QPdfWriter>
#include <QUuid>

#include <qpdf/qpdf-c.h>

namespace tavelmor {
namespace {

/// Opening asks for the password, and allows nothing but assembling the document.
QByteArray Encrypted(const QByteArray& plain, const QString& password)
{
    const std::shared_ptr<_qpdf_data> document(qpdf_init(), [](qpdf_data done) { qpdf_cleanup(&done); });
    const qpdf_data pdf = document.get();
    qpdf_silence_errors(pdf);
    const auto check = [pdf](QPDF_ERROR_CODE code) {
        if (code & QPDF_ERRORS)
            throw EFileError(QString("PDF dosyası şifrelenemedi: ") +
                             qpdf_get_error_full_text(pdf, qpdf_get_error(pdf)));
    };
    check(qpdf_read_memory(pdf, "rapor", plain.constData(), plain.size(), nullptr));
    check(qpdf_init_write_memory(pdf));
    // Nobody is to hold the owner's password, which would lift the restrictions.
    const QByteArray owner = QUuid::createUuid().toByteArray(QUuid::Id128);
    qpdf_set_r6_encryption_parameters2(pdf, password.toUtf8(), owner, /*accessibility*/ true, /*extract*/ false,
                                       /*assemble*/ true, /*annotate*/ false, /*fill forms*/ false, /*modify*/ false,
                                       qpdf_r3p_none, /*encrypt metadata*/ true);
    check(qpdf_write(pdf));
    return {reinterpret_cast<const char*>(qpdf_get_buffer(pdf)), qsizetype(qpdf_get_buffer_length(pdf))};
}

} // namespace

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
    return book.PdfPassWord.isEmpty() ? memory.data() : Encrypted(memory.data(), book.PdfPassWord);
}

} // namespace tavelmor
