#include "platform/widgets/typed_search.h"

#include <QApplication>
#include <QComboBox>

namespace tavelmor {

bool TypedSearch::GoesOn() const
{
    return !typed_.isEmpty() && lastKey_.isValid() && lastKey_.elapsed() <= QApplication::keyboardInputInterval();
}

bool TypedSearch::Type(QComboBox& list, const QString& key)
{
    const bool goesOn = GoesOn();
    typed_ = goesOn ? typed_ + key : key;
    lastKey_.start();
    // One letter, or the same one again, goes on from an item that begins with it to the next: the list cycles
    // through them. What spells more is looked for from the first item.
    const bool oneLetter = typed_.count(typed_.front()) == typed_.size();
    const QString wanted = oneLetter ? typed_.left(1) : typed_;
    const bool cycles = oneLetter && list.itemText(list.currentIndex()).startsWith(wanted, Qt::CaseInsensitive);
    for (int step = 0, from = cycles ? list.currentIndex() + 1 : 0; step < list.count(); ++step) {
        const int index = (from + step) % list.count();
        if (list.itemText(index).startsWith(wanted, Qt::CaseInsensitive)) {
            const bool changed = index != list.currentIndex();
            list.setCurrentIndex(index);
            return changed;
        }
    }
    return false;
}

void TypedSearch::Reset()
{
    typed_.clear();
}

} // namespace tavelmor
