#include "core/session/login.h"

#include "core/db/connection.h"
#include "core/lib/accounting_settings.h"
#include "core/lib/mobile_service.h"
#include "core/lib/parameter_cache.h"
#include "core/lib/program_rights.h"
#include "core/lib/sql_text.h"
#include "core/lib/sso.h"
#include "core/lib/trace.h"
#include "platform/clock.h"
#include "platform/turkish_text.h"

#include <QGuiApplication>

namespace tavelmor {

namespace msg {
constexpr Message SirketYok{14813};
constexpr Message SubeYok{14814};
constexpr Message SubeKapali{14815};
constexpr Message KullaniciYok{14816};
} // namespace msg
namespace {

/// A session that takes its registration and its connection with it when it ends.
class RegisteredSession final : public TG_VClass {
public:
    using TG_VClass::TG_VClass;

    ~RegisteredSession() override
    {
        const SessionScope scope(this);
        try {
            // The registration goes with its server process: a connection since lost is not made anew for it, and a
            // server gone from the network holds the program's end no longer than a stop.
            if (registered_)
                registered_->ExecuteBriefly(RegistrationStatement(false));
        } catch (const std::exception& error) {
            // The server is gone. The next login clears what is left of this one.
            WriteDebugInfo(error.what(), "KovSessionAyarla");
        }
        ReleaseThreadConnection();
    }

    void Register()
    {
        KovSessionAyarla(true);
        registered_ = ThreadConnection();
    }

private:
    /// The registration belongs to one server process, so its connection is kept open for as long as the login lasts.
    ConnectionPtr registered_;
};

void EnterCompany(TBasisClass& session, const QString& company)
{
    const QString key = AsciiUpper(company.trimmed());
    session.SetSirket(key);
    const DbRow row = SelectRow(
        "SELECT UNVAN FROM " + GetDBTableName("KOVREL", "SIRKETLER30") + " WHERE SIRKET = :sirket", {{"sirket", key}});
    if (!row)
        RaiseWarning(msg::SirketYok.Format(company));
    session.SetSirketAdi(row["UNVAN"].IsEmpty() ? key : row["UNVAN"].AsString());
}

void EnterBranch(TBasisClass& session, int branch)
{
    const DbRow row = SelectRow(R"(SELECT S.ISLETME_KODU, S.MERKEZMI, S.AKTIF, I.ADI, I.AKTIF ISLETME_AKTIF
                                   FROM TBLSUBELER S JOIN TBLISLETMELER I ON I.ISLETME_KODU = S.ISLETME_KODU
                                   WHERE S.SUBE_KODU = :sube AND S.SUBE_KODU > -1)",
                                {{"sube", branch}});
    if (!row)
        RaiseWarning(msg::SubeYok.Format(session.GetSirket(), branch));
    if (row["AKTIF"].AsString() != "E" || row["ISLETME_AKTIF"].AsString() != "E")
        RaiseWarning(msg::SubeKapali.Format(branch));
    session.Isletme_Kodu = row["ISLETME_KODU"].AsInteger();
    session.Isletme_Adi = row["ADI"].AsString();
    session.MerkezMi = row["MERKEZMI"].AsString() == "E";
    session.SetSubeKodu(branch);
}

void EnterUser(TBasisClass& session, const QString& name)
{
    const DbRow row = SelectRow(R"(SELECT KULLANICI_NO, KULLANICI_ISIM, GRUPKODU, ADMINMI, TRH_KILIT_BAS, TRH_KILIT_BIT
                                   FROM TBLKULLANP
                                   WHERE SUBE_KODU = :sube AND KULLANICI_NO > 0 AND UPPER(KULLANICI_ISIM) = UPPER(:isim))",
                                {{"sube", session.GetSubeKodu()}, {"isim", name.trimmed()}});
    if (!row)
        RaiseWarning(msg::KullaniciYok.Format(session.GetSubeKodu(), name));
    session.SetUser({
        .number = row["KULLANICI_NO"].AsInteger(),
        .name = row["KULLANICI_ISIM"].AsString(),
        .group = row["GRUPKODU"].AsInteger(),
        .admin = row["ADMINMI"].AsString() == "E",
        .dateLock = StoredDateLock(row["TRH_KILIT_BAS"], row["TRH_KILIT_BIT"]),
    });
}

/// The windows start on the integration date, so it stays in the year that the login works in: today when it falls
/// in that year, else the year's last day. A company of an unknown year works on today. A fiscal year that begins
/// after January runs on into the next calendar year, whose days up to its end are days of the working year too, and
/// the last of them is its last day: working year 2025 of a company whose year begins in July lasts to 30 June 2026.
QDate WorkingDate(QDate today, int year, int startMonth)
{
    if (year <= 0 || today.year() == year)
        return today;
    if (startMonth <= 1 || startMonth > 12)
        return QDate(year, 12, 31);
    const QDate end = QDate(year + 1, startMonth, 1).addDays(-1);
    return today.year() == year + 1 && today <= end ? today : end;
}

void LoadParametersAndRights(TG_VClass& session)
{
    session.ParamDoldur();
    if (session.KDIAktif)
        session.FillKDIPrograms();
    ProgramRights::Instance().Load();
    if (!SsoAddress().isEmpty())
        TMobileErpSystemCheckThread::MobileErpSystemCheckThreadBaslat();
}

} // namespace

std::unique_ptr<TG_VClass> OpenSession(const ConnectionSettings& connection, const QString& company, int branch,
                                       const QString& userName, IHost* host)
{
    auto session = std::make_unique<RegisteredSession>(connection);
    const SessionScope scope(*session);
    session->SetHost(host);
    session->UseInstallationLanguage();
    EnterCompany(*session, company);
    EnterBranch(*session, branch);
    EnterUser(*session, userName);
    LoadParametersAndRights(*session);
    session->SetEntegrasyonTarihi(WorkingDate(Today(), session->GetSirketYili(), TavSettings().TavBasAy));
    session->Register();
    if (session->IsRightToLeft())
        QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    return session;
}

std::unique_ptr<TBasisClass> OpenSystemSession(const ConnectionSettings& connection, const QString& company)
{
    auto session = std::make_unique<TBasisClass>(ptCommercial, connection);
    session->SetSirket(AsciiUpper(company.trimmed()));
    return session;
}

void ReloadSession()
{
    auto& session = dynamic_cast<TG_VClass&>(Session());
    // The parameter rows kept for the login are of the tables just changed too.
    TKovrelCacheQueryManager::Instance().ClearAllQuery();
    EnterUser(session, session.GetKullaniciAdi());
    LoadParametersAndRights(session);
}

} // namespace tavelmor
