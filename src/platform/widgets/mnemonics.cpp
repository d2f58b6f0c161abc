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

bool OnShow(const QWidget& widget)
{
    return widget.isVisible() && widget.isEnabled();
}

} // namespace

QChar MnemonicKey(const QString& caption)
{
    for (qsizetype at = caption.indexOf(u'&'); at >= 0 && at + 1 < caption.size(); at = caption.indexOf(u'&', at + 2)) {
        if (caption[at + 1] != u'&')
            return LatinKey(caption[at + 1]);
    }
    return {};
}

QChar MnemonicKey(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if (modifiers != Qt::AltModifier || event.key() > 0xFFFF)
        return {};
    const QChar key(event.key());
    return key.isLetterOrNumber() ? LatinKey(key) : QChar();
}

QWidget* MnemonicTarget(QWidget& window, const QKeyEvent& event)
{
    const QChar key = MnemonicKey(event);
    if (key.isNull())
        return nullptr;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (!OnShow(*widget))
            continue;
        if (auto* button = qobject_cast<QAbstractButton*>(widget); button && MnemonicKey(button->text()) == key)
            return button;
        if (auto* label = qobject_cast<QLabel*>(widget);
            label && label->buddy() && OnShow(*label->buddy()) && MnemonicKey(label->text()) == key)
            return label->buddy();
        if (auto* pages = qobject_cast<QTabWidget*>(widget)) {
            for (int page = 0; page < pages->count(); ++page) {
                if (pages->isTabEnabled(page) && pages->isTabVisible(page) && MnemonicKey(pages->tabText(page)) == key)
                    return pages->widget(page);
            }
        }
    }
    return nullptr;
}

} // namespace tavelmor
