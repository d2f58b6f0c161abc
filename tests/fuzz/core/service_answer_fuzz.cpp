// The bodies that web services answer with, the tax authority's gateway and its identity service among them, read as
// the HTTP client reads them: as JSON of any kind, and as a refusal whose twice-encoded letters are mended.

#include "core/lib/rest_client.h"
#include "core/lib/text_helpers.h"

#include <QJsonArray>

#include <cstddef>
#include <cstdint>

using namespace tavelmor;

namespace {

/// Walks the value as a reader of the answer would, so that every part of it is reached.
int Depth(const QJsonValue& value)
{
    int deepest = 0;
    if (value.isArray())
        for (const QJsonValue& item : value.toArray())
            deepest = std::max(deepest, Depth(item));
    if (value.isObject())
        for (const QJsonValue& item : value.toObject())
            deepest = std::max(deepest, Depth(item));
    (void)value.toVariant().toString();
    return deepest + 1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray body(reinterpret_cast<const char*>(data), qsizetype(size));
    (void)Depth(ParseJSON(QString::fromUtf8(body)));
    const EHttpProtocolError refusal("400 Bad Request", 400, body, true);
    if (const std::optional<QString> text = VRestClient::IsRestException(refusal))
        (void)Depth(ParseJSON(*text));
    (void)Depth(VRestClient().ExceptionDetail(refusal));
    return 0;
}
