#pragma once

#include "core/db/params.h"
#include "core/session/session.h"

namespace tavelmor {

/// What a user may change of the journal lines through a maintenance program, read on the window's thread, whose
/// rights are loaded, for a run on another.
struct LineRights {
    /// The program's own date lock where it has a whole one, else the user's; an administrator works on any day.
    DateLock days;
    int user = 0;

    static LineRights OfSession(int program);
};

/// The journal lines, as `F`, that the user may not change, as the voucher window would not let them: dated outside
/// the days on which they may work, or of a voucher that is in the journal book or locked against them.
QString LinesKeptCondition();
Params LinesKeptParams(const LineRights& rights);

/// Holds the voucher numbers of the months of the journal lines, as `F`, that `chosen` (" WHERE ...") picks, by their
/// vouchers and by their days, as the e-ledger's preparation holds a month while it reads it: an e-ledger lock read
/// after it stands until the transaction ends.
void HoldMonthsOfLines(const QString& chosen, const Params& params);

} // namespace tavelmor
