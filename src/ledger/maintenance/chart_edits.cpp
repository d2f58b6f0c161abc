/*
 * Copies, deletes and links accounts in MUPLAN, by subtree or by range of codes. Copying and
 * deleting first read the list of codes, then go through it one account at a time inside a
 * transaction that is committed after the last one, so an error on the way leaves the chart as it
 * was. Linking is a single statement and needs no such frame.
 */
#include "ledger/maintenance/chart_edits.h"

#include "core/db/sql.h"
#include "core/session/session.h"
#include "ledger/accounts/account_rules.h"
#include "platform/clock.h"
#include "platform/errors.h"

namespace tavelmor {

namespace {

/// Its charts have no account groups.
constexpr int kCultureWithoutGroups = 6;

void CopyAccount(const QString& source, const QString& target, const Variant& group)
{
    const QString copied = R"(AGM, HS_ADI, HS_YD_ADI, OLCU_BIRIM, HS_BLKZ, CALIS_TIP, CALIS_BAG, DOVIZLIMI, DOVIZ_TIPI,
                              HESAPLAMATURU, DOVIZKONTROL, UPDATE_KODU, SUBE_KODU, ISLETME_KODU)";
    Execute(QString(R"(INSERT INTO MUPLAN (HESAP_KODU, HS_GRKOD, %1)
                       SELECT CAST(:hedef AS varchar), CAST(:grup AS varchar), %1 FROM MUPLAN WHERE HESAP_KODU = :kaynak)")
                .arg(copied),
            {{"hedef", target}, {"grup", group}, {"kaynak", source}});
    // The function is called once for each MUPLANEK row of the source, so an account without such
    // a row gets none for its copy.
    Execute(R"(SELECT KSP_TAVAMASPINSERT(:hedef, :bugun, :kullanici, NULL, NULL,
                                         KULL1N, KULL2N, KULL3N, KULL4N, KULL5N, KULL6N, KULL7N, KULL8N,
                                         KULL1S, KULL2S, KULL3S, KULL4S, KULL5S, KULL6S, KULL7S, KULL8S)
               FROM MUPLANEK WHERE KOD = :kaynak)",
            {{"hedef", target}, {"bugun", Today()}, {"kullanici", Session().GetKullaniciAdi()}, {"kaynak", source}});
}

} // namespace

bool CopyAccountTree(const QString& base, const QString& code, const AccountProgress& progress)
{
    const bool grouped = Session().KulturNo != kCultureWithoutGroups;
    const bool groupKnown = Exists("SELECT 1 FROM MUGRUP WHERE GRUP_KOD = :grup", {{"grup", code.left(2)}});
    // Code 120-05 goes to group 12 if MUGRUP has it; otherwise a copy of 100-01 goes to group 10.
    const Variant group = grouped ? Variant((groupKnown ? code : base).left(2)) : Variant();

    Transaction transaction;
    const QStringList sources = SelectTexts(
        R"(SELECT a.HESAP_KODU FROM MUPLAN a
           WHERE starts_with(a.HESAP_KODU || '-', CAST(:eski AS text) || '-')
             AND NOT EXISTS (SELECT 1 FROM MUPLAN b
                             WHERE b.HESAP_KODU = CAST(:yeni AS text) || substr(a.HESAP_KODU, :devam))
           ORDER BY 1)",
        {{"eski", base}, {"yeni", code}, {"devam", static_cast<int>(base.size()) + 1}});
    for (const QString& source : sources) {
        if (progress)
            progress(source);
        // With base 100-01 and code 120-05, account 100-01-002 becomes 120-05-002. The dash added
        // in the query keeps 100-011 out of the subtree.
        CopyAccount(source, code + source.mid(base.size()), group);
    }
    transaction.Commit();
    return !grouped || groupKnown || sources.isEmpty();
}

void DeleteAccountRange(const QString& first, const QString& last, const AccountProgress& progress)
{
    Transaction transaction;
    // Backwards, so that an account's turn comes after its sub-accounts'.
    for (const QString& code :
         SelectTexts("SELECT HESAP_KODU FROM MUPLAN WHERE HESAP_KODU BETWEEN :ilk AND :son ORDER BY 1 DESC",
                     {{"ilk", first}, {"son", last}})) {
        if (progress)
            progress(code);
        // Checked just before each deletion, not for the whole range beforehand, as sub-accounts
        // inside the range must be gone by their parent's turn.
        if (const std::optional<Message> refusal = DeletionRefusal(code))
            throw EKovrelWarning({code + ": " + refusal->Text(), *refusal});
        Execute("DELETE FROM MUPLAN WHERE HESAP_KODU = :kod", {{"kod", code}});
    }
    transaction.Commit();
}

void LinkAccountRange(const QString& first, const QString& last, bool linked)
{
    Execute("UPDATE MUPLAN SET CALIS_BAG = :bag WHERE HESAP_KODU BETWEEN :ilk AND :son",
            {{"bag", linked ? "E" : "H"}, {"ilk", first}, {"son", last}});
}

} // namespace tavelmor
