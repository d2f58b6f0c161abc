/*
 * Opens a record's window from a single code by handing it to OpenLink under a fixed action, once
 * its length is within that action's limit. SabitKartAcAktif first asks the database which table
 * knows the code and then takes the matching path; the master card command runs the same search.
 */
#include "ui/links/record_cards.h"

#include "core/db/sql.h"
#include "platform/widgets/active_control_text.h"
#include "ui/forms/form_extensions.h"
#include "ui/links/form_link.h"

namespace tavelmor {
namespace {

constexpr int longestAccount = 36;
constexpr int longestCurrentAccount = 16;

void ShowCard(TKovLinkAction action, const QString& code, int longest)
{
    if (!code.isEmpty() && code.size() <= longest)
        OpenLink(action, {code});
}

// Registered by its constructor at start. Whether a card was found is dropped, and the command
// gets an empty text either way.
const FormCommandHandler masterCard(FormCommand::MasterCard, [](TBasisKovForm&, const QString& code) {
    SabitKartAcAktif(code);
    return QString();
});

} // namespace

void ShowTavKart(const QString& account)
{
    ShowCard(ActMuplan, account, longestAccount);
}

void ShowCariKart(const QString& code)
{
    ShowCard(ActCasabit, code, longestCurrentAccount);
}

void ShowCariHareket(const QString& code)
{
    ShowCard(ActCahar, code, longestCurrentAccount);
}

bool SabitKartAcAktif(const QString& code)
{
    const QString wanted = (code.trimmed().isEmpty() ? GetActiveControlText() : code).trimmed();
    // Accounts are asked first, so a code that is in both tables opens the account's card.
    if (Exists("SELECT 1 FROM MUPLAN WHERE HESAP_KODU = :kod", {{"kod", wanted}}))
        ShowTavKart(wanted);
    else if (Exists("SELECT 1 FROM CASABIT WHERE CARI_KOD = :kod", {{"kod", wanted}}))
        ShowCariKart(wanted);
    else
        return false;
    return true;
}

} // namespace tavelmor
