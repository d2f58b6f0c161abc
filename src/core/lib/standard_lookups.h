#pragma once

// The lookups that many windows share. The requests suit `LookupButton` and `RehberCagir`; the functions that show a
// list return the choice, or an empty text, and leave it in `LookupResultText`.

#include "core/lib/lookup.h"

#include <QStringList>

namespace tavelmor {

/// Accounts by code and name: `AccountLookup("AGM = 'M'")`.
LookupRequest AccountLookup(const QString& restriction = {});
/// The projects that take postings.
LookupRequest ProjectLookup();
LookupRequest CurrencyLookup();
/// The transaction types of the integration.
LookupRequest TransactionTypeLookup();
/// The users, by number and name.
LookupRequest UserLookup();

/// The account lookup of the F2 key.
QString ShowF2_Rehber();
/// The number of a foreign currency.
QString DovizRehberi();
QString KullaniciRehberi();
/// `restriction` is a condition on MODUL, such as "MODUL_NO < 100".
QString ModulRehberi(const QString& restriction = {});
/// Also keeps the choice as the login's `EntegRefKod`.
QString EntegRefKodRehberi();
QString EntegRefKod();

struct RehberResult {
    QString code;
    QString description;
};
/// "code;description;...". The description counts only when a further ";" ends it.
RehberResult SplitRehberResult(const QString& text);
/// The keys of a multiple choice; any other text is one key, and an empty one none.
QStringList ChosenKeys(const QString& answer);

} // namespace tavelmor
