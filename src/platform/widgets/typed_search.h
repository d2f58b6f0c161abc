#pragma once

#include <QElapsedTimer>
#include <QString>

class QComboBox;

namespace tavelmor {

/// What a user types quickly into a list that takes no text of its own, searched as one text from the first item,
/// blanks included: "büyük veya eşit" finds its item, where the list opened on the blank and kept "büyük". A letter
/// typed alone, or again and again, goes on from an item that begins with it to the next.
class TypedSearch {
public:
    /// Whether a key typed now goes on with the keys before it. A blank that does not opens the list instead.
    bool GoesOn() const;
    /// Adds the key, and shows the item that begins with what was typed, where there is one; whether that changed it.
    bool Type(QComboBox& list, const QString& key);
    void Reset();

private:
    QString typed_;
    QElapsedTimer lastKey_;
};

} // namespace tavelmor
