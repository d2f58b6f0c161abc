#pragma once

// The lookup keys of the module's windows: F2 looks up an account, Ctrl+B the sub-codes of the code in the active
// control, Ctrl+R chooses the reference code and Ctrl+T the integration date. Dialogs have them, and so does every
// window that wants them without deriving from `TKovForm`.

class QWidget;

namespace tavelmor {

class TBasisKovForm;
struct KeyStroke;

/// Runs the key when it is one of them, and marks it handled.
void RunLookupKeys(TBasisKovForm& window, KeyStroke& key);

/// Makes F2 in the widget, and in what it holds, open no accounts' list, where no account's code can be written: it
/// still presses a cell's button that chooses its value, and drops a cell's list down.
void TakeNoAccountCode(QWidget& widget);

} // namespace tavelmor
