/*
 * Finds which widget an Alt+letter key leads to, by reducing both the marked letter of a caption
 * and the pressed key to the same Latin capital. Mnemonics gathers the marked captions on show,
 * and MnemonicTarget takes the first that matches and can be reached.
 */
#include "platform/widgets/mnemonics.h"

#include "platform/turkish_text.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLabel>
#include <QTabWidget>

namespace tavelmor {
namespace {

QChar LatinKey(QChar letter)
{
    return TurkishToAscii(QString(letter)).front().toUpper();
}

} // namespace

QChar MnemonicKey(const QString& caption)
{
    // Going on at + 2 steps over a whole "&&" pair: in "R&&D &Sil" the mark at 1 is skipped, the
    // search resumes at 3, and the mark at 5 gives S. A lone "&" at the end marks nothing.
    for (qsizetype at = caption.indexOf(u'&'); at >= 0 && at + 1 < caption.size(); at = caption.indexOf(u'&', at + 2)) {
        if (caption[at + 1] != u'&')
            return LatinKey(caption[at + 1]);
    }
    return {};
}

QChar MnemonicKey(const QKeyEvent& event)
{
    // The keypad flag is dropped so that digits typed there count as well. Codes above 0xFFFF are
    // Qt's special keys and do not fit a QChar.
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if (modifiers != Qt::AltModifier || event.key() > 0xFFFF)
        return {};
    const QChar key(event.key());
    return key.isLetterOrNumber() ? LatinKey(key) : QChar();
}

std::vector<Mnemonic> Mnemonics(QWidget& window)
{
    std::vector<Mnemonic> found;
    const auto add = [&](const QString& caption, QWidget* marked, QWidget* target, bool enabled) {
        if (const QChar key = MnemonicKey(caption); !key.isNull())
            found.push_back({key, marked, target, enabled});
    };
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (!widget->isVisible())
            continue;
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            add(button->text(), button, button, button->isEnabled());
        else if (auto* label = qobject_cast<QLabel*>(widget)) {
            // A label whose buddy is hidden is still listed, but without a target.
            QWidget* buddy = label->buddy() && label->buddy()->isVisible() ? label->buddy() : nullptr;
            add(label->text(), label, buddy, label->isEnabled() && buddy && buddy->isEnabled());
        } else if (auto* pages = qobject_cast<QTabWidget*>(widget)) {
            for (int page = 0; page < pages->count(); ++page) {
                if (pages->isTabVisible(page))
                    add(pages->tabText(page), pages, pages->widget(page),
                        pages->isEnabled() && pages->isTabEnabled(page));
            }
        }
    }
    return found;
}

QWidget* MnemonicTarget(QWidget& window, const QKeyEvent& event)
{
    const QChar key = MnemonicKey(event);
    if (key.isNull())
        return nullptr;
    for (const Mnemonic& mnemonic : Mnemonics(window)) {
        if (mnemonic.key == key && mnemonic.target && mnemonic.enabled)
            return mnemonic.target;
    }
    return nullptr;
}

} // namespace tavelmor
