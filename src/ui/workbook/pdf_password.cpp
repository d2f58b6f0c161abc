#include "ui/workbook/pdf_password.h"

#include "platform/errors.h"
#include "platform/turkish_text.h"

#include <QFile>
#include <QScopeGuard>
#include <QUuid>

#include <qpdf/qpdf-c.h> // The library's C++ headers do not compile as C++20.

namespace tavelmor {

namespace msg {
constexpr Message PdfSifrelenemedi{14927};
} // namespace msg

namespace {

/// Reads the document with `read` and writes it under AES-256 where `write` sets it to, then hands the result to
/// `written`; raises for what is no open PDF.
template <class Read, class Write, class Written>
void Encrypt(const Read& read, const Write& write, const Written& written, const QString& password, PdfRights rights)
{
    qpdf_data pdf = qpdf_init();
    const auto cleanUp = qScopeGuard([&pdf] { qpdf_cleanup(&pdf); });
    const auto check = [pdf](QPDF_ERROR_CODE result) {
        if (result & QPDF_ERRORS)
            throw EFileError(msg::PdfSifrelenemedi.Format(QString(qpdf_get_error_full_text(pdf, qpdf_get_error(pdf)))));
    };
    qpdf_set_suppress_warnings(pdf, true);
    check(read(pdf));
    check(write(pdf));
    // Nobody is to hold the owner's password, which would lift the restrictions.
    const QByteArray owner = QUuid::createUuid().toByteArray(QUuid::Id128);
    qpdf_set_r6_encryption_parameters2(pdf, password.toUtf8(), owner, /*accessibility*/ true, /*extract*/ false,
                                       /*assemble*/ true, /*annotate*/ false, /*fill forms*/ false, /*modify*/ false,
                                       rights == PdfRights::ReadAndPrint ? qpdf_r3p_full : qpdf_r3p_none,
                                       /*encrypt metadata*/ true);
    check(qpdf_write(pdf));
    written(pdf);
}

} // namespace

QByteArray EncryptedPdf(const QByteArray& plain, const QString& password, PdfRights rights)
{
    QByteArray encrypted;
    Encrypt(
        [&](qpdf_data pdf) { return qpdf_read_memory(pdf, "PDF", plain.constData(), plain.size(), nullptr); },
        qpdf_init_write_memory,
        [&](qpdf_data pdf) {
            encrypted = {reinterpret_cast<const char*>(qpdf_get_buffer(pdf)), qsizetype(qpdf_get_buffer_length(pdf))};
        },
        password, rights);
    return encrypted;
}

void EncryptPdfFile(const QString& plain, const QString& encrypted, const QString& password, PdfRights rights)
{
    const QByteArray from = QFile::encodeName(plain);
    const QByteArray to = QFile::encodeName(encrypted);
    Encrypt([&](qpdf_data pdf) { return qpdf_read(pdf, from.constData(), nullptr); },
            [&](qpdf_data pdf) { return qpdf_init_write(pdf, to.constData()); }, [](qpdf_data) {}, password, rights);
}

bool SetPdfPassword(const QString& file, const QString& password)
{
    if (!QFile::exists(file))
        return false;
    WriteFileBytes(file, EncryptedPdf(ReadFileBytes(file), password, PdfRights::ReadAndPrint));
    return true;
}

} // namespace tavelmor
