#pragma once

#include <QByteArray>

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
/// Raises as `ReadPackage` does, and also when the directory lists a part that could not be read whole; holds no part
/// longer than it takes to read a step of it.
void CheckPackage(const QByteArray& package);
QByteArray WritePackage(const PackageParts& parts);

/// A compound document with one stream, which is what an XLS file is.
QByteArray WriteCompoundDocument(const char* streamName, const QByteArray& stream);

} // namespace tavelmor
