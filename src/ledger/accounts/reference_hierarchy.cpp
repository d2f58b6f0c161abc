/*
 * Totals a trial balance along the reference hierarchy and rewrites that hierarchy in TBLTAVAREF.
 * PrepareReferenceData fills totals_ by climbing from detail rows through their headings, and the
 * two lookups after it read that map alone, so it has to run first. SaveReferenceHierarchy and
 * DeleteExistLedgerGroupReferences both flatten the table to unlinked detail codes, each in its
 * own transaction. Saving then adds a main and a group reference per unit and branch.
 */
#include "ledger/accounts/reference_hierarchy.h"

#include "core/db/sql.h"
#include "core/lib/accounting_settings.h"
#include "core/lib/text_helpers.h"
#include "core/lib/version.h"
#include "core/session/session.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/messages.h"

#include <QRegularExpression>
#include <QSet>

namespace tavelmor {

namespace {

namespace msg {
constexpr Message Ana{510};
constexpr Message Grup{511};
constexpr Message Muavin{512};
} // namespace msg

/// In the order of `TReferencePrintTotalType`.
constexpr const char* kTotalColumns[] = {"BORCTUT", "ALACTUT", "BORCMIK", "ALACMIK", "DOVBORCTUT", "DOVALACTUT"};

QChar KindOf(const DbRow& row)
{
    return FirstChar(row["REF_AGM"].AsString(), u'M');
}

/// The parent of every main and group reference. A main reference that only its groups name counts as known.
QHash<QString, QString> ParentsOfHeadings(const DbRows& rows)
{
    QHash<QString, QString> parents;
    for (const DbRow& row : rows) {
        const QString code = row["GRUP_KOD"].AsString();
        const QString parent = row["BAGLIREFKOD"].AsString();
        if (KindOf(row) == u'A') {
            parents[code] = QString();
        } else if (KindOf(row) == u'G') {
            // Row order does not matter: with group G1 under A1 read first, A1 gets an empty
            // parent below, and a later row of its own replaces that. A parent already read keeps
            // its entry.
            parents[code] = parent;
            if (!parent.isEmpty() && !parents.contains(parent))
                parents[parent] = QString();
        }
    }
    return parents;
}

void InitReferenceCodes()
{
    Execute("UPDATE TBLTAVAREF SET BAGLIREFKOD = NULL, AGM = 'M'");
}

void AddHeading(const DbRow& pair, const QString& code, const QString& kind, const Variant& parent)
{
    InsertRow("TBLTAVAREF", {{"ISLETME_KODU", pair["ISLETME_KODU"]},
                             {"SUBE_KODU", pair["SUBE_KODU"]},
                             {"GRUP_KOD", code},
                             {"AGM", kind},
                             {"BAGLIREFKOD", parent},
                             {"KAYITYAPANKUL", Session().GetKullaniciAdi()},
                             {"KAYITTARIHI", Now()}});
}

} // namespace

bool RefHiyerarsiKullanilsin()
{
    return IsVersionAtLeast(9, 0, 41) && TavSettings().Is("REFHIYERARSIKULLAN");
}

QString ReferenceViewName()
{
    return RefHiyerarsiKullanilsin() ? "TAVAREFBASE" : "TAVAREF";
}

TReferenceCodeType ReferenceCodeType(const QString& kind)
{
    return kind == "A" ? rctLedger : kind == "G" ? rctGroup : rctSubsidiary;
}

QString ReferenceKindCaption(const QString& kind)
{
    return kind == "A" ? msg::Ana.Text() : kind == "G" ? msg::Grup.Text() : kind == "M" ? msg::Muavin.Text() : kind;
}

void TReferenceCodeManager::PrepareReferenceData(const DbRows& rows, TReferenceFXPrintType currency)
{
    const QHash<QString, QString> parents = ParentsOfHeadings(rows);
    // The enum follows kTotalColumns, so without a currency the loop ends at index 3 and the DOV
    // columns are not read.
    const int lastKind = currency == rFXPrnNone ? rPrnTotalCreditQuantity : rPrnTotalFXCreditAmount;
    totals_.clear();
    for (const DbRow& row : rows) {
        // A detail whose parent is not a known heading is skipped, and then has no total of its
        // own either.
        QString parent = row["BAGLIREFKOD"].AsString();
        if (KindOf(row) != u'M' || !parents.contains(parent))
            continue;
        // A set, so that parents which name each other end the walk.
        QSet<QString> path{row["GRUP_KOD"].AsString()};
        // Detail 10 under G1 under A1 gives the path {10, G1, A1}. For a code without an entry
        // value() returns an empty string, which ends the climb.
        for (; !parent.isEmpty() && !path.contains(parent); parent = parents.value(parent))
            path.insert(parent);
        for (const QString& code : path) {
            for (int kind = 0; kind <= lastKind; ++kind)
                totals_[code][kind] += row[kTotalColumns[kind]].AsDecimal();
        }
    }
}

Decimal TReferenceCodeManager::GetReferenceDataTotalInfoByType(const QString& code, TReferencePrintTotalType kind) const
{
    return totals_.value(code)[kind];
}

bool TReferenceCodeManager::CheckReferenceDataTotalInfoExists(const QString& code) const
{
    // An unknown code and one whose sums are all zero look the same here, while 100 debit against
    // 100 credit still counts, as the two are kept apart.
    return totals_.value(code) != Totals{};
}

void TReferenceCodeManager::SaveReferenceHierarchy(const TReferencePrefixResultData& prefixes)
{
    Transaction transaction;
    const DbRows pairs = Select(
        "SELECT ISLETME_KODU, SUBE_KODU FROM TBLTAVAREF GROUP BY ISLETME_KODU, SUBE_KODU ORDER BY ISLETME_KODU, SUBE_KODU");
    // Read once and counted up in the loop: with R7 the highest code, three pairs get R8, R9 and
    // R10.
    qint64 ledgerNumber = PrepareLedgerGroupPrefixNo(prefixes.LedgerPrefix);
    qint64 groupNumber = PrepareLedgerGroupPrefixNo(prefixes.GroupPrefix);
    // Has to precede the loop: old headings become details that the new groups then take in, and
    // run later it would wipe the links just made.
    InitReferenceCodes();
    for (const DbRow& pair : pairs) {
        const QString ledger = prefixes.LedgerPrefix + QString::number(ledgerNumber++);
        const QString group = prefixes.GroupPrefix + QString::number(groupNumber++);
        AddHeading(pair, ledger, "A", {});
        AddHeading(pair, group, "G", ledger);
        // The AGM condition leaves out the two headings just inserted for the pair; without it the
        // group would become its own parent.
        Execute(R"(UPDATE TBLTAVAREF SET BAGLIREFKOD = :grup, DUZELTMEYAPANKUL = :kullanici, DUZELTMETARIHI = :an
                   WHERE ISLETME_KODU = :isletme AND SUBE_KODU = :sube AND AGM = 'M')",
                {{"grup", group},
                 {"kullanici", Session().GetKullaniciAdi()},
                 {"an", Now()},
                 {"isletme", pair["ISLETME_KODU"]},
                 {"sube", pair["SUBE_KODU"]}});
    }
    transaction.Commit();
}

void TReferenceCodeManager::DeleteExistLedgerGroupReferences()
{
    try {
        Transaction transaction;
        // A heading that journal lines carry stays, as a detail code, so that no line points at a code gone: the
        // lines of every branch and business unit, as the removal takes the codes of all of them.
        Execute("DELETE FROM TBLTAVAREF WHERE AGM IN ('A', 'G') AND NOT EXISTS "
                "(SELECT 1 FROM TBLTAVFIS WHERE TBLTAVFIS.REF_KOD = TBLTAVAREF.GRUP_KOD)");
        // Comes after the DELETE, which finds headings by their AGM; this sets every AGM to M and
        // clears the links to deleted groups.
        InitReferenceCodes();
        transaction.Commit();
    } catch (const EKovDataBaseError&) {
        RaiseWarning(ExceptionMessage());
    }
}

qint64 TReferenceCodeManager::PrepareLedgerGroupPrefixNo(const QString& prefix)
{
    static const QRegularExpression trailingDigits("[0-9]+$");
    qint64 highest = 0;
    // Codes are unique across all units and kinds, so the table is asked and not a view.
    for (const QString& code : SelectTexts("SELECT GRUP_KOD FROM TBLTAVAREF")) {
        // Digits are sought behind the prefix only: for prefix A1, code A15 yields 5 and the next
        // is A16. A code without trailing digits counts as 0.
        if (code.startsWith(prefix))
            highest = std::max(highest, trailingDigits.match(code.mid(prefix.size())).captured().toLongLong());
    }
    return highest + 1;
}

} // namespace tavelmor
