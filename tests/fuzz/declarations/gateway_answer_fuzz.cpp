// The tax authority's gateway's answers, read as the engine reads them before it stores and tells what they say: the
// identifier and status of a filing, which go into the declaration's record, the amounts of an accrual, and the
// messages of a refusal. An input is the body of an answer of success and, the same, of a refusal.

#include "core/lib/rest_client.h"
#include "core/lib/text_helpers.h"
#include "declarations/framework/gateway/e_beyan_engine.h"
#include "declarations/framework/gateway/web_actions.h"
#include "platform/errors.h"

#include <cstddef>
#include <cstdint>

using namespace tavelmor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray body(reinterpret_cast<const char*>(data), qsizetype(size));
    if (const QJsonValue answer = ParseJSON(QString::fromUtf8(body)); answer.isObject()) {
        try {
            (void)ebeyan::ReadFiling(answer.toObject());
        } catch (const Exception&) {
        }
        (void)TahakkukMetni(answer.toObject());
    }
    const EHttpProtocolError refusal("400 Bad Request", 400, body, true);
    for (const QString& line : ebeyan::RefusalLines(refusal))
        (void)SplitHataSatiri(line);
    (void)ebeyan::RefusalMessage(refusal);
    return 0;
}
