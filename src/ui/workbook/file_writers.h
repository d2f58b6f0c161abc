#pragma once

#include "ui/workbook/workbook.h"

class QIODevice;

namespace tavelmor {

// The writers behind `WriteWorkbook`. Each raises on failure; the caller checks the device.

QByteArray XlsxBytes(const TRaporBook& book);
/// The workbook's file written into `out` as the library builds it, without holding it whole.
void WriteXlsx(const TRaporBook& book, QIODevice& out);
void WriteXltx(const TRaporBook& book, QIODevice& out);
QByteArray XlsBytes(const TRaporBook& book, bool asTemplate);
/// The document written into `out` page by page; one with a password is built and protected in temporary files first.
void WritePdf(const TRaporBook& book, QIODevice& out);
QByteArray VtsBytes(const TRaporBook& book);
void ReadVts(TRaporBook& book, const QByteArray& package);

void WriteCsv(const Worksheet& sheet, QIODevice& out);
void WriteTabbedText(const Worksheet& sheet, QIODevice& out);
void WriteHtml(const TRaporBook& book, QIODevice& out);
void WriteXmlSpreadsheet(const TRaporBook& book, QIODevice& out);

/// The sheets' names as spreadsheet files allow them: distinct, at most 31 characters, none of []:*?/\.
QStringList FileSheetNames(const TRaporBook& book);

} // namespace tavelmor
