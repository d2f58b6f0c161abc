#include "ledger/vouchers/voucher_deletion.h"

#include "core/db/sql.h"
#include "core/lib/database_checks.h"
#include "core/lib/text_helpers.h"
#include "core/session/modules.h"
#include "core/session/session.h"
#include "ledger/posting/deleted_vouchers.h"
#include "ledger/vouchers/cancellation_notice.h"
#include "ledger/vouchers/line_numbers.h"
#include "ledger/vouchers/voucher_guards.h"
#include "platform/errors.h"
#include "ui/locks/document_lock.h"

namespace tavelmor {

namespace {

/// The latest year change without a carry-over stands and falls with its opening voucher.
void OnaciliFisYiliGeriAl(const VoucherKey& key)
{
    if (Exists(R"(SELECT 1 FROM DEVIRSIZLOG
                  WHERE BITTAR = (SELECT MAX(BITTAR) FROM TBLDEVIRSIZLOG)
                    AND ACILISFISNO = :fisno AND FISYIL = :yil AND FISAY = :ay)",
               key.ToParams())) {
        Execute("UPDATE " + SystemDbTableName("SIRKETLER30") + " SET SIRKETYILI = :yil WHERE UPPER(SIRKET) = :sirket",
                {{"yil", key.period.year - 1}, {"sirket", Session().CompanyKey()}});
    }
}

} // namespace

void DeleteVoucher(const VoucherKey& key, const DeletionOptions& options)
{
    Transaction transaction;
    LockVoucherLines(key);
    const DbRow header = SelectRow(QString("SELECT FISTIP FROM TAVMAS") + kWhereHeader, key.ToParams());
    if (!header)
        RaiseWarning(QString(key.ToString() + " numaralı fiş bulunamadı: başka bir kullanıcı silmiş olabilir."));
    if (options.requireAsRead)
        options.requireAsRead();
    if (const auto refusal = CheckVoucherChange({key, Access::Delete}))
        RaiseWarning(refusal->reason);

    std::optional<CancellationNotice> notice;
    if (options.notify)
        notice.emplace(key, !options.ifrs);
    if (!options.ifrs && DeletedVouchersAreKept())
        SilinenKayitLogla(VoucherImage::Read(key));
    // A renumbering that moved the voucher after it was read leaves the statement nothing to delete: that is no success.
    if (Execute(QString("DELETE FROM TAVMAS") + kWhereHeader, key.ToParams()) == 0)
        RaiseWarning(QString(key.ToString() + " numaralı fiş bulunamadı: başka bir kullanıcı silmiş olabilir."));
    if (VoucherTypeOf(header["FISTIP"]) == VoucherType::Opening)
        OnaciliFisYiliGeriAl(key);
    DeleteLockedDataRow(nmTavelmor, kVoucherProgram, VoucherKeyData(key).join(kKeyDataSeparator));
    transaction.Commit();

    // A mail that cannot be sent is shown as such; the voucher is deleted all the same.
    if (notice)
        Guarded([&] { notice->Send(); });
}

} // namespace tavelmor
