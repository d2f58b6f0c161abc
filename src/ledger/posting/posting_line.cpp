/*
 * Prepares the lines that a posting stores and the search that finds them again by their
 * integration key. A line starts with the session's defaults, is completed once its date is known,
 * and is cut to its columns' widths. A search yields a condition and, separately, its parameters;
 * both halves ask the same test whether a second pattern is needed, so they must come from the
 * same unchanged search.
 */
#include "ledger/posting/posting_line.h"

#include "core/lib/database_checks.h"
#include "core/lib/text_helpers.h"
#include "core/session/session.h"
#include "platform/whole_characters.h"

namespace tavelmor {

namespace {

// Shared by the cut of a stored key and of a sought one; were they to differ, long keys would no
// longer match their rows.
constexpr int kKeyWidth = 50;
/// Where a receipt's key has its branch.
constexpr int kBranchAt = 3;
const QString kAnyBranch = "_____";

QString EscapedForLike(QString text)
{
    // The escape sign has to be doubled first. "5%!" becomes "5!%!!"; doubled last, the sign just
    // put before "%" would be doubled too and "%" would be a wildcard again.
    return text.replace("!", "!!").replace("%", "!%").replace("_", "!_");
}

} // namespace

Enteg_rec InitEntegRec()
{
    return {.Ks_Kod = GetIlkKasaKodu().left(8),
            .Kull_Id = Session().GetKullaniciNo(),
            .Update_kodu = " ",
            .yontem = " ",
            .OnayTipi = "A"};
}

// Call it after `Tarih` is set, since a missing document date is copied from it here.
void EntegRecTamamla(Enteg_rec& line)
{
    line.yontem = "E";
    if (!line.EvrakTarihi.isValid())
        line.EvrakTarihi = line.Tarih;
}

void Normalise(Enteg_rec& line)
{
    using E = Enteg_rec;
    static constexpr std::pair<QString E::*, int> widths[] = {{&E::MGecDK, 2},
                                                              {&E::Ks_Kod, 8},
                                                              {&E::Kod, 35},
                                                              {&E::Aciklama, 100},
                                                              {&E::TavRefKod, 15},
                                                              {&E::RefKod, 8},
                                                              {&E::EntegrefKey, kKeyWidth},
                                                              {&E::Update_kodu, 1},
                                                              {&E::modulchoice, 30},
                                                              {&E::yontem, 1},
                                                              {&E::yedek, 15},
                                                              {&E::proje_kodu, 15},
                                                              {&E::yedek1, 15},
                                                              {&E::OnayTipi, 1},
                                                              {&E::KayitSekli, 1},
                                                              {&E::GUID, 50},
                                                              {&E::Belge_No, 17},
                                                              {&E::Belge_Tipi, 50},
                                                              {&E::Odeme_Turu, 50},
                                                              {&E::KaynakDovKurBilgisi, 100}};
    // Null characters go before the cut, so that they use up none of the width. A text field
    // absent from the table keeps its full length.
    for (const auto& [field, width] : widths)
        line.*field = FirstCharacters((line.*field).remove(QChar(QChar::Null)), width);

    // In the payroll product, project 99999999 survives even where projects are switched off.
    const bool payrollsOwn = Session().GetUrunTipi() == ptPayroll && line.proje_kodu == "99999999";
    if (line.proje_kodu.trimmed().isEmpty() || !(Session().ProjeUygulamasi || payrollsOwn))
        line.proje_kodu.clear();
}

// The code names the cash or current account's side and the line takes the opposite one, so the B
// codes give credits. Any other code, DD included, counts as a debit.
bool PositiveIsCredit(const QString& postingCode)
{
    return postingCode == "KB" || postingCode == "CB" || postingCode == "SB";
}

bool IsCashCode(const QString& postingCode)
{
    return postingCode == "KA" || postingCode == "KB";
}

// With side 'B' and kind 'S' the code becomes "SB"; a side other than 'A' or 'B' leaves it as it
// was. Where detail is kept the account stays untouched, otherwise the collective one replaces it,
// and an empty one makes the result false.
bool SetCariMGecDK(QChar side, QChar kind, QString& account, QString& postingCode, const CariPostingRules& rules)
{
    if (!rules.integrated)
        return false;
    const bool supplier = kind == u'M' || kind == u'S';
    if (side == u'A' || side == u'B')
        postingCode = QString(supplier ? "S" : "C") + side;
    if (supplier ? rules.supplierDetail : rules.customerDetail)
        return true;
    account = (supplier ? rules.suppliersAccount : rules.customersAccount).left(35);
    return !account.isEmpty();
}

QString SetEntegRefKeyModul(int modul)
{
    return PadLeft(QString::number(modul == -1 ? Session().GetModulNo() : modul), 2, u'0');
}

QString FormerlyStoredKey(const QString& key)
{
    QString stored = key.left(kKeyWidth);
    // The cut can split a surrogate pair: 49 plain letters followed by an emoji leave its first
    // half as unit 50, which becomes "?".
    if (!stored.isEmpty() && stored.back().isHighSurrogate())
        stored.back() = u'?';
    return stored;
}

bool KeySearch::AnyBranch() const
{
    // The third character is not checked, so "11X_____42" qualifies. A shorter key gives an empty
    // middle and fails.
    return key.startsWith("11") && key.mid(kBranchAt).startsWith(kAnyBranch);
}

bool KeySearch::StoredFormerlyOtherwise() const
{
    return FormerlyStoredKey(key) != FirstCharacters(key, kKeyWidth);
}

QString KeySearch::Condition(const QString& column) const
{
    // An empty key would otherwise become the pattern "%", which matches every key.
    if (key.trimmed().isEmpty())
        return " 1 = 0 ";
    const QString condition = column + " LIKE :anahtar ESCAPE '!'";
    // The parentheses keep both alternatives together when a caller appends an AND.
    if (StoredFormerlyOtherwise())
        return " (" + condition + " OR " + column + " LIKE :eskianahtar ESCAPE '!') ";
    return " " + condition + " ";
}

QString KeySearch::OwnBranchCondition() const
{
    // The wildcard would also match other branches' receipts with the same remainder.
    return Condition() + (AnyBranch() ? "AND" + Session().WhereXValue() : QString());
}

Params KeySearch::ToParams(const Params& more) const
{
    const auto pattern = [this](const QString& stored, bool whole) {
        // The branch's wildcards are left out of the escaping, which would make them literal:
        // "11X_____A_7" becomes "11X_____A!_7".
        const QString escaped = AnyBranch() ? EscapedForLike(stored.left(kBranchAt)) + kAnyBranch +
                                                  EscapedForLike(stored.mid(kBranchAt + kAnyBranch.size()))
                                            : EscapedForLike(stored);
        return whole ? escaped : escaped + "%";
    };
    Params params{{"anahtar", pattern(FirstCharacters(key, kKeyWidth), exact)}};
    // A key cut formerly is longer than its column, so that the cut is the whole of each key stored under it: a start
    // would also find another document's key stored now, whose character after it is another.
    if (StoredFormerlyOtherwise())
        params = params + Params{{"eskianahtar", pattern(FormerlyStoredKey(key), true)}};
    return params + more;
}

} // namespace tavelmor
