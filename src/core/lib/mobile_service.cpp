#include "core/lib/mobile_service.h"

#include "core/lib/rest_client.h"
#include "core/lib/sso.h"
#include "core/session/custom_parameters.h"
#include "core/session/session.h"
#include "platform/settings.h"
#include "platform/turkish_text.h"

namespace tavelmor {
namespace {

constexpr int kDefaultRestPort = 9007;

/// A working service answers its version request with the text true: as the answer itself, or as the answer's member
/// "true". Any other answer, also any other object, is no working service.
bool SaysTrue(const QJsonValue& answer)
{
    const QJsonValue value = answer.isObject() ? answer["true"] : answer;
    switch (value.type()) {
    case QJsonValue::Bool: return value.toBool();
    case QJsonValue::Double: return value.toDouble() != 0;
    case QJsonValue::String: {
        const QString text = value.toString().trimmed();
        bool number = false;
        const double asNumber = text.toDouble(&number);
        return SameText(text, "true") || (number && asNumber != 0);
    }
    default: return false;
    }
}

/// The address of a mobile service that answers; else empty.
QString FindMobileService()
{
    QUrl directory("http:/api/SSOServis/GetERPMobileServiceAddress");
    directory.setHost(SsoAddress().host());
    directory.setPort(Settings::User().Read("Kurulum/SsoRestPort", kDefaultRestPort).AsInteger());

    VRestClient client;
    client.TimeOut = std::chrono::seconds(10);
    const QString address = client.GET2JSON(directory.toString()).toString();
    if (address.isEmpty())
        return {};
    return SaysTrue(client.GET2JSON(address + "/api/v1.0/version")) ? address : QString();
}

void RecordMobileService()
{
    try {
        if (const QString address = FindMobileService(); !address.isEmpty()) {
            TOzelPrgParam& parameters = Session().GetCustomParams();
            // The address first: whoever sees the switch may use it at once.
            parameters.AddPrgItem("INTERNAL_MOBILE", "MOBILE_ERP_SERVICE_ADDRESS", address);
            parameters.AddPrgItem("INTERNAL_MOBILE", "MOBILE_ERP_SYSTEM", "1");
        }
    } catch (const Exception&) {
        // Most installations have no mobile service.
    }
}

} // namespace

TMobileErpSystemCheckThread::TMobileErpSystemCheckThread() : TCoreThread(RecordMobileService) {}

TMobileErpSystemCheckThread& TMobileErpSystemCheckThread::MobileErpSystemCheckThreadBaslat()
{
    auto& thread = Session().Owned<TMobileErpSystemCheckThread>();
    if (!SsoAddress().isEmpty())
        thread.start();
    return thread;
}

} // namespace tavelmor
