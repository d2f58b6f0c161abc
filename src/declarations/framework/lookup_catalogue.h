#pragma once

#include "declarations/framework/lookup_table.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace tavelmor {

/// Code lists kept as resource files. A catalogue file has a line per list (its layout is described at the head of
/// declarations/lookups/catalogue.tsv); each list's rows are a file beside it, a row to a line, its values separated by
/// tabs, the code first, every blank kept. A list is read on its first request and kept for the life of the process,
/// so every engine that asks reads the same rows. An edition that is another's rows and a few more names its files
/// joined by "+"; "file#N" takes the first N rows of a file; "~file" patches the rows before it: its line "-CODE" drops
/// a row, ">CODE" places the new rows after it, and a row of a code that stands replaces that row. A list's rows are
/// offered in the order of their codes, or in the files' order when its files are led by "=". A column is
/// "caption:width", or "caption:width:Integer" for one whose codes are numbers (all values are texts all the same).
class LookupCatalogue {
public:
    /// The path of the catalogue file, as a resource (":/declarations/...") or on disk.
    explicit LookupCatalogue(QString path);
    ~LookupCatalogue();

    /// The table that `key` names, compared exactly (letter case counts); null for a key that the catalogue does not
    /// hold. A file that does not read as its line says raises an error naming it.
    TBynRehberP Find(const QString& key) const;
    /// The keys, in catalogue order.
    QStringList Keys() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace tavelmor
