#pragma once

// For the windows of documents that post to the books. Such a window derives from `IIntegration`.

#include "core/db/sql.h"
#include "ledger/posting/voucher.h"

namespace tavelmor {

class TBasisKovForm;

/// The window that the user works in; null without one, and on a worker.
TBasisKovForm* ActiveEntryWindow();

/// Whether the current integration is active. Without it no document is ever locked.
bool EntegreBelgeKontrolAktif();
/// Whether the user may change the window's document: a user without the right to change posted documents must be
/// free to work on each day of its lines. Raises a warning when its voucher's e-ledger exists; with `ask`, a user who
/// may change posted documents confirms it.
bool EntegreBelgeDegistirilebilirMi(TBasisKovForm& window, bool ask, const ConnectionPtr& connection = {});
/// Locks or unlocks the window, and says in its caption that the document is posted.
void EntegreBelgeKilitAyarla(TBasisKovForm& window);
bool EntegreBelgeKilitliMi(TBasisKovForm& window);
/// Opens the voucher of the document's latest posting.
void EntegreFisAc(TBasisKovForm& window);
/// Offers to print the voucher, if the window wants that.
void EntegreFisBas(TBasisKovForm& window, const VoucherKey& voucher);

} // namespace tavelmor
