#include "core/lib/rights.h"

#include "core/db/spare_columns.h"
#include "core/db/sql.h"
#include "core/lib/program_rights.h"
#include "core/lib/special_parameters.h"
#include "core/session/modules.h"
#include "platform/dates.h"
#include "platform/formats.h"
#include "platform/message_box.h"

namespace tavelmor {
namespace {

namespace msg {
constexpr Message KayitHakkiYok{-18};
constexpr Message DuzeltmeHakkiYok{-19};
constexpr Message SilmeHakkiYok{-20};
constexpr Message SorguHakkiYok{-22};
constexpr Message TarihKilidi{-303};
constexpr Message ModulNo{-6191};
constexpr Message ProgramNo{-6192};
constexpr Message BelgeKilitli{-6198};
} // namespace msg

struct Right {
    RightBit bit;
    const char* column;
    Message refusal;
};

Right RightFor(Access access)
{
    switch (access) {
    case Access::Add: return {rightAdd, "KAYIT", msg::KayitHakkiYok};
    case Access::Change: return {rightChange, "DUZELTME", msg::DuzeltmeHakkiYok};
    case Access::Delete: return {rightDelete, "SILME", msg::SilmeHakkiYok};
    default: return {rightQuery, "SORGU", msg::SorguHakkiYok};
    }
}

struct Request {
    int modul;
    int program;
    Access access;
    QDate date;
    bool withModProg;
    QString keyData;
    bool freshLock;
};

/// A program's lock counts only with both its ends, in order.
bool IsWhole(const DateLock& lock)
{
    return lock.start.isValid() && lock.end.isValid() && lock.start <= lock.end;
}

DateLock EffectiveLock(const Request& request)
{
    const auto entry = request.freshLock ? ProgramRights::Read(request.modul, request.program)
                                         : ProgramRights::Instance().FindIt(request.modul, request.program);
    return entry && IsWhole(entry->lock) ? entry->lock : Session().User().dateLock;
}

Params UserInProgram(int modul, int program)
{
    return {{"kullanici", Session().GetKullaniciNo()}, {"modul", modul}, {"program", program}};
}

Params UserInRunningProgram()
{
    return UserInProgram(Session().GetModulNo(), Session().GetProgramNo());
}

bool TransfersApply()
{
    return Session().KulHakDevir && Session().GetUrunTipi() == ptCommercial;
}

bool TransferOpens(Access access, QDate date)
{
    if (!TransfersApply())
        return false;
    if (HakDevriIslemKontrol(access, date))
        return true;
    const auto lock = GetHakDevirTarihKilidi(Session().GetModulNo(), Session().GetProgramNo());
    return lock && lock->Contains(date);
}

QString Reason(const Request& request)
{
    const Right right = RightFor(request.access);
    if (!(GetKullaniciProgramHakki(request.modul, request.program) & right.bit)) {
        if (!HakDevriIslemKontrol(request.access, request.date))
            return right.refusal.Text();
    } else if (!IsEmptyDate(request.date) && !Session().GetAdminKullanici()) {
        const DateLock lock = EffectiveLock(request);
        if (!lock.Contains(request.date) && !TransferOpens(request.access, request.date)) {
            return QString("%1 (%2)\n%3-%4")
                .arg(msg::TarihKilidi.Text(), FormatDate(request.date), FormatDate(lock.start), FormatDate(lock.end));
        }
    }
    return KilitliVeriKontrol(request.keyData, GetKilitlenecekIslem(right.bit)) ? QString() : msg::BelgeKilitli.Text();
}

QString Refusal(Request request)
{
    if (request.modul == CurrentProgram) {
        request.modul = Session().GetModulNo();
        request.program = Session().GetProgramNo();
    }
    const QString reason = Reason(request);
    if (reason.isEmpty() || !request.withModProg)
        return reason;
    return reason + '\n' + msg::ModulNo.Format(request.modul).Text() + '\n' +
           msg::ProgramNo.Format(request.program).Text();
}

bool Allowed(const QString& refusal, bool show)
{
    if (show && !refusal.isEmpty())
        MesajGoster(refusal, MessageKind::Remark);
    return refusal.isEmpty();
}

/// A column of the user's own row for the program, or where there is none of the group's, whose number is lower.
std::optional<QString> ProgramPermission(const QString& column, int modul, int program)
{
    const DbRow row = SelectRow("SELECT " + column + " FROM TBLKULLANPROGP" + OwnRightsRows() +
                                    " AND MODUL_NO = :modul AND PROGRAM_NO = :program ORDER BY KULLANICI_NO DESC",
                                UserInProgram(modul, program));
    return row ? std::optional(row[0].AsString()) : std::nullopt;
}

/// An administrator has what the company has switched on, and otherwise "H" unless a row says else.
QString IntegrationPermission(const QString& column, bool companySetting, int modul, int program)
{
    const bool admin = Session().GetAdminKullanici();
    if (admin && companySetting)
        return "E";
    return ProgramPermission(column, modul, program).value_or(admin ? "H" : "");
}

} // namespace

QString RightsRefusal(int modul, int program, Access access, QDate date, bool withModProg, const QString& keyData)
{
    return Refusal(
        {modul, program, access, date, withModProg, keyData, GetPrgParamBool("GENEL", "TARIH_KILIDI_KONTROLU_ESKI")});
}

bool HakVeTarihKilidiKontrol(int modul, int program, Access access, QDate date, bool show, bool withModProg,
                             const QString& keyData)
{
    return Allowed(RightsRefusal(modul, program, access, date, withModProg, keyData), show);
}

bool HakVeTarihKilidiKontrolMesajli(int modul, int program, Access access, QDate date, bool show, QString& message,
                                    bool withModProg, const QString& keyData)
{
    message = Refusal({modul, program, access, date, withModProg, keyData, true});
    return Allowed(message, show);
}

bool TavFisHakKontrol(Access access, bool show, QDate date)
{
    switch (Session().GetUrunTipi()) {
    case ptCommercial: return HakVeTarihKilidiKontrol(nmTavelmor, 266, access, date, show);
    case ptPayroll: return HakVeTarihKilidiKontrol(nPerEnt, 9, access, date, show);
    case ptFixedAssets: return HakVeTarihKilidiKontrol(nDemirEnt, 15, access, date, show);
    default: return false;
    }
}

bool HakDevriIslemKontrol(Access access, QDate date)
{
    if (!TransfersApply())
        return false;
    const DbRow row = SelectRow(R"(SELECT * FROM KULHAKDEVIRPROGP
                                   WHERE DEVIRYAPILANKUL_NO = :kullanici AND MODUL_NO = :modul AND PROGRAM_NO = :program
                                     AND)" +
                                    Session().WhereXValue(),
                                UserInRunningProgram());
    return row[RightFor(access).column].AsString() == "E" &&
           StoredDateLock(row["BASLANGIC_TARIH"], row["BITIS_TARIH"]).Contains(date);
}

int GetKullaniciProgramHakki(int modul, int program)
{
    if (modul == CurrentProgram || Session().GetAdminKullanici())
        return rightAll;
    const auto entry = ProgramRights::Instance().FindIt(modul, program);
    return entry ? entry->mask : 0;
}

std::optional<DateLock> GetProgramTarihKilidi(int modul, int program)
{
    const auto entry = ProgramRights::Instance().FindIt(modul, program);
    return entry ? std::optional(entry->lock) : std::nullopt;
}

std::optional<DateLock> GetHakDevirTarihKilidi(int modul, int program)
{
    const DbRow row =
        SelectRow(QString(R"(SELECT P.%1, P.%2, K.TRH_KILIT_BAS, K.TRH_KILIT_BIT
                                   FROM KULHAKDEVIR D
                                   JOIN TBLKULLANPROGP P ON P.SUBE_KODU = D.SUBE_KODU AND P.MODUL_NO = D.MODUL_NO
                                                        AND P.KULLANICI_NO = D.DEVIRYAPACAKKUL_NO
                                   JOIN KULLANP K ON K.SUBE_KODU = D.SUBE_KODU AND K.KULLANICI_NO = D.DEVIRYAPACAKKUL_NO
                                   WHERE D.DURUMU = 1 AND D.DEVIRYAPILANKUL_NO = :kullanici AND D.MODUL_NO = :modul
                                     AND P.PROGRAM_NO = :program AND D.SUBE_KODU = )")
                          .arg(spare::kullanprogp::TarihKilidiBaslangic, spare::kullanprogp::TarihKilidiBitis) +
                      Session().GetValueState(),
                  UserInProgram(modul, program));
    if (!row)
        return std::nullopt;
    const DateLock lock =
        StoredDateLock(row[spare::kullanprogp::TarihKilidiBaslangic], row[spare::kullanprogp::TarihKilidiBitis]);
    return IsWhole(lock) ? lock : StoredDateLock(row["TRH_KILIT_BAS"], row["TRH_KILIT_BIT"]);
}

QString GetOnlineEntegrasyonHakki(int modul, int program)
{
    return IntegrationPermission(spare::kullanprogp::OnlineEntegrasyon, Session().EntegrasyonSecenegi, modul, program);
}

QString GetEntegrasyonHakki(int modul, int program)
{
    return IntegrationPermission(spare::kullanprogp::Entegrasyon, Session().EntegrasyonVarsayilani, modul, program);
}

bool EntegrasyonHakkiVarMi(int modul, int program)
{
    const QString right = GetEntegrasyonHakki(modul, program);
    return right == "E" || (right == "V" && Session().EntegrasyonVarsayilani);
}

bool FisBasimHakkiVarMi(int modul, int program)
{
    return ProgramPermission("FIS_BASIM", modul, program) == QString("E");
}

bool FisBasabilirMi(int modul, int program)
{
    return Session().GetAdminKullanici() || FisBasimHakkiVarMi(modul, program);
}

bool ExcelAktarimHakkiVarMi(int modul, int program)
{
    return Session().GetUrunTipi() != ptCommercial || Session().GetAdminKullanici() ||
           ProgramPermission("EXCEL_AKTARIM", modul, program) == QString("E");
}

int GetKilitlenecekIslem(int rightBit)
{
    return rightBit == rightAdd || rightBit == rightChange ? 1 : rightBit == rightDelete ? 2 : 0;
}

bool KilitliVeriKontrol(const QString& keyData, int lockedOperation)
{
    return keyData.isEmpty() ||
           LockedDocuments(Session().GetModulNo(), {Session().GetProgramNo()}, {keyData}, lockedOperation).isEmpty();
}

QStringList LockedDocuments(int modul, const QList<int>& programs, const QStringList& keyData, int lockedOperation)
{
    if (keyData.isEmpty() || programs.isEmpty())
        return {};
    return SelectTexts(R"(SELECT DISTINCT M.KEYDATA FROM LOCKEDDATAMAS M
                          WHERE M.MODUL_NO = :modul AND M.PROGRAM_NO IN (:programlar) AND M.KEYDATA IN (:anahtarlar)
                            AND COALESCE(M.KILITLENECEK_ISLEM, 0) IN (0, :islem)
                            AND NOT EXISTS (SELECT 1 FROM LOCKEDDATAYETKILILER Y
                                            WHERE Y.LOCKEDDATAMAS_ID = M.INCKEYNO
                                              AND Y.YETKILI_KULLANICI_NO = :kullanici)
                          ORDER BY M.KEYDATA)",
                       Params{{"kullanici", Session().GetKullaniciNo()},
                              {"modul", modul},
                              {"programlar", programs},
                              {"anahtarlar", keyData},
                              {"islem", lockedOperation}});
}

} // namespace tavelmor
