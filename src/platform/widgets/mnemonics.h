#pragma once

#include <QChar>
#include <QString>

class QKeyEvent;
class QWidget;

namespace tavelmor {

/// The key that reaches the letter marked with "&" in a caption, as a keyboard types it: the Turkish letters with their
/// Latin keys (İ and I, Ş and S, Ç and C ...), in upper case. Null when nothing is marked; "&&" marks nothing.
QChar MnemonicKey(const QString& caption);

/// The same for a key that is pressed with Alt alone; null for any other.
QChar MnemonicKey(const QKeyEvent& event);

/// What Alt and that key lead to in the window: an enabled button, check box or page on show whose caption marks it,
/// or the control that such a label names. Null when nothing in the window does.
QWidget* MnemonicTarget(QWidget& window, const QKeyEvent& event);

} // namespace tavelmor
