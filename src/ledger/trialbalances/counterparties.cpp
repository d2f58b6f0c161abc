/*
 * Turnovers are narrowed here to the counterparties of a code range, which are bank accounts and
 * current accounts. The constructor loads their names once, and that map then serves both as the
 * filter in Read and as the source for NameOf. TCounterpartyFields supplies the range from the
 * window.
 */
#include "ledger/trialbalances/counterparties.h"

#include "core/db/sql.h"
#include "ledger/trialbalances/account_choice.h"
#include "ui/links/form_link.h"
#include "ui/links/link_action.h"

namespace tavelmor {
namespace {

constexpr const char* kExchangeDifferenceSuffix = "42";

// The first table that holds the code decides which window opens, so the order of the list
// matters; a code found in none opens nothing.
void KodaGoreLink(const QStringList& keys)
{
    for (const auto& [action, sql] : {std::pair{ActCasabit, "SELECT 1 FROM CASABIT WHERE CARI_KOD = :kod"},
                                      {ActMuplan, "SELECT 1 FROM MUPLAN WHERE HESAP_KODU = :kod"},
                                      {ActBankaHesapKayitlari, "SELECT 1 FROM BNKHESSABIT WHERE KOVHESKODU = :kod"}}) {
        if (Exists(sql, {{"kod", keys.value(0)}}))
            return OpenLink(action, keys);
    }
}

} // namespace

Counterparties::Counterparties(const CodeRange& range)
    : names_(NamesByCode("SELECT KOVHESKODU, ACIKLAMA FROM BNKHESSABIT WHERE " +
                         Conditions().Range("KOVHESKODU", range).Sql()))
{
    // Inserted second, so that a code present in both tables takes its name from CASABIT.
    names_.insert(
        NamesByCode("SELECT CARI_KOD, CARI_ISIM FROM CASABIT WHERE " + Conditions().Range("CARI_KOD", range).Sql()));
}

Turnovers Counterparties::Read(TurnoverQuery query, bool exchangeDifferences) const
{
    query.byCounterparty = true;
    Turnovers known;
    for (const auto& [account, slices] : ReadTurnovers(query)) {
        for (const auto& [read, turnover] : slices) {
            Slice slice = read;
            // An unnamed "X" is tried as "X42", and dropped below if that has no name either. An
            // empty counterparty is left alone, or it would become "42".
            if (exchangeDifferences && !slice.counterparty.isEmpty() && !names_.contains(slice.counterparty))
                slice.counterparty += kExchangeDifferenceSuffix;
            if (names_.contains(slice.counterparty))
                known[account][slice] += turnover;
        }
    }
    return known;
}

QString Counterparties::NameOf(const QString& code) const
{
    return names_.value(code);
}

ReportCell Counterparties::CodeCell(const QString& code)
{
    return ReportCell(code).Linked(KodaGoreLink);
}

TCounterpartyFields::TCounterpartyFields()
{
    // The range stands beside the option that opens it: a line less, which a laptop's screen needs.
    Row{cbCariDetay, Field{2510, Cari_Edit}, Stretch{}}.AttachTo(*this);
    cbCariDetay.OnClick += [this] { Cari_Edit.SetEnabled(cbCariDetay.Checked()); };
    // A current account that does not exist only keeps the focus in its edit, as the trial balances' codes do.
    Cari_Edit.RefuseSilently();
}

void TCounterpartyFields::Loaded()
{
    TFrame::Loaded();
    Cari_Edit.SetEnabled(false);
}

std::optional<CodeRange> TCounterpartyFields::Value() const
{
    // A ticked box gives a range even with nothing typed, which callers can tell from the empty
    // result of an unticked one.
    return cbCariDetay.Checked() ? std::optional(Cari_Edit.Value()) : std::nullopt;
}

} // namespace tavelmor
