#pragma once

#include "ledger/vuk431/e_record_xml.h"

#include <functional>

namespace tavelmor {

struct ProgramContext;

/// Shows the file of the records, one tab per part, modally. Saving and copying take the whole document; the saved
/// file is in windows-1254, as its declaration says.
void ShowVUK431XMLGoruntule(const ProgramContext& owner, const EKayitSet& records, TVUK431ExportPartType part);

/// The words of an XML export that failed, with what made it fail.
QString VUK431XmlFailure(const QString& cause);

/// Writes the whole document; false with `error` set when the file could not be written. `stopCheck` is called
/// before each piece of the file is written, and what it raises ends the writing with no file left under the name.
bool SaveVUK431Xml(const QString& fileName, const EKayitSet& records, TVUK431ExportPartType part,
                   QString* error = nullptr, const std::function<void()>& stopCheck = {});

} // namespace tavelmor
