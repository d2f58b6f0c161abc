/*
 * Brings account codes into the dashed form of the company's levels and answers questions about an
 * account from its row in the chart. The levels and switches come from the session at each call,
 * so nothing is cached here. AccountRow looks a code up exactly as given, so a code typed without
 * "-" has to pass HesapKoduFormatla or AccountCodeAsKept first; both rewrite the caller's string.
 * The last functions swap one account for another, by the chart's inflation setting or by the
 * session's transaction masks.
 */
#include "ledger/posting/account_codes.h"

#include "core/db/procedure_call.h"
#include "core/db/sql.h"
#include "core/session/session.h"
#include "core/session/transaction_accounts.h"
#include "platform/message_box.h"

#include <algorithm>
#include <span>

namespace tavelmor {

namespace msg {
constexpr Message HesapCariyeBagli{216, 11};
} // namespace msg

namespace {

std::span<const int> LevelLengths()
{
    const TTavRec& levels = Session().TavRec;
    // The clamp keeps a level count outside the array from reading past it. The span points into
    // the session's own record and copies nothing.
    return std::span(levels.Seviyeler).first(std::clamp<int>(levels.HsSev, 0, levels.Seviyeler.size()));
}

bool DashedCodeFits(QStringView rest)
{
    int walked = 0;
    for (const int length : LevelLengths()) {
        if (rest.size() < length)
            return false;
        // Steps over the level and the character after it. With lengths 3, 2, 3 the code
        // 100-01-001 shrinks to 01-001, then 001, then nothing; "100-0" fails at the second level
        // because one character is left where two are needed.
        rest = rest.mid(length + 1);
        walked += length + 1;
        if (rest.isEmpty())
            break;
    }
    return rest.size() < walked;
}

/// Empty when the code ends within a level, or goes on after the last.
QString WithDashes(QStringView rest)
{
    QStringList levels;
    for (const int length : LevelLengths()) {
        if (rest.size() < length)
            break;
        levels << rest.left(length).toString();
        rest = rest.mid(length);
        // Only a code used up exactly at a level's end succeeds: with lengths 3, 2, 3 the code
        // 10001 gives 100-01, while 1000 stops with one character left and gives nothing.
        if (rest.isEmpty())
            return levels.join(u'-');
    }
    return {};
}

/// Each "?" of the mask takes the code's character at its place.
QString FillMask(QString mask, const QString& code)
{
    // Runs from the end because a "?" beyond the code's last character is replaced by nothing,
    // which shortens the mask; going forward, the places still to be visited would shift.
    for (qsizetype at = mask.size() - 1; at >= 0; --at)
        if (mask[at] == u'?')
            mask.replace(at, 1, code.mid(at, 1));
    return mask;
}

DbRow AccountRow(const QString& code)
{
    return SelectRow(
        "SELECT AGM, HS_ADI, HS_YD_ADI, OLCU_BIRIM, HS_BLKZ, CALIS_BAG FROM MUPLAN WHERE HESAP_KODU = :kod",
        {{"kod", code}});
}

bool IsDetail(const DbRow& account)
{
    return account["AGM"] == Variant(AccountLevel::Detail);
}

} // namespace

// Without the level check any code but an empty one passes unchanged. A code with "-" is only
// tested, and one without is rewritten only when it fits, so a refused code stays as typed.
bool HesapKoduFormatla(QString& code)
{
    if (!Session().TavRec.HesSevSab)
        return !code.isEmpty();
    if (code.contains(u'-'))
        return DashedCodeFits(code);
    const QString dashed = WithDashes(code);
    if (!dashed.isEmpty())
        code = dashed;
    return !dashed.isEmpty();
}

bool AccountCodeAsKept(QString& code)
{
    return code.contains(u'-') || HesapKoduFormatla(code);
}

bool HesapKoduKontrol(QString& code, QString& name, bool checkCalisBag)
{
    // Cleared first, so that no refusal below leaves the name of an earlier account with the
    // caller.
    name.clear();
    // A code with its "-" is looked up as it stands: an account opened before the levels were changed keeps its code,
    // which the levels may no longer write, and goes on taking postings.
    if (!code.contains(u'-') && (!Session().TavRec.HesSevSab || !HesapKoduFormatla(code)))
        return false;
    const DbRow account = AccountRow(code);
    if (!IsDetail(account))
        return false;
    if (checkCalisBag && account["CALIS_BAG"].AsString() == "E") {
        Tell(msg::HesapCariyeBagli);
        return false;
    }
    name = account["HS_ADI"].AsString();
    return true;
}

bool HesapAdiGetir(QString& code, QString& name)
{
    // A code that cannot be brought into form skips the query; the empty row then gives an empty
    // name and false.
    const DbRow account = AccountCodeAsKept(code) ? AccountRow(code) : DbRow();
    name = account["HS_ADI"].AsString();
    return bool(account);
}

bool IsDetailAccount(const QString& code)
{
    return IsDetail(AccountRow(code));
}

bool HoldDetailAccount(const QString& code)
{
    // A shared lock lets several stations post to the same account at once, while a change or
    // deletion of the row waits. It lasts only as long as the transaction, so the caller must have
    // one open.
    return Exists("SELECT 1 FROM TBLMUPLAN WHERE HESAP_KODU = :kod AND AGM = :muavin FOR SHARE",
                  {{"kod", code}, {"muavin", Variant(AccountLevel::Detail)}});
}

AccountNameAndUnit HesapAdiBirimGetir(const QString& code, bool firstLanguage)
{
    const DbRow account = AccountRow(code);
    return {account[firstLanguage ? "HS_ADI" : "HS_YD_ADI"].AsString(), account["OLCU_BIRIM"].AsString()};
}

QString HsBlkzGetir(const QString& code)
{
    return AccountRow(code)["HS_BLKZ"].AsString();
}

bool HesapKoduAyracUyumlu(const QString& code, const QString& mask)
{
    // Without a mask any code but an empty one is accepted.
    if (code.isEmpty() || mask.isEmpty())
        return !code.isEmpty();
    if (mask.size() < code.size())
        return false;
    for (qsizetype at = 0; at < code.size(); ++at)
        if (mask[at] == u'-' && code[at] != u'-')
            return false;
    // For the mask 999-99-999 the code 100-01 ends where the mask has "-" and passes; 100-0 ends
    // before a 9 and is refused.
    return mask.size() == code.size() || mask[code.size()] == u'-';
}

QString ParentAccountCode(const QString& code)
{
    return code.contains(u'-') ? code.left(code.lastIndexOf(u'-')) : QString();
}

UpperAccount UstHesapBilgisi(const QString& code)
{
    if (!code.contains(u'-'))
        return {.exists = true, .codeIsMain = true};
    const DbRow parent = AccountRow(ParentAccountCode(code));
    return {.isDetail = IsDetail(parent), .exists = bool(parent)};
}

QString EnfFarkHesapKoduSql(const QString& code)
{
    // Descending, M and G come before A: an account's own setting beats its main account's.
    return QString(R"(COALESCE((SELECT M1.ENF_FARK_HESKOD FROM MUPLAN M1
                                JOIN MUPLAN M2 ON M2.HESAP_KODU = M1.ENF_FARK_HESKOD AND M2.CALIS_BAG = 'F'
                                WHERE M1.HESAP_KODU IN (%1, SUBSTRING(%1 FROM 1 FOR 3))
                                ORDER BY M1.AGM DESC LIMIT 1), %1))")
        .arg(code);
}

QString EnfFarkHesapKodu(const QString& code)
{
    if (code.isEmpty())
        return {};
    // The expression is pasted into the statement as SQL, so the code goes in as a cast parameter
    // and never as bare text.
    return SelectValue("SELECT " + EnfFarkHesapKoduSql("CAST(:kod AS VARCHAR)"), {{"kod", code}}).AsString();
}

bool StokHesDegHesabiMi(const QString& code)
{
    return Exists("SELECT 1 FROM STOKHESDEG WHERE HESAPKODU = :kod", {{"kod", code}});
}

QString ConvertIslemHesKodu(const QString& code, const QString& transactionType)
{
    if (!Session().IslemHesKodAktif || transactionType.isEmpty())
        return code;
    for (const TIslemHesKodRec& item : GetIslemHesKodlari())
        if (item.IslemTipi == transactionType && FillMask(item.KaynakHesKod, code) == code)
            return FillMask(item.HedefHesKod, code);
    return code;
}

void HesapPlaniKopyala(const QString& targetCompany)
{
    TKSPCall("KSP_TAVPLANKOPYALA").Run({targetCompany});
}

} // namespace tavelmor
