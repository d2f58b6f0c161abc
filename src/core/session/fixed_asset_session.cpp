/*
 * Fills the session's account conversions from the commercial company, through the integration
 * kernel or over a direct connection. Both ways end in `LoadConversions`, which is handed the
 * query function and so needn't know which one is in use. The kernel's company is shared by the
 * whole process, and stays open as long as some `TDemKovOpObj` holds it.
 */
#include "core/session/fixed_asset_session.h"

#include "core/db/sql.h"
#include "core/lib/special_parameters.h"
#include "core/session/installation.h"
#include "core/session/registration.h"
#include "core/session/transaction_accounts.h"
#include "platform/services.h"

#include <mutex>

namespace tavelmor {
namespace {

void LoadConversions(TIslemHesKodlari& conversions, int branch, const TIslemHesKodlari::Reader& select)
{
    const DbRow row =
        select("SELECT ISLETME_KODU, MERKEZMI FROM TBLSUBELER WHERE SUBE_KODU = " + QString::number(branch))[0];
    // A branch without a row gets unit -1.
    conversions.Load({.unit = row ? row["ISLETME_KODU"].AsInteger() : -1,
                      .branch = branch,
                      .headOffice = row["MERKEZMI"].AsString() == "E"},
                     select);
}

} // namespace

TDemKovOpObj::TDemKovOpObj(const QString& company, const QString& user, const QString& password)
{
    static std::mutex mutex;
    static std::weak_ptr<ISirket> shared;
    // Held through the opening too, so that two threads can't both find nothing open and each open
    // a company.
    const std::lock_guard lock(mutex);
    // The arguments matter only when nothing is open.
    company_ = shared.lock();
    if (company_)
        return;
    ConnectionSettings server = Installation::Read(ptCommercial, {}).Connection;
    server.type = Session().GetDBType();
    company_ = RequireService<IKernel>().OpenCompany(server, company, user, password);
    // A weak pointer, since a static shared one would keep the company open after its last user.
    shared = company_;
}

ISirket& TDemKovOpObj::Sirket() const
{
    return *company_;
}

TDG_VClass::TDG_VClass(const ConnectionSettings& connection) : TBasisClass(ptFixedAssets, connection)
{
    SetLogicalSegmentValue({});
}

QString TDG_VClass::Sirket_Kodu() const
{
    return GetValue();
}

void TDG_VClass::SetSirket_Kodu(const QString& code)
{
    SetLogicalSegmentValue(code);
}

QString TDG_VClass::GetLogicalSegmentName() const
{
    return "Sirket_Kodu";
}

void TDG_VClass::FillIslemHesKodlari(TDataBaseType type, const QString& company, const QString& user,
                                     const QString& password, int branch)
{
    // Makes this the current session, which the kernel object asks for its database type.
    const SessionScope scope(this);
    auto& conversions = Owned<TIslemHesKodlari>();
    if (GetPrgParamBool("ENTEGRASYON", "KOVOPENX")) {
        const TDemKovOpObj kernel(company, user, password);
        LoadConversions(conversions, branch, [&](const QString& sql) { return kernel.Sirket().Select(sql); });
    } else {
        // Directs the plain `Select` below to the other company, so it must last until the loading
        // is done.
        const ConnectionScope commercial(OtherCompanyConnection(type, company, user, password));
        LoadConversions(conversions, branch, [](const QString& sql) { return Select(sql); });
    }
}

} // namespace tavelmor
