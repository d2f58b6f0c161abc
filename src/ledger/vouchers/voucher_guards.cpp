#include "ledger/vouchers/voucher_guards.h"

#include "core/db/spare_columns.h"
#include "core/db/sql.h"
#include "core/lib/accounting_settings.h"
#include "core/lib/text_helpers.h"
#include "core/lib/version.h"
#include "core/session/modules.h"
#include "core/session/session.h"
#include "ledger/posting/e_ledger_lock.h"
#include "ledger/posting/voucher_lines.h"
#include "platform/errors.h"
#include "platform/message_box.h"

#include <QSet>

#include <algorithm>

namespace tavelmor {

namespace {

namespace msg {
constexpr Message BelgeKilitli{-6198};
constexpr Message EDefterOlusturulmus{-6231};
constexpr Message EntegreFisHakkiYok{2141};
constexpr Message StokVirmaniVar{2971};
constexpr Message BagliFisHakkiYok{3364};
} // namespace msg

constexpr int kLinkedVoucherProgram = 300;

/// The integration keys of the lines that the change concerns.
QStringList PostedKeys(const VoucherChange& change)
{
    if (change.access == Access::Add)
        return {};
    return SelectTexts(QString("SELECT DISTINCT ENTEGREFKEY FROM TAVFIS") + kWhereLines +
                           "AND TRIM(ENTEGREFKEY) <> ''" + (change.line ? " AND SIRA = :sira" : ""),
                       change.key.ToParams({{"sira", change.line}}));
}

/// A header's descriptions are the user's own, also over posted lines.
bool NeedsPostedDocumentRight(const VoucherChange& change)
{
    return Session().EntegreFisKoruma && (change.line || change.access == Access::Delete);
}

/// The days of the voucher's lines in `table`, each once, the earliest first.
QList<QDate> LineDates(const char* table, const VoucherKey& key)
{
    QList<QDate> dates;
    for (const DbRow& row :
         Select(QString("SELECT DISTINCT TARIH FROM ") + table + kWhereLines + "AND TARIH IS NOT NULL ORDER BY TARIH",
                key.ToParams()))
        dates << row["TARIH"].AsDate();
    return dates;
}

/// The days that the change touches. Deleting a whole voucher removes every line, and a line of a day on which the user
/// may not work, or of a month whose e-ledger exists, goes with it: so each of its lines' days counts, not only the
/// first line's, the earliest day first; and so do those of another branch's lines that the session does not see,
/// which go too. Any other change counts the day it names, or the first line's.
QList<QDate> ChangedDates(const VoucherChange& change)
{
    if (change.date.isValid())
        return {change.date};
    if (change.access != Access::Delete || change.line)
        return {VoucherDate(change.key)};
    const QList<QDate> dates = LineDates("TBLTAVFIS", change.key);
    return dates.isEmpty() ? QList<QDate>{QDate()} : dates;
}

/// Its ledger decides whose locks count, whether the e-ledger binds it and whether its documents protect it, whatever
/// window or run reaches it.
Ledger LedgerOf(const VoucherChange& change)
{
    return change.ledger ? *change.ledger : VoucherLedger(change.key);
}

/// Whether the voucher's document lock holds against the change. Taking one of its lines out changes the voucher, so
/// a lock against changes holds against it as well as one against deletion.
bool IsLockedAgainst(const VoucherChange& change, Ledger ledger)
{
    if (!LockedVouchers({change.key}, change.access, ledger).isEmpty())
        return true;
    return change.access == Access::Delete && change.line &&
           !LockedVouchers({change.key}, Access::Change, ledger).isEmpty();
}

/// The guards as far as the rights and days, or all of them.
enum class Guards { UpToRights, All };

std::optional<VoucherRefusal> FirstRefusal(const VoucherChange& change, Guards guards);

void TellAndAbort(const std::optional<VoucherRefusal>& refusal)
{
    if (!refusal)
        return;
    // The window of a linked voucher shows by its disabled edits that it is protected.
    if (refusal->guard != VoucherGuard::LinkedDocument)
        Warn(refusal->reason);
    throw EAbort(refusal->reason);
}

} // namespace

QList<VoucherKey> LockedVouchers(const QList<VoucherKey>& keys, Access access, Ledger ledger)
{
    QStringList keyData;
    for (const VoucherKey& key : keys)
        keyData << VoucherKeyData(key).join(kKeyDataSeparator);
    const QList<int> programs =
        ledger == Ledger::Ifrs ? QList<int>{kVoucherProgram, kIfrsVoucherProgram} : QList<int>{kVoucherProgram};
    const QStringList locked = LockedDocuments(
        nmTavelmor, programs, keyData, GetKilitlenecekIslem(access == Access::Delete ? rightDelete : rightChange));
    QList<VoucherKey> found;
    for (qsizetype index = 0; index < keys.size(); ++index) {
        if (locked.contains(keyData[index]))
            found << keys[index];
    }
    return found;
}

std::optional<VoucherRefusal> CheckVoucherChange(const VoucherChange& change)
{
    return FirstRefusal(change, Guards::All);
}

namespace {

std::optional<VoucherRefusal> FirstRefusal(const VoucherChange& change, Guards guards)
{
    const Ledger ledger = LedgerOf(change);
    if (IsLockedAgainst(change, ledger))
        return VoucherRefusal{VoucherGuard::DocumentLock, msg::BelgeKilitli};

    const QList<QDate> dates = ChangedDates(change);
    for (const QDate& day : dates) {
        if (const QString reason = RightsRefusal(nmTavelmor, kVoucherProgram, change.access, day); !reason.isEmpty())
            return VoucherRefusal{VoucherGuard::Right, reason};
    }
    if (guards == Guards::UpToRights)
        return std::nullopt;

    const QStringList posted = PostedKeys(change);
    if (!posted.isEmpty() && NeedsPostedDocumentRight(change) && !TavFisHakKontrol(change.access, false))
        return VoucherRefusal{VoucherGuard::PostedDocument, msg::EntegreFisHakkiYok};

    const QList<int> branches = LineBranches(change);
    QSet<int> months;
    for (const QDate& day : dates) {
        // The e-ledger closes whole months: one look for each.
        const int month = day.year() * 100 + day.month();
        if (months.contains(month))
            continue;
        months << month;
        if (std::optional<VoucherRefusal> refusal = ELedgerRefusal(ledger, day, branches))
            return refusal;
    }

    if (!posted.isEmpty() && Exists("SELECT 1 FROM STOKVIRMAN WHERE ENTEGREFKEY IN (:keys)", {{"keys", posted}}))
        return VoucherRefusal{VoucherGuard::StockTransfer, msg::StokVirmaniVar};

    // No IFRS voucher is protected for the documents that posted it: its window shows none as protected, and the
    // discounting's own vouchers are posted ones.
    const Access linkedAccess = change.access == Access::Delete ? Access::Delete : Access::Change;
    if (ledger == Ledger::Statutory && !MayTouchLinkedVouchers(linkedAccess) && IsLinkedVoucher(change.key))
        return VoucherRefusal{VoucherGuard::LinkedDocument, msg::BagliFisHakkiYok};
    return std::nullopt;
}

} // namespace

QList<int> LineBranches(const VoucherChange& change)
{
    if (!Session().SubeliTavelmor || !GetBFormMasPrm().EDefterBelgelerKontrolEdilsin ||
        (change.access == Access::Add && !change.line))
        return {};
    return StoredLineBranches(change.key, change.line);
}

std::optional<VoucherRefusal> ELedgerRefusal(Ledger ledger, QDate date, const QList<int>& lineBranches)
{
    // The e-ledger holds the statutory books only, and IFRS adjustments are made after it.
    if (!date.isValid() || ledger == Ledger::Ifrs)
        return std::nullopt;
    const bool open = EDefterDonemAcikMi(date) && std::ranges::all_of(lineBranches, [date](int branch) {
                          return branch == Session().GetSubeKodu() || ELedgerLock(branch).IsOpen(date);
                      });
    if (!open)
        return VoucherRefusal{VoucherGuard::ELedger, msg::EDefterOlusturulmus};
    return std::nullopt;
}

void RequireVoucherChange(const VoucherChange& change)
{
    TellAndAbort(CheckVoucherChange(change));
}

void RequireVoucherRights(const VoucherChange& change)
{
    TellAndAbort(FirstRefusal(change, Guards::UpToRights));
}

std::optional<VoucherRefusal> LockRefusal(const VoucherChange& change)
{
    if (!IsLockedAgainst(change, LedgerOf(change)))
        return std::nullopt;
    return VoucherRefusal{VoucherGuard::DocumentLock, msg::BelgeKilitli};
}

void RequireVoucherUnlocked(const VoucherChange& change)
{
    if (!IsLockedAgainst(change, LedgerOf(change)))
        return;
    Warn(msg::BelgeKilitli);
    throw EAbort(msg::BelgeKilitli);
}

QStringList VoucherKeyData(const VoucherKey& key)
{
    return {QString::number(key.period.year), QString::number(key.period.month), key.number.trimmed()};
}

QDate VoucherDate(const VoucherKey& key)
{
    return SelectValue(QString("SELECT TARIH FROM TAVFIS") + kWhereLines + "AND SIRA = (SELECT MIN(SIRA) FROM TAVFIS" +
                           kWhereLines + ")",
                       key.ToParams())
        .AsDate();
}

QList<QDate> VoucherLineDates(const VoucherKey& key)
{
    return LineDates("TAVFIS", key);
}

QList<QDate> AllVoucherLineDates(const VoucherKey& key)
{
    return LineDates("TBLTAVFIS", key);
}

Ledger VoucherLedger(const VoucherKey& key)
{
    return Exists(QString("SELECT 1 FROM TBLTAVMAS") + kWhereHeader + "AND " + spare::tavmas::Defter + " = 'U'",
                  key.ToParams())
               ? Ledger::Ifrs
               : Ledger::Statutory;
}

bool IsLinkedVoucher(const VoucherKey& key)
{
    return IsVersionAtLeast(9, 0, 36) && TavSettings().Is("BELGEBAGFIS") && !PostedKeys({.key = key}).isEmpty();
}

bool MayTouchLinkedVouchers(Access access)
{
    return HakVeTarihKilidiKontrol(nmTavelmor, kLinkedVoucherProgram, access, {}, false);
}

} // namespace tavelmor
