/*
 * Lets the user pick branches from a lookup and gives them back as a map of names by code. The
 * picked codes are kept only as text in the edit: ChooseBranches writes it, UpdateControlStates
 * clears it when choosing is switched off, and Chosen parses it and checks each code against the
 * database. BranchLookup serves both the lookup window and that check, so the two go by the same
 * restriction.
 */
#include "ledger/reports/branch_picker.h"

#include "core/db/sql.h"
#include "core/lib/standard_lookups.h"
#include "core/session/session.h"
#include "platform/errors.h"

namespace tavelmor {
namespace {

namespace msg {
constexpr Message IsletmeKodu{1164};
constexpr Message SubeKodu{1369};
constexpr Message Unvan{-1532};
constexpr Message SubeRehberi{-1533};
constexpr Message SecilebilecekSubeDegil{14743};
} // namespace msg

bool MayChoose()
{
    return Session().MerkezMi || Session().HoldingMi();
}

LookupRequest BranchLookup()
{
    return {.Table = "TBLSUBELER",
            .Columns = {{"SUBE_KODU", msg::SubeKodu, ftInteger},
                        {"UNVAN", msg::Unvan},
                        {"ISLETME_KODU", msg::IsletmeKodu, ftInteger}},
            .Title = msg::SubeRehberi,
            .Restriction =
                Session().HoldingMi() ? "AKTIF = 'E' AND ISLETME_KODU > -1" : "AKTIF = 'E' AND ISLETME_KODU = :isletme",
            .Parameters = {{"isletme", Session().Isletme_Kodu}},
            .MultipleChoice = true};
}

} // namespace

TBranchPicker::TBranchPicker()
{
    Row{cbSubeSecimYapilsin, neSubeKoduList, NRSubeKod, cbSubeDetayRapor, Stretch{}}.AttachTo(*this);
    cbSubeSecimYapilsin.SetEnabled(MayChoose());
    neSubeKoduList.SetEnabled(false);
    cbSubeSecimYapilsin.OnClick += [this] { UpdateControlStates(); };
    NRSubeKod.OnClick += [this] { ChooseBranches(); };
    UpdateControlStates();
}

void TBranchPicker::ChooseBranches()
{
    // The codes stand in brackets on a line of their own, and whole in the hint where the edit is too narrow for them.
    const QStringList codes = ChosenKeys(RehberCagir(BranchLookup()));
    // Branches 3 and 7 give (3,7) between two carriage returns; no choice gives an empty text,
    // without brackets.
    const QString text = codes.isEmpty() ? QString() : "\r(" + codes.join(',') + ")\r";
    neSubeKoduList.SetText(text);
    neSubeKoduList.SetHint(text);
}

void TBranchPicker::UpdateControlStates()
{
    const bool choosing = MayChoose() && cbSubeSecimYapilsin.Checked();
    NRSubeKod.SetEnabled(choosing);
    cbSubeDetayRapor.SetEnabled(choosing);
    // Clearing the codes here keeps an old choice from coming back when the box is ticked again.
    if (!choosing) {
        neSubeKoduList.SetText({});
        neSubeKoduList.SetHint(QString());
    }
}

QMap<int, QString> TBranchPicker::Chosen() const
{
    if (!MayChoose() || !cbSubeSecimYapilsin.Checked())
        return {};
    const LookupRequest lookup = BranchLookup();
    QMap<int, QString> offered;
    for (const DbRow& row : Select("SELECT * FROM TBLSUBELER WHERE " + lookup.Restriction, lookup.Parameters))
        offered[int(row["SUBE_KODU"].AsInteger())] = row["UNVAN"].AsString();

    QMap<int, QString> chosen;
    // A draft kept before the codes were bracketed holds them bare.
    QString codes = neSubeKoduList.Text().trimmed();
    // Trimming has already removed the carriage returns, so (3,7) becomes 3,7 here and is then
    // split into 3 and 7. An empty text yields no parts and so an empty map.
    if (codes.startsWith('(') && codes.endsWith(')'))
        codes = codes.mid(1, codes.size() - 2);
    for (const QString& text : codes.split(',', Qt::SkipEmptyParts)) {
        bool isNumber = false;
        const int code = text.toInt(&isNumber);
        if (!isNumber || !offered.contains(code))
            RaiseWarning(msg::SecilebilecekSubeDegil.Format(text));
        chosen[code] = offered[code];
    }
    return chosen;
}

bool TBranchPicker::PerBranch() const
{
    // Chosen queries the database and can raise its warning, so this call can too. Without chosen
    // branches the tick for separate reporting has no effect.
    return cbSubeDetayRapor.Checked() && !Chosen().isEmpty();
}

} // namespace tavelmor
