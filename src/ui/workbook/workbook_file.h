#pragma once

#include "ui/workbook/workbook.h"

#include <optional>

namespace tavelmor {

/// The kinds of file that a workbook is written as, numbered as the save dialog lists them.
enum class BookFile { Xlsx = 1, Xltx, Xls, Xlt, Csv, Txt, Htm, Html, Xml, Pdf, Vts };

/// ".xlsx"
QString ExtensionOf(BookFile kind);
/// By the name's extension, in any case.
std::optional<BookFile> BookFileOf(const QString& path);
/// The name with the kind's extension. An extension of another kind is replaced; any other dot belongs to the name.
QString WithExtension(const QString& path, BookFile kind);
/// "Excel Çalışma Kitabı (*.xlsx)"
QString FileFilterOf(BookFile kind);
/// One entry for each kind, in their order.
QStringList GetSaveDialogFilter();

/// Writes the whole file or raises and leaves what was there. Numbers and dates keep their type and format where the
/// kind has such things, and a text never becomes a formula. A PDF takes the workbook's `PdfPassWord`.
void WriteWorkbook(const TRaporBook& book, const QString& path, BookFile kind);
/// The kind by the name's extension; raises when that is unknown.
void WriteWorkbook(const TRaporBook& book, const QString& path);
/// One sheet as text, its cells divided by tabs.
void WriteSheetAsText(const Worksheet& sheet, const QString& path);

/// A ".vts" file keeps a workbook to be shown again. It is also a valid XLSX package. Links are not kept.
/// Both put that extension on the name.
void SaveToFile(const TRaporBook& book, const QString& path);
void LoadFromFile(TRaporBook& book, const QString& path);
/// The same in memory, for a result that is kept in the database.
QByteArray SaveToBytes(const TRaporBook& book);
void LoadFromBytes(TRaporBook& book, const QByteArray& bytes);

} // namespace tavelmor
