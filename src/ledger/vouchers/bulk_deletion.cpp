/*
 * Lists the vouchers that fit a set of criteria and deletes the marked ones one after another.
 * RefreshYevmiyeFisList fills the list with keys and an md5 of each header; the caller sets the
 * marks, and DeleteYevmiyeFisList walks the same list, so it must not be refilled during a run.
 * Each marked voucher ends in CountSuccess or, with a reason, in ResOprInfoList, unless a stop
 * ends the run first.
 */
#include "ledger/vouchers/bulk_deletion.h"

#include "core/db/db_errors.h"
#include "core/db/sql.h"
#include "ledger/vouchers/voucher_deletion.h"
#include "ledger/vouchers/voucher_guards.h"
#include "ledger/vouchers/voucher_type_names.h"
#include "platform/errors.h"
#include "platform/message_box.h"

#include <QSet>

namespace tavelmor {

namespace {
constexpr Message kNoRightToDelete{1721};
constexpr Message kStopped{1720};
} // namespace

void TYevmiyeFisManager::RefreshYevmiyeFisList(const TYevmiyeFisParams& criteria)
{
    // One condition always stands here, so the later ones can begin with AND. Vouchers without a
    // type are left out even when every type is asked for.
    QString where = criteria.FisTip.isEmpty() ? "M.FISTIP IS NOT NULL" : "M.FISTIP = :tip";
    if (!criteria.FisNo1.isEmpty())
        where += " AND M.MAS_FISNO >= :no1";
    if (!criteria.FisNo2.isEmpty())
        where += " AND M.MAS_FISNO <= :no2";
    if (!criteria.SubelerDahil)
        where += " AND M.SUBE_KODU = :sube";
    // DISTINCT folds lines of the same date: three lines on one day give one row, lines on two
    // days give two rows with the same key and imprint. Delete must build the md5 from the same
    // expression, or no voucher would match.
    const DbRows rows = Select(R"(
        SELECT M.YIL_KODU, M.AY_KODU, MAS_FISNO, MASACIK1, M.SUBE_KODU, M.FISTIP, T.TARIH,
               md5(CAST(M AS text)) AS IMPRINT FROM TAVMAS M
        JOIN (SELECT DISTINCT YIL_KODU, AY_KODU, FISNO, TARIH FROM TAVFIS WHERE TARIH BETWEEN :ilk AND :son) T
          ON M.YIL_KODU = T.YIL_KODU AND M.AY_KODU = T.AY_KODU AND M.MAS_FISNO = T.FISNO
        WHERE )" + where + " ORDER BY M.YIL_KODU, M.AY_KODU, MAS_FISNO, T.TARIH",
                               {{"tip", criteria.FisTip},
                                {"no1", criteria.FisNo1},
                                {"no2", criteria.FisNo2},
                                {"ilk", criteria.Tarih1},
                                {"son", criteria.Tarih2},
                                {"sube", Session().GetSubeKodu()}});
    YevmiyeFisList.clear();
    for (const DbRow& row : rows) {
        YevmiyeFisList.push_back({VoucherKey::Of(row), VoucherTypeName(row["FISTIP"].AsString()), row["TARIH"].AsDate(),
                                  row["MASACIK1"].AsString(), row["SUBE_KODU"].AsInteger(), row["IMPRINT"].AsString()});
    }
}

int TYevmiyeFisManager::SelectedCount() const
{
    // Counts rows, not vouchers, which matches the number of progress calls in a run.
    return int(std::ranges::count(YevmiyeFisList, true, &TYevmiyeFisData::Secim));
}

void TYevmiyeFisManager::DeleteYevmiyeFisList(const std::function<void()>& progress,
                                              const std::function<void(bool waiting)>& waiting)
{
    CountSuccess = 0;
    ResOprInfoList.clear();
    QSet<QString> tried;
    for (const TYevmiyeFisData& voucher : YevmiyeFisList) {
        if (!voucher.Secim)
            continue;
        // Called before the duplicate check: three marked rows, two of them of one voucher, give
        // three steps but two attempts.
        if (progress)
            progress();
        if (tried.contains(voucher.Key.ToString()))
            continue;
        // Noted before the attempt, so a voucher that was refused or failed is not tried again
        // under its other date.
        tried += voucher.Key.ToString();
        try {
            Delete(voucher, waiting);
        } catch (const EStatementCancelled&) {
            // Marked rows after this one get no entry, as they were never tried.
            ResOprInfoList.push_back({voucher, kStopped.Text()});
            return;
        } catch (const Exception& error) {
            ResOprInfoList.push_back(
                {voucher, "Yevmiye fiş silme esnasında hata oluştu. Hata detayı : \n" + error.Message});
        }
    }
}

void TYevmiyeFisManager::Delete(const TYevmiyeFisData& voucher, const std::function<void(bool waiting)>& waiting)
{
    if (const auto refusal = CheckVoucherChange({voucher.Key, Access::Delete})) {
        // A missing right gets this run's own message; other refusals keep the guard's reason.
        const Caption reason = refusal->guard == VoucherGuard::Right ? Caption(kNoRightToDelete) : refusal->reason;
        ResOprInfoList.push_back({voucher, reason.Text()});
        if (refusal->guard == VoucherGuard::DocumentLock)
            Warn(reason);
        return;
    }
    // Another station may have renumbered or merged the vouchers since they were listed.
    const auto asListed = [&voucher] {
        // The key alone is not enough, since another voucher may now carry that number.
        if (!Exists(QString("SELECT 1 FROM TAVMAS M") + kWhereHeader + "AND md5(CAST(M AS text)) = :imprint",
                    voucher.Key.ToParams({{"imprint", voucher.Imprint}})))
            RaiseWarning(QString(voucher.Key.ToString() +
                                 " numaralı fiş listelendikten sonra değiştirildi ya da yeniden numaralandırıldı; "
                                 "silinmedi. Listeyi yenileyin."));
    };
    // An exception from here skips the count and is recorded by the caller's loop.
    DeleteVoucher(voucher.Key, {.notify = true, .requireAsRead = asListed, .waiting = waiting});
    ++CountSuccess;
}

} // namespace tavelmor
