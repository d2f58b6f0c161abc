#pragma once

// The lookup keys of the module's windows: F2 looks up an account, Ctrl+B the sub-codes of the code in the active
// control, Ctrl+R chooses the reference code and Ctrl+T the integration date. Dialogs have them, and so does every
// window that wants them without deriving from `TKovForm`.

namespace tavelmor {

class TBasisKovForm;
class TableView;
struct KeyStroke;

/// Runs the key when it is one of them, and marks it handled.
void RunLookupKeys(TBasisKovForm& window, KeyStroke& key);

/// Whether the grid's current cell, which is the one being edited while its editor is open, has a button that
/// chooses its value, which F2 presses, or is a list of its own, which F2 drops down.
bool CurrentCellHasLookup(const TableView& grid);

} // namespace tavelmor
