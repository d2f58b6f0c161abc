#include "ledger/maintenance/lines_kept.h"

#include "core/db/spare_columns.h"
#include "core/db/sql.h"
#include "core/lib/rights.h"
#include "core/session/modules.h"
#include "ledger/posting/voucher_numbers.h"
#include "ledger/vouchers/voucher_guards.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <set>

namespace tavelmor {

namespace {

/// The months of the chosen lines, by their vouchers and by their dates.
std::set<Period> MonthsOfLines(const QString& chosen, const Params& params)
{
    std::set<Period> months;
    for (const DbRow& month :
         Select("SELECT DISTINCT YIL_KODU, AY_KODU, TARIH AS GUN FROM TAVFIS F" + chosen, params)) {
        months.insert({month["YIL_KODU"].AsInteger(), month["AY_KODU"].AsInteger()});
        if (const QDate day = month["GUN"].AsDate(); day.isValid())
            months.insert(Period::Of(day));
    }
    return months;
}

} // namespace

LineRights LineRights::OfSession(int program)
{
    LineRights rights{.user = Session().GetKullaniciNo()};
    if (Session().GetAdminKullanici())
        return rights;
    const std::optional<DateLock> own = GetProgramTarihKilidi(nmTavelmor, program);
    rights.days = own && own->start.isValid() && own->end.isValid() ? *own : Session().User().dateLock;
    return rights;
}

QString LinesKeptCondition()
{
    // An IFRS voucher is also locked by the locks that the IFRS voucher window places under its own program.
    return QString(R"((COALESCE(F.TARIH NOT BETWEEN CAST(:ilk AS date) AND CAST(:son AS date), false)
               OR EXISTS (SELECT 1 FROM TBLTAVMAS M
                          WHERE M.YIL_KODU = F.YIL_KODU AND M.AY_KODU = F.AY_KODU AND M.MAS_FISNO = F.FISNO
                            AND (COALESCE(M.RES_YEVM_NO, 0) >= 1 OR COALESCE(M.IAS_RES_YEVM_NO, 0) >= 1))
               OR EXISTS (SELECT 1 FROM LOCKEDDATAMAS L
                          WHERE L.MODUL_NO = :modul
                            AND (L.PROGRAM_NO = :program
                                 OR L.PROGRAM_NO = :ufrsprogram
                                    AND EXISTS (SELECT 1 FROM TBLTAVMAS U
                                                WHERE U.YIL_KODU = F.YIL_KODU AND U.AY_KODU = F.AY_KODU
                                                  AND U.MAS_FISNO = F.FISNO AND U.%1 = 'U'))
                            AND L.KEYDATA = F.YIL_KODU || '#$$#' || F.AY_KODU || '#$$#' || trim(F.FISNO)
                            AND COALESCE(L.KILITLENECEK_ISLEM, 0) IN (0, 1)
                            AND NOT EXISTS (SELECT 1 FROM LOCKEDDATAYETKILILER Y
                                            WHERE Y.LOCKEDDATAMAS_ID = L.INCKEYNO
                                              AND Y.YETKILI_KULLANICI_NO = :kullanici))))")
        .arg(spare::tavmas::Defter);
}

Params LinesKeptParams(const LineRights& rights)
{
    return {{"ilk", rights.days.start.isValid() ? rights.days.start : QDate(1, 1, 1)},
            {"son", rights.days.end.isValid() ? rights.days.end : QDate(9999, 12, 31)},
            {"modul", nmTavelmor},
            {"program", kVoucherProgram},
            {"ufrsprogram", kIfrsVoucherProgram},
            {"kullanici", rights.user}};
}

/// The lock is read once the months are held, so that a month produced while the writer waited for them is refused or
/// left instead of changed. Another station may move a line into a month not held while the writer waits, so the months
/// are read again once held, and a new one is held too, until none comes. Every writer takes months in the order of
/// time, so that two never wait for each other: a new month before one held is taken only where it is free; where it
/// is not, the months held are let go and all of them are waited for again, in order.
void HoldMonthsOfLines(const QString& chosen, const Params& params)
{
    std::set<Period> held;
    // The months are taken under a savepoint of their own, which lets them go without undoing the rest.
    std::optional<Transaction> taking;
    taking.emplace();
    for (;;) {
        std::set<Period> fresh;
        std::ranges::set_difference(MonthsOfLines(chosen, params), held, std::inserter(fresh, fresh.end()));
        if (fresh.empty())
            break;
        const auto later = held.empty() ? fresh.begin() : fresh.upper_bound(*held.rbegin());
        if (!std::all_of(fresh.begin(), later, LockVoucherNumbersIfFree)) {
            taking->Rollback();
            taking.reset();
            taking.emplace();
            held.insert(fresh.begin(), fresh.end());
            for (const Period month : held)
                LockVoucherNumbers(month);
            continue;
        }
        for (auto month = later; month != fresh.end(); ++month)
            LockVoucherNumbers(*month);
        held.insert(fresh.begin(), fresh.end());
    }
    taking->Commit();
}

} // namespace tavelmor
