#pragma once

#include <QAnyStringView>
#include <QString>

#include <vector>

namespace tavelmor {

/// Finds a position by a name in any (ASCII) case without allocating, since it runs for every cell of a long result.
class NameIndex {
public:
    /// Of equal names the first added wins.
    void Add(const QString& name, int position);
    /// -1 when there is none.
    int Find(QAnyStringView name) const;
    void Clear();

private:
    struct Entry {
        size_t hash;
        QString name;
        int position;
    };
    std::vector<Entry> entries_; ///< Sorted by hash.
};

} // namespace tavelmor
