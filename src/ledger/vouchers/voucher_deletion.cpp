#include "ledger/vouchers/voucher_deletion.h"

#include "core/db/sql.h"
#include "core/lib/database_checks.h"
#include "core/lib/text_helpers.h"
#include "core/session/modules.h"
#include "core/session/session.h"
#include "ledger/period/book_periods.h"
#include "ledger/posting/deleted_vouchers.h"
#include "ledger/vouchers/cancellation_notice.h"
#include "ledger/vouchers/line_numbers.h"
#include "ledger/vouchers/voucher_guards.h"
#include "ledger/vouchers/voucher_tags.h"
#include "platform/errors.h"

namespace tavelmor {

namespace {

/// The latest year change without a carry-over stands and falls with its opening voucher, and so does the taxpayer's
/// book period that the opening moved on. Returns whether the company went back a year.
bool OnaciliFisYiliGeriAl(const VoucherKey& key)
{
    if (Exists(R"(SELECT 1 FROM DEVIRSIZLOG
                  WHERE BITTAR = (SELECT MAX(BITTAR) FROM TBLDEVIRSIZLOG)
                    AND ACILISFISNO = :fisno AND FISYIL = :yil AND FISAY = :ay)",
               key.ToParams())) {
        Execute("UPDATE " + SystemDbTableName("SIRKETLER30") + " SET SIRKETYILI = :yil WHERE UPPER(SIRKET) = :sirket",
                {{"yil", key.period.year - 1}, {"sirket", Session().CompanyKey()}});
        MoveBookPeriodsBack(key.period.year);
        return true;
    }
    return false;
}

/// Holds the voucher's header and then its lines, and returns whether it has a header. Where another station holds
/// either, `waiting` hears of the wait for it.
bool HoldVoucher(const VoucherKey& key, const std::function<void(bool waiting)>& waiting)
{
    if (!waiting) {
        const bool held = LockVoucherHeader(key);
        LockVoucherLines(key);
        return held;
    }
    std::optional<bool> held = LockVoucherHeaderIfFree(key);
    const bool linesHeld = held && LockVoucherLinesIfFree(key);
    if (held && linesHeld)
        return *held;
    waiting(true);
    if (!held)
        held = LockVoucherHeader(key);
    LockVoucherLines(key);
    waiting(false);
    return *held;
}

} // namespace

void YearChangeFollows(const VoucherKey& key, const VoucherKey& movedTo)
{
    Execute(R"(UPDATE TBLDEVIRSIZLOG SET FISAY = :hay, ACILISFISNO = :hfisno
               WHERE (FISYIL, FISAY, ACILISFISNO) = (:yil, :ay, :fisno))",
            key.ToParams({{"hay", movedTo.period.month}, {"hfisno", movedTo.number}}));
}

void DeleteVoucher(const VoucherKey& key, const DeletionOptions& options)
{
    Transaction transaction;
    // The voucher is held from the start, and its header before its lines, as a renumbering or a merge takes them: a
    // run that reaches the voucher meanwhile waits for the deletion and leaves it out, and a run that holds it already
    // is waited for; where that run moved or merged the voucher, nothing is deleted.
    const bool held = HoldVoucher(key, options.waiting);
    const DbRow header = SelectRow(QString("SELECT FISTIP FROM TAVMAS") + kWhereHeader, key.ToParams());
    if (!held || !header)
        RaiseWarning(QString(key.ToString() + " numaralı fiş bulunamadı: başka bir kullanıcı silmiş olabilir."));
    if (options.requireAsRead)
        options.requireAsRead();
    if (const auto refusal = CheckVoucherChange({key, Access::Delete}))
        RaiseWarning(refusal->reason);

    std::optional<CancellationNotice> notice;
    if (options.notify)
        notice.emplace(key, !options.ifrs);
    // A voucher moved lives on under its new key: kept among the deleted ones, its restore would book it twice.
    if (!options.ifrs && !options.movedTo && DeletedVouchersAreKept())
        SilinenKayitLogla(VoucherImage::Read(key));
    // The header is held, yet a check of the caller's in this transaction may have moved it: a deletion that removed
    // nothing is no success.
    if (Execute(QString("DELETE FROM TAVMAS") + kWhereHeader, key.ToParams()) == 0)
        RaiseWarning(QString(key.ToString() + " numaralı fiş bulunamadı: başka bir kullanıcı silmiş olabilir."));
    // Moved out of its year, the opening leaves the year as its deletion does.
    bool yearTakenBack = false;
    if (VoucherTypeOf(header["FISTIP"]) == VoucherType::Opening && options.movedTo &&
        options.movedTo->period.year == key.period.year)
        YearChangeFollows(key, *options.movedTo);
    else if (VoucherTypeOf(header["FISTIP"]) == VoucherType::Opening)
        yearTakenBack = OnaciliFisYiliGeriAl(key);
    // A voucher moved takes its tags along.
    if (options.movedTo)
        GiveVoucherTags(*options.movedTo, VoucherTagsImage(key));
    ForgetVoucherKeys({key});
    transaction.Commit();
    // This station works in the year that the company is now in, as one that logs in afterwards does, and as the
    // opening moved it on.
    if (yearTakenBack)
        Session().SetSirketYili(key.period.year - 1);

    // A mail that cannot be sent is shown as such; the voucher is deleted all the same.
    if (notice)
        Guarded([&] { notice->Send(); });
}

void ForgetVoucherKeys(const QList<VoucherKey>& keys)
{
    if (keys.isEmpty())
        return;
    QList<Variant> keyData;
    for (const VoucherKey& key : keys)
        keyData << VoucherKeyData(key).join(kKeyDataSeparator);
    DeleteVoucherTags(keys);
    Execute(
        "DELETE FROM LOCKEDDATAMAS WHERE MODUL_NO = :modul AND PROGRAM_NO IN (:programlar) AND KEYDATA IN (:anahtarlar)",
        {{"modul", nmTavelmor},
         {"programlar", QList<Variant>{kVoucherProgram, kIfrsVoucherProgram}},
         {"anahtarlar", keyData}});
}

} // namespace tavelmor
