#include "ledger/maintenance/lines_kept.h"

#include "core/lib/rights.h"
#include "core/session/modules.h"

namespace tavelmor {

namespace {

constexpr int kVoucherProgram = 4;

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
    return R"((COALESCE(F.TARIH NOT BETWEEN CAST(:ilk AS date) AND CAST(:son AS date), false)
               OR EXISTS (SELECT 1 FROM TBLTAVMAS M
                          WHERE M.YIL_KODU = F.YIL_KODU AND M.AY_KODU = F.AY_KODU AND M.MAS_FISNO = F.FISNO
                            AND (COALESCE(M.RES_YEVM_NO, 0) >= 1 OR COALESCE(M.IAS_RES_YEVM_NO, 0) >= 1))
               OR EXISTS (SELECT 1 FROM LOCKEDDATAMAS L
                          WHERE L.MODUL_NO = :modul AND L.PROGRAM_NO = :program
                            AND L.KEYDATA = F.YIL_KODU || '#$$#' || F.AY_KODU || '#$$#' || trim(F.FISNO)
                            AND COALESCE(L.KILITLENECEK_ISLEM, 0) IN (0, 1)
                            AND NOT EXISTS (SELECT 1 FROM LOCKEDDATAYETKILILER Y
                                            WHERE Y.LOCKEDDATAMAS_ID = L.INCKEYNO
                                              AND Y.YETKILI_KULLANICI_NO = :kullanici))))";
}

Params LinesKeptParams(const LineRights& rights)
{
    return {{"ilk", rights.days.start.isValid() ? rights.days.start : QDate(1, 1, 1)},
            {"son", rights.days.end.isValid() ? rights.days.end : QDate(9999, 12, 31)},
            {"modul", nmTavelmor},
            {"program", kVoucherProgram},
            {"kullanici", rights.user}};
}

} // namespace tavelmor
