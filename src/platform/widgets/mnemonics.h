#pragma once

#include <QChar>
#include <QString>

#include <vector>

class QKeyEvent;
class QWidget;

namespace tavelmor {

/// The key that reaches the letter marked with "&" in a caption, as a keyboard types it: the Turkish letters with their
/// Latin keys (İ and I, Ş and S, Ç and C ...), in upper case. Null when nothing is marked; "&&" marks nothing.
QChar MnemonicKey(const QString& caption);

/// The same for a key that is pressed with Alt alone; null for any other.
QChar MnemonicKey(const QKeyEvent& event);

/// A caption on show in a window that marks a letter.
struct Mnemonic {
    QChar key;
    /// The button, check box, label or page control whose caption it is.
    QWidget* marked;
    /// What Alt and the letter lead to: the button, the label's control or the page; null for a label that names
    /// no control.
    QWidget* target;
    /// Whether the target is enabled, as it must be to be reached.
    bool enabled;
};

/// The marked captions of what shows in the window, in the order of its widgets.
std::vector<Mnemonic> Mnemonics(QWidget& window);

/// What Alt and that key lead to in the window: an enabled button, check box or page on show whose caption marks it,
/// or the control that such a label names. Null when nothing in the window does.
QWidget* MnemonicTarget(QWidget& window, const QKeyEvent& event);

} // namespace tavelmor
