#include "ledger/valuation/adjustment_cancel.h"

#include "core/db/spare_columns.h"
#include "core/db/sql.h"
#include "core/session/session.h"
#include "ledger/posting/deleted_vouchers.h"
#include "ledger/posting/e_ledger_lock.h"
#include "ledger/posting/voucher_numbers.h"
#include "ledger/valuation/adjustment_vouchers.h"
#include "ledger/valuation/import_closing.h"
#include "ledger/vouchers/line_numbers.h"
#include "ledger/vouchers/voucher_deletion.h"
#include "ledger/vouchers/voucher_guards.h"
#include "platform/dates.h"
#include "platform/errors.h"

#include <vector>

namespace tavelmor {

namespace msg {
constexpr Message FisKilitli{14723};
constexpr Message KilitliKayit{-6198};
} // namespace msg

AdjustmentCancelResult DuzeltmeFisleriniIptalEt(Period period, const std::function<void(const QString&)>& say)
{
    const QDate first(period.year, std::clamp(period.month, 1, 12), 1);
    const QDate last = LastDayOfMonth(first);
    AdjustmentCancelResult result;
    AsOneUnit([&] {
        LockVoucherNumbersSaying(period, say);
        // Once the month's numbers are held: a month produced while the run waited for them is seen. A head office's
        // cancel takes its branches' vouchers too, whose lines are bound by the e-ledger of their own branch.
        BranchELedgerLocks locks;
        locks.RequireOpen(last, Session().GetSubeKodu());
        const Params month{{"yil", period.year}, {"ay", period.month}};
        for (const DbRow& row : Select(QString(R"(SELECT DISTINCT F.SUBE_KODU FROM TAVMAS M JOIN TBLTAVFIS F
                                       ON F.YIL_KODU = M.YIL_KODU AND F.AY_KODU = M.AY_KODU AND F.FISNO = M.MAS_FISNO
                                       WHERE M.YIL_KODU = :yil AND M.AY_KODU = :ay AND M.%1 = 'X')")
                                           .arg(spare::tavmas::Defter),
                                       month))
            locks.RequireOpen(last, row["SUBE_KODU"].AsInteger());
        const DbRows marked = Select(QString(R"(SELECT YIL_KODU, AY_KODU, MAS_FISNO, MASACIK1 FROM TAVMAS
                                    WHERE YIL_KODU = :yil AND AY_KODU = :ay AND %1 = 'X' ORDER BY MAS_FISNO)")
                                         .arg(spare::tavmas::Defter),
                                     month);
        // A voucher that somebody locked stays, and so does the rest of the month's adjustment, as a rerun leaves it.
        QList<VoucherKey> keys;
        bool importClosing = false;
        for (const DbRow& row : marked) {
            keys << VoucherKey::Of(row);
            importClosing |= row["MASACIK1"].AsString() == adjustment::ImportClosing.header;
        }
        if (const QList<VoucherKey> locked = LockedVouchers(keys, Access::Delete); !locked.isEmpty())
            RaiseWarning(msg::FisKilitli.Format(locked.first().number, msg::KilitliKayit.Text()));
        const bool keep = DeletedVouchersAreKept();
        for (const DbRow& row : marked) {
            const VoucherKey voucher = VoucherKey::Of(row);
            LockVoucherHeader(voucher);
            std::optional<VoucherImage> image;
            if (keep)
                image = VoucherImage::Read(voucher);
            // The header takes its lines and their document rows with it.
            result.vouchers += int(Execute(QString("DELETE FROM TAVMAS") + kWhereHeader, voucher.ToParams()));
            if (image)
                SilinenKayitLogla(*image);
        }
        ForgetVoucherKeys(keys);
        // The runs file their stock movements in the branch that ran them. Where branches share the books their
        // vouchers are in the common books, which the cancel takes whole, and so it takes the movements of every
        // branch of those books (the view of the books' movements): left behind, a branch's run again would value its
        // goods a second time.
        result.movements =
            int(Execute(R"(DELETE FROM STHAR_DEFTER WHERE FISNO IS NULL AND STHAR_ACIKLAMA = 'ENF_DEGERLEME'
                                   AND STHAR_TARIH BETWEEN :ilk AND :son)",
                        {{"ilk", first}, {"son", last}}));
        // The import closing's movements name their file; they go with its vouchers, or a run again would value the
        // file's goods a second time. The stock module's own valuation movements of the month stay.
        if (importClosing)
            result.movements +=
                int(Execute(QString("DELETE FROM STHAR_DEFTER H WHERE H.STHAR_TARIH BETWEEN :ilk AND :son"
                                    " AND %1")
                                .arg(ImportClosingMovement("H")),
                            {{"ilk", first}, {"son", last}}));
    });
    return result;
}

} // namespace tavelmor
