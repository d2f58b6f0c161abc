/*
 * Lets a user who lacks a right ask for it through the host's dialog. The static registration
 * offers the check and the request as a service as well. YetkiTalepKontrol passes its gates in
 * order: requests apply to this login, no earlier one waits, the user agrees; the first that fails
 * ends it with false.
 */
#include "core/lib/rights_request.h"

#include "core/db/sql.h"
#include "core/lib/database_checks.h"
#include "core/lib/exception_engine.h"
#include "core/lib/version.h"
#include "core/session/host.h"
#include "core/session/session.h"
#include "platform/message_box.h"
#include "platform/services.h"

namespace tavelmor {
namespace {

namespace msg {
constexpr Message BekleyenTalepVar{-6727};
constexpr Message YetkiTalepEdilsinMi{-6728};
constexpr Message ModulNo{-6191};
constexpr Message ProgramNo{-6192};
} // namespace msg

struct RightsRequests : RightsRequestService {
    bool IsActive() override { return IsYetkiTalepSistemiAktif(); }
    // Runs with the default options, so a waiting request is reported and no question comes first;
    // the outcome is dropped.
    void Request(int modul, int program) override { YetkiTalepKontrol(modul, program); }
};

const Provide<RightsRequestService, RightsRequests> provide;

} // namespace

bool IsYetkiTalepSistemiAktif()
{
    // The session is tested first, so the answer before login is false.
    const TBasisClass* session = CurrentSession();
    return session && session->YetkiTalepSistemi && session->GetUrunTipi() == ptCommercial &&
           !session->GetAdminKullanici() && IsVersionAtLeast(9, 0, 34);
}

bool HasPendingRightsRequest(int module, int program)
{
    // The literal ends in AND, so WhereXValue must supply a condition.
    return Exists(R"(SELECT TALEPSORGU FROM KULLANHAKTALEP
                     WHERE TALEPEDENKULLANICI = :kullanici AND MODUL_NO = :modul AND PROGRAM_NO = :program
                       AND DURUM = 'B' AND)" +
                      Session().WhereXValue(),
                  {{"kullanici", GetSSOUserId()}, {"modul", module}, {"program", program}});
}

bool YetkiTalepKontrol(int module, int program, const RightsRequestOptions& options)
{
    if (!IsYetkiTalepSistemiAktif())
        return false;
    // The query needs a session, which the gate above has already established.
    if (options.checkPending && HasPendingRightsRequest(module, program)) {
        if (options.showMessage)
            Tell(QString(msg::BekleyenTalepVar.Text() + "\n" + msg::ModulNo.Format(module).Text() + "\n" +
                         msg::ProgramNo.Format(program).Text()));
        return false;
    }
    if (options.askFirst && !Ask(msg::YetkiTalepEdilsinMi))
        return false;
    return Host().ShowRequestRight(module, program);
}

} // namespace tavelmor
