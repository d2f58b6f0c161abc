#pragma once

#include <QByteArray>
#include <QString>

namespace tavelmor {

/// What the reader of a protected document may do with it.
enum class PdfRights { ReadOnly, ReadAndPrint };

/// The document under AES-256: opening it asks for the password. Raises `EFileError` for what is no open PDF.
QByteArray EncryptedPdf(const QByteArray& plain, const QString& password, PdfRights rights);
/// The document of the file `plain` written under AES-256 into the file `encrypted`, as `EncryptedPdf` does, without
/// either held whole in memory.
void EncryptPdfFile(const QString& plain, const QString& encrypted, const QString& password, PdfRights rights);
/// Protects a PDF file in place; it can still be printed. False when there is no such file.
bool SetPdfPassword(const QString& file, const QString& password);

} // namespace tavelmor
