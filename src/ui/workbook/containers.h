#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <map>

namespace tavelmor {

/// The files of a ZIP package by their path, such as "xl/workbook.xml".
using PackageParts = std::map<QByteArray, QByteArray>;

/// Raises when the bytes are not a whole package: also where they hold two parts of one name, or parts that together
/// unpack to more than compression makes of the bytes. With `only`, no other part is unpacked.
PackageParts ReadPackage(const QByteArray& package, const QByteArray& only = {});
/// Hands each part whose path `wanted` takes to `take`, unpacked, one part at a time and all in one walk of the
/// package, however many parts it holds; raises as `ReadPackage` does.
void TakeParts(const QByteArray& package, const std::function<bool(const QByteArray& path)>& wanted,
               const std::function<void(const QByteArray& path, const QByteArray& part)>& take);
/// Raises as `ReadPackage` does, and also when the directory lists a part that could not be read whole, or when the
/// package's end places two directories, one in its 64-bit records and another in its older fields; holds no part
/// longer than it takes to read a step of it.
void CheckPackage(const QByteArray& package);
/// Whether each part of markup of the package in the file `path`, which the program built, ends where its root element
/// closes. The library that builds a workbook writes each part into a temporary file before it packs it, and packs what
/// a disk that filled took of it without a word. Each part is read a step at a time.
bool BuiltPartsAreWhole(const QString& path);
/// Whether the package's directory keeps a part's sizes or its own place in the 64-bit records, as some writers do for
/// every part however small.
bool KeepsLargeRecords(const QByteArray& package);
/// Without the 64-bit records, which spreadsheet programs refuse.
QByteArray WritePackage(const PackageParts& parts);
/// Copies the package in the file `from`, which the program wrote itself, into the file `to`, each part a step at a
/// time, except the part `edited`, which is read whole and written as `edit` gives it back.
void CopyPackage(const QString& from, const QString& to, const QByteArray& edited,
                 const std::function<QByteArray(QByteArray)>& edit);

/// A compound document with one stream, which is what an XLS file is.
QByteArray WriteCompoundDocument(const char* streamName, const QByteArray& stream);

} // namespace tavelmor
