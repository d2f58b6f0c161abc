// The answers of the SOAP services that the program calls, read as their clients read them: the envelope of an
// answer to each operation, its fault, the error that its header reports, and a taxpayer's data from its result.

#include "ledger/accounts/identity_services.h"

#include <cstddef>
#include <cstdint>

using namespace tavelmor;
using namespace tavelmor::identity;

namespace {

constexpr const char* kOperations[] = {"BaglantiTesti", "DisKullaniciKimlikDogrula",
                                       "TuzelSahisMukellefMerkezBilgiSorgu"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray body(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const char* operation : kOperations) {
        try {
            const SoapAnswer answer = ReadSoapAnswer(body, operation);
            const QDomElement error = SoapChild(SoapChild(answer.header, "ServisHataHeader"), "ServisHata");
            (void)SoapText(error, "Mesaj");
            (void)QDateTime::fromString(answer.result.text(), Qt::ISODateWithMs);
            (void)answer.result.text().toLongLong();
            (void)ReadTaxpayer(answer.result);
        } catch (const Exception&) {
        }
    }
    return 0;
}
