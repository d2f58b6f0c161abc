/*
 * Holds the account rules that depend on the code's shape, its first digit or what the database
 * has under it. One part proposes defaults for a new account from its code. The other part answers
 * whether an account may be placed, changed in kind or deleted, and returns either the message
 * that explains the refusal or nothing when the step is allowed.
 */
#include "ledger/accounts/account_rules.h"

#include "core/db/sql.h"
#include "core/session/session.h"
#include "ledger/posting/account_codes.h"

namespace tavelmor {

namespace {

namespace msg {
constexpr Message UstHesapYok{920};
constexpr Message UstHesapMuavin{921};
constexpr Message AltHesaplariVar{923};
constexpr Message EntegrasyondaKullaniliyor{2400};
constexpr Message FislerdeKullaniliyor{3399};
constexpr Message FislerdeKullaniliyorTuruDegismez{14693};
constexpr Message AltHesaplariVarMuavinOlamaz{14694};
} // namespace msg

bool InClass(const QString& code, QStringView classes)
{
    return !code.isEmpty() && classes.contains(code.front());
}

} // namespace

// Lengths 3, 2 and 3 give "XXX-XX-XXX". Lengths of zero or less are left out, so they add no stray
// dash.
QString LevelMask(const QList<int>& lengths)
{
    QStringList levels;
    for (const int length : lengths) {
        if (length > 0)
            levels << QString(length, u'X');
    }
    return levels.join(u'-');
}

// Empty when the session has no fixed levels; otherwise only the first HsSev lengths count.
QString SessionLevelMask()
{
    const TTavRec& levels = Session().TavRec;
    if (!levels.HesSevSab)
        return {};
    return LevelMask(QList<int>(levels.Seviyeler.begin(), levels.Seviyeler.end()).mid(0, levels.HsSev));
}

// Counts dashes, so 120-01-005 has depth 3, and an empty code still has depth 1.
int AccountDepth(const QString& code)
{
    return static_cast<int>(code.count(u'-')) + 1;
}

QString MainAccountCode(const QString& code)
{
    return code.section(u'-', 0, 0);
}

// 120 and 710 give "B", while 711 and 320 give "A". An empty code also falls to "A".
QString DefaultWorkingSide(const QString& code)
{
    const bool costAccount = InClass(code, u"7") && code.mid(2, 1) != "1"; // 7x1 is its reflection account.
    return InClass(code, u"12") || costAccount ? "B" : "A";
}

// A typed code with a dash, or any code of class 7, takes the type stored for its main account, or
// "A" if none is found. Otherwise the first digit decides: 320 gives "P", 600 gives "G" and 100
// gives "A".
QString DefaultAccountType(const QString& code, const QString& typed)
{
    if (typed.contains(u'-') || InClass(code, u"7")) {
        const QString type =
            SelectValue("SELECT HS_BLKZ FROM MUPLAN WHERE HESAP_KODU = :kod", {{"kod", MainAccountCode(code)}})
                .AsString();
        return type.isEmpty() ? "A" : type;
    }
    return InClass(code, u"345") ? "P" : InClass(code, u"6") ? "G" : "A";
}

QString DefaultAccountLevel(const QString& code)
{
    constexpr int usualDetailDepth = 3;
    const TTavRec& levels = Session().TavRec;
    const int depth = AccountDepth(code);
    if (depth == 1)
        return "A";
    // With fixed levels only the last one is a detail: if HsSev is 4, a code of depth 3 is "G".
    // Without them depth 3 is already "M".
    return (levels.HesSevSab ? depth == levels.HsSev : depth >= usualDetailDepth) ? "M" : "G";
}

bool CanBeMonetary(const QString& code)
{
    return InClass(code, u"1234");
}

bool CanBeInInventoryBook(const QString& code, const QString& level)
{
    return level == "A" && InClass(code, u"12345");
}

// Number 1 gives BASLIK1 and text 1 BASLIK5; number 5 gives BASLIK9 and text 5 BASLIK13. The
// formula holds for field numbers 1 to 8.
QString ExtraFieldTitleColumn(int number, bool numeric)
{
    // The titles take turns in fours: numbers 1-4, texts 1-4, numbers 5-8, texts 5-8.
    return QString("BASLIK%1").arg(number + (number > 4 ? 4 : 0) + (numeric ? 0 : 4));
}

bool IsInflationDifferenceAccount(const QString& code)
{
    return Exists(QString("SELECT 1 FROM MUPLAN WHERE HESAP_KODU = :kod AND ") + kInflationDifferenceAccounts,
                  {{"kod", code}});
}

std::optional<QString> CurrencyName(int currency)
{
    const DbRow row = SelectRow("SELECT ISIM FROM KUR WHERE SIRA = :sira", {{"sira", currency}});
    return row ? std::optional(row[0].AsString()) : std::nullopt;
}

std::optional<Message> PlaceRefusal(const QString& code)
{
    const UpperAccount upper = UstHesapBilgisi(code);
    if (!upper.exists)
        return msg::UstHesapYok;
    if (upper.isDetail)
        return msg::UstHesapMuavin;
    return std::nullopt;
}

namespace {

Params AccountAndBelow(const QString& code)
{
    // "." follows "-", so the range holds exactly the codes below this one.
    return {{"kod", code}, {"ilk", code + "-"}, {"son", code + "."}};
}

bool HasLines(const Params& account)
{
    return Exists("SELECT 1 FROM TBLTAVFIS WHERE HES_KOD = :kod", account);
}

// For 120 the range runs from "120-" up to but not including "120.", so 120-01 is found, while 120
// itself and 1200 are not.
bool HasSubAccounts(const Params& account)
{
    return Exists("SELECT 1 FROM TBLMUPLAN WHERE HESAP_KODU >= :ilk AND HESAP_KODU < :son", account);
}

} // namespace

std::optional<Message> KindChangeRefusal(const QString& code, const QString& stored, const QString& level)
{
    // Only a change to or from "M" needs a check; a switch between "A" and "G" passes without a
    // query.
    if (stored == level || (stored != "M" && level != "M"))
        return std::nullopt;
    const Params account = AccountAndBelow(code);
    if (stored == "M" && HasLines(account))
        return msg::FislerdeKullaniliyorTuruDegismez;
    if (level == "M" && HasSubAccounts(account))
        return msg::AltHesaplariVarMuavinOlamaz;
    return std::nullopt;
}

// The order of the checks decides which reason is given when several apply. Lines are sought under
// the exact code, and sub-accounts by the range below it.
std::optional<Message> DeletionRefusal(const QString& code)
{
    const Params account = AccountAndBelow(code);
    if (Exists("SELECT 1 FROM TBLTAVAGEC WHERE KOD = :kod", account))
        return msg::EntegrasyondaKullaniliyor;
    if (HasLines(account))
        return msg::FislerdeKullaniliyor;
    if (HasSubAccounts(account))
        return msg::AltHesaplariVar;
    return std::nullopt;
}

} // namespace tavelmor
