#pragma once

// The lookup keys of the module's windows: F2 looks up an account, Ctrl+B the sub-codes of the code in the active
// control, Ctrl+R chooses the reference code and Ctrl+T the integration date. Dialogs have them, and so does every
// window that wants them without deriving from `TKovForm`.

namespace tavelmor {

class TBasisKovForm;
struct KeyStroke;

/// Runs the key when it is one of them, and marks it handled.
void RunLookupKeys(TBasisKovForm& window, KeyStroke& key);

} // namespace tavelmor
